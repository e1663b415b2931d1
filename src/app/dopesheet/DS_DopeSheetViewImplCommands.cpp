// The controller's commands on cells, exposure and elements: each turns the global cell iterator into one command
// and files it on the project's undo list under its label.
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_CellDialogs.h"
#include "app/dopesheet/DS_DialogSupport.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_ElementDialogs.h"
#include "app/dopesheet/DS_SelectedLevels.h"
#include "app/dopesheet/DS_ValidateDrawingsDlg.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_EffectCommand.h"
#include "document/commands/DC_LevelCommand.h"
#include "document/commands/DC_MediaCommand.h"
#include "document/commands/DC_SoundCommand.h"
#include "document/commands/DC_TemplateCommand.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "graphics/color/CM_Color.h"
#include "uikit/widgets/UI_ColorPickerService.h"

#include <algorithm>
#include <memory>

namespace DS_DopeSheetViewImplCommandsParts {

// Every column number in this file is an index within this one group, so selections, positions and
// lookups in the composition order must all be built with it to mean the same column.
constexpr AS_COVisIdx::eVisGroup kGroup = AS_COVisIdx::kExposureGroup;

// A null key gives an empty text instead of a lookup. RenameCaptionKey relies on that for the
// kinds it has no caption for.
UT_String Label(const char* key)
{
    return key ? DS_DialogSupport::LoadText(key) : UT_String();
}

// Read afresh on each call and may be null, so callers that use the project directly, outside Run,
// have to test it first.
CAnimationSetObj* Project()
{
    return CAnimationSetObj::s_pAS;
}

// Without a project or a current scene the answer is a default-made id, so the commands below can
// still be given one. RunLabelled then refuses to execute when the project is missing.
AS_DopeSheetId SceneId()
{
    const CDopeSheetObj* scene = Project() ? Project()->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

// Returned by value: the methods below reselect and reposition this copy for their command while
// the user's own selection stays where it is. Only GlobalToTopLeft moves the shared iterator.
AS_DopeSheetCellIterator Global()
{
    return AS_DopeSheetCellIterator(AS_GlobalCellIteratorObservable);
}

// Levels that hold their cells by name: drawing levels (vector and bitmap) and media-link levels.
bool IsNamedCellLevel(const AS_DopeSheetLevelObj* level)
{
    // A null level gives false, because dynamic_cast of a null pointer is null. Callers therefore
    // pass the current level without testing it.
    return dynamic_cast<const AS_DrawingLevelObj*>(level) || dynamic_cast<const AS_MediaLinkLevelObj*>(level);
}

// The length of the run of equal cells holding the frame; the frame moves to the run's first frame.
int ExposureOf(AS_DopeSheetLevelObj* level, int& frame)
{
    if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level))
        return drawings->GetCurrentExposure(frame);
    if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return media->GetCurrentExposure(frame);
    // Other kinds, and a null level, have no runs: the answer is 0 and the frame is left as it
    // came. RemoveExposure counts on that 0 to do nothing.
    return 0;
}

// Both ends are inclusive, so passing the same frame twice asks about a single frame. The list
// stays empty for a level of another kind or a null one, and the exposure methods take an empty
// list as a sign to file nothing.
std::vector<int> TimingOf(AS_DopeSheetLevelObj* level, int from, int to)
{
    std::vector<int> lengths;
    if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level))
        drawings->GetRangeTiming(from, to, lengths);
    else if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        media->GetRangeTiming(from, to, lengths);
    return lengths;
}

// Moves the global position to the selection's top-left cell, telling no one.
void GlobalToTopLeft()
{
    // This works on the shared iterator, not on a copy, so a Global() taken afterwards starts at
    // the top-left cell. One taken earlier keeps the old position, which makes the order of the
    // two calls matter.
    AS_GlobalCellIteratorObservable.TopLeft();
}

// A copy of the global iterator with the single cell selected and current.
AS_DopeSheetCellIterator OneCell(int frame, int column)
{
    AS_DopeSheetCellIterator cells = Global();
    // The selection runs top, left, bottom, right. The current position is separate state and is
    // set with it, since commands may read either of them.
    cells.SetSelection(kGroup, frame, column, frame, column);
    cells.SetCurrentPos(frame, AS_COVisIdx(kGroup, column));
    return cells;
}

// The answer can be -1, which RenameCell takes to mean that there is no column to work on.
int CurrentColumn(const AS_CellIterator& cells)
{
    return cells.GetCurrentLevelIdx(kGroup).GetIndex();
}

// The composition-order entry shown in the column; -1 when none.
int EntryOfColumn(int column)
{
    // Entries and columns are counted differently, because a hidden level keeps its entry but has
    // no column. With the entries A, B (hidden) and C, column 1 shows C, which is entry 2.
    const CDopeSheetObj* scene = Project() ? Project()->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetSPCompositionOrder()->ToEntryIdx(AS_COVisIdx(kGroup, column)) : -1;
}

// The key serves twice in DopeSheetRenameLevel: its text is the title of the dialog and the label
// of the undo entry. For any other kind both are empty.
const char* RenameCaptionKey(const AS_DopeSheetLevelObj& level)
{
    switch (level.GetType()) {
    case kVectorLevelType:
        return "IDS_RENAME_DRAWING_ELEMENT";
    case kBitmapLevelType:
        return "IDS_RENAME_IMAGE_ELEMENT";
    case kSoundLevelType:
        return "IDS_RENAME_SOUND_ELEMENT";
    case kMediaLinkLevelType:
        return "IDS_RENAME_MEDIA_ELEMENT";
    default:
        return nullptr;
    }
}

// Kinds the add-element command knows; anything else is refused before a command is made.
bool IsAddableLevelType(int type)
{
    // The first test leans on the order of the level type enumeration: any kind placed between the
    // vector and media-link values is accepted here. Effects are tested by themselves.
    return (type >= kVectorLevelType && type <= kMediaLinkLevelType) || type == kEffectLevelType;
}

