/*
 * Writes a style as a fill or line record, transforms it along with its shape, and compares styles
 * in two ways. The public constructors go through the private one, which sets key, palette colour
 * id and type; fields a type does not use keep their defaults. The type then selects which fields
 * are written, transformed and compared. IsCompatible is an equality that tells lines from solid
 * fills, while LessIgnoreMatrix is an ordering that lets them match.
 */
#include "document/swfmodel/flaColor.h"

#include "document/swfmodel/flaColorList.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFixedPoint.h"
#include "document/swfmodel/flaPalette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t kSolidFill = 0x00;
constexpr std::uint8_t kLinearGradientFill = 0x10;
constexpr std::uint8_t kRadialGradientFill = 0x12;
constexpr std::uint8_t kRepeatingBitmapFill = 0x40;
constexpr std::uint8_t kClippedBitmapFill = 0x41;

void DumpRGBA(flaDump& writer, flaRGBA const& colour)
{
    writer.DataU8(colour.r);
    writer.DataU8(colour.g);
    writer.DataU8(colour.b);
    writer.DataU8(colour.a);
}

// Lines count as solid fills when colours are gathered.
int GatheredType(flaColor::ColorType type)
{
    return type == flaColor::kLine ? flaColor::kSolid : type;
}

} // namespace

// The key is made even when the id or index is out of range; m_ownKey records whether both fit.
// Character 65535 with index 32767 still has its own key, character 65536 does not.
flaColor::flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type)
    : m_key(flaPalette::CreateFlashKey(characterId, colourIndex, type == kLine)),
      m_ownKey(characterId >= 0 && characterId <= 0xFFFF && colourIndex >= 0 && colourIndex <= 0x7FFF),
      m_paletteColourId(paletteColourId), m_type(type)
{
}

flaColor::flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type,
                   flaRGBA const& colour)
    : flaColor(characterId, colourIndex, paletteColourId, type)
{
    m_color = colour;
}

flaColor::flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type,
                   flaRGBA const& colour, float width)
    : flaColor(characterId, colourIndex, paletteColourId, type)
{
    m_color = colour;
    m_width = width;
}

flaColor::flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type,
                   flaGradientSteps const& steps, flaMatrix const& matrix)
    : flaColor(characterId, colourIndex, paletteColourId, type)
{
    m_steps = steps;
    m_matrix = matrix;
}

flaColor::flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type, bool repeat,
                   std::int32_t bitmapId, flaMatrix const& matrix)
    : flaColor(characterId, colourIndex, paletteColourId, type)
{
    m_repeat = repeat;
    m_bitmapId = bitmapId;
    m_matrix = matrix;
}

// At 20 twips per unit a width of 1.24 gives 24.8, written as 24, and 4000 gives 80000, written as
// 65535. A non-zero width under one twip truncates to 0, so only an exact 0 takes the hairline
// path to 1.
std::int32_t flaColor::GetWidthInTwips(float twipsPerUnit) const
{
    if (IsHairLine())
        return 1;
    return std::clamp(flaFixedPoint::Truncate(m_width * twipsPerUnit), 0, kMaxWidthTwips);
}

void flaColor::DumpColorInFile(flaDump& writer) const
{
    switch (m_type) {
    case kSolid:
        writer.DataU8(kSolidFill);
        DumpRGBA(writer, m_color);
        break;
    case kLine:
        // A line record has no type byte: it starts with the width, where the fill records start
        // with their type.
        writer.DataU16(static_cast<std::uint16_t>(GetWidthInTwips(writer.GetTwipsPerUnit())));
        DumpRGBA(writer, m_color);
        break;
    case kLinearGradient:
    case kRadialGradient:
        writer.DataU8(m_type == kLinearGradient ? kLinearGradientFill : kRadialGradientFill);
        m_matrix.DumpInFile(writer);
        writer.DataU8(static_cast<std::uint8_t>(m_steps.GetCount()));
        for (int step = 0; step < m_steps.GetCount(); ++step) {
            writer.DataU8(m_steps.GetRatio(step));
            DumpRGBA(writer, m_steps.GetColor(step));
        }
        break;
    case kBitmap:
        writer.DataU8(m_repeat ? kRepeatingBitmapFill : kClippedBitmapFill);
        writer.DataU16(static_cast<std::uint16_t>(m_bitmapId));
        m_matrix.DumpInFile(writer);
        break;
    }
}

