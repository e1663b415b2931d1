/*
 * Lets the user pan, turn and zoom the canvas view by dragging, without touching the drawing. Each
 * tool stores the press point and works out the whole change from it, not from the previous
 * sample. Pan and rotate preview a drag by changing the shared view, drawing through a copied
 * graphics context and putting the old value back, so that only the release makes the change last.
 * Zoom leaves the view alone while dragging and shows a rubber band on the overlay window.
 * Releases that change the view, and resets, invalidate the canvas so that it is repainted.
 */
#include "app/drawtools/DT_CanvasTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/views/CCanvasView.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Circle.h"
#include "render/editor/CCanvas.h"
#include "render/editor/CCanvasObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// A zoom drag no longer than this on both axes is a click.
constexpr int kZoomClickSlop = 3;
VS_RGBA const kIndicatorColour(183, 49, 49, 255);
VS_Vector const kViewingAxis(0.0f, 0.0f, 1.0f);

// A canvas object drawing the tool's own part on top of the canvas.
class ToolCanvasObjClosure : public CCanvasObj
{
public:
    // Holds a plain reference, so the object must not outlive the tool; DrawCanvasOverlay keeps it
    // on the stack for a single draw.
    explicit ToolCanvasObjClosure(DT_CanvasTool& tool) : m_tool(tool) {}
    void Draw(CGraphicOps& ops) override { m_tool.DrawTool(ops); }

private:
    DT_CanvasTool& m_tool;
};

GR_Point2d UnzoomedNormalised(CGraphicOps const& ops, UT_Point const& point)
{
    GR_Point2d out;
    ops.DeviceToUnzoomedNormalizedDevice(GR_Point2d(point.x, point.y), out);
    return out;
}

float Degrees(float radians)
{
    return radians * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

// --- DT_CanvasTool -----------------------------------------------------------------------------------------------

bool DT_CanvasTool::IsSupportingFeature(Feature feature) const
{
    // True when no bit outside view navigation is asked for: navigation alone passes, and so does
    // an empty request, but navigation combined with any other feature fails.
    return (feature & ~ViewNavigationFeature) == NoFeature;
}

void DT_CanvasTool::RegisterTools()
{
    // Navigation does not depend on what is being edited, so the four tool types get the same
    // three factories. Each factory returns a newly allocated tool.
    for (ToolTypeEnum type : {ToolTypeEnum::VectorToolType, ToolTypeEnum::BitmapToolType, ToolTypeEnum::SoundToolType,
                              ToolTypeEnum::MediaToolType}) {
        DT_DrawingToolManager::RegisterTool(type, ToolEnum::Grabber,
                                            [](DT_ToolContext& context) { return new DT_CanvasMoveTool(context); });
        DT_DrawingToolManager::RegisterTool(type, ToolEnum::CanvasRotate,
                                            [](DT_ToolContext& context) { return new DT_CanvasRotateTool(context); });
        DT_DrawingToolManager::RegisterTool(type, ToolEnum::Zoom,
                                            [](DT_ToolContext& context) { return new DT_CanvasZoomTool(context); });
    }
}

void DT_CanvasTool::DrawCanvasOverlay(CGraphicOps& ops)
{
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    if (!canvas)
        return;
    ToolCanvasObjClosure closure(*this);
    // The canvas draws with the context it is given and calls back into DrawTool through the
    // closure, so a preview context shows both the canvas and the tool's own part.
    canvas->Draw(ops, closure);
}

VL_View* DT_CanvasTool::GetView() const
{
    return GetCurrentToolContext().GetToolManager().GetViewParameters();
}

void DT_CanvasTool::InvalidateCanvas() const
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

int DT_CanvasTool::GetCurrentFrame() const
{
    return GetCurrentToolContext().GetCurrentFrame();
}

// --- DT_CanvasMoveTool -------------------------------------------------------------------------------------------

DT_CanvasMoveTool::~DT_CanvasMoveTool() = default;

void DT_CanvasMoveTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    m_dragging = true;
    m_pressPoint = point;
}

