/*
 * Skews the selected pegs about a pivot, or moves that pivot, from mouse drags in the camera view.
 * A press runs picking, the hit arrives through SetSelectedHandle, and the handle decides which of
 * two commands starts: the transform command for a skew, the rotate manipulator for the pivot.
 * Moves feed the active command and redraw; the release finalizes it and goes back to no handle. A
 * skew is worked out from the press point to the current pointer, so a move or release means
 * nothing without the press before it. The same drawing code serves display and picking, so the
 * handles shown are the ones that can be hit.
 */
#include "app/sceneplanning/SP_CanvasSkewTool.h"

#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "document/commands/DC_InteractiveCommand.h"
#include "document/commands/DC_InteractiveRotateCommand.h"
#include "document/commands/DC_InteractiveTransformCommand.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/CDRect.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SP_CanvasSkewToolNs {

// Lengths at or below this count as zero, which keeps SkewMatrix from dividing by them.
constexpr double kTiny = 1e-15;
constexpr std::uint32_t kWhite = 0x00FFFFFFu;
constexpr std::uint32_t kBlack = 0u;

AS_CellIteratorObservable& Cells()
{
    return AS_GlobalCellIteratorObservable;
}

double Length(VS_Vector const& v)
{
    return std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z);
}

bool IsPicking(CGraphicOps const& ops)
{
    return ops.GetPickingMode() == CGraphicOps::ScenePicking;
}

} // namespace SP_CanvasSkewToolNs

namespace skewtool = SP_CanvasSkewToolNs;

SP_CanvasSkewTool::SP_CanvasSkewTool() : m_transformCommand(std::make_unique<DC_InteractiveTransformCommand>()) {}

SP_CanvasSkewTool::~SP_CanvasSkewTool() = default;

void SP_CanvasSkewTool::PointAtCanvas(SP_CanvasToolContext& context)
{
    if (context.m_grOps && context.m_canvas)
        context.m_grOps->SetVisualCanvas(context.m_canvas->GetVisualCanvas());
}

// --- Selection and pivot -----------------------------------------------------------------------------------------

bool SP_CanvasSkewTool::IsValidForSelection(AS_DopeSheetLevelObj* level, bool strict)
{
    // The cast comes first, so a null level or one that is not a peg is refused before the
    // transform tool's own rules are asked.
    return dynamic_cast<AS_PegLevelObj*>(level) && SP_CanvasTransformTool::IsValidForSelection(level, strict);
}

bool SP_CanvasSkewTool::ValidateExistingSelection()
{
    // One unsuitable level rejects the whole selection. An empty list passes, which is why Draw
    // tests for an empty selection separately.
    for (AS_DopeSheetLevelObj* level : SP_CanvasTransformTool::SelectedLevels())
        if (!IsValidForSelection(level, false))
            return false;
    return true;
}

AS_PegLevelObj* SP_CanvasSkewTool::GetReferenceLevel()
{
    return SP_CanvasTransformTool::GetReferenceLevel();
}

VS_Vector SP_CanvasSkewTool::GetWorldBasePivot()
{
    AS_PegLevelObj* peg = GetReferenceLevel();
    if (!peg)
        return VS_Vector();
    return SP_CanvasTransformTool::LevelToWorld(peg, skewtool::Cells().GetCurrentFrame()).TransformVector(VS_Vector());
}

// During a skew this answers with the pivot stored at the press, so the reference stays put while
// the pegs change under it. A pivot drag needs the live position and gets the base pivot, as does
// an idle tool.
VS_Vector SP_CanvasSkewTool::GetWorldPivot()
{
    if (InInteractiveMode() && m_selectedHandle != kNoHandle && m_selectedHandle != kPivotHandle)
        return m_lockedPivot;
    return GetWorldBasePivot();
}

void SP_CanvasSkewTool::LockPivotForTransform()
{
    // Must run before the transform command is initialized: while the tool is still idle
    // GetWorldPivot computes the live pivot, but once a skew is active it would only hand back the
    // old m_lockedPivot.
    m_lockedPivot = GetWorldPivot();
}

VS_Vector SP_CanvasSkewTool::GetDevicePivot(SP_CanvasToolContext& context)
{
    VS_Vector device;
    if (context.m_grOps)
        context.m_grOps->WorldToDevice(GetWorldPivot(), device);
    return device;
}

// Takes the depth from the pivot's device position, so the pointer lands at the pivot's depth and
// can be compared with it. The graphics context is dereferenced unchecked; the mouse handlers test
// it before they call.
VS_Vector SP_CanvasSkewTool::DeviceToWorldAtPivot(SP_CanvasToolContext& context, UT_Point const& point)
{
    return SP_CanvasTransformTool::DeviceToWorldAtDepth(*context.m_grOps, GetDevicePivot(context), point);
}

