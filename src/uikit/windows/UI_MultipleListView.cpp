/*
 * Shows one set of items in two stacked Qt views, an icon view and a column list, with the mode
 * putting one on top. Each item owns a pair of inner Qt items, one per view, and writes its texts,
 * pixmaps and selection to them; questions about the selected or current item go to the view on
 * show. Signals and filtered events of either view are traced back to the owning item through
 * OwnerOf() and emitted again. Changes the program makes to item data run inside a ProgramChange
 * guard, so that they are not reported as renames by the user.
 */
#include "uikit/windows/UI_MultipleListView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The item constructors take this many texts and store them all, even with fewer columns on show,
// so removeColumn() shifts at least this many per row.
constexpr int kTextColumns = 8;

// The inner items know their owner; both views sort by the owner's rules.
class InnerIconItem : public QListWidgetItem
{
public:
    explicit InnerIconItem(UI_MultipleListViewItem* owner) : m_owner(owner) {}

    UI_MultipleListViewItem* Owner() const { return m_owner; }

    // Qt calls this while sorting. The icon view shows a single text, hence column 0. Outside a
    // view the order counts as ascending; an item of another class has no owner, so compare() gets
    // null, returns 0 and the result is false.
    bool operator<(QListWidgetItem const& other) const override
    {
        auto const* view = qobject_cast<UI_MultipleListIconView const*>(listWidget());
        bool const ascending = !view || view->SortOrder() == Qt::AscendingOrder;
        return m_owner->compare(UI_MultipleListViewItem::OwnerOf(&other), 0, ascending) < 0;
    }

private:
    UI_MultipleListViewItem* m_owner;
};

class InnerListItem : public QTreeWidgetItem
{
public:
    explicit InnerListItem(UI_MultipleListViewItem* owner) : m_owner(owner) {}

    UI_MultipleListViewItem* Owner() const { return m_owner; }

    // Column and direction come from the tree and its header, so one comparison serves whichever
    // column is being sorted. An item outside a tree compares by column 0, ascending.
    bool operator<(QTreeWidgetItem const& other) const override
    {
        QTreeWidget const* view = treeWidget();
        int const column = view ? view->sortColumn() : 0;
        bool const ascending = !view || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        return m_owner->compare(UI_MultipleListViewItem::OwnerOf(&other), column, ascending) < 0;
    }

private:
    UI_MultipleListViewItem* m_owner;
};

// Items of the icon view are no wider than the view's maximum item width; word-wrapped texts wrap at it.
class MaxWidthDelegate : public QStyledItemDelegate
{
public:
    explicit MaxWidthDelegate(UI_MultipleListIconView* view) : QStyledItemDelegate(view), m_view(view) {}

    // Offers the style a rectangle of the maximum width, so that wrapped text is measured at that
    // width, then cuts the result down to it. With a maximum of 100, a hint of 130 becomes 100 and
    // one of 60 stays 60. A maximum of zero or less lifts the limit.
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override
    {
        int const maxWidth = m_view->MaxItemWidth();
        if (maxWidth <= 0)
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem bounded(option);
        bounded.rect = QRect(0, 0, maxWidth, std::max(option.rect.height(), 1));
        QSize size = QStyledItemDelegate::sizeHint(bounded, index);
        size.setWidth(std::min(size.width(), maxWidth));
        return size;
    }

private:
    UI_MultipleListIconView* m_view;
};

// eSingle and any value outside the enumeration both come out as single selection.
QAbstractItemView::SelectionMode ToQt(int mode)
{
    switch (mode) {
    case UI_MultipleListView::eMulti:
        return QAbstractItemView::MultiSelection;
    case UI_MultipleListView::eExtended:
        return QAbstractItemView::ExtendedSelection;
    case UI_MultipleListView::eNoSelection:
        return QAbstractItemView::NoSelection;
    default:
        return QAbstractItemView::SingleSelection;
    }
}

void ConfigureInnerView(QAbstractItemView* view)
{
    view->setMouseTracking(true); // for the "on item" signals
    // Renaming starts with a click on an already selected item or with the platform's edit key. A
    // double click opens no editor and is left to the doubleClicked signal. Whether an item can be
    // edited still depends on its own flag.
    view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    view->setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool IsToolTip(QEvent const* event)
{
    return event->type() == QEvent::ToolTip;
}

} // namespace

// --- inner views ---

UI_MultipleListIconView::UI_MultipleListIconView(UI_MultipleListView* owner) : QListWidget(owner), m_owner(owner)
{
    setItemDelegate(new MaxWidthDelegate(this));
}

void UI_MultipleListIconView::SetMaxItemWidth(int width)
{
    m_maxItemWidth = width;
    // The size hints depend on this width through MaxWidthDelegate, so the items have to be laid
    // out again.
    doItemsLayout();
}

// The items Qt passes are not used: the owner decides what is dragged. Qt carries out no drag
// without mime data, and dragObject() of UI_MultipleListView itself returns null.
QMimeData* UI_MultipleListIconView::mimeData(QList<QListWidgetItem*> const&) const
{
    return m_owner->dragObject();
}

// Listeners get the event first; Qt's own drop handling then runs on the same event.
void UI_MultipleListIconView::dropEvent(QDropEvent* event)
{
    emit dropped(event);
    QListWidget::dropEvent(event);
}

bool UI_MultipleListIconView::viewportEvent(QEvent* event)
{
    // Reporting the event as handled keeps Qt from showing a tip.
    if (!m_showToolTips && IsToolTip(event))
        return true;
    return QListWidget::viewportEvent(event);
}

UI_MultipleListListView::UI_MultipleListListView(UI_MultipleListView* owner) : QTreeWidget(owner), m_owner(owner)
{
    setRootIsDecorated(false);
    // Rows are dragged out of the details as out of the icons; each row's own flag says whether it may be.
    setDragEnabled(true);
}

