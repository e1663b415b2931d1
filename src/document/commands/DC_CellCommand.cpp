/*
 * Carries out cell edits on the exposure sheet, with Execute handing back either a command that
 * reverses the edit or a refusal. Most inverses are built before a cell is touched, because
 * DC_AddCellsCommand and DC_ReplaceCellsCommand store the selected cells in a memory file while
 * they are being constructed. Cell creation builds its inverse last, once the ids of the new
 * drawings are known, and DC_AddCellsCommand gets its inverse from the drop itself. Stored cells
 * leave through StoreSelection and come back through LoadSelection, steered by a DD_DropMode. Each
 * command works on its own copy of the cell iterator, which RestoreContext passes to
 * InitCellIterator.
 */
#include "document/commands/DC_CellCommand.h"

#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>
#include <set>

namespace {

using Kind = AS_DopeSheetUpdateData;

// The selection's frames [top, top + count) over its columns, current at the top of the left column.
AS_CellIterator Narrowed(const AS_CellIterator& iterator, int top, int count)
{
    // The bottom row is inclusive, hence the minus one: top 10 and count 3 select rows 10 to 12.
    // The caller's iterator stays as it was.
    AS_CellIterator narrowed(iterator);
    narrowed.SetSelection(top, iterator.GetLeftIdx(), top + count - 1, iterator.GetRightIdx());
    narrowed.SetCurrentPos(top, iterator.GetLeftIdx());
    return narrowed;
}

// The frames [first, first + count) of the iterator's current column.
AS_CellIterator CurrentColumnFrames(const AS_CellIterator& iterator, int first, int count)
{
    // The other selected columns drop out, because the current column serves as both the left and
    // the right edge.
    AS_CellIterator narrowed(iterator);
    const AS_COVisIdx column = iterator.GetCurrentPos().GetLevel();
    narrowed.SetSelection(first, column, first + count - 1, column);
    narrowed.SetCurrentPos(first, column);
    return narrowed;
}

// Gives an inverse command its mode; Reverse writes into its argument and leaves the given mode
// alone.
DD_DropMode ReversedMode(const DD_DropMode& mode)
{
    DD_DropMode reversed;
    mode.Reverse(reversed);
    return reversed;
}

// The frame after the level's last cell: a drawing level keeps empty cells after its last drawing.
int CellEnd(const AS_DopeSheetLevelObj& level)
{
    // A cell count is already one past the last index, while LastFrame is an index and needs the
    // plus one: a last frame of 11 gives 12.
    if (const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(&level))
        return int(drawings->GetCellCount());
    return level.LastFrame() + 1;
}

// A drop mode of the clipboard default carrying the given write mode.
DD_DropMode ClipboardMode(int writeMode)
{
    // Starts from the clipboard default, so nothing of the caller's mode but its write mode gets
    // through, its remove mode included.
    DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    mode.m_writeMode = writeMode;
    return mode;
}

// Takes ownership of the raw pointer StoreSelection returns, so the stored cells are freed with
// the command that holds them.
std::unique_ptr<DB_MemFile> StoreNames(const AS_CellIterator& iterator, const DD_DropMode& mode)
{
    return std::unique_ptr<DB_MemFile>(DD_DragUtil::StoreSelection(iterator, DD_DragMode(true), mode));
}

// Drops a stored selection back at the iterator; the drop's undo command, null when the columns refused it.
UT_Command* DropSnapshot(CAnimationSetObj* animationSet, DB_MemFile& snapshot, AS_CellIterator& iterator,
                         const DD_DropMode& mode, bool notify, bool makeUndo)
{
    // The file is reset before a store is opened on it. LoadSelection requires the two counters,
    // but nothing here reads them afterwards.
    snapshot.Reset();
    CPersistentStore store(snapshot, true);
    unsigned columns = 0;
    unsigned frames = 0;
    return DD_DragUtil::LoadSelection(true, animationSet, iterator, store, mode, true, notify, true, columns, frames,
                                      makeUndo);
}

// The drawing the label names, made when the level has none and listed in made; -1 for an empty label or a name the
// level refuses.
DopeSheetDrawingId FindOrMakeDrawing(AS_DrawingLevelObj& level, const UT_String& label, const AS_DopeSheetId& scene,
                                     DC_DrawingSelection& made)
{
    // An empty label is a request for no drawing, yet it shares the result -1 with a failed
    // creation. A caller that must tell the two apart has to test the label itself.
    if (label.empty())
        return -1;
    DopeSheetDrawingId id = level.FindDrawing(label);
    // Only a drawing created here is listed in made. One that was already in the level is reused
    // and left out, so undo cannot remove it; a label that recurs is found the second time and
    // listed once.
    if (id == -1 && level.CanCreateDrawing()) {
        id = level.CreateDrawing(label);
        if (id != -1)
            made.AddDrawing(AS_DrawingKey{scene, level.GetCommonLevelId(), id});
    }
    return id;
}

// Undoing the relabelling also takes away the drawings it made.
void RemoveMadeDrawingsOnUndo(DC_ReplaceCellsCommand& inverse, const DC_DrawingSelection& made,
                              CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& cells,
                              const AS_DopeSheetId& scene)
{
    // The replace command runs its embedded command after emptying its cells and before dropping
    // the old ones, so the made drawings are removed when the cells in its range no longer show
    // them. The inverse owns the new command.
    if (!made.IsEmpty())
        inverse.SetEmbeddedCommand(new DC_RemoveDrawingCommand(animationSet, made, notify, cells, scene));
}

// Makes the selection the application's and tells the views the cells changed.
void NotifyCellsChanged(AS_DopeSheetNotifProxy* proxy, const AS_CellIterator& selection, const AS_CellIterator& cells)
{
    // The selection and the changed cells are separate arguments because they can differ:
    // relabelling a whole exposure reports only that exposure but publishes the full selection.
    AS_GlobalCellIteratorObservable.CopySelection(selection);
    proxy->NotifyTiming(nullptr, Kind::kTimingChanged, cells);
}

} // namespace

