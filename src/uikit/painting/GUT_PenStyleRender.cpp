/*
 * Paints two concentric discs for the largest and smallest size of a pen style, reading both sizes
 * anew at each call. Sizes become percentages of the rectangle, then a share left free, and from
 * that an inset on each side.
 */
#include "uikit/painting/GUT_PenStyleRender.h"

#include "foundation/units/UT_Rect.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor FromBGR(unsigned long colour)
{
    return QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
}

// A disc inset by the share of the rectangle that the size leaves free.
void DrawDisc(QPainter& painter, UT_Rect const& rect, float freeShare, unsigned long colour)
{
    int const width = rect.Right() - rect.Left();
    int const height = rect.Bottom() - rect.Top();
    // Half the free share goes to each side, rounded up so that the disc never exceeds its share:
    // width 100 at size 50 gives an inset of 25 and a disc 50 wide.
    int const dx = int(std::ceil(freeShare * float(width) / 2.0f));
    int const dy = int(std::ceil(freeShare * float(height) / 2.0f));
    QColor const qcolour = FromBGR(colour);
    painter.setPen(qcolour);
    painter.setBrush(qcolour);
    painter.drawEllipse(rect.Left() + dx, rect.Top() + dy, width - 2 * dx, height - 2 * dy);
}

} // namespace

void GUT_PenStyleRender::DrawInEditor(PL_DeviceContext const& context, UT_Rect& rect, unsigned long maxColour,
                                      unsigned long minColour) const
{
    QPainter* const painter = context.GetPainter();
    if (!painter) {
        return;
    }
    double minSize = m_style.GetMinSize();
    double maxSize = m_style.GetMaxSize();
    if (minSize > 100.0 || maxSize > 100.0) {
        // Scaling both by the maximum keeps their proportion: 50 and 200 become 25 and 100. The
        // minimum must be scaled first, while maxSize still holds the old value.
        minSize = minSize * 100.0 / maxSize;
        maxSize = 100.0;
    }
    minSize = std::max(minSize, 0.0);
    // The floor of 8 percent keeps a very thin pen visible.
    maxSize = std::max(maxSize, 8.0);
    // The outer disc goes first because the inner one is painted over it.
    DrawDisc(*painter, rect, float((100.0 - maxSize) / 100.0), maxColour);
    DrawDisc(*painter, rect, float((100.0 - minSize) / 100.0), minColour);
}