// Qt has one editable flag per row, so the permission per column is applied here.
// QTreeWidget::editItem() also comes through here with all triggers set and meets the same check,
// so rename() opens no editor on a column without permission. Calls with NoEditTriggers merely
// offer an event to the delegate and pass unchecked.
bool UI_MultipleListListView::edit(QModelIndex const& index, EditTrigger trigger, QEvent* event)
{
    if (trigger != NoEditTriggers && index.isValid()) {
        UI_MultipleListViewItem const* owner = UI_MultipleListViewItem::OwnerOf(itemFromIndex(index));
        if (!owner || !owner->renameEnabled(index.column()))
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

QMimeData* UI_MultipleListListView::mimeData(QList<QTreeWidgetItem*> const&) const
{
    return m_owner->dragObject();
}

void UI_MultipleListListView::dropEvent(QDropEvent* event)
{
    emit dropped(event);
    QTreeWidget::dropEvent(event);
}

bool UI_MultipleListListView::viewportEvent(QEvent* event)
{
    if (!m_showToolTips && IsToolTip(event))
        return true;
    return QTreeWidget::viewportEvent(event);
}

// --- the view ---

UI_MultipleListView::ProgramChange::ProgramChange(UI_MultipleListView* view) : m_view(view)
{
    // A count instead of a flag lets guards nest: two of them take it to 2, and renames stay
    // unreported until both are gone. A null view is accepted because detached items open guards
    // as well.
    if (m_view)
        ++m_view->m_programChanges;
}

UI_MultipleListView::ProgramChange::~ProgramChange()
{
    if (m_view)
        --m_view->m_programChanges;
}

UI_MultipleListView::UI_MultipleListView(QWidget* parent, char const* name, Qt::WindowFlags flags)
    : QStackedWidget(parent), m_iconView(new UI_MultipleListIconView(this)),
      m_listView(new UI_MultipleListListView(this))
{
    if (flags)
        setWindowFlags(flags);
    if (name)
        setObjectName(QString::fromUtf8(name));
    m_iconView->setObjectName(QStringLiteral("icon view"));
    m_listView->setObjectName(QStringLiteral("list view"));
    addWidget(m_iconView);
    addWidget(m_listView);
    m_iconView->setIconSize(QSize(0, 0)); // grows with the pixmaps the items show
    m_listView->setColumnCount(0);
    ConfigureInnerView(m_iconView);
    ConfigureInnerView(m_listView);

    // Called directly because setMode() does nothing when the mode asked for is already stored. It
    // runs before the signals are connected, so nothing the inner views emit during set-up is
    // passed on.
    ApplyModeSettings(eLargeIcons);
    emit modeChanged(m_mode);

    ConnectIconView();
    ConnectListView();
}

UI_MultipleListView::~UI_MultipleListView()
{
    // Nothing the inner views or their scroll bars do while they go may reach this half-destroyed view.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_iconView), static_cast<QAbstractItemView*>(m_listView)}) {
        view->removeEventFilter(this);
        view->viewport()->removeEventFilter(this);
        QObject::disconnect(view, nullptr, this, nullptr);
        QObject::disconnect(view->horizontalScrollBar(), nullptr, this, nullptr);
        QObject::disconnect(view->verticalScrollBar(), nullptr, this, nullptr);
    }
    // With the flag set, the item destructors skip their layout of the icon view. The items have
    // to go here, while the inner views still exist: those are child widgets, deleted after this
    // body, and each item takes its inner items out of them.
    m_deletingItems = true;
    for (UI_MultipleListViewItem* item : Items())
        delete item;
}

QMimeData* UI_MultipleListView::dragObject()
{
    return nullptr;
}

// The icon view's row order is the order that itemAt(int), index() and nextItem() go by. The
// result is a copy, so callers may delete items, and with them rows, while walking through it.
std::vector<UI_MultipleListViewItem*> UI_MultipleListView::Items() const
{
    std::vector<UI_MultipleListViewItem*> items;
    items.reserve(static_cast<std::size_t>(m_iconView->count()));
    for (int row = 0; row < m_iconView->count(); ++row)
        items.push_back(UI_MultipleListViewItem::OwnerOf(m_iconView->item(row)));
    return items;
}

void UI_MultipleListView::ApplyModeSettings(Mode mode)
{
    if (mode == eLargeIcons || mode == eSmallIcons) {
        // A visit to eList keeps the pixmaps of the last icon mode, so they are exchanged only
        // when the icon mode differs. The icon size just grows while pixmaps are assigned, so it
        // is reset first; otherwise a change from 32-pixel to 16-pixel icons would still leave
        // room for 32. m_iconPixmapMode is set before the update, which chooses the pixmap by it.
        if (m_iconPixmapMode != mode) {
            m_iconPixmapMode = mode;
            m_iconView->setIconSize(QSize(0, 0));
            updateIconViewIcons();
        }
        bool const large = mode == eLargeIcons;
        // The view mode decides where the text goes: below the icon, or beside it.
        m_iconView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        m_iconView->setFlow(large ? QListView::LeftToRight : QListView::TopToBottom);
        m_iconView->setWrapping(true);
        // Word wrap and maximum width are replaced on each change to an icon mode, so values given
        // through setWordWrapIconText() and setMaxItemWidth() have to be set after the mode to
        // last.
        m_iconView->setWordWrap(large);
        m_iconView->SetMaxItemWidth(large ? 100 : 300);
        m_iconView->setResizeMode(QListView::Adjust);
        m_iconView->setMovement(QListView::Static);
        // Has to follow setMovement(), because QListView turns dragging off when the movement
        // becomes static.
        m_iconView->setDragEnabled(true);
        setCurrentWidget(m_iconView);
    } else if (mode == eList) {
        setCurrentWidget(m_listView);
    }
}

void UI_MultipleListView::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    // Stored before the switch, so that slots called during it or by modeChanged already see the
    // new mode.
    m_mode = mode;
    ApplyModeSettings(mode);
    emit modeChanged(mode);
}

