/*
 * Draws a vertical red line, with an optional pointed head on top, and works out the column of
 * pixels it covers.
 */
#include "app/soundeditor/SE_PlaybackPointerDisplay.h"

#include "graphics/platform/PL_DeviceContext.h"

#include <cstdint>
#include <vector>

namespace {
constexpr std::uint32_t SE_PlaybackPointerDisplay_Red = 0x0000FF;
constexpr int SE_PlaybackPointerDisplay_HeadLength = 20;
} // namespace

UT_Rect SE_PlaybackPointerDisplay::Column(int x, int top, int bottom) const
{
    return UT_Rect(x - Half(), top, x + Half(), bottom);
}

void SE_PlaybackPointerDisplay::DrawPointer(PL_DeviceContext& ctx, int top, int bottom, int x)
{
    ctx.ChangePen(SE_PlaybackPointerDisplay_Red, 1);
    if (m_withHead) {
        int const half = Half();
        int const head = top + SE_PlaybackPointerDisplay_HeadLength;
        ctx.ChangeBrush(SE_PlaybackPointerDisplay_Red);
        // With top 0 and x 100 the head runs straight down from 97 and 103 to row 20, then narrows
        // to its tip at (100, 23).
        ctx.FillPolygon({UT_Point(x - half, top), UT_Point(x - half, head), UT_Point(x, head + half),
                         UT_Point(x + half, head), UT_Point(x + half, top)});
    }
    ctx.MoveTo(UT_Point(x, top));
    ctx.LineTo(UT_Point(x, bottom - 1));
    m_lastX = x;
}