// Pegs, cameras and effects have no column in the exposure sheet: the user is told where they went.
void WarnIfNotInSheet(int type)
{
    if (type == kPegLevelType || type == kCameraLevelType || type == kEffectLevelType)
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), Label("IDS_NEW_ELEM_WARN"));
}

} // namespace DS_DopeSheetViewImplCommandsParts

// --- plumbing ---

bool DS_DopeSheetViewImpl::RunLabelled(UT_Command* command, const UT_String& label)
{
    // Ownership is taken before anything is tested, so the command is deleted on every path, also
    // when there is no project and nothing executes. Callers can pass a fresh command and must not
    // touch it afterwards. The answer is false when there is no project.
    std::unique_ptr<UT_Command> owned(command);
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    return project && project->GetUndoRedoManager()->ExecuteCommand(owned.get(), label);
}

bool DS_DopeSheetViewImpl::Run(UT_Command* command, const char* labelKey)
{
    return RunLabelled(command, DS_DopeSheetViewImplCommandsParts::Label(labelKey));
}

QWidget* DS_DopeSheetViewImpl::DialogParent() const
{
    // Null until SetView has been called; a dialog opened before that has no parent window.
    return m_view;
}

void DS_DopeSheetViewImpl::SetDragCells(const AS_CellIterator& cells)
{
    // A copy is kept because the global selection can change while the drag goes on. The next call
    // replaces it.
    m_dragCells = std::make_unique<AS_CellIterator>(cells);
}

// --- cells ---

void DS_DopeSheetViewImpl::DopeSheetDeleteCell(bool globalCells, const DD_DropMode& mode)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Without this test the line below would dereference an empty pointer when no drag has
    // recorded its cells.
    if (!globalCells && !m_dragCells)
        return;
    // Both arms yield a copy of the plain iterator type, so the command works on a fixed set of
    // cells whatever happens to the global selection or the drag cells later.
    const AS_CellIterator cells = globalCells ? AS_CellIterator(parts::Global()) : *m_dragCells;
    Run(new DC_RemoveCellsCommand(parts::Project(), true, cells, mode, parts::SceneId(), -1), "IDS_DELETE_CELLS");
}

void DS_DopeSheetViewImpl::DopeSheetClearCell()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    // The removal mode is set over whatever the clipboard default holds: the cells are emptied
    // where they stand and those below keep their frames. DopeSheetDeleteCell leaves that choice
    // to its caller.
    mode.m_removeMode = DD_DropMode::eEmptyInPlace;
    Run(new DC_RemoveCellsCommand(parts::Project(), true, parts::Global(), mode, parts::SceneId(), -1),
        "IDS_DS_CLEAR_CELL");
}

void DS_DopeSheetViewImpl::DopeSheetClearDrawing()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    Run(new DC_ClearDrawingCommand(parts::Project(), true, parts::Global(), parts::SceneId()), "IDS_CLEAR_DRAWING");
}

void DS_DopeSheetViewImpl::Cut()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Starts from a default-made mode, not from the clipboard default that Copy uses, and sets
    // only the removal. Copying and emptying are one command, hence one undo step.
    DD_DropMode mode;
    mode.m_removeMode = DD_DropMode::eEmptyInPlace;
    Run(new DC_CutCommand(parts::Project(), true, parts::Global(), mode, parts::SceneId()), "IDS_EDIT_CUT");
}

void DS_DopeSheetViewImpl::Copy()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Copy does not go through Run, so it has to make the project test that RunLabelled makes for
    // the other commands.
    if (!parts::Project())
        return;
    // Copying changes nothing in the scene: no undo step.
    DC_CopyCommand copy(parts::Project(), true, parts::Global(), DD_DropMode::GetClipBoardDefault(), parts::SceneId());
    // Execute hands back a command that the caller owns. It is held here just to be deleted, and
    // is not filed on the undo list.
    std::unique_ptr<UT_Command> none(copy.Execute());
}

bool DS_DopeSheetViewImpl::Paste(bool newObject)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    if (!parts::Project())
        return false;
    // The pasted cells replace what lies at the target and do not push it down.
    DD_DropMode mode(DD_DropMode::eOverwrite);
    mode.m_drawingMode = newObject ? 0 : 2;
    unsigned frames = 0;
    unsigned columns = 0;
    // The call receives the global iterator itself and not a copy, unlike the commands filed
    // through Run. Its answer goes straight back to the caller.
    return DC_ClipBoardInfo::PasteFromClipboard(parts::Project(), AS_GlobalCellIteratorObservable, mode, true, frames,
                                                columns);
}

void DS_DopeSheetViewImpl::CreateCycle(int count)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Silently does nothing outside cell columns or when the selection holds no cells. The count
    // is passed on as given, so its range is up to the caller.
    if (!IsCellLevelColumn() || !SelectionWithCells())
        return;
    Run(new DC_CycleCommand(parts::Project(), parts::Global(), parts::SceneId(), count), "IDS_DS_CREATE_CYCLE");
}