void UI_MultipleListView::ConnectScrollBars(QAbstractScrollArea* area)
{
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    // Either bar reports both positions, so a listener gets the whole offset even when one
    // direction moved.
    auto moving = [this, horizontal, vertical] { emit contentsMoving(horizontal->value(), vertical->value()); };
    connect(horizontal, &QScrollBar::valueChanged, this, moving);
    connect(vertical, &QScrollBar::valueChanged, this, moving);
    connect(horizontal, &QScrollBar::sliderPressed, this, &UI_MultipleListView::horizontalSliderPressed);
    connect(horizontal, &QScrollBar::sliderReleased, this, &UI_MultipleListView::horizontalSliderReleased);
    connect(vertical, &QScrollBar::sliderPressed, this, &UI_MultipleListView::verticalSliderPressed);
    connect(vertical, &QScrollBar::sliderReleased, this, &UI_MultipleListView::verticalSliderReleased);
}

// Mouse input is reported by two routes: Qt's item signals, connected here, and the event filter,
// which also sees empty space and tells which button it was. The filter goes on the viewport,
// where mouse events arrive, and on the view itself, which gets the keys.
void UI_MultipleListView::ConnectIconView()
{
    using Item = UI_MultipleListViewItem;
    QListWidget* view = m_iconView;
    ConnectScrollBars(view);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // The plain signal goes out on every change, even to an empty selection;
    // HandleSelectionChanged() adds the one that names an item.
    connect(view, &QListWidget::itemSelectionChanged, this, [this] {
        emit selectionChanged();
        HandleSelectionChanged(m_iconView);
    });
    // Qt passes null when no item is current any more, and OwnerOf() turns that into a null item
    // for the listeners.
    connect(view, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { emit currentChanged(Item::OwnerOf(current)); });
    // The icon view tells no point of its own: the cursor's, and column 0.
    connect(view, &QListWidget::itemClicked, this, [this](QListWidgetItem* inner) {
        Item* item = Item::OwnerOf(inner);
        emit clicked(item);
        emit clicked(item, QCursor::pos(), 0);
    });
    connect(view, &QListWidget::itemPressed, this, [this](QListWidgetItem* inner) {
        Item* item = Item::OwnerOf(inner);
        emit pressed(item);
        emit pressed(item, QCursor::pos(), 0);
    });
    connect(view, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* inner) { emit doubleClicked(Item::OwnerOf(inner), QCursor::pos(), 0); });
    connect(view, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* inner) { emit onItem(Item::OwnerOf(inner)); });
    connect(view, &QListWidget::viewportEntered, this, &UI_MultipleListView::onViewport);
    connect(m_iconView, &UI_MultipleListIconView::dropped, this, &UI_MultipleListView::dropped);
    // Qt raises itemChanged for any change of item data, a new icon or flag included, so whatever
    // happens under a ProgramChange guard is dropped here. An edit by the user comes through, as
    // column 0, the one text an icon item has.
    connect(view, &QListWidget::itemChanged, this, [this](QListWidgetItem* inner) {
        if (m_programChanges > 0)
            return;
        Item* item = Item::OwnerOf(inner);
        emit itemRenamed(item, 0, inner->text());
        emit itemRenamed(item, 0);
    });
}

void UI_MultipleListView::ConnectListView()
{
    using Item = UI_MultipleListViewItem;
    QTreeWidget* view = m_listView;
    ConnectScrollBars(view);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QTreeWidget::itemSelectionChanged, this, [this] {
        emit selectionChanged();
        HandleSelectionChanged(m_listView);
    });
    connect(view, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { emit currentChanged(Item::OwnerOf(current)); });
    // The tree's signals name the column but no point, so the point comes from
    // m_lastMousePosition. The event filter stores it before the tree handles the same mouse
    // event, so it is up to date when the signal arrives.
    connect(view, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* inner, int column) {
        Item* item = Item::OwnerOf(inner);
        emit clicked(item);
        emit clicked(item, m_lastMousePosition, column);
    });
    connect(view, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* inner, int column) {
        Item* item = Item::OwnerOf(inner);
        emit pressed(item);
        emit pressed(item, m_lastMousePosition, column);
    });
    connect(view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* inner, int column) {
        emit doubleClicked(Item::OwnerOf(inner), m_lastMousePosition, column);
    });
    connect(view, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* inner) { emit onItem(Item::OwnerOf(inner)); });
    connect(view, &QTreeWidget::viewportEntered, this, &UI_MultipleListView::onViewport);
    connect(m_listView, &UI_MultipleListListView::dropped, this, &UI_MultipleListView::dropped);
    // Dropped under a guard as in the icon view, but the column is the one the user edited.
    connect(view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* inner, int column) {
        if (m_programChanges > 0)
            return;
        Item* item = Item::OwnerOf(inner);
        emit itemRenamed(item, column, inner->text(column));
        emit itemRenamed(item, column);
    });
}

void UI_MultipleListView::HandleSelectionChanged(QAbstractItemView* view)
{
    // The item that became selected: the current one when it is, else the first selected one.
    UI_MultipleListViewItem* item = nullptr;
    if (view == m_iconView) {
        QListWidgetItem* current = m_iconView->currentItem();
        QList<QListWidgetItem*> const selected = m_iconView->selectedItems();
        item = UI_MultipleListViewItem::OwnerOf(current && current->isSelected() ? current : selected.value(0));
    } else {
        QTreeWidgetItem* current = m_listView->currentItem();
        QList<QTreeWidgetItem*> const selected = m_listView->selectedItems();
        item = UI_MultipleListViewItem::OwnerOf(current && current->isSelected() ? current : selected.value(0));
    }
    // An empty selection gives no item, as value(0) of an empty list is null. Then just the plain
    // selectionChanged() has gone out, and m_selectedItem keeps what it held.
    if (!item)
        return;
    m_selectedItem = item;
    emit selectionChanged(item);
}

