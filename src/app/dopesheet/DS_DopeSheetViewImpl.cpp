/*
 * Keeps the exposure-sheet grid, the element list and the light-table strip in step with the
 * scene. CreateDopeSheetView builds the widgets and Register attaches the controller to the
 * project; from then on notifications arrive in OnUpdateDopeSheetObj and OnUpdateCellIterator,
 * which resize, reselect or repaint the grid. SelectionChange carries the grid's selection the
 * other way, into AS_GlobalCellIteratorObservable, the shared selection that the questions at the
 * end read. Row, column and selection changes made here run under GridQuiet. The four display
 * switches are members here, copied to the grid and to the project's settings.
 */
#include "app/dopesheet/DS_DopeSheetViewImpl.h"

#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/CQDTListBox.h"
#include "app/dopesheet/CThumbnailDrawingMgr.h"
#include "app/dopesheet/DS_ButtonBar.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetGridModel.h"
#include "app/dopesheet/DS_RefreshThumbSys.h"
#include "app/dopesheet/DS_SLTListBox.h"
#include "app/dopesheet/DS_SelectedLevels.h"
#include "app/dopesheet/DS_WebQuenGridUpdateData.h"
#include "app/views/signalBlocker.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_ClonableLevel.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_MediaSoundPlayer.h"
#include "document/scene/PR_UserColorSettings.h"
#include "graphics/color/CM_GlobalColorEditorObservable.h"
#include "uikit/widgets/UI_ColorPickerService.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace DS_DopeSheetViewImplParts {

// The grid and its selection model quiet for a scope: what the controller sets never comes back as a user event.
struct GridQuiet
{
    // The selection model is looked up only for a non-null grid. The table model is not muted: its
    // signals are how row and column changes made within the scope reach the view.
    explicit GridQuiet(DS_DopeSheetGrid* grid) : view(grid), selection(grid ? grid->selectionModel() : nullptr) {}
    signalBlockerHelper<DS_DopeSheetGrid> view;
    signalBlockerHelper<QItemSelectionModel> selection;
};

} // namespace DS_DopeSheetViewImplParts

// No widget is made yet: they need m_view as their parent, so CreateDopeSheetView builds them
// later.
DS_DopeSheetViewImpl::DS_DopeSheetViewImpl()
    : m_thumbnailMgr(std::make_unique<CThumbnailDrawingMgr>()),
      m_refreshThumbSys(std::make_unique<DS_RefreshThumbSys>()), m_refreshTimer(std::make_unique<QTimer>())
{
    m_refreshTimer->setObjectName(QStringLiteral("Dope sheet thumbnail refresh"));
}

DS_DopeSheetViewImpl::~DS_DopeSheetViewImpl()
{
    // A picker still reporting to this controller would write through a dangling listener; one that another client
    // has taken since is left to that client.
    UI_ColorPickerService* picker = m_pickerOpened ? UI_ColorPickerService::GetInstance() : nullptr;
    if (picker && picker->GetListener() == this) {
        picker->SetListener(nullptr, false);
        picker->Hide();
    }
    StopMediaSoundPlayer();
    m_refreshTimer->stop();
    m_thumbnailMgr->DestroyAllThumbnails();
    // The element list is created together with the grid, so one test covers both.
    if (m_grid) {
        // The grid outlives the controller by a moment (it goes with the window).
        m_grid->DetachObserver(this);
        m_elementList->DetachObserver(this);
        // The grid was given a bare pointer to m_thumbnailMgr, which dies with this object right
        // after the destructor body, so the grid has to let go of it here.
        m_grid->SetThumbnailDrawingManager(nullptr);
    }
    UnRegister();
    m_view = nullptr;
}

// --- building and registering ---