// Answers whether all drawings in the selection share one lock state, and puts the state of the
// first one found in locked. A selection without drawings counts as uniform and unlocked.
bool DS_DopeSheetViewImpl::CheckLockSelection(bool& locked) const
{
    const AS_DopeSheetCellIterator cells = DS_DopeSheetViewImplCommandsParts::Global();
    locked = false;
    bool first = true;
    bool uniform = true;
    DS_DopeSheetViewImplParts::ForEachSelectedLevel(cells, [&](AS_DopeSheetLevelObj& level) {
        const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(&level);
        // The test on drawings sits in the loop condition, so a level of another kind runs no turn
        // at all and has no say in the result.
        for (int frame = cells.GetTopFrame(); drawings && frame <= cells.GetBottomFrame(); ++frame) {
            const AS_DopeSheetDrawingObj* drawing = drawings->GetDrawing(unsigned(frame));
            if (!drawing)
                continue;
            // The flag lives outside the lambda, so the first drawing is the reference for every
            // column and not just its own. With locked, empty, unlocked in three frames, the first
            // sets true, the empty one is skipped and the third differs: the answer is false and
            // locked stays true.
            if (first)
                locked = drawing->IsDrawingLocked(), first = false;
            else if (drawing->IsDrawingLocked() != locked)
                return uniform = false;
        }
        // True asks for the next level, while the false above ends the walk. Nothing in the lambda
        // sets uniform back to true, so one mismatch settles the answer.
        return true;
    });
    return uniform;
}

void DS_DopeSheetViewImpl::LockDrawing()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    bool locked = false;
    // The answer about uniformity is dropped on purpose: only the first drawing's state counts. A
    // selection that starts with a locked drawing and goes on with unlocked ones is unlocked as a
    // whole, and one without drawings asks for a lock.
    CheckLockSelection(locked);
    const bool lock = !locked;
    Run(new DC_LockDrawingCommand(parts::Project(), true, lock, AS_CellIterator(parts::Global()), parts::SceneId()),
        lock ? "IDS_DS_LOCK" : "IDS_DS_UNLOCK");
}

void DS_DopeSheetViewImpl::InsertCells(const DD_DropMode& mode, unsigned count, bool before, bool named)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    AS_DopeSheetCellIterator cells = parts::Global();
    if (!before) {
        // The column is saved first because the position is set again below, after the selection
        // has changed.
        const AS_COVisIdx current = cells.GetCurrentLevelIdx(cells.GetSelectionGroup());
        // The arguments are read from the old selection before the call changes it, and both ends
        // move down by one. Frames 5 to 7 become 6 to 8, and the top frame read below is then 6,
        // so the new cells go in right after frame 5 and not after frame 7.
        cells.SetSelection(cells.GetSelectionGroup(), cells.GetTopFrame() + 1, cells.GetLeftIdx().GetIndex(),
                           cells.GetBottomFrame() + 1, cells.GetRightIdx().GetIndex());
        // The cells go in at the position: after the selection's top frame.
        cells.SetCurrentPos(cells.GetTopFrame(), current);
    }
    // The same flag tells the command whether to make named cells and picks the label, so the undo
    // text matches what was done.
    Run(new DC_CreateCellsCommand(parts::Project(), true, count, named, cells, mode, parts::SceneId()),
        named ? "IDS_CREATE_NAMED_CELL" : "IDS_ADD_EMPTY_CELL");
}

void DS_DopeSheetViewImpl::DopeSheetCreateNamedCell(const DD_DropMode& mode, unsigned count, bool before)
{
    InsertCells(mode, count, before, true);
}

void DS_DopeSheetViewImpl::DopeSheetAddEmptyCell(const DD_DropMode& mode, unsigned count, bool before)
{
    InsertCells(mode, count, before, false);
}

void DS_DopeSheetViewImpl::DopeSheetAddFrame(unsigned count, int frame, bool after)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // The count is converted to int before 1 is taken off, because an unsigned 0 would wrap to a
    // huge number. Four columns give 3; none gives -1, which the maximum turns into 0.
    const int last = std::max(0, int(GetVisibleNumber()) - 1);
    AS_DopeSheetCellIterator cells = parts::Global();
    // The user's selection is replaced in the copy by one frame across all visible columns, so the
    // frames are added to the whole sheet and the columns stay in step with each other.
    cells.SetSelection(parts::kGroup, frame, 0, frame, last);
    cells.SetCurrentPos(frame, AS_COVisIdx(parts::kGroup, 0));
    // The maximum keeps a negative frame from wrapping in the conversion to unsigned. The insert
    // mode is fixed here: existing cells make room and are not overwritten.
    Run(new DC_AddFramesCommand(parts::Project(), true, count, unsigned(std::max(0, frame)), cells, after,
                                DD_DropMode(DD_DropMode::eInsert), parts::SceneId()),
        "IDS_ADD_EMPTY_CELL");
}

void DS_DopeSheetViewImpl::RenameCell(const UT_String& name, bool wholeExposure)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetCellIterator cells = parts::Global();
    // Sound columns have no drawings. Their cells carry a lip-sync name per frame, so they take a
    // command of their own, which is given both the present name and the new one.
    if (const AS_SoundLevel* sound = cells.GetCurrentSoundLevelPtr()) {
        UT_String present;
        sound->GetLipSyncName(cells.GetCurrentFrame(), present);
        Run(new DC_SetLipSyncNameCommand(parts::Project(), true, cells, present, name, parts::SceneId()),
            "IDS_DS_CHANGE_CELL_LABEL");
        return;
    }
    const AS_DopeSheetDrawingObj* drawing = cells.GetDrawing();
    // An empty cell counts as having an empty name, which the test below depends on.
    const UT_String present = drawing ? drawing->GetNameSuffix() : UT_String();
    const int column = parts::CurrentColumn(cells);
    // Three cases file nothing: clearing the name of a cell that has one, having no column, and a
    // name that differs from the present one in case alone, such as "a" and "A". An empty name on
    // an empty cell falls under the last, as the two compare equal.
    if ((name.empty() && !present.empty()) || column == -1 || name.compare_nocase(present) == 0)
        return;
    // Only the current cell is handed over, even when more are selected. Whether the rest of its
    // exposure follows is decided by the flag.
    Run(new DC_ReLabelCellCommand(parts::Project(), true, parts::OneCell(cells.GetCurrentFrame(), column), name,
                                  parts::SceneId(), wholeExposure),
        "IDS_DS_CHANGE_CELL_LABEL");
}