// The point is in viewport coordinates. The column is written in every case, as 0 over empty space
// and in the icon view, so callers can pass it on without a test. Over empty space the item is
// null.
UI_MultipleListViewItem* UI_MultipleListView::ItemUnder(QAbstractItemView* view, QPoint const& viewportPoint,
                                                        int* column) const
{
    QModelIndex const index = view->indexAt(viewportPoint);
    *column = view == m_listView && index.isValid() ? index.column() : 0;
    if (view == m_iconView)
        return UI_MultipleListViewItem::OwnerOf(m_iconView->itemAt(viewportPoint));
    return UI_MultipleListViewItem::OwnerOf(m_listView->itemAt(viewportPoint));
}

// Expects a press or a release, which eventFilter() ensures, as the cast depends on it. The press
// leaves its item in m_pressedItem for the release to compare: pressed on A and released on A, the
// click names A; released on B, it names null.
void UI_MultipleListView::HandleMouse(QAbstractItemView* view, QEvent* event)
{
    auto const* mouse = static_cast<QMouseEvent const*>(event);
    QPoint const global = mouse->globalPosition().toPoint();
    m_lastMousePosition = global;
    int column = 0;
    UI_MultipleListViewItem* item = ItemUnder(view, mouse->position().toPoint(), &column);
    int const button = static_cast<int>(mouse->button());
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressedItem = item;
        emit mouseButtonPressed(button, item, global, column);
        if (mouse->button() == Qt::RightButton)
            emit rightButtonPressed(item, global, column);
    } else {
        // A click ends where it began; released elsewhere, it is a click on nothing.
        UI_MultipleListViewItem* clickedItem = item == m_pressedItem ? item : nullptr;
        // Forgotten before the signals go out, so that their slots run with no press pending.
        m_pressedItem = nullptr;
        emit mouseButtonClicked(button, clickedItem, global, column);
        if (mouse->button() == Qt::RightButton)
            emit rightButtonClicked(clickedItem, global, column);
    }
}

// This filter only observes: whatever it finds, the event goes on to the base class and from there
// to the view. It was installed after Qt's own filter on the viewport and so runs before the view
// handles the event.
bool UI_MultipleListView::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* view = nullptr;
    if (watched == m_iconView->viewport() || watched == m_iconView)
        view = m_iconView;
    else if (watched == m_listView->viewport() || watched == m_listView)
        view = m_listView;
    if (!view)
        return QStackedWidget::eventFilter(watched, event);

    // An event the viewport ignores is offered to its parent, the view, where this filter would
    // meet it a second time. Mouse and context menu events are therefore taken at the viewport
    // alone, and keys at the view alone.
    bool const onViewport = watched == view->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (onViewport)
            HandleMouse(view, event);
        break;
    // Stores the point alone, for the itemDoubleClicked signal the tree raises while handling this
    // event.
    case QEvent::MouseButtonDblClick:
        if (onViewport)
            m_lastMousePosition = static_cast<QMouseEvent const*>(event)->globalPosition().toPoint();
        break;
    case QEvent::ContextMenu:
        if (onViewport) {
            auto const* menuEvent = static_cast<QContextMenuEvent const*>(event);
            int column = 0;
            UI_MultipleListViewItem* item = ItemUnder(view, menuEvent->pos(), &column);
            emit contextMenuRequested(item, menuEvent->globalPos(), column);
        }
        break;
    case QEvent::KeyPress:
        if (!onViewport) {
            int const key = static_cast<QKeyEvent const*>(event)->key();
            // Return also ends a rename, so it is not reported while an editor is open. Without a
            // current item the signal carries null.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                !(view == m_iconView ? m_iconView->IsEditing() : m_listView->IsEditing())) {
                UI_MultipleListViewItem* item = view == m_iconView
                                                    ? UI_MultipleListViewItem::OwnerOf(m_iconView->currentItem())
                                                    : UI_MultipleListViewItem::OwnerOf(m_listView->currentItem());
                emit returnPressed(item);
            }
        }
        break;
    default:
        break;
    }
    return QStackedWidget::eventFilter(watched, event);
}

void UI_MultipleListView::clear()
{
    // Holds back the layout that each item destructor would do: clearing 500 items costs the one
    // layout below instead of 500. The destructors also reset m_selectedItem and m_pressedItem as
    // they meet them.
    m_deletingItems = true;
    for (UI_MultipleListViewItem* item : Items())
        delete item;
    m_deletingItems = false;
    m_iconView->doItemsLayout();
}

void UI_MultipleListView::clearSelection()
{
    m_iconView->clearSelection();
    m_listView->clearSelection();
}

void UI_MultipleListView::invertSelection()
{
    for (UI_MultipleListViewItem* item : Items()) {
        item->m_iconItem->setSelected(!item->m_iconItem->isSelected());
        item->m_listItem->setSelected(!item->m_listItem->isSelected());
    }
}

void UI_MultipleListView::selectAll(bool select)
{
    if (select) {
        m_iconView->selectAll();
        m_listView->selectAll();
    } else {
        clearSelection();
    }
}

void UI_MultipleListView::setShowToolTips(bool show)
{
    m_iconView->SetShowToolTips(show);
    m_listView->SetShowToolTips(show);
}

// The icon view can answer for both, since setShowToolTips() sets them together.
bool UI_MultipleListView::showToolTips() const
{
    return m_iconView->ShowToolTips();
}

