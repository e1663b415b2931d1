/*
 * Previews a scaling drag directly on an element or a peg and files the result as an undoable
 * command when the drag ends. Initialize keeps the values or function copies found at the start,
 * Scale and MovePivot change the live object and send a notification, and Finalize reads the
 * dragged result, puts the starting state back and runs a command that applies the result again.
 * An element holds plain numbers, so each step overwrites the last; a peg holds functions over
 * time, so each step first restores the saved copies. Finalize also clears the target, after which
 * Scale and MovePivot do nothing until the next Initialize.
 */
#include "document/commands/DC_InteractiveScaleCommand.h"

#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/SP_ToolContext.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/input/PL_Keyboard.h"

#include <cmath>
#include <numbers>
using Peg = AS_PegLevelObj;

namespace {

} // namespace

// Element ------------------------------------------------------------------------------------------------------------

DC_InteractiveScaleElementCommand::DC_InteractiveScaleElementCommand(SPO_SettingsMgr* settings,
                                                                     AS_BaseLevelElement* element)
    : DC_InteractiveScaleCommand(settings), m_element(element)
{
}

AS_DopeSheetLevelObj* DC_InteractiveScaleElementCommand::GetLevelObj() const
{
    return m_element;
}

void DC_InteractiveScaleElementCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    // The cast gives null for a null level or one of another kind. The manipulator still becomes
    // active then, and the null checks in the other methods turn the drag into nothing.
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (m_element) {
        m_startVerticalScale = m_element->GetScaleNS();
        m_startHorizontalScale = m_element->GetScaleEW();
        m_startScalingPivot = m_element->GetScalePivot();
    }
    SetActive(true);
}

// The factors are absolute, not increments on the previous step, so repeated calls during a drag
// do not compound. The frame is ignored because an element has one pair of scales here rather than
// a function over time.
void DC_InteractiveScaleElementCommand::Scale(double vertical, double horizontal, int /*frame*/)
{
    if (!m_element)
        return;
    m_element->SetScaleNS(vertical);
    m_element->SetScaleEW(horizontal);
    NotifyChange(m_element, DC_Interactive::kElementKind);
}

void DC_InteractiveScaleElementCommand::MovePivot(const VS_Vector& pivot, int /*frame*/)
{
    if (!m_element)
        return;
    // Starting from the current pivot keeps its z: the drag supplies only x and y.
    C3DPoint scalePivot = m_element->GetScalePivot();
    scalePivot.SetX(pivot.x);
    scalePivot.SetY(pivot.y);
    m_element->SetScalePivot(scalePivot);
    NotifyChange(m_element, DC_Interactive::kElementKind);
}

// Picks the command by handle, so a one-axis drag files just that axis and the proportional handle
// files both. The label is an output, taken from the command while its concrete type is still
// known; it stays untouched when null is returned. The caller must have checked m_element, which
// is used here without a test.
std::unique_ptr<UT_Command> DC_InteractiveScaleElementCommand::MakeScaleCommand(double vertical, double horizontal,
                                                                                UT_String& label) const
{
    const AS_DopeSheetId scene = DC_Interactive::CurrentSceneId(GetAnimationSet());
    const DopeSheetLevelId id = m_element->GetLevelId();
    DC_UpdateElementCommand::stElementData_t data;
    // Both one-axis cases share this: the value goes into data before the command is built from
    // it, and only the data type tells vertical from horizontal.
    auto single = [&](DC_UpdateElementCommand::enElementDataType kind, double value) {
        data.value = value;
        auto command = std::make_unique<DC_UpdateElementCommand>(GetAnimationSet(), id, kind, data, scene);
        label = command->GetLabel();
        return command;
    };
    switch (m_selectedHandle) {
    case s_verticalHandle:
        return single(DC_UpdateElementCommand::eVerticalScale, vertical);
    case s_horizontalHandle:
        return single(DC_UpdateElementCommand::eHorizontalScale, horizontal);
    case s_proportionalHandle: {
        auto command =
            std::make_unique<DC_UpdateElementProportionalScaling>(GetAnimationSet(), id, horizontal, vertical, scene);
        label = command->GetLabel();
        return command;
    }
    default:
        return nullptr;
    }
}

