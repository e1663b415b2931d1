/*
 * Shows the elements of the dope sheet as a list of rows, each with a visibility box and a name,
 * that can be clicked and dragged into a new order. The list changes nothing in the scene itself:
 * clicks and drops become signals, and the visible state and names come back through ResetLevel
 * and ResetName. A row carries the index of its element, which need not equal its position in the
 * list, so lookups and moves translate between the two. One conversion decides both whether a drop
 * is accepted and whether its line is drawn. The rectangle of the box is shared by painting and
 * hit testing and exists as long as at least one row does.
 */
#include "app/dopesheet/CQDTListBox.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/strings/UT_String.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/painting/GUT_DrawText.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <exception>
#include <vector>

namespace CQDTListBoxParts {

// Paints a row as the row itself describes it: its box, then its name centred beside it.
class RowPainter : public QStyledItemDelegate
{
public:
    // The list is also the Qt parent, so it deletes the painter along with itself.
    explicit RowPainter(CQDTListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* row = dynamic_cast<const DS_ElementListItem*>(m_list->item(index.row()));
        const QRect* box = DS_ElementListItem::VisibilityRect();
        if (!row || !box)
            return;
        painter->save();
        QStyleOptionButton check;
        // initFrom fills in the rectangle and state of the whole list, so the row's own values
        // must be set after it.
        check.initFrom(m_list);
        check.rect = box->translated(option.rect.topLeft());
        check.state = QStyle::State_Enabled | (row->IsVisible() ? QStyle::State_On : QStyle::State_Off);
        m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, m_list);
        if (!row->GetLevelName().isEmpty()) {
            // The same box width plus 6 that DS_ElementListItem::width reserves; the two must
            // change together or the size hint no longer fits the drawing. The rectangle's corners
            // are inclusive, hence the - 1: a viewport 200 wide ends at 199.
            const int left = UI_QuenDalaStyle::CheckBoxSizeHint().width() + 6;
            const QRect text(QPoint(option.rect.left() + left, option.rect.top()),
                             QPoint(m_list->viewport()->width() - 1, option.rect.top() + row->height(m_list) - 1));
            GUT_DrawText::DrawCenteredTextWithElipsis(*m_list->style(), *painter, text, m_list->palette(), true,
                                                      row->GetLevelName());
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const auto* row = dynamic_cast<const DS_ElementListItem*>(m_list->item(index.row()));
        return row ? QSize(row->width(m_list), row->height(m_list)) : QSize();
    }

private:
    CQDTListBox* m_list;
};

// Wraps the emission of a signal, because directly connected receivers run inside it. Their
// exceptions are reported here and do not travel up into Qt's event handling.
template <class Report> void Send(Report&& report)
{
    try {
        report();
    } catch (const std::exception& error) {
        GUT_ReportCommandFailure(error.what());
    }
}

} // namespace CQDTListBoxParts

// --- the list ----------------------------------------------------------------------------------------------------

CQDTListBox::CQDTListBox(bool insertFirst, DS_DopeSheetGrid* grid, QWidget* parent)
    : UI_DragListBox(parent, "QDT List Box"), m_insertFirst(insertFirst), m_grid(grid)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setItemDelegate(new CQDTListBoxParts::RowPainter(this));
    connect(this, &UI_DragListBox::ItemMoved, this, &CQDTListBox::OnItemMoved);
    // itemClicked does not say where the click fell, so the position kept by mouseReleaseEvent is
    // used to tell the box from the rest of the row.
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnClicked(item, viewport()->mapToGlobal(m_releasePosition)); });
}

CQDTListBox::~CQDTListBox()
{
    Clear();
}

void CQDTListBox::AddLevel(int index, const UT_String& name, bool visible)
{
    // The row inserts itself into the list, which then owns it. With no row to follow it goes to
    // the top, so adding 0, 1 and 2 in turn shows 2, 1, 0.
    new DS_ElementListItem(this, nullptr, index, name.ToQString(), visible);
}

void CQDTListBox::ResetLevel(int index, bool visible)
{
    if (auto* row = dynamic_cast<DS_ElementListItem*>(GetItem(index)))
        row->SetVisible(visible);
}

