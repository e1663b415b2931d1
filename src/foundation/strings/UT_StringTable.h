#pragma once

#include "foundation/strings/UT_String.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

// One table of localised texts, read from our own text format (UTF-8, one entry per line):
//
//     // a comment line
//     "IDS_KEY" = "The text, with \"quotes\", \\ and \n escapes";
//
// Blank lines and lines whose first non-blank characters are // are skipped. A line that does not follow the
// format is skipped and reported; when a key appears twice, the later text wins and the repeat is reported.
class UT_StringTable
{
public:
    struct ParseError
    {
        int line = 0; // 1-based
        QString reason;
    };

    static UT_StringTable Parse(QByteArrayView utf8, std::vector<ParseError>* errors = nullptr);
    // nullopt when the file cannot be read; works on resource paths (":/strings/...") too.
    static std::optional<UT_StringTable> Load(QString const& path, std::vector<ParseError>* errors = nullptr);

    // Null when the table has no text for the key.
    UT_String const* Find(UT_String const& key) const;
    std::size_t Size() const { return m_texts.size(); }

private:
    std::unordered_map<UT_String, UT_String> m_texts;
};
