#pragma once

#include "foundation/strings/UT_String.h"

#include <span>

// Which dragged files are templates, images, sounds and movies, by extension. The table is fixed in the program, so
// that the same file gets the same descriptor (and compare code) on every machine, whatever image or sound plugins
// happen to be installed there. Its image entries are formats our image readers decode with the packages the
// application ships with; its sound entries are the sound import formats and the two movie extensions whose sound
// tracks are read.
class DD_FileFormatTable
{
public:
    enum Kind
    {
        eNoKind,
        eTemplate,
        eImage,
        eSound,
        eMovie,
    };

    struct Entry
    {
        const char* m_extension; // lower case, without the dot
        Kind m_kind;
    };

    DD_FileFormatTable() = delete;

    // The kind of an extension given without the dot, in any mix of ASCII upper and lower case.
    static Kind KindOf(const UT_String& extension);
    static bool IsTemplate(const UT_String& extension) { return KindOf(extension) == eTemplate; }
    static bool IsImage(const UT_String& extension) { return KindOf(extension) == eImage; }
    static bool IsSound(const UT_String& extension) { return KindOf(extension) == eSound; }
    static bool IsMovie(const UT_String& extension) { return KindOf(extension) == eMovie; }

    // Every entry; no extension appears twice.
    static std::span<const Entry> Entries();
};