// The list view takes part only while m_sortColumn is zero or more. Its direction is read back
// from the header, whose indicator QTreeWidget::sortItems() sets; the icon view keeps its own in
// SortOrder().
void UI_MultipleListView::sort()
{
    m_iconView->sortItems(m_iconView->SortOrder());
    if (m_sortColumn >= 0)
        m_listView->sortItems(m_sortColumn, m_listView->header()->sortIndicatorOrder());
}

// Column 2, for example, sorts the list view by that column and the icon view by its text. With -1
// neither view is sorted now, and sort() will leave the list view as it is. Lower values sort the
// icon view alone.
void UI_MultipleListView::setSorting(int column, bool ascending)
{
    Qt::SortOrder const order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_sortColumn = column;
    if (column >= 0)
        m_listView->sortItems(column, order);
    if (column != -1) {
        // Set before sorting, because InnerIconItem's operator< reads it to tell compare() the
        // direction.
        m_iconView->SetSortOrder(order);
        m_iconView->sortItems(order);
    }
}

// Each inner view has a current item of its own, so both are set; null leaves both without one.
void UI_MultipleListView::setCurrentItem(UI_MultipleListViewItem* item)
{
    m_iconView->setCurrentItem(item ? item->m_iconItem : nullptr);
    m_listView->setCurrentItem(item ? item->m_listItem : nullptr);
}

// The user moves the current item in one view at a time, so the two can differ and the view on
// show answers.
UI_MultipleListViewItem* UI_MultipleListView::currentItem() const
{
    if (m_mode == eList)
        return UI_MultipleListViewItem::OwnerOf(m_listView->currentItem());
    return UI_MultipleListViewItem::OwnerOf(m_iconView->currentItem());
}

void UI_MultipleListView::setSelected(UI_MultipleListViewItem* item, bool selected)
{
    // Null, detached items and items of another view are ignored: their inner items are not in
    // these two views.
    if (!item || item->m_view != this)
        return;
    item->m_iconItem->setSelected(selected);
    // The list view selects as the user would: one item at most in single selection.
    if (selected && m_listView->selectionMode() == QAbstractItemView::SingleSelection)
        m_listView->clearSelection();
    item->m_listItem->setSelected(selected);
}

// Takes the item out of both views without deleting it. From then on the caller owns it, and it
// keeps its texts and pixmaps. Null and items of another view are ignored.
void UI_MultipleListView::takeItem(UI_MultipleListViewItem* item)
{
    if (!item || item->m_view != this)
        return;
    {
        ProgramChange change(this);
        int const row = m_iconView->row(item->m_iconItem);
        if (row >= 0)
            m_iconView->takeItem(row);
        int const listRow = m_listView->indexOfTopLevelItem(item->m_listItem);
        if (listRow >= 0)
            m_listView->takeTopLevelItem(listRow);
    }
    item->m_view = nullptr;
    // Done after the rows are out, because taking them can raise selection signals, and
    // HandleSelectionChanged() writes m_selectedItem. Both pointers have to go now: once m_view is
    // null, the item's destructor can no longer reset them.
    if (m_selectedItem == item)
        m_selectedItem = nullptr;
    if (m_pressedItem == item)
        m_pressedItem = nullptr;
}

void UI_MultipleListView::ensureItemVisible(UI_MultipleListViewItem* item)
{
    if (!item || item->m_view != this)
        return;
    m_iconView->scrollToItem(item->m_iconItem);
    m_listView->scrollToItem(item->m_listItem);
}

void UI_MultipleListView::setSelectionMode(int mode)
{
    // Other values leave both views as they are. The test relies on eSingle being the lowest value
    // of the enumeration and eNoSelection the highest.
    if (mode < eSingle || mode > eNoSelection)
        return;
    m_iconView->setSelectionMode(ToQt(mode));
    m_listView->setSelectionMode(ToQt(mode));
}

UI_MultipleListView::SelectionMode UI_MultipleListView::selectionMode() const
{
    switch (m_iconView->selectionMode()) {
    case QAbstractItemView::MultiSelection:
        return eMulti;
    case QAbstractItemView::ExtendedSelection:
    case QAbstractItemView::ContiguousSelection:
        return eExtended;
    case QAbstractItemView::NoSelection:
        return eNoSelection;
    default:
        return eSingle;
    }
}

bool UI_MultipleListView::isRenaming() const
{
    return m_mode == eList ? m_listView->IsEditing() : m_iconView->IsEditing();
}

QWidget* UI_MultipleListView::viewport() const
{
    return m_mode == eList ? m_listView->viewport() : m_iconView->viewport();
}

// The point is in the coordinates of viewport(), thus of the view on show. Over empty space the
// result is null.
UI_MultipleListViewItem* UI_MultipleListView::itemAt(QPoint const& point) const
{
    if (m_mode == eList)
        return UI_MultipleListViewItem::OwnerOf(m_listView->itemAt(point));
    return UI_MultipleListViewItem::OwnerOf(m_iconView->itemAt(point));
}

// Null outside the range lets nextItem() simply ask for the row after its own: with 5 items, the
// last one asks for row 5 and gets null.
UI_MultipleListViewItem* UI_MultipleListView::itemAt(int index) const
{
    if (index < 0 || index >= m_iconView->count())
        return nullptr;
    return UI_MultipleListViewItem::OwnerOf(m_iconView->item(index));
}

void UI_MultipleListView::triggerUpdate()
{
    if (m_mode == eList) {
        m_listView->viewport()->update();
    } else {
        m_iconView->doItemsLayout();
        m_iconView->viewport()->update();
    }
}

int UI_MultipleListView::count() const
{
    return m_iconView->count();
}

UI_MultipleListViewItem* UI_MultipleListView::firstItem() const
{
    return itemAt(0);
}

