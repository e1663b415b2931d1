/*
 * Answers questions about sound formats by name and by content, builds the import filter and
 * reports unreadable sounds. One fixed table feeds both the extension check and the filter, so the
 * filter lists no extension that the check refuses. Content goes through the libavformat probe,
 * whose format names are then put to the same check. Probing and the MIME lookup first call
 * MMX_AVLibrary::Enter and give up unless it answers 0. The only state that changes is the flag
 * that limits missing-file messages.
 */
#include "document/media/MMX_Util.h"

#include "document/media/MMX_AVLibrary.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagecodec/QT_Exception.h"
#include "graphics/imagecodec/QT_Init.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace {

constexpr char kTable[] = "MMX_Strings";
// 4.1: the first version of the media system that decoded every supported sound.
constexpr std::uint32_t kOldestVersion = 0x040FFFFF;

using FormatTable = std::map<std::string, std::set<std::string>>;

// The map sorts by name in byte order, which is also the order of the filter entries: "m4a" comes
// last because lower case sorts after upper case. Extensions must be entered in lower case, since
// the lookup lowers its argument first.
FormatTable const& Formats()
{
    static FormatTable const table{
        {"AIFF", {"aif", "aifc", "aiff"}},
        {"MP3 - mpeg1 layer3", {"mp3"}},
        {"SUN uLaw", {"au"}},
        {"Wave", {"wav", "wave"}},
        {"m4a", {"m4a"}},
    };
    return table;
}

// Changes A to Z only, so the result does not depend on the locale and the bytes of multi-byte
// characters stay as they are.
std::string AsciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

// Cleared by the first missing file that InvalidFormatError handles, set again by
// ResetFileNotFoundReport.
bool s_reportFileNotFound = true;

// When the comma-separated extensions hold the extension, the first of the comma-separated MIME types.
bool MimeTypeForExtension(char const* extensions, char const* mimeTypes, std::string const& extension,
                          std::string& type)
{
    // An entry without a MIME type counts as no match, so the caller goes on to later formats
    // instead of returning an empty type.
    if (!extensions || !mimeTypes || !*mimeTypes)
        return false;
    std::string_view list(extensions);
    while (true) {
        std::size_t const comma = list.find(',');
        // Whole entries are compared, so "mp" does not match "mp3". Without a comma, substr with
        // npos takes the rest of the list. The comparison is case-sensitive and expects a
        // lower-case extension.
        if (list.substr(0, comma) == extension) {
            std::string_view const types(mimeTypes);
            type = std::string(types.substr(0, types.find(',')));
            return true;
        }
        if (comma == std::string_view::npos)
            return false;
        list.remove_prefix(comma + 1);
    }
}

// The first supported extension of a comma-separated list of format names or extensions; empty when none is.
UT_String FirstSupported(char const* list)
{
    if (!list)
        return UT_String();
    std::string_view rest(list);
    // A trailing comma leaves an empty rest, which ends the loop. For "mov,mp4,m4a" the answer is
    // "mov", the first name that IsFormatSupported accepts.
    while (!rest.empty()) {
        std::size_t const comma = rest.find(',');
        UT_String const candidate = UT_String::FromUTF8(rest.substr(0, comma));
        if (MMX_Util::IsFormatSupported(candidate))
            return candidate;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return UT_String();
}

// The probe looks at the start of the data only.
constexpr unsigned long kProbeBytes = 1 << 16;

} // namespace

UT_String GetMMXErrorStr(MMX_RESULT result)
{
    switch (result) {
    case MMXR_OK:
        return UT_String();
    case MMXR_FAIL:
        return UT_LoadString("IDS_MMXR_FAIL", kTable);
    case MMXR_ABORT:
        return UT_LoadString("IDS_MMXR_ABORT", kTable);
    case MMXR_UNABLETOINITIALIZEBUFFER:
        return UT_LoadString("IDS_MMXR_UNABLETOINITIALIZEBUFFER", kTable);
    }
    // Reached by values outside the enumeration, since every named code returns from the switch.
    return UT_LoadString("IDS_MMX_UNKNOW_ERROR", kTable);
}

UT_String MMX_Util::GetNameExtension(UT_String const& name)
{
    // "a.b.wav" gives "wav", while ".wav" and "name." both give an empty text.
    std::size_t const dot = name.rfind(u'.');
    if (dot == UT_String::npos || dot == 0)
        return UT_String();
    return name.substr(dot + 1);
}