void DC_InteractiveScaleElementCommand::Finalize(SP_ToolContext& context)
{
    if (m_element && m_selectedHandle == s_pivotHandle) {
        const C3DPoint pivot = m_element->GetScalePivot();
        DC_UpdateElementCommand::stElementData_t data;
        data.x = pivot.GetX();
        data.y = pivot.GetY();
        data.z = pivot.GetZ();
        // The dragged pivot is already copied into data, so the element can go back to its
        // starting pivot before the command runs. Without this the command would find its own
        // result in place and have no earlier pivot to return to.
        m_element->SetScalePivot(m_startScalingPivot);
        DC_UpdateElementCommand command(GetAnimationSet(), m_element->GetLevelId(),
                                        DC_UpdateElementCommand::eScalingPivot, data,
                                        DC_Interactive::CurrentSceneId(GetAnimationSet()));
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    } else if (m_element) {
        const double vertical = m_element->GetScaleNS();
        const double horizontal = m_element->GetScaleEW();
        // A click that leaves both factors as they were files no step. With a start of 1.0 and
        // 1.0, a drag to 1.5 and back to exactly 1.0 also ends here without a command.
        if (vertical != m_startVerticalScale || horizontal != m_startHorizontalScale) {
            m_element->SetScaleNS(m_startVerticalScale);
            m_element->SetScaleEW(m_startHorizontalScale);
            UT_String label;
            // The command stays owned by this scope and is destroyed after the call; the history
            // gets only a plain pointer.
            if (std::unique_ptr<UT_Command> command = MakeScaleCommand(vertical, horizontal, label))
                context.GetUndoRedoManager().ExecuteCommand(command.get(), label);
        }
    }
    m_element = nullptr;
    SetActive(false);
}

// Peg ----------------------------------------------------------------------------------------------------------------

DC_InteractiveScalePegCommand::DC_InteractiveScalePegCommand(SPO_SettingsMgr* settings, AS_PegLevelObj* peg)
    : DC_InteractiveScaleCommand(settings), m_peg(peg)
{
}

// Defined here rather than in the header, where CFunctionBase and C3DFunction are only declared:
// the unique_ptr members need the complete types to delete them.
DC_InteractiveScalePegCommand::~DC_InteractiveScalePegCommand() = default;

AS_DopeSheetLevelObj* DC_InteractiveScalePegCommand::GetLevelObj() const
{
    return m_peg;
}

void DC_InteractiveScalePegCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    if (m_peg) {
        AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
        m_savedScaleEW = DC_Interactive::CopyOf(f.scaleEW.Get());
        m_savedScaleNS = DC_Interactive::CopyOf(f.scaleNS.Get());
        m_savedPivotPath = DC_Interactive::CopyOf(f.pivotPath.Get());
    }
    m_lastFrameReached = 0;
    SetActive(true);
}

// Restores the saved function and then keys the value at a frame counted from the peg's start, so
// a drag leaves one changed key however many steps it takes. Only frames between the first and
// last key are keyed: with keys at 0 and 20, frame 12 is written and frame 25 leaves the restored
// function as it is. A missing or empty function is left alone too.
void DC_InteractiveScalePegCommand::KeyScale(CFunctionBox& box, CFunctionBase* saved, int type, double value, int frame)
{
    DC_Interactive::ResetFrom(box, saved);
    // Fetched after the reset, which may have put another function object in the box.
    CFunctionBase* function = box.Get();
    if (!function || function->GetConstPointList().empty())
        return;
    const auto& keys = function->GetConstPointList();
    if (frame < keys.front()->GetEW() || frame > keys.back()->GetEW())
        return;
    const auto functionType = static_cast<Peg::enSPFunctionType>(type);
    // Asked before the new key goes in, so the answer describes the function as it was at the
    // start of the drag.
    const bool snap = m_peg->ShouldSnapLastFrame(functionType);
    function->MakeKeyPoint(frame, value, false, 0.0, true);
    // Once the drag has touched the peg's last frame, the value set there must stand, so the last
    // frame is no longer snapped.
    if (snap && !m_lastFrameReached)
        m_peg->SnapLastFrame(functionType);
}

void DC_InteractiveScalePegCommand::Scale(double vertical, double horizontal, int frame)
{
    if (!m_peg)
        return;
    const int k = frame - m_peg->GetStartFrame();
    // Peg frames count from 0, so a peg starting at frame 10 with duration 21 has its last at k =
    // 20, scene frame 30. The flag stays set for the rest of the drag and travels to the commands
    // as noSnap.
    if (k == m_peg->GetPegDuration() - 1)
        m_lastFrameReached = 1;
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
    KeyScale(f.scaleEW, m_savedScaleEW.get(), Peg::eSPScaleEW, horizontal, k);
    KeyScale(f.scaleNS, m_savedScaleNS.get(), Peg::eSPScaleNS, vertical, k);
    NotifyChange(m_peg, DC_Interactive::kPegKind);
}