void CQDTListBox::ResetName(int index, const UT_String& name)
{
    if (auto* row = dynamic_cast<DS_ElementListItem*>(GetItem(index)))
        row->SetLevelName(name.ToQString());
}

void CQDTListBox::Clear()
{
    clear();
}

// Searches by the element's index, not by row number, and returns the first match. For an unknown
// index the result is null, which ResetLevel and ResetName turn into doing nothing.
QListWidgetItem* CQDTListBox::GetItem(int index) const
{
    for (int row = 0; row < count(); ++row) {
        const auto* element = dynamic_cast<const DS_ElementListItem*>(item(row));
        if (element && element->GetIndex() == index)
            return item(row);
    }
    return nullptr;
}

unsigned CQDTListBox::GetVisibleLevelCount() const
{
    unsigned shown = 0;
    for (int row = 0; row < count(); ++row) {
        const auto* element = dynamic_cast<const DS_ElementListItem*>(item(row));
        shown += element && element->IsVisible() ? 1u : 0u;
    }
    return shown;
}

// Rewrites both arguments in place, from list rows to entries of the composition order. Without an
// order both become -1; callers read a to of -1 as a refused move.
void CQDTListBox::ConvertMove(int& from, int& to) const
{
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (!order) {
        from = to = -1;
        return;
    }
    std::vector<int> places;
    for (int row = 0; row < count(); ++row) {
        const auto* element = dynamic_cast<const DS_ElementListItem*>(item(row));
        places.push_back(element ? element->GetIndex() : -1);
    }
    DS_DopeSheetGrid::ConvertMoveToEntries(*order, places, from, to);
}

// The conversion must come before MoveItem, since it reads the rows in their present order.
// MoveItem takes the list rows, the signal the converted entries. A refused move leaves the list
// untouched and sends nothing.
void CQDTListBox::OnItemMoved(int from, int to)
{
    int entryFrom = from;
    int entryTo = to;
    ConvertMove(entryFrom, entryTo);
    if (entryTo == -1)
        return;
    int place = to;
    MoveItem(from, place);
    CQDTListBoxParts::Send([&] { WQListReOrder(nullptr, entryFrom, entryTo); });
}

// A click on the box asks to show a hidden element or hide a visible one, but the last visible
// element cannot be hidden: with a count of 1 the click does nothing. Elsewhere on the row a
// visible element is scrolled to. The row's own flag is not changed here.
void CQDTListBox::OnClicked(QListWidgetItem* item, const QPoint& globalPos)
{
    const auto* row = dynamic_cast<const DS_ElementListItem*>(item);
    if (!row)
        return;
    const int index = row->GetIndex();
    if (row->OnVisibilityPixmap(globalPos)) {
        if (!row->IsVisible())
            CQDTListBoxParts::Send([&] { WQLevelVisible(nullptr, index); });
        else if (GetVisibleLevelCount() > 1)
            CQDTListBoxParts::Send([&] { WQLevelHide(nullptr, index); });
        return;
    }
    if (row->IsVisible())
        CQDTListBoxParts::Send([&] { WQScrollToLevel(nullptr, index); });
}

void CQDTListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Stored before the base class handles the release, because that call is what emits
    // itemClicked.
    m_releasePosition = event->position().toPoint();
    UI_DragListBox::mouseReleaseEvent(event);
}

void CQDTListBox::resizeEvent(QResizeEvent* event)
{
    UI_DragListBox::resizeEvent(event);
    // The names are centred over the whole width.
    viewport()->update();
}

void CQDTListBox::paintEvent(QPaintEvent* event)
{
    // The rows as a plain list paints them; the drag list's own mark is replaced by one that asks the conversion.
    QListWidget::paintEvent(event);
    if (!IsDraggingItem() || count() == 0)
        return;
    QPainter painter(viewport());
    PaintDropLine(painter);
}

