#pragma once

#include "foundation/strings/UT_String.h"

#include <string>
#include <string_view>

// Names of the file system are bytes, usually UTF-8 but not always (a file copied from an older system, a name made
// by another program). A path held as text must give the same bytes back, or the file it names cannot be opened:
// FromBytes keeps every byte that is not part of well-formed UTF-8 as the lone low surrogate U+DC00 + byte (bytes
// 0x80 to 0xFF), and ToBytes turns such a unit back into its byte. Well-formed UTF-8 reads as its characters, so a
// UTF-8 name is the same text either way. Every byte string survives FromBytes then ToBytes.
class PL_FileName
{
public:
    PL_FileName() = delete;

    static UT_String FromBytes(std::string_view bytes);
    // UTF-8 of the text, the kept bytes put back; other lone surrogates are encoded on their own.
    static std::string ToBytes(UT_String const& text);
    // What a user is shown: each kept byte becomes the replacement character.
    static UT_String Readable(UT_String const& text);
    // Whether the text holds a byte kept from a name that is not UTF-8.
    static bool HoldsKeptBytes(UT_String const& text);
    // A path as Qt gives it back (a file dialog's answer): Qt decodes names as UTF-8, a name that is not UTF-8 coming
    // back with replacement characters. The path of the item it stands for: each component that does not exist as
    // given is the one entry of its folder that Qt would show so. Unchanged when there is none or there are several.
    static UT_String Locate(UT_String const& shownPath);
};
