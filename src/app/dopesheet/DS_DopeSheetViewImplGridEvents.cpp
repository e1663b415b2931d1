// The controller's side of the grid protocol: what each event of the grid and the element list turns into, the drag
// of selected cells out of the grid and the drops onto it.
#include "app/dopesheet/DS_DialogSupport.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_WebQuenGridUpdateData.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "uikit/dragdrop/DD_DragSource.h"
#include "uikit/dragdrop/DD_QtDragSource.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace DS_DopeSheetViewImplGridEventsParts {

// Column numbers in this code count the visible columns of this group, so a hidden level has no
// number of its own here. They differ from entries of the composition order, which include every
// level.
constexpr AS_COVisIdx::eVisGroup kGroup = AS_COVisIdx::kExposureGroup;

UT_String Label(const char* key)
{
    return DS_DialogSupport::LoadText(key);
}

// The undo label of a drag by what its drop did; none when nothing was done.
const char* DragLabelKey(const DD_DropMode& mode)
{
    // The first flag set decides: a mode with both copy and move set gets the copy label.
    if (mode.m_copy)
        return "IDS_DS_EDIT_COPY";
    if (mode.m_move)
        return "IDS_DS_EDIT_MOVE";
    if (mode.m_link)
        return "IDS_DS_EDIT_LINK";
    return nullptr;
}

} // namespace DS_DopeSheetViewImplGridEventsParts

UT_Hook<DS_DopeSheetViewImpl::NativeDragSourceFactory>& DS_DopeSheetViewImpl::NativeDragSourceHook()
{
    // One hook serves all views. It is built on the first call and handed out by reference, and
    // RunOwnDrag asks it for a factory at each drag, so a changed factory applies from the next
    // drag on.
    static UT_Hook<NativeDragSourceFactory> hook([](DD_DragSource& owner, QObject* source) -> DD_NativeDragSource* {
        return new DD_QtDragSource(owner, source);
    });
    return hook;
}

// Turns each event into one operation of the view. The fields of the event change meaning with its
// type: m_from is an entry of the composition order for the level events, and m_targetFrame is a
// width for a column resize. Types without a case are ignored.
void DS_DopeSheetViewImpl::OnUpdateWebQuenGrid(const DS_WebQuenGridUpdateData& data)
{
    namespace parts = DS_DopeSheetViewImplGridEventsParts;
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    // The range is checked before the cast to unsigned, because a negative m_from would turn into
    // a huge entry. Only the show and hide cases use the level; for other events it may be null
    // without harm.
    const AS_DopeSheetLevelObj* level =
        scene && data.m_from >= 0 && data.m_from < scene->GetSPCompositionOrder()->GetSize()
            ? scene->GetSPCompositionOrder()->GetLevelPtr(unsigned(data.m_from))
            : nullptr;
    switch (data.m_type) {
    case kWQGGridReOrder:
        DopeSheetGridReorder("IDS_REORDER_ELEMENT", data.m_from, data.m_to);
        ReloadListBox();
        break;
    case kWQGSelectionChange:
        SelectionChange();
        break;
    case kWQGRenameCell:
        RenameCell(data.m_text, data.m_renameExposure);
        break;
    case kWQGImportSound:
        ImportSound(data.m_text);
        break;
    case kWQGRefreshList:
        UpdateRefreshList(kRefreshScrolled, CM_kNoColorId);
        break;
    case kWQLevelVisible:
    case kWQLevelHide:
        if (level) {
            const bool show = data.m_type == kWQLevelVisible;
            HideShowColumn({level->GetLevelId()}, show, parts::Label(show ? "IDS_SHOW_ELEMENT" : "IDS_HIDE_ELEMENT"));
        }
        break;
    case kWQListReOrder:
        DopeSheetListReorder(data.m_from, data.m_to);
        break;
    case kWQResetFocus:
        SetFocus();
        break;
    case kWQStartDrag:
        RunOwnDrag();
        break;
    case kWQDropDrag:
        DropOnGrid(data);
        break;
    case kWQGUpdateDragExposure:
        DragExposureCallBack(data.m_sourceColumn.GetIndex(), data.m_sourceFrame, data.m_targetColumn.GetIndex(),
                             data.m_targetFrame);
        break;
    case kWQGChangeColumnSize:
        ChangeColWidth(data.m_targetColumn.GetIndex(), data.m_targetFrame);
        break;
    case kWQScrollToLevel:
        ScrollToLevel(data.m_from);
        break;
    default:
        break;
    }
}

