#pragma once

#include <QListWidgetItem>
#include <QStyledItemDelegate>

class CAnimationSetObj;
class CDopeSheetObj;
class QListWidget;
class QPainter;
class QPixmap;
class QPoint;
class QRect;

// One row of the scene manager: the current-scene marker, the visibility check box and the scene's name. The row
// keeps no copy of the scene's name or state; it reads them from the scene each time it is measured or painted.
class SQ_SceneListItem : public QListWidgetItem
{
public:
    // Appends the row to the list.
    SQ_SceneListItem(QListWidget* list, CAnimationSetObj* animationSet, CDopeSheetObj* scene, QPixmap const* marker);
    // Inserts the row after the given one.
    SQ_SceneListItem(QListWidget* list, QListWidgetItem* after, CAnimationSetObj* animationSet, CDopeSheetObj* scene,
                     QPixmap const* marker);
    ~SQ_SceneListItem() override;
    SQ_SceneListItem(SQ_SceneListItem const&) = delete;
    SQ_SceneListItem& operator=(SQ_SceneListItem const&) = delete;

    int height(QListWidget const* list) const;
    int width(QListWidget const* list) const;
    // Paints the row's content in row coordinates (the row's background is the list's to draw).
    void paint(QPainter* painter, bool selected) const;

    CDopeSheetObj* GetDopeSheet() const { return m_scene; }
    bool IsCurrentScene() const;
    bool IsSceneVisible() const;
    // Whether the point, in global screen coordinates, falls inside this row's visibility check box.
    bool OnVisibilityPixmap(QPoint const& globalPoint) const;

    // The visibility check box in row coordinates, shared by every row alive; empty while no row exists.
    static QRect VisibilityRect();
    static int LiveRows() { return ms_numInst; }

private:
    void initStatic(QListWidget const* list);

    CAnimationSetObj* m_animationSet;
    CDopeSheetObj* m_scene;
    QPixmap const* m_marker;

    static int ms_numInst;
    static QRect* ms_pVisibilityRect;
};

// Has the scene manager's rows size and paint themselves.
class SQ_SceneListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SQ_SceneListItemDelegate(QListWidget* list);

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;

private:
    SQ_SceneListItem const* RowOf(QModelIndex const& index) const;

    QListWidget* m_list;
};