// --- DC_CreateCellsCommand ---------------------------------------------------------------------------------------

DC_CreateCellsCommand::DC_CreateCellsCommand(CAnimationSetObj* animationSet, bool notify, unsigned int count,
                                             bool createDrawings, const AS_CellIterator& iterator,
                                             const DD_DropMode& mode, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_working(iterator), m_iterator(iterator), m_count(count),
      m_createDrawings(createDrawings), m_mode(mode)
{
}

// Inserts the cells column by column, fills them with new drawings if asked, and returns a removal
// covering exactly the new frames and drawings.
UT_Command* DC_CreateCellsCommand::Execute()
{
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    // The upper bound also keeps the conversion of the count to int in range. Refusing here leaves
    // the level untouched.
    if (!scene || m_count == 0 || m_count > unsigned(DD_DragUtil::kMaxDropFrames))
        return UT_Command::Refused();
    const int frame = m_iterator.GetCurrentFrame();
    const int count = int(m_count);
    // The cells go in at the current frame: the inverse takes them out there, whatever the selection's top.
    m_working = Narrowed(m_iterator, frame, count);
    // Collects the new drawings of all columns for the inverse: 3 cells in each of 2 drawing
    // columns list 6 drawings.
    DC_DrawingSelection drawings;
    // The column's top frame is ignored on purpose, as insertion happens at the current frame.
    DC_ForEachCellColumn(m_iterator, [&](AS_DopeSheetLevelObj& level, AS_CellLevelInterface& cells, int) {
        cells.CreateCells(frame, true, count);
        auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(&level);
        // Leaves only this column's step; its new cells stay empty and the walk goes on with the
        // next column.
        if (!m_createDrawings || !drawingLevel || !drawingLevel->CanCreateDrawing())
            return;
        // The cells must exist before they are given drawings. With frame 10 and count 3, cells
        // 10, 11 and 12 each get a drawing of their own.
        for (int i = 0; i < count; ++i) {
            const DopeSheetDrawingId id = drawingLevel->CreateDrawing();
            drawingLevel->SetCellDrawingId(id, unsigned(frame + i));
            drawings.AddDrawing(AS_DrawingKey{scene->GetId(), level.GetCommonLevelId(), id});
        }
    });
    if (IsNotify())
        GetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, m_working);
    // Can be built after the change because a removal stores no cells when constructed; it saves
    // them when it is executed.
    return DC_CreateRemoveCellsAndDrawingsCommand(GetAnimationSet(), IsNotify(), m_working, ReversedMode(m_mode),
                                                  drawings, GetSceneId());
}

