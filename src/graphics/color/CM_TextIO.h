#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/files/UT_RelPath.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"

#include <iosfwd>
#include <set>
#include <string>

class CM_BaseColorObj;
class CM_Color;
class CM_Palette;
class CM_Texture;
struct CM_GradientData;
struct CM_Rgba;

// Palettes as UTF-8 text: one palette file per palette, a colour or texture to an entry, and a palette-list file that
// names the palette files of a folder. Write-only; the operations keep no state.
//
// Palette file: the header line "QuenDalaAnimationInc PaletteFile 1", a line holding two double quotes, then one
// entry per colour in palette order:
//     Solid "name" 0x<id> 0xRR 0xGG 0xBB 0xAA
//     Gradient "name" 0x<id> Linear|Radial
//     { ppp.p 0xRR 0xGG 0xBB 0xAA,
//       ppp.p 0xRR 0xGG 0xBB 0xAA }
//     Texture "name" 0x<id> Tile|Stretch
// where <id> is the 16 hexadecimal digits of the colour id, ppp.p a marker's position in percent (width 5, one
// decimal) and a name's double quotes and backslashes are preceded by a backslash; a line feed or a lone surrogate
// of a name is written \uXXXX (four upper-case hexadecimal digits). Lines end in a line feed.
//
// Palette-list file: the header line "QuenDalaAnimationInc PaletteList 1", then the path of each palette file in
// quotes, one to a line, and a NUL byte.
class CM_TextIO
{
public:
    CM_TextIO() = delete;

    // Creates or empties the file and writes the palette into it. False when the file cannot be made or written, or
    // when the palette holds an object that is neither a colour nor a texture, or a colour of an unknown type: then
    // nothing is written and the file stays empty.
    static bool WritePaletteFile(CM_Palette const& palette, PL_FileSpec const& file);
    // The palette-list text of the names (each taken as folder/name) and a NUL byte.
    static bool WritePaletteListFile(std::set<UT_String> const& names, UT_RelPath const& folder, std::ostream& stream);
    // The file "PALETTE_LIST" of the folder, taken relative to the current directory; empty when the folder does not
    // exist.
    static PL_FileSpec GetPaletteListFileSpec(UT_RelPath const& folder);

    static UT_String FormatPaletteHeader(CM_Palette const& palette);
    static UT_String FormatPaletteListHeader();
    static UT_String FormatPalettePath(UT_RelPath const& folder, UT_String const& name);
    // The path, quoted, and a line feed.
    static UT_String FormatPaletteFullPath(UT_String const& path);
    // The whole entry of a colour; false for a colour of an unknown type.
    static bool FormatColor(CM_Color const& color, UT_String& text);
    static bool FormatTexture(CM_Texture const& texture, UT_String& text);
    // The markers of the current value, as a block in braces that starts on a new line.
    static UT_String FormatGradientData(CM_Color const& color);
    static UT_String FormatGradientRGBA(CM_GradientData const& marker);
    static UT_String FormatRGBA(CM_Rgba const& color);
    static UT_String FormatColorID(CM_ColorId_t const& id, bool withPrefix);
    // The text with its double quotes escaped, in double quotes.
    static UT_String FormatString(UT_String const& text);

    // The escaping of names described above.
    static UT_String EscapeQuotes(UT_String const& text);
    // Undoes it: a backslash before a double quote or a backslash is dropped, and \uXXXX gives the UTF-8 of that unit
    // (a surrogate encoded on its own, which UT_String::FromUTF8 reads back). Any other backslash stands for itself.
    static std::string UnEscapeQuotes(std::string const& text);
    static std::string UTF16ToUTF8(UT_String const& text);
};
