#pragma once

#include "foundation/strings/UT_String.h"

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_MediaLinkLevelObj;
class AS_SoundLevel;
class DS_DopeSheetGrid;
class QMenu;

// The one cell item of the exposure-sheet grid: it paints every cell straight from the scene (drawing names and
// holds, lip-sync mouths, sound and media texts, the level's colour stripe, lock and note marks), builds the
// in-place editor of a cell name and reports a committed name as a rename event of the grid. It keeps nothing per
// cell.
class DS_DopeSheetGridItem : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Cell backgrounds (RGB) of even and odd rows.
    static constexpr QRgb kEvenRowColour = 0xFFFFFFFF;
    static constexpr QRgb kOddRowColour = 0xFFEDF3FE;
    // Names longer than this are shown as the too-long text.
    static constexpr int kMaxNameLength = 199;
    // The pixels at the bottom of a hold's last cell that grab its end.
    static constexpr int kExposureZoneHeight = 4;

    explicit DS_DopeSheetGridItem(DS_DopeSheetGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Commits the name: the grid reports it, the scene is changed by whoever hears that.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The level of visible column col of the current scene's exposure sheet; null when there is none.
    static AS_DopeSheetLevelObj* GetLevel(int col);

    // Selects the whole clip of a plain sound cell.
    void SelectSoundAt(int row, int col) const;
    // From the start of the clip at toFrame down to toFrame, or (toFrame < 0) from fromFrame to its clip's end.
    void SelectSoundAt(int toFrame, int fromFrame, int col) const;
    // The point (viewport coordinates) lies in the bottom pixels of the last cell of a drawing's hold.
    bool IsDragExposureZone(const QPoint& point, int row, int col) const;
    // The first frame of the drawing hold that holds row; row itself elsewhere.
    int GetStartOfGroup(int row, int col) const;

    // The grid's menu for a cell and for a column header by the column's kind; null for kinds without one.
    QMenu* GetCellMenu(int row, int col) const;
    QMenu* GetTopMenu(int col) const;
    void ShowContextMenu(int row, int col, const QPoint& globalPos) const;
    void ShowTopContextMenu(int col, const QPoint& globalPos) const;
    // The recent sounds sit in the (sub)menu holding the item with id 1, as the items with ids 2 and up.
    void ClearRecentSoundMenuItems(QMenu* menu) const;
    void InsertRecentSoundMenuItems(QMenu* menu) const;

    // The cell texts by kind.
    UT_String GetDrawingText(const AS_DrawingLevelObj& level, int row) const;
    UT_String GetEditableDrawingText(const AS_DrawingLevelObj& level, int row) const;
    UT_String GetMediaText(const AS_MediaLinkLevelObj& level, int row) const;
    UT_String GetSoundText(const AS_SoundLevel& level, int row) const;
    UT_String GetEditableSoundText(const AS_SoundLevel& level, int row) const;
    UT_String GetLipSyncSoundText(const AS_SoundLevel& level, int row) const;
    UT_String GetWaveSoundText(const AS_SoundLevel& level, int row) const;
    // The text a cell of any kind shows; empty for kinds without text.
    UT_String GetCellText(int row, int col) const;
    // The annotation a cell's tip shows: drawing and media cells only.
    UT_String GetCellAnnotation(int row, int col) const;
    // The picture of the drawing a cell exposes, from the grid's thumbnail cache; empty without a drawing or a cache.
    QPixmap GetDrawingPixmap(const AS_DrawingLevelObj& level, int row) const;
    // The frame of the nested scene a media cell shows, on the grid's Base colour; empty where no media covers.
    QPixmap GetMediaPixmap(const AS_MediaLinkLevelObj& level, int row) const;
    // The big mouth picture of a lip-sync cell, read once from the bundle.
    const QPixmap& GetLipSyncSoundPixmap(const AS_SoundLevel& level, int row) const;
    // The waveform of a plain sound cell on the cell's own background.
    QPixmap GetWaveSoundPixmap(const AS_SoundLevel& level, int row, const QColor& background) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintDrawingLevel(QPainter& painter, const QRect& rect, const AS_DrawingLevelObj& level, int row) const;
    void PaintMediaLevel(QPainter& painter, const QRect& rect, const AS_MediaLinkLevelObj& level, int row) const;
    void PaintSoundLevel(QPainter& painter, const QRect& rect, const AS_SoundLevel& level, int row,
                         const QColor& background) const;
    void DrawTypeRect(QPainter& painter, const QRect& rect, const AS_DopeSheetLevelObj& level) const;
    // A file name cut to the cell keeps its extension, so that sounds of the same name in different files differ.
    void DrawText(QPainter& painter, const QRect& rect, const UT_String& text, bool locked, bool annotated,
                  bool keepExtension = false) const;
    static void DrawPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap);
    // The bottom band of a thumbnail cell, where its text goes.
    static QRect TextBandOf(const QRect& rect);
    static char MouthLetter(int phoneme);

    DS_DopeSheetGrid* m_grid;
    QPixmap m_lockPixmap;
    QPixmap m_annotationPixmap;
    // By mouth letter A to G, then X; loaded on first use.
    mutable std::array<QPixmap, 8> m_mouthPixmaps;
    mutable std::array<bool, 8> m_mouthLoaded{};
    // Set while one commit is being reported: a commit that arrives meanwhile (the editor losing the focus as the
    // rename rebuilds the grid) does nothing.
    mutable bool m_committing = false;
};