// --- the small events --------------------------------------------------------------------------------------------

bool DS_DopeSheetViewImpl::SelectionIsEditable() const
{
    // An empty selection passes without IsEditable being asked.
    return AS_GlobalCellIteratorObservable.IsEmptySelection() || IsEditable();
}

void DS_DopeSheetViewImpl::ChangeColWidth(int column, int width)
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    PR_UserColorSettings* settings = CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetTimelineSettings() : nullptr;
    const AS_DopeSheetLevelObj* level =
        scene && column >= 0 ? scene->GetSPCompositionOrder()->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, column)
                             : nullptr;
    // Zero and negative widths are dropped before the cast; -1 would otherwise be stored as
    // 4294967295.
    if (!settings || !level || width <= 0)
        return;
    settings->SetColumnWidth(*level, static_cast<std::uint32_t>(width));
}

void DS_DopeSheetViewImpl::ScrollToLevel(int entry)
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    const AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!m_grid || !order || entry < 0 || entry >= order->GetSize())
        return;
    // The list counts all levels, the grid only the visible ones, so the entry has to be
    // translated. A result outside the grid's columns ends the call with the selection untouched.
    const int column = order->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, entry).GetIndex();
    if (column < 0 || column >= m_grid->GetColumnCount())
        return;
    // The grid reports the new current cell as a user's move would.
    const QModelIndex index = m_grid->model()->index(std::max(0, m_grid->currentIndex().row()), column);
    // Clearing the selection leaves the current cell alone, and NoUpdate then moves the current
    // cell without selecting it. The row is kept; with no current cell Qt gives row -1, which is
    // raised to 0.
    m_grid->clearSelection();
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_grid->scrollTo(index);
}

// --- the drag of selected cells ----------------------------------------------------------------------------------

