#pragma once

#include "app/dopesheet/DS_WebQuenGridObservable.h"
#include "document/scene/AS_COVisIdx.h"

#include <QTableView>

class CThumbnailDrawingMgr;
class DS_DopeSheetGridHeaderTip;
class DS_DopeSheetGridItem;
class DS_DopeSheetGridModel;
class DS_DopeSheetGridViewportTip;
class DS_HorizontalDopeSheetGridHeaderStyle;
class DS_VerticalDopeSheetGridHeaderStyle;
class QMenu;
class QTimer;

// The exposure sheet: one column per level that the dope sheet shows (visibility group 2 of the current scene's
// composition order, left to right), one row per frame. The grid keeps no copy of the exposure: its model stores
// only the counts and one cell item paints every cell from the scene. It never changes the scene either: what the
// user does is reported as events of the grid protocol to the dope sheet controller, which runs the commands.
class DS_DopeSheetGrid : public QTableView, public DS_WebQuenGridObservable
{
    Q_OBJECT

public:
    // Row heights without and with thumbnails; the smallest column width.
    static constexpr int kRowHeight = 20;
    static constexpr int kThumbnailRowHeight = 80;
    static constexpr int kMinColumnWidth = 40;
    static constexpr int kDefaultColumnWidth = 100;
    static constexpr int kAutoScrollInterval = 100;

    DS_DopeSheetGrid(int rows, int columns, CThumbnailDrawingMgr* thumbnails, QWidget* parent, const char* name);
    ~DS_DopeSheetGrid() override;

    DS_DopeSheetGridModel& GetModel() const { return *m_model; }
    DS_DopeSheetGridItem& GetItem() const { return *m_item; }
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetRowCount() const;
    int GetColumnCount() const;

    CThumbnailDrawingMgr* GetThumbnailDrawingManager() const { return m_thumbnailManager; }
    void SetThumbnailDrawingManager(CThumbnailDrawingMgr* manager) { m_thumbnailManager = manager; }
    bool GetShowLevelName() const { return m_showLevelName; }
    void SetShowLevelName(bool show) { m_showLevelName = show; }
    bool GetShowTimingAsBar() const { return m_showTimingAsBar; }
    void SetShowTimingAsBar(bool show) { m_showTimingAsBar = show; }
    bool GetShowThumbnail() const { return m_showThumbnail; }
    void SetShowThumbnail(bool show) { m_showThumbnail = show; }
    bool GetShowNotes() const { return m_showNotes; }
    void SetShowNotes(bool show) { m_showNotes = show; }
    void EnableMediaLink(bool enable) { m_mediaLinkEnabled = enable; }
    bool IsMediaLinkEnabled() const { return m_mediaLinkEnabled; }

    // The row height every row keeps: 20, or 80 with thumbnails, or the global strut when larger.
    int StandardRowHeight() const;
    void AdjustAllRows();
    void AdjustAllCols();
    // The rows and columns in view (top, left, bottom, right).
    void GetVisibleCellRange(int& top, int& left, int& bottom, int& right) const;
    // The bounding box of the current cell and the selection.
    void GetCellRange(int& top, int& left, int& bottom, int& right) const;
    void SelectSoundAt(int row, int col) const;
    void SelectSoundAt(int toFrame, int fromFrame, int col) const;
    // Selects the single cell and makes it current.
    void SelectCell(int row, int col);
    // Selects the rows first..last of the column.
    void SelectCells(int first, int last, int col);
    QMenu* GetElementMenu() const { return m_elementMenu; }
    // The grid's menus by their names in the menu file; null when the file lacks one.
    QMenu* GetMenu(const char* name) const;

    // On entry visible column positions (the destination as an insertion place); on return the moved level's
    // composition-order index and the index it goes to, or -1 in to when the move would take the level away from
    // its parent peg.
    void GetAbsoluteColumnIndexForMove(int& from, int& to) const;

    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    bool IsExposureDragging() const { return m_exposureDrag; }
    // The exposure rectangle in viewport coordinates, as drawn over the cells.
    QRect ExposureFeedbackRect() const;
    QTimer* GetAutoScrollTimer() const { return m_autoScrollTimer; }
    // A key pressed in the cell editor: Return or Enter without modifiers and Up or Down commit the name and edit
    // the cell below (above for Up) when there is one. True when the key was used.
    bool HandleEditorKey(QWidget* editor, QKeyEvent* event);
    // Reports a committed cell name; a failing receiver is reported to the user, not thrown into Qt.
    void SendRenameCell(const UT_String& name, bool renameExposure);

public slots:
    void columnWidthChanged(int col);
    void rowHeightChanged(int row);
    void columnIndexChanged(int section, int fromIndex, int toIndex);
    void OnSelectionChanged();
    void OnDoubleClicked(const QModelIndex& index);
    void OnContentsMoving();
    void OnContextMenuRequested(int row, int col, const QPoint& globalPos);
    // One auto-scroll step, re-armed every 100 ms until stopped.
    void StartAutoScroll();
    void StopAutoScroll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void CreateMenus();
    bool FilterHeaderEvent(QObject* header, QEvent* event);
    void BeginExposureDrag(int row, int col);
    void FollowExposureDrag(const QPoint& point);
    void EndExposureDrag();
    void StartHeaderAutoScroll(bool horizontal, bool vertical);
    // A cell rectangle in contents coordinates (independent of scrolling).
    QRect ContentsCellRect(int row, int col) const;
    QPoint ContentsOffset() const;
    // The tree index of a visible column, -1 outside.
    int TreeIndexOfColumn(int column) const;
    void SendSelectionChange();

    DS_DopeSheetGridModel* m_model;
    DS_DopeSheetGridItem* m_item;
    DS_DopeSheetGridHeaderTip* m_headerTip;
    DS_DopeSheetGridViewportTip* m_viewportTip;
    CThumbnailDrawingMgr* m_thumbnailManager;
    DS_HorizontalDopeSheetGridHeaderStyle* m_horizontalHeaderStyle;
    DS_VerticalDopeSheetGridHeaderStyle* m_verticalHeaderStyle;
    bool m_showLevelName = true;
    bool m_showTimingAsBar = true;
    bool m_showThumbnail = false;
    bool m_showNotes = true;
    bool m_mediaLinkEnabled = true;

    bool m_exposureDrag = false;
    int m_exposureStartFrame = 0;
    AS_COVisIdx m_exposureColumn{AS_COVisIdx::kAllLevelsGroup, -1};
    int m_exposurePressFrame = 0;
    int m_exposureEndFrame = 0;
    // In contents coordinates.
    QRect m_exposureRect;

    QTimer* m_autoScrollTimer;
    bool m_autoScrollHorizontal = true;
    bool m_autoScrollVertical = true;
    // Set while the grid puts a header's own column move back.
    bool m_undoingColumnMove = false;

    QMenu* m_elementMenu = nullptr;
    QMenu* m_elementTopMenu = nullptr;
    QMenu* m_soundTopMenu = nullptr;
    QMenu* m_lipsyncTopMenu = nullptr;
    QMenu* m_drawingMenu = nullptr;
    QMenu* m_imageMenu = nullptr;
    QMenu* m_mediaMenu = nullptr;
    QMenu* m_soundMenu = nullptr;
    QMenu* m_lipsyncMenu = nullptr;
};
