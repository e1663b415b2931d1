/*
 * Shows the exposure sheet as a table and turns user gestures into reports that its owner acts on;
 * the grid itself changes no scene data. Mouse and header events become exposure drags, column
 * moves, resizes or menus, and each result goes out through a WQG call wrapped in GridRunReport.
 * Drag rectangles are kept in contents coordinates and converted to viewport coordinates only for
 * painting, so scrolling does not displace them. Column moves are converted from places on screen
 * to entries of the composition order before they are reported. One timer drives auto-scrolling
 * for both headers and exposure drags, and whatever starts it must also stop it.
 */
#include "app/dopesheet/DS_DopeSheetGrid.h"

#include "app/dopesheet/DS_DopeSheetGridHeaderTip.h"
#include "app/dopesheet/DS_DopeSheetGridItem.h"
#include "app/dopesheet/DS_DopeSheetGridModel.h"
#include "app/dopesheet/DS_DopeSheetGridViewportTip.h"
#include "app/dopesheet/DS_HorizontalDopeSheetGridHeaderStyle.h"
#include "app/dopesheet/DS_TableHeaderHack.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <map>

namespace {

constexpr char kGridMenusFile[] = "dope_sheet_grid_menus.xml";
// Within this many pixels of a viewport edge (or beyond it) an auto-scroll step moves the view.
constexpr int kAutoScrollMargin = 10;

// Runs what reports an event so that nothing the receiver throws leaves a Qt handler: the user is told instead.
template <class Report> void GridRunReport(Report&& report)
{
    try {
        report();
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    } catch (...) {
        // A thrown object that is not a std::exception carries no text to show, so a fixed
        // sentence stands in.
        GUT_ReportCommandFailure("The exposure sheet could not pass on the change.");
    }
}

// Tells which keys keyPressEvent hands to the table when no editor is open. Modifiers are not
// looked at: Shift+Down passes and extends the selection, while a Ctrl+A that arrives as a key
// press is swallowed because A is not listed.
bool GridIsPassedKey(int key)
{
    static constexpr std::array<int, 13> keys = {
        Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Home,     Qt::Key_End, Qt::Key_Left,
        Qt::Key_Up,  Qt::Key_Right,   Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F2};
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

DS_DopeSheetGrid::DS_DopeSheetGrid(int rows, int columns, CThumbnailDrawingMgr* thumbnails, QWidget* parent,
                                   const char* name)
    : QTableView(parent), m_model(new DS_DopeSheetGridModel(rows, columns, this)),
      m_item(new DS_DopeSheetGridItem(this)), m_headerTip(nullptr), m_viewportTip(nullptr),
      m_thumbnailManager(thumbnails), m_horizontalHeaderStyle(nullptr), m_verticalHeaderStyle(nullptr),
      m_autoScrollTimer(new QTimer(this))
{
    setObjectName(QString::fromUtf8(name ? name : ""));
    // The column header shows whether a dragged column may go where it is held.
    setHorizontalHeader(new DS_TableHeaderHack(this));
    // setModel gives the view a new selection model, so the connections to selectionModel()
    // further down must come after it; replacing the model later would lose them.
    setModel(m_model);
    setItemDelegate(m_item);
    // Both styles are built on the headers in their final form. The table deletes its old header
    // when setHorizontalHeader replaces it, so this cannot move above that call.
    m_horizontalHeaderStyle = new DS_HorizontalDopeSheetGridHeaderStyle(horizontalHeader());
    m_verticalHeaderStyle = new DS_VerticalDopeSheetGridHeaderStyle(verticalHeader());
    m_autoScrollTimer->setObjectName(QStringLiteral("Grid auto scroll timer"));
    // Single shot, because StartAutoScroll starts the timer again at the end of each step.
    m_autoScrollTimer->setSingleShot(true);

    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing never starts an edit: a double click or F2 does.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setFrameShape(QFrame::NoFrame);
    setAutoScroll(true);
    setShowGrid(false);
    setWordWrap(false);
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to change the cursor
    // over an exposure's drag zone.
    viewport()->setMouseTracking(true);
    // Selected cells are dragged through the controller (startDrag); drops arrive through the drop receiver.
    setDragEnabled(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    // A minimum this low leaves the real floor for columns to columnWidthChanged.
    horizontalHeader()->setMinimumSectionSize(1);
    // Fixed only stops the user from resizing rows; setRowHeight still works, and AdjustAllRows
    // depends on that.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(StandardRowHeight());

    m_headerTip = new DS_DopeSheetGridHeaderTip(this);
    m_viewportTip = new DS_DopeSheetGridViewportTip(this);
    CreateMenus();
    RegisterDropTypes();
    // The filters go on the viewports because a scroll area receives its mouse events there, not
    // on the header widget.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    // Both signals lead to one report, so a click that changes the selection as well as the
    // current cell reports twice; receivers must cope with repeats.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DS_DopeSheetGrid::OnSelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DS_DopeSheetGrid::OnSelectionChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int) { columnWidthChanged(logical); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int) { rowHeightChanged(logical); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int logical, int oldVisual, int newVisual) {
        // Moving the section back emits sectionMoved again, and the flag keeps that second signal
        // from being taken for a new drag.
        if (m_undoingColumnMove)
            return;
        // The columns follow the composition order, which only the controller changes: the header keeps no move of
        // its own, and the reordered scene repaints the columns in their new places.
        m_undoingColumnMove = true;
        horizontalHeader()->moveSection(newVisual, oldVisual);
        m_undoingColumnMove = false;
        // The target is passed as the gap to insert before, counted with the dragged column still
        // in place. Dragging column 1 to place 3 gives gap 4; dragging column 3 to place 1 gives
        // gap 1.
        columnIndexChanged(logical, oldVisual, newVisual > oldVisual ? newVisual + 1 : newVisual);
    });
    connect(m_autoScrollTimer, &QTimer::timeout, this, &DS_DopeSheetGrid::StartAutoScroll);
}

DS_DopeSheetGrid::~DS_DopeSheetGrid()
{
    // The headers outlive this body (they are Qt children): they go back to the application's style first.
    horizontalHeader()->setStyle(nullptr);
    verticalHeader()->setStyle(nullptr);
    // QWidget::setStyle takes no ownership, so the grid deletes the styles itself, after the
    // headers have let go of them.
    delete m_horizontalHeaderStyle;
    delete m_verticalHeaderStyle;
}

void DS_DopeSheetGrid::SetRowCount(int rows)
{
    m_model->SetRowCount(rows);
}

void DS_DopeSheetGrid::SetColumnCount(int columns)
{
    m_model->SetColumnCount(columns);
}

int DS_DopeSheetGrid::GetRowCount() const
{
    return m_model->rowCount();
}

int DS_DopeSheetGrid::GetColumnCount() const
{
    return m_model->columnCount();
}

// The name must not be null. The result is null for an unknown name and also for a menu that was
// not loaded, so callers test it.
QMenu* DS_DopeSheetGrid::GetMenu(const char* name) const
{
    static constexpr std::array<const char*, 9> names = {"element", "elementTop", "soundTop", "lipsyncTop", "drawing",
                                                         "image",   "media",      "sound",    "lipsync"};
    // Matched to the names by position: a menu added to one array needs the same place in the
    // other.
    const std::array<QMenu*, 9> menus = {m_elementMenu,    m_elementTopMenu, m_soundTopMenu,
                                         m_lipsyncTopMenu, m_drawingMenu,    m_imageMenu,
                                         m_mediaMenu,      m_soundMenu,      m_lipsyncMenu};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (std::strcmp(names[i], name) == 0)
            return menus[i];
    return nullptr;
}

void DS_DopeSheetGrid::CreateMenus()
{
    UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators();
    if (!accelerators)
        return;
    std::map<UT_String, tMenuBarElem> menus;
    try {
        RM_LoadMenus(UT_String(kGridMenusFile), *accelerators, this, &menus);
    } catch (const std::exception& error) {
        // Without its menu file the grid still works; it offers no menus.
        GUT_ReportCommandFailure(error.what());
        return;
    }
    // A menu absent from the file yields null rather than an error, so one missing entry does not
    // cost the others.
    const auto take = [&menus](const char* name) {
        const auto found = menus.find(UT_String(name));
        return found == menus.end() ? nullptr : found->second.menu;
    };
    m_elementMenu = take("element");
    m_elementTopMenu = take("elementTop");
    m_soundTopMenu = take("soundTop");
    m_lipsyncTopMenu = take("lipsyncTop");
    m_drawingMenu = take("drawing");
    m_imageMenu = take("image");
    m_mediaMenu = take("media");
    m_soundMenu = take("sound");
    m_lipsyncMenu = take("lipsync");
}

// --- geometry ---------------------------------------------------------------------------------------------------

int DS_DopeSheetGrid::StandardRowHeight() const
{
    return m_showThumbnail ? kThumbnailRowHeight : kRowHeight;
}

void DS_DopeSheetGrid::AdjustAllRows()
{
    // Setting the default first gives rows added later the same height; the loop then corrects any
    // row that still differs. The resizes come back through rowHeightChanged, which finds the
    // standard height and returns.
    verticalHeader()->setDefaultSectionSize(StandardRowHeight());
    for (int row = 0; row < GetRowCount(); ++row)
        if (rowHeight(row) != StandardRowHeight())
            setRowHeight(row, StandardRowHeight());
    viewport()->update();
}

void DS_DopeSheetGrid::AdjustAllCols()
{
    // A column whose width really changes here emits sectionResized and is therefore reported like
    // a resize by the user.
    for (int col = 0; col < GetColumnCount(); ++col)
        setColumnWidth(col, kDefaultColumnWidth);
}

void DS_DopeSheetGrid::columnWidthChanged(int col)
{
    const int width = columnWidth(col);
    if (width < kMinColumnWidth) {
        // Setting the floor comes back here with it, which reports it.
        setColumnWidth(col, kMinColumnWidth);
        return;
    }
    // The header's logical number serves as the place in the group's visible order. That holds
    // only because header moves are undone at once, which keeps logical and visual order equal.
    GridRunReport([&] { WQGChangeColumnSize(nullptr, AS_COVisIdx(AS_COVisIdx::kExposureGroup, col), width); });
}

void DS_DopeSheetGrid::rowHeightChanged(int row)
{
    // This test ends the recursion: setRowHeight below triggers another call, which then finds the
    // standard height.
    if (rowHeight(row) == StandardRowHeight())
        return;
    setRowHeight(row, StandardRowHeight());
    viewport()->update();
}

// Gives the first and last rows and columns in view. With no cells at all, the results stay -1, so
// callers must check top and left before using them.
void DS_DopeSheetGrid::GetVisibleCellRange(int& top, int& left, int& bottom, int& right) const
{
    top = rowAt(0);
    left = columnAt(0);
    bottom = rowAt(viewport()->height());
    right = columnAt(viewport()->width());
    // rowAt and columnAt return -1 past the last cell. With 5 rows in a tall viewport, top is 0
    // and bottom is -1, which becomes 4.
    if (bottom < top)
        bottom = GetRowCount() - 1;
    if (right < left)
        right = GetColumnCount() - 1;
}

// Returns the smallest box around the current cell and all selected ranges. The current cell
// counts even when it is not selected: current row 3 with rows 5 to 8 selected gives 3 to 8. With
// neither, all four values are -1.
void DS_DopeSheetGrid::GetCellRange(int& top, int& left, int& bottom, int& right) const
{
    const QModelIndex current = currentIndex();
    top = bottom = current.row();
    left = right = current.column();
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        // Without a current cell the box starts at -1, which would win against any minimum, so the
        // first range replaces it instead of being merged.
        if (top < 0) {
            top = range.top();
            left = range.left();
            bottom = range.bottom();
            right = range.right();
            continue;
        }
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
}

// Adding this to a viewport point gives contents coordinates, and subtracting it goes back. A cell
// at viewport y -40 under a vertical offset of 100 lies at contents y 60.
QPoint DS_DopeSheetGrid::ContentsOffset() const
{
    return {horizontalOffset(), verticalOffset()};
}

QRect DS_DopeSheetGrid::ContentsCellRect(int row, int col) const
{
    return QRect(columnViewportPosition(col), rowViewportPosition(row), columnWidth(col), rowHeight(row))
        .translated(ContentsOffset());
}

// --- selection --------------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::SelectCell(int row, int col)
{
    const QModelIndex index = m_model->index(row, col);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// Selects only when both ends exist. The current cell stays where it was, and GetCellRange will
// still count it in.
void DS_DopeSheetGrid::SelectCells(int first, int last, int col)
{
    const QModelIndex top = m_model->index(first, col);
    const QModelIndex bottom = m_model->index(last, col);
    if (!top.isValid() || !bottom.isValid())
        return;
    selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
}

void DS_DopeSheetGrid::SelectSoundAt(int row, int col) const
{
    m_item->SelectSoundAt(row, col);
}

void DS_DopeSheetGrid::SelectSoundAt(int toFrame, int fromFrame, int col) const
{
    m_item->SelectSoundAt(toFrame, fromFrame, col);
}

void DS_DopeSheetGrid::SendSelectionChange()
{
    GridRunReport([this] { WQGSelectionChange(nullptr); });
}

void DS_DopeSheetGrid::SendRenameCell(const UT_String& name, bool renameExposure)
{
    GridRunReport([&] { WQGRenameCell(nullptr, name, renameExposure); });
}

void DS_DopeSheetGrid::OnSelectionChanged()
{
    SendSelectionChange();
}

void DS_DopeSheetGrid::OnDoubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        m_item->SelectSoundAt(index.row(), index.column());
}

void DS_DopeSheetGrid::OnContentsMoving()
{
    GridRunReport([this] { WQGRefreshList(nullptr); });
}

void DS_DopeSheetGrid::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first, so a receiver that asks for the visible cells gets the new
    // range.
    QTableView::scrollContentsBy(dx, dy);
    OnContentsMoving();
}