void DS_DopeSheetViewImpl::CreateDopeSheetView()
{
    // The grid doubles as the mark that the window has been built, so a second call does nothing.
    if (m_grid || !m_view)
        return;
    m_verticalSplitter = new QSplitter(Qt::Vertical, m_view);
    m_verticalSplitter->setObjectName(QStringLiteral("verticalSplitter"));
    m_verticalSplitter->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_view->setCentralWidget(m_verticalSplitter);

    m_horizontalSplitter = new QSplitter(Qt::Horizontal, m_verticalSplitter);
    m_horizontalSplitter->setObjectName(QStringLiteral("horizontalSplitter"));
    m_horizontalSplitter->setFrameShape(QFrame::NoFrame);
    // Index 0 exists only once the inner splitter has been created as a child of this one, so the
    // call cannot move up; the same holds for the grid in the inner splitter.
    m_verticalSplitter->setCollapsible(0, false);

    m_grid = new DS_DopeSheetGrid(kRowStep, 1, m_thumbnailMgr.get(), m_horizontalSplitter, "Dope Sheet Grid");
    EnableMediaLink();
    m_horizontalSplitter->setCollapsible(0, false);
    m_grid->show();
    m_elementList = new CQDTListBox(false, m_grid, m_horizontalSplitter);
    m_elementList->setVisible(m_showElementList);

    m_lightTableList = new DS_SLTListBox(m_verticalSplitter);
    m_lightTableList->SetDopeSheetView(m_view);
    // The strip keeps its height when the window is resized.
    m_verticalSplitter->setStretchFactor(0, 1);
    m_verticalSplitter->setStretchFactor(1, 0);
    const int lightTableHeight = m_lightTableList->horizontalScrollBar()->sizeHint().height() + kLightTableHeight;
    m_lightTableList->setFixedHeight(lightTableHeight);
    m_lightTableList->setVisible(m_showLightTable);

    m_buttonBar = new DS_ButtonBar(m_view);
    const QSize size = m_view->size();
    // A window narrower than kElementListWidth would give the grid a negative size; max keeps it
    // at 0.
    m_horizontalSplitter->setSizes({std::max(0, size.width() - kElementListWidth), kElementListWidth});
    m_verticalSplitter->setSizes({std::max(0, size.height() - lightTableHeight), lightTableHeight});

    m_thumbnailMgr->Initialize(m_grid);
    // Register needs the grid and the light-table list in place, hence its late position. The
    // controller starts listening to the grid and the element list only after this first fill.
    Register();
    m_grid->AttachObserver(this);
    m_elementList->AttachObserver(this);
    // Register applies the switches only when there is a project; this sets the notes switch
    // without one too.
    m_grid->SetShowNotes(m_showNotes);
}

void DS_DopeSheetViewImpl::Register()
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    // Without a project or a grid the flag stays false, so a later call can still register; once
    // it is set, repeated calls cannot attach the observers twice.
    if (m_registered || !project || !m_grid)
        return;
    m_registered = true;
    project->GetDopeSheetNotifProxy()->AttachObserver(this);
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    CM_GlobalColorEditorObservable.AttachObserver(this);
    // The settings are read before ApplySwitchesToGrid and the first update, so that the grid is
    // filled in the project's display mode; without settings the members keep their values.
    if (const PR_UserColorSettings* settings = project->GetTimelineSettings()) {
        m_showLevelName = settings->m_showLevelName;
        m_showTimingAsBar = settings->m_showTimingAsBar;
        m_showNotes = settings->m_showNotes;
        m_showThumbnails = settings->m_showThumbnail;
    }
    m_lightTableList->SetAnimationSet(project);
    ApplySwitchesToGrid();
    InternalUpdate();
    DopeSheetShowBmp(m_showThumbnails);
    UpdateSelection(false);
    ReloadListBox();
}

void DS_DopeSheetViewImpl::UnRegister()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (m_lightTableList)
        m_lightTableList->SetAnimationSet(nullptr);
    if (AS_DopeSheetNotifProxy* proxy = AS_DopeSheetNotifProxy::GetInstance())
        proxy->DetachObserver(this);
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    CM_GlobalColorEditorObservable.DetachObserver(this);
}