// A negative drop index stands for the place after the last row: in a list of 4 rows it becomes
// place 4, drawn under row 3. A move that OnItemMoved would refuse gets no line. The caller has
// already ruled out an empty list.
void CQDTListBox::PaintDropLine(QPainter& painter)
{
    const int source = DragSourceIndex();
    const int drop = DropIndex();
    const int place = drop >= 0 ? drop : count();
    if (source >= 0) {
        int from = source;
        int to = place;
        ConvertMove(from, to);
        if (to == -1)
            return;
    }
    const QRect row = visualItemRect(item(drop >= 0 ? drop : count() - 1));
    // The line is 2 pixels high and bottom() is inclusive: a last row from 60 to 79 gets it at 78
    // and 79, still inside the row.
    const int y = drop >= 0 ? row.top() : row.bottom() - 1;
    painter.fillRect(QRect(0, y, viewport()->width(), 2), palette().color(QPalette::Highlight));
}

// --- one row -----------------------------------------------------------------------------------------------------

int DS_ElementListItem::ms_numInst = 0;
// In coordinates relative to a row, shared by all rows: created with the first one and deleted
// with the last.
QRect* DS_ElementListItem::ms_pVisibilityRect = nullptr;

DS_ElementListItem::DS_ElementListItem(QListWidget* list, QListWidgetItem* after, int index, const QString& name,
                                       bool visible)
    : QListWidgetItem(nullptr, QListWidgetItem::UserType), m_index(index), m_levelName(name), m_visible(visible)
{
    if (ms_numInst++ == 0) {
        const QSize box = UI_QuenDalaStyle::CheckBoxSizeHint();
        ms_pVisibilityRect = new QRect(QPoint(3, 0), box);
        // Centres the box vertically: a row 32 high with a box of 16 puts it at 8. This is worked
        // out once, from the list of the first row, and later rows reuse it.
        ms_pVisibilityRect->moveTop((height(list) - box.height()) / 2);
    }
    setFlags(Qt::ItemIsEnabled);
    // Insertion has to precede Resize, which finds the list through listWidget() and does nothing
    // while that is null.
    list->insertItem(after ? list->row(after) + 1 : 0, this);
    Resize();
}

DS_ElementListItem::~DS_ElementListItem()
{
    if (--ms_numInst == 0) {
        delete ms_pVisibilityRect;
        ms_pVisibilityRect = nullptr;
    }
}

// The width depends on the name, so the size hint is renewed too. The repaint is requested by hand
// because the name is kept outside the item's stored data.
void DS_ElementListItem::SetLevelName(const QString& name)
{
    m_levelName = name;
    Resize();
    if (listWidget())
        listWidget()->viewport()->update();
}

void DS_ElementListItem::SetVisible(bool visible)
{
    m_visible = visible;
    if (listWidget())
        listWidget()->viewport()->update();
}

void DS_ElementListItem::Resize()
{
    if (const QListWidget* list = listWidget())
        setSizeHint(QSize(width(list), height(list)));
}

bool DS_ElementListItem::OnVisibilityPixmap(const QPoint& globalPos) const
{
    const QListWidget* list = listWidget();
    if (!list || !ms_pVisibilityRect)
        return false;
    // Global to viewport, then relative to the row's corner, to match the shared rectangle: a
    // click at (10, 70) in a row starting at (0, 60) is tested as (10, 10).
    const QPoint point = list->viewport()->mapFromGlobal(globalPos) - list->visualItemRect(this).topLeft();
    return ms_pVisibilityRect->contains(point);
}

// Room for two lines of text, but at least the box. Without a list there is no font to measure and
// the box alone decides.
int DS_ElementListItem::height(const QListWidget* list) const
{
    const int box = UI_QuenDalaStyle::CheckBoxSizeHint().height();
    return std::max(box, list ? 2 * list->fontMetrics().lineSpacing() : 0);
}

int DS_ElementListItem::width(const QListWidget* list) const
{
    int width = UI_QuenDalaStyle::CheckBoxSizeHint().width() + 6;
    if (list && !m_levelName.isEmpty())
        width += list->fontMetrics().horizontalAdvance(m_levelName);
    return width;
}

// The name is answered from the member, and also as the tooltip, so a name cut short in the row
// can still be read in full.
QVariant DS_ElementListItem::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_levelName;
    return QListWidgetItem::data(role);
}