void DS_DopeSheetViewImpl::DopeSheetRenameCell()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetCellIterator cells = parts::Global();
    // Unlike RenameCell, this renames the drawing itself, addressed by its id within its level. It
    // therefore needs a real drawing on a drawing level, and does nothing on empty, sound or media
    // cells.
    AS_DopeSheetDrawingObj* drawing = cells.GetDrawing();
    AS_DrawingLevelObj* level = cells.GetCurrentDrawingLevelPtr();
    if (!drawing || !level)
        return;
    const UT_String present = drawing->GetNameSuffix();
    CRenameCellDlg dialog(level->GetType() != kBitmapLevelType, DialogParent());
    dialog.SetName(present);
    if (dialog.Exec() != 1)
        return;
    const UT_String name = dialog.GetName();
    if (name == present)
        return;
    // A name under which the level already finds a drawing is refused with a message, before any
    // command is made, so that two drawings of a level do not end up with the same name.
    if (level->GetDrawing(name)) {
        UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                      UT_FormatMessage(parts::Label("IDS_CONTAIN_DRAWING"), present));
        return;
    }
    Run(new DC_RenameDrawingCommand(parts::Project(), true, cells.GetDopeSheet()->GetId(), level->GetLevelId(),
                                    drawing->GetDrawingId(), name, cells, parts::SceneId()),
        "IDS_RENAME_DRAWING");
}

// --- exposure ---

int DS_DopeSheetViewImpl::GetCurrentExposure()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Asking for the exposure has a side effect: the global position moves to the top of the
    // selection, which is why this overload is not const. DopeSheetAddExposure, AddExposure and
    // RemoveExposure rely on it for the position they read next.
    parts::GlobalToTopLeft();
    int frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    return parts::ExposureOf(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), frame);
}

int DS_DopeSheetViewImpl::GetCurrentExposure(int, int frame, int& start) const
{
    // The frame goes in and the start of its run comes out. For a run of four cells from frame 8,
    // asking at frame 10 answers 4 and sets start to 8. This overload leaves the global position
    // alone, and takes the current level whatever column is passed.
    start = frame;
    return DS_DopeSheetViewImplCommandsParts::ExposureOf(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), start);
}

void DS_DopeSheetViewImpl::UpdateSetExposureTo(bool& available, bool& oneCell) const
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    available = oneCell = false;
    const AS_DopeSheetCellIterator cells = parts::Global();
    AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    if (!parts::IsNamedCellLevel(level))
        return;
    // Available as soon as any cell from frame 0 down to the top of the selection is filled,
    // because SetExposureTo searches upwards for a drawing to extend. With a drawing at frame 2
    // and the selection at frame 6, available is true and oneCell is false.
    available = !level->IsEmpty(0, cells.GetTopFrame());
    oneCell = available && !level->IsEmpty(cells.GetTopFrame(), cells.GetTopFrame()) && cells.IsOneCellSelection();
}

void DS_DopeSheetViewImpl::DopeSheetAddExposure(int frames)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // This has to come before the copy of the global iterator below: it moves the position to the
    // top of the selection, and the copy must start there.
    const int present = GetCurrentExposure();
    // A negative number means that the user is to be asked, starting from the present exposure.
    // Cancelling leaves the scene as it is.
    if (frames < 0) {
        CExposureDialog dialog(DialogParent());
        dialog.SetFrames(present);
        if (dialog.Exec() != 1)
            return;
        frames = dialog.GetFrames();
    }
    const AS_DopeSheetCellIterator cells = parts::Global();
    const int frame = cells.GetCurrentFrame();
    std::vector<int> timing = parts::TimingOf(cells.GetCurrentLevelPtr(), frame, frame);
    if (timing.empty())
        return;
    // The row count includes both ends: frames 3 to 6 make 4.
    Run(new DC_RestoreTimingCommand(parts::Project(), true, false, frames, timing,
                                    cells.GetBottomFrame() - cells.GetTopFrame() + 1, cells, parts::SceneId()),
        "IDS_CHANGE_EXPOSURE");
}

void DS_DopeSheetViewImpl::SetExposureTo()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // The position must be at the top-left before the copy is taken, so that the level read below
    // is that of the selection's left column.
    parts::GlobalToTopLeft();
    AS_DopeSheetCellIterator cells = parts::Global();
    AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    if (!parts::IsNamedCellLevel(level))
        return;
    int b = cells.GetTopFrame();
    bool oneCell = false;
    if (cells.SelectionWithCells()) {
        oneCell = cells.IsOneCellSelection();
    } else {
        // An empty selection extends the drawing above it.
        while (b >= 0 && level->IsEmpty(b, b))
            --b;
        // Nothing is filled from the selection up to frame 0, so there is no drawing to extend.
        if (b < 0)
            return;
    }
    int c = cells.GetBottomFrame();
    int start = b;
    // Moves start back to the first frame of the run; the length is counted from there. With a run
    // on frames 2 to 4 and an empty selection on 7 to 9, the search stops at 4, start becomes 2,
    // the end is 9 and the new length is 8.
    parts::ExposureOf(level, start);
    if (oneCell) {
        DS_ExtendExposureDlg dialog(start, DialogParent());
        // The dialog counts frames from 1 and the code from 0: an end at frame 9 is shown as 10,
        // and an entry of 12 comes back as 11.
        dialog.SetFrame(c + 1);
        if (dialog.Exec() != 1)
            return;
        c = dialog.GetFrame() - 1;
    }
    // An end above the start of the run would give a length of zero or less.
    if (c < start)
        return;
    const int column = parts::CurrentColumn(cells);
    // The copy is narrowed to the current column and stretched from the start of the run to the
    // new end. The user's selection keeps its own extent.
    cells.SetSelection(parts::kGroup, start, column, c, column);
    cells.SetCurrentPos(start, AS_COVisIdx(parts::kGroup, column));
    std::vector<int> timing = parts::TimingOf(level, start, start);
    Run(new DC_RestoreTimingCommand(parts::Project(), true, true, c - start + 1, timing, 1, cells, parts::SceneId()),
        "IDS_CHANGE_EXPOSURE");
}