void DS_DopeSheetViewImpl::RunOwnDrag()
{
    namespace parts = DS_DopeSheetViewImplGridEventsParts;
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!m_grid || !project || !scene || !SelectionIsEditable())
        return;
    // The results of the previous drag are reset first, since DropOnGrid fills these members only
    // when a drop lands in this view.
    m_dropMode.m_copy = m_dropMode.m_move = m_dropMode.m_link = false;
    m_sourceRemoved = false;
    m_dropWritten = false;
    m_ownDragRunning = true;
    // A copy, so that widening it to whole columns below does not alter the user's selection.
    AS_CellIterator cells(AS_GlobalCellIteratorObservable);
    // Everything the drop executes lands in this group: one undo step for the whole drag.
    UT_UndoMarkGuard group(*project->GetUndoRedoManager());
    DD_DragMode dragMode;
    // A selection from frame 0 to the last row also counts as whole levels: in a grid of 100 rows
    // that is frames 0 to 99 or beyond.
    if (cells.IsWholeLevels() || (cells.GetTopFrame() == 0 && cells.GetBottomFrame() >= m_grid->GetRowCount() - 1)) {
        // Whole columns: every drawing of the levels goes, also those no dragged cell shows.
        dragMode.SetAllDrawings(true);
        AS_COVisIdxCol columns;
        for (int column = cells.GetLeftIdx().GetIndex(); column <= cells.GetRightIdx().GetIndex(); ++column)
            columns.emplace_back(parts::kGroup, column);
        // The block reaches to the end of the scene even where the selection stopped short of it,
        // and is never made shorter than the selection.
        const int last = std::max(scene->GetDSMaxRange(), cells.GetBottomFrame());
        // Read before SetSelection and put back after it, so the current position survives the
        // widening.
        const CSelection position = cells.GetCurrentPos();
        cells.SetSelection(columns, 0, last);
        cells.SetCurrentPos(position.GetFrame(), position.GetLevel());
    }
    // Kept as a member because DropOnGrid and FrameAfterRemoval need the block's bounds while the
    // drag runs, and the selection after the drop takes its size from it. It must be set before
    // the drag starts.
    m_dragCells = std::make_unique<AS_CellIterator>(cells);
    const DD_CellItrDragAdapter payload(*m_dragCells, dragMode);
    DD_DragSource source;
    source.SetNativeDragSource(NativeDragSourceHook().Get()(source, m_grid));
    // While this is set, DropOnGrid treats a move as coming from this view and deletes the dragged
    // cells itself. It is called from within DoDragAndDrop, through the grid's drop event.
    m_doDrag = true;
    m_droppedHere = false;
    DD_DropMode taken;
    try {
        taken = source.DoDragAndDrop(DD_DropMode(true, true, true), payload);
    } catch (...) {
        // Both flags must fall before the exception leaves; otherwise a later drop from elsewhere
        // would be taken for this drag and a move would delete cells.
        m_doDrag = false;
        m_ownDragRunning = false;
        throw;
    }
    m_doDrag = false;
    m_ownDragRunning = false;
    // A drop in this view has already stored its mode; for one that landed elsewhere only the
    // returned mode tells what happened.
    if (!m_droppedHere)
        m_dropMode = taken;
    const char* labelKey = parts::DragLabelKey(m_dropMode);
    if (m_droppedHere && !m_dropWritten) {
        // The drop wrote nothing: a move must not lose the cells it took away first.
        group.Revert();
        return;
    }
    if (!labelKey)
        return;
    group.Close(parts::Label(labelKey));
    if (!m_droppedHere)
        return;
    InternalUpdate();
    ReloadListBox();
    const int left = m_dropColumn.GetIndex();
    // The selection gets the size of the dragged block at its new place. Frames 4 to 6 of columns
    // 2 to 3, dropped at frame 10 in column 5, select frames 10 to 12 of columns 5 to 6.
    SelectBlock(m_dropFrame, left, m_dropFrame + m_dragCells->GetBottomFrame() - m_dragCells->GetTopFrame(),
                left + m_dragCells->GetRightIdx().GetIndex() - m_dragCells->GetLeftIdx().GetIndex());
}

// --- drops -------------------------------------------------------------------------------------------------------

int DS_DopeSheetViewImpl::FrameAfterRemoval(const DS_WebQuenGridUpdateData& data, int frame) const
{
    // Only the columns the cells left are shortened, and only a drop into them moves.
    const int left = data.m_targetColumn.GetIndex();
    // The caller must have checked that m_dragCells is set.
    const int dragLeft = m_dragCells->GetLeftIdx().GetIndex();
    const int dragRight = m_dragCells->GetRightIdx().GetIndex();
    const int width = dragRight - dragLeft;
    // The dropped block is as wide as the dragged one, so the whole width is tested for overlap.
    // With columns 2 to 3 dragged, a drop at column 1 covers 1 to 2 and goes on, while drops at 0
    // or 4 miss them and keep their frame.
    if (data.m_newColumns || left + width < dragLeft || left > dragRight)
        return frame;
    const int top = m_dragCells->GetTopFrame();
    const int bottom = m_dragCells->GetBottomFrame();
    if (frame <= top)
        return frame;
    // Inside the block the frame it pointed at is gone: the block goes back where it began.
    if (frame <= bottom)
        return top;
    // Below the block the target moves up by the number of frames removed: with frames 5 to 8
    // gone, frame 12 becomes 12 - 4 = 8.
    return frame - (bottom - top + 1);
}