void DT_CanvasMoveTool::MoveView(VL_View& view, CGraphicOps const& ops, UT_Point const& point) const
{
    // Both points go through the same context, so their difference is the pan since the press. It
    // is added to the current offset, which must therefore still be the one from the press.
    GR_Point2d const from = UnzoomedNormalised(ops, m_pressPoint);
    GR_Point2d const to = UnzoomedNormalised(ops, point);
    view.MoveViewPosition(to.x - from.x, to.y - from.y);
}

void DT_CanvasMoveTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    VL_View* view = GetView();
    CGraphicOps* ops = GetCurrentGrOps();
    if (!m_dragging || !view || !ops || count == 0)
        return;
    // The preview draws with the moved view and puts the offset back at once: only the release moves it for good.
    CGraphicOps preview(*ops);
    // Each sample carries the full distance from the press. Without putting the offset back,
    // samples at 10 and then 20 units would move the view by 30 instead of 20.
    GR_Point2d const offset = view->GetViewOffset();
    MoveView(*view, preview, points[count - 1]);
    view->SetupGraphicOps(preview, GetCurrentFrame());
    DrawCanvasOverlay(preview);
    view->SetViewOffset(offset);
    // The copy is set up again with the restored offset, so that the moved view does not linger in
    // anything the first setup changed.
    view->SetupGraphicOps(preview, GetCurrentFrame());
}

void DT_CanvasMoveTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    VL_View* view = GetView();
    CGraphicOps* ops = GetCurrentGrOps();
    if (m_dragging && view && ops) {
        // A press and release at the same point gives a difference of zero and leaves the view
        // where it was.
        MoveView(*view, *ops, point);
        InvalidateCanvas();
    }
    // The drag ends even when there is no view or context to move.
    m_dragging = false;
}

void DT_CanvasMoveTool::Draw(CGraphicOps&) {}

// Panning has no indicator of its own, but the preview still calls this through DrawCanvasOverlay.
void DT_CanvasMoveTool::DrawTool(CGraphicOps&) {}

RM_CursorManager::Cursor DT_CanvasMoveTool::GetCursor(UT_Point const&)
{
    return m_dragging ? RM_CursorManager::HandClosed : RM_CursorManager::HandOpen;
}

void DT_CanvasMoveTool::ResetOperation()
{
    if (VL_View* view = GetView())
        view->ResetViewPosition();
    InvalidateCanvas();
}

// --- DT_CanvasRotateTool -----------------------------------------------------------------------------------------

DT_CanvasRotateTool::~DT_CanvasRotateTool() = default;

void DT_CanvasRotateTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    m_dragging = true;
    m_pressPoint = point;
    if (CGraphicOps* ops = GetCurrentGrOps()) {
        UT_Rect const viewport = ops->GetWindowCoord();
        // The pivot is the middle of the viewport in device pixels, taken once at the press so
        // that it stays fixed through the drag.
        m_centre = UT_Point((viewport.Left() + viewport.Right()) / 2, (viewport.Top() + viewport.Bottom()) / 2);
    }
}

// Gives the angle in radians between the press and the point as seen from the pivot, positive when
// the point's atan2 angle is the smaller one. For a press at (100, 0) and a point at (0, 100) from
// the pivot, it is 0 - pi/2, a turn of -90 degrees. When either point lies on the pivot there is
// no direction to measure: the result is false and the angle is left untouched.
bool DT_CanvasRotateTool::ComputeRotation(UT_Point const& point, float& angle) const
{
    UT_Point const a(m_pressPoint.x - m_centre.x, m_pressPoint.y - m_centre.y);
    UT_Point const b(point.x - m_centre.x, point.y - m_centre.y);
    if ((a.x == 0 && a.y == 0) || (b.x == 0 && b.y == 0))
        return false;
    angle = std::atan2(static_cast<float>(a.y), static_cast<float>(a.x)) -
            std::atan2(static_cast<float>(b.y), static_cast<float>(b.x));
    return true;
}

