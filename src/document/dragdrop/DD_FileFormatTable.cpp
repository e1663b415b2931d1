#include "document/dragdrop/DD_FileFormatTable.h"

#include <iterator>

namespace {

constexpr DD_FileFormatTable::Entry kEntries[] = {
    {"qdt", DD_FileFormatTable::eTemplate},
    // Images
    {"bmp", DD_FileFormatTable::eImage},
    {"gif", DD_FileFormatTable::eImage},
    {"icns", DD_FileFormatTable::eImage},
    {"ico", DD_FileFormatTable::eImage},
    {"jpeg", DD_FileFormatTable::eImage},
    {"jpg", DD_FileFormatTable::eImage},
    {"pbm", DD_FileFormatTable::eImage},
    {"pgm", DD_FileFormatTable::eImage},
    {"png", DD_FileFormatTable::eImage},
    {"ppm", DD_FileFormatTable::eImage},
    {"tga", DD_FileFormatTable::eImage},
    {"tif", DD_FileFormatTable::eImage},
    {"tiff", DD_FileFormatTable::eImage},
    {"wbmp", DD_FileFormatTable::eImage},
    {"webp", DD_FileFormatTable::eImage},
    {"xbm", DD_FileFormatTable::eImage},
    {"xpm", DD_FileFormatTable::eImage},
    // Sounds
    {"aif", DD_FileFormatTable::eSound},
    {"aifc", DD_FileFormatTable::eSound},
    {"aiff", DD_FileFormatTable::eSound},
    {"mp3", DD_FileFormatTable::eSound},
    {"au", DD_FileFormatTable::eSound},
    {"wav", DD_FileFormatTable::eSound},
    {"wave", DD_FileFormatTable::eSound},
    {"m4a", DD_FileFormatTable::eSound},
    {"mov", DD_FileFormatTable::eSound},
    {"moov", DD_FileFormatTable::eSound},
    // Movies
    {"swf", DD_FileFormatTable::eMovie},
};

// Only ASCII letters change: an extension with any other character matches no entry.
bool EqualsIgnoringAsciiCase(const UT_String& extension, const char* lower)
{
    std::size_t i = 0;
    for (; lower[i] != '\0'; ++i) {
        if (i >= extension.size())
            return false;
        char16_t unit = extension[i];
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        if (unit != static_cast<char16_t>(lower[i]))
            return false;
    }
    return i == extension.size();
}

} // namespace

DD_FileFormatTable::Kind DD_FileFormatTable::KindOf(const UT_String& extension)
{
    for (const Entry& entry : kEntries) {
        if (EqualsIgnoringAsciiCase(extension, entry.m_extension))
            return entry.m_kind;
    }
    return eNoKind;
}

std::span<const DD_FileFormatTable::Entry> DD_FileFormatTable::Entries()
{
    return {std::begin(kEntries), std::end(kEntries)};
}