// --- column moves -----------------------------------------------------------------------------------------------

int DS_DopeSheetGrid::TreeIndexOfColumn(int column) const
{
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (!order || column < 0 || column >= order->GetVisibleSize(AS_COVisIdx::kExposureGroup))
        return -1;
    return order->ToEntryIdx(AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
}

// Takes a column and an insertion gap and replaces them with composition order indexes. Both
// become -1 without an order; a refused move sets only the target to -1.
void DS_DopeSheetGrid::GetAbsoluteColumnIndexForMove(int& from, int& to) const
{
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    std::vector<int> places;
    const int visibleCount = order ? order->GetVisibleSize(AS_COVisIdx::kExposureGroup) : 0;
    for (int column = 0; column < visibleCount; ++column)
        places.push_back(TreeIndexOfColumn(column));
    if (!order) {
        from = to = -1;
        return;
    }
    ConvertMoveToEntries(*order, places, from, to);
}

// Decides whether a move is allowed and where the level lands. On entry, from and to are a column
// and a gap between columns; on return they are entry indexes, with to already counted as if the
// moved level had been taken out. A target of -1 means the move is refused. The rule is that a
// level stays among entries connected to its own parent.
void DS_DopeSheetGrid::ConvertMoveToEntries(const AS_CompositionOrder& order, const std::vector<int>& places, int& from,
                                            int& to)
{
    const int placeCount = static_cast<int>(places.size());
    const auto entryAt = [&places, placeCount](int place) {
        // Any place without a column maps to -1, which the checks below treat as no entry.
        return place >= 0 && place < placeCount ? places[std::size_t(place)] : -1;
    };
    const int moved = entryAt(from);
    from = moved;
    if (moved < 0 || to < 0) {
        to = -1;
        return;
    }
    // -2 for a place outside the order, which no parent (the root is -1) equals.
    const auto parentOf = [&order](int entry) {
        return entry >= 0 && entry < order.GetSize() ? order.GetParentIdx(entry) : -2;
    };
    // Whether the entry lies under the moved level's parent: the walk up meets one of its children.
    const int parent = parentOf(moved);
    // With entry 1 as parent of entry 2, and entry 0 at the top level, moving 2 to the front asks
    // about entry 0: its walk ends at the root without meeting a child of 1, so the move is
    // refused.
    const auto liesUnderParent = [&](int entry) {
        for (int walk = entry; walk >= 0; walk = parentOf(walk))
            if (parentOf(walk) == parent)
                return true;
        return false;
    };
    if (to == 0 || to >= placeCount) {
        // Before the first place or past the last one: the neighbouring level must lie under the same parent. A
        // top-level level meets the root on any walk, so it can always go first or last.
        const int neighbour = entryAt(to == 0 ? 0 : placeCount - 1);
        // No decrement is needed here. Moving the first of four flat levels past the end gives
        // entry 3, which is its index once it has left its old place.
        to = neighbour >= 0 && liesUnderParent(neighbour) ? neighbour : -1;
        return;
    }
    const int before = entryAt(to - 1);
    // This is the next entry in the whole order, which need not be the next column, since entries
    // without a column can lie between two visible ones.
    const int after = before + 1;
    int result = -1;
    const AS_DopeSheetLevelObj* afterLevel =
        after < order.GetSize() ? order.GetLevelPtr(static_cast<unsigned>(after)) : nullptr;
    // A peg right after the left neighbour becomes the target itself, so the level lands before
    // the peg and not behind it. Say entry 1 is a peg without a column, entry 2 its child, and the
    // columns are 0, 2, 3. Moving 3 to gap 1 gives 1, where the column at that gap would give 2,
    // between the peg and its child.
    if (afterLevel && afterLevel->GetType() == kPegLevelType &&
        (parentOf(after) == parent || parentOf(before) == parent)) {
        result = after;
    } else {
        const int target = entryAt(to);
        // The entry before the target counts too, which lets a level go directly behind one of its
        // siblings even if the target belongs to another parent.
        if (target >= 0 && (parentOf(target) == parent || parentOf(target - 1) == parent))
            result = target;
    }
    // The moved level leaves its old place first.
    if (result > moved)
        --result;
    // For flat levels 0 to 3 without pegs, moving 0 to gap 2 finds target 2, which is reduced to
    // 1: the level ends up between the old 1 and 2. A result of -1 passes through unchanged.
    to = result;
}

// Receives a finished header drag, with the header already back in its old order. It works on
// copies, since the conversion overwrites its arguments and the original places are needed
// afterwards for the selection.
void DS_DopeSheetGrid::columnIndexChanged(int, int fromIndex, int toIndex)
{
    int from = fromIndex;
    int to = toIndex;
    GetAbsoluteColumnIndexForMove(from, to);
    // For a refused move nothing is reported and the selection stays as it is.
    if (to == -1)
        return;
    GridRunReport([&] { WQGGridReOrder(nullptr, from, to); });
    // Turns the gap back into the column's final place: from 1 to gap 4 is column 3, and from 3 to
    // gap 1 is column 1.
    const int column = fromIndex < toIndex ? toIndex - 1 : toIndex;
    clearSelection();
    // NoUpdate moves the current cell without selecting it, leaving the selection to selectColumn.
    selectionModel()->setCurrentIndex(m_model->index(0, column), QItemSelectionModel::NoUpdate);
    selectColumn(column);
}

// --- keyboard ---------------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::keyPressEvent(QKeyEvent* event)
{
    // While an editor is open the table gets all keys, so the filter applies only to plain
    // navigation.
    if (GridIsPassedKey(event->key()) || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Typing on a cell does not start an edit.
    event->accept();
}

// Lets Enter and the vertical arrows finish an edit and open the next one, so a column can be
// filled from the keyboard. From row 4, Enter or Down goes to row 5 and Up to row 3. Returns true
// when the key has been used up.
bool DS_DopeSheetGrid::HandleEditorKey(QWidget* editor, QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the numeric keypad carries the keypad modifier; dropping it makes that key equal to
    // Return.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier;
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    if (!enter && !arrow)
        return false;
    // Read before the commit, so that the step is counted from the edited cell even if the commit
    // moves the current one.
    const QModelIndex edited = currentIndex();
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex next = m_model->index(edited.row() + (key == Qt::Key_Up ? -1 : 1), edited.column());
    // At the first or last row there is no next cell: the text is still committed and the editor
    // closed, and the key still counts as handled.
    if (next.isValid()) {
        clearSelection();
        SelectCell(next.row(), next.column());
        edit(next);
    }
    return true;
}

bool DS_DopeSheetGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())
        if (FilterHeaderEvent(watched, event))
            return true;
    return QTableView::eventFilter(watched, event);
}