// Gives -1 for null and for an item this view does not hold.
int UI_MultipleListView::index(UI_MultipleListViewItem const* item) const
{
    if (!item || item->m_view != this)
        return -1;
    return m_iconView->row(item->m_iconItem);
}

// Searches the list view, whose items hold the texts of all columns, and returns the first match
// there. Without a match value(0) is null, and so is the result.
UI_MultipleListViewItem* UI_MultipleListView::findItem(QString const& text, int column, Qt::MatchFlags flags) const
{
    return UI_MultipleListViewItem::OwnerOf(m_listView->findItems(text, flags, column).value(0));
}

void UI_MultipleListView::updateIconViewIcons()
{
    for (UI_MultipleListViewItem* item : Items())
        item->updateIconViewIcon();
}

int UI_MultipleListView::addColumn(QString const& label, int width)
{
    return addColumn(QIcon(), label, width);
}

int UI_MultipleListView::addColumn(QIcon const& icon, QString const& label, int width)
{
    // The new column goes on the right, and its index is returned: the first call gives 0. A
    // negative width leaves Qt's default. m_columnAlignments gains an entry here and loses one in
    // removeColumn(), so that it has one per column.
    int const column = m_columnCount++;
    m_listView->setColumnCount(m_columnCount);
    m_listView->headerItem()->setText(column, label);
    m_listView->headerItem()->setIcon(column, icon);
    if (width >= 0)
        m_listView->setColumnWidth(column, width);
    m_columnAlignments.push_back(Qt::AlignLeft | Qt::AlignVCenter);
    return column;
}

void UI_MultipleListView::removeColumn(int column)
{
    if (column < 0 || column >= m_columnCount)
        return;
    ProgramChange change(this);
    // QTreeWidget drops only its last columns: move the later columns' contents left first.
    auto shiftLeft = [this, column](QTreeWidgetItem* item) {
        // Rows can hold texts beyond the columns on show, so the shift covers at least
        // kTextColumns. Removing column 1 of 3 copies 2 to 1, then 3 to 2, and so on up to 7 to 6.
        // Going upwards, each column is read before it is overwritten.
        for (int c = column; c + 1 < std::max(m_columnCount, kTextColumns); ++c) {
            item->setText(c, item->text(c + 1));
            item->setIcon(c, item->icon(c + 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c + 1)));
        }
    };
    shiftLeft(m_listView->headerItem());
    for (int row = 0; row < m_listView->topLevelItemCount(); ++row)
        shiftLeft(m_listView->topLevelItem(row));
    // Widths belong to the columns on show, so this stops at m_columnCount. It has to run before
    // the count drops, while the last column still has a width to read.
    for (int c = column; c + 1 < m_columnCount; ++c)
        m_listView->setColumnWidth(c, m_listView->columnWidth(c + 1));
    m_columnAlignments.erase(m_columnAlignments.begin() + column);
    m_listView->setColumnCount(--m_columnCount);
}

void UI_MultipleListView::setColumnText(int column, QString const& label)
{
    if (column >= 0 && column < m_columnCount)
        m_listView->headerItem()->setText(column, label);
}

void UI_MultipleListView::setColumnText(int column, QIcon const& icon, QString const& label)
{
    if (column < 0 || column >= m_columnCount)
        return;
    m_listView->headerItem()->setText(column, label);
    m_listView->headerItem()->setIcon(column, icon);
}

void UI_MultipleListView::setColumnWidth(int column, int width)
{
    m_listView->setColumnWidth(column, width);
}

int UI_MultipleListView::columnWidth(int column) const
{
    return m_listView->columnWidth(column);
}

void UI_MultipleListView::setColumnWidthMode(int column, WidthMode mode)
{
    if (column < 0 || column >= m_columnCount)
        return;
    // With ResizeToContents the header follows the widest content and the user cannot drag the
    // border; Interactive gives that back.
    m_listView->header()->setSectionResizeMode(column, mode == eMaximum ? QHeaderView::ResizeToContents
                                                                        : QHeaderView::Interactive);
}

UI_MultipleListView::WidthMode UI_MultipleListView::columnWidthMode(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return eManual;
    return m_listView->header()->sectionResizeMode(column) == QHeaderView::ResizeToContents ? eMaximum : eManual;
}

int UI_MultipleListView::columns() const
{
    return m_columnCount;
}

void UI_MultipleListView::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_columnCount)
        return;
    // A new alignment is a change of item data and would otherwise be reported as a rename. It is
    // stored as well as applied, because Insert() hands it to items added later.
    ProgramChange change(this);
    m_columnAlignments[static_cast<std::size_t>(column)] = alignment;
    m_listView->headerItem()->setTextAlignment(column, alignment);
    for (int row = 0; row < m_listView->topLevelItemCount(); ++row)
        m_listView->topLevelItem(row)->setTextAlignment(column, alignment);
}

Qt::Alignment UI_MultipleListView::columnAlignment(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return m_columnAlignments[static_cast<std::size_t>(column)];
}

void UI_MultipleListView::setMaxItemWidth(int width)
{
    m_iconView->SetMaxItemWidth(width);
}

int UI_MultipleListView::maxItemWidth() const
{
    return m_iconView->MaxItemWidth();
}

void UI_MultipleListView::setWordWrapIconText(bool wrap)
{
    m_iconView->setWordWrap(wrap);
}

bool UI_MultipleListView::wordWrapIconText() const
{
    return m_iconView->wordWrap();
}

// --- items ---

UI_MultipleListViewItem::UI_MultipleListViewItem(UI_MultipleListView* view)
    : m_iconItem(new InnerIconItem(this)), m_listItem(new InnerListItem(this)), m_view(view)
{
    // Without a predecessor the item goes to the end of both views. With a null view it stays
    // detached, and its inner items just hold the data.
    Insert(nullptr);
}