// The base context is restored first, then both iterators, since each is a separate copy. Execute
// recomputes m_working from m_iterator.
void DC_CreateCellsCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_working);
    InitCellIterator(m_iterator);
}

// --- DC_RemoveCellsCommand ---------------------------------------------------------------------------------------

DC_RemoveCellsCommand::DC_RemoveCellsCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, const DD_DropMode& mode,
                                             const AS_DopeSheetId& scene, int extra)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_mode(mode), m_extra(extra)
{
    // Overrides whatever drawing mode the caller passed. The changed copy is used for measuring
    // the range, for deleting and, reversed, for the inverse.
    m_mode.m_drawingMode = 2;
}

// Must run while the cells are still in place, because the add command it creates stores them in
// its constructor. The caller owns the result.
UT_Command* DC_RemoveCellsCommand::MakeInverse() const
{
    const int top = m_iterator.GetTopFrame();
    const int count = m_iterator.GetBottomFrame() - top + 1;
    // Columns may report different ranges for the same deletion, so the widest one is stored. If
    // two columns report 4 and 6, the inverse keeps 6 rows from the top for both.
    int largest = 0;
    DC_ForEachCellColumn(m_iterator, [&](AS_DopeSheetLevelObj&, AS_CellLevelInterface& cells, int frame) {
        largest = std::max(largest, cells.ComputeDeleteCellsRange(frame, count, m_mode, m_extra));
    });
    return new DC_AddCellsCommand(GetAnimationSet(), IsNotify(), Narrowed(m_iterator, top, largest),
                                  ReversedMode(m_mode), DD_DragMode(true), GetSceneId());
}

UT_Command* DC_RemoveCellsCommand::Execute()
{
    if (!m_iterator.GetDopeSheet())
        return UT_Command::Refused();
    // Held in a smart pointer until the end and built before any deletion, or the saved cells
    // would already be gone.
    std::unique_ptr<UT_Command> inverse(MakeInverse());
    // With nothing to remove the command still succeeds and returns an inverse, rather than a
    // refusal.
    if (m_mode.m_removeMode == DD_DropMode::eRemoveNothing)
        return inverse.release();
    const int count = m_iterator.GetBottomFrame() - m_iterator.GetTopFrame() + 1;
    // Pegs are recognised by their common level, which cloned columns share. Without this set, a
    // shifting removal of 2 cells would take 4 from a peg shown in two columns.
    std::set<const AS_CommonLevel*> handledPegs;
    DC_ForEachCellColumn(m_iterator, [&](AS_DopeSheetLevelObj& level, AS_CellLevelInterface& cells, int frame) {
        // The insertion reports false for a common level seen earlier, and that column is skipped.
        // Levels that are not pegs never enter the set.
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(&level); peg && !handledPegs.insert(peg->GetCommon()).second)
            return;
        cells.DeleteCells(frame, count, m_mode, m_extra);
    });
    if (IsNotify())
        GetNotifProxy()->NotifyTiming(nullptr, Kind::kCellsRemoved, m_iterator);
    return inverse.release();
}

void DC_RemoveCellsCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// --- DC_AddCellsCommand ------------------------------------------------------------------------------------------

DC_AddCellsCommand::DC_AddCellsCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                       const DD_DropMode& mode, const DD_DragMode& dragMode,
                                       const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_mode(ClipboardMode(mode.m_writeMode))
{
    // The selection is captured now, not in Execute, so this command has to be constructed before
    // the cells it should bring back are removed. The drag mode is needed only for this call and
    // is not kept.
    m_snapshot.reset(DD_DragUtil::StoreSelection(iterator, dragMode, m_mode));
}