void DT_CanvasRotateTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    VL_View* view = GetView();
    CGraphicOps* ops = GetCurrentGrOps();
    float angle = 0.0f;
    if (!m_dragging || !view || !ops || count == 0 || !ComputeRotation(points[count - 1], angle))
        return;
    CGraphicOps preview(*ops);
    // The angle counts from the press, so the rotation is put back after each preview; otherwise
    // the samples of one drag would add up.
    double const rotation = view->GetCurrentViewPoint().m_rotation;
    view->SetRotation(rotation + Degrees(angle));
    view->SetupGraphicOps(preview, GetCurrentFrame());
    DrawCanvasOverlay(preview);
    view->SetRotation(rotation);
}

void DT_CanvasRotateTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    if (!m_dragging)
        return;
    // Cleared before the checks below, so that a release on the pivot or without a view still ends
    // the drag.
    m_dragging = false;
    float angle = 0.0f;
    VL_View* view = GetView();
    if (!view || !ComputeRotation(point, angle))
        return;
    // The angle accumulates: turning past a full turn keeps counting.
    view->SetRotation(view->GetCurrentViewPoint().m_rotation + Degrees(angle));
    InvalidateCanvas();
}

void DT_CanvasRotateTool::Draw(CGraphicOps& ops)
{
    // The indicator is part of each ordinary repaint too, not only of the drag preview.
    DrawTool(ops);
}

void DT_CanvasRotateTool::DrawTool(CGraphicOps& ops)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    VL_View* view = GetView();
    if (!builder || !view)
        return;
    UT_Rect const viewport = ops.GetWindowCoord();
    // At least 1, because the two sides divide each other below and an empty viewport would divide
    // by zero.
    float const width = static_cast<float>(std::max(1, std::abs(viewport.Right() - viewport.Left())));
    float const height = static_cast<float>(std::max(1, std::abs(viewport.Bottom() - viewport.Top())));
    // Whole turns are removed while the value is still a double, so a large accumulated angle
    // loses no precision as a float. The sign survives: 810 becomes 90 and -450 becomes -90.
    double const turned = std::fmod(view->GetCurrentViewPoint().m_rotation, 360.0);

    // The indicator lives in a square -1..1 frame that turns against the view, so it shows which way is up.
    VS_Matrix projection;
    projection.OrthoMatrix(-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f);
    VS_Matrix turn;
    turn.RotateZMatrix(static_cast<float>(-turned) * std::numbers::pi_v<float> / 180.0f);
    VS_Matrix square;
    // The longer side is shrunk so that a unit covers the same number of pixels both ways. In a
    // viewport of 800 by 400 the factors are 0.5 and 1, and a length of 0.8 covers 160 pixels
    // along either axis.
    square.ScaleMatrix(width > height ? height / width : 1.0f, height > width ? width / height : 1.0f, 1.0f);

    builder->PushMatrix();
    // The turn must come before the correction for the viewport's shape; the other way round the
    // indicator would be skewed as it rotates.
    builder->SetProjectionMatrix(turn * square * projection);
    builder->SetModelMatrix(VS_Matrix());
    builder->AddColor(kIndicatorColour);
    VU_Circle const circle;
    VU_Rectangle const rectangle;
    circle.BuildThick(builder, VS_Vector(0.0f, 0.0f, 0.0f), kViewingAxis, 0.8f, 5, 0.02f);
    circle.BuildThick(builder, VS_Vector(0.0f, -0.64f, 0.0f), kViewingAxis, 0.08f, 3, 0.02f);
    rectangle.BuildThickZ(builder, VS_Vector(0.0f, 0.0f, 0.0f), 1.056f, 0.8f, 0.02f);
    rectangle.BuildThickZ(builder, VS_Vector(0.0f, 0.52f, 0.0f), 1.76f, 0.16f, 0.02f);
    rectangle.BuildFilledBoxZ(builder, VS_Vector(0.5f, 0.52f, 0.0f), 0.08f, 0.016f);
    rectangle.BuildFilledBoxZ(builder, VS_Vector(-0.5f, 0.52f, 0.0f), 0.08f, 0.016f);
    rectangle.BuildFilledBoxZ(builder, VS_Vector(0.0f, 0.52f, 0.0f), 0.032f, 0.016f);
    // Pairs with the push above; an early return between the two would leave the canvas with the
    // indicator's matrices.
    builder->PopMatrix();
}

RM_CursorManager::Cursor DT_CanvasRotateTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Rotate;
}

