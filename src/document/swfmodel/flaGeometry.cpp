// Shapes and their parts, the edge writer and the shape parser.
#include "document/swfmodel/flaGeometry.h"

#include "document/swfmodel/flaContainers.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFixedPoint.h"
#include "document/swfmodel/flaGeometryBackground.h"
#include "document/swfmodel/flaGeometryCurrentParserVariable.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// DumpCharacterInFile writes this tag even for shapes read without alpha.
constexpr int kDefineShape3Code = 32;
// An edge's 4-bit field holds its bit count less 2: at most 17 signed bits, 65535 twips.
constexpr std::int64_t kMaxEdgeDelta = 65535;

// Fill style types of gradients, and the part of a gradient's mode byte that counts its stops.
constexpr std::uint8_t kLinearGradientType = 0x10;
constexpr std::uint8_t kRadialGradientType = 0x12;
constexpr std::uint8_t kFocalGradientType = 0x13;
constexpr std::uint8_t kStopCountMask = 0x0F;

// Bits of the five-bit field in a style-change record, written from the highest down: new styles,
// line, fill 1, fill 0, move. The fields they announce follow in a different order, with the move
// first and the new styles last.
enum StyleChangeFlag : std::uint32_t
{
    kMoveTo = 0x01,
    kFillStyle0 = 0x02,
    kFillStyle1 = 0x04,
    kLineStyle = 0x08,
    kNewStyles = 0x10,
};

// A position in twips.
struct Twips
{
    // Positions come from 32-bit values, but their differences, and the products formed when
    // StraightTo splits a line, can need more room.
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(Twips const&, Twips const&) = default;
};

// Each point is rounded from its absolute position, and edges are differences between rounded
// points, so rounding errors don't add up along a stroke. The peg-side step comes after scaling
// and so works in twips.
Twips Rounded(flaDump const& writer, flaPoint const& point)
{
    float const twips = writer.GetTwipsPerUnit();
    std::int32_t x = flaFixedPoint::Round(point.x * twips);
    std::int32_t y = flaFixedPoint::Round(point.y * twips);
    writer.TransformCoordFromPegSide(x, y);
    return {x, y};
}

std::int64_t Magnitude(std::int64_t value)
{
    return value < 0 ? -value : value;
}

// The extra bit holds the sign: a magnitude of 100 takes 7 bits, so 8 are needed.
int SignedBits(std::int64_t magnitude)
{
    return flaDump::GetBitNumber(static_cast<std::int32_t>(magnitude)) + 1;
}

// Writes the edges of one part; the current position and style start at the origin and at no colours.
class EdgeWriter
{
public:
    // The two widths must be the ones written just before these records, since a reader uses them
    // to find where each style index ends.
    EdgeWriter(flaDump& writer, int fillBits, int lineBits)
        : m_writer(writer), m_fillBits(fillBits), m_lineBits(lineBits)
    {
    }

    void Stroke(flaSubGeometry::StrokeStyle const& stroke)
    {
        flaStyle const& style = stroke.GetStyle();
        // Both sides filled alike and no line: nothing to draw.
        if (style.GetFill0() == style.GetFill1() && !style.GetLine())
            return;
        flaStroke const& points = stroke.GetStroke();
        if (points.empty())
            return;
        StyleChange(stroke, Rounded(m_writer, points.front()));
        // The first point was already reached by the style change, so each further point is one
        // line.
        if (style.IsStraight()) {
            for (std::size_t index = 1; index < points.size(); ++index)
                StraightTo(Rounded(m_writer, points[index]));
            return;
        }
        // Curved strokes are stored as triples of start, control and end. The start isn't written,
        // as it is taken to be where the previous triple ended. Seven points give two segments,
        // and the leftover point is ignored.
        for (std::size_t start = 0; start + 2 < points.size(); start += 3) {
            // A control point lying on the start marks a straight segment inside a curved stroke.
            if (points[start + 1] == points[start])
                StraightTo(Rounded(m_writer, points[start + 2]));
            else
                CurveTo(Rounded(m_writer, points[start + 1]), Rounded(m_writer, points[start + 2]));
        }
    }

private:
    // Writes only what differs from the style and position the reader already has. m_style and
    // m_position mirror the reader's state, so whatever writes a record must also update them.
    void StyleChange(flaSubGeometry::StrokeStyle const& stroke, Twips const& start)
    {
        bool fill0 = false;
        bool fill1 = false;
        bool line = false;
        stroke.GetStyle().WhatHasChanged(m_style, fill0, fill1, line);
        bool const move = start != m_position;
        // This return is required and not just a saving: a record with no flag set is the
        // end-of-shape mark and would cut off the strokes that follow.
        if (!fill0 && !fill1 && !line && !move)
            return;
        m_writer.Bits(0, 2); // not an edge, no new styles
        m_writer.Bit(line);
        m_writer.Bit(fill1);
        m_writer.Bit(fill0);
        m_writer.Bit(move);
        if (move) {
            // A move gives an absolute position in the shape, unlike the edges, and both
            // coordinates share one width. For (100, -40) the larger magnitude is 100, so each
            // takes 8 bits.
            int const bits = SignedBits(std::max(Magnitude(start.x), Magnitude(start.y)));
            m_writer.Bits(bits, 5);
            m_writer.Bits(start.x, bits);
            m_writer.Bits(start.y, bits);
            m_position = start;
        }
        // Indices follow in the order fill 0, fill 1, line, the reverse of their flag bits. They
        // count from 1 within the part, with 0 for no style.
        if (fill0)
            m_writer.Bits(stroke.fill0Index, m_fillBits);
        if (fill1)
            m_writer.Bits(stroke.fill1Index, m_fillBits);
        if (line)
            m_writer.Bits(stroke.lineIndex, m_lineBits);
        m_style = stroke.GetStyle();
    }