// --- headers ----------------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::StartHeaderAutoScroll(bool horizontal, bool vertical)
{
    m_autoScrollHorizontal = horizontal;
    m_autoScrollVertical = vertical;
    StartAutoScroll();
}

// Press and release return false so that the header still carries out its own resizing and moving;
// only the context menu is consumed.
bool DS_DopeSheetGrid::FilterHeaderEvent(QObject* header, QEvent* event)
{
    const bool columnHeader = header == horizontalHeader()->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        StartHeaderAutoScroll(columnHeader, !columnHeader);
        return false;
    case QEvent::MouseButtonRelease:
        StopAutoScroll();
        return false;
    case QEvent::ContextMenu: {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The index is -1 on the row header and beyond the last column, and both cases fall back
        // to the general element menu.
        const int col = columnHeader ? horizontalHeader()->logicalIndexAt(menuEvent->pos().x()) : -1;
        if (col >= 0) {
            // The column is selected before its menu opens, so the selection matches the column
            // the menu was asked for.
            clearSelection();
            selectionModel()->setCurrentIndex(m_model->index(0, col), QItemSelectionModel::NoUpdate);
            selectColumn(col);
            m_item->ShowTopContextMenu(col, menuEvent->globalPos());
        } else if (m_elementMenu) {
            m_elementMenu->exec(menuEvent->globalPos());
        }
        return true;
    }
    default:
        return false;
    }
}