std::unique_ptr<DC_InteractiveRotateCommand> SP_CanvasSkewTool::CreateRotateCommand(AS_DopeSheetLevelObj* level) const
{
    std::unique_ptr<DC_InteractiveRotateCommand> command;
    if (dynamic_cast<AS_PegLevelObj*>(level))
        command = std::make_unique<DC_InteractiveRotatePegCommand>(GetSettingsMgr());
    // The plain rotate command stands in both for a level that is not a peg and for a peg the peg
    // command refuses, so the result is never null.
    if (!command || !command->SetLevelObj(level))
        command = std::make_unique<DC_InteractiveRotateCommand>(GetSettingsMgr());
    return command;
}

// Gives the manipulator for the current level, kept by the tool. SetLevelObj both updates the
// existing command and tells whether it can serve that level; on refusal the command is replaced,
// so a change of the current level is picked up at the next call.
DC_InteractiveRotateCommand* SP_CanvasSkewTool::RotateCommand()
{
    AS_DopeSheetLevelObj* level = skewtool::Cells().GetCurrentLevelPtr();
    if (!m_pivotCommand || !m_pivotCommand->SetLevelObj(level))
        m_pivotCommand = CreateRotateCommand(level);
    return m_pivotCommand.get();
}

bool SP_CanvasSkewTool::PivotDragInProgress() const
{
    return m_pivotCommand && m_pivotCommand->IsActive();
}

bool SP_CanvasSkewTool::InInteractiveMode()
{
    // The pivot handle counts as interactive even when its command is not active, so the release
    // still gets through to clear the handle.
    return PivotDragInProgress() || m_selectedHandle == kPivotHandle || m_transformCommand->IsActive();
}

void SP_CanvasSkewTool::SetSelectedHandle(int handle)
{
    m_selectedHandle = handle;
    // The manipulator has its own handle state: 0 for its pivot, -1 for none. Choosing the skew
    // handle therefore deselects the pivot there.
    if (m_pivotCommand)
        m_pivotCommand->SetSelectedHandle(handle == kPivotHandle ? 0 : -1);
}

void SP_CanvasSkewTool::SetEmptySelection() {}

// --- The skew ----------------------------------------------------------------------------------------------------

VS_Matrix SP_CanvasSkewTool::SkewMatrix(VS_Vector const& P, VS_Vector const& D, VS_Vector const& W,
                                        double* angleRadians)
{
    // R is the point at the pivot's height directly above or below the press, so sideways travel
    // is measured from where the handle was taken, not from the pivot. With P (0,0,0), D
    // (10,100,0) and W (110,100,0), R is (10,0,0) and d is (100,100,0).
    VS_Vector const R(D.x, P.y, P.z);
    VS_Vector d = W - R;
    // The handle below the pivot was taken: the pointer's side means the opposite turn.
    if (D.y < P.y)
        d = VS_Vector(-d.x, -d.y, -d.z);
    // The angle is measured from the vertical, positive towards +x. For d (100,100,0), e is about
    // 141.4 and g is 45 degrees in radians. For the lower handle, P (0,0,0), D (0,-100,0) and W
    // (50,-100,0) give d (50,-100,0), flipped to (-50,100,0), and g is about -26.6 degrees.
    double const e = skewtool::Length(d);
    double g = 0.0;
    if (e > skewtool::kTiny) {
        // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos
        // alone cannot tell left from right, so the sign comes from d.x.
        g = std::acos(std::clamp(d.y / e, -1.0, 1.0));
        if (d.x < 0.0f)
            g = -g;
    }
    // A press at the pivot's height has no start length to stretch from: the stretch stays 1.
    double const h = skewtool::Length(D - R);
    // The stretch compares the whole distance from R with the starting height, not just the two
    // heights: in the first example it is 141.4 / 100, about 1.41, though the pointer stayed at y
    // 100.
    double const stretch = h > skewtool::kTiny ? e / h : 1.0;
    if (angleRadians)
        *angleRadians = g;
    VS_Matrix m;
    // The pivot is moved to the origin before the scale and the skew and moved back afterwards, so
    // it stays fixed under the result.
    m.TranslateMatrix(VS_Vector(-P.x, -P.y, -P.z));
    m.Scale(1.0f, static_cast<float>(stretch), 1.0f);
    m.SkewX(static_cast<float>(g));
    m.Translate(P);
    return m;
}