    void StraightTo(Twips const& end)
    {
        std::int64_t const dx = end.x - m_position.x;
        std::int64_t const dy = end.y - m_position.y;
        std::int64_t const largest = std::max(Magnitude(dx), Magnitude(dy));
        if (largest == 0)
            return;
        // Equal pieces that each fit the record.
        std::int64_t const pieces = (largest + kMaxEdgeDelta - 1) / kMaxEdgeDelta;
        // StraightEdge moves m_position, so the start is held apart. Each piece's end is worked
        // out from the whole line, which makes the last one land exactly on the target: a dx of
        // 100000 needs two pieces, ending at 50000 and 100000.
        Twips const start = m_position;
        for (std::int64_t piece = 1; piece <= pieces; ++piece)
            StraightEdge({start.x + dx * piece / pieces, start.y + dy * piece / pieces});
    }

    // Expects a nonzero edge within kMaxEdgeDelta. That gives 2 to 17 bits, which the four-bit
    // field stores as 0 to 15.
    void StraightEdge(Twips const& end)
    {
        std::int64_t const dx = end.x - m_position.x;
        std::int64_t const dy = end.y - m_position.y;
        int const bits = SignedBits(std::max(Magnitude(dx), Magnitude(dy)));
        m_writer.Bit(true);
        m_writer.Bit(true);
        m_writer.Bits(bits - 2, 4);
        // Lines along an axis leave out the zero delta. For dx 300 and dy 0 the width is 10 bits,
        // and two false flags say that only a horizontal delta follows.
        if (dx != 0 && dy != 0) {
            m_writer.Bit(true);
            m_writer.Bits(dx, bits);
            m_writer.Bits(dy, bits);
        } else if (dx == 0) {
            m_writer.Bit(false);
            m_writer.Bit(true);
            m_writer.Bits(dy, bits);
        } else {
            m_writer.Bit(false);
            m_writer.Bit(false);
            m_writer.Bits(dx, bits);
        }
        m_position = end;
    }