CDopeSheetObj* DS_DopeSheetViewImpl::GetCurrentDopeSheet() const
{
    // Null without a project: InternalUpdate and UpdateGrid then do nothing, ReloadListBox leaves
    // the list empty and the counts are 0.
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetCurrentDopeSheet() : nullptr;
}

void DS_DopeSheetViewImpl::EnableMediaLink()
{
    // Media links are off while the current scene is a template. The answer depends on the current
    // scene, so UpdateForDopeSheet asks again after each scene notification.
    if (m_grid && CAnimationSetObj::s_pAS)
        m_grid->EnableMediaLink(!CAnimationSetObj::s_pAS->IsCurrDSaTemplate());
}

void DS_DopeSheetViewImpl::RepaintContents()
{
    if (m_grid)
        m_grid->viewport()->update();
}

// --- scene changes ---

void DS_DopeSheetViewImpl::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    if (!m_grid)
        return;
    switch (data.m_category) {
    case AS_DopeSheetUpdateData::kSceneCategory:
        UpdateForDopeSheet(data);
        break;
    case AS_DopeSheetUpdateData::kLevelCategory:
        UpdateForLevel(data);
        break;
    case AS_DopeSheetUpdateData::kDrawingCategory:
        // Leaves by return, not break: UpdateForDrawingLevel repaints on its own where needed, and
        // the shared repaint below would also hit the three kinds it ignores.
        UpdateForDrawingLevel(data);
        return;
    case AS_DopeSheetUpdateData::kTimingCategory:
        UpdateForTiming(data);
        break;
    case AS_DopeSheetUpdateData::kCompositionOrderCategory:
        InternalUpdate();
        ResetListBox();
        if (m_view)
            m_view->UpdateSelection_deferred(true);
        break;
    case AS_DopeSheetUpdateData::kProjectSettingsCategory:
    case AS_DopeSheetUpdateData::kPreferencesCategory:
        InternalUpdate();
        break;
    default:
        break;
    }
    RepaintContents();
}

void DS_DopeSheetViewImpl::UpdateForDopeSheet(const AS_DopeSheetUpdateData& data)
{
    switch (data.m_kind) {
    // While the scene still exists only the thumbnail refresh is cleared; grid, list and selection
    // follow on kSceneDeleted. A change of the current scene needs both at once, hence the
    // fall-through.
    case AS_DopeSheetUpdateData::kSceneAboutToBeDeleted:
        m_refreshThumbSys->ClearAll();
        break;
    case AS_DopeSheetUpdateData::kCurrentSceneChanged:
        m_refreshThumbSys->ClearAll();
        [[fallthrough]];
    case AS_DopeSheetUpdateData::kSceneDeleted:
        InternalUpdate();
        ReloadListBox();
        UpdateSelection(false);
        break;
    default:
        break;
    }
    EnableMediaLink();
    if (m_view)
        m_view->UpdateTitle();
}

void DS_DopeSheetViewImpl::UpdateForLevel(const AS_DopeSheetUpdateData& data)
{
    // News of another scene is ignored because the grid shows the current one; data without a
    // scene is taken to concern the current one.
    if (data.m_dopeSheet && data.m_dopeSheet != GetCurrentDopeSheet())
        return;
    switch (data.m_kind) {
    case AS_DopeSheetUpdateData::kLevelsRemoved:
        ReloadListBox();
        InternalUpdate();
        UpdateSelection(false);
        break;
    case AS_DopeSheetUpdateData::kLevelRenamed:
        UpdateOneElement(data.m_level);
        ResetListBox();
        break;
    case AS_DopeSheetUpdateData::kLevelAnnotationChanged:
    case AS_DopeSheetUpdateData::kLipSyncChanged:
        if (data.m_level)
            UpdateOneElement(data.m_level);
        break;
    case AS_DopeSheetUpdateData::kLevelsAdded:
    case AS_DopeSheetUpdateData::kLevelsCreated:
        // Columns come first: UpdateSelection limits its range to the grid's column count, so a
        // new level could not be selected or scrolled to before its column exists.
        InternalUpdate();
        UpdateSelection(true);
        ReloadListBox();
        break;
    case AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved:
        DropRemovedColumns(data);
        break;
    default:
        break;
    }
}