UI_MultipleListViewItem::UI_MultipleListViewItem(UI_MultipleListView* view, UI_MultipleListViewItem* after)
    : m_iconItem(new InnerIconItem(this)), m_listItem(new InnerListItem(this)), m_view(view)
{
    Insert(after);
}

UI_MultipleListViewItem::UI_MultipleListViewItem(UI_MultipleListView* view, QPixmap const& small, QPixmap const& large,
                                                 QString const& text0, QString const& text1, QString const& text2,
                                                 QString const& text3, QString const& text4, QString const& text5,
                                                 QString const& text6, QString const& text7)
    : UI_MultipleListViewItem(view)
{
    // The delegated constructor has already put the item, still without texts, into both views;
    // these calls fill it in place under guards of their own.
    QString const texts[kTextColumns] = {text0, text1, text2, text3, text4, text5, text6, text7};
    SetTexts(texts, kTextColumns);
    setPixmaps(small, large);
}

UI_MultipleListViewItem::UI_MultipleListViewItem(UI_MultipleListView* view, UI_MultipleListViewItem* after,
                                                 QPixmap const& small, QPixmap const& large, QString const& text0,
                                                 QString const& text1, QString const& text2, QString const& text3,
                                                 QString const& text4, QString const& text5, QString const& text6,
                                                 QString const& text7)
    : UI_MultipleListViewItem(view, after)
{
    QString const texts[kTextColumns] = {text0, text1, text2, text3, text4, text5, text6, text7};
    SetTexts(texts, kTextColumns);
    setPixmaps(small, large);
}

UI_MultipleListViewItem::~UI_MultipleListViewItem()
{
    {
        UI_MultipleListView::ProgramChange change(m_view);
        // Deleting an inner Qt item also removes it from its view, so neither has to be taken out
        // first.
        delete m_iconItem;
        delete m_listItem;
    }
    if (!m_view)
        return;
    // The view must not keep a pointer to a deleted item: the next mouse release would compare
    // with it.
    if (m_view->m_selectedItem == this)
        m_view->m_selectedItem = nullptr;
    if (m_view->m_pressedItem == this)
        m_view->m_pressedItem = nullptr;
    // Closes the gap in the icon view. clear() and the view's destructor set m_deletingItems to
    // avoid a layout for each item.
    if (!m_view->m_deletingItems)
        m_view->m_iconView->doItemsLayout();
}

void UI_MultipleListViewItem::Insert(UI_MultipleListViewItem* after)
{
    if (!m_view)
        return;
    UI_MultipleListView::ProgramChange change(m_view);
    QListWidget* icons = m_view->m_iconView;
    QTreeWidget* list = m_view->m_listView;
    // Null, a detached predecessor or one from another view puts the item at the end. Each view is
    // asked for its own row, since sorting can order the two differently: behind rows 2 and 4, the
    // item goes to rows 3 and 5.
    bool const follows = after && after->m_view == m_view;
    int const row = follows ? icons->row(after->m_iconItem) + 1 : icons->count();
    int const listRow = follows ? list->indexOfTopLevelItem(after->m_listItem) + 1 : list->topLevelItemCount();
    icons->insertItem(row, m_iconItem);
    list->insertTopLevelItem(listRow, m_listItem);
    for (std::size_t column = 0; column < m_view->m_columnAlignments.size(); ++column)
        m_listItem->setTextAlignment(static_cast<int>(column), m_view->m_columnAlignments[column]);
}

// The count must be at least 1, as texts[0] is also the icon view's text. QTreeWidgetItem keeps
// texts past the view's column count, and they show once such columns are added.
void UI_MultipleListViewItem::SetTexts(QString const* texts, int count)
{
    UI_MultipleListView::ProgramChange change(m_view);
    m_iconItem->setText(texts[0]);
    for (int column = 0; column < count; ++column)
        m_listItem->setText(column, texts[column]);
}

// The result is negative, zero or positive, by the rules of the user's locale. The direction is
// not used: Qt gets descending order by swapping the operands, so reversing here would undo it.
// Null counts as equal, and without a view the icon texts are compared.
int UI_MultipleListViewItem::compare(UI_MultipleListViewItem* other, int column, bool) const
{
    if (!other)
        return 0;
    switch (m_view ? m_view->mode() : UI_MultipleListView::eLargeIcons) {
    case UI_MultipleListView::eLargeIcons:
    case UI_MultipleListView::eSmallIcons:
        return QString::localeAwareCompare(m_iconItem->text(), other->m_iconItem->text());
    case UI_MultipleListView::eList:
        return QString::localeAwareCompare(m_listItem->text(column), other->m_listItem->text(column));
    }
    return 0;
}

void UI_MultipleListViewItem::setPixmaps(QPixmap const& small, QPixmap const& large)
{
    // Both sizes are kept because the icon view changes between them with the mode, while the list
    // view shows the small one. They are stored before updateIconViewIcon(), which reads them.
    m_smallPixmap = small;
    m_largePixmap = large;
    updateIconViewIcon();
    UI_MultipleListView::ProgramChange change(m_view);
    m_listItem->setIcon(0, QIcon(small));
    if (m_view && !small.isNull()) {
        QTreeWidget* list = m_view->m_listView;
        // The icon size grows in each direction separately: 16 by 32 and a pixmap of 24 by 20 give
        // 24 by 32. Sizes are device independent, so 64 pixels at a ratio of 2 count as 32.
        list->setIconSize(list->iconSize().expandedTo(small.deviceIndependentSize().toSize()));
    }
}

