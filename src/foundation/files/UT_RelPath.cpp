#include "foundation/files/UT_RelPath.h"

namespace {

// Drops empty, "." and ".." components.
UT_String KeepInsideComponents(UT_String const& text)
{
    UT_String kept;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find(u'/', start);
        if (slash == UT_String::npos) {
            slash = text.size();
        }
        UT_String const component = text.substr(start, slash - start);
        if (!component.empty() && component != u"." && component != u"..") {
            if (!kept.empty()) {
                kept += u'/';
            }
            kept += component;
        }
        start = slash + 1;
    }
    return kept;
}

} // namespace

UT_RelPath::UT_RelPath(UT_String const& text) : m_path(text)
{
    ValidatePath();
}

UT_RelPath& UT_RelPath::operator=(UT_String const& text)
{
    m_path = text;
    ValidatePath();
    return *this;
}

void UT_RelPath::ValidatePath()
{
    for (char16_t& unit : m_path) {
        switch (unit) {
        case u'\\':
        case u':':
            unit = u'/';
            break;
        case u'>':
        case u'<':
        case u'?':
        case u'"':
        case u'*':
            unit = u'_';
            break;
        default:
            break;
        }
    }
    while (!m_path.empty() && m_path.back() == u'/') {
        m_path.pop_back();
    }
    if (m_path.size() > 1 && m_path.compare(0, 2, u"./") == 0) {
        std::size_t const rest = m_path.find_first_not_of(u'/', 2);
        m_path.erase(0, rest == UT_String::npos ? m_path.size() : rest);
    }
    // Text from files, the clipboard or templates must not reach above the
    // folder the path is relative to.
    m_path = KeepInsideComponents(m_path);
}

UT_RelPath& UT_RelPath::Add(UT_RelPath const& other)
{
    if (m_path.empty()) {
        m_path = other.m_path;
    } else if (!other.m_path.empty()) {
        m_path += u'/';
        m_path += other.m_path;
    }
    return *this;
}

UT_RelPath UT_RelPath::operator+(UT_RelPath const& other) const
{
    return UT_RelPath(m_path + u'/' + other.m_path);
}

void UT_RelPath::Up()
{
    std::size_t const slash = m_path.rfind(u'/');
    if (slash == UT_String::npos) {
        m_path.clear();
    } else {
        m_path.erase(slash);
    }
}

UT_String UT_RelPath::GetFilename() const
{
    std::size_t const slash = m_path.rfind(u'/');
    return slash == UT_String::npos ? m_path : m_path.substr(slash + 1);
}

void UT_RelPath::SetFilename(UT_String const& name)
{
    Up();
    Add(UT_RelPath(name));
}

UT_String UT_RelPath::GetExtension() const
{
    std::size_t const dot = m_path.rfind(u'.');
    if (dot == UT_String::npos || m_path.find(u'/', dot) != UT_String::npos) {
        return UT_String();
    }
    return m_path.substr(dot + 1);
}

void UT_RelPath::SetExtension(UT_String const& extension)
{
    std::size_t const dot = m_path.rfind(u'.');
    std::size_t const slash = m_path.rfind(u'/');
    if (m_path.empty() || dot == UT_String::npos || (slash != UT_String::npos && dot < slash)) {
        m_path += u'.';
        m_path += extension;
    } else {
        m_path.replace(dot + 1, UT_String::npos, extension);
    }
    // An extension holding separators or dots must not add components.
    ValidatePath();
}

void UT_RelPath::ReplaceOrAddExtension(std::vector<UT_String> const& extensions, UT_String const& extension)
{
    UT_String const current = GetExtension();
    for (UT_String const& candidate : extensions) {
        if (current == candidate) {
            SetExtension(extension);
            return;
        }
    }
    m_path += u'.';
    m_path += extension;
    ValidatePath();
}