void DC_InteractiveScalePegCommand::MovePivot(const VS_Vector& pivot, int frame)
{
    if (!m_peg)
        return;
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
    DC_Interactive::ResetFrom(f.pivotPath, m_savedPivotPath.get());
    C3DFunction* path = f.pivotPath.Get();
    if (!path)
        return;
    // Shift keys the pivot at this frame alone, moving a key that is already there or adding a new
    // one. Without Shift the path is offset instead.
    if (PL_Keyboard::Flags(true).IsShiftPressed()) {
        double k = frame - m_peg->GetStartFrame();
        const C3DPoint point(pivot.x, pivot.y, 0.0f);
        if (path->IsKeyPoint(k)) {
            path->MovePoint(path->GetKeyPointNumber(k), point, k);
        } else {
            short number = -1;
            path->AddPoint(SceneKeyPreferences::CreateConstantKeyFrame(), point, k, number, false, false, 0.0);
        }
    } else {
        // The pivot is given in the peg's unrotated frame; the path holds it rotated with the peg.
        const double rotation = m_peg->GetPegRotationAngleValueAt(frame) + f.staticRotation;
        VS_Matrix turn;
        // The fmod keeps the angle within one turn before it becomes radians: a rotation of 450
        // degrees gives -90, about -1.571.
        turn.RotateZMatrix(static_cast<float>(std::fmod(-rotation, 360.0) * std::numbers::pi / 180.0));
        const VS_Vector turned = turn.TransformVector(VS_Vector(pivot.x, pivot.y, 0.0f));
        const C3DPoint current = m_peg->GetPegPivotPointValueAt(frame, false);
        // The offset is the wanted pivot minus the one the restored path gives at this frame. With
        // the path at (3, 1, 2) and the turned pivot at (5, 0), it is (2, -1, -2), which also
        // brings z to 0.
        path->OffsetFunction(C3DPoint(turned.x - current.GetX(), turned.y - current.GetY(), -current.GetZ()));
    }
    NotifyChange(m_peg, DC_Interactive::kPegKind);
}

void DC_InteractiveScalePegCommand::Finalize(SP_ToolContext& context)
{
    if (m_peg) {
        AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
        // The dragged functions must be copied before the resets below, which overwrite them with
        // the saved ones.
        std::unique_ptr<CFunctionBase> scaleEW = DC_Interactive::CopyOf(f.scaleEW.Get());
        std::unique_ptr<CFunctionBase> scaleNS = DC_Interactive::CopyOf(f.scaleNS.Get());
        std::unique_ptr<C3DFunction> pivotPath = DC_Interactive::CopyOf(f.pivotPath.Get());
        DC_Interactive::ResetFrom(f.scaleEW, m_savedScaleEW.get());
        DC_Interactive::ResetFrom(f.scaleNS, m_savedScaleNS.get());
        DC_Interactive::ResetFrom(f.pivotPath, m_savedPivotPath.get());
        const AS_DopeSheetId scene = DC_Interactive::CurrentSceneId(GetAnimationSet());
        DC_UpdatePegCommand::stPegData_t data;
        data.noSnap = m_lastFrameReached;
        UT_UndoRedoManager& history = context.GetUndoRedoManager();
        if (m_selectedHandle >= s_verticalHandle && m_selectedHandle <= s_proportionalHandle) {
            // Both axes are filed for each of the three scale handles, so the two commands are
            // bracketed by an undo mark and count as one step, named after the first.
            history.OpenUndoMark();
            // Ownership leaves the unique_ptr here and passes on with the data as a raw pointer.
            // The same data then carries the other axis, so newFunction has to be replaced before
            // the second command is built.
            data.newFunction = scaleNS.release();
            DC_UpdatePegCommand north(GetAnimationSet(), m_peg->GetLevelId(), DC_UpdatePegCommand::eScaleNS, data,
                                      scene);
            DC_Interactive::ExecuteLabelled(history, north);
            data.newFunction = scaleEW.release();
            DC_UpdatePegCommand east(GetAnimationSet(), m_peg->GetLevelId(), DC_UpdatePegCommand::eScaleEW, data,
                                     scene);
            DC_Interactive::ExecuteLabelled(history, east);
            history.CloseUndoMark(north.GetLabel());
        } else if (m_selectedHandle == s_pivotHandle) {
            data.new3DFunction = pivotPath.release();
            DC_UpdatePegCommand command(GetAnimationSet(), m_peg->GetLevelId(), DC_UpdatePegCommand::ePivotPath, data,
                                        scene);
            DC_Interactive::ExecuteLabelled(history, command);
        }
    }
    m_savedScaleEW.reset();
    m_savedScaleNS.reset();
    m_savedPivotPath.reset();
    m_peg = nullptr;
    SetActive(false);
}
