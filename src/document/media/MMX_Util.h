#pragma once

#include "foundation/strings/UT_String.h"

#include <string>

// The library's result code.
enum MMX_RESULT : int
{
    MMXR_OK = 0,
    MMXR_FAIL = 1,
    MMXR_ABORT = 2,
    MMXR_UNABLETOINITIALIZEBUFFER = 3,
};

// The text of a result code: empty for success.
UT_String GetMMXErrorStr(MMX_RESULT result);

// What the program knows about sound files: the extensions it accepts, the import filter, the MIME type that helps
// the demuxer pick a format for a sound held in memory, the check that decoding works, and the one place where a
// sound that cannot be read is reported to the user. Texts come from the table "MMX_Strings".
class MMX_Util
{
public:
    MMX_Util() = delete;

    // The extension without its dot, any case. Movie files ("mov", "moov") count as sounds too.
    static bool IsFormatSupported(UT_String const& extension);
    // "wav" and the open-file filter: all supported sounds, then each format, then all files.
    static bool MFCObtainDefaultExtensionAndFilterForImport(UT_String& extension, UT_String& filter);
    // The MIME type a demuxer declares for the name's extension; false when none does.
    static bool GetMimeTypeFromName(UT_String const& name, std::string& type);
    // True when sounds can be decoded; otherwise tells the user and answers false.
    static bool Initialize();
    // A sound that could not be read. A missing file (-43) is reported once per run of the program.
    static void InvalidFormatError(UT_String const& name, int code);

    // The text after the last '.' of a sound name, empty when there is none or when that '.' starts the name.
    static UT_String GetNameExtension(UT_String const& name);
    // The supported extension of the sound format the bytes hold, found from their content; empty when the bytes
    // hold no sound of a supported format or sounds cannot be decoded.
    static UT_String GetContentExtension(char const* bytes, unsigned long length);
    // Starts over as at program start: the next missing file is reported again. For tests.
    static void ResetFileNotFoundReport();
};
