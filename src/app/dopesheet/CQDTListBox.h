#pragma once

#include "app/dopesheet/DS_WebQuenGridObservable.h"
#include "uikit/widgets/UI_DragListBox.h"

#include <QListWidgetItem>

class DS_DopeSheetGrid;
class UT_String;

// The element list beside the exposure sheet: one row per element of the current scene that the sheet can show,
// hidden ones included, in composition order, with a box that shows or hides the element's column. A click on the
// box hides or shows the element (the last shown one cannot be hidden from here), a click on a shown element's name
// scrolls the grid to its column, and dragging a row elsewhere reorders the elements. The list changes nothing
// itself: it reports the gestures as events of the grid protocol, and the controller reloads it.
class CQDTListBox : public UI_DragListBox, public DS_WebQuenGridObservable
{
    Q_OBJECT

public:
    CQDTListBox(bool insertFirst, DS_DopeSheetGrid* grid, QWidget* parent);
    ~CQDTListBox() override;

    // A new row at the top of the list.
    void AddLevel(int index, const UT_String& name, bool visible);
    // Nothing when no row has the index.
    void ResetLevel(int index, bool visible);
    void ResetName(int index, const UT_String& name);
    void Clear();
    // The first row, from the top, of the composition-order index; null when none.
    QListWidgetItem* GetItem(int index) const;
    unsigned GetVisibleLevelCount() const;
    // The composition-order indices a move of the row `from` to the insertion place `to` (the row count for the
    // end) reorders; to becomes -1 when the element may not go there (it would leave its parent peg). Rows count
    // hidden elements too, so the conversion reads the rows' own indices.
    void ConvertMove(int& from, int& to) const;
    // The viewport point of the last release of a mouse button, where a click landed.
    QPoint LastReleasePosition() const { return m_releasePosition; }

protected slots:
    void OnItemMoved(int from, int to);
    void OnClicked(QListWidgetItem* item, const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The insertion mark of a row drag, only where the move would be taken.
    void PaintDropLine(QPainter& painter);

    bool m_insertFirst;
    DS_DopeSheetGrid* m_grid;
    QPoint m_releasePosition;
};

// One row of the element list: the element's composition-order index (the row's key), its name and whether its
// column is shown (the box's state). All rows share one box rectangle, made with the first row.
class DS_ElementListItem : public QListWidgetItem
{
public:
    DS_ElementListItem(QListWidget* list, QListWidgetItem* after, int index, const QString& name, bool visible);
    ~DS_ElementListItem() override;
    DS_ElementListItem(const DS_ElementListItem&) = delete;
    DS_ElementListItem& operator=(const DS_ElementListItem&) = delete;

    int GetIndex() const { return m_index; }
    const QString& GetLevelName() const { return m_levelName; }
    void SetLevelName(const QString& name);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Whether the global point lies in the row's box, border included.
    bool OnVisibilityPixmap(const QPoint& globalPos) const;

    // The box in row coordinates; null while no row lives.
    static const QRect* VisibilityRect() { return ms_pVisibilityRect; }
    int height(const QListWidget* list) const;
    int width(const QListWidget* list) const;
    QVariant data(int role) const override;

private:
    void Resize();

    int m_index;
    QString m_levelName;
    bool m_visible;
    static int ms_numInst;
    static QRect* ms_pVisibilityRect;
};
