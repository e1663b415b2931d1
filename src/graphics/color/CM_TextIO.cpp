/*
 * Builds palette text as UTF-16 strings and converts it to UTF-8 bytes in one step at the end.
 * WritePaletteFile joins a header and one entry per colour and writes them to a file of its own,
 * while WritePaletteListFile sends its text to the caller's stream. The Format functions nest: an
 * entry is made from a quoted name, an id and colour or gradient text. Names and paths pass
 * through EscapeQuotes, whose inverse, UnEscapeQuotes, works on UTF-8 bytes.
 */
#include "graphics/color/CM_TextIO.h"

#include "foundation/streams/DB_Exception.h"
#include "foundation/streams/DB_File.h"
#include "foundation/strings/UT_ConvertUTF.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_Texture.h"

#include <QDir>

#include <ostream>

namespace {

constexpr char const* kMaker = "QuenDalaAnimationInc";
constexpr int kFormatVersion = 1;

} // namespace

bool CM_TextIO::WritePaletteFile(CM_Palette const& palette, PL_FileSpec const& file)
{
    DB_File stream;
    if (!stream.CreateForOutput(file))
        return false;
    // The whole text is gathered before the first byte is written, so an entry that cannot be
    // formatted never leaves half a palette in the file.
    UT_String text = FormatPaletteHeader(palette);
    for (std::size_t i = 0; i < palette.GetColorCount(); ++i) {
        CM_BaseColorObj const* const object = palette.GetColor(i);
        UT_String entry;
        // Stays false for an object that is neither a colour nor a texture, which ends the export
        // below.
        bool formatted = false;
        if (auto const* color = dynamic_cast<CM_Color const*>(object))
            formatted = FormatColor(*color, entry);
        else if (auto const* texture = dynamic_cast<CM_Texture const*>(object))
            formatted = FormatTexture(*texture, entry);
        if (!formatted)
            return false;
        text += entry;
    }
    std::string const bytes = UTF16ToUTF8(text);
    try {
        stream.Write(bytes.data(), bytes.size());
        // Closing is inside the try block so that a DB_Exception thrown while closing also counts
        // as a failed write.
        stream.Close();
    } catch (DB_Exception const&) {
        return false;
    }
    return true;
}

bool CM_TextIO::WritePaletteListFile(std::set<UT_String> const& names, UT_RelPath const& folder, std::ostream& stream)
{
    UT_String text = FormatPaletteListHeader();
    // The set hands out each name once and in its sort order, so the order of the lines does not
    // depend on how the caller collected the names.
    for (UT_String const& name : names)
        text += FormatPaletteFullPath(FormatPalettePath(folder, name));
    // std::ends puts the closing NUL byte into the stream. The state of the stream is not examined
    // here; the result is true in every case.
    stream << UTF16ToUTF8(text) << std::ends;
    return true;
}

PL_FileSpec CM_TextIO::GetPaletteListFileSpec(UT_RelPath const& folder)
{
    PL_FileSpec spec;
    PL_FileSpec const base{UT_String(QDir::currentPath())};
    // An empty folder means the current directory itself. Otherwise the folder is resolved against
    // it, and a non-zero result from IFileSpec or Add gives an empty file spec.
    if (folder.IsEmpty())
        spec.IFileSpec(base);
    else if (spec.IFileSpec(folder.ToString(), base) != 0)
        return PL_FileSpec();
    if (spec.Add(UT_String("PALETTE_LIST")) != 0)
        return PL_FileSpec();
    return spec;
}

UT_String CM_TextIO::FormatPaletteHeader(CM_Palette const&)
{
    return UT_FormatMessage("%S %S %d\n\"\"\n", UT_String(kMaker), UT_String("PaletteFile"), kFormatVersion);
}

UT_String CM_TextIO::FormatPaletteListHeader()
{
    return UT_FormatMessage("%S %S %d\n", UT_String(kMaker), UT_String("PaletteList"), kFormatVersion);
}

UT_String CM_TextIO::FormatPalettePath(UT_RelPath const& folder, UT_String const& name)
{
    UT_RelPath path = folder;
    path.Add(UT_RelPath(name));
    return path.ToString();
}

UT_String CM_TextIO::FormatPaletteFullPath(UT_String const& path)
{
    return UT_FormatMessage("\"%S\"\n", EscapeQuotes(path));
}

bool CM_TextIO::FormatColor(CM_Color const& color, UT_String& text)
{
    UT_String const name = FormatString(color.GetName());
    UT_String const id = FormatColorID(color.GetColorID(), true);
    // Each known type returns from its case; any other value falls out of the switch to the false
    // below, with the text left untouched.
    switch (color.GetColorType()) {
    case CM_Color::kSolid:
        text = UT_FormatMessage("Solid %S %S %S\n", name, id, FormatRGBA(color.GetColor()));
        return true;
    case CM_Color::kLinearGradient:
        text = UT_FormatMessage("Gradient %S %S Linear %S\n", name, id, FormatGradientData(color));
        return true;
    case CM_Color::kRadialGradient:
        text = UT_FormatMessage("Gradient %S %S Radial %S\n", name, id, FormatGradientData(color));
        return true;
    }
    return false;
}