UT_String MMX_Util::GetContentExtension(char const* bytes, unsigned long length)
{
    if (!bytes || length == 0 || MMX_AVLibrary::Enter() != 0)
        return UT_String();
    // The demuxer's probe reads a zero-padded copy, and nothing but the bytes: no file name guides it.
    unsigned long const probed = std::min(length, kProbeBytes);
    // The probe may read past the data by up to AVPROBE_PADDING_SIZE bytes, so these must exist
    // and be zero. The limit of 65536 bytes also keeps the later cast to int in range.
    std::vector<unsigned char> buffer(probed + AVPROBE_PADDING_SIZE, 0);
    std::copy_n(reinterpret_cast<unsigned char const*>(bytes), probed, buffer.begin());
    AVProbeData data{};
    data.filename = "";
    data.buf = buffer.data();
    data.buf_size = static_cast<int>(probed);
    // The 1 tells the library that the input is already open, which leaves out formats that do
    // without a file.
    AVInputFormat const* format = av_probe_input_format(&data, 1);
    if (!format)
        return UT_String();
    UT_String const byName = FirstSupported(format->name);
    // The demuxer's names are tried first and its declared extensions only when no name is
    // supported. The extensions may be null, which FirstSupported turns into an empty answer.
    return byName.empty() ? FirstSupported(format->extensions) : byName;
}

bool MMX_Util::IsFormatSupported(UT_String const& extension)
{
    std::string const lower = AsciiLower(UT_W2S(extension));
    if (lower.empty())
        return false;
    // Movies: the sound of an imported movie clip is read from the movie itself.
    if (lower == "mov" || lower == "moov" || lower == "mp4" || lower == "m4v" || lower == "mpg" || lower == "mpeg" ||
        lower == "avi")
        return true;
    for (auto const& [name, extensions] : Formats()) {
        if (extensions.contains(lower))
            return true;
    }
    return false;
}

bool MMX_Util::MFCObtainDefaultExtensionAndFilterForImport(UT_String& extension, UT_String& filter)
{
    extension = UT_String("wav");
    FormatTable const& formats = Formats();
    if (formats.empty())
        return false;
    // Appends "*.ext" patterns separated by spaces. No space follows the opening bracket, so the
    // Wave entry becomes "Wave (*.wav *.wave);;".
    auto const patterns = [](std::set<std::string> const& extensions, std::string& out) {
        for (std::string const& each : extensions) {
            if (!out.empty() && out.back() != '(')
                out += ' ';
            out += "*." + each;
        }
    };
    std::string all = " (";
    for (auto const& [name, extensions] : formats)
        patterns(extensions, all);
    all += ");;";
    filter = UT_LoadString("IDS_MMX_SUPPORTED_FORMATS", kTable) + UT_String::FromUTF8(all);
    for (auto const& [name, extensions] : formats) {
        std::string entry = name + " (";
        patterns(extensions, entry);
        entry += ");;";
        filter += UT_String::FromUTF8(entry);
    }
    filter += UT_LoadString("IDS_MMX_ALL_FILES", kTable) + UT_String(" (*)");
    return true;
}

bool MMX_Util::GetMimeTypeFromName(UT_String const& name, std::string& type)
{
    std::string const extension = AsciiLower(UT_W2S(GetNameExtension(name)));
    if (extension.empty() || MMX_AVLibrary::Enter() != 0)
        return false;
    // The demuxers' declarations first, then the muxers': between them they name a type for every sound format.
    void* iteration = nullptr;
    // The helper leaves type unchanged unless it finds a match, so a failed lookup does not alter
    // the caller's string.
    while (AVInputFormat const* format = av_demuxer_iterate(&iteration)) {
        if (MimeTypeForExtension(format->extensions, format->mime_type, extension, type))
            return true;
    }
    // The iteration state belongs to one list; it must be null again before the muxers are walked.
    iteration = nullptr;
    while (AVOutputFormat const* format = av_muxer_iterate(&iteration)) {
        if (MimeTypeForExtension(format->extensions, format->mime_type, extension, type))
            return true;
    }
    return false;
}

bool MMX_Util::Initialize()
{
    // The comparison is strict: 0x04100000 is the lowest version that passes.
    if (MMX_AVLibrary::GetVersion() > kOldestVersion)
        return true;
    UT_String const what = UT_LoadString("IDS_MMX_SOUND_WONT_WORK", kTable);
    QT_Init::QuickTimeMissingMessage(what.c_str());
    return false;
}

void MMX_Util::InvalidFormatError(UT_String const& name, int code)
{
    UT_String message;
    if (code == QT_Exception::s_fileNotFound) {
        if (s_reportFileNotFound)
            message = UT_FormatMessage(UT_LoadString("IDS_MMX_FILE_NOT_FOUND_NO_MORE_ERROR", kTable), name);
        // Cleared even when nothing was shown. From the second missing file on, the message stays
        // empty and no box appears; other codes are reported each time.
        s_reportFileNotFound = false;
    } else {
        message = UT_FormatMessage(UT_LoadString("IDS_MMX_INVALID_FORMAT", kTable), name);
    }
    if (!message.empty())
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), message);
}

void MMX_Util::ResetFileNotFoundReport()
{
    s_reportFileNotFound = true;
}
