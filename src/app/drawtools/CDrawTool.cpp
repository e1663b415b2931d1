/*
 * Gives drawing tools neutral defaults and the services they share: input handlers that do
 * nothing, queries that mostly answer false, and helpers for the cursor, drag geometry and
 * redrawing. TestDelta and GetWorldDelta measure from the anchor, so a tool has to set it at the
 * press that starts a drag. UpdateAndDrawLayerObject judges the new layer by the pen style that
 * SetToolContext copied, so that call comes before the first insertion. GetCanvas throws when the
 * context has no canvas, while GetCurrentGrOps may hand back null for the caller to test.
 */
#include "app/drawtools/CDrawTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/toolbase/DT_Cursor.h"
#include "app/views/CCanvasObjAdapter.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/vector/GR_Point2d.h"
#include "render/editor/CCanvas.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Pointer moves within this many pixels of the anchor on both axes are not yet a drag.
constexpr int kDragThreshold = 2;
constexpr double kConstraintStepDegrees = 15.0;

// The device vector turned to the nearest multiple of 15 degrees, keeping its length.
GR_Vector2d SnapTo15Degrees(double dx, double dy)
{
    // For (10, 3) the angle is about 16.7 degrees, which snaps to 15; the length 10.44 is kept,
    // giving about (10.08, 2.70). A zero vector counts as angle 0 and stays zero because its
    // length is zero.
    double const angle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    // Adding one half before the floor rounds ties upward: 7.5 degrees becomes 15, but -7.5
    // becomes 0.
    double const snapped =
        std::floor(angle / kConstraintStepDegrees + 0.5) * kConstraintStepDegrees * std::numbers::pi / 180.0;
    double const length = std::hypot(dx, dy);
    return GR_Vector2d(length * std::cos(snapped), length * std::sin(snapped));
}

} // namespace

// The context is held by pointer and never replaced, so it must outlive the tool.
CDrawTool::CDrawTool(DT_ToolContext& context) : m_context(&context) {}

CDrawTool::~CDrawTool() = default;

void CDrawTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const&, float) {}
void CDrawTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&) {}
void CDrawTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const*, float const*, unsigned) {}
void CDrawTool::OnLButtonDblClk(PL_Keyboard::Flags, UT_Point const&) {}
void CDrawTool::OnHover(UT_Point const&) {}
void CDrawTool::DeactivateTool() {}
void CDrawTool::OnRButtonUp(PL_Keyboard::Flags, UT_Point const&) {}
void CDrawTool::ActivateTool() {}

void CDrawTool::SetToolContext()
{
    // A copy, not a link: later changes to the context's pen do not show here until this runs
    // again or a derived tool writes the member.
    m_penStyle = m_context->GetPenStyle();
}

bool CDrawTool::OnKeyUp(PL_Keyboard::Key)
{
    return false;
}

bool CDrawTool::OnKeyDown(PL_Keyboard::Key, bool)
{
    return false;
}

bool CDrawTool::ClaimsKey(PL_Keyboard::Key, PL_Keyboard::Flags) const
{
    return false;
}

bool CDrawTool::DrawCurrentDrawing(CGraphicOps&)
{
    return false;
}

UT_SharedPtr<DT_Cursor> CDrawTool::GetToolCursor(UT_Point const& point)
{
    // Later calls change the existing object instead of making a new one, so whoever already
    // shares the pointer sees the new system cursor.
    if (!m_cursor)
        m_cursor = new DT_Cursor(GetCursor(point));
    else
        m_cursor->SetWindowsCursor(GetCursor(point));
    return m_cursor;
}

RM_CursorManager::Cursor CDrawTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Arrow;
}

void CDrawTool::SetPenStyle(CPenStyle const&, OB_PenStyleUpdateData const&) const {}
void CDrawTool::GetPenStyle() {}
void CDrawTool::SerializeToStore(CPersistentStore&) {}

bool CDrawTool::AddFromStore(CPersistentStore&)
{
    return false;
}

void CDrawTool::SetFontProperties(OB_FontPropUpdateData const&) {}

bool CDrawTool::SelectionExist() const
{
    return false;
}

void CDrawTool::SetEmptySelection() {}

bool CDrawTool::SelectAll()
{
    return false;
}

void CDrawTool::DeleteSelection(UT_String const&) {}
void CDrawTool::SmoothSelection() {}

bool CDrawTool::IsSupportingFeature(Feature feature) const
{
    // The base has an empty mask, so only the value without bits is supported.
    return feature == NoFeature;
}

bool CDrawTool::LockedDrawingAware() const
{
    return false;
}

bool CDrawTool::StoreSelection(CPersistentStore&)
{
    return false;
}