void SP_CanvasSkewTool::CalculateCurrentTransform(SP_CanvasToolContext& context, VS_Matrix& matrix,
                                                  VS_Vector const& pointer)
{
    // With no handle the caller's matrix is left as it was; with any handle other than the skew
    // one it is reset.
    if (m_selectedHandle == kNoHandle)
        return;
    if (m_selectedHandle != kSkewHandle || !context.m_grOps) {
        matrix = VS_Matrix();
        return;
    }
    VS_Vector const pivot = RotateCommand()->GetPivotWorldCoordinates(*context.m_grOps);
    matrix = SkewMatrix(pivot, m_downWorldPoint, pointer);
}

// --- Mouse -------------------------------------------------------------------------------------------------------

void SP_CanvasSkewTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                                      float)
{
    if (context.m_viewType != VL_View::CameraView || !context.m_grOps)
        return;
    // Each press starts with a fresh manipulator, so nothing of an earlier pivot drag carries
    // over.
    m_pivotCommand.reset();
    DC_InteractiveRotateCommand* pivot = RotateCommand();
    m_downPoint = point;
    pivot->SetSelectedHandle(-1);
    pivot->SetDraggedElement(nullptr);
    m_downWorldPoint = DeviceToWorldAtPivot(context, point);
    // Cleared before picking so that the tests below see only what this press hit; a miss leaves
    // no handle and starts no command.
    SetSelectedHandle(kNoHandle);
    if (context.m_toolManager) {
        SP_CanvasTransformTool::FlagScope const busy(m_busy);
        if (!SP_CanvasTransformTool::PickHandleUnderPointer(context, *this, point))
            context.m_toolManager->PerformPicking(context, this, point, true);
    }
    if (m_selectedHandle == kPivotHandle) {
        pivot->Initialize(context.m_animationSet, pivot->GetLevelObj());
        RedrawNow(context);
    } else if (m_selectedHandle == kSkewHandle) {
        LockPivotForTransform();
        m_transformCommand->Initialize();
        RedrawNow(context);
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasSkewTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                                    float const*, unsigned count)
{
    if (count == 0 || context.m_viewType != VL_View::CameraView || !context.m_grOps)
        return;
    // Only the newest sample is used. The skew is recomputed from the press each time, so skipped
    // samples lose nothing.
    UT_Point const& point = points[count - 1];
    if (InInteractiveMode()) {
        VS_Vector const w = DeviceToWorldAtPivot(context, point);
        if (m_selectedHandle != kPivotHandle) {
            // Works on a copy: m_transform is written only at the release, so the preview does not
            // build up in it.
            VS_Matrix matrix = m_transform;
            CalculateCurrentTransform(context, matrix, w);
            SP_CanvasTransformTool::FlagScope const busy(m_busy);
            m_transformCommand->ApplyTransform(context, matrix, false, false, false, true);
        } else if (PivotDragInProgress()) {
            m_pivotCommand->MoveHandle(*context.m_grOps, w, flags.IsShiftPressed());
        }
        RedrawNow(context);
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasSkewTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point)
{
    // Stored even when the release is then ignored, since ResetTool replays these values.
    m_lastPoint = point;
    m_lastFlags = flags;
    if (context.m_viewType != VL_View::CameraView || !context.m_grOps || !InInteractiveMode())
        return;
    if (m_selectedHandle != kPivotHandle) {
        CalculateCurrentTransform(context, m_transform, DeviceToWorldAtPivot(context, point));
        SP_CanvasTransformTool::FlagScope const busy(m_busy);
        m_transformCommand->Finalize(context, m_transform, false, false, false);
    } else if (PivotDragInProgress()) {
        // The manipulator goes even when recording fails, so that no half-finished drag stays interactive.
        std::unique_ptr<DC_InteractiveRotateCommand> pivot = std::move(m_pivotCommand);
        pivot->Finalize(context);
    }
    // Clearing the handle is what ends interactive mode after a pivot drag, and it comes before
    // the redraw so that the canvas is drawn with the tool at rest.
    SetSelectedHandle(kNoHandle);
    m_transform = VS_Matrix();
    RedrawNow(context);
}

void SP_CanvasSkewTool::OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasSkewTool::OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

bool SP_CanvasSkewTool::OnKeyDown(SP_CanvasToolContext&, PL_Keyboard::Key, bool)
{
    return true;
}

bool SP_CanvasSkewTool::OnKeyUp(SP_CanvasToolContext&, PL_Keyboard::Key)
{
    return true;
}

void SP_CanvasSkewTool::ResetTool(SP_CanvasToolContext& context)
{
    // Ends a drag in progress as if the button had gone up at the last known position, so it is
    // finalized, not dropped. When no drag is active, nothing is finalized.
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}

// --- Drawing -----------------------------------------------------------------------------------------------------

void SP_CanvasSkewTool::Draw(CGraphicOps& ops)
{
    if (ops.CurrentViewType() != VL_View::CameraView || skewtool::Cells().IsEmptySelection() ||
        !ValidateExistingSelection())
        return;
    // Without a reference peg there is no box to place and no pivot to show.
    if (!GetReferenceLevel())
        return;
    DrawWidgets(ops);
    DC_InteractiveRotateCommand* pivot = RotateCommand();
    pivot->SetPickingPass(skewtool::IsPicking(ops));
    pivot->DrawOnlyPivot(ops);
}

// Needs a reference peg, which Draw has checked. For a centre of (100, 40) the box runs from x
// -150 to 350 and y 290 to -210, with handles at (100, 290) and (100, -210).
void SP_CanvasSkewTool::DrawWidgets(CGraphicOps& ops)
{
    AS_PegLevelObj* peg = GetReferenceLevel();
    int const frame = skewtool::Cells().GetCurrentFrame();
    AS_CommonPegLevel* common = peg->GetPegCommon();
    VS_Vector centre;
    if (!common || !common->GetAttributes().pivotAppliesToScaling) {
        C3DPoint const p = peg->GetPegPivotPointValueAt(frame, false);
        centre = VS_Vector(p.GetX(), p.GetY(), 0.0f);
    }
    CDRect const rect(centre.x - s_halfSide, centre.y + s_halfSide, centre.x + s_halfSide, centre.y - s_halfSide);
    // The box is given in the peg's own units, so the peg's matrix is set for it and the old one
    // put back; otherwise the pivot drawn next would inherit it.
    VS_Matrix const saved = ops.GetModelMatrix();
    ops.SetModelMatrix(SP_CanvasTransformTool::LevelToWorld(peg, frame) * m_transform);
    DC_InteractiveTransformCommand::SetDefaultColor(ops.GetVisualBuilder(), ops);
    VU_Utils::DrawRectangle(ops, ops.GetVisualBuilder(), rect, false, ops.ApplyColor(skewtool::kWhite), true,
                            ops.ApplyColor(skewtool::kBlack), 1.0f);
    DrawSkewHandles(ops, rect);
    ops.SetModelMatrix(saved);
}

// Both handles carry the same number. Which one was taken is recovered in SkewMatrix by comparing
// the heights of press and pivot.
void SP_CanvasSkewTool::DrawSkewHandles(CGraphicOps& ops, CDRect const& rect)
{
    auto const x = static_cast<float>((rect.left + rect.right) / 2.0);
    DrawHandle(ops, VS_Vector(x, static_cast<float>(rect.top), 0.0f), kSkewHandle, 0.0);
    DrawHandle(ops, VS_Vector(x, static_cast<float>(rect.bottom), 0.0f), kSkewHandle, 0.0);
}

void SP_CanvasSkewTool::DrawHandle(CGraphicOps& ops, VS_Vector const& position, int handle, double angle)
{
    // The scope has to be a named object, so that it lasts until the square below is drawn and the
    // handle number applies to it.
    DC_PickableHandleScope const pickable(ops, skewtool::IsPicking(ops), handle);
    VU_Utils::DrawFixedSizeFilledSquare(ops, position, static_cast<float>(-angle), ops.ApplyColor(skewtool::kBlack),
                                        ops.ApplyColor(skewtool::kWhite), s_handleSide);
}

// --- Cursors -----------------------------------------------------------------------------------------------------

int SP_CanvasSkewTool::GetCursorForHandle(int handle)
{
    return handle == kSkewHandle ? s_skewCursor : s_dragCursor;
}

int SP_CanvasSkewTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    if (!InInteractiveMode())
        return s_arrowCursor;
    return m_selectedHandle == kNoHandle ? s_dragCursor : GetCursorForHandle(m_selectedHandle);
}

int SP_CanvasSkewTool::GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked)
{
    if (context.m_viewType != VL_View::CameraView || !picked)
        return s_arrowCursor;
    // Only handles get a special cursor here; any other picked object shows the arrow.
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked))
        return GetCursorForHandle(handle->GetHandle());
    return s_arrowCursor;
}

int SP_CanvasSkewTool::GetPegHoverCursor(AS_PegLevelObj*, bool)
{
    return s_dragCursor;
}

int SP_CanvasSkewTool::GetDrawingHoverCursor(AS_BaseLevelElement*)
{
    return s_dragCursor;
}

int SP_CanvasSkewTool::GetLinkHoverCursor()
{
    return s_dragCursor;
}

int SP_CanvasSkewTool::GetFramePointHoverCursor(AS_PegLevelObj*, int)
{
    return s_dragCursor;
}

int SP_CanvasSkewTool::GetSplinePointHoverCursor(AS_PegLevelObj*, int)
{
    return s_dragCursor;
}