// --- mouse ------------------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press in the drag zone is kept from the table, which would otherwise begin a selection of
    // its own alongside the exposure drag.
    if (event->button() == Qt::LeftButton && index.isValid() && state() != QAbstractItemView::EditingState &&
        m_item->IsDragExposureZone(event->position().toPoint(), index.row(), index.column())) {
        BeginExposureDrag(index.row(), index.column());
        return;
    }
    m_exposureDrag = false;
    // Only cells that were selected before the press are dragged away; a press elsewhere starts a selection.
    m_pressedOnSelection = index.isValid() && selectionModel()->isSelected(index);
    QTableView::mousePressEvent(event);
}

void DS_DopeSheetGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_exposureDrag) {
        // If the button is no longer down, the release went unnoticed, and the drag is closed now
        // rather than left following the pointer.
        if (event->buttons() & Qt::LeftButton)
            FollowExposureDrag(point);
        else
            EndExposureDrag();
        return;
    }
    // The cursor is left alone while a button is held or a cell is being edited.
    if (event->buttons() == Qt::NoButton && state() != QAbstractItemView::EditingState) {
        const QModelIndex index = indexAt(point);
        if (index.isValid() && m_item->IsDragExposureZone(point, index.row(), index.column()))
            viewport()->setCursor(Qt::SizeVerCursor);
        else
            viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void DS_DopeSheetGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The table opens the cell's editor where it has one; a left double click on a sound also selects its clip.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        OnDoubleClicked(indexAt(event->position().toPoint()));
}