void DS_DopeSheetViewImpl::ChangeExposureOfOne(int length, const char* labelKey)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetCellIterator global = parts::Global();
    // Reduces the work to the current cell, however many are selected. The position must already
    // be at the top of the selection, which the callers ensure by calling GetCurrentExposure
    // first.
    const AS_DopeSheetCellIterator cells = parts::OneCell(global.GetCurrentFrame(), parts::CurrentColumn(global));
    std::vector<int> timing =
        parts::TimingOf(global.GetCurrentLevelPtr(), global.GetCurrentFrame(), global.GetCurrentFrame());
    if (timing.empty())
        return;
    Run(new DC_RestoreTimingCommand(parts::Project(), true, false, length, timing, 1, cells, parts::SceneId()),
        labelKey);
}

void DS_DopeSheetViewImpl::AddExposure()
{
    if (!IsCellLevelColumn() || !SelectionWithCells())
        return;
    // The argument is evaluated before the call begins, so the position has moved by the time
    // ChangeExposureOfOne copies the global iterator. An exposure of 3 becomes 4.
    ChangeExposureOfOne(GetCurrentExposure() + 1, "IDS_ADD_EXPOSURE");
}

void DS_DopeSheetViewImpl::RemoveExposure()
{
    if (!IsCellLevelColumn() || !SelectionWithCells())
        return;
    const int exposure = GetCurrentExposure();
    // An exposure of 1 is left alone, so shortening cannot remove the cell altogether.
    if (exposure - 1 >= 1)
        ChangeExposureOfOne(exposure - 1, "IDS_REMOVE_EXPOSURE");
}

void DS_DopeSheetViewImpl::DragExposureCallBack(int column, long frame, int, long endFrame)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    AS_DopeSheetCellIterator global = parts::Global();
    AS_DopeSheetLevelObj* level = global.GetCurrentLevelPtr();
    // Only drawing levels can be dragged this way, while SetExposureTo takes media links as well.
    if (!dynamic_cast<AS_DrawingLevelObj*>(level) || !global.SelectionWithCells())
        return;
    int start = int(frame);
    // The run is measured on the current level while the cell below is built from the column
    // passed in, so the dragged column must be the current one. The call also moves start to the
    // first frame of the run, wherever in it the drag began.
    const int exposure = parts::ExposureOf(level, start);
    const AS_DopeSheetCellIterator cells = parts::OneCell(start, column);
    if (!cells.SelectionWithCells() || !cells.IsOneCellSelection())
        return;
    // Counted from the start of the run with both ends included: a run from frame 4 dragged to
    // frame 9 becomes 6 long. Dragging above the start stops at 1, so the cell keeps at least one
    // frame.
    const int length = endFrame >= start ? int(endFrame) - start + 1 : 1;
    // Letting go where the run already ends files no undo entry.
    if (length == exposure)
        return;
    std::vector<int> timing = parts::TimingOf(level, global.GetCurrentFrame(), global.GetCurrentFrame());
    Run(new DC_RestoreTimingCommand(parts::Project(), true, false, length, timing, 1, cells, parts::SceneId()),
        "IDS_CHANGE_EXPOSURE");
}

// --- notes, media and templates ---

UT_String DS_DopeSheetViewImpl::GetCellAnnotation(int column, int row) const
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    // The column counts visible levels only. Without a scene, or for a level that is neither
    // drawing nor media, the note is empty.
    const AS_DopeSheetLevelObj* level =
        scene ? scene->GetSPCompositionOrder()->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, column) : nullptr;
    if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(level))
        return drawings->GetCellAnnotation(row);
    if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return media->GetMediaAnnotation(row);
    return {};
}

void DS_DopeSheetViewImpl::InsertCellAnnotation()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    if (!m_grid)
        return;
    DS_AnnotationDlg dialog(DialogParent());
    // The present note is looked up at the grid's current cell, while the command below works from
    // the global iterator. The two have to stand on the same cell for the dialog to show the note
    // it replaces.
    dialog.SetAnnotation(GetCellAnnotation(m_grid->currentIndex().column(), m_grid->currentIndex().row()));
    if (dialog.Exec() != 1)
        return;
    Run(new DC_ModifyCellNoteCommand(parts::Project(), dialog.GetAnnotation(), parts::Global(), parts::SceneId()),
        "IDS_DS_MOD_CELL_NOTE");
}

bool DS_DopeSheetViewImpl::CanExtendMedia() const
{
    const AS_DopeSheetCellIterator cells = DS_DopeSheetViewImplCommandsParts::Global();
    const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(cells.GetCurrentLevelPtr());
    // Asks about the same stretch that MediaExtend would extend, its first frame and its number of
    // rows, so the two must be changed together. Frames 4 to 6 are passed as 4 and 3.
    return media &&
           media->GetMediaSequenceUnderSeq(cells.GetTopFrame(), cells.GetBottomFrame() - cells.GetTopFrame() + 1);
}

