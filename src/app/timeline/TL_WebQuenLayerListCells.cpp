// Exposure and cell commands of the timeline's layer list: blank frames, exposure lengths, inserted cells and
// frames, the cell clipboard and cycles. Each edit is one step of the project's undo list.
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/dopesheet/DS_AdvancedColumnateDlg.h"
#include "app/dopesheet/DS_CellDialogs.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/toolkit/TL_PasteSpecialDlg.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <memory>
#include <vector>

namespace TL_WebQuenLayerListCells {

// String table for the undo labels of the cell commands.
constexpr char kCellTable[] = "DS_Strings";

// Builds a drop mode with the two given settings; anything else in it keeps its default.
DD_DropMode Mode(int writeMode, int removeMode)
{
    DD_DropMode mode;
    mode.m_writeMode = writeMode;
    mode.m_removeMode = removeMode;
    return mode;
}

// Kinds of layer whose cells can be copied: pegs, elements, sounds and media. IsCopyCellsPossible
// asks this of each selected layer.
bool TakesCells(const TL_Layer* layer)
{
    return dynamic_cast<const TL_PegLayer*>(layer) || dynamic_cast<const TL_ElementLayer*>(layer) ||
           dynamic_cast<const TL_SoundLayer*>(layer) || dynamic_cast<const TL_MediaLayer*>(layer);
}

} // namespace TL_WebQuenLayerListCells

// Drawing and media-link levels hold their cells by name; no other level has exposures.
AS_DopeSheetLevelObj* TL_WebQuenLayerList::NamedCellLevel(const AS_CellIterator& cells)
{
    // Callers use a null result to refuse the command, so a sound or peg level, or a position
    // without a level, ends there.
    AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    if (dynamic_cast<AS_DrawingLevelObj*>(level) || dynamic_cast<AS_MediaLinkLevelObj*>(level))
        return level;
    return nullptr;
}

// The length of the exposure holding the frame; the frame moves to the exposure's first frame.
int TL_WebQuenLayerList::ExposureAt(AS_DopeSheetLevelObj& level, int& frame)
{
    // The frame is passed by reference and may be changed, so callers that still need the original
    // must hand in a copy, as SetExposureTo does.
    if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(&level))
        return drawings->GetCurrentExposure(frame);
    if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(&level))
        return media->GetCurrentExposure(frame);
    return 0;
}

// The lengths of the successive exposures from one frame to another.
std::vector<int> TL_WebQuenLayerList::TimingOf(AS_DopeSheetLevelObj& level, int from, int to)
{
    // Stays empty for other kinds of level, which SetExposureTo takes as nothing to change.
    std::vector<int> lengths;
    if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(&level))
        drawings->GetRangeTiming(from, to, lengths);
    else if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(&level))
        media->GetRangeTiming(from, to, lengths);
    return lengths;
}

// Executes the group and files its inverse as one undo step. The caller must have made sure that
// there is an animation set. The result tells whether a step was added.
bool TL_WebQuenLayerList::ExecuteGroup(UT_ComplexCommand& group, const UT_String& label)
{
    // Execute returns the command that takes the change back, and the caller owns it.
    std::unique_ptr<UT_Command> inverse(group.Execute());
    const auto* inverses = dynamic_cast<const UT_ComplexCommand*>(inverse.get());
    // Three outcomes leave no step: no inverse, a refusal, or a group in which nothing was
    // changed. Adding one of them would give the user an undo that does nothing.
    if (!inverse || inverse->IsRefusal() || (inverses && inverses->IsEmpty()))
        return false;
    m_animationSet->GetUndoRedoManager()->AddUndo(std::move(inverse), label);
    return true;
}

AS_CellIterator TL_WebQuenLayerList::ReducedIterator() const
{
    // Works on a copy, so the shared iterator keeps its selection. When whole levels are selected,
    // the copy shrinks to the current cell; otherwise a command meant for one cell would cover the
    // full length of the column.
    AS_CellIterator cells(*m_cellIterator);
    if (cells.IsWholeLevels())
        cells.SetSelectionToCurrentPos();
    return cells;
}

bool TL_WebQuenLayerList::FirstSelectedIsSound() const
{
    // The emptiness test comes first, because there is no layer index 0 to read in an empty
    // selection.
    return m_selection.GetNumberOfLayers() > 0 &&
           dynamic_cast<const TL_SoundLayer*>(GetInternalLayer(m_selection.GetLayerIndex(0)));
}