void UI_MultipleListViewItem::updateIconViewIcon()
{
    // Goes by m_iconPixmapMode instead of mode(), because in eList the icon view keeps the pixmaps
    // of its last icon mode. A null pixmap clears the icon and leaves the view's icon size alone.
    int const mode = m_view ? m_view->m_iconPixmapMode : UI_MultipleListView::eLargeIcons;
    QPixmap const& pixmap = mode == UI_MultipleListView::eLargeIcons ? m_largePixmap : m_smallPixmap;
    UI_MultipleListView::ProgramChange change(m_view);
    m_iconItem->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    if (m_view && !pixmap.isNull()) {
        QListWidget* icons = m_view->m_iconView;
        icons->setIconSize(icons->iconSize().expandedTo(pixmap.deviceIndependentSize().toSize()));
    }
}

// The list item holds the texts of all columns and is what text() reads; the icon item repeats
// column 0.
void UI_MultipleListViewItem::setText(int column, QString const& text)
{
    UI_MultipleListView::ProgramChange change(m_view);
    m_listItem->setText(column, text);
    if (column == 0)
        m_iconItem->setText(text);
}

QString UI_MultipleListViewItem::text(int column) const
{
    return m_listItem->text(column);
}

void UI_MultipleListViewItem::SetFlag(Qt::ItemFlag flag, bool on, bool iconToo)
{
    // New flags raise itemChanged just as a new text does, so this needs the guard too.
    UI_MultipleListView::ProgramChange change(m_view);
    m_listItem->setFlags(on ? m_listItem->flags() | flag : m_listItem->flags() & ~flag);
    if (iconToo)
        m_iconItem->setFlags(on ? m_iconItem->flags() | flag : m_iconItem->flags() & ~flag);
}

void UI_MultipleListViewItem::setRenameEnabled(int column, bool enabled)
{
    if (column < 0 || column >= 32)
        return;
    // One bit per column in 32 bits, hence the range check above: a larger shift would be
    // undefined. Enabling columns 0 and 3 gives 1 + 8 = 9. Disabling 0 leaves 8, so the list item
    // stays editable, while the icon item, which follows column 0 alone, does not.
    unsigned int const bit = 1u << column;
    m_renameColumns = enabled ? m_renameColumns | bit : m_renameColumns & ~bit;
    // The list item is editable as soon as one column is; the list view refuses the others.
    UI_MultipleListView::ProgramChange change(m_view);
    Qt::ItemFlags listFlags = m_listItem->flags();
    m_listItem->setFlags(m_renameColumns ? listFlags | Qt::ItemIsEditable : listFlags & ~Qt::ItemIsEditable);
    if (column == 0) {
        Qt::ItemFlags iconFlags = m_iconItem->flags();
        m_iconItem->setFlags(enabled ? iconFlags | Qt::ItemIsEditable : iconFlags & ~Qt::ItemIsEditable);
    }
}

bool UI_MultipleListViewItem::renameEnabled(int column) const
{
    return column >= 0 && column < 32 && (m_renameColumns & (1u << column)) != 0;
}

// Opens the editor in the view on show. An icon has just the text of column 0, so in the icon
// modes other columns do nothing, and neither does a detached item.
void UI_MultipleListViewItem::rename(int column)
{
    if (!m_view)
        return;
    if (m_view->mode() == UI_MultipleListView::eList) {
        m_view->m_listView->editItem(m_listItem, column);
    } else if (column == 0) {
        m_view->m_iconView->editItem(m_iconItem);
    }
}

void UI_MultipleListViewItem::setDragEnabled(bool enabled)
{
    SetFlag(Qt::ItemIsDragEnabled, enabled, true);
}

void UI_MultipleListViewItem::setSelectable(bool selectable)
{
    SetFlag(Qt::ItemIsSelectable, selectable, true);
}

// SetFlag() writes this flag to both inner items, so the icon item can answer for the pair.
bool UI_MultipleListViewItem::isSelectable() const
{
    return m_iconItem->flags() & Qt::ItemIsSelectable;
}

void UI_MultipleListViewItem::setSelected(bool selected)
{
    m_iconItem->setSelected(selected);
    m_listItem->setSelected(selected);
}

// The user's clicks reach the view on show, so the two selections can differ and that view
// answers. A detached item asks its icon item.
bool UI_MultipleListViewItem::isSelected() const
{
    switch (m_view ? m_view->mode() : UI_MultipleListView::eLargeIcons) {
    case UI_MultipleListView::eLargeIcons:
    case UI_MultipleListView::eSmallIcons:
        return m_iconItem->isSelected();
    case UI_MultipleListView::eList:
        return m_listItem->isSelected();
    }
    return false;
}

UI_MultipleListViewItem* UI_MultipleListViewItem::nextItem() const
{
    return m_view ? m_view->itemAt(m_view->index(this) + 1) : nullptr;
}

UI_MultipleListViewItem* UI_MultipleListViewItem::prevItem() const
{
    if (!m_view)
        return nullptr;
    int const row = m_view->index(this);
    // Row 0 has nothing before it, and an index of -1 fails the same test.
    return row > 0 ? m_view->itemAt(row - 1) : nullptr;
}

// Covers the whole viewport on show, not just this row. QWidget::update() queues the painting and
// returns at once.
void UI_MultipleListViewItem::repaint()
{
    if (m_view)
        m_view->viewport()->update();
}

// The cast gives null for null and for an item of another class, so Qt's results can be passed in
// untested: a click on empty space simply becomes a null item.
UI_MultipleListViewItem* UI_MultipleListViewItem::OwnerOf(QListWidgetItem const* item)
{
    auto const* inner = dynamic_cast<InnerIconItem const*>(item);
    return inner ? inner->Owner() : nullptr;
}

UI_MultipleListViewItem* UI_MultipleListViewItem::OwnerOf(QTreeWidgetItem const* item)
{
    auto const* inner = dynamic_cast<InnerListItem const*>(item);
    return inner ? inner->Owner() : nullptr;
}