// Defined here because the header only forward-declares DB_MemFile, and the smart pointer needs
// the complete type to delete it.
DC_AddCellsCommand::~DC_AddCellsCommand() = default;

UT_Command* DC_AddCellsCommand::Execute()
{
    if (!m_snapshot || !m_iterator.GetDopeSheet())
        return UT_Command::Refused();
    // The drop makes its own undo command, so no inverse is prepared beforehand. A null result
    // means the columns did not take the cells and is turned into a refusal, so callers do not
    // receive null.
    UT_Command* inverse = DropSnapshot(GetAnimationSet(), *m_snapshot, m_iterator, m_mode, IsNotify(), true);
    return inverse ? inverse : UT_Command::Refused();
}

void DC_AddCellsCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// The stored cells are counted along with a fixed share: a snapshot of length 500 gives 676.
unsigned DC_AddCellsCommand::GetSize() const
{
    return 176 + (m_snapshot ? m_snapshot->GetLength() : 0);
}

// --- DC_AddFramesCommand -----------------------------------------------------------------------------------------

DC_AddFramesCommand::DC_AddFramesCommand(CAnimationSetObj* animationSet, bool notify, unsigned int count,
                                         unsigned int frame, const AS_CellIterator& iterator, bool flag,
                                         DD_DropMode mode, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_count(count), m_frame(frame), m_iterator(iterator), m_flag(flag),
      m_mode(mode)
{
}

UT_Command* DC_AddFramesCommand::Execute()
{
    // Both the count and the frame are bounded, because both are converted to int below.
    if (!m_iterator.GetDopeSheet() || m_count == 0 || m_count > unsigned(DD_DragUtil::kMaxDropFrames) ||
        m_frame > unsigned(DD_DragUtil::kMaxDropFrames))
        return UT_Command::Refused();
    // Nothing is captured at this point; the removal only remembers its rows, as many as there are
    // inserted frames, and saves their cells when it runs.
    auto inverse = std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), IsNotify(),
                                                           Narrowed(m_iterator, m_iterator.GetTopFrame(), int(m_count)),
                                                           ReversedMode(m_mode), GetSceneId(), -1);
    // The walk begins at the iterator's current column, not at the left edge as
    // DC_ForEachCellColumn does, and handles that column even if no other follows. Levels without
    // cells fail the cast and are passed over.
    AS_CellIterator walker(m_iterator);
    do {
        if (auto* cells = dynamic_cast<AS_CellLevelInterface*>(walker.GetCurrentLevelPtr()))
            cells->CreateCells(int(m_frame), true, int(m_count));
    } while (walker.NextLevel());
    if (IsNotify())
        NotifyCellsChanged(GetNotifProxy(), m_iterator, m_iterator);
    return inverse.release();
}

void DC_AddFramesCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// --- DC_RemoveFramesCommand --------------------------------------------------------------------------------------

DC_RemoveFramesCommand::DC_RemoveFramesCommand(CAnimationSetObj* animationSet, bool notify,
                                               const AS_CellIterator& iterator, DD_DropMode mode,
                                               const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_mode(mode), m_iterator(iterator)
{
}

UT_Command* DC_RemoveFramesCommand::Execute()
{
    if (!m_iterator.GetDopeSheet())
        return UT_Command::Refused();
    // Stores the cells before the loop deletes them. Only the write mode of m_mode survives in the
    // add command.
    auto inverse = std::make_unique<DC_AddCellsCommand>(GetAnimationSet(), IsNotify(), m_iterator, m_mode,
                                                        DD_DragMode(true), GetSceneId());
    const int top = m_iterator.GetTopFrame();
    const int count = m_iterator.GetBottomFrame() - top + 1;
    AS_CellIterator walker(m_iterator);
    do {
        // The true argument closes the gap: removing 3 frames from frame 5 takes out 5 to 7, and
        // the cell at 8 moves to 5.
        if (auto* cells = dynamic_cast<AS_CellLevelInterface*>(walker.GetCurrentLevelPtr()))
            cells->DeleteCells(top, count, true);
    } while (walker.NextLevel());
    if (IsNotify())
        NotifyCellsChanged(GetNotifProxy(), m_iterator, m_iterator);
    return inverse.release();
}

void DC_RemoveFramesCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// --- DC_ReLabelCellCommand ---------------------------------------------------------------------------------------

DC_ReLabelCellCommand::DC_ReLabelCellCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, const UT_String& label,
                                             const AS_DopeSheetId& scene, bool wholeExposure)
    : DC_Command(animationSet, notify, scene), m_wholeExposure(wholeExposure), m_iterator(iterator)
{
    // A single label is kept as the first item of the name, so both constructors feed the same
    // path in Execute.
    m_name.m_items.push_back(label);
}