    void CurveTo(Twips const& control, Twips const& end)
    {
        // The control point is measured from the current position and the end from the control
        // point, as the record wants them.
        std::int64_t const deltas[] = {control.x - m_position.x, control.y - m_position.y, end.x - control.x,
                                       end.y - control.y};
        std::int64_t largest = 0;
        for (std::int64_t const delta : deltas)
            largest = std::max(largest, Magnitude(delta));
        if (largest == 0)
            return;
        if (largest > kMaxEdgeDelta) {
            // Halves of the curve at t = 1/2, until each fits.
            auto middle = [](Twips const& a, Twips const& b) { return Twips{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
            Twips const first = middle(m_position, control);
            Twips const second = middle(control, end);
            Twips const half = middle(first, second);
            // The order matters: the second half is measured from m_position, which the first half
            // leaves at the midpoint. From 0 with control 80000 and end 160000, the halves are
            // (40000, 80000) and (120000, 160000), and their deltas of 40000 now fit.
            CurveTo(first, half);
            CurveTo(second, end);
            return;
        }
        int const bits = SignedBits(largest);
        m_writer.Bit(true);
        m_writer.Bit(false);
        m_writer.Bits(bits - 2, 4);
        for (std::int64_t const delta : deltas)
            m_writer.Bits(delta, bits);
        m_position = end;
    }

    flaDump& m_writer;
    int m_fillBits;
    int m_lineBits;
    Twips m_position;
    flaStyle m_style;
};

// Twips of one side of the bounds, widened by half the widest line and rounded away from zero by the sign of the
// side itself.
std::int32_t BoundInTwips(double side, double widening, double twips)
{
    // The cast cuts toward zero, so adding or taking 0.5 first rounds to the nearest twip: 205.6
    // becomes 206.1, then 206. The clamp comes before the cast because converting an out-of-range
    // double to an integer is undefined.
    double const value = side * twips + widening;
    double const rounded = side >= 0 ? value + 0.5 : value - 0.5;
    double const limit = flaFixedPoint::kMaxMagnitude;
    return static_cast<std::int32_t>(std::clamp(rounded, -limit, limit));
}

} // namespace

// --- flaSubGeometry::StrokeStyle ---------------------------------------------------------------------------------

flaSubGeometry::StrokeStyle::StrokeStyle(StrokeStyle const& other)
    : fill0Index(other.fill0Index), fill1Index(other.fill1Index), lineIndex(other.lineIndex),
      m_stroke(std::make_unique<flaStroke>(*other.m_stroke)), m_style(std::make_unique<flaStyle>(*other.m_style))
{
}

// The deep copy is finished in a temporary before this object changes, so a failed allocation
// leaves the old stroke and style in place.
flaSubGeometry::StrokeStyle& flaSubGeometry::StrokeStyle::operator=(StrokeStyle const& other)
{
    if (this != &other)
        *this = StrokeStyle(other);
    return *this;
}

// --- flaSubGeometry ----------------------------------------------------------------------------------------------

flaSubGeometry::flaSubGeometry(flaGeometry& owner, flaSubGeometry const* previous) : m_owner(&owner)
{
    // Style numbering runs on from part to part: if the previous part starts at 0 and has three
    // fills, this one starts at 3. The sizes are read once, here, so the previous part should have
    // its styles before the next part is made.
    if (previous) {
        m_fillBase = previous->m_fillBase + static_cast<std::int32_t>(previous->m_fills.size());
        m_lineBase = previous->m_lineBase + static_cast<std::int32_t>(previous->m_lines.size());
    }
}

// Equal fills share one entry, which keeps the written list and its index width small. The palette
// id is part of the comparison, so the same colour from two palette entries stays two fills. The
// list owns the result.
flaColor* flaSubGeometry::CreateSolidColour(flaRGBA const& colour, std::int64_t paletteColourId)
{
    for (std::size_t index = 0; index < m_fills.size(); ++index) {
        flaColor* const fill = m_fills[index];
        if (fill->GetType() == flaColor::kSolid && fill->GetColor() == colour &&
            fill->GetPaletteColourId() == paletteColourId)
            return fill;
    }
    return m_fills.Add(
        std::make_unique<flaColor>(m_owner->GetId(), NextFillIndex(), paletteColourId, flaColor::kSolid, colour));
}

// Width is compared exactly, so lines that differ slightly in width stay separate styles.
flaColor* flaSubGeometry::CreateLineColour(float width, flaRGBA const& colour, std::int64_t paletteColourId)
{
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        flaColor* const line = m_lines[index];
        if (line->GetColor() == colour && line->GetWidth() == width && line->GetPaletteColourId() == paletteColourId)
            return line;
    }
    return m_lines.Add(
        std::make_unique<flaColor>(m_owner->GetId(), NextLineIndex(), paletteColourId, flaColor::kLine, colour, width));
}

// Stops and matrix must match as well, because both are written as part of the fill.
flaColor* flaSubGeometry::CreateGradientColour(flaColor::ColorType type, flaMatrix const& matrix,
                                               flaGradientSteps const& steps, std::int64_t paletteColourId)
{
    for (std::size_t index = 0; index < m_fills.size(); ++index) {
        flaColor* const fill = m_fills[index];
        if (fill->GetType() == type && fill->GetPaletteColourId() == paletteColourId && fill->GetSteps() == steps &&
            fill->GetMatrix() == matrix)
            return fill;
    }
    return m_fills.Add(
        std::make_unique<flaColor>(m_owner->GetId(), NextFillIndex(), paletteColourId, type, steps, matrix));
}

flaColor* flaSubGeometry::CreateBitmapColour(bool repeat, std::int32_t bitmapId, flaMatrix const& matrix,
                                             std::int64_t paletteColourId)
{
    for (std::size_t index = 0; index < m_fills.size(); ++index) {
        flaColor* const fill = m_fills[index];
        if (fill->GetType() == flaColor::kBitmap && fill->GetPaletteColourId() == paletteColourId &&
            fill->GetBitmapId() == bitmapId && fill->GetMatrix() == matrix)
            return fill;
    }
    return m_fills.Add(std::make_unique<flaColor>(m_owner->GetId(), NextFillIndex(), paletteColourId, flaColor::kBitmap,
                                                  repeat, bitmapId, matrix));
}