void DS_DopeSheetViewImpl::MediaExtend()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetCellIterator cells = parts::Global();
    auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(cells.GetCurrentLevelPtr());
    if (!media || !parts::Project())
        return;
    // The inverse records the level as it stands, before the extension.
    auto inverse = std::make_unique<DC_MediaCommand>(parts::Project(), true, cells, parts::SceneId());
    // The level is changed directly and not through Run. When it refuses, the recorded inverse is
    // simply destroyed and no undo entry appears.
    if (!media->ExtendSequenceUnderSeq(cells.GetTopFrame(), cells.GetBottomFrame() - cells.GetTopFrame() + 1))
        return;
    parts::Project()->GetUndoRedoManager()->AddUndo(std::move(inverse), parts::Label("IDS_DS_RESET_MEDIA"));
    // As no command did the work, the timing notification has to be sent from here; the grid
    // follows notifications and would otherwise keep showing the old timing.
    parts::Project()->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged, cells);
}

void DS_DopeSheetViewImpl::UpdateDrawingsFromTemplate()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetCellIterator cells = parts::Global();
    // An empty selection has no columns to compare with a template.
    if (!parts::Project() || cells.IsEmptySelection())
        return;
    AS_COVisIdxCol columns;
    for (int column = cells.GetLeftIdx().GetIndex(); column <= cells.GetRightIdx().GetIndex(); ++column)
        columns.push_back(AS_COVisIdx(cells.GetLeftIdx().GetGroup(), column));
    DC_UpdateFromTemplate update(parts::Project(), cells, columns);
    DD_DrawingUpdateInfoCol infos;
    // The work goes in two passes. This one collects the changed drawings, the dialog lets the
    // user authorise them one by one, and Update then acts on the same records. Cancelling in
    // between stops before Update has run.
    update.CheckChangedDrawings(infos);
    DS_ValidateDrawingsDlg dialog(infos, DialogParent());
    if (dialog.Exec() != 1)
        return;
    // With nothing authorised there is nothing to update, and nothing to undo.
    const auto& records = infos.GetInfos();
    if (std::none_of(records.begin(), records.end(), [](const auto& info) { return info.m_authorisation != 0; }))
        return;
    // Update makes the change at once and hands back the command that reverses it, so it is added
    // to the undo list and not executed. A null answer adds no entry.
    std::unique_ptr<UT_Command> inverse(update.Update(infos, dialog.GetUpdateColor()));
    if (inverse)
        parts::Project()->GetUndoRedoManager()->AddUndo(std::move(inverse), parts::Label("IDS_DS_UPDATE_DRAWING_CMD"));
}

// --- elements ---

void DS_DopeSheetViewImpl::DopeSheetAddLevel(unsigned count, const UT_String& name, int type, int duration)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    if (!parts::IsAddableLevelType(type))
        return;
    const AS_DopeSheetCellIterator cells = parts::Global();
    // The warning below waits for success, so the user is not told where an element went when none
    // was made. The current column is passed as the place for the new one.
    if (!Run(new DC_CreateLevelCommand(parts::Project(), true, count, name, AS_DopeSheetLevelType(type),
                                       cells.GetCurrentLevelIdx(parts::kGroup), duration, parts::SceneId()),
             "IDS_ADD_ELEMENT"))
        return;
    parts::WarnIfNotInSheet(type);
}

void DS_DopeSheetViewImpl::DopeSheetAddFxLevel(unsigned count, const UT_String& name, int effectType, int)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // The position is fixed at column 0 and does not follow the current column, since an effect
    // has no column of its own in the sheet.
    if (!Run(new DC_CreateEffectCommand(parts::Project(), true, name, int(count), effectType,
                                        AS_COVisIdx(parts::kGroup, 0), parts::SceneId()),
             "IDS_DS_CREATE_EFFECT"))
        return;
    parts::WarnIfNotInSheet(kEffectLevelType);
}

void DS_DopeSheetViewImpl::DopeSheetDeleteElement()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!level || !scene)
        return;
    // The list holds the id and not the pointer, as the level may no longer be there once the
    // command has run.
    const std::vector<DopeSheetLevelId> list{level->GetLevelId()};
    // The scene has the last word on whether the element may go. A refusal files nothing and shows
    // no message.
    if (!scene->CanDeleteLevelList(list))
        return;
    Run(new DC_RemoveLevelCommand(parts::Project(), true, parts::SceneId(), list), "IDS_DELETE_ELEMENT");
}

void DS_DopeSheetViewImpl::CloneColumn()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetCellIterator cells = parts::Global();
    if (!cells.GetCurrentLevelPtr())
        return;
    Run(new DC_CloneLevelCommand(parts::Project(), true, cells, parts::SceneId(), cells.GetCurrentLevelId()),
        "IDS_DS_CLONE_ELEMENT");
}

void DS_DopeSheetViewImpl::HideShowColumn(const std::vector<DopeSheetLevelId>& levels, bool show,
                                          const UT_String& label)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Levels are named by id and not by column, because a hidden level has no column to name it
    // by. That lets one command serve both hiding and showing.
    RunLabelled(new DC_ShowLevelCommand(parts::Project(), true, levels, show, parts::Global(), parts::SceneId()),
                label);
}

void DS_DopeSheetViewImpl::HideCurrent()
{
    const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (level)
        HideShowColumn({level->GetLevelId()}, false, DS_DopeSheetViewImplCommandsParts::Label("IDS_HIDE_ELEMENT"));
}

void DS_DopeSheetViewImpl::HideAllOthers()
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    const AS_DopeSheetLevelObj* current = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (!scene || !current)
        return;
    std::vector<DopeSheetLevelId> others;
    const AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // The whole list is gathered before the command runs, because hiding a level shifts the
    // numbers of the columns after it.
    for (int column = 0; column < int(GetVisibleNumber()); ++column) {
        const AS_DopeSheetLevelObj* level = order->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, column);
        if (level && level != current)
            others.push_back(level->GetLevelId());
    }
    HideShowColumn(others, false, DS_DopeSheetViewImplCommandsParts::Label("IDS_DS_HIDE_ALL_OTHERS"));
}