// Takes the answer as an argument instead of asking itself, so that a caller can find out before
// an edit that may change the selection. It does nothing while waveforms are not drawn.
void TL_WebQuenLayerList::RecomputeWaveformsIfSound(bool firstLayerIsSound)
{
    if (!m_drawSoundWaveforms || !firstLayerIsSound)
        return;
    RecomputeWaveforms();
    NotifyListeners(0);
}

// --- blank frames ---

bool TL_WebQuenLayerList::IsInsertBlankFramePossible() const
{
    if (!m_cellIterator || m_selection.GetNumberOfLayers() != 1)
        return false;
    const AS_CellIterator cells = ReducedIterator();
    const AS_DopeSheetLevelObj* level = NamedCellLevel(cells);
    const int frame = cells.GetTopFrame();
    // The level is tested before its frames are read. The frame must lie within the level, both
    // ends included: with frames 1 to 60, frame 60 is accepted and 61 is not.
    return level && cells.IsOneCellSelection() && level->FirstFrame() <= frame && frame <= level->LastFrame();
}

bool TL_WebQuenLayerList::IsRemoveBlankFramePossible() const
{
    if (!m_cellIterator || m_selection.GetNumberOfLayers() != 1)
        return false;
    const AS_CellIterator cells = ReducedIterator();
    AS_DopeSheetLevelObj* level = NamedCellLevel(cells);
    // Top frame is given as both ends of the range, so the question is whether this single cell is
    // blank.
    return level && cells.IsOneCellSelection() && level->IsEmpty(cells.GetTopFrame(), cells.GetTopFrame());
}

void TL_WebQuenLayerList::InsertBlankFrame()
{
    if (!m_cellIterator || !m_animationSet)
        return;
    // Creates one cell without a name, which is what makes the frame blank. The reduced iterator
    // keeps it to the current cell even if the whole column is selected.
    DC_CreateCellsCommand command(m_animationSet, true, 1, false, ReducedIterator(),
                                  TL_WebQuenLayerListCells::Mode(1, 1), SceneId());
    Execute(command, "IDS_ADD_EMPTY_CELL", TL_WebQuenLayerListCells::kCellTable);
}

void TL_WebQuenLayerList::RemoveBlankFrame()
{
    if (!m_cellIterator || !m_animationSet)
        return;
    // Uses the same reduced position as the insertion, so a column selection does not lose more
    // than the one cell.
    DC_RemoveCellsCommand command(m_animationSet, true, ReducedIterator(), TL_WebQuenLayerListCells::Mode(1, 0),
                                  SceneId(), -1);
    Execute(command, "IDS_DELETE_CELLS", TL_WebQuenLayerListCells::kCellTable);
}

// --- exposure ---

void TL_WebQuenLayerList::AddExposure()
{
    CommonAddRemoveExposure(true);
}

void TL_WebQuenLayerList::RemoveExposure()
{
    CommonAddRemoveExposure(false);
}

// Lengthens or shortens by one frame the exposure at the current frame in each selected column.
// Whatever rows the cell selection spans, only the current frame counts.
void TL_WebQuenLayerList::CommonAddRemoveExposure(bool add)
{
    AS_COVisIdxCol columns;
    if (!m_cellIterator || !m_animationSet || !GetSelectedLayerRange(columns, true, true, false))
        return;
    // The loop moves a copy from column to column, leaving the shared iterator where it is.
    AS_CellIterator cells(*m_cellIterator);
    const int frame = cells.GetCurrentFrame();
    // Saved before the edits, because they and the notifications that follow can disturb the
    // selection; it is put back at the end.
    const TL_Selection saved = GetSelection();
    {
        // A column where there was nothing to change adds nothing; with no change at all there is no step.
        DC_ExecutedEdits edits(*m_animationSet->GetUndoRedoManager(), UT_String(add ? "Add Frame" : "Remove Frame"));
        for (const AS_COVisIdx& column : columns) {
            // Selection and current position are both set to the same single cell, so the command
            // cannot reach into neighbouring columns or frames.
            cells.SetSelection(frame, column, frame, column);
            cells.SetCurrentPos(frame, column);
            // The returned inverse is handed over at once, which gives the edits object ownership
            // and collects the columns under one label. Its block closes before the listeners are
            // notified.
            edits.Adopt(std::unique_ptr<UT_Command>(
                DC_AddRemoveExposure(m_animationSet, true, add ? 1 : -1, cells, SceneId())));
        }
    }
    NotifySelectionListeners();
    SetSelection(saved);
    MarkForUpdate(true);
}

