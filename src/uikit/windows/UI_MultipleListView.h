#pragma once

#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QStackedWidget>
#include <QTreeWidget>

#include <vector>

class QDropEvent;
class QMimeData;
class UI_MultipleListView;
class UI_MultipleListViewItem;

// The icon view inside a UI_MultipleListView: its drags carry what the owning view makes.
class UI_MultipleListIconView : public QListWidget
{
    Q_OBJECT

public:
    explicit UI_MultipleListIconView(UI_MultipleListView* owner);

    void SetShowToolTips(bool show) { m_showToolTips = show; }
    bool ShowToolTips() const { return m_showToolTips; }
    void SetMaxItemWidth(int width);
    int MaxItemWidth() const { return m_maxItemWidth; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    void SetSortOrder(Qt::SortOrder order) { m_sortOrder = order; }
    bool IsEditing() const { return state() == EditingState; }

signals:
    void dropped(QDropEvent* event);

protected:
    QMimeData* mimeData(QList<QListWidgetItem*> const& items) const override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    UI_MultipleListView* m_owner;
    bool m_showToolTips = true;
    int m_maxItemWidth = 100;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// The list view (with columns) inside a UI_MultipleListView.
class UI_MultipleListListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit UI_MultipleListListView(UI_MultipleListView* owner);

    void SetShowToolTips(bool show) { m_showToolTips = show; }
    bool IsEditing() const { return state() == EditingState; }

signals:
    void dropped(QDropEvent* event);

protected:
    // Only the columns the item allows are renamed.
    bool edit(QModelIndex const& index, EditTrigger trigger, QEvent* event) override;
    QMimeData* mimeData(QList<QTreeWidgetItem*> const& items) const override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    UI_MultipleListView* m_owner;
    bool m_showToolTips = true;
};

// One set of items shown either as icons (large or small) or as a list with columns, switched without rebuilding
// anything. Every UI_MultipleListViewItem owns one item in each of the two views, so both hold the same items in
// the same order. Calls that change the items or the selection go to both views; calls about position, focus or
// renaming go to the shown one; the signals of both views come out as one set that carries the owning items.
// Destroying the view, or clearing it, deletes every item.
class UI_MultipleListView : public QStackedWidget
{
    Q_OBJECT

public:
    enum Mode
    {
        eLargeIcons = 0,
        eSmallIcons = 1,
        eList = 2,
    };
    Q_ENUM(Mode)

    enum SelectionMode
    {
        eSingle = 0,
        eMulti = 1,
        eExtended = 2,
        eNoSelection = 3,
    };

    enum WidthMode
    {
        eManual = 0,
        eMaximum = 1,
    };