// The levels are still in the scene: only those with a column take one away, and the count never goes below 0.
void DS_DopeSheetViewImpl::DropRemovedColumns(const AS_DopeSheetUpdateData& data)
{
    CDopeSheetObj* scene = data.m_dopeSheet ? data.m_dopeSheet : GetCurrentDopeSheet();
    const AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order)
        return;
    int withColumn = 0;
    for (const DopeSheetLevelId& id : data.m_levelIds) {
        const int entry = order->GetIdxFromLevelId(id);
        if (entry >= 0 && order->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, entry).GetIndex() >= 0)
            ++withColumn;
    }
    const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
    // With 5 columns and three ids, one of them a level without a column, withColumn is 2 and 3
    // columns remain. The later kLevelsRemoved sets the count from the scene through
    // InternalUpdate.
    m_grid->SetColumnCount(std::max(0, m_grid->GetColumnCount() - withColumn));
}

void DS_DopeSheetViewImpl::UpdateForDrawingLevel(const AS_DopeSheetUpdateData& data)
{
    switch (data.m_kind) {
    case AS_DopeSheetUpdateData::kDrawingAboutToBeCleared:
    case AS_DopeSheetUpdateData::kDrawingContentRestored:
    case AS_DopeSheetUpdateData::kDrawingRemovedOrRestored:
        return;
    default:
        UpdateRefreshList(kRefreshRebuilt, CM_kNoColorId);
        UpdateSelection(false);
        RepaintContents();
        return;
    }
}

void DS_DopeSheetViewImpl::UpdateForTiming(const AS_DopeSheetUpdateData& data)
{
    // The cases cascade: changed timing runs the row check and the current cell, then the level
    // and selection steps; removed cells run the last two; a changed annotation runs only the
    // selection.
    switch (data.m_kind) {
    case AS_DopeSheetUpdateData::kTimingChanged: {
        // Rows come first: the model gives an invalid index for a frame without a row, and the
        // current cell would be lost.
        UpdateGrid();
        const AS_DopeSheetCellIterator cells(data.m_cells);
        const int column = cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex();
        {
            const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
            m_grid->selectionModel()->setCurrentIndex(m_grid->model()->index(cells.GetCurrentFrame(), column),
                                                      QItemSelectionModel::NoUpdate);
        }
        [[fallthrough]];
    }
    case AS_DopeSheetUpdateData::kCellsRemoved:
        UpdateAllElement(AS_DopeSheetCellIterator(data.m_cells));
        [[fallthrough]];
    case AS_DopeSheetUpdateData::kCellAnnotationChanged:
        UpdateSelection(false);
        break;
    default:
        break;
    }
}

// --- position and selection changes ---

void DS_DopeSheetViewImpl::OnUpdateCellIterator(const AS_CellIteratorObserverData& data)
{
    if (!m_grid)
        return;
    const int kind = data.m_code;
    // Kind 0 rebuilds the grid and then goes on through the common steps below, while kind 4 ends
    // after reselecting and repainting.
    if (kind == 0)
        InternalUpdate();
    if (kind == 4) {
        UpdateSelection(false);
        RepaintContents();
        return;
    }
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    // A stop, and every frame interactive playback shows: the current row follows.
    if (kind == 5 || kind == 3) {
        const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
        const int column = cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex();
        // NoUpdate moves the current cell and leaves the selected range alone.
        m_grid->selectionModel()->setCurrentIndex(m_grid->model()->index(cells.GetCurrentFrame(), column),
                                                  QItemSelectionModel::NoUpdate);
        RepaintContents();
    }
    // Kind 3 comes with every playback frame, so only the current cell moves and the selection is
    // not rebuilt; its repaint has already been asked for above.
    if (kind != 3 && m_view)
        m_view->UpdateSelection_deferred(false);
    // Rows are numbered from 0: a grid of 300 rows ends at frame 299, and frame 300 is the first
    // to need more.
    if (cells.GetCurrentFrame() >= m_grid->GetRowCount())
        AddMissingFrames();
    if (kind != 3)
        RepaintContents();
}