void DS_DopeSheetViewImpl::DropOnGrid(const DS_WebQuenGridUpdateData& data)
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = GetCurrentDopeSheet();
    AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    int frame = data.m_targetFrame;
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;
    if (data.m_dragObject)
        DD_DragUtil::GetDragInfo(*data.m_dragObject, levelDescriptors, levels, fileDescriptor, file, descriptorList,
                                 dataList);
    // A descriptor without its data, or the reverse, does not count as a payload. Either flag
    // being true also implies that m_dragObject is set, which the call further down relies on.
    const bool carriesFile = file && fileDescriptor;
    const bool carriesCells = levels && levelDescriptors;
    if ((carriesFile || carriesCells) && project && scene && order) {
        m_sourceRemoved = false;
        m_dropMode = data.m_dropMode;
        if (m_doDrag && m_dropMode.m_move && m_dragCells) {
            // The cells are taken away before the drop is written, so the target frame still
            // refers to the old layout and is corrected when the removal closes the gap.
            DopeSheetDeleteCell(false, m_dropMode);
            m_sourceRemoved = true;
            if (m_dropMode.m_removeMode == DD_DropMode::eRemoveAndShift)
                frame = FrameAfterRemoval(data, frame);
        }
        // Changed on a copy: a file keeps the drawing mode it came with, cells get a fixed one,
        // and m_dropMode keeps the mode of the event.
        DD_DropMode mode = data.m_dropMode;
        if (!carriesFile)
            mode.m_drawingMode = 2;
        unsigned columns = 0;
        unsigned frames = 0;
        bool written = false;
        bool noCommand = true;
        UT_Command* undo = DD_DragUtil::DropObjectToDopeSheet(*data.m_dragObject, mode, project, *scene, *order,
                                                              data.m_targetColumn, frame, data.m_newColumns, false,
                                                              false, true, columns, frames, written, noCommand);
        project->GetUndoRedoManager()->AddUndo(undo, UT_String(s_dropLabel));
        // The result goes back to the sender in the event and to RunOwnDrag in m_dropWritten,
        // which reverts the whole group when nothing was written.
        data.m_dropped = written;
        m_dropWritten = written;
        m_droppedHere = true;
        // Dropped cameras take the project's camera size.
        scene->UpdateCameraSettings(unsigned(project->GetCameraWidth()), unsigned(project->GetCameraHeight()));
    }
    // For its own drag the view only notes the place here, with the corrected frame; RunOwnDrag
    // refreshes and selects once the undo group is closed. Other drops have nobody waiting, so
    // they are finished at once.
    if (m_ownDragRunning) {
        m_dropColumn = data.m_targetColumn;
        m_dropFrame = frame;
    } else {
        InternalUpdate();
        ReloadListBox();
        const AS_CellIterator& global = AS_GlobalCellIteratorObservable;
        // Only the target cell is selected, and only if it does not lie to the right of or below
        // the bounds of the global iterator.
        if (data.m_dropped && data.m_targetColumn.GetIndex() <= global.GetRightIdx().GetIndex() &&
            frame <= global.GetBottomFrame())
            SelectBlock(frame, data.m_targetColumn.GetIndex(), frame, data.m_targetColumn.GetIndex());
    }
    m_ownDragRunning = false;
}

// Selects a block given by its inclusive corners and makes its top left cell the current one. A
// negative top or left leaves the selection as it was.
void DS_DopeSheetViewImpl::SelectBlock(int top, int left, int bottom, int right)
{
    namespace parts = DS_DopeSheetViewImplGridEventsParts;
    if (!m_grid || top < 0 || left < 0)
        return;
    // The block is assembled on a copy and taken over in one step, so the shared selection never
    // holds the new block with the old position.
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    cells.SetSelection(parts::kGroup, top, left, bottom, right);
    cells.SetCurrentPos(top, AS_COVisIdx(parts::kGroup, left));
    AS_GlobalCellIteratorObservable.CopySelection(cells);
    // Rows count from 0, so with 100 rows a bottom of 100 already needs more. They are requested
    // before UpdateSelection runs.
    if (bottom >= m_grid->GetRowCount())
        AddMissingFrames();
    UpdateSelection(false);
    // Observers are told last, after the shared selection has been replaced and the view updated.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(this, AS_CellIteratorObserverData{1, -1});
}
