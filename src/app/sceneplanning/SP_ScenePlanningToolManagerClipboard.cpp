// The scene-planning tool manager's cut, copy and paste: a selected motion-path point travels as the peg's state at
// its frame under a private clipboard format; anything else is whole levels, handled by SP_CopyPaste.

#include "app/sceneplanning/CPasteSpecialDlg.h"
#include "app/sceneplanning/SP_CanvasControlPointTool.h"
#include "app/sceneplanning/SP_CopyPaste.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/sceneplanning/SP_SplinePointClipboard.h"

#include "document/commands/DC_SplineCommand.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/platform/PL_Clipboard.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <cmath>
#include <exception>
#include <memory>

namespace SP_ScenePlanningClipboard {

AS_CellIteratorObservable& Cells()
{
    return AS_GlobalCellIteratorObservable;
}

// A motion-path point of a current peg is selected.
bool IsPointSelection()
{
    // Both halves matter: the selection type alone doesn't prove that a peg is current, and
    // callers use the peg pointer without testing it again after this returns true.
    return Cells().GetSelectionType() == AS_CellIterator::kSplinePointSelection && Cells().GetCurrentPegLevelPtr();
}

bool HasPointData()
{
    // Looks at what is on the clipboard, not at the selection. Paste and its update slots choose
    // between a point and whole levels by this test alone.
    return PL_Clipboard::IsDataAvailable(GetSplinePointClipboardFormat());
}

// Can return null even while IsPointSelection is true, so each caller tests the result before
// using the point.
C3DFunctionPoint* SelectedPoint()
{
    return SP_CanvasControlPointTool::SelectedPathPoint(Cells().GetCurrentPegLevelPtr());
}

void SetText(GUT_CmdUI* cmdUI, char const* key, char const* table)
{
    cmdUI->SetText(UT_LoadString(UT_String(key), table));
}

// Runs a command body and turns a std::exception into a report to the user, so that a failed
// command doesn't throw into the action code that called it. Whatever the body did before throwing
// is left as it is.
template <class Action> void ReportingFailure(Action&& action)
{
    try {
        action();
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

// The key number of a function at a whole path frame, -1 when there is none (the command makes one).
short KeyAt(CFunctionBase* function, int frame)
{
    return function ? function->GetKeyPointNumber(frame) : -1;
}

} // namespace SP_ScenePlanningClipboard

namespace spclip = SP_ScenePlanningClipboard;

// --- Commands ----------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::copy()
{
    // With no path point selected, the copy is one of whole levels and none of the point code
    // below runs.
    if (!spclip::IsPointSelection()) {
        spclip::ReportingFailure([this] { m_copyPaste->Copy(); });
        return;
    }
    AS_PegLevelObj* peg = spclip::Cells().GetCurrentPegLevelPtr();
    C3DFunctionPoint* point = spclip::SelectedPoint();
    // Leaves before the clipboard is touched, so an earlier copy stays available when no point can
    // be found.
    if (!point)
        return;
    // FromPoint evaluates the peg at the point's frame, and ToBytes flattens the result. The
    // clipboard therefore holds plain values, with no pointer back to the peg or the point, and
    // the point can be deleted afterwards.
    SP_SplinePointClipboardInfo::Bytes const bytes = SP_SplinePointClipboardInfo::FromPoint(*peg, *point).ToBytes();
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    PL_Clipboard::SetData(stream, GetSplinePointClipboardFormat());
}

void SP_ScenePlanningToolManager::cut()
{
    if (!spclip::IsPointSelection()) {
        spclip::ReportingFailure([this] { m_copyPaste->Cut(); });
        return;
    }
    // The copy has to come first, because it reads the very point that PerformDelete is about to
    // remove.
    copy();
    spclip::ReportingFailure([this] { PerformDelete(true); });
}

void SP_ScenePlanningToolManager::paste()
{
    // Point data wins over levels: while the clipboard offers the point format, SP_CopyPaste isn't
    // asked, whatever is selected in the scene.
    if (spclip::HasPointData())
        spclip::ReportingFailure([this] { PerformPastePoint(false); });
    else
        spclip::ReportingFailure([this] { m_copyPaste->Paste(false, false); });
}

void SP_ScenePlanningToolManager::OnEditPasteSpecial()
{
    // Chooses between point and levels just as paste does, but passes true so that
    // PerformPastePoint shows its dialog first.
    if (spclip::HasPointData())
        spclip::ReportingFailure([this] { PerformPastePoint(true); });
    else
        spclip::ReportingFailure([this] { m_copyPaste->Paste(true, true); });
}

void SP_ScenePlanningToolManager::OnEditPasteSpecialAgain()
{
    // Goes straight to the level paste without looking for point data, so it never opens the point
    // dialog. Its update slot tests only SP_CopyPaste for the same reason.
    spclip::ReportingFailure([this] { m_copyPaste->Paste(true, false); });
}

// Gathers what to paste in spec, reads and checks the clipboard, then hands both to the base tool.
// The result is 0 on every path, so it tells a caller nothing about success; damaged data shows
// itself as an exception, which paste and OnEditPasteSpecial report.
int SP_ScenePlanningToolManager::PerformPastePoint(bool special)
{
    SP_SplinePointPasteSpec spec;
    if (special) {
        // A missing point is passed to the dialog as not locked in time, so the dialog can open
        // without a selected point.
        C3DFunctionPoint const* point = spclip::SelectedPoint();
        CPasteSpecialDlg dialog(spec, spclip::Cells().GetCurrentPegLevelPtr(), point && point->GetLockedInTime(),
                                nullptr);
        // Any result other than 1 counts as a cancel and leaves before the clipboard is read.
        if (dialog.Exec() != 1)
            return 0;
    } else if (m_baseCurrentTool) {
        // A plain paste takes its choice of parts from the tool. With no base tool, spec keeps its
        // initial values, which doesn't matter because nothing is pasted below either.
        m_baseCurrentTool->GetPasteSpecs(spec);
    }
    DB_MemFile stream;
    // The data can be gone by now, for instance if another program replaced the clipboard while
    // the dialog was open, so the earlier HasPointData test isn't enough.
    if (!PL_Clipboard::GetData(stream, GetSplinePointClipboardFormat()))
        return 0;
    // Checked whole before anything changes.
    SP_SplinePointClipboardInfo const info =
        SP_SplinePointClipboardInfo::FromBytes(stream.GetBuffer() + stream.GetPos(), stream.GetBytesLeft());
    // The base tool does the pasting, not m_currentTool, which can be a different tool while an
    // override is active.
    if (m_baseCurrentTool)
        m_baseCurrentTool->PerformPastePoint(*m_toolContext, info, special, spec);
    return 0;
}

// --- Update slots ------------------------------------------------------------------------------------------------

void SP_ScenePlanningToolManager::updateCopy(GUT_CmdUI* cmdUI)
{
    if (spclip::IsPointSelection()) {
        cmdUI->SetEnabled(true);
        spclip::SetText(cmdUI, "IDS_SPT_COPY_POINT", "SPT_Strings");
        return;
    }
    bool const can = SP_CopyPaste::CanCopy();
    cmdUI->SetEnabled(can);
    if (can)
        spclip::SetText(cmdUI, "IDS_DS_COPY_CELLS", "DS_Strings");
    else
        spclip::SetText(cmdUI, "IDS_SPT_COPY_NOTHING", "SPT_Strings");
}

void SP_ScenePlanningToolManager::updateCut(GUT_CmdUI* cmdUI)
{
    // Covers the point that may be removed. When this fails for a selected point, the test below
    // also fails, so the command is disabled and doesn't fall back to cutting levels.
    if (IsDeletePossible()) {
        cmdUI->SetEnabled(true);
        spclip::SetText(cmdUI, "IDS_SPT_CUT_POINT", "SPT_Strings");
        return;
    }
    // The first and last points of a path can be copied, never cut.
    bool const can = !spclip::IsPointSelection() && SP_CopyPaste::CanCut();
    cmdUI->SetEnabled(can);
    if (can)
        spclip::SetText(cmdUI, "IDS_DS_CUT_CELLS", "DS_Strings");
    else
        spclip::SetText(cmdUI, "IDS_SPT_CUT_NOTHING", "SPT_Strings");
}

void SP_ScenePlanningToolManager::updatePaste(GUT_CmdUI* cmdUI)
{
    // Starts from the disabled state and its text, so a branch changes them only when it finds
    // something to paste.
    bool can = false;
    char const* key = "IDS_SPT_PASTE_NOTHING";
    char const* table = "SPT_Strings";
    if (spclip::HasPointData()) {
        // Mirrors the choice made in paste. If the clipboard holds a point and the tool can't take
        // it, the command stays disabled even when SP_CopyPaste could paste levels, since paste
        // would try the point anyway.
        can = m_baseCurrentTool && m_baseCurrentTool->CanPerformPastePoint();
        if (can)
            key = "IDS_SPT_PASTE_POINT";
    } else if (SP_CopyPaste::CanPaste()) {
        can = true;
        key = "IDS_DS_PASTE_CELLS";
        table = "DS_Strings";
    }
    cmdUI->SetEnabled(can);
    spclip::SetText(cmdUI, key, table);
}

void SP_ScenePlanningToolManager::OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI)
{
    // Must make the same choice as OnEditPasteSpecial, or the command would be enabled for one
    // kind of data and act on the other.
    if (spclip::HasPointData())
        cmdUI->SetEnabled(m_baseCurrentTool && m_baseCurrentTool->CanPerformPastePoint());
    else
        cmdUI->SetEnabled(SP_CopyPaste::CanPaste());
}

void SP_ScenePlanningToolManager::OnUpdateEditPasteSpecialAgain(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(SP_CopyPaste::CanPaste());
}

// --- The parts of a pasted point ---------------------------------------------------------------------------------

namespace SP_ScenePlanningClipboard {

// Adds the command to the group, or does it at once as one step of the history.
void AddOrExecute(CAnimationSetObj* project, UT_ComplexCommand* group, std::unique_ptr<UT_Command> command)
{
    // A group takes ownership of the command and runs it later with its other parts. Without one,
    // the command is executed here through a borrowed pointer and destroyed when this function
    // returns.
    if (group) {
        group->AddCommand(std::move(command));
        return;
    }
    project->GetUndoRedoManager()->ExecuteCommand(command.get(),
                                                  UT_LoadString(UT_String("IDS_SPT_PASTE_POINT"), "SPT_Strings"));
}

// Cuts the fraction off towards zero, so 12.7 gives 12 and -0.5 gives 0. The functions of the peg
// are searched for keys at whole frames, while a path point can lie between them.
int WholeFrame(C3DFunctionPoint const* point)
{
    return static_cast<int>(std::trunc(point->GetFrame()));
}

} // namespace SP_ScenePlanningClipboard

void SP_ScenePlanningToolManager::PastePointMotion(UT_ComplexCommand* group, C3DPoint const& position,
                                                   SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg,
                                                   C3DFunctionPoint* point)
{
    // Does nothing when no axis is wanted or a pointer is missing, so no empty step reaches the
    // group or the history.
    if (!(spec.motionX || spec.motionY || spec.motionZ) || !peg || !point || !m_animationSet)
        return;
    // For example, a source path at x 2 with an offset of 3 was copied as 5. On a peg with an
    // offset of 1, the path gets 4, which shows at 5 again.
    AS_PegLevelObj::Attributes const& offsets = peg->GetAttributes();
    DC_UpdateSplinePointCommand::splinePointData_t data;
    data.keyNumber = point->GetPointNumber();
    // The copy added the source peg's offsets; taking this peg's off lands the point where the copied one showed.
    float const x = spec.motionX ? static_cast<float>(position.GetX() - offsets.offsetEW) : point->GetX();
    // An axis that isn't wanted keeps the point's own value. That value is already a path
    // coordinate, so no offset is taken off it.
    float const y = spec.motionY ? static_cast<float>(position.GetY() - offsets.offsetNS) : point->GetY();
    float const z = spec.motionZ ? static_cast<float>(position.GetZ() - offsets.offsetFB) : point->GetZ();
    // The move carries all three coordinates together, which is why the unwanted ones had to be
    // filled in above.
    data.position = C3DPoint(x, y, z);
    spclip::AddOrExecute(m_animationSet, group,
                         std::make_unique<DC_UpdateSplinePointCommand>(m_animationSet, peg->GetLevelId(),
                                                                       DC_UpdateSplinePointCommand::eMove, false, data,
                                                                       m_animationSet->GetCurrentDopeSheet()->GetId()));
}

void SP_ScenePlanningToolManager::PastePointMotionProperties(UT_ComplexCommand* group,
                                                             SP_SplinePointClipboardInfo const& info,
                                                             SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg,
                                                             C3DFunctionPoint* point)
{
    // A group is required here, unlike in the other parts: up to three commands can result, and
    // run singly they would become separate steps of the history.
    if (!group || !peg || !point || !m_animationSet)
        return;
    using Command = DC_UpdateSplinePointCommand;
    // Ties each flag of the spec to its command type and its copied value, so one loop can serve
    // all three.
    struct Part
    {
        bool wanted;
        Command::enSplinePointDataType kind;
        float value;
    };
    for (Part const& part :
         {Part{spec.tension, Command::eTension, info.tension},
          Part{spec.continuity, Command::eContinuity, info.continuity}, Part{spec.bias, Command::eBias, info.bias}}) {
        if (!part.wanted)
            continue;
        // Each command gets fresh data, so nothing from one part carries over into the next.
        Command::splinePointData_t data;
        data.keyNumber = point->GetPointNumber();
        data.value = part.value;
        group->AddCommand(std::make_unique<Command>(m_animationSet, peg->GetLevelId(), part.kind, false, data,
                                                    m_animationSet->GetCurrentDopeSheet()->GetId()));
    }
}

void SP_ScenePlanningToolManager::PastePointPivot(UT_ComplexCommand* group, C3DPoint const& pivot,
                                                  SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg,
                                                  C3DFunctionPoint* point)
{
    if (!spec.pivotPoint || !peg || !point || !m_animationSet)
        return;
    // Two frame counts are in use. Keys are looked up by the frame within the path, while the
    // command takes the frame with the peg's start added: a point at 12.7 on a peg starting at 5
    // is looked up at 12 and sent as 17.
    int const frame = spclip::WholeFrame(point);
    C3DFunction* pivotPath = peg->GetPegCommon()->GetAttributes().pivotPath.Get();
    DC_UpdateSplineCommand::unSplineData_t data;
    data.keyNumber = pivotPath ? pivotPath->GetKeyPointNumber(frame) : -1;
    data.frame = frame + peg->GetStartFrame();
    // The pivot goes over as it was copied. FromPoint added no peg offsets to it, so none are
    // taken off.
    data.pivot = pivot;
    spclip::AddOrExecute(m_animationSet, group,
                         std::make_unique<DC_UpdateSplineCommand>(m_animationSet, peg->GetLevelId(),
                                                                  DC_UpdateSplineCommand::ePivot, data,
                                                                  m_animationSet->GetCurrentDopeSheet()->GetId()));
}

void SP_ScenePlanningToolManager::PastePointRotation(UT_ComplexCommand* group, float rotation,
                                                     SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg,
                                                     C3DFunctionPoint* point)
{
    if (!spec.rotation || !peg || !point || !m_animationSet)
        return;
    int const frame = spclip::WholeFrame(point);
    DC_UpdateSplineCommand::unSplineData_t data;
    // Uses the rotation key at this frame if there is one, so pasting twice at the same point
    // updates that key.
    data.keyNumber = spclip::KeyAt(peg->GetPegCommon()->GetAttributes().rotationAngle.Get(), frame);
    data.frame = frame + peg->GetStartFrame();
    data.value = rotation;
    spclip::AddOrExecute(m_animationSet, group,
                         std::make_unique<DC_UpdateSplineCommand>(m_animationSet, peg->GetLevelId(),
                                                                  DC_UpdateSplineCommand::eRotation, data,
                                                                  m_animationSet->GetCurrentDopeSheet()->GetId()));
}

void SP_ScenePlanningToolManager::PastePointScale(UT_ComplexCommand* group, float scaleEW, float scaleNS,
                                                  SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg,
                                                  C3DFunctionPoint* point)
{
    if (!(spec.scaleX || spec.scaleY) || !peg || !point || !m_animationSet)
        return;
    int const frame = spclip::WholeFrame(point);
    AS_CommonPegLevel::Attributes& functions = peg->GetPegCommon()->GetAttributes();
    DC_UpdateSplineCommand::unSplineData_t data;
    data.frame = frame + peg->GetStartFrame();
    // Both key numbers are looked up even when one axis is wanted; the command type chosen below
    // says which of them counts.
    data.nsKeyNumber = spclip::KeyAt(functions.scaleNS.Get(), frame);
    data.ewKeyNumber = spclip::KeyAt(functions.scaleEW.Get(), frame);
    if (spec.scaleX)
        data.ewValue = scaleEW;
    if (spec.scaleY)
        data.nsValue = scaleNS;
    // The test at the top ensures that at least one flag is set, so the last case can only mean
    // scaleY alone. Both flags give one command for the two axes, so they stay a single step when
    // there is no group.
    DC_UpdateSplineCommand::enSplineDataType const type = spec.scaleX && spec.scaleY
                                                              ? DC_UpdateSplineCommand::eBothScales
                                                          : spec.scaleX ? DC_UpdateSplineCommand::eScaleEW
                                                                        : DC_UpdateSplineCommand::eScaleNS;
    spclip::AddOrExecute(m_animationSet, group,
                         std::make_unique<DC_UpdateSplineCommand>(m_animationSet, peg->GetLevelId(), type, data,
                                                                  m_animationSet->GetCurrentDopeSheet()->GetId()));
}