void DS_DopeSheetViewImpl::SetFocus()
{
    if (m_grid)
        m_grid->setFocus();
}

// --- refreshing the grid ---

void DS_DopeSheetViewImpl::InternalUpdate()
{
    CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!m_grid || !scene)
        return;
    const int columns = scene->GetSPCompositionOrder()->GetVisibleSize(AS_COVisIdx::kExposureGroup);
    // Removing columns can move the selection model's current cell, so it is set again from the
    // shared position, with painting off until both are done. An equal count skips all this.
    if (m_grid->GetColumnCount() != columns) {
        m_grid->setUpdatesEnabled(false);
        {
            const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
            m_grid->SetColumnCount(columns);
            const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
            m_grid->selectionModel()->setCurrentIndex(
                m_grid->model()->index(cells.GetCurrentFrame(),
                                       cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex()),
                QItemSelectionModel::NoUpdate);
        }
        m_grid->setUpdatesEnabled(true);
    }
    UpdateGrid();
    // The full iteration is started on a local iterator, not on the shared one, because it is
    // meant for visiting the visible levels and not for changing what the user selected.
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    if (cells.BeginVisibleFullIteration(true))
        UpdateAllElement(cells);
    UpdateRefreshList(kRefreshRebuilt, CM_kNoColorId);
}

void DS_DopeSheetViewImpl::UpdateGrid()
{
    CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!m_grid || !scene)
        return;
    const int last = scene->GetSPCompositionOrder()->CalculateCellRange();
    const int rows = m_grid->GetRowCount();
    // The grid keeps at least kRowStep rows more than the value in last: for last = 80 the target
    // is 80 + kRowStep. If last then drops to 40, the larger count passes this test and nothing
    // changes.
    if (rows > last + 1 && rows >= last + kRowStep)
        return;
    const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
    // Grown only: rows past the frames in use stay while the window lives.
    m_grid->SetRowCount(std::max(rows, last + kRowStep));
    m_grid->AdjustAllRows();
}

void DS_DopeSheetViewImpl::AddMissingFrames()
{
    if (!m_grid)
        return;
    const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
    // Grows by one fixed step from the present count without asking the scene for its length,
    // since the current position may lie past the frames in use.
    m_grid->SetRowCount(m_grid->GetRowCount() + kRowStep);
    m_grid->AdjustAllRows();
}

void DS_DopeSheetViewImpl::UpdateAllElement(const AS_DopeSheetCellIterator& cells)
{
    // The callback has no verdict to give and returns true for every level; IsEditable and IsEmpty
    // pass the level's own answer through the same helper.
    DS_DopeSheetViewImplParts::ForEachSelectedLevel(cells, [this](AS_DopeSheetLevelObj& level) {
        UpdateOneElement(&level);
        return true;
    });
}

void DS_DopeSheetViewImpl::UpdateOneElement(AS_DopeSheetLevelObj* level)
{
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (!level || !m_grid || !order || !CAnimationSetObj::s_pAS)
        return;
    // Two lookups: the id gives the place in the composition order, which can also hold levels
    // without a column, and that place gives the column. A negative result of either stops the
    // update.
    const int entry = order->GetIdxFromLevelId(level->GetLevelId());
    const int column = entry >= 0 ? order->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, entry).GetIndex() : -1;
    if (column < 0 || column >= m_grid->GetColumnCount())
        return;
    const PR_UserColorSettings* settings = CAnimationSetObj::s_pAS->GetTimelineSettings();
    const int width = settings ? static_cast<int>(settings->GetColumnWidth(*level))
                               : static_cast<int>(PR_UserColorSettings::s_defaultWidth);
    if (m_grid->columnWidth(column) != width) {
        // The grid reports width changes as user edits; this one is the stored width coming back.
        const auto blocked = signalBlocker(m_grid->horizontalHeader());
        m_grid->setColumnWidth(column, width);
    }
    // A rename or a new annotation can leave the width equal, and a blocked header does not tell
    // the table of a new one, so cells and header are repainted regardless.
    RepaintContents();
    m_grid->horizontalHeader()->viewport()->update();
}