bool CDrawTool::RestoreSelection(CPersistentStore&)
{
    return false;
}

CGraphicOps* CDrawTool::GetCurrentGrOps() const
{
    return m_context->GetGrOps();
}

GR_DrawingAccess& CDrawTool::GetDrawingAccess() const
{
    auto* vectorContext = dynamic_cast<DT_VectorToolContext*>(m_context);
    if (!vectorContext)
        throw std::logic_error("Only a tool of vector drawings has a drawing access");
    return vectorContext->GetCurrentDrawingAccess();
}

CCanvas& CDrawTool::GetCanvas() const
{
    CCanvas* canvas = m_context->GetCanvas();
    if (!canvas)
        throw std::runtime_error("Invalid canvas abort");
    return *canvas;
}

bool CDrawTool::TestDelta(UT_Point const& point) const
{
    // The test is strict and per axis: an offset of (2, 2) is still a click, while (3, 0) is a
    // drag.
    return std::abs(point.x - m_anchor.x) > kDragThreshold || std::abs(point.y - m_anchor.y) > kDragThreshold;
}

GR_Vector2d CDrawTool::GetWorldDelta(UT_Point const& point) const
{
    GR_Point2d const from(m_anchor.x, m_anchor.y);
    GR_Point2d to(point.x, point.y);
    // The caller passes no key flags, so the Shift state is asked for here. The turn is made in
    // device space, before conversion, so the steps are multiples of 15 degrees as seen on screen.
    if (PL_Keyboard::Flags(true).IsShiftPressed()) {
        GR_Vector2d const turned = SnapTo15Degrees(to.x - from.x, to.y - from.y);
        to = GR_Point2d(from.x + turned.x, from.y + turned.y);
    }
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        throw std::runtime_error("Invalid canvas abort");
    GR_Point2d modelFrom;
    GR_Point2d modelTo;
    ops->DeviceToModel(from, modelFrom);
    ops->DeviceToModel(to, modelTo);
    // Both ends are converted as points and then subtracted, which cancels any offset of the view
    // and leaves a pure displacement.
    return GR_Vector2d(modelTo.x - modelFrom.x, modelTo.y - modelFrom.y);
}

UT_Point CDrawTool::ConstraintLineAt15degrees(UT_Point const& from, UT_Point const& to) const
{
    // With `from` at (0, 0) and `to` at (10, 3) the result is (10, 2). Truncation can shorten the
    // line a little, so snapping an already snapped point again may move it further.
    GR_Vector2d const turned = SnapTo15Degrees(to.x - from.x, to.y - from.y);
    // Conversion to int truncates toward zero.
    return UT_Point(from.x + static_cast<int>(turned.x), from.y + static_cast<int>(turned.y));
}

void CDrawTool::UpdateAndDrawLayerObject(GR_Layer* layer) const
{
    if (!layer)
        return;
    auto* vectorContext = dynamic_cast<DT_VectorToolContext*>(m_context);
    DT_ToolsSettings const& settings = m_context->GetSettings();
    CGraphicOps* ops = GetCurrentGrOps();
    // A colour that cannot be looked up counts as opaque and takes the ordinary path below.
    CM_BaseColorObj const* color = ops ? ops->GetColor(m_penStyle.GetColorID()) : nullptr;
    bool const opaque = !color || color->IsOpaque();
    // Guards the GetCanvas calls below, which would throw without a canvas. The merge policy is
    // applied even when nothing can be drawn.
    bool const drawn = ops && m_context->GetCanvas();

    // A translucent layer under the merge setting is merged first and the whole canvas drawn
    // afterwards, so the picture shows the merged result rather than the new layer laid over the
    // last frame.
    if (settings.GetMergeWithTopLayer() && !opaque) {
        if (vectorContext)
            vectorContext->MergeLastTwoLayersPolicy();
        if (drawn)
            GetCanvas().Draw(*ops);
        return;
    }
    if (drawn) {
        if (m_context->GetToolManager().CurrentDrawingDrawnInWashMode() || settings.GetDrawOnTop()) {
            GetCanvas().Draw(*ops);
        } else {
            // Only the new layer over the last frame; the adapter stays out of the canvas's list.
            CCanvasObjAdapter<GR_Layer> object(layer);
            GetCanvas().DrawObject(*ops, object, true);
        }
    }
    // Here the merge follows the drawing, since `layer` had to be intact for DrawObject; it is not
    // used after this point.
    if (vectorContext)
        vectorContext->MergeLastTwoLayersPolicy();
    // The new layer was painted over the last frame, so the canvas objects from the first overlay
    // on are drawn again above it.
    if (drawn)
        GetCanvas().DrawFrom(*ops, m_context->GetToolManager().GetFirstOverlayIndex());
}