void flaSubGeometry::AddStroke(std::unique_ptr<flaStroke> stroke, std::unique_ptr<flaStyle> style)
{
    // The bounds are updated first, since the next line moves the stroke away.
    m_owner->UpdateBBox(*stroke);
    StrokeStyle entry(std::move(stroke), std::move(style));
    // Indices are looked up in this part's own lists, so the style must hold colours made by this
    // same part.
    entry.fill0Index = m_fills.IndexOf(entry.GetStyle().GetFill0());
    entry.fill1Index = m_fills.IndexOf(entry.GetStyle().GetFill1());
    entry.lineIndex = m_lines.IndexOf(entry.GetStyle().GetLine());
    m_strokes.push_back(std::move(entry));
}

// Indices count from 1, as in the file. With three fills, 3 gives the last one, while 0, 4 and
// negative values give null, which stands for no fill.
flaColor* flaSubGeometry::GetFillColorByIndex(std::int32_t index) const
{
    return index > 0 && static_cast<std::size_t>(index) <= m_fills.size() ? m_fills[static_cast<std::size_t>(index - 1)]
                                                                          : nullptr;
}

flaColor* flaSubGeometry::GetLineColorByIndex(std::int32_t index) const
{
    return index > 0 && static_cast<std::size_t>(index) <= m_lines.size() ? m_lines[static_cast<std::size_t>(index - 1)]
                                                                          : nullptr;
}

void flaSubGeometry::Transform(flaMatrix const& matrix)
{
    for (StrokeStyle& stroke : m_strokes) {
        stroke.GetStroke().Transform(matrix);
        m_owner->UpdateBBox(stroke.GetStroke());
    }
    // Styles are transformed through the lists and not through the strokes, so a fill shared by
    // several strokes gets the matrix just once.
    for (std::size_t index = 0; index < m_fills.size(); ++index)
        m_fills[index]->Transform(matrix);
    for (std::size_t index = 0; index < m_lines.size(); ++index)
        m_lines[index]->Transform(matrix);
}

// Hands back the numbers of styles and writes their bit widths, whereas DumpFillStyleArray hands
// back the widths. The last argument is ignored.
void flaSubGeometry::DumpStyleBits(flaDump& writer, int& fillCount, int& lineCount, bool) const
{
    fillCount = static_cast<int>(m_fills.size());
    lineCount = static_cast<int>(m_lines.size());
    writer.Bits(flaDump::GetBitNumber(fillCount), 4);
    writer.Bits(flaDump::GetBitNumber(lineCount), 4);
}

// Writes fills, then lines, then the two index widths. The caller needs the widths back to write
// this part's strokes and to open the next part.
void flaSubGeometry::DumpFillStyleArray(flaDump& writer, int& fillBits, int& lineBits) const
{
    fillBits = flaColor::DumpColorList(m_fills, writer);
    lineBits = flaColor::DumpColorList(m_lines, writer);
    writer.Bits(fillBits, 4);
    writer.Bits(lineBits, 4);
}

void flaSubGeometry::DumpStrokeList(flaDump& writer, int fillBits, int lineBits) const
{
    // Each part gets a fresh writer that assumes the origin and no styles. Dump brings the reader
    // to that same state before a later part.
    EdgeWriter edges(writer, fillBits, lineBits);
    for (StrokeStyle const& stroke : m_strokes)
        edges.Stroke(stroke);
}

void flaSubGeometry::Dump(flaDump& writer, int previousFillBits, int previousLineBits, int& fillBits,
                          int& lineBits) const
{
    writer.Bit(false);
    // Sets all five flags, so this one record resets position and styles and brings in new style
    // lists.
    writer.Bits(kNewStyles | kLineStyle | kFillStyle1 | kFillStyle0 | kMoveTo, 5);
    // A move to the origin, where this part's strokes start from.
    writer.Bits(2, 5);
    writer.Bits(0, 2);
    writer.Bits(0, 2);
    // The new lists come after these indices, so a reader still uses the previous part's widths
    // here. Writing them with the new widths would shift every bit that follows.
    writer.Bits(0, previousFillBits);
    writer.Bits(0, previousFillBits);
    writer.Bits(0, previousLineBits);
    DumpFillStyleArray(writer, fillBits, lineBits);
    DumpStrokeList(writer, fillBits, lineBits);
}

// Adds the entries without looking for equal ones, so the list grows by exactly the count given.
// Zero or less adds nothing.
void flaSubGeometry::AddPlainFills(int count, flaRGBA const& colour)
{
    for (int index = 0; index < count; ++index)
        m_fills.Add(std::make_unique<flaColor>(m_owner->GetId(), NextFillIndex(), 0, flaColor::kSolid, colour));
}