void DT_CanvasRotateTool::ResetOperation()
{
    if (VL_View* view = GetView())
        view->SetRotation(0.0);
    InvalidateCanvas();
}

// --- DT_CanvasZoomTool -------------------------------------------------------------------------------------------

DT_CanvasZoomTool::DT_CanvasZoomTool(DT_ToolContext& context) : DT_CanvasTool(context) {}

DT_CanvasZoomTool::~DT_CanvasZoomTool() = default;

void DT_CanvasZoomTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    // Set before the alternate-key branch, because OnLButtonUp ignores a release that has no drag.
    m_dragging = true;
    m_pressPoint = point;
    m_rubberBand.reset();
    if (flags.IsAlternatePressed()) {
        // Option-click zooms out at once, without a rubber band.
        OnLButtonUp(flags, point);
        m_dragging = false;
        return;
    }
    m_rubberBand = std::make_unique<DT_RectRecorder>();
    m_rubberBand->OnLButtonDown(point);
}

UT_Rect DT_CanvasZoomTool::GetWindowProportionalRect(UT_Point const& point) const
{
    // Sorting the coordinates gives a proper rectangle whichever way the drag goes: a press at
    // (50, 80) and a point at (20, 100) give left 20, top 80, right 50, bottom 100.
    return UT_Rect(std::min(m_pressPoint.x, point.x), std::min(m_pressPoint.y, point.y),
                   std::max(m_pressPoint.x, point.x), std::max(m_pressPoint.y, point.y));
}

void DT_CanvasZoomTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!m_dragging || !m_rubberBand || !ops || count == 0)
        return;
    UT_Rect const rect = GetWindowProportionalRect(points[count - 1]);
    // The band is rebuilt from the press point for each batch, and only the batch's last sample
    // counts.
    m_rubberBand->SetRectPath(rect.topLeft, rect.bottomRight);
    CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView();
    if (DT_OverlayWindow* overlay = view ? view->CreateTemporaryOverlayWindow() : nullptr) {
        DT_BezierPathRecorder::OverlayOf<DT_OverlayWindow> window(*overlay);
        m_rubberBand->Draw(*ops, window);
    }
}

void DT_CanvasZoomTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Taking the band out of the member leaves the tool at rest on every path below, while the
    // local copy still tells whether there was one.
    std::unique_ptr<DT_RectRecorder> const rubberBand = std::move(m_rubberBand);
    VL_View* view = GetView();
    CGraphicOps* ops = GetCurrentGrOps();
    if (!view || !ops)
        return;
    // Both axes must stay within the limit: a shift of (3, 3) is still a click, while (4, 0) is
    // already a drag. For a click, the alternate key is read from the flags of the release.
    bool const click =
        std::abs(point.x - m_pressPoint.x) <= kZoomClickSlop && std::abs(point.y - m_pressPoint.y) <= kZoomClickSlop;
    if (click || !rubberBand) {
        if (flags.IsAlternatePressed())
            view->ZoomOutWithFixedPoint(ops, point, GetCurrentFrame());
        else
            view->ZoomInWithFixedPoint(ops, point, GetCurrentFrame());
    } else {
        // The rectangle comes from the release point, not from the last move, so it is right even
        // if no move arrived in between.
        view->ZoomToRect(ops, GetWindowProportionalRect(point));
    }
    InvalidateCanvas();
}

void DT_CanvasZoomTool::Draw(CGraphicOps& ops)
{
    DrawTool(ops);
}

void DT_CanvasZoomTool::DrawTool(CGraphicOps&) {}

RM_CursorManager::Cursor DT_CanvasZoomTool::GetCursor(UT_Point const&)
{
    // During a drag the rubber band decides, so pressing the alternate key halfway does not change
    // the cursor; with no drag the key itself decides.
    bool const zoomingOut = m_dragging ? !m_rubberBand : PL_Keyboard::Flags(true).IsAlternatePressed();
    return zoomingOut ? RM_CursorManager::ZoomOut : RM_CursorManager::ZoomIn;
}

void DT_CanvasZoomTool::ResetOperation()
{
    if (VL_View* view = GetView())
        view->ResetZoom();
    InvalidateCanvas();
}