void DS_DopeSheetGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class did not see the press that began this drag, so it does not get the release
    // either.
    if (m_exposureDrag) {
        EndExposureDrag();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

// Starts stretching the exposure under the pointer. If it begins at row 4 and is pressed at row 7,
// the frame shown covers rows 4 to 7, and 7 is remembered so that a release without movement
// changes nothing.
void DS_DopeSheetGrid::BeginExposureDrag(int row, int col)
{
    clearSelection();
    const QModelIndex index = m_model->index(row, col);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    m_exposureStartFrame = m_item->GetStartOfGroup(row, col);
    m_exposureColumn = AS_COVisIdx(AS_COVisIdx::kExposureGroup, col);
    m_exposurePressFrame = row;
    m_exposureEndFrame = row;
    const QRect first = ContentsCellRect(m_exposureStartFrame, col);
    m_exposureRect = QRect(first.topLeft(), QPoint(first.right(), ContentsCellRect(row, col).bottom()));
    m_exposureDrag = true;
    m_autoScrollHorizontal = true;
    m_autoScrollVertical = true;
    StartAutoScroll();
    // The grab keeps moves and the release coming when the pointer leaves the viewport;
    // EndExposureDrag must release it.
    viewport()->grabMouse();
    viewport()->update();
}

void DS_DopeSheetGrid::FollowExposureDrag(const QPoint& point)
{
    const QModelIndex index = indexAt(point);
    // Outside the cells the last valid end stays in force.
    if (!index.isValid())
        return;
    // The end cannot go above the start: for an exposure starting at row 4, dragging up to row 2
    // gives 4, a single frame. Only the row is followed, so drifting into another column does not
    // change which one is edited.
    m_exposureEndFrame = std::max(index.row(), m_exposureStartFrame);
    m_exposureRect.setBottom(ContentsCellRect(m_exposureEndFrame, index.column()).bottom());
    viewport()->update();
}

void DS_DopeSheetGrid::EndExposureDrag()
{
    // The outcome is copied into locals first, so the report does not depend on members that a
    // receiver could cause to change.
    const bool changed = m_exposureEndFrame != m_exposurePressFrame;
    const AS_COVisIdx column = m_exposureColumn;
    const int startFrame = m_exposureStartFrame;
    const int endFrame = m_exposureEndFrame;
    // The interaction ends before the report, so that a failing receiver leaves no grab behind.
    m_exposureDrag = false;
    viewport()->unsetCursor();
    viewport()->releaseMouse();
    StopAutoScroll();
    viewport()->update();
    if (changed)
        GridRunReport([&] { WQGUpdateDragExposure(nullptr, column, startFrame, column, endFrame); });
}

QRect DS_DopeSheetGrid::ExposureFeedbackRect() const
{
    if (!m_exposureDrag)
        return {};
    // Converted to viewport coordinates at the time of painting, then drawn in by 2 pixels on each
    // side so that the outline lies inside the cells.
    return m_exposureRect.translated(-ContentsOffset()).adjusted(2, 2, -2, -2);
}

void DS_DopeSheetGrid::paintEvent(QPaintEvent* event)
{
    // The cells must be painted first, because the feedback is combined with the pixels already
    // there: white over a channel value of 0x20 gives 0xDF.
    QTableView::paintEvent(event);
    if (!m_exposureDrag && !m_dropIndicatorShown)
        return;
    // The feedback inverts what lies under it, so it shows on any cell colour.
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (m_exposureDrag) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ExposureFeedbackRect());
    }
    if (m_dropIndicatorShown && !m_dropRect.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(m_dropRect.translated(-ContentsOffset()));
    }
}