void flaColor::Transform(flaMatrix const& matrix)
{
    switch (m_type) {
    case kLine:
        // Scaling by 4 in x and 1 in y has determinant 4, so a width of 3 becomes 6. The absolute
        // value keeps mirroring matrices, whose determinant is negative, out of the square root. A
        // determinant of 0 turns the line into a hairline.
        m_width *= std::sqrt(std::fabs(matrix.a * matrix.d - matrix.b * matrix.c));
        break;
    case kLinearGradient:
    case kRadialGradient:
    case kBitmap: {
        // Copied first because Multiply stores its result in m_matrix, which is also a factor.
        flaMatrix const own = m_matrix;
        m_matrix.Multiply(own, matrix);
        break;
    }
    case kSolid:
        break;
    }
}

bool flaColor::IsCompatible(flaColor const& other) const
{
    if (m_type != other.m_type || m_paletteColourId != other.m_paletteColourId)
        return false;
    switch (m_type) {
    case kLinearGradient:
    case kRadialGradient:
        return m_steps == other.m_steps;
    case kBitmap:
        return m_bitmapId == other.m_bitmapId;
    case kSolid:
    case kLine:
        break;
    }
    return m_color == other.m_color;
}

// The one-byte form ends at 254 entries, since 255 is the marker for the long form: 255 entries
// are written as the byte 255 and then 255 in 16 bits. The bit number is taken from the count
// itself, not count - 1, because style positions are 1-based and 0 stands for no style.
int flaColor::DumpColorList(flaColorList const& list, flaDump& writer)
{
    std::size_t const count = list.size();
    if (count < flaColorList::kLongCount) {
        writer.DataU8(static_cast<std::uint8_t>(count));
    } else {
        writer.DataU8(static_cast<std::uint8_t>(flaColorList::kLongCount));
        writer.DataU16(static_cast<std::uint16_t>(count));
    }
    for (std::size_t index = 0; index < count; ++index)
        list[index]->DumpColorInFile(writer);
    return flaDump::GetBitNumber(static_cast<std::int32_t>(count));
}

bool flaColor::LessIgnoreMatrix::operator()(flaColor const& x, flaColor const& y) const
{
    if (x.m_paletteColourId != y.m_paletteColourId)
        return x.m_paletteColourId < y.m_paletteColourId;
    // Both ids are equal here. A shared non-zero id makes the two equivalent whatever their
    // content, so they fall into one palette colour.
    if (x.m_paletteColourId != 0)
        return false;
    int const xType = GatheredType(x.m_type);
    int const yType = GatheredType(y.m_type);
    if (xType != yType)
        return xType < yType;
    // Switching on x alone is enough: the gathered types match, so y has the same type, or the
    // pair is a solid and a line, which are ordered by colour below.
    switch (x.m_type) {
    case kLinearGradient:
    case kRadialGradient: {
        // Settling the count first keeps the loop within the steps of both gradients.
        if (x.m_steps.GetCount() != y.m_steps.GetCount())
            return x.m_steps.GetCount() < y.m_steps.GetCount();
        for (int step = 0; step < x.m_steps.GetCount(); ++step) {
            if (x.m_steps.GetRatio(step) != y.m_steps.GetRatio(step))
                return x.m_steps.GetRatio(step) < y.m_steps.GetRatio(step);
            if (x.m_steps.GetColor(step) != y.m_steps.GetColor(step))
                return x.m_steps.GetColor(step) < y.m_steps.GetColor(step);
        }
        return false;
    }
    case kBitmap:
        return x.m_bitmapId < y.m_bitmapId;
    case kSolid:
    case kLine:
        break;
    }
    return x.m_color < y.m_color;
}