    explicit UI_MultipleListView(QWidget* parent = nullptr, char const* name = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~UI_MultipleListView() override;

    // The data dragged out of either view; none (no drag) unless a subclass makes it. The caller takes it.
    virtual QMimeData* dragObject();

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    void clear();
    void clearSelection();
    void invertSelection();
    void selectAll(bool select);
    void setShowToolTips(bool show);
    bool showToolTips() const;
    void sort();
    void setSorting(int column, bool ascending = true);

    void setCurrentItem(UI_MultipleListViewItem* item);
    UI_MultipleListViewItem* currentItem() const;
    void setSelected(UI_MultipleListViewItem* item, bool selected);
    // Removes the item from both views without deleting it; it then belongs to the caller and has no view.
    void takeItem(UI_MultipleListViewItem* item);
    void ensureItemVisible(UI_MultipleListViewItem* item);
    // Values outside 0 to 3 change nothing.
    void setSelectionMode(int mode);
    SelectionMode selectionMode() const;

    bool isRenaming() const;
    QWidget* viewport() const;
    // The item under a point in the shown view's viewport coordinates.
    UI_MultipleListViewItem* itemAt(QPoint const& point) const;
    // The item at the position in the icon view's order, or none; walks the items.
    UI_MultipleListViewItem* itemAt(int index) const;
    void triggerUpdate();

    int count() const;
    UI_MultipleListViewItem* firstItem() const;
    int index(UI_MultipleListViewItem const* item) const;
    UI_MultipleListViewItem* findItem(QString const& text, int column,
                                      Qt::MatchFlags flags = Qt::MatchExactly | Qt::MatchCaseSensitive) const;
    // The item of the last selection signal; it may have been deleted since.
    UI_MultipleListViewItem* selectedItem() const { return m_selectedItem; }
    void updateIconViewIcons();

    int addColumn(QString const& label, int width = -1);
    int addColumn(QIcon const& icon, QString const& label, int width = -1);
    void removeColumn(int column);
    void setColumnText(int column, QString const& label);
    void setColumnText(int column, QIcon const& icon, QString const& label);
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    void setColumnWidthMode(int column, WidthMode mode);
    WidthMode columnWidthMode(int column) const;
    int columns() const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    void setMaxItemWidth(int width);
    int maxItemWidth() const;
    void setWordWrapIconText(bool wrap);
    bool wordWrapIconText() const;

    UI_MultipleListIconView* IconView() const { return m_iconView; }
    UI_MultipleListListView* ListView() const { return m_listView; }

signals:
    void contentsMoving(int x, int y);
    void horizontalSliderPressed();
    void horizontalSliderReleased();
    void verticalSliderPressed();
    void verticalSliderReleased();
    void selectionChanged();
    void selectionChanged(UI_MultipleListViewItem* item);
    void currentChanged(UI_MultipleListViewItem* item);
    void clicked(UI_MultipleListViewItem* item);
    void clicked(UI_MultipleListViewItem* item, QPoint const& point, int column);
    void pressed(UI_MultipleListViewItem* item);
    void pressed(UI_MultipleListViewItem* item, QPoint const& point, int column);
    void doubleClicked(UI_MultipleListViewItem* item, QPoint const& point, int column);
    void returnPressed(UI_MultipleListViewItem* item);
    void rightButtonClicked(UI_MultipleListViewItem* item, QPoint const& point, int column);
    void rightButtonPressed(UI_MultipleListViewItem* item, QPoint const& point, int column);
    void mouseButtonPressed(int button, UI_MultipleListViewItem* item, QPoint const& point, int column);
    void mouseButtonClicked(int button, UI_MultipleListViewItem* item, QPoint const& point, int column);
    void contextMenuRequested(UI_MultipleListViewItem* item, QPoint const& point, int column);
    void onItem(UI_MultipleListViewItem* item);
    void onViewport();
    void dropped(QDropEvent* event);
    void itemRenamed(UI_MultipleListViewItem* item, int column, QString const& text);
    void itemRenamed(UI_MultipleListViewItem* item, int column);
    void modeChanged(Mode mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class UI_MultipleListViewItem;

    // While the program changes items, the views' change signals are not renames by the user.
    class ProgramChange
    {
    public:
        explicit ProgramChange(UI_MultipleListView* view);
        ~ProgramChange();
        ProgramChange(ProgramChange const&) = delete;
        ProgramChange& operator=(ProgramChange const&) = delete;

    private:
        UI_MultipleListView* m_view;
    };

    void ApplyModeSettings(Mode mode);
    void ConnectIconView();
    void ConnectListView();
    void ConnectScrollBars(QAbstractScrollArea* area);
    void HandleSelectionChanged(QAbstractItemView* view);
    void HandleMouse(QAbstractItemView* view, QEvent* event);
    UI_MultipleListViewItem* ItemUnder(QAbstractItemView* view, QPoint const& viewportPoint, int* column) const;
    std::vector<UI_MultipleListViewItem*> Items() const;

    UI_MultipleListIconView* m_iconView;
    UI_MultipleListListView* m_listView;
    Mode m_mode = eLargeIcons;
    UI_MultipleListViewItem* m_selectedItem = nullptr;
    int m_iconPixmapMode = eLargeIcons;
    int m_programChanges = 0;
    bool m_deletingItems = false;
    // The item under the last press of each button, for the click that ends it.
    UI_MultipleListViewItem* m_pressedItem = nullptr;
    std::vector<Qt::Alignment> m_columnAlignments;
    int m_columnCount = 0;
    int m_sortColumn = -1;
    QPoint m_lastMousePosition;
};

// One item of a UI_MultipleListView, with its icon-view item and its list-view item. Items are made by the user of
// the view and owned by the view.
class UI_MultipleListViewItem
{
public:
    explicit UI_MultipleListViewItem(UI_MultipleListView* view);
    // Right after `after` in both views.
    UI_MultipleListViewItem(UI_MultipleListView* view, UI_MultipleListViewItem* after);
    // The icon item shows the first text, the list item all eight in columns 0 to 7.
    UI_MultipleListViewItem(UI_MultipleListView* view, QPixmap const& small, QPixmap const& large, QString const& text0,
                            QString const& text1 = QString(), QString const& text2 = QString(),
                            QString const& text3 = QString(), QString const& text4 = QString(),
                            QString const& text5 = QString(), QString const& text6 = QString(),
                            QString const& text7 = QString());
    UI_MultipleListViewItem(UI_MultipleListView* view, UI_MultipleListViewItem* after, QPixmap const& small,
                            QPixmap const& large, QString const& text0, QString const& text1 = QString(),
                            QString const& text2 = QString(), QString const& text3 = QString(),
                            QString const& text4 = QString(), QString const& text5 = QString(),
                            QString const& text6 = QString(), QString const& text7 = QString());
    virtual ~UI_MultipleListViewItem();

    UI_MultipleListViewItem(UI_MultipleListViewItem const&) = delete;
    UI_MultipleListViewItem& operator=(UI_MultipleListViewItem const&) = delete;

    // Negative, 0 or positive: by the icon texts in the icon modes, by the column's texts in the list mode, locale
    // aware. Subclasses order items by their own rules.
    virtual int compare(UI_MultipleListViewItem* other, int column, bool ascending) const;

    void setPixmaps(QPixmap const& small, QPixmap const& large);
    void updateIconViewIcon();
    void setText(int column, QString const& text);
    QString text(int column) const;
    void setRenameEnabled(int column, bool enabled);
    bool renameEnabled(int column) const;
    void rename(int column);
    void setDragEnabled(bool enabled);
    void setSelectable(bool selectable);
    bool isSelectable() const;
    void setSelected(bool selected);
    bool isSelected() const;
    UI_MultipleListViewItem* nextItem() const;
    UI_MultipleListViewItem* prevItem() const;
    void repaint();
    UI_MultipleListView* parent() const { return m_view; }

    QListWidgetItem* IconItem() const { return m_iconItem; }
    QTreeWidgetItem* ListItem() const { return m_listItem; }
    static UI_MultipleListViewItem* OwnerOf(QListWidgetItem const* item);
    static UI_MultipleListViewItem* OwnerOf(QTreeWidgetItem const* item);

private:
    friend class UI_MultipleListView;

    void Insert(UI_MultipleListViewItem* after);
    void SetTexts(QString const* texts, int count);
    void SetFlag(Qt::ItemFlag flag, bool on, bool iconToo);

    QPixmap m_smallPixmap;
    QPixmap m_largePixmap;
    // Bit c set: column c may be renamed.
    unsigned int m_renameColumns = 0;
    QListWidgetItem* m_iconItem;
    QTreeWidgetItem* m_listItem;
    UI_MultipleListView* m_view;
};