// This form works on the selection, never on the whole exposure. Execute uses just the first item
// of the name.
DC_ReLabelCellCommand::DC_ReLabelCellCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, const AS_MediaName& name,
                                             const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_wholeExposure(false), m_iterator(iterator), m_name(name)
{
}

// Settles the range, saves it in the inverse, finds or makes the drawing and only then writes
// cells, so a refusal leaves the cells unchanged.
UT_Command* DC_ReLabelCellCommand::Execute()
{
    AS_DrawingLevelObj* level = m_iterator.GetCurrentDrawingLevelPtr();
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    if (!level || !scene)
        return UT_Command::Refused();
    int first = m_iterator.GetTopFrame();
    int count = m_iterator.GetBottomFrame() - first + 1;
    AS_CellIterator range(m_iterator);
    if (m_wholeExposure) {
        // The whole exposure holding the current frame, from its first frame on.
        first = m_iterator.GetCurrentFrame();
        // An exposure of 0 still relabels the current cell. At frame 12, a reported exposure of 4
        // gives frames 12 to 15.
        count = std::max(1, level->GetCurrentExposure(first));
        // The inverse and the notification use this range, so it must match the frames written
        // below. Without whole exposure it stays the full selection, though only the current
        // column is written.
        range = CurrentColumnFrames(m_iterator, first, count);
    }
    // Comes before the drawing is made and the cells are set, as its constructor records both the
    // old cells and the old level lengths. Overwriting makes undo empty the range before dropping
    // them back.
    auto inverse = std::make_unique<DC_ReplaceCellsCommand>(GetAnimationSet(), IsNotify(), range,
                                                            ClipboardMode(DD_DropMode::eOverwrite), GetSceneId());
    // A name without items counts as an empty label and so empties the cells.
    const UT_String label = m_name.m_items.empty() ? UT_String() : m_name.m_items.front();
    DC_DrawingSelection made;
    const DopeSheetDrawingId id = FindOrMakeDrawing(*level, label, scene->GetId(), made);
    // An id of -1 is a failure only when a label was given; with an empty label it selects the
    // emptying branch below.
    if (!label.empty() && id == -1)
        return UT_Command::Refused();
    for (int frame = first; frame < first + count; ++frame) {
        // The false argument empties the cell in place, so later cells keep their frames and the
        // loop can go on counting upwards.
        if (id == -1)
            level->DeleteCells(frame, 1, false);
        else
            level->SetCellDrawingId(id, unsigned(frame), 1);
    }
    RemoveMadeDrawingsOnUndo(*inverse, made, GetAnimationSet(), IsNotify(), range, GetSceneId());
    if (IsNotify())
        NotifyCellsChanged(GetNotifProxy(), m_iterator, range);
    return inverse.release();
}

void DC_ReLabelCellCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// Counts a flat 10 for each item whatever its text length, so one label gives 118.
unsigned DC_ReLabelCellCommand::GetSize() const
{
    return 108 + 10 * unsigned(m_name.m_items.size());
}

// --- DC_ApplyLipsync ----------------------------------------------------------------------------------------------