bool TL_WebQuenLayerList::IsEditExposurePossible() const
{
    if (!m_cellIterator || m_selection.GetNumberOfLayers() != 1)
        return false;
    const AS_CellIterator cells = ReducedIterator();
    AS_DopeSheetLevelObj* level = NamedCellLevel(cells);
    // One drawn cell in the range is enough; a range that is blank throughout has no exposure to
    // edit.
    return level && !level->IsEmpty(cells.GetTopFrame(), cells.GetBottomFrame());
}

// Sets the exposures in the selected range to the given length. A negative length means ask the
// user, and zero or more is used without a dialog.
void TL_WebQuenLayerList::SetExposureTo(int frames)
{
    namespace parts = TL_WebQuenLayerListCells;
    if (!m_cellIterator || !m_animationSet)
        return;
    AS_CellIterator cells(*m_cellIterator);
    AS_DopeSheetLevelObj* level = NamedCellLevel(cells);
    if (!level)
        return;
    // A whole-column selection is cut down to the current cell, so the new length applies to the
    // exposure there and not to the full column.
    if (m_cellIterator->IsWholeLevels())
        cells.SetSelectionToCurrentPos();
    const int top = cells.GetTopFrame();
    const int bottom = cells.GetBottomFrame();
    if (frames < 0) {
        // A copy of the top frame, since ExposureAt may move its argument to the start of the
        // exposure. Passing top itself would change the range measured below.
        int start = top;
        CExposureDialog dialog(DialogParent());
        // The dialog opens with the present length of the first selected exposure. Cancelling
        // leaves the scene as it is.
        dialog.SetFrames(ExposureAt(*level, start));
        if (dialog.Exec() != 1)
            return;
        frames = dialog.GetFrames();
    }
    std::vector<int> timing = TimingOf(*level, top, bottom);
    if (timing.empty())
        return;
    // The command gets the old lengths along with the number of frames they cover. Both ends
    // count: frames 5 to 12 give 12 - 5 + 1 = 8.
    DC_RestoreTimingCommand command(m_animationSet, true, false, frames, timing, bottom - top + 1, cells, SceneId());
    Execute(command, "IDS_CHANGE_EXPOSURE", parts::kCellTable);
}

// --- inserting cells and frames ---

bool TL_WebQuenLayerList::IsInsertCellsPossible() const
{
    if (m_selection.GetNumberOfLayers() != 1)
        return false;
    const TL_Layer* layer = GetInternalLayer(m_selection.GetLayerIndex(0));
    // Unlike copying, inserting leaves pegs out. The layer must also hold at least one frame.
    return (dynamic_cast<const TL_ElementLayer*>(layer) || dynamic_cast<const TL_SoundLayer*>(layer) ||
            dynamic_cast<const TL_MediaLayer*>(layer)) &&
           layer->GetTrack().GetNumberOfFrames() > 0;
}

// Inserts cells at the selected frames. A range of several frames is filled straight away with as
// many cells, while a single frame opens a dialog for the number, the kind and the side.
void TL_WebQuenLayerList::InsertCells()
{
    if (!m_cellIterator || !m_animationSet || m_selection.GetNumberOfLayers() == 0)
        return;
    const int first = m_selection.GetLayerIndex(0);
    const int last = first + m_selection.GetNumberOfLayers() - 1;
    int start = m_cellIterator->GetCurrentFrame();
    int end = start;
    // Without selected cells the range is the current frame alone. With a selection starting at
    // frame 4 and 3 frames long, the end is 4 + 3 - 1 = 6 and the count below is 3.
    if (m_selection.HasCellSelected()) {
        start = GetSelectionStartFrame();
        end = start + GetSelectionNumberOfFrames() - 1;
    }
    AS_CellIterator cells(*m_cellIterator);
    cells.SetSelection(AS_COVisIdx::kAllLevelsGroup, start, first, end, last);
    cells.SetCurrentPos(start, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, first));
    // Found out before the insertion, while the selection is still the one the user made.
    const bool sound = FirstSelectedIsSound();
    const DD_DropMode mode = TL_WebQuenLayerListCells::Mode(1, 0);
    const int count = end - start + 1;
    if (count > 1) {
        // A bitmap element gets cells without names; other layers get named ones. Either way they
        // go in before the start of the range.
        const auto* element = dynamic_cast<const TL_ElementLayer*>(GetInternalLayer(first));
        if (element && element->IsBitmapLayer())
            AddEmptyCell(cells, mode, static_cast<unsigned>(count), true);
        else
            CreateNamedCell(cells, mode, static_cast<unsigned>(count), true);
    } else {
        CCreateCellDialog dialog(false, DialogParent());
        dialog.SetBefore(true);
        dialog.SetNumber(1);
        if (dialog.Exec() != 1)
            return;
        const unsigned number = static_cast<unsigned>(dialog.GetNumber());
        // Inserting in all elements takes precedence over the choice between named and empty
        // cells, because AddFrame goes through the whole scene with blank frames.
        if (dialog.GetInAllElements())
            AddFrame(cells, static_cast<int>(number), dialog.GetBefore() ? 0 : 1);
        else if (dialog.GetNamed())
            CreateNamedCell(cells, mode, number, dialog.GetBefore());
        else
            AddEmptyCell(cells, mode, number, dialog.GetBefore());
    }
    RecomputeWaveformsIfSound(sound);
}