void flaSubGeometry::resetColor(flaRGBA const* colour)
{
    // The fills go before NextFillIndex is asked, so the new fill's index doesn't count the old
    // ones.
    m_fills.DeleteAllElements();
    resetColor(colour, m_owner->GetId(), NextFillIndex());
}

void flaSubGeometry::resetColor(flaRGBA const* colour, std::int32_t keyCharacterId, int styleIndex)
{
    // From here until the loop below ends, the strokes' styles still point to deleted colours, so
    // nothing may read them in between.
    m_fills.DeleteAllElements();
    m_lines.DeleteAllElements();
    flaColor* const fill = m_fills.Add(std::make_unique<flaColor>(keyCharacterId, styleIndex, 0, flaColor::kSolid,
                                                                  colour ? *colour : flaRGBA(0, 0, 0, 255)));
    // Each stroke ends up with the new fill on side 1, nothing on side 0 and no line. The indices
    // are set by hand to match: the single fill is entry 1, and 0 means none.
    for (StrokeStyle& stroke : m_strokes) {
        stroke.fill0Index = 0;
        stroke.fill1Index = 1;
        stroke.lineIndex = 0;
        stroke.SetStyle(std::make_unique<flaStyle>(stroke.GetStyle().IsStraight(), nullptr, fill, nullptr));
    }
}

void flaSubGeometry::ParseShapeStyle(bool alpha, flaRead& reader, std::int32_t characterId)
{
    // A list length is one byte, unless that byte is the escape value, in which case the real
    // length follows as a word.
    auto count = [&reader] {
        std::size_t const small = reader.GetByte();
        return small == flaColorList::kLongCount ? std::size_t{reader.GetWord()} : small;
    };
    auto colour = [&reader, alpha] {
        std::array<std::uint8_t, 4> const bytes = reader.GetColor(alpha);
        return flaRGBA(bytes[0], bytes[1], bytes[2], bytes[3]);
    };
    // A count from the file stops at the end of the tag: nothing is made for what is not there.
    for (std::size_t fills = count(); fills > 0 && !reader.Failed(); --fills) {
        std::uint8_t const type = reader.GetByte();
        flaMatrix matrix;
        // Gradients are tested before bitmaps because 0x13 & 0x41 is nonzero: in the other order a
        // focal gradient would be read as a bitmap fill.
        if (type == kLinearGradientType || type == kRadialGradientType || type == kFocalGradientType) {
            matrix.ReadFromFile(reader);
            // The stops are counted in the low four bits; the spread and interpolation modes stand above them.
            std::uint8_t const modes = reader.GetByte();
            flaGradientSteps steps;
            for (std::size_t stops = modes & kStopCountMask; stops > 0; --stops) {
                // The ratio is read in its own statement because C++ doesn't fix the order in
                // which arguments are evaluated, and the colour follows it in the file.
                std::uint8_t const ratio = reader.GetByte();
                steps.AddStep(ratio, colour()); // stops past the eighth are read and dropped
            }
            // A focal gradient is drawn as the radial one it widens: its focal point is read and left.
            if (type == kFocalGradientType)
                reader.GetWord();
            // A mode byte of 0x43 means three stops plus a mode above them. The fill is still
            // added as a plain gradient, and the owner is merely told about it.
            if ((modes & ~kStopCountMask) != 0)
                m_owner->NoteGradientModesDrawnPlain();
            m_fills.Add(std::make_unique<flaColor>(
                characterId, NextFillIndex(), 0,
                type == kLinearGradientType ? flaColor::kLinearGradient : flaColor::kRadialGradient, steps, matrix));
        } else if (type & 0x41) {
            // Types 0x40 and 0x41 are bitmaps, and a clear lowest bit means the bitmap repeats.
            // The file's id goes through the owner's binding, so the fill holds the bound id.
            std::int32_t const bitmapId = m_owner->BoundBitmapId(reader.GetWord());
            matrix.ReadFromFile(reader);
            m_fills.Add(std::make_unique<flaColor>(characterId, NextFillIndex(), 0, flaColor::kBitmap,
                                                   (type & 0x01) == 0, bitmapId, matrix));
        } else {
            m_fills.Add(std::make_unique<flaColor>(characterId, NextFillIndex(), 0, flaColor::kSolid, colour()));
        }
    }
    for (std::size_t lines = count(); lines > 0 && !reader.Failed(); --lines) {
        // Read ahead of the colour, as the file has it. The reader's unit scale turns twips into
        // model units: 40 at a scale of 0.05 is 2.
        std::uint16_t const width = reader.GetWord();
        // 0 and 1 twip are hairlines.
        float const modelWidth = width <= 1 ? 0.0f : static_cast<float>(width) * reader.GetUnitScale();
        m_lines.Add(std::make_unique<flaColor>(characterId, NextLineIndex(), 0, flaColor::kLine, colour(), modelWidth));
    }
}

