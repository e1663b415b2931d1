// The operations of a view that talk to a drawing context, which lies above the view in the layers.
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"

#include <algorithm>

void VL_View::SetupGraphicOps(CGraphicOps& context, int frame)
{
    // Whoever changes the zoom or position afterwards must run this setup again before converting
    // points with the context.
    CalcZoomFactor();
    context.SetView(this);
    context.SetProjectionMatrix(GetProjectionMatrix(frame));
    context.SetViewMatrix(GetViewMatrix(frame));
}

void VL_View::ZoomToRect(CGraphicOps* context, UT_Rect const& rect)
{
    if (!context)
        return;
    // The pixel centre is halved in whole numbers, so it can lie half a pixel off.
    const GR_Point2d center((rect.Left() + rect.Right()) / 2, (rect.Top() + rect.Bottom()) / 2);
    GR_Point2d unzoomed;
    context->DeviceToUnzoomedNormalizedDevice(center, unzoomed);
    // Done before the test for an empty rectangle, so a plain click still recentres the view.
    SetViewOffset(-unzoomed.x, -unzoomed.y);
    const int width = rect.Right() - rect.Left();
    const int height = rect.Bottom() - rect.Top();
    // A click without a drag gives an empty rectangle: there is nothing to fill the window with.
    if (width <= 0 || height <= 0)
        return;
    const UT_Rect window = context->GetWindowCoord();
    const double widthRatio = static_cast<double>(window.Right() - window.Left()) / width;
    const double heightRatio = static_cast<double>(window.Bottom() - window.Top()) / height;
    // The smaller ratio keeps the whole rectangle visible: 200 x 100 pixels in a window of 800 x
    // 600 give ratios 4 and 6, and the view zooms by 4.
    ZoomByFactor(std::min(widthRatio, heightRatio));
}

void VL_View::ZoomInWithFixedPoint(CGraphicOps* context, UT_Point const& point, int frame)
{
    ZoomWithFixedPoint(context, point, true, frame);
}

void VL_View::ZoomOutWithFixedPoint(CGraphicOps* context, UT_Point const& point, int frame)
{
    ZoomWithFixedPoint(context, point, false, frame);
}

// Holds the picture still under the given device point: the point is converted before and after
// the zoom, and the view moves by the difference. The first conversion uses the matrices the
// context already holds, so it must have been set up for this view and frame.
void VL_View::ZoomWithFixedPoint(CGraphicOps* context, UT_Point const& point, bool in, int frame)
{
    if (!context)
        return;
    const GR_Point2d device(point.x, point.y);
    GR_Point2d before;
    context->DeviceToUnzoomedNormalizedDevice(device, before);
    if (in)
        ZoomIn();
    else
        ZoomOut();
    // Hands the matrices of the new zoom to the context, so that the second conversion reflects
    // the zoom.
    SetupGraphicOps(*context, frame);
    GR_Point2d after;
    context->DeviceToUnzoomedNormalizedDevice(device, after);
    MoveViewPosition(after.x - before.x, after.y - before.y);
}
