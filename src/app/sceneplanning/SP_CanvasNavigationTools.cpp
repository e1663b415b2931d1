/*
 * Pans and zooms a scene view from mouse and key events, with two tools that hold their gesture
 * state between button-down and button-up. The hand moves the view during the drag, so its
 * button-up only clears state. The zoom records points while dragging, shows them as a band
 * through Draw, and picks click or rectangle on release. Both change the view in the context, then
 * validate the tool manager's current view. Their resets end a gesture by calling the button-up
 * handler with the last stored point and flags.
 */
#include "app/sceneplanning/SP_CanvasNavigationTools.h"

#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace SP_CanvasNavigationTools {

CSceneView* CurrentView(SP_CanvasToolContext const& context)
{
    // Null without a tool manager, so callers test the result before using it.
    return context.m_toolManager ? context.m_toolManager->GetCurrentView() : nullptr;
}

void ValidateCurrentView(SP_CanvasToolContext const& context)
{
    if (CSceneView* view = CurrentView(context))
        view->ValidatePosition();
}

GR_Point2d UnzoomedNormalised(SP_CanvasToolContext const& context, UT_Point const& point)
{
    GR_Point2d out(point.x, point.y);
    // Without graphic ops the device coordinates come back unconverted.
    if (context.m_grOps)
        context.m_grOps->DeviceToUnzoomedNormalizedDevice(GR_Point2d(point.x, point.y), out);
    return out;
}

// For handlers that get no flags with their event: the zoom tool's cursor query and its key
// handler.
bool OptionHeldNow()
{
    return PL_Keyboard::Flags(true).IsAlternatePressed();
}

} // namespace SP_CanvasNavigationTools

// --- Hand --------------------------------------------------------------------------------------------------------

int SP_CanvasGrabberTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    return m_cursor;
}

void SP_CanvasGrabberTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                                         float)
{
    m_grabPoint = SP_CanvasNavigationTools::UnzoomedNormalised(context, point);
    m_cursor = s_closedHandCursor;
    m_dragging = true;
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasGrabberTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                                       float const*, unsigned count)
{
    // The count test also protects points[count - 1], whose unsigned index would wrap at zero.
    if (!m_dragging || count == 0 || !context.m_view)
        return;
    // The conversion goes through the view's own offset, so the grabbed point stays under the pointer.
    GR_Point2d const point = SP_CanvasNavigationTools::UnzoomedNormalised(context, points[count - 1]);
    // The grab point is not updated here, because each conversion already includes the earlier
    // pans. Grabbed at 0.10 with the pointer now at 0.30, the view moves by 0.20; the same pointer
    // position then converts to 0.10 and the next difference is 0.
    context.m_view->MoveViewPosition(point.x - m_grabPoint.x, point.y - m_grabPoint.y);
    SP_CanvasNavigationTools::ValidateCurrentView(context);
    m_lastPoint = points[count - 1];
    m_lastFlags = flags;
    if (CSceneView* view = SP_CanvasNavigationTools::CurrentView(context))
        view->Repaint();
}

void SP_CanvasGrabberTool::OnLButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&)
{
    m_dragging = false;
    m_cursor = s_openHandCursor;
}

void SP_CanvasGrabberTool::OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasGrabberTool::OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

bool SP_CanvasGrabberTool::OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool)
{
    // Keys other than the arrows leave both steps at zero, yet still pass through the move and the
    // validation and return true.
    double dx = 0.0;
    double dy = 0.0;
    if (key.upArrowKey())
        dy = -s_keyStep;
    else if (key.downArrowKey())
        dy = s_keyStep;
    else if (key.leftArrowKey())
        dx = s_keyStep;
    else if (key.rightArrowKey())
        dx = -s_keyStep;
    if (context.m_view)
        context.m_view->MoveViewPosition(dx, dy);
    SP_CanvasNavigationTools::ValidateCurrentView(context);
    return true;
}

void SP_CanvasGrabberTool::ResetTool(SP_CanvasToolContext& context)
{
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}

// --- Zoom --------------------------------------------------------------------------------------------------------

int SP_CanvasZoomTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    m_cursor = SP_CanvasNavigationTools::OptionHeldNow() ? s_zoomOutCursor : s_zoomInCursor;
    return m_cursor;
}

void SP_CanvasZoomTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                                      float)
{
    m_pressed = true;
    m_downPoint = m_currentPoint = point;
    // An Option press zooms out at once. The flag then stops the release from zooming a second
    // time and Draw from showing a band.
    m_optionClickDone = flags.IsAlternatePressed();
    if (m_optionClickDone)
        PerformZoomAction(context, point, true);
    // Draw compares view types with this view, so the band appears only in views of the type that
    // was pressed.
    m_downView = context.m_view;
    m_lastPoint = point;
    m_lastFlags = flags;
}