// --- auto scroll ------------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::StartAutoScroll()
{
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    GetVisibleCellRange(top, left, bottom, right);
    // An empty grid has no cell to scroll to, yet the timer below still runs on.
    if (top >= 0 && left >= 0) {
        // The middle cell is the default target: it is already in view, so scrolling to it leaves
        // that direction as it is.
        int row = (top + bottom) / 2;
        if (m_autoScrollVertical && pos.y() < kAutoScrollMargin)
            row = std::max(0, top - 1);
        else if (m_autoScrollVertical && pos.y() > viewport()->height() - kAutoScrollMargin)
            row = std::min(GetRowCount() - 1, bottom + 1);
        int column = (left + right) / 2;
        if (m_autoScrollHorizontal && pos.x() < kAutoScrollMargin)
            column = std::max(0, left - 1);
        else if (m_autoScrollHorizontal && pos.x() > viewport()->width() - kAutoScrollMargin)
            column = std::min(GetColumnCount() - 1, right + 1);
        scrollTo(m_model->index(row, column), QAbstractItemView::EnsureVisible);
    }
    // Started on each call, even when nothing moved, since the pointer may reach an edge later
    // without any event arriving here.
    m_autoScrollTimer->start(kAutoScrollInterval);
}

void DS_DopeSheetGrid::StopAutoScroll()
{
    m_autoScrollTimer->stop();
}

// --- context menus ----------------------------------------------------------------------------------------------

void DS_DopeSheetGrid::OnContextMenuRequested(int row, int col, const QPoint& globalPos)
{
    // An invalid index has row and column -1, so a click beside the cells arrives here and gets
    // the general element menu, if one was loaded.
    if (row < 0 || col < 0) {
        if (m_elementMenu)
            m_elementMenu->exec(globalPos);
        return;
    }
    // A click inside the selection keeps it, so the menu can act on all the selected cells; a
    // click elsewhere first selects that one cell.
    if (!selectionModel()->isSelected(m_model->index(row, col)))
        SelectCell(row, col);
    m_item->ShowContextMenu(row, col, globalPos);
}

void DS_DopeSheetGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    OnContextMenuRequested(index.row(), index.column(), event->globalPos());
    // Accepting the event keeps it from going on to the parent widget, which could open a second
    // menu.
    event->accept();
}
