/*
 * Collects image formats from comma-separated extension lists and renders them as file dialog
 * filter text. Add splits each new list into a sorted set under its description; Contains and
 * BuildFilter then read those sets, so the order of the patterns follows the map and not the order
 * of adding.
 */
#include "graphics/imagefile/BM_ImporterTable.h"

#include "foundation/strings/UT_LoadString.h"

#include <iterator>

namespace {

// Left out of the filter text only; Contains still finds it once added.
const char kExcludedExtension[] = "pnt";

std::set<std::string> SplitAtCommas(const std::string& list)
{
    std::set<std::string> pieces;
    size_t start = 0;
    // The last piece ends at the list's size, which moves start one past it and ends the loop.
    // "a,,b" yields a and b, the empty middle piece being skipped.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > start)
            pieces.insert(list.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

UT_String Pattern(const std::string& extension)
{
    return UT_String(u"*.") + UT_S2W(extension);
}

} // namespace

void BM_ImporterTable::Add(const std::string& description, const std::string& extensionList)
{
    // Lists are compared as whole text, so "jpg,jpeg" and "jpeg,jpg" count as different.
    if (!m_seenLists.insert(extensionList).second)
        return;
    m_formats[description] = SplitAtCommas(extensionList);
}

bool BM_ImporterTable::Contains(const std::string& extension) const
{
    for (const auto& [description, extensions] : m_formats) {
        if (extensions.contains(extension))
            return true;
    }
    return false;
}

bool BM_ImporterTable::BuildFilter(UT_String& filter) const
{
    if (m_formats.empty())
        return false;
    UT_String text = UT_LoadString(UT_String("IDS_BM_SUPPORTED_IMAGE_FORMATS"), "BM_Strings");
    // The first group joins the patterns of all formats; an extension shared by two formats
    // appears twice.
    text += u" (";
    for (auto format = m_formats.begin(); format != m_formats.end(); ++format) {
        const bool lastFormat = std::next(format) == m_formats.end();
        const std::set<std::string>& extensions = format->second;
        for (auto extension = extensions.begin(); extension != extensions.end(); ++extension) {
            if (*extension == kExcludedExtension)
                continue;
            text += Pattern(*extension);
            // The space also separates one format from the next: sets {a, b} and {c} give "*.a *.b
            // *.c".
            if (!(lastFormat && std::next(extension) == extensions.end()))
                text += u' ';
        }
    }
    text += u");;";
    for (const auto& [description, extensions] : m_formats) {
        text += UT_S2W(description);
        text += u" (";
        for (auto extension = extensions.begin(); extension != extensions.end(); ++extension) {
            if (*extension == kExcludedExtension)
                continue;
            text += Pattern(*extension);
            if (std::next(extension) != extensions.end())
                text += u' ';
        }
        text += u");;";
    }
    text += UT_LoadString(UT_String("IDS_BM_ALL_FILES"), "BM_Strings");
    text += u" (*)";
    // Handed over only when finished, so an exception while building leaves the caller's text
    // intact.
    filter = std::move(text);
    return true;
}