DC_ApplyLipsync::DC_ApplyLipsync(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                 const std::vector<std::pair<bool, UT_String>>& sequence, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_sequence(sequence)
{
}

// The position of an entry in the sequence is its frame, so writing starts at frame 0 wherever the
// current frame is.
UT_Command* DC_ApplyLipsync::Execute()
{
    AS_DrawingLevelObj* level = m_iterator.GetCurrentDrawingLevelPtr();
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    if (!level || !scene || m_sequence.size() > std::size_t(DD_DragUtil::kMaxDropFrames))
        return UT_Command::Refused();
    // At least one frame is kept, so an empty sequence still gives the inverse a valid range. A
    // sequence of 24 entries covers frames 0 to 23.
    const int count = std::max<int>(1, int(m_sequence.size()));
    const AS_CellIterator range = CurrentColumnFrames(m_iterator, 0, count);
    auto inverse = std::make_unique<DC_ReplaceCellsCommand>(GetAnimationSet(), IsNotify(), range,
                                                            ClipboardMode(DD_DropMode::eOverwrite), GetSceneId());
    DC_DrawingSelection made;
    for (std::size_t frame = 0; frame < m_sequence.size(); ++frame) {
        const auto& [set, label] = m_sequence[frame];
        // An unset entry leaves its cell as it is, although the inverse saves that cell with the
        // rest.
        if (!set)
            continue;
        // Tested before the drawing lookup, which would answer an empty label with -1.
        if (label.empty())
            level->DeleteCells(int(frame), 1, false);
        else
            level->SetCellDrawingId(FindOrMakeDrawing(*level, label, scene->GetId(), made), unsigned(frame), 1);
    }
    RemoveMadeDrawingsOnUndo(*inverse, made, GetAnimationSet(), IsNotify(), m_iterator, GetSceneId());
    if (IsNotify())
        NotifyCellsChanged(GetNotifProxy(), m_iterator, m_iterator);
    return inverse.release();
}

void DC_ApplyLipsync::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

// Unset entries count as well: labels of 1 and 2 characters give 96 + 9 + 10 = 115.
unsigned DC_ApplyLipsync::GetSize() const
{
    unsigned size = 96;
    for (const auto& entry : m_sequence)
        size += unsigned(entry.second.size()) + 8;
    return size;
}

// --- DC_ReplaceCellsCommand --------------------------------------------------------------------------------------

DC_ReplaceCellsCommand::DC_ReplaceCellsCommand(CAnimationSetObj* animationSet, bool notify,
                                               const AS_CellIterator& iterator, DD_DropMode mode,
                                               const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_mode(ClipboardMode(mode.m_writeMode))
{
    // The remove mode is derived from the write mode, and the caller's own is discarded. Inserting
    // removes nothing, overwriting empties in place, and any other write mode becomes a pure
    // removal that shifts later cells.
    switch (m_mode.m_writeMode) {
    case DD_DropMode::eInsert:
        m_mode.m_removeMode = DD_DropMode::eRemoveNothing;
        break;
    case DD_DropMode::eOverwrite:
        m_mode.m_removeMode = DD_DropMode::eEmptyInPlace;
        break;
    default:
        m_mode.m_writeMode = DD_DropMode::eNoCell;
        m_mode.m_removeMode = DD_DropMode::eRemoveAndShift;
        break;
    }
    // A pure removal drops nothing back, so it keeps no snapshot, and Execute takes the null
    // pointer as the sign to skip the drop.
    if (m_mode.m_writeMode != DD_DropMode::eNoCell)
        m_snapshot = StoreNames(iterator, m_mode);
    // Records the lengths at construction, before any change, for RestoreLengths to compare with.
    // Levels are kept by id and looked up again later, not held by pointer.
    DC_ForEachCellColumn(iterator, [&](AS_DopeSheetLevelObj& level, AS_CellLevelInterface&, int) {
        m_cellEnds.emplace_back(level.GetLevelId(), CellEnd(level));
    });
}

// Expects a valid scene, which Execute has checked before calling.
void DC_ReplaceCellsCommand::RestoreLengths() const
{
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    for (const auto& [id, end] : m_cellEnds) {
        AS_DopeSheetLevelObj* level = scene->GetLevelPtr(id);
        auto* cells = dynamic_cast<AS_CellLevelInterface*>(level);
        // A level that no longer exists counts as unchanged, so nothing is done for it.
        const int now = level ? CellEnd(*level) : end;
        // Trims only a level that has grown, and only if the added tail is empty, so filled cells
        // are never cut off. With an old end of 10 and a present end of 14, frames 10 to 13 are
        // tested and then those 4 cells removed.
        if (cells && now > end && level->IsEmpty(end, now - 1))
            cells->DeleteCells(end, now - end, true);
    }
}

DC_ReplaceCellsCommand::~DC_ReplaceCellsCommand() = default;

// Takes ownership and replaces any earlier command. A refusal is let go at once, so Execute,
// RestoreContext and GetSize treat it as no embedded command.
void DC_ReplaceCellsCommand::SetEmbeddedCommand(UT_Command* command)
{
    m_embedded.reset(command);
    if (UT_Command::IsRefusal(command))
        m_embedded.reset();
}

UT_Command* DC_ReplaceCellsCommand::Execute()
{
    if (!m_iterator.GetDopeSheet())
        return UT_Command::Refused();
    // Built first, because its constructor saves the cells and lengths as they are now. The
    // reversed mode decides whether it needs a snapshot at all.
    auto inverse = std::make_unique<DC_ReplaceCellsCommand>(GetAnimationSet(), IsNotify(), m_iterator,
                                                            ReversedMode(m_mode), GetSceneId());
    if (m_mode.m_removeMode != DD_DropMode::eRemoveNothing) {
        const int count = m_iterator.GetBottomFrame() - m_iterator.GetTopFrame() + 1;
        // Chooses between closing the gap and emptying in place; overwriting needs the latter so
        // the dropped cells land on the same frames.
        const bool remove = m_mode.m_removeMode == DD_DropMode::eRemoveAndShift;
        DC_ForEachCellColumn(m_iterator, [&](AS_DopeSheetLevelObj&, AS_CellLevelInterface& cells, int frame) {
            cells.DeleteCells(frame, count, remove);
        });
    }
    // Runs between removal and drop. The undo it returns is embedded in the inverse and so runs at
    // the same point there: drawings removed by an undo are back before a redo drops the cells
    // that name them.
    if (m_embedded)
        inverse->SetEmbeddedCommand(m_embedded->Execute());
    if (m_snapshot) {
        // The inverse above already covers the drop, so no undo is requested and no notification
        // sent. Whatever pointer comes back is still owned here and freed.
        std::unique_ptr<UT_Command> dropUndo(
            DropSnapshot(GetAnimationSet(), *m_snapshot, m_iterator, m_mode, false, false));
    }
    // Has to follow the drop, which may write empty cells past a level's former end.
    RestoreLengths();
    if (IsNotify())
        NotifyCellsChanged(GetNotifProxy(), m_iterator, m_iterator);
    return inverse.release();
}

// The embedded command keeps a context of its own and must be restored along with this one.
void DC_ReplaceCellsCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
    if (m_embedded)
        m_embedded->RestoreContext();
}

// An embedded command adds its own full size, including any snapshot it reports.
unsigned DC_ReplaceCellsCommand::GetSize() const
{
    return 180 + (m_snapshot ? m_snapshot->GetLength() : 0) + (m_embedded ? m_embedded->GetSize() : 0);
}

// The caller owns the returned command. Nothing is changed here; the work happens when it is
// executed.
UT_Command* DC_CreateRemoveCellsAndDrawingsCommand(CAnimationSetObj* animationSet, bool notify,
                                                   const AS_CellIterator& iterator, const DD_DropMode& mode,
                                                   const DC_DrawingSelection& drawings, const AS_DopeSheetId& scene)
{
    auto removeCells = std::make_unique<DC_RemoveCellsCommand>(animationSet, notify, iterator, mode, scene, -1);
    // Without drawings the plain cell removal is enough and no composite is needed.
    if (drawings.IsEmpty())
        return removeCells.release();
    // Groups both removals so that they are executed and undone as one step.
    auto both = std::make_unique<UT_ComplexCommand>();
    both->AddCommand(new DC_RemoveDrawingCommand(animationSet, drawings, notify, iterator, scene));
    both->AddCommand(std::move(removeCells));
    return both.release();
}