// --- flaGeometry -------------------------------------------------------------------------------------------------

flaGeometry::flaGeometry(std::int32_t id) : flaCharacterBase(id), m_keyId(id) {}

// Keeps the unread rest of the tag and parses nothing yet; BuildBloated does that on demand. The
// caller must already have read what precedes the bounds, because parsing starts with them.
flaGeometry::flaGeometry(std::int32_t id, flaRead& reader, bool alpha)
    : flaCharacterBase(id), m_storedTag(std::make_unique<flaRead>(static_cast<int>(reader.GetBytesLeftInTag()),
                                                                  reader.GetData() + reader.GetPosition())),
      m_alpha(alpha), m_keyId(id)
{
    // The parser takes its scale from the stored reader, so it has to be carried over.
    m_storedTag->SetUnitScale(reader.GetUnitScale());
    // The caller's reader skips the whole shape and stands at the next tag.
    reader.SetPosition(reader.GetTagEnd());
}

// Makes a second character from the same stored tag, with its own bitmap binding. Parts and
// transformation aren't taken over, and the key id stays that of the source, so colours parsed
// later carry the source's key. A source without a stored tag gives an empty shape.
flaGeometry::flaGeometry(std::int32_t id, flaGeometry const& read, std::map<std::int32_t, std::int32_t> bitmapIds)
    : flaCharacterBase(id), m_alpha(read.m_alpha), m_bitmapIds(std::move(bitmapIds)), m_keyId(read.m_keyId)
{
    if (!read.m_storedTag)
        return;
    flaRead const& stored = *read.m_storedTag;
    m_storedTag = std::make_unique<flaRead>(static_cast<int>(stored.GetTotalLength()), stored.GetData());
    m_storedTag->SetUnitScale(stored.GetUnitScale());
    m_storedTag->SetVersion(stored.GetVersion());
}

flaGeometry::~flaGeometry() = default;

// An id without a binding stands for itself: with 4 bound to 12, 4 gives 12 and 5 gives 5.
std::int32_t flaGeometry::BoundBitmapId(std::int32_t id) const
{
    auto const found = m_bitmapIds.find(id);
    return found == m_bitmapIds.end() ? id : found->second;
}

// Parses the shape just to collect its bitmap fills, then drops the parts, so pointers taken to
// parts or colours earlier don't outlive the call. The set makes the result sorted and free of
// duplicates; the ids are those after binding.
std::vector<std::int32_t> flaGeometry::ReadBitmapIds()
{
    std::set<std::int32_t> ids;
    BuildBloated();
    for (auto const& part : m_parts) {
        flaColorList const& fills = part->GetFillStyles();
        for (std::size_t index = 0; index < fills.size(); ++index)
            if (fills[index]->GetType() == flaColor::kBitmap)
                ids.insert(fills[index]->GetBitmapId());
    }
    DestroyBloated();
    return {ids.begin(), ids.end()};
}

// Only stores the matrix. BuildBloated applies it after parsing, so parts that already exist stay
// as they are.
void flaGeometry::SetTransformation(flaMatrix const& matrix)
{
    m_transformation = matrix;
    m_hasTransformation = true;
}

flaSubGeometry* flaGeometry::AddChildGeometry()
{
    // The new part needs its predecessor to continue the style numbering. Parts live on the heap,
    // so this pointer and the one returned survive growth of the vector.
    flaSubGeometry const* const previous = m_parts.empty() ? nullptr : m_parts.back().get();
    m_parts.push_back(std::make_unique<flaSubGeometry>(*this, previous));
    return m_parts.back().get();
}

// Control points are counted too. A quadratic curve stays within the triangle of its three points,
// so the box holds the curve but may be larger than it.
void flaGeometry::UpdateBBox(flaStroke const& stroke)
{
    for (flaPoint const& point : stroke)
        m_box.Add(point);
}

float flaGeometry::GetMaxLineWidth() const
{
    float widest = 0;
    for (auto const& part : m_parts)
        for (std::size_t index = 0; index < part->GetLineStyles().size(); ++index)
            widest = std::max(widest, part->GetLineStyles()[index]->GetWidth());
    return widest;
}

void flaGeometry::Transform(flaMatrix const& matrix)
{
    for (auto const& part : m_parts)
        part->Transform(matrix);
}