// --- the selection, both ways ---

void DS_DopeSheetViewImpl::SelectionChange()
{
    if (!m_grid || GetVisibleNumber() == 0)
        return;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    m_grid->GetCellRange(top, left, bottom, right);
    const QModelIndex current = m_grid->currentIndex();
    const int lastColumn = std::max(0, static_cast<int>(GetVisibleNumber()) - 1);
    // An invalid current index has column -1. With 3 visible levels lastColumn is 2, so -1 becomes
    // 0 and 5 becomes 2.
    const auto clampColumn = [lastColumn](int column) { return std::clamp(column, 0, lastColumn); };
    // A fully selected left column turns the range into whole levels, passed on as a list of
    // columns without frames; anything else goes on as a rectangle of frames and columns.
    const bool wholeColumn = left >= 0 && m_grid->selectionModel()->isColumnSelected(left, QModelIndex());
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    if (wholeColumn) {
        AS_COVisIdxCol columns;
        for (int column = clampColumn(left); column <= clampColumn(right); ++column)
            columns.emplace_back(AS_COVisIdx::kExposureGroup, column);
        cells.SetSelection(columns);
    } else {
        cells.SetSelection(AS_COVisIdx::kExposureGroup, std::max(0, top), clampColumn(left), std::max(0, bottom),
                           clampColumn(right));
    }
    cells.SetCurrentPos(std::max(0, current.row()),
                        AS_COVisIdx(AS_COVisIdx::kExposureGroup, clampColumn(current.column())));
    // Selection and position are prepared on the local iterator first; the observers are told
    // once, after the shared one has been updated.
    AS_GlobalCellIteratorObservable.CopySelection(cells);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(this, AS_CellIteratorObserverData{1, -1});
}

void DS_DopeSheetViewImpl::UpdateSelection(bool scroll)
{
    if (!m_grid)
        return;
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    QItemSelectionModel* selection = m_grid->selectionModel();
    const QAbstractItemModel* model = m_grid->model();
    const DS_DopeSheetViewImplParts::GridQuiet quiet(m_grid);
    // With its signals blocked the selection model does not tell the view about cleared or new
    // ranges, which is why the method ends with its own repaint.
    selection->clearSelection();
    const int lastRow = m_grid->GetRowCount() - 1;
    if (!cells.IsEmptySelection() && lastRow >= 0) {
        // The shared selection may reach past the grid: with 100 rows, frames 90 to 140 become
        // rows 90 to 99.
        const int top = std::clamp(cells.GetTopFrame(), 0, lastRow);
        const int bottom = std::clamp(cells.GetBottomFrame(), 0, lastRow);
        const int left = cells.GetLeftIdx().GetIndex();
        const int right = std::min(cells.GetRightIdx().GetIndex(), m_grid->GetColumnCount() - 1);
        QItemSelection cellsSelected;
        if (!cells.IsWholeLevels()) {
            cellsSelected.select(model->index(top, left), model->index(bottom, right));
        } else {
            // Whole levels fill their columns from the first row to the last, whatever frames the
            // selection names, so that SelectionChange finds isColumnSelected true and keeps them
            // whole.
            for (int column = left; column <= right; ++column)
                cellsSelected.select(model->index(0, column), model->index(lastRow, column));
        }
        selection->select(cellsSelected, QItemSelectionModel::Select);
    }
    const int column = cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex();
    // The current level has no column. Clearing the current index must not move the view, so both
    // scroll positions are put back.
    if (column < 0) {
        const int x = m_grid->horizontalScrollBar()->value();
        const int y = m_grid->verticalScrollBar()->value();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        m_grid->horizontalScrollBar()->setValue(x);
        m_grid->verticalScrollBar()->setValue(y);
    } else {
        const QModelIndex index = model->index(cells.GetCurrentFrame(), column);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (scroll && index.isValid())
            m_grid->scrollTo(index);
    }
    RepaintContents();
}

