/*
 * Converts names between the bytes of the file system and UTF-16 text. FromBytes takes one
 * sequence at a time from a strict UTF-8 reader and keeps each byte it rejects as a lone low
 * surrogate. ToBytes tells such a unit from the second half of a real pair by looking ahead, while
 * Readable looks back for the same purpose. Locate starts from a name as Qt shows it and searches
 * the folders for the entry behind it.
 */
#include "foundation/files/PL_FileName.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr char16_t kFileNameKeptByteBase = 0xDC00;
constexpr char16_t kFileNameReplacement = 0xFFFD;

// Units U+DC00 to U+DC7F are left out because a byte below 0x80 is a whole UTF-8 sequence and is
// never kept this way.
bool IsFileNameKeptByte(char16_t unit)
{
    return unit >= kFileNameKeptByteBase + 0x80 && unit <= kFileNameKeptByteBase + 0xFF;
}

bool IsUTF8Continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of the bytes, and its code point; 0 when the first byte
// does not start one (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t FileNameUTF8Sequence(std::string_view bytes, char32_t& code)
{
    // Reads the first byte unchecked, so the bytes must not be empty.
    auto const lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        auto const byte = static_cast<unsigned char>(bytes[i]);
        if (!IsUTF8Continuation(byte))
            return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    // The minimum is the smallest code that needs this length. Bytes C0 AF would decode to 0x2F,
    // the "/", and are refused as below 0x80; accepting them would turn two different names into
    // the same text.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendFileNameUTF8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool FileNameItemExists(UT_String const& path)
{
    struct stat info;
    // lstat also finds a link whose target is gone.
    return lstat(PL_FileName::ToBytes(path).c_str(), &info) == 0;
}

// The one entry of the folder that Qt shows as the name; empty when there is none or there are several.
UT_String EntryShownAs(UT_String const& folderPath, UT_String const& shownName)
{
    DIR* folder = opendir(PL_FileName::ToBytes(folderPath.empty() ? UT_String(u"/") : folderPath).c_str());
    if (folder == nullptr)
        return UT_String();
    QString const shown = shownName.ToQString();
    UT_String found;
    int matches = 0;
    while (dirent const* entry = readdir(folder)) {
        // Compares in Qt's own decoding but keeps the entry's real bytes. Names ending in byte
        // 0xE8 and 0xE9 can both be shown with the same replacement character; the count of
        // matches then rules out a guess.
        if (QFile::decodeName(entry->d_name) == shown) {
            found = PL_FileName::FromBytes(entry->d_name);
            ++matches;
        }
    }
    closedir(folder);
    return matches == 1 ? found : UT_String();
}

} // namespace

UT_String PL_FileName::FromBytes(std::string_view bytes)
{
    UT_String text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        std::size_t const length = FileNameUTF8Sequence(bytes, code);
        if (length == 0) {
            // Byte 0xE9 becomes U+DCE9. Only this byte is dropped, so the next one gets its own
            // chance to start a sequence.
            text.push_back(static_cast<char16_t>(kFileNameKeptByteBase + static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            // Splits the code into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string PL_FileName::ToBytes(UT_String const& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t const unit = text[i];
        bool const high = unit >= 0xD800 && unit <= 0xDBFF;
        // A real pair is taken whole before the test for kept bytes. U+1F4A0 is D83D DCA0, and its
        // second half alone would be written as the byte 0xA0.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendFileNameUTF8(bytes, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsFileNameKeptByte(unit)) {
            bytes.push_back(static_cast<char>(unit - kFileNameKeptByteBase));
        } else {
            // A lone surrogate that is no kept byte comes out as three bytes, which FromBytes does
            // not read back as the same unit: U+D800 gives ED A0 80, three kept bytes.
            AppendFileNameUTF8(bytes, unit);
        }
    }
    return bytes;
}

UT_String PL_FileName::Readable(UT_String const& text)
{
    UT_String shown = text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Looking back into the text being changed is sound, because only low surrogates are
        // replaced and a high one stays as it was.
        bool const pairEnd = i > 0 && shown[i - 1] >= 0xD800 && shown[i - 1] <= 0xDBFF;
        if (IsFileNameKeptByte(shown[i]) && !pairEnd)
            shown[i] = kFileNameReplacement;
    }
    return shown;
}

bool PL_FileName::HoldsKeptBytes(UT_String const& text)
{
    return Readable(text) != text;
}

UT_String PL_FileName::Locate(UT_String const& shownPath)
{
    if (shownPath.empty() || shownPath.front() != u'/' || shownPath.find(kFileNameReplacement) == UT_String::npos)
        return shownPath;
    UT_String located;
    std::size_t start = 1;
    while (start <= shownPath.size()) {
        std::size_t slash = shownPath.find(u'/', start);
        if (slash == UT_String::npos)
            slash = shownPath.size();
        UT_String component = shownPath.substr(start, slash - start);
        start = slash + 1;
        // A name can really contain U+FFFD, so a component that exists as given is taken as it is.
        // The search runs in the part already located, whose real names may differ from the shown
        // ones.
        if (component.find(kFileNameReplacement) != UT_String::npos &&
            !FileNameItemExists(located + UT_String(u"/") + component)) {
            UT_String const entry = EntryShownAs(located, component);
            if (entry.empty())
                return shownPath;
            component = entry;
        }
        located += u'/';
        located += component;
    }
    return located;
}