void TL_WebQuenLayerList::CreateNamedCell(AS_CellIterator& cells, DD_DropMode mode, unsigned count, bool before)
{
    InsertCellsAt(cells, mode, count, before, true);
}

void TL_WebQuenLayerList::AddEmptyCell(AS_CellIterator& cells, DD_DropMode mode, unsigned count, bool before)
{
    InsertCellsAt(cells, mode, count, before, false);
}

// Common part of the named and the empty insertion, which differ only in the flag given to the
// command and in the undo label.
void TL_WebQuenLayerList::InsertCellsAt(AS_CellIterator& cells, DD_DropMode mode, unsigned count, bool before,
                                        bool named)
{
    if (!m_animationSet)
        return;
    // The shift below is made on a copy, so the caller's iterator does not move.
    AS_CellIterator target(cells);
    if (!before) {
        // The command inserts at the current frame: the position moves down with the selection.
        const AS_COVisIdx current = target.GetCurrentLevelIdx(target.GetSelectionGroup());
        AS_COVisIdx left = target.GetLeftIdx();
        AS_COVisIdx right = target.GetRightIdx();
        // Moves the range down by one frame to insert after the current cell: frames 5 to 7 become
        // 6 to 8.
        target.SetSelection(target.GetTopFrame() + 1, left, target.GetBottomFrame() + 1, right);
        // The top frame read here is already the shifted one, so adding one again would skip a
        // frame. The column was read before the shift in order to keep it.
        target.SetCurrentPos(target.GetTopFrame(), current);
    }
    DC_CreateCellsCommand command(m_animationSet, true, count, named, target, mode, SceneId());
    Execute(command, named ? "IDS_CREATE_NAMED_CELL" : "IDS_ADD_EMPTY_CELL", TL_WebQuenLayerListCells::kCellTable);
}

void TL_WebQuenLayerList::AddFrame(AS_CellIterator& cells, int count, int after)
{
    // A count of zero or less is dropped here, before the cast to unsigned could make it a huge
    // number. From current frame 10, an after of 1 inserts at 11, and other values insert at 10.
    if (count > 0)
        AddFrameImpl(cells, static_cast<unsigned>(count), cells.GetCurrentFrame() + (after == 1 ? 1 : 0), after == 1);
}