void DS_DopeSheetViewImpl::ReloadListBox()
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    if (!m_elementList)
        return;
    // Cleared before the order is looked at, so a missing scene leaves the list empty.
    m_elementList->Clear();
    const AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    // Each row goes in at the top, so walking the order backwards leaves the rows in composition order.
    for (int entry = order ? order->GetSize() - 1 : -1; entry >= 0; --entry) {
        const AS_DopeSheetLevelObj* level = order->GetLevelPtr(unsigned(entry));
        // The entry handed over is the place in the full composition order, not the grid column.
        // IsLevelVisible filters nothing here; its answer is only passed on.
        if (level && order->IsSupportVisible(AS_COVisIdx::kExposureGroup, level->GetLevelId()))
            m_elementList->AddLevel(entry, level->GetLevelName(), order->IsLevelVisible(entry));
    }
}

void DS_DopeSheetViewImpl::SetShowLightTable(bool show)
{
    // The switch is kept even while there is no list; CreateDopeSheetView applies it when the list
    // is made. SetShowElementList works the same way.
    m_showLightTable = show;
    if (m_lightTableList)
        m_lightTableList->setVisible(show);
}

void DS_DopeSheetViewImpl::SetLightTableCtrl(DS_StaticLightTableControl* control)
{
    if (!m_lightTableList)
        return;
    // The list is taken off the project while its control changes and gets the project back only
    // when registered; otherwise Register does that later.
    m_lightTableList->SetAnimationSet(nullptr);
    m_lightTableList->SetLightTableCtrl(control);
    if (m_registered)
        m_lightTableList->SetAnimationSet(CAnimationSetObj::s_pAS);
}

void DS_DopeSheetViewImpl::SendSelectionToSLT()
{
    if (m_lightTableList)
        m_lightTableList->OnAddDopeSheetSelection();
}

void DS_DopeSheetViewImpl::SetShowElementList(bool show)
{
    m_showElementList = show;
    if (m_elementList)
        m_elementList->setVisible(show);
}

// --- display switches ---

void DS_DopeSheetViewImpl::ApplySwitchesToGrid()
{
    if (!m_grid)
        return;
    m_grid->SetShowTimingAsBar(m_showTimingAsBar);
    m_grid->SetShowLevelName(m_showLevelName);
    m_grid->SetShowNotes(m_showNotes);
    m_grid->SetShowThumbnail(m_showThumbnails);
}

void DS_DopeSheetViewImpl::StoreSwitches()
{
    PR_UserColorSettings* settings = CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetTimelineSettings() : nullptr;
    if (!settings)
        return;
    // All four switches are written together, the same four that Register reads back.
    settings->m_showLevelName = m_showLevelName;
    settings->m_showTimingAsBar = m_showTimingAsBar;
    settings->m_showNotes = m_showNotes;
    settings->m_showThumbnail = m_showThumbnails;
    settings->SetModified(true);
}

void DS_DopeSheetViewImpl::DopeSheetExposureWithText()
{
    // The flip must come first, because storing and applying both read the member.
    // DopeSheetShowLevelName follows the same order.
    m_showTimingAsBar = !m_showTimingAsBar;
    StoreSwitches();
    ApplySwitchesToGrid();
    InternalUpdate();
    RepaintContents();
}