void DS_DopeSheetViewImpl::ShowAll()
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!scene)
        return;
    const AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    std::vector<DopeSheetLevelId> hidden;
    // Walks the entries and not the columns: a hidden level is found only there.
    for (int entry = 0; entry < order->GetSize(); ++entry) {
        const AS_DopeSheetLevelObj* level = order->GetLevelPtr(unsigned(entry));
        if (level && !order->IsLevelVisible(entry))
            hidden.push_back(level->GetLevelId());
    }
    // With nothing hidden, no empty step is left on the undo list.
    if (!hidden.empty())
        HideShowColumn(hidden, true, DS_DopeSheetViewImplCommandsParts::Label("IDS_SHOW_ALL_ELEMENT"));
}

void DS_DopeSheetViewImpl::DopeSheetGridReorder(const char* labelKey, int from, int to)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Both positions are entries of the composition order and not grid columns; a caller that has
    // columns converts them first, as ElementSendTo does.
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    const AS_DopeSheetLevelObj* level =
        scene && from >= 0 ? scene->GetSPCompositionOrder()->GetLevelPtr(unsigned(from)) : nullptr;
    // Also catches the -1 that EntryOfColumn gives for a column without an entry: as a source it
    // leaves no level, and as a target it is negative.
    if (from == to || !level || to < 0)
        return;
    // The grid has moved its column already: the controller does not hear its own reorder.
    Run(new DC_SwitchLevelCommand(parts::Project(), true, parts::Global(), {level->GetLevelId()}, from, to, this,
                                  parts::SceneId()),
        labelKey);
}

void DS_DopeSheetViewImpl::DopeSheetListReorder(int from, int to)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    const AS_DopeSheetLevelObj* level =
        scene && from >= 0 ? scene->GetSPCompositionOrder()->GetLevelPtr(unsigned(from)) : nullptr;
    if (from == to || !level || to < 0)
        return;
    // Here nobody is left out of the notification, unlike in DopeSheetGridReorder: the move was
    // made in the list, so the grid still has to follow it.
    Run(new DC_SwitchLevelCommand(parts::Project(), true, parts::Global(), {level->GetLevelId()}, from, to, nullptr,
                                  parts::SceneId()),
        "IDS_REORDER_ELEMENT");
    ReloadListBox();
}

void DS_DopeSheetViewImpl::ElementSendTo(const char* labelKey, int fromColumn, int toColumn)
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    // Stops moves past either end, such as one step left from column 0, so the four methods that
    // call this need no such test of their own.
    if (toColumn < 0 || toColumn >= int(GetVisibleNumber()))
        return;
    // Columns become entries here, because hidden levels take up entries. With A, B (hidden) and
    // C, moving column 1 to column 0 moves entry 2 to entry 0.
    DopeSheetGridReorder(labelKey, parts::EntryOfColumn(fromColumn), parts::EntryOfColumn(toColumn));
    // DopeSheetGridReorder keeps its notification from this controller, as it expects the grid to
    // have moved the column already. Here the grid has not, so the grid, the list and the
    // selection are brought up to date by hand, the selection last because it depends on the new
    // columns.
    InternalUpdate();
    ReloadListBox();
    UpdateSelection(false);
}

namespace DS_DopeSheetViewImplCommandsParts {

// The current element's column; -1 when there is none.
int CurrentElementColumn()
{
    const CDopeSheetObj* scene = Project() ? Project()->GetCurrentDopeSheet() : nullptr;
    const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (!scene || !level)
        return -1;
    // The column is looked up by the level's id in the order as it stands now. A level without a
    // column is expected to give a negative index, which the callers test for.
    return scene->GetSPCompositionOrder()->GetVisIdxFromLevelId(kGroup, level->GetLevelId()).GetIndex();
}

} // namespace DS_DopeSheetViewImplCommandsParts

void DS_DopeSheetViewImpl::ElementBringToFront()
{
    const int column = DS_DopeSheetViewImplCommandsParts::CurrentElementColumn();
    // Goes to column 0, the left end. The label describes the move that is made, not the name of
    // the method.
    if (column >= 0)
        ElementSendTo("IDS_DS_ARRANGE_SEND_TO_BACK", column, 0);
}

void DS_DopeSheetViewImpl::ElementSendToBack()
{
    const int column = DS_DopeSheetViewImplCommandsParts::CurrentElementColumn();
    // The last column is the number of visible columns less one. An element already there is not
    // moved, because equal positions file no command.
    if (column >= 0)
        ElementSendTo("IDS_DS_ARRANGE_SEND_TO_FRONT", column, int(GetVisibleNumber()) - 1);
}

void DS_DopeSheetViewImpl::ElementBringForward()
{
    const int column = DS_DopeSheetViewImplCommandsParts::CurrentElementColumn();
    // From column 0 the target is -1, which ElementSendTo refuses.
    if (column >= 0)
        ElementSendTo("IDS_DS_ARRANGE_SEND_BACKWARD", column, column - 1);
}

void DS_DopeSheetViewImpl::ElementSendBackward()
{
    const int column = DS_DopeSheetViewImplCommandsParts::CurrentElementColumn();
    if (column >= 0)
        ElementSendTo("IDS_DS_ARRANGE_SEND_FORWARD", column, column + 1);
}

void DS_DopeSheetViewImpl::DopeSheetRenameLevel()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (!level)
        return;
    const UT_String present = level->GetLevelName();
    const UT_String caption = parts::Label(parts::RenameCaptionKey(*level));
    CRenameDlg dialog(caption, DialogParent());
    dialog.SetName(present);
    dialog.Attach(GetCurrentDopeSheet());
    // A cancelled dialog and an unchanged name both end here without an undo entry.
    if (dialog.Exec() != 1 || dialog.GetName() == present)
        return;
    RunLabelled(
        new DC_RenameLevelCommand(parts::Project(), true, level->GetLevelId(), dialog.GetName(), parts::SceneId()),
        caption);
}