// Moves never zoom. They are recorded even with no button down, which is harmless because Draw and
// OnLButtonUp test m_pressed first.
void SP_CanvasZoomTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                                    float const*, unsigned count)
{
    if (count == 0)
        return;
    m_currentPoint = points[0];
    m_lastPoint = points[count - 1];
    m_lastFlags = flags;
    if (CSceneView* view = SP_CanvasNavigationTools::CurrentView(context))
        view->Repaint();
}

void SP_CanvasZoomTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point)
{
    // Makes a reset outside a gesture do nothing.
    if (!m_pressed)
        return;
    if (!m_optionClickDone) {
        int const dx = m_downPoint.x - point.x;
        int const dy = m_downPoint.y - point.y;
        // One axis beyond the slop is enough. From (100,100) to (130,105) the distances are 30 and
        // 5, so the view zooms to that rectangle; a release at (124,124) gives exactly 24 on both
        // and counts as a click.
        if (std::abs(dx) > s_clickSlop || std::abs(dy) > s_clickSlop) {
            // Sorting the corners lets the drag run in any direction.
            UT_Rect const rect(std::min(m_downPoint.x, point.x), std::min(m_downPoint.y, point.y),
                               std::max(m_downPoint.x, point.x), std::max(m_downPoint.y, point.y));
            if (context.m_view)
                context.m_view->ZoomToRect(context.m_grOps, rect);
            SP_CanvasNavigationTools::ValidateCurrentView(context);
        } else {
            // Option is read again at release, so pressing it after the button-down still zooms
            // out. The fixed point is the release point.
            PerformZoomAction(context, point, flags.IsAlternatePressed());
        }
    }
    m_pressed = false;
    m_optionClickDone = false;
}

void SP_CanvasZoomTool::PerformZoomAction(SP_CanvasToolContext& context, UT_Point const& point, bool zoomOut)
{
    if (!context.m_view)
        return;
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    if (zoomOut)
        context.m_view->ZoomOutWithFixedPoint(context.m_grOps, point, frame);
    else
        context.m_view->ZoomInWithFixedPoint(context.m_grOps, point, frame);
    SP_CanvasNavigationTools::ValidateCurrentView(context);
}

// Press and release share one point, so the result is a single zoom step: on the press with
// Option, on the release without it.
void SP_CanvasZoomTool::OnLButtonDblClk(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point)
{
    OnLButtonDown(context, flags, point, 1.0f);
    OnLButtonUp(context, flags, point);
}

void SP_CanvasZoomTool::OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

bool SP_CanvasZoomTool::OnKeyDown(SP_CanvasToolContext&, PL_Keyboard::Key key, bool)
{
    // Only switches to zoom-out; the zoom-in cursor returns with the next GetInteractiveCursor
    // call.
    if (key.modifierKey() && SP_CanvasNavigationTools::OptionHeldNow())
        m_cursor = s_zoomOutCursor;
    return true;
}

void SP_CanvasZoomTool::Draw(CGraphicOps& ops)
{
    if (!m_pressed || m_optionClickDone || !m_downView || ops.CurrentViewType() != m_downView->GetViewType())
        return;
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    int const type = m_downView->GetViewType();
    if (type != VL_View::CameraView && type != VL_View::TopView && type != VL_View::SideView)
        return;
    // The corners lie at the device depth of the world origin, so the band shows in front of nothing in particular.
    VS_Vector origin;
    ops.WorldToDevice(VS_Vector(0.0f, 0.0f, 0.0f), origin);
    std::array<UT_Point, 4> const corners{
        UT_Point(m_downPoint.x, m_downPoint.y), UT_Point(m_currentPoint.x, m_downPoint.y),
        UT_Point(m_currentPoint.x, m_currentPoint.y), UT_Point(m_downPoint.x, m_currentPoint.y)};
    // The same threshold as on release, so the colour tells beforehand whether letting go zooms to
    // the rectangle or acts as a click.
    bool const large = std::abs(m_downPoint.x - m_currentPoint.x) > s_clickSlop ||
                       std::abs(m_downPoint.y - m_currentPoint.y) > s_clickSlop;
    // The vertices are already in world coordinates, so the caller's model matrix is set aside
    // while they are added and put back afterwards for later drawing.
    VS_Matrix const model = ops.GetModelMatrix();
    ops.SetModelMatrix(VS_Matrix());
    builder->BeginPolyline();
    builder->AddColor(ops.ApplyColor(large ? std::uint32_t{0} : std::uint32_t{0xA0A0A0}));
    // Runs one step past the last corner: index 4 wraps to 0 and repeats the first corner, closing
    // the outline.
    for (size_t i = 0; i <= corners.size(); ++i) {
        UT_Point const& corner = corners[i % corners.size()];
        VS_Vector world;
        // A screen point has no depth of its own, so all corners borrow the origin's.
        ops.DeviceToWorld(VS_Vector(static_cast<float>(corner.x), static_cast<float>(corner.y), origin.z), world);
        builder->AddVertice(world);
    }
    builder->EndObject();
    ops.SetModelMatrix(model);
}

void SP_CanvasZoomTool::ResetTool(SP_CanvasToolContext& context)
{
    // A reset in mid-drag completes the zoom at the last recorded point instead of dropping it.
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}
