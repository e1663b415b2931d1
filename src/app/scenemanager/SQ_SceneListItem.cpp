/*
 * Measures, paints and hit-tests the rows of the scene list by hand. The delegate looks up the row
 * behind a model index, asks it for its size, and shifts the painter to the row's corner before
 * the row draws itself, so the row code works from 0,0. One rectangle shared by the live rows
 * places the check box both for drawing and for testing clicks, which keeps the two in step. A
 * count of live rows decides when that rectangle is made and freed.
 */
#include "app/scenemanager/SQ_SceneListItem.h"

#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

int SQ_SceneListItem::ms_numInst = 0;
QRect* SQ_SceneListItem::ms_pVisibilityRect = nullptr;

SQ_SceneListItem::SQ_SceneListItem(QListWidget* list, CAnimationSetObj* animationSet, CDopeSheetObj* scene,
                                   QPixmap const* marker)
    : QListWidgetItem(list), m_animationSet(animationSet), m_scene(scene), m_marker(marker)
{
    initStatic(list);
}

// The base is built without the list, because passing the list there would append the row at the
// end. A null neighbour, or one that is not in this list (row -1), puts the new row at the top; a
// neighbour at row 2 puts it at row 3.
SQ_SceneListItem::SQ_SceneListItem(QListWidget* list, QListWidgetItem* after, CAnimationSetObj* animationSet,
                                   CDopeSheetObj* scene, QPixmap const* marker)
    : QListWidgetItem(), m_animationSet(animationSet), m_scene(scene), m_marker(marker)
{
    initStatic(list);
    if (list)
        list->insertItem(after ? list->row(after) + 1 : 0, this);
}

SQ_SceneListItem::~SQ_SceneListItem()
{
    // The last row to go frees the rectangle, so the next first row measures afresh with its own
    // marker and font.
    if (--ms_numInst == 0) {
        delete ms_pVisibilityRect;
        ms_pVisibilityRect = nullptr;
    }
}

// The box's place depends only on the marker and the row height, the same for every row: it is measured once, when
// the first of the rows alive at a time is built.
void SQ_SceneListItem::initStatic(QListWidget const* list)
{
    // The count must go up even when the rectangle already exists, since each destructor takes one
    // off.
    if (ms_numInst++ > 0 && ms_pVisibilityRect)
        return;
    QSize const box = UI_QuenDalaStyle::CheckBoxSizeHint();
    int const markerWidth = m_marker ? m_marker->width() : 0;
    int const rowHeight = height(list);
    // With a marker 16 wide, a 13 by 13 box and a row 20 high, the box sits at x 22, y 3.
    ms_pVisibilityRect = new QRect(markerWidth + 6, (rowHeight - box.height()) / 2, box.width(), box.height());
}

int SQ_SceneListItem::height(QListWidget const* list) const
{
    QSize const box = UI_QuenDalaStyle::CheckBoxSizeHint();
    QFontMetrics const metrics(list ? list->font() : QApplication::font());
    int const markerHeight = m_marker ? m_marker->height() : 0;
    return std::max({markerHeight, box.height(), metrics.lineSpacing() + 2});
}

int SQ_SceneListItem::width(QListWidget const* list) const
{
    QSize const box = UI_QuenDalaStyle::CheckBoxSizeHint();
    // The 12 covers the gaps: 3 on each side of the marker, 3 between box and name, 3 after the
    // name. It has to change together with the offsets in paint().
    int result = (m_marker ? m_marker->width() : 0) + box.width() + 12;
    if (m_scene && !m_scene->GetName().empty()) {
        QFontMetrics const metrics(list ? list->font() : QApplication::font());
        result += metrics.horizontalAdvance(m_scene->GetName().ToQString());
    }
    return result;
}

void SQ_SceneListItem::paint(QPainter* painter, bool selected) const
{
    QListWidget* list = listWidget();
    int const rowHeight = height(list);
    int const markerWidth = m_marker ? m_marker->width() : 0;
    if (IsCurrentScene() && m_marker)
        painter->drawPixmap(3, (rowHeight - m_marker->height()) / 2, *m_marker);

    QRect const box = VisibilityRect();
    QStyleOptionButton check;
    check.rect = box;
    check.palette = list ? list->palette() : QApplication::palette();
    check.state = QStyle::State_Enabled | (IsSceneVisible() ? QStyle::State_On : QStyle::State_Off);
    QStyle* style = list ? list->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, list);

    if (!m_scene || m_scene->GetName().empty())
        return;
    QPen const pen = painter->pen();
    painter->setPen(check.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFontMetrics const metrics = painter->fontMetrics();
    int const x = (box.right() - box.left()) + markerWidth + 10;
    // drawText() places text by its baseline, hence the ascent added to the centred top.
    int const baseline = (rowHeight - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(x, baseline, m_scene->GetName().ToQString());
    painter->setPen(pen);
}

bool SQ_SceneListItem::IsCurrentScene() const
{
    return m_animationSet && m_scene && m_animationSet->GetCurrentDopeSheet() == m_scene;
}

bool SQ_SceneListItem::IsSceneVisible() const
{
    return m_animationSet && m_scene && m_scene->IsVisible();
}

bool SQ_SceneListItem::OnVisibilityPixmap(QPoint const& globalPoint) const
{
    QListWidget* list = listWidget();
    if (!list || !ms_pVisibilityRect)
        return false;
    // visualItemRect() is in viewport coordinates and follows scrolling, so the point is mapped
    // there first. A viewport point of 25,46 on a row starting at 0,40 becomes 25,6.
    QPoint const inRow = list->viewport()->mapFromGlobal(globalPoint) - list->visualItemRect(this).topLeft();
    return ms_pVisibilityRect->contains(inRow);
}

QRect SQ_SceneListItem::VisibilityRect()
{
    return ms_pVisibilityRect ? *ms_pVisibilityRect : QRect();
}

SQ_SceneListItemDelegate::SQ_SceneListItemDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

SQ_SceneListItem const* SQ_SceneListItemDelegate::RowOf(QModelIndex const& index) const
{
    // A plain list item or an index out of range gives null, and the callers then fall back to the
    // standard delegate.
    return dynamic_cast<SQ_SceneListItem const*>(m_list->item(index.row()));
}

void SQ_SceneListItemDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option,
                                     QModelIndex const& index) const
{
    SQ_SceneListItem const* row = RowOf(index);
    if (!row) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyle* style = m_list->style();
    // The background is drawn before the shift below because option.rect is in viewport
    // coordinates.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, m_list);
    painter->save();
    painter->setFont(m_list->font());
    painter->translate(option.rect.topLeft());
    row->paint(painter, option.state.testFlag(QStyle::State_Selected));
    painter->restore();
}

QSize SQ_SceneListItemDelegate::sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    SQ_SceneListItem const* row = RowOf(index);
    if (!row)
        return QStyledItemDelegate::sizeHint(option, index);
    return {row->width(m_list), row->height(m_list)};
}
