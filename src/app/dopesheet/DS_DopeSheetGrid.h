#pragma once

#include "app/dopesheet/DS_WebQuenGridObservable.h"
#include "document/scene/AS_COVisIdx.h"
#include "uikit/dragdrop/DD_DropReceiver.h"

#include <QTableView>

#include <string>
#include <vector>

class AS_CompositionOrder;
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
//
// Drags: the grid is a drop target for dragged cells, levels and library files. While a drag moves over it, it
// answers where the drop would go (filling cells from a column and frame, or new columns before a column) and with
// which modes, and paints an indicator there; the drop itself is reported to the controller (WQDropDrag), which
// writes it. A drag of selected cells is run by the controller too (WQStartDrag).
class DS_DopeSheetGrid : public QTableView, public DS_WebQuenGridObservable, public DD_DropReceiver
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
    // The same over any row of places (the composition-order entry at each place, in order): from is a place, to
    // an insertion place (the place count for after the last).
    static void ConvertMoveToEntries(const AS_CompositionOrder& order, const std::vector<int>& places, int& from,
                                     int& to);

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

    // --- drag and drop ---
    // Within this many pixels of a column's left edge a drop goes in as new columns before it.
    static constexpr int kNewColumnsZone = 10;
    DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
    void DragLeave() override;
    // Reports the drop; true only when the receiver wrote something into the scene.
    bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override;
    // Where a drop at the message's position would go (kept for DropObject), the indicator, and the modes taken.
    DD_DropMode CanDrop(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor);
    // Runs a drag of the selected cells through the controller; false when none may start here.
    bool StartCellDrag(const QPoint& viewportPoint);
    bool IsInternalDrag() const { return m_internalDrag; }
    bool IsDropIndicatorShown() const { return m_dropIndicatorShown; }
    bool IsDropAsNewColumns() const { return m_dropAsNewColumns; }
    AS_COVisIdx GetDropColumn() const { return m_dropColumn; }
    int GetDropFrame() const { return m_dropFrame; }
    // The indicator in contents coordinates; empty while none is shown.
    QRect DropIndicatorRect() const;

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
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // The column header takes drops as well: forwarded to the grid, which puts them in there as new columns at the
    // column under the pointer (after the last one right of it).
    class HeaderDropReceiver : public DD_DropReceiver
    {
    public:
        explicit HeaderDropReceiver(DS_DopeSheetGrid& grid) : m_grid(grid) {}
        DD_DropMode DragEnter(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
        DD_DropMode DragOver(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) override;
        void DragLeave() override;
        bool DropObject(const DD_DropMode& mode, DD_DragObject& payload) override;
        int CanRenderWith(const DD_DragObjectDescriptor& descriptor) const override;

    private:
        DS_DopeSheetGrid& m_grid;
    };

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
    void RegisterDropTypes();
    // The indicator off screen and the auto scroll stopped, at the end of a drag over the grid.
    void HideDropIndicator();
    void SetDropIndicator(const QRect& contentsRect);
    DD_DropMode DropModeAt(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor) const;
    DD_DropMode EnterDrag(const DD_DragMessage& message, const DD_DragObjectDescriptor& descriptor, bool onHeader);
    int VisibleColumnCount() const { return static_cast<int>(m_targetCodes.size() / 3); }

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

    // Drag and drop: what the drag carries, where its drop would go, and the indicator.
    bool m_fileDrag = false;
    bool m_levelDrag = false;
    AS_COVisIdx m_dropColumn{AS_COVisIdx::kExposureGroup, 0};
    // -1 below the last row.
    int m_dropFrame = 0;
    // How far right of the leftmost dragged column the grabbed one lies.
    int m_dragOffset = 0;
    int m_dragColumnCount = 0;
    bool m_dropAsNewColumns = false;
    std::string m_targetCodes;
    std::string m_draggedCodes;
    std::string m_fileCodes;
    bool m_internalDrag = false;
    // The last press landed on a cell that was already selected: moving from it drags the selection.
    bool m_pressedOnSelection = false;
    QRect m_dropRect;
    bool m_dropIndicatorShown = false;
    // The drag is over the column header, not the cells.
    bool m_dropOnHeader = false;
    HeaderDropReceiver m_headerDrop{*this};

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