void TL_WebQuenLayerList::AddFrameImpl(AS_CellIterator& cells, unsigned count, int frame, bool after)
{
    // At least one layer is needed, since the last index of the range below would otherwise be -1.
    if (!m_animationSet || GetNumberOfInternalLayers() == 0)
        return;
    AS_CellIterator every(cells);
    // Widens the selection to every layer, so the new frames push the whole scene along and the
    // layers stay in step with each other.
    every.SetSelection(AS_COVisIdx::kAllLevelsGroup, frame, 0, frame, GetNumberOfInternalLayers() - 1);
    every.SetCurrentPos(frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
    DC_AddFramesCommand command(m_animationSet, true, count, static_cast<unsigned>(frame), every, after,
                                TL_WebQuenLayerListCells::Mode(1, DD_DropMode().m_removeMode), SceneId());
    Execute(command, "IDS_ADD_EMPTY_CELL", TL_WebQuenLayerListCells::kCellTable);
}

// --- the cell clipboard ---

bool TL_WebQuenLayerList::IsCellsSelectionEditable() const
{
    AS_CellIterator cells;
    if (!GetSelectedIterator(cells))
        return false;
    const int top = cells.GetTopFrame();
    const int bottom = cells.GetBottomFrame();
    for (bool more = cells.FirstLevel(); more; more = cells.NextLevel()) {
        AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
        // The full frame range must be editable on each selected level; one locked level refuses
        // the whole selection. Positions without a level are passed over.
        if (level && !level->IsEditable(top, bottom))
            return false;
    }
    return true;
}

bool TL_WebQuenLayerList::IsCopyCellsPossible() const
{
    AS_CellIterator cells;
    if (!GetSelectedIterator(cells))
        return false;
    for (bool more = cells.FirstLevel(); more; more = cells.NextLevel()) {
        const int internal = cells.GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex();
        // A single layer that takes cells is enough to copy, whereas the editable test demands
        // that each level agrees.
        if (TL_WebQuenLayerListCells::TakesCells(GetInternalLayer(internal)))
            return true;
    }
    return false;
}

bool TL_WebQuenLayerList::IsCutCellsPossible() const
{
    // Cutting also changes the source cells, so it needs the editable test on top of the one for
    // copying.
    return IsCopyCellsPossible() && IsCellsSelectionEditable();
}

bool TL_WebQuenLayerList::IsDeleteCellsPossible() const
{
    // Selected layers alone are not enough here: cells must be selected too.
    return m_selection.GetNumberOfLayers() > 0 && m_selection.HasCellSelected() && IsCellsSelectionEditable();
}

bool TL_WebQuenLayerList::IsPasteCellsPossible() const
{
    return DC_ClipBoardInfo::IsClipboardDataAvailable() && IsCellsSelectionEditable();
}

namespace TL_WebQuenLayerListCells {

// The iterator is taken by value because the walk through the levels moves it; the caller's own
// position stays as it was.
bool HasSoundLayer(const TL_WebQuenLayerList& list, AS_CellIterator cells)
{
    for (bool more = cells.FirstLevel(); more; more = cells.NextLevel()) {
        const int internal = cells.GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex();
        if (dynamic_cast<const TL_SoundLayer*>(list.GetInternalLayer(internal)))
            return true;
    }
    return false;
}

// Asks the options of a special cut or paste, starting from the last choice, which an OK replaces.
bool AskDropMode(TL_PasteSpecialDlg::Config config, DD_DropMode& lastChoice)
{
    TL_PasteSpecialDlg dialog(config, nullptr);
    dialog.SetDropMode(lastChoice);
    // Cancelling leaves the last choice untouched, and the caller gives up its command.
    if (dialog.Exec() != 1)
        return false;
    lastChoice = dialog.GetDropMode();
    return true;
}

} // namespace TL_WebQuenLayerListCells

void TL_WebQuenLayerList::CopyCells()
{
    AS_CellIterator cells;
    if (!m_animationSet || !GetSelectedIterator(cells))
        return;
    // Copying changes nothing in the scene: no undo step.
    DC_CopyCommand copy(m_animationSet, true, cells, DD_DropMode::GetSPDefault(), SceneId());
    // The returned command is held only so that it is freed; it is not passed to the undo manager.
    std::unique_ptr<UT_Command> none(copy.Execute());
    RecomputeWaveformsIfSound(TL_WebQuenLayerListCells::HasSoundLayer(*this, cells));
}

void TL_WebQuenLayerList::CutCells(bool special)
{
    AS_CellIterator cells;
    if (!m_animationSet || !GetSelectedIterator(cells))
        return;
    // The plain cut starts from the clipboard default, while the special one replaces it with the
    // options the user confirms.
    DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    if (special) {
        if (!TL_WebQuenLayerListCells::AskDropMode(TL_PasteSpecialDlg::kCutSpecial, m_cutDropMode))
            return;
        mode = m_cutDropMode;
    }
    // Applied after the dialog, so it overrides the removal option of a special cut as well: cut
    // cells are emptied in place. Only the local copy changes, and m_cutDropMode keeps what the
    // user chose.
    mode.m_removeMode = DD_DropMode::eEmptyInPlace;
    DC_CutCommand cut(m_animationSet, true, cells, mode, SceneId());
    Execute(cut, "IDS_EDIT_CUT", TL_WebQuenLayerListCells::kCellTable);
    RecomputeWaveformsIfSound(TL_WebQuenLayerListCells::HasSoundLayer(*this, cells));
}

// Pastes into the selected columns from the current frame. A plain paste uses default options; a
// special one uses the remembered options, and ask opens the dialog even if there are some.
void TL_WebQuenLayerList::PasteCells(bool special, bool ask)
{
    if (!m_cellIterator || !m_animationSet)
        return;
    DD_DropMode mode;
    if (special) {
        // The first special paste has to ask because nothing has been chosen yet. Later ones reuse
        // the choice: two calls with ask false open the dialog once, provided it was confirmed.
        if (ask || !m_hasPasteSpecialMode) {
            if (!TL_WebQuenLayerListCells::AskDropMode(TL_PasteSpecialDlg::kPasteSpecial, m_pasteSpecialMode))
                return;
            m_hasPasteSpecialMode = true;
        }
        mode = m_pasteSpecialMode;
    }
    // Set on the local mode after the options are taken, so plain and special pastes both
    // overwrite, and the remembered choice is not altered.
    mode.m_writeMode = DD_DropMode::eOverwrite;
    const TL_Selection saved = GetSelection();
    AS_COVisIdxCol columns;
    if (GetSelectedLayerRange(columns, true, true, false)) {
        // Kept because the temporary selection and its notifications below can move the shared
        // iterator; CopySelection restores it.
        const AS_CellIterator remembered(*m_cellIterator);
        const bool sound = FirstSelectedIsSound();
        if (DC_ClipBoardInfo::PasteFromClipboard(CAnimationSetObj::s_pAS, m_cellIterator->GetDopeSheet(),
                                                 m_cellIterator->GetCompositionOrder(), columns,
                                                 m_cellIterator->GetCurrentFrame(), mode, special)) {
            // The pasted columns are shown selected to the other views for the moment.
            TL_Selection targets;
            // Columns identify levels within a group, while the selection counts entries of the
            // composition order, hence the conversion.
            for (const AS_COVisIdx& column : columns)
                targets.AddLayer(Order()->ToEntryIdx(column));
            targets.SetCurrentSelectedLayer(Order()->ToEntryIdx(columns.front()));
            SetInternalSelection(targets);
            NotifySelectionListeners();
            MarkForUpdate(true);
            RecomputeWaveformsIfSound(sound);
            NotifyListeners(0);
        }
        // Reached whether or not the paste succeeded, so the iterator and then the selection go
        // back to what the user had.
        m_cellIterator->CopySelection(remembered);
    }
    SetSelection(saved);
    MarkForUpdate(true);
}

void TL_WebQuenLayerList::DeleteCells()
{
    AS_CellIterator cells;
    if (!m_animationSet || !GetSelectedIterator(cells))
        return;
    // The write mode is the default one, as only the removal setting matters to this call.
    DC_RemoveCellsCommand command(m_animationSet, true, cells,
                                  TL_WebQuenLayerListCells::Mode(DD_DropMode().m_writeMode, 1), SceneId(), -1);
    Execute(command, "IDS_DELETE_CELLS", TL_WebQuenLayerListCells::kCellTable);
    RecomputeWaveformsIfSound(FirstSelectedIsSound());
}

// --- cycles ---

bool TL_WebQuenLayerList::IsCreateCyclePossible() const
{
    // Cycles need a level with named cells, so one selected drawing or media layer is required.
    // The iterator is tested before it is dereferenced.
    return m_cellIterator && m_selection.GetNumberOfLayers() == 1 && NamedCellLevel(*m_cellIterator);
}

void TL_WebQuenLayerList::CreateCycle()
{
    if (!m_cellIterator || !m_animationSet)
        return;
    DS_CreateCycleDlg dialog(DialogParent());
    if (dialog.Exec() != 1)
        return;
    // The command is built after the dialog is confirmed and takes the cells from the shared
    // iterator, so a cancelled dialog leaves no step.
    DC_CycleCommand command(m_animationSet, *m_cellIterator, SceneId(), dialog.GetCycle());
    Execute(command, "IDS_TL_CREATE_CYCLE");
}

void TL_WebQuenLayerList::CreateAdvancedCycle()
{
    if (!m_cellIterator)
        return;
    DS_AdvancedColumnateDlg dialog(*m_cellIterator, CAnimationSetObj::s_pAS, DialogParent());
    // The result is not looked at: the dialog was given the cells and the animation set, and this
    // method adds no undo step of its own.
    dialog.Exec();
}
