#pragma once

#include "foundation/strings/UT_String.h"

#include <QString>

class DB_MemFile;

// Byte blocks of memory streams on the system clipboard, each under a format of the application (selections of
// drawings, dope-sheet cells, scene-planning points). A format name becomes the MIME type
// "application/x-quendala-" followed by the name. What the application puts there is one byte of value 1, then the
// stream's bytes; data of the format without that leading byte (written by another program) is ignored.
//
// The results follow the platform layer: false when there is no clipboard or nothing was done; no exception leaves
// these calls. Main thread only.
class PL_Clipboard
{
public:
    PL_Clipboard() = delete;

    // Puts the stream's bytes from its read position to its end on the clipboard, in place of what it held; the
    // stream is read to its end.
    static bool SetData(DB_MemFile& stream, UT_String const& format);
    // Appends the bytes that the clipboard holds under the format to the stream. False when there is no clipboard,
    // the format is not offered, or the data is not the application's own or carries no bytes: true only when bytes
    // were written.
    static bool GetData(DB_MemFile& stream, UT_String const& format);
    // The clipboard holds data of the format.
    static bool IsDataAvailable(UT_String const& format);

    static QString GetMimeType(UT_String const& format);
};