void DS_DopeSheetViewImpl::DopeSheetShowLevelName()
{
    m_showLevelName = !m_showLevelName;
    StoreSwitches();
    ApplySwitchesToGrid();
    InternalUpdate();
    RepaintContents();
}

void DS_DopeSheetViewImpl::ToggleDisplayAnnotation()
{
    // Only painting changes, so no InternalUpdate follows. The cell tips ask the grid for this
    // switch too.
    m_showNotes = !m_showNotes;
    StoreSwitches();
    ApplySwitchesToGrid();
    RepaintContents();
}

// --- questions ---

bool DS_DopeSheetViewImpl::SelectionWithCells() const
{
    return AS_DopeSheetCellIterator(AS_GlobalCellIteratorObservable).SelectionWithCells();
}

bool DS_DopeSheetViewImpl::OnlyOneCellSelected() const
{
    return AS_GlobalCellIteratorObservable.IsOneCellSelection();
}

bool DS_DopeSheetViewImpl::IsCellLevelColumn() const
{
    // A dynamic_cast of a null pointer gives null, so without a current level this and the other
    // kind questions below answer false.
    return dynamic_cast<AS_BaseLevelElement*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()) != nullptr;
}

bool DS_DopeSheetViewImpl::IsMediaColumn() const
{
    return dynamic_cast<AS_MediaLinkLevelObj*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()) != nullptr;
}

bool DS_DopeSheetViewImpl::IsSoundColumn() const
{
    return dynamic_cast<AS_SoundLevel*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()) != nullptr;
}

bool DS_DopeSheetViewImpl::IsBitmapColumn() const
{
    return dynamic_cast<AS_BitmapLevelObj*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()) != nullptr;
}

bool DS_DopeSheetViewImpl::IsVectorColumn() const
{
    return dynamic_cast<AS_VectorGraphicLevelObj*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()) != nullptr;
}

bool DS_DopeSheetViewImpl::IsClonable() const
{
    const auto* level = dynamic_cast<AS_ClonableLevel*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr());
    // Deriving from AS_ClonableLevel is not enough: the level itself has to agree.
    return level && level->IsClonable();
}

bool DS_DopeSheetViewImpl::HasDrawing() const
{
    return AS_GlobalCellIteratorObservable.GetDrawing() != nullptr;
}

bool DS_DopeSheetViewImpl::IsEditable() const
{
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    const int top = cells.GetTopFrame();
    const int bottom = cells.GetBottomFrame();
    return DS_DopeSheetViewImplParts::ForEachSelectedLevel(
        cells, [top, bottom](AS_DopeSheetLevelObj& level) { return level.IsEditable(top, bottom); });
}

bool DS_DopeSheetViewImpl::IsEmpty() const
{
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    const int top = cells.GetTopFrame();
    const int bottom = cells.GetBottomFrame();
    return DS_DopeSheetViewImplParts::ForEachSelectedLevel(
        cells, [top, bottom](AS_DopeSheetLevelObj& level) { return level.IsEmpty(top, bottom); });
}

bool DS_DopeSheetViewImpl::IsLastElement() const
{
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    // The cast comes before the subtraction: 0 visible levels give -1, where unsigned arithmetic
    // would wrap to a huge number. With 3 levels column 2 is the last; with none, a current column
    // of -1 passes as well.
    return cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex() >= static_cast<int>(GetVisibleNumber()) - 1;
}

// Counts the grid's columns, while GetNumberOfElements counts all entries of the composition
// order, those without a column included.
unsigned DS_DopeSheetViewImpl::GetVisibleNumber() const
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    return scene ? static_cast<unsigned>(scene->GetSPCompositionOrder()->GetVisibleSize(AS_COVisIdx::kExposureGroup))
                 : 0u;
}

unsigned DS_DopeSheetViewImpl::GetNumberOfElements() const
{
    const CDopeSheetObj* scene = GetCurrentDopeSheet();
    return scene ? static_cast<unsigned>(scene->GetSPCompositionOrder()->GetSize()) : 0u;
}
