#include "graphics/text/GR_TextLayer.h"

#include "graphics/vector/GR_Box2d.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kMinimumScale = 0.001;

// Where an alignment puts a line of width w against the block's origin in free width, in units of w.
double AlignmentShift(GR_TextBlockFormat alignment)
{
    if (alignment == bfsCenter)
        return 0.5;
    if (alignment == bfsRight)
        return 1.0;
    return 0.0;
}

} // namespace

GR_Box2d GR_TextLayer::getPlainBox() const
{
    GR_Box2d box;
    m_selection.getCursor().getPlainBox(box, getFrameSettings());
    if (box.IsEmpty() || box.GetMin() == box.GetMax()) {
        box.Clear();
        box.AddClosed(GR_Point2d(0.0, 0.0));
        box.AddClosed(GR_Point2d(0.0, kDefaultWidth));
    }
    return box;
}

void GR_TextLayer::getTransfoBox(GR_Point2d* corners) const
{
    const GR_Box2d box = getPlainBox();
    corners[0] = m_matrix.Transform(GR_Point2d(box.GetMin().x, box.GetMin().y));
    corners[1] = m_matrix.Transform(GR_Point2d(box.GetMax().x, box.GetMin().y));
    corners[2] = m_matrix.Transform(GR_Point2d(box.GetMax().x, box.GetMax().y));
    corners[3] = m_matrix.Transform(GR_Point2d(box.GetMin().x, box.GetMax().y));
}

GR_Point2d GR_TextLayer::getLocation() const
{
    return m_matrix.Transform(GR_Point2d(0.0, 0.0));
}

void GR_TextLayer::translate(const GR_Vector2d& offset)
{
    m_matrix.Translate(offset);
}

void GR_TextLayer::applyTransform(const GR_Matrix2x3& matrix)
{
    m_matrix *= matrix;
}

void GR_TextLayer::setTextWidth(double width)
{
    const GR_Vector2d unit = m_matrix.Transform(GR_Vector2d(1.0, 0.0));
    const auto scale = static_cast<float>(std::hypot(unit.x, unit.y));
    if (scale <= kMinimumScale)
        return;
    // Kept within what a stored layer may hold (a scale near the smallest makes a wide block wider still), so that
    // what is saved reads back.
    const double inLayerUnits = width / scale;
    m_width = inLayerUnits > kMaxWidth ? kMaxWidth : (inLayerUnits >= 0.0 ? inLayerUnits : 0.0);
    SetDirty();
}

void GR_TextLayer::setLeftMargin(int margin)
{
    m_leftMargin = margin;
    SetDirty();
}

void GR_TextLayer::setRightMargin(int margin)
{
    m_rightMargin = margin;
    SetDirty();
}

void GR_TextLayer::setIndent(int indent)
{
    m_indent = indent;
    SetDirty();
}

void GR_TextLayer::setLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    SetDirty();
}

double GR_TextLayer::MaxLineWidth(const GR_TextFrameSettings& settings) const
{
    float width = 0.0f;
    if (!m_selection.getCursor().getMaxLineWidth(width, nullptr, settings))
        return 0.0;
    return width;
}

void GR_TextLayer::setFixedWidth(bool fixed)
{
    if (fixed == m_fixedWidth)
        return;
    // The longest line as it is laid out now; turning fixed width on aligns the text inside the block's width from
    // its left edge, so a centred or right-aligned block moves back by that share of the line.
    const GR_Vector2d longest = m_matrix.Transform(GR_Vector2d(MaxLineWidth(getFrameSettings()), 0.0));
    const double shift = AlignmentShift(m_alignment) * (fixed ? -1.0 : 1.0);
    if (shift != 0.0)
        translate(longest * shift);
    m_fixedWidth = fixed;
    SetDirty();
}

void GR_TextLayer::setAlignment(BlockFormatStyle_ alignment)
{
    if (!m_fixedWidth) {
        GR_TextFrameSettings freeWidth = getFrameSettings();
        freeWidth.m_width = -1;
        const GR_Vector2d longest = m_matrix.Transform(GR_Vector2d(MaxLineWidth(freeWidth), 0.0));
        const double shift = AlignmentShift(alignment) - AlignmentShift(m_alignment);
        if (shift != 0.0)
            translate(longest * shift);
    }
    m_alignment = alignment;
    SetDirty();
}

// --- Export runs -----------------------------------------------------------------------------------------------------

int GR_TextLayer::getData(GR_TextCursor& cursor, UT_String& text, GR_TextCursorState& state, unsigned& position) const
{
    const GR_TextFrameSettings settings = getFrameSettings();
    std::vector<GR_TextLineMetrics> lines;
    if (!cursor.compLines(&lines, nullptr, settings)) {
        std::fputs("Could not compute line lenghts\n", stderr);
        return 0;
    }
    if (cursor.getCharCntInCurrentRecord() < 0)
        return 0;
    // Line ends start no run: pass them, and records holding nothing else.
    const unsigned char* address = cursor.getHerAddress();
    while (!address || (address[0] | (address[1] << 8)) == usEol) {
        if (address) {
            cursor.advanceNChar(1);
        } else if (!cursor.skipDataRecord()) {
            return 0;
        } else {
            while (cursor.getCharCntInCurrentRecord() < 0) {
                if (!cursor.skipRecord())
                    return 0;
            }
        }
        address = cursor.getHerAddress();
    }
    state = cursor.getState();
    position = static_cast<unsigned>(cursor.getCharPos());

    int lineEnd = 0;
    for (const GR_TextLineMetrics& line : lines) {
        lineEnd += line.m_charCnt;
        if (cursor.getCharPos() < lineEnd)
            break;
    }
    text.clear();
    while (address && (address[0] | (address[1] << 8)) != usEol && cursor.getCharPos() < lineEnd) {
        text += static_cast<char16_t>(address[0] | (address[1] << 8));
        cursor.advanceNChar(1);
        if (m_alignment == bfsJustify || cursor.getCharPosInRec() >= cursor.getCharCntInCurrentRecord())
            break;
        address = cursor.getHerAddress();
    }
    return 1;
}
