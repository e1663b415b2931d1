#include "foundation/strings/UT_StringTable.h"

#include "foundation/system/PL_OpenWithoutWaiting.h"

#include <QFile>

#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

class LineParser
{
public:
    explicit LineParser(std::string_view line) : m_line(line) {}

    void SkipBlanks()
    {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t'))
            ++m_pos;
    }

    bool AtEnd() const { return m_pos >= m_line.size(); }

    bool Take(char expected)
    {
        SkipBlanks();
        if (AtEnd() || m_line[m_pos] != expected)
            return false;
        ++m_pos;
        return true;
    }

    // Reads a quoted text with its escapes; the error names what went wrong.
    bool TakeQuoted(std::string& text, QString& error)
    {
        if (!Take('"')) {
            error = QStringLiteral("expected a quoted text");
            return false;
        }
        while (!AtEnd()) {
            char const c = m_line[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            if (AtEnd())
                break;
            char const escaped = m_line[m_pos++];
            if (escaped == 'n')
                text.push_back('\n');
            else if (escaped == '"' || escaped == '\\')
                text.push_back(escaped);
            else {
                error = QStringLiteral("unknown escape \\%1").arg(QChar::fromLatin1(escaped));
                return false;
            }
        }
        error = QStringLiteral("unterminated quoted text");
        return false;
    }

private:
    std::string_view m_line;
    std::size_t m_pos = 0;
};

UT_String DecodeEntry(std::string const& utf8)
{
    return UT_String(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string_view StripLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::size_t const first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// One entry: "KEY" = "text";
bool ParseEntry(std::string_view line, std::string& key, std::string& value, QString& error)
{
    LineParser parser(line);
    if (!parser.TakeQuoted(key, error))
        return false;
    if (!parser.Take('=')) {
        error = QStringLiteral("expected =");
        return false;
    }
    if (!parser.TakeQuoted(value, error))
        return false;
    if (!parser.Take(';')) {
        error = QStringLiteral("expected ;");
        return false;
    }
    parser.SkipBlanks();
    if (!parser.AtEnd()) {
        error = QStringLiteral("unexpected text after ;");
        return false;
    }
    return true;
}

} // namespace

UT_StringTable UT_StringTable::Parse(QByteArrayView utf8, std::vector<ParseError>* errors)
{
    UT_StringTable table;
    std::string_view text(utf8.data(), static_cast<std::size_t>(utf8.size()));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    auto report = [errors](int line, QString reason) {
        if (errors)
            errors->push_back(ParseError{line, std::move(reason)});
    };
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t const end = text.find('\n');
        std::string_view const line = StripLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.starts_with("//"))
            continue;
        std::string key;
        std::string value;
        QString error;
        if (!ParseEntry(line, key, value, error)) {
            report(lineNumber, error);
            continue;
        }
        auto const [entry, added] = table.m_texts.insert_or_assign(DecodeEntry(key), DecodeEntry(value));
        if (!added)
            report(lineNumber, QStringLiteral("repeated key %1").arg(entry->first.ToQString()));
    }
    return table;
}

std::optional<UT_StringTable> UT_StringTable::Load(QString const& path, std::vector<ParseError>* errors)
{
    QFile file(path);
    if (path.startsWith(u'/')) {
        // A file on disk is opened as every file read by path, so that a FIFO or a device in its place is refused
        // rather than waited on. Built-in tables (":/...") are no files.
        int descriptor = -1;
        if (PL_OpenWithoutWaiting(QFile::encodeName(path).toStdString(), O_RDONLY, true, descriptor) != 0)
            return std::nullopt;
        if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            close(descriptor);
            return std::nullopt;
        }
    } else if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return Parse(file.readAll(), errors);
}

UT_String const* UT_StringTable::Find(UT_String const& key) const
{
    auto const found = m_texts.find(key);
    return found == m_texts.end() ? nullptr : &found->second;
}