bool CM_TextIO::FormatTexture(CM_Texture const& texture, UT_String& text)
{
    text =
        UT_FormatMessage("Texture %S %S %S\n", FormatString(texture.GetName()),
                         FormatColorID(texture.GetColorID(), true), UT_String(texture.IsTile() ? "Tile" : "Stretch"));
    return true;
}

UT_String CM_TextIO::FormatGradientData(CM_Color const& color)
{
    // The line feed ends the line that holds the name and id. The separator is written before
    // every marker but the first, and its two spaces line later markers up with the one after the
    // opening brace.
    UT_String text("\n{ ");
    bool first = true;
    for (CM_GradientData const& marker : color.GetCurrentVersion()) {
        if (!first)
            text += u",\n  ";
        text += FormatGradientRGBA(marker);
        first = false;
    }
    text += u" }";
    return text;
}

UT_String CM_TextIO::FormatGradientRGBA(CM_GradientData const& marker)
{
    // Positions are stored as fractions and written as percent: 0.5 becomes " 50.0" and 1.0
    // becomes "100.0", both five characters wide.
    return UT_FormatMessage("%5.1f %S", marker.m_position * 100.0, FormatRGBA(marker.m_color));
}

UT_String CM_TextIO::FormatRGBA(CM_Rgba const& color)
{
    // The digits come out in lower case: the bytes 255, 128, 0, 255 give 0xff 0x80 0x00 0xff.
    return UT_FormatMessage("0x%02x 0x%02x 0x%02x 0x%02x", static_cast<int>(color.r), static_cast<int>(color.g),
                            static_cast<int>(color.b), static_cast<int>(color.a));
}

UT_String CM_TextIO::FormatColorID(CM_ColorId_t const& id, bool withPrefix)
{
    return withPrefix ? UT_FormatMessage("0x%S", id.AsString()) : id.AsString();
}

UT_String CM_TextIO::FormatString(UT_String const& text)
{
    return UT_FormatMessage("\"%S\"", EscapeQuotes(text));
}

UT_String CM_TextIO::EscapeQuotes(UT_String const& text)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    UT_String escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t const unit = text[i];
        bool const isHigh = unit >= 0xD800 && unit <= 0xDBFF;
        bool const isLow = unit >= 0xDC00 && unit <= 0xDFFF;
        // Each half of a surrogate pair looks for its partner. In D800 D800 DC00 the first unit is
        // followed by another high one and is escaped, while the other two form a pair and are
        // copied.
        bool const pairsWithNext = isHigh && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        bool const pairsWithPrevious = isLow && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        // A line feed would split the entry, and a lone surrogate has no UTF-8 form.
        if (unit == u'\n' || ((isHigh || isLow) && !pairsWithNext && !pairsWithPrevious)) {
            escaped += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                escaped += kDigits[(unit >> shift) & 0xF];
            continue;
        }
        // A backslash of the text is doubled, so that one before the closing quote cannot escape it.
        if (unit == u'"' || unit == u'\\')
            escaped += u'\\';
        escaped += unit;
    }
    return escaped;
}

std::string CM_TextIO::UnEscapeQuotes(std::string const& text)
{
    auto hexValue = [](char digit) -> int {
        if (digit >= '0' && digit <= '9')
            return digit - '0';
        if (digit >= 'A' && digit <= 'F')
            return digit - 'A' + 10;
        if (digit >= 'a' && digit <= 'f')
            return digit - 'a' + 10;
        return -1;
    };
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The NUL stands in for the character after the last one, so a backslash at the very end
        // matches no escape and is copied.
        char const next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == '"' || next == '\\')) {
            plain += next;
            ++i;
            continue;
        }
        // The escape needs six characters from i on. A shorter rest, or a digit that is not
        // hexadecimal (value turns -1 and ends the loop), leaves the backslash as plain text.
        if (text[i] == '\\' && next == 'u' && i + 6 <= text.size()) {
            int value = 0;
            for (std::size_t k = i + 2; k < i + 6 && value >= 0; ++k) {
                int const digit = hexValue(text[k]);
                value = digit < 0 ? -1 : value * 16 + digit;
            }
            if (value >= 0) {
                // One unit on its own, a surrogate as well (ED A0 80 for U+D800), as the string type reads it back.
                plain += UT_String(1, static_cast<char16_t>(value)).utf8();
                // Five here and one from the loop step pass over all six characters.
                i += 5;
                continue;
            }
        }
        // Any other backslash stands for itself, as older files wrote it.
        plain += text[i];
    }
    return plain;
}

std::string CM_TextIO::UTF16ToUTF8(UT_String const& text)
{
    // A unit takes at most three bytes; a surrogate pair, two units, takes four.
    std::string bytes(text.size() * 3, '\0');
    auto const* source = reinterpret_cast<UT_UTF16 const*>(text.data());
    auto* target = reinterpret_cast<UT_UTF8*>(bytes.data());
    auto* const targetStart = target;
    ConvertUTF16toUTF8(&source, source + text.size(), &target, target + bytes.size());
    // The conversion moves target past the last byte written, so the distance is the real length:
    // one unit for é reserves three bytes and keeps two.
    bytes.resize(static_cast<std::size_t>(target - targetStart));
    return bytes;
}