void flaGeometry::DumpCharacterInFile(flaDump& writer) const
{
    std::int32_t const lengthPosition = writer.BeginLongTag(kDefineShape3Code);
    writer.DataU16(static_cast<std::uint16_t>(GetId()));

    // The bounds hold the widest line, clamped as the line styles are; a shape without points is at the origin.
    double const twips = writer.GetTwipsPerUnit();
    // Half the line lies outside the outline: a width of 2 units at 20 twips per unit is 40 twips,
    // so each side moves out by 20.
    double const widening =
        0.5 * std::min(static_cast<double>(GetMaxLineWidth()) * twips, static_cast<double>(flaColor::kMaxWidthTwips));
    std::int32_t bounds[4] = {};
    if (!m_box.IsEmpty()) {
        bounds[0] = BoundInTwips(m_box.xmin, -widening, twips);
        bounds[1] = BoundInTwips(m_box.xmax, widening, twips);
        bounds[2] = BoundInTwips(m_box.ymin, -widening, twips);
        bounds[3] = BoundInTwips(m_box.ymax, widening, twips);
    }
    // The four sides share one bit width, so the largest magnitude decides: 1000 takes 10 bits and
    // one more for the sign.
    std::int32_t largest = 0;
    for (std::int32_t const side : bounds)
        largest = std::max(largest, std::abs(side));
    int const bits = flaDump::GetBitNumber(largest) + 1;
    writer.Bits(bits, 5);
    for (std::int32_t const side : bounds)
        writer.Bits(side, bits);

    int fillBits = 1;
    int lineBits = 1;
    // A shape without parts still needs both style counts and both index widths, or a reader would
    // take the end mark for style data.
    if (m_parts.empty()) {
        writer.DataU8(std::uint8_t{0});
        writer.DataU8(std::uint8_t{0});
        writer.Bits(fillBits, 4);
        writer.Bits(lineBits, 4);
    } else {
        m_parts.front()->DumpFillStyleArray(writer, fillBits, lineBits);
        m_parts.front()->DumpStrokeList(writer, fillBits, lineBits);
    }
    // The first part's styles belong to the shape's header, while each later part opens with a
    // style-change record inside the edge stream. That record uses the widths of the part before,
    // so they are handed on at each turn.
    for (std::size_t part = 1; part < m_parts.size(); ++part) {
        int partFillBits = 0;
        int partLineBits = 0;
        m_parts[part]->Dump(writer, fillBits, lineBits, partFillBits, partLineBits);
        fillBits = partFillBits;
        lineBits = partLineBits;
    }
    // One zero bit for a non-edge record and five clear flags form the end mark. The length in the
    // tag header can be filled in only after the last byte is padded.
    writer.Bits(0, 6);
    writer.PadLastByte();
    writer.FixLength32(lengthPosition);
}

// Drops the parts but keeps the stored tag and the bounds, so the shape can be built again and its
// box still read.
void flaGeometry::DestroyBloated()
{
    DeleteContainerElements(m_parts);
}

void flaGeometry::BuildBloated()
{
    // A shape put together in code has no stored tag, and its parts are left alone.
    if (!m_storedTag)
        return;
    // Parts, box and gradient note start afresh and the reader rewinds, so repeated builds give
    // the same result instead of piling up.
    DestroyBloated();
    m_box = flaBoundingBox();
    m_gradientModesDrawnPlain = false;
    flaRead& reader = *m_storedTag;
    reader.Rewind();
    SRECT bounds;
    // The stored bounds are read just to get past them; the box is worked out again from the
    // strokes as AddStroke receives them.
    reader.GetRect(&bounds);
    flaSubGeometry* const first = AddChildGeometry();
    first->ParseShapeStyle(m_alpha, reader, GetKeyId());
    // One byte holds both index widths, fills in the high half: 0x21 means 2 bits for fills and 1
    // for lines.
    std::uint8_t const widths = reader.GetByte();
    ParseRecords(reader, first, widths >> 4, widths & 0x0F, m_alpha);
    if (m_hasTransformation)
        Transform(m_transformation);
}

void flaGeometry::ParseRecords(flaRead& reader, flaSubGeometry* first, int fillBits, int lineBits, bool alpha)
{
    flaGeometryCurrentParserVariable state(*this, first, reader.GetUnitScale(), fillBits, lineBits);
    // The pen position in the file's units, carried from record to record because edges are
    // relative to it.
    std::int32_t x = 0;
    std::int32_t y = 0;
    while (!reader.Failed() && !ParseShapeRecord(x, y, alpha, reader, state)) {
    }
    // A cut tag keeps the strokes read so far.
    state.AddStrokeToGeometry();
}

