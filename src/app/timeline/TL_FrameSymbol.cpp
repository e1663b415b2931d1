/*
 * Paints the small marks that a timeline track shows in its cells. Each Draw adds the symbol's own
 * position to the origin it is given and derives its lines and blocks from the cell's width and
 * height, so one symbol can serve cells of any size it is asked to fill. The black and grey marks
 * take their colour through MarkColour, which reads the selected flag, so position and flag must
 * both be set before Draw.
 */
#include "app/timeline/TL_FrameSymbol.h"

#include "app/timeline/toolkit/TL_GraphicToolbox.h"

namespace {
constexpr unsigned long kFrameSymbolWhite = 0xFFFFFF;
constexpr unsigned long kFrameSymbolBlack = 0x000000;
constexpr unsigned long kFrameSymbolMovingGrey = 0x646464;
// A key of a peg below, where the peg's own path has none; it keeps its colour on a selected cell.
constexpr unsigned long kFrameSymbolChildKey = 0x0000C0;
} // namespace

unsigned long TL_FrameSymbol::MarkColour(unsigned long colour) const
{
    return m_selected ? kFrameSymbolWhite : colour;
}

void TL_DrawingSymbol::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int width, int height)
{
    const int x = originX + GetPositionX();
    const int y = originY + GetPositionY();
    const unsigned long colour = MarkColour(kFrameSymbolBlack);
    const int middle = y + height / 2;
    if (m_kind == kStart) {
        int post = x + width / 2 - 1;
        // In a cell 2 or 3 pixels wide, width / 2 - 1 is 0 and the line at post - 1 would land in
        // the previous cell. Moving the post one pixel right puts that line on the cell's first
        // column.
        if (post == x)
            post = x + width / 2;
        toolbox->DrawLine(post - 1, y + 5, post - 1, y + height - 6, colour, 0);
        // The post is two pixels thick only from width 8 up: there post is x + 3, with lines at x
        // + 2 and x + 1.
        if (width > 7)
            toolbox->DrawLine(post - 2, y + 5, post - 2, y + height - 6, colour, 0);
        toolbox->DrawLine(post, middle, x + width - 1, middle, colour, 0);
    } else if (m_kind == kRepeat) {
        toolbox->DrawLine(x + 1, middle, x + width - 2, middle, colour, 0);
    }
}

void TL_KeyFrameSymbol::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int width, int height)
{
    const int x = originX + GetPositionX();
    const int y = originY + GetPositionY();
    toolbox->DrawSolidRectangle(x + 2, y + 6, width - 4, height - 13, MarkColour(kFrameSymbolBlack));
}

unsigned long TL_PegSymbol::TypeColour(FrameType type) const
{
    return MarkColour(type == kKey ? kFrameSymbolBlack : kFrameSymbolMovingGrey);
}

void TL_PegSymbol::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int width, int height)
{
    const int x = originX + GetPositionX();
    const int y = originY + GetPositionY();
    // One block has to stand for three facts, so the order of the tests is a ranking: the path's
    // own key hides a child key, and a child key hides a moving segment.
    if (m_motionPath == kKey)
        toolbox->DrawSolidRectangle(x + 2, y + 7, width - 4, height - 15, TypeColour(kKey));
    else if (m_childPeg == kKey)
        toolbox->DrawSolidRectangle(x + 2, y + 7, width - 4, height - 15, kFrameSymbolChildKey);
    else if (m_motionPath == kMoving)
        toolbox->DrawSolidRectangle(x, y + 8, width, height - 17, TypeColour(kMoving));

    if (m_rotation == kKey)
        toolbox->DrawLine(x + 2, y + 4, x + width - 2, y + 4, TypeColour(kKey), 0);
    else if (m_rotation == kMoving)
        toolbox->DrawLine(x, y + 5, x + width, y + 5, TypeColour(kMoving), 0);

    if (m_scale == kKey)
        toolbox->DrawLine(x + 2, y + height - 6, x + width - 2, y + height - 6, TypeColour(kKey), 0);
    else if (m_scale == kMoving)
        toolbox->DrawLine(x, y + height - 7, x + width, y + height - 7, TypeColour(kMoving), 0);
}