UT_String DS_DopeSheetViewImpl::GetLevelAnnotation() const
{
    const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    return level ? level->GetAnnotation() : UT_String();
}

void DS_DopeSheetViewImpl::InsertLevelAnnotation()
{
    namespace parts = DS_DopeSheetViewImplCommandsParts;
    const AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (!level)
        return;
    DS_AnnotationDlg dialog(DialogParent());
    dialog.SetAnnotation(GetLevelAnnotation());
    if (dialog.Exec() != 1)
        return;
    Run(new DC_ModifyElementNoteCommand(parts::Project(), dialog.GetAnnotation(), level->GetLevelId(),
                                        parts::SceneId()),
        "IDS_DS_MOD_ELEMENT_NOTE");
}

PR_UserColorSettings* DS_DopeSheetViewImpl::CurrentColumnSettings(AS_DopeSheetLevelObj*& level) const
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    // The level is filled in whatever the answer. Settings are given only when there is a level
    // too, so callers test the settings alone and may then dereference the level.
    level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    return project && level ? project->GetTimelineSettings() : nullptr;
}

void DS_DopeSheetViewImpl::ChangeColorUI()
{
    AS_DopeSheetLevelObj* level = nullptr;
    const PR_UserColorSettings* settings = CurrentColumnSettings(level);
    if (!settings)
        return;
    const PR_UserColorSettings::ColumnSettings column = settings->GetSettingForLevelObj(*level);
    CM_Color colour;
    // A single marker at position 0.0 makes a plain colour. The opacity is fixed at 255 because
    // only red, green and blue are taken from the settings.
    colour.AddColorMarker(CM_GradientData(0.0, CM_Rgba(column.red, column.green, column.blue, 255)));
    UI_ColorPickerService* picker = UI_ColorPickerService::GetInstance();
    // The listener and the starting colour are set before the picker is shown, so it opens on the
    // element's present colour and its picks arrive here.
    picker->SetListener(this, colour, false);
    picker->Show();
    m_pickerOpened = true;
}

void DS_DopeSheetViewImpl::OnColorPickerChange(const CM_Color& color)
{
    // The current element is looked up again at each pick. If the user moves to another element
    // while the picker is open, the next pick colours that one.
    AS_DopeSheetLevelObj* level = nullptr;
    PR_UserColorSettings* settings = CurrentColumnSettings(level);
    if (!settings)
        return;
    const CM_Rgba picked = color.GetColor();
    // The stored record is read first and only its colour replaced, so the column keeps its width.
    PR_UserColorSettings::ColumnSettings column = settings->GetSettingForLevelObj(*level);
    column.red = picked.r;
    column.green = picked.g;
    column.blue = picked.b;
    settings->SetSettingForLevelObj(*level, column);
    // This controller paints from the settings itself, so it is not told.
    CAnimationSetObj::s_pAS->GetDopeSheetNotifProxy()->NotifyPreferences(this);
    // Needed because the notification above leaves this controller out; without it the grid would
    // keep the old colour until something else repainted it.
    RepaintContents();
}

// The picker is opened without gradients: there is no other kind to follow.
void DS_DopeSheetViewImpl::OnColorTypeChange(bool) {}

void DS_DopeSheetViewImpl::DefaultElementColor()
{
    AS_DopeSheetLevelObj* level = nullptr;
    PR_UserColorSettings* settings = CurrentColumnSettings(level);
    if (!settings)
        return;
    const PR_Preferences& preferences = *PR_Preferences::GetInstance();
    // Kinds without a colour of their own here take pure red (0x00BBGGRR).
    unsigned colour = 0xFF;
    if (level->GetType() == kVectorLevelType || level->GetType() == kBitmapLevelType)
        colour = preferences.m_drawingColor;
    else if (level->GetType() == kSoundLevelType)
        colour = preferences.m_soundColor;
    else if (level->GetType() == kMediaLinkLevelType)
        colour = preferences.m_mediaColor;
    PR_UserColorSettings::ColumnSettings column;
    // The record is built anew and not read back, so the width returns to its default along with
    // the colour.
    column.width = PR_UserColorSettings::s_defaultWidth;
    // Red is the lowest byte: 0x00336699 splits into red 0x99, green 0x66 and blue 0x33.
    column.red = std::uint8_t(colour & 0xFF);
    column.green = std::uint8_t((colour >> 8) & 0xFF);
    column.blue = std::uint8_t((colour >> 16) & 0xFF);
    settings->SetSettingForLevelObj(*level, column);
    // The new settings must be stored before this refresh. It is done by hand because the
    // notification that follows skips this controller.
    UpdateOneElement(level);
    CAnimationSetObj::s_pAS->GetDopeSheetNotifProxy()->NotifyPreferences(this);
}

void DS_DopeSheetViewImpl::ResetWidth()
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!project || !project->GetTimelineSettings() || !scene)
        return;
    // The widths are reset in the settings first, and each visible column is then refreshed from
    // them. Hidden levels have no column to refresh.
    project->GetTimelineSettings()->ResetColumnWidth();
    const AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    for (int column = 0; column < int(GetVisibleNumber()); ++column)
        UpdateOneElement(order->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, column));
}

void DS_DopeSheetViewImpl::BuildNextLevelName(UT_String& name) const
{
    // The name is left as it came when there is no scene or project. Otherwise the scene derives a
    // unique one from the project's name.
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (scene && CAnimationSetObj::s_pAS)
        name = scene->UniqLevelName(CAnimationSetObj::s_pAS->Get_AnimationSet_Name());
}

bool DS_DopeSheetViewImpl::CheckLevelName(const UT_String& name) const
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    // False also when there is no scene, so a caller cannot tell that case from a rejected name.
    return scene && scene->CheckLevelName(name);
}
