#include "app/sceneplanning/SP_CanvasRotateTool.h"

#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "document/commands/DC_InteractiveRotateCommand.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"

namespace SP_CanvasRotateToolNs {

AS_DopeSheetLevelObj* CurrentLevel()
{
    return AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
}

// The picked level is the current one or hangs right under it.
bool IsCurrentOrItsChild(AS_DopeSheetLevelObj* picked, AS_DopeSheetLevelObj* current)
{
    if (!picked || !current)
        return false;
    if (picked == current)
        return true;
    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    return order && SP_Utils::FindParentInOrder(*order, picked->GetLevelId()).level == current;
}

int HandleCursor(int handle)
{
    return handle % 2 != 0 ? SP_CanvasRotateTool::s_rotateCursor : SP_CanvasRotateTool::s_dragCursor;
}

} // namespace SP_CanvasRotateToolNs

SP_CanvasRotateTool::SP_CanvasRotateTool() = default;

SP_CanvasRotateTool::~SP_CanvasRotateTool() = default;

std::unique_ptr<DC_InteractiveRotateCommand> SP_CanvasRotateTool::CreateRotateCommand(AS_DopeSheetLevelObj* level) const
{
    std::unique_ptr<DC_InteractiveRotateCommand> command;
    if (dynamic_cast<AS_BaseLevelElement*>(level))
        command = std::make_unique<DC_InteractiveRotateElementCommand>(GetSettingsMgr());
    else if (dynamic_cast<AS_PegLevelObj*>(level))
        command = std::make_unique<DC_InteractiveRotatePegCommand>(GetSettingsMgr());
    if (command && !command->SetLevelObj(level))
        command.reset();
    return command;
}

void SP_CanvasRotateTool::RotateCommand()
{
    AS_DopeSheetLevelObj* level = SP_CanvasRotateToolNs::CurrentLevel();
    if (m_command && m_command->SetLevelObj(level))
        return;
    m_command = CreateRotateCommand(level);
    if (!m_command)
        m_command = std::make_unique<DC_InteractiveRotateCommand>(GetSettingsMgr());
}

bool SP_CanvasRotateTool::CanBeRotated(AS_DopeSheetLevelObj* level)
{
    bool linkedChild = false;
    return !SP_Utils::HasPivotLinkedParent(level, linkedChild);
}

bool SP_CanvasRotateTool::InInteractiveMode()
{
    return m_command && m_command->IsActive();
}

VS_Vector SP_CanvasRotateTool::ConvertPoint(SP_CanvasToolContext& context, UT_Point const& point) const
{
    CGraphicOps& ops = *context.m_grOps;
    VS_Vector pivot;
    ops.WorldToDevice(m_command->GetPivotWorldCoordinates(ops), pivot);
    VS_Vector world;
    ops.DeviceToWorld(VS_Vector(static_cast<float>(point.x), static_cast<float>(point.y), pivot.z), world);
    return world;
}

// --- Mouse -------------------------------------------------------------------------------------------------------

void SP_CanvasRotateTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                                        float)
{
    m_command.reset();
    RotateCommand();
    m_downPoint = point;
    m_command->SetSelectedHandle(-1);
    m_draggedElement = nullptr;
    m_command->SetDraggedElement(nullptr);
    if (context.m_viewType == VL_View::CameraView && context.m_toolManager)
        context.m_toolManager->PerformPicking(context, this, point, true);
    if (m_command->GetLevelObj() != SP_CanvasRotateToolNs::CurrentLevel()) {
        // The pick chose another level: its manipulator comes with the next draw.
        m_command.reset();
        RedrawNow(context);
        return;
    }
    if (m_command->GetSelectedHandle() != -1) {
        m_command->Initialize(context.m_animationSet, m_command->GetLevelObj());
        RedrawNow(context);
    } else if (m_draggedElement) {
        m_command->Initialize(context.m_animationSet, m_command->GetLevelObj());
        RedrawNow(context);
        m_command->SetMouseDownPoint(VS_Vector(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f));
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasRotateTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                                      float const*, unsigned count)
{
    if (count == 0)
        return;
    UT_Point const& point = points[count - 1];
    if (InInteractiveMode() && context.m_grOps) {
        m_command->MoveHandle(*context.m_grOps, ConvertPoint(context, point), flags.IsShiftPressed());
        RedrawNow(context);
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasRotateTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point)
{
    m_lastPoint = point;
    m_lastFlags = flags;
    if (!InInteractiveMode())
        return;
    // The manipulator goes even when recording fails, so that no half-finished drag stays interactive.
    std::unique_ptr<DC_InteractiveRotateCommand> command = std::move(m_command);
    m_draggedElement = nullptr;
    command->Finalize(context);
}

void SP_CanvasRotateTool::OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasRotateTool::OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

bool SP_CanvasRotateTool::OnKeyDown(SP_CanvasToolContext&, PL_Keyboard::Key, bool)
{
    return false;
}

void SP_CanvasRotateTool::ResetTool(SP_CanvasToolContext& context)
{
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}

// --- Drawing and cursors -----------------------------------------------------------------------------------------

void SP_CanvasRotateTool::Draw(CGraphicOps& ops)
{
    int const selection = AS_GlobalCellIteratorObservable.GetSelectionType();
    if (selection == AS_CellIterator::kSplinePointSelection || selection == AS_CellIterator::kFramePointSelection)
        return;
    RotateCommand();
    m_command->SetPickingPass(ops.GetPickingMode() == CGraphicOps::ScenePicking);
    m_command->Draw(ops, CanBeRotated(m_command->GetLevelObj()));
}

int SP_CanvasRotateTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    if (!m_command)
        return s_arrowCursor;
    int const handle = m_command->GetSelectedHandle();
    return handle == -1 ? s_dragCursor : SP_CanvasRotateToolNs::HandleCursor(handle);
}

int SP_CanvasRotateTool::GetCursor(SP_CanvasToolContext&, SP_PickableObject* picked)
{
    if (!picked)
        return s_arrowCursor;
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked))
        return SP_CanvasRotateToolNs::HandleCursor(handle->GetHandle());
    if (auto* level = dynamic_cast<SP_PickableLevelObj*>(picked))
        if (!SP_CanvasRotateToolNs::IsCurrentOrItsChild(level->GetLevelObj(), SP_CanvasRotateToolNs::CurrentLevel()))
            return s_arrowCursor;
    return picked->GetHoverCursor(this);
}

int SP_CanvasRotateTool::GetDrawingHoverCursor(AS_BaseLevelElement*)
{
    return s_dragCursor;
}

int SP_CanvasRotateTool::GetLinkHoverCursor()
{
    return s_dragCursor;
}

// --- What picking tells the tool ---------------------------------------------------------------------------------

void SP_CanvasRotateTool::SetSelectedHandle(int handle)
{
    if (m_command)
        m_command->SetSelectedHandle(handle);
}

void SP_CanvasRotateTool::SetSelectedPeg(AS_PegLevelObj*) {}

void SP_CanvasRotateTool::SetSelectedBaseLevelElement(AS_BaseLevelElement* element)
{
    if (m_command && m_command->SetDraggedElement(element))
        m_draggedElement = element;
}

void SP_CanvasRotateTool::SetSelectedFramePoint(AS_PegLevelObj*, int) {}

void SP_CanvasRotateTool::SetEmptySelection() {}
