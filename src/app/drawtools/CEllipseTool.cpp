/*
 * Builds the ellipse that fits the dragged box as one closed path of four cubic curves; the
 * gesture itself comes from the rectangle tool. The box is in device points, and its side
 * midpoints are converted to model space before any handle is computed, so the curve follows
 * whatever scale or rotation the view applies.
 */
#include "app/drawtools/CEllipseTool.h"

#include "app/drawtools/DT_ShapeTools.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"

namespace {

// Half of the handle length that makes a cubic quarter arc closest to a circle (0.5522847498308 of the radius).
constexpr double kHalfArcHandle = 0.2761423749154;

GR_Point2d Offset(GR_Point2d const& point, double dx, double dy)
{
    return GR_Point2d(point.x + dx, point.y + dy);
}

} // namespace

CEllipseTool::CEllipseTool(DT_ToolContext& context) : DT_RectTool(context) {}

CEllipseTool::~CEllipseTool() = default;

RM_CursorManager::Cursor CEllipseTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Ellipse;
}

void CEllipseTool::CalcBezierPath(UT_Point const& first, UT_Point const& second, float)
{
    GR_BezierPath2d& path = StartPath();
    // Integer division: an odd box puts the centre on the pixel nearer to zero.
    UT_Point const middle((first.x + second.x) / 2, (first.y + second.y) / 2);
    // The four points where the ellipse touches the box. Swapping `first` and `second` changes the
    // start and direction of the path, not its shape.
    GR_Point2d const t0 = DT_ShapeTools::ToModel(*this, UT_Point(middle.x, second.y));
    GR_Point2d const t1 = DT_ShapeTools::ToModel(*this, UT_Point(first.x, middle.y));
    GR_Point2d const t2 = DT_ShapeTools::ToModel(*this, UT_Point(middle.x, first.y));
    GR_Point2d const t3 = DT_ShapeTools::ToModel(*this, UT_Point(second.x, middle.y));
    // The differences span full diameters, hence the halved constant. With model equal to device
    // and a box from (0, 0) to (100, 60), kxX is about -27.6 and kyY about 16.6, so the first
    // curve runs (50, 60), (22.4, 60), (0, 46.6), (0, 30).
    double const kxX = kHalfArcHandle * (t1.x - t3.x);
    double const kxY = kHalfArcHandle * (t1.y - t3.y);
    double const kyX = kHalfArcHandle * (t0.x - t2.x);
    double const kyY = kHalfArcHandle * (t0.y - t2.y);

    // True marks a point on the curve, false a handle: thirteen points, with t0 repeated exactly
    // so that the path closes without a gap.
    path.Append(t0, true);
    path.Append(Offset(t0, kxX, kxY), false);
    path.Append(Offset(t1, kyX, kyY), false);
    path.Append(t1, true);
    path.Append(Offset(t1, -kyX, -kyY), false);
    path.Append(Offset(t2, kxX, kxY), false);
    path.Append(t2, true);
    path.Append(Offset(t2, -kxX, -kxY), false);
    path.Append(Offset(t3, -kyX, -kyY), false);
    path.Append(t3, true);
    path.Append(Offset(t3, kyX, kyY), false);
    path.Append(Offset(t0, -kxX, -kxY), false);
    path.Append(t0, true);
}

UT_String CEllipseTool::GetToolName() const
{
    return UT_LoadString("IDS_DT_ELLIPSE_TOOL", "DT_Strings");
}

GR_LayerType CEllipseTool::GetLayerType() const
{
    return GR_LayerType::EllipseLayer;
}
