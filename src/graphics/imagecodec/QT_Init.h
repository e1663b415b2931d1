#pragma once

#include <cstdint>

// Start-up checks of the image codecs (Qt's image readers and writers and
// their plug-ins).
class QT_Init
{
public:
    QT_Init() = delete;

    // 0 once image reading and writing work at all; otherwise QT_Exception's
    // s_noCodec. A success is kept: later calls only answer 0 again.
    static int InitQTML();
    // The image library's version, major version in the top byte, then the minor
    // version and the patch level one hexadecimal digit each (6.4.2 gives
    // 0x06420000); 0 when InitQTML fails.
    static uint32_t GetQuickTimeVersion();
    // True when the image plug-ins load: JPEG and TIFF can be both read and
    // written, so more than the built-in formats are at hand.
    static bool CheckForImageCompresionMgr();
    // Warns the user that image and media support is missing or too old;
    // `what` (zero-terminated, null taken as empty) says what will not work.
    static void QuickTimeMissingMessage(char16_t const* what);
};