// Returns true at the end mark only. Whoever calls it must also stop when the reader fails, as a
// cut tag may have no end mark.
bool flaGeometry::ParseShapeRecord(std::int32_t& x, std::int32_t& y, bool alpha, flaRead& reader,
                                   flaGeometryCurrentParserVariable& state)
{
    if (reader.GetBits(1) == 0) {
        // The stroke is closed before any index changes, since its colours are looked up from the
        // state as it stands now.
        state.AddStrokeToGeometry();
        std::uint32_t const flags = reader.GetBits(5);
        if (flags == 0)
            return true;
        // The move sets the pen to an absolute position, so the old one isn't added.
        if (flags & kMoveTo) {
            long const bits = static_cast<long>(reader.GetBits(5));
            x = reader.GetSBits(bits);
            y = reader.GetSBits(bits);
        }
        // A new stroke starts at the pen even if only the style changed. If another style change
        // follows at once, this one-point stroke is discarded.
        state.NewStroke();
        state.AddPointToStroke(x, y);
        if (flags & kFillStyle0)
            state.fill0Index = static_cast<std::int32_t>(reader.GetBits(state.fillBits));
        if (flags & kFillStyle1)
            state.fill1Index = static_cast<std::int32_t>(reader.GetBits(state.fillBits));
        if (flags & kLineStyle)
            state.lineIndex = static_cast<std::int32_t>(reader.GetBits(state.lineBits));
        // The indices above were read with the old widths, and only now are the widths replaced.
        // Because colours are looked up when the stroke closes, those indices refer to the new
        // part's lists.
        if (flags & kNewStyles) {
            state.part = AddChildGeometry();
            state.part->ParseShapeStyle(alpha, reader, GetKeyId());
            state.fillBits = static_cast<int>(reader.GetBits(4));
            state.lineBits = static_cast<int>(reader.GetBits(4));
        }
        return false;
    }
    bool const straight = reader.GetBits(1) != 0;
    long const bits = static_cast<long>(reader.GetBits(4)) + 2;
    // A stroke holds either lines or curves, so a change of kind splits it at the pen. The flag
    // changes after the old stroke is closed, because that step stores the flag in the stroke's
    // style.
    if (straight != state.straight) {
        state.AddStrokeToGeometry();
        state.NewStroke();
        state.AddPointToStroke(x, y);
        state.straight = straight;
    }
    if (straight) {
        if (reader.GetBits(1)) {
            x += reader.GetSBits(bits);
            y += reader.GetSBits(bits);
        } else if (reader.GetBits(1)) {
            y += reader.GetSBits(bits);
        } else {
            x += reader.GetSBits(bits);
        }
        state.AddPointToStroke(x, y);
        return false;
    }
    // The end is relative to the control point: from (0, 0), deltas of 10, 0, 0, 10 give control
    // (10, 0) and end (10, 10). Separate statements keep the four reads in file order.
    std::int32_t const controlX = x + reader.GetSBits(bits);
    std::int32_t const controlY = y + reader.GetSBits(bits);
    std::int32_t const endX = controlX + reader.GetSBits(bits);
    std::int32_t const endY = controlY + reader.GetSBits(bits);
    // Every curve is a triple (start, control, end); the first one's start is already the stroke's first point.
    if (state.stroke && state.stroke->size() != 1)
        state.AddPointToStroke(x, y);
    // The stroke then has three points per curve, 3 after the first and 6 after the second, which
    // is the layout EdgeWriter steps through.
    state.AddPointToStroke(controlX, controlY);
    state.AddPointToStroke(endX, endY);
    x = endX;
    y = endY;
    return false;
}

// --- flaGeometryCurrentParserVariable ----------------------------------------------------------------------------

void flaGeometryCurrentParserVariable::AddStrokeToGeometry()
{
    if (!stroke)
        return;
    // A lone start point means that no edge followed the move or style change, so there is nothing
    // to add.
    if (stroke->size() < 2) {
        stroke->clear();
        return;
    }
    // File indices become colour pointers here, using the current part; 0 or an index outside the
    // list gives no colour.
    auto style =
        std::make_unique<flaStyle>(straight, part->GetFillColorByIndex(fill0Index),
                                   part->GetFillColorByIndex(fill1Index), part->GetLineColorByIndex(lineIndex));
    // The move leaves the state without a stroke, so a second call does nothing. ParseRecords
    // relies on this when it calls again after the end mark.
    part->AddStroke(std::move(stroke), std::move(style));
}

// --- flaGeometryBackground ---------------------------------------------------------------------------------------

flaGeometryBackground::flaGeometryBackground(std::int32_t id) : flaGeometry(id)
{
    // The part is built in code with no stored tag, so BuildBloated leaves it in place. The fill
    // has to come from this part, since AddStroke looks up its index there.
    flaSubGeometry* const part = AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(0, 0, 0, 0), 0);
    // Corners at -1 and 1 put the square's centre at the origin and make it two units wide.
    auto square = std::make_unique<flaStroke>(
        std::initializer_list<flaPoint>{flaPoint(-1, 1), flaPoint(-1, -1), flaPoint(1, -1), flaPoint(1, 1)});
    part->AddStroke(std::move(square), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
}
