/*
 * Draws the cells of the exposure sheet, opens and commits their editors, and serves their
 * selection and context menus. The row is a frame and the column a visible level, which GetLevel
 * looks up in the current scene; the methods then branch on the level's kind, since the model's
 * own data is not read here. Painting picks a picture and a text by kind. A rename travels from
 * the line editor through setModelData to the grid, which sends it on. Between calls the delegate
 * keeps its icons, the mouth pictures loaded so far and a flag that marks a running commit.
 */
#include "app/dopesheet/DS_DopeSheetGridItem.h"

#include "app/dopesheet/CThumbnailDrawingMgr.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_MediaThumbnailMgr.h"
#include "app/dopesheet/DS_SoundThumbnailMgr.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/painting/GUT_DrawText.h"
#include "uikit/resources/RM_GetResource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <string>
#include <vector>

namespace {

constexpr char kGridItemStrings[] = "DS_Strings";
// The recent sounds follow the menu item with this id, under ids from 2 on.
constexpr int kRecentSoundAnchorId = 1;
constexpr int kFirstRecentSoundId = 2;
// With the first id at 2, the highest id handed out is 200.
constexpr int kMaxRecentSounds = 199;

UT_String GridItemTooLongText()
{
    return UT_LoadString(UT_String("IDS_NAME_TOO_LONG"), kGridItemStrings);
}

// A name over the limit is replaced whole by the message, not cut; a name of exactly
// kMaxNameLength characters still shows.
UT_String GridItemLimitedName(const UT_String& name)
{
    return name.size() > static_cast<std::size_t>(DS_DopeSheetGridItem::kMaxNameLength) ? GridItemTooLongText() : name;
}

const AS_DopeSheetDrawingObj* GridItemDrawingAt(const AS_DrawingLevelObj& level, int row)
{
    // GetDrawing takes an unsigned frame, so a negative row has to stop here: cast, -1 would turn
    // into a huge frame number.
    return row < 0 ? nullptr : level.GetDrawing(static_cast<unsigned>(row));
}

bool GridItemIsDrawingKind(const AS_DopeSheetLevelObj& level)
{
    // Callers ask this besides the cast to AS_DrawingLevelObj: only the vector and bitmap types
    // count as drawing columns.
    return level.GetType() == kVectorLevelType || level.GetType() == kBitmapLevelType;
}

// Whether two frames of a drawing level expose drawings of the same name.
bool GridItemSameDrawing(const AS_DrawingLevelObj& level, int row, int otherRow)
{
    const AS_DopeSheetDrawingObj* drawing = GridItemDrawingAt(level, row);
    const AS_DopeSheetDrawingObj* other = GridItemDrawingAt(level, otherRow);
    // Two frames without a drawing do not match, so an empty cell ends a hold and never forms one
    // with its empty neighbour.
    return drawing && other && drawing->GetNameSuffix() == other->GetNameSuffix();
}

int GridItemActionId(const QAction* action)
{
    bool ok = false;
    const int id = action->data().toInt(&ok);
    // An action without a number as data gives -1, which is neither the anchor id nor in the range
    // of the recent sounds.
    return ok ? id : -1;
}

// The menu (or submenu) that holds the item with the id; null when none does.
QMenu* GridItemMenuHolding(QMenu* menu, int id)
{
    if (!menu)
        return nullptr;
    // The search goes depth first, in menu order. For a plain item action->menu() is null, and the
    // call below ends at the null test above.
    for (QAction* action : menu->actions()) {
        if (!action->menu() && GridItemActionId(action) == id)
            return menu;
        if (QMenu* found = GridItemMenuHolding(action->menu(), id))
            return found;
    }
    return nullptr;
}

// The name of a cell refuses the characters that file names cannot hold.
const QRegularExpression& GridItemNamePattern()
{
    // The dot is refused as well, so "a.1" cannot be typed, while an empty text passes. The
    // pattern is built on the first call and shared by later editors.
    static const QRegularExpression pattern(QStringLiteral("^[^.*/\\\\<>:?\"|]*$"));
    return pattern;
}

// Clears the commit flag however the report ends.
class GridItemCommitGuard
{
public:
    explicit GridItemCommitGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~GridItemCommitGuard() { m_flag = false; }
    // A copy would clear the flag when it is destroyed, while the first guard still stands for a
    // running commit.
    GridItemCommitGuard(const GridItemCommitGuard&) = delete;
    GridItemCommitGuard& operator=(const GridItemCommitGuard&) = delete;

private:
    // Held by reference, so the flag must outlive the guard.
    bool& m_flag;
};

} // namespace

DS_DopeSheetGridItem::DS_DopeSheetGridItem(DS_DopeSheetGrid* grid)
    : QStyledItemDelegate(grid), m_grid(grid),
      m_lockPixmap(QPixmap::fromImage(RM_LoadImage(UT_String("icons/DopeSheetLib/cell_lock.png")))),
      m_annotationPixmap(QPixmap::fromImage(RM_LoadImage(UT_String("icons/cell_annot.png"))))
{
}

// The level is looked up anew on each call, so the answer follows a change of project or scene. It
// is null when there is no project, no current scene, no column order, or when the column is
// negative; callers must expect that.
AS_DopeSheetLevelObj* DS_DopeSheetGridItem::GetLevel(int col)
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order || col < 0)
        return nullptr;
    return order->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, col);
}

// --- painting ---------------------------------------------------------------------------------------------------

void DS_DopeSheetGridItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int col = index.column();
    // From here on the cell's top left corner is (0, 0). DrawTypeRect and DrawPixmap count on it,
    // as they place things by the width or by fixed offsets and ignore the left edge of the
    // rectangle.
    const QRect rect(0, 0, option.rect.width(), option.rect.height());
    painter->save();
    painter->translate(option.rect.topLeft());
    // The clip is given in translated coordinates, so it has to follow translate. It keeps a
    // picture larger than the cell out of the neighbouring cells.
    painter->setClipRect(rect);
    // The current cell is painted highlighted even when it is not part of the selection.
    const bool highlighted = (option.state & QStyle::State_Selected) || m_grid->currentIndex() == index;
    const QColor background = highlighted ? option.palette.color(QPalette::Highlight)
                                          : QColor::fromRgb(row % 2 == 0 ? kEvenRowColour : kOddRowColour);
    painter->fillRect(rect, background);
    painter->setPen(option.palette.color(QPalette::Text));
    // A column without a level keeps just the background. Below, the type and the class must
    // agree; otherwise nothing more is drawn.
    if (const AS_DopeSheetLevelObj* level = GetLevel(col)) {
        switch (level->GetType()) {
        case kVectorLevelType:
        case kBitmapLevelType:
            if (const auto* drawingLevel = dynamic_cast<const AS_DrawingLevelObj*>(level))
                PaintDrawingLevel(*painter, rect, *drawingLevel, row);
            break;
        case kSoundLevelType:
            if (const auto* sound = dynamic_cast<const AS_SoundLevel*>(level))
                PaintSoundLevel(*painter, rect, *sound, row, background);
            break;
        case kMediaLinkLevelType:
            if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
                PaintMediaLevel(*painter, rect, *media, row);
            break;
        default:
            break;
        }
    }
    // Also takes back the font that DrawText sets, besides the shift, the clip and the pen.
    painter->restore();
}

QSize DS_DopeSheetGridItem::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {DS_DopeSheetGrid::kDefaultColumnWidth, m_grid->StandardRowHeight()};
}

QRect DS_DopeSheetGridItem::TextBandOf(const QRect& rect)
{
    // Both corners are inside the rectangle, so the band is 19 pixels high and leaves the last
    // pixel row free: in a cell 60 pixels high, whose bottom is 59, it covers rows 40 to 58.
    return QRect(QPoint(rect.left(), rect.bottom() - 19), QPoint(rect.right(), rect.bottom() - 1));
}

void DS_DopeSheetGridItem::PaintDrawingLevel(QPainter& painter, const QRect& rect, const AS_DrawingLevelObj& level,
                                             int row) const
{
    if (const AS_DopeSheetDrawingObj* drawing = GridItemDrawingAt(level, row)) {
        QRect textRect = rect;
        // Drawing pictures come from the thumbnail cache, which the controller hands the grid; without one the
        // text keeps its place in the bottom band.
        if (m_grid->GetShowThumbnail()) {
            DrawPixmap(painter, rect, GetDrawingPixmap(level, row));
            textRect = TextBandOf(rect);
        }
        DrawText(painter, textRect, GetDrawingText(level, row), drawing->IsDrawingLocked(),
                 !level.GetCellAnnotation(row).empty());
    }
    // Stands outside the test so that an empty cell shows the level's colour too, and comes last
    // so that the thumbnail cannot cover the stripe.
    DrawTypeRect(painter, rect, level);
}

void DS_DopeSheetGridItem::PaintMediaLevel(QPainter& painter, const QRect& rect, const AS_MediaLinkLevelObj& level,
                                           int row) const
{
    // A frame without media gets neither picture nor text, just the colour stripe.
    if (level.GetMediaSequenceUnderSeq(row, 1)) {
        QRect textRect = rect;
        if (m_grid->GetShowThumbnail()) {
            DrawPixmap(painter, rect, GetMediaPixmap(level, row));
            textRect = TextBandOf(rect);
        }
        DrawText(painter, textRect, GetMediaText(level, row), false, false);
    }
    DrawTypeRect(painter, rect, level);
}

void DS_DopeSheetGridItem::PaintSoundLevel(QPainter& painter, const QRect& rect, const AS_SoundLevel& level, int row,
                                           const QColor& background) const
{
    QRect textRect = rect;
    if (m_grid->GetShowThumbnail()) {
        // Type 0 is a lip-sync cell and type 1 a wave cell. Any other type gets no picture, and
        // GetSoundText gives it an empty text.
        const int type = level.GetSoundCellType(row);
        if (type == 0)
            DrawPixmap(painter, rect, GetLipSyncSoundPixmap(level, row));
        else if (type == 1)
            DrawPixmap(painter, rect, GetWaveSoundPixmap(level, row, background));
        textRect = TextBandOf(rect);
    }
    // Only wave texts are shortened with their extension kept; the mouth texts of lip-sync cells
    // go to the centred drawing as they are.
    DrawText(painter, textRect, GetSoundText(level, row), false, false, level.GetSoundCellType(row) == 1);
    DrawTypeRect(painter, rect, level);
}

void DS_DopeSheetGridItem::DrawTypeRect(QPainter& painter, const QRect& rect, const AS_DopeSheetLevelObj& level) const
{
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const PR_UserColorSettings* settings = project ? project->GetTimelineSettings() : nullptr;
    if (!settings)
        return;
    const PR_UserColorSettings::ColumnSettings column = settings->GetSettingForLevelObj(level);
    // The stripe is 2 pixels wide, 3 pixels in from the left, with 2 pixels free above and below:
    // in a cell 24 pixels high it covers rows 2 to 21.
    painter.fillRect(QRect(3, 2, 2, rect.height() - 4), QColor(column.red, column.green, column.blue));
}

void DS_DopeSheetGridItem::DrawText(QPainter& painter, const QRect& rect, const UT_String& text, bool locked,
                                    bool annotated, bool keepExtension) const
{
    if (!text.empty()) {
        QRect textRect = rect;
        // The text keeps clear of the icons: a lock 12 pixels wide moves its left edge from 5 to
        // 17. Since the text is centred between the two edges, one icon alone shifts it sideways.
        textRect.setLeft(rect.left() + (locked ? m_lockPixmap.width() + 5 : 5));
        textRect.setRight(rect.right() - (annotated ? m_annotationPixmap.width() + 5 : 5));
        QFont font = painter.font();
        font.setPointSize(10);
        painter.setFont(font);
        QString const shown = keepExtension ? GUT_DrawText::ElideKeepingExtension(painter.fontMetrics(),
                                                                                  text.ToQString(), textRect.width())
                                            : text.ToQString();
        GUT_DrawText::DrawCenteredTextWithElipsis(painter, textRect, shown);
    }
    // The icons do not depend on the text: a locked drawing with an empty name still shows its
    // lock. They sit at the top of the given rectangle, so with thumbnails on they move down into
    // the text band. An icon that is a null pixmap has width 0 and is skipped.
    if (locked && m_lockPixmap.width() > 0)
        painter.drawPixmap(rect.left() + 5, rect.top() + 3, m_lockPixmap);
    if (annotated && m_annotationPixmap.width() > 0)
        painter.drawPixmap(rect.right() - m_annotationPixmap.width() - 4, rect.top() + 3, m_annotationPixmap);
}

void DS_DopeSheetGridItem::DrawPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap)
{
    if (pixmap.width() == 0)
        return;
    // Centres across the cell, 5 pixels below its top. A cell 100 wide and a picture 60 wide give
    // x = 39 / 2 = 19; a picture 120 wide gives -10, and the clip set in paint cuts it on both
    // sides.
    painter.drawPixmap((rect.width() - 1 - pixmap.width()) / 2, rect.top() + 5, pixmap);
}

// --- texts ------------------------------------------------------------------------------------------------------

UT_String DS_DopeSheetGridItem::GetDrawingText(const AS_DrawingLevelObj& level, int row) const
{
    const AS_DopeSheetDrawingObj* drawing = GridItemDrawingAt(level, row);
    if (!drawing)
        return {};
    // With timing bars on, only the first frame of a hold shows the name: frames exposing 1, 1, 2
    // read "1", "|", "2". Frame 0 has no frame before it and shows its name.
    if (m_grid->GetShowTimingAsBar() && row > 0 && GridItemSameDrawing(level, row, row - 1))
        return UT_String("|");
    const UT_String& suffix = drawing->GetNameSuffix();
    if (!m_grid->GetShowLevelName())
        return GridItemLimitedName(suffix);
    const UT_String levelName = level.GetLevelName();
    // The limit holds for both parts together plus one character, so a suffix that fits alone can
    // still give way to the message once level names are shown.
    if (suffix.size() + levelName.size() + 1 > static_cast<std::size_t>(kMaxNameLength))
        return GridItemTooLongText();
    return UT_FormatMessage(UT_LoadString(UT_String("IDS_DRAWING_NAME_COMPOSITOR"), kGridItemStrings), levelName,
                            suffix);
}

// The editor must start from the bare suffix. Filled from GetDrawingText it could hold the bar,
// the level name or the too-long message, and a commit would send that as the new name.
UT_String DS_DopeSheetGridItem::GetEditableDrawingText(const AS_DrawingLevelObj& level, int row) const
{
    const AS_DopeSheetDrawingObj* drawing = GridItemDrawingAt(level, row);
    return drawing ? drawing->GetNameSuffix() : UT_String();
}

UT_String DS_DopeSheetGridItem::GetMediaText(const AS_MediaLinkLevelObj& level, int row) const
{
    int mediaFrame = 0;
    int previousFrame = 0;
    // A media cell continues the one above when both show the same frame of the media. The frames
    // are compared only after both calls have succeeded, so the zeros they start with never count
    // as a match.
    if (m_grid->GetShowTimingAsBar() && row > 0 && level.GetCellFrameSequence(row, mediaFrame) &&
        level.GetCellFrameSequence(row - 1, previousFrame) && mediaFrame == previousFrame)
        return UT_String("|");
    UT_String name;
    level.GetCellName(row, name);
    return GridItemLimitedName(name);
}

UT_String DS_DopeSheetGridItem::GetSoundText(const AS_SoundLevel& level, int row) const
{
    switch (level.GetSoundCellType(row)) {
    case 0:
        return GetLipSyncSoundText(level, row);
    case 1:
        return GetWaveSoundText(level, row);
    default:
        return {};
    }
}

char DS_DopeSheetGridItem::MouthLetter(int phoneme)
{
    // 1 to 7 become 'A' to 'G', so 3 gives 'C'; 0, 8 and any other value give 'X'.
    // GetLipSyncSoundPixmap relies on there being just these eight letters.
    return phoneme >= 1 && phoneme <= 7 ? static_cast<char>('A' + phoneme - 1) : 'X';
}

UT_String DS_DopeSheetGridItem::GetLipSyncSoundText(const AS_SoundLevel& level, int row) const
{
    const char letter[2] = {MouthLetter(level.GetLipSyncInfo(row)), '\0'};
    UT_String name;
    level.GetLipSyncName(row, name);
    if (name.empty())
        return UT_String(letter);
    // A cell named "ah" with phoneme 3 reads "ah ( C )"; without a name it reads just "C".
    return name + UT_String(" ( ") + UT_String(letter) + UT_String(" )");
}

// Gives the name without the mouth letter, which is derived from the phoneme and must not end up
// in the name when the editor commits.
UT_String DS_DopeSheetGridItem::GetEditableSoundText(const AS_SoundLevel& level, int row) const
{
    UT_String name;
    level.GetLipSyncName(row, name);
    return name;
}

UT_String DS_DopeSheetGridItem::GetWaveSoundText(const AS_SoundLevel& level, int row) const
{
    double start = 0;
    double next = 0;
    double end = 0;
    const AS_DopeSheetSoundCell* cell = level.GetSoundCellAt(row);
    // The three times are not used; the call only tells whether the row has wave data to show.
    if (!cell || !level.GetInfoForWaveCell(row, start, next, end))
        return {};
    return cell->GetExposureSymbole(static_cast<unsigned long>(row), AS_SoundLevel::GetFrameRate());
}

// Gives the text as the cell paints it, so with timing bars on a held frame yields "|" and not its
// name. Cells that paint no text give an empty string.
UT_String DS_DopeSheetGridItem::GetCellText(int row, int col) const
{
    const AS_DopeSheetLevelObj* level = GetLevel(col);
    if (!level)
        return {};
    if (const auto* drawingLevel = dynamic_cast<const AS_DrawingLevelObj*>(level))
        return GridItemIsDrawingKind(*level) ? GetDrawingText(*drawingLevel, row) : UT_String();
    if (const auto* sound = dynamic_cast<const AS_SoundLevel*>(level))
        return GetSoundText(*sound, row);
    if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return level->GetType() == kMediaLinkLevelType && media->GetMediaSequenceUnderSeq(row, 1)
                   ? GetMediaText(*media, row)
                   : UT_String();
    return {};
}

// Sound levels give no annotation. A media cell can have one here although PaintMediaLevel draws
// no mark for it; the icon appears on drawing cells only.
UT_String DS_DopeSheetGridItem::GetCellAnnotation(int row, int col) const
{
    const AS_DopeSheetLevelObj* level = GetLevel(col);
    if (!level || row < 0)
        return {};
    if (const auto* drawingLevel = dynamic_cast<const AS_DrawingLevelObj*>(level))
        return GridItemIsDrawingKind(*level) ? drawingLevel->GetCellAnnotation(row) : UT_String();
    if (const auto* media = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        return media->GetMediaAnnotation(row);
    return {};
}

QPixmap DS_DopeSheetGridItem::GetDrawingPixmap(const AS_DrawingLevelObj& level, int row) const
{
    CThumbnailDrawingMgr* cache = m_grid->GetThumbnailDrawingManager();
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    AS_DopeSheetDrawingObj* drawing = row < 0 ? nullptr : level.GetDrawing(static_cast<unsigned>(row));
    // An empty pixmap is a normal answer, for which DrawPixmap draws nothing. A scene is only
    // found through a project, so this test covers the use of project below as well.
    if (!cache || !scene || !drawing)
        return {};
    const CThumbnail* picture =
        cache->UpdateThumbnail(scene->GetId(), level.GetCommonLevelId(), drawing, project->GetCurrentPaletteList());
    return picture ? QPixmap(*picture) : QPixmap();
}

QPixmap DS_DopeSheetGridItem::GetMediaPixmap(const AS_MediaLinkLevelObj& level, int row) const
{
    if (!level.GetMediaSequenceUnderSeq(row, 1))
        return {};
    const QColor base = m_grid->palette().color(QPalette::Base);
    return QPixmap::fromImage(DS_MediaThumbnailMgr::GetPixmap(&level, row, CThumbnail::ToBgr(base)));
}

const QPixmap& DS_DopeSheetGridItem::GetLipSyncSoundPixmap(const AS_SoundLevel& level, int row) const
{
    // The eight pictures are loaded on first use: 'A' to 'G' take slots 0 to 6 and 'X' slot 7.
    // Phoneme 3 gives 'C', slot 2 and the file "MouthC_big.png". The returned reference points
    // into this delegate and must not outlive it.
    const char letter = MouthLetter(level.GetLipSyncInfo(row));
    const std::size_t slot = letter == 'X' ? 7 : static_cast<std::size_t>(letter - 'A');
    if (!m_mouthLoaded[slot]) {
        const UT_String name =
            UT_String("icons/LipSyncLib/Mouth") + UT_String(std::string(1, letter).c_str()) + UT_String("_big.png");
        m_mouthPixmaps[slot] = QPixmap::fromImage(RM_LoadImage(name));
        // Set whatever the load gave, so a picture that could not be loaded is not tried again at
        // every repaint.
        m_mouthLoaded[slot] = true;
    }
    return m_mouthPixmaps[slot];
}

// Takes the background the cell was just filled with, highlight included, where GetMediaPixmap
// uses the palette's base colour.
QPixmap DS_DopeSheetGridItem::GetWaveSoundPixmap(const AS_SoundLevel& level, int row, const QColor& background) const
{
    return QPixmap::fromImage(DS_SoundThumbnailMgr::GetPixmap(&level, row, CThumbnail::ToBgr(background)));
}

// --- geometry and selection -------------------------------------------------------------------------------------

int DS_DopeSheetGridItem::GetStartOfGroup(int row, int col) const
{
    const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(GetLevel(col));
    if (!level || !GridItemIsDrawingKind(*level) || !GridItemDrawingAt(*level, row))
        return row;
    // Walks up while each frame repeats the drawing of the one before it. If frames 4, 5 and 6
    // expose the same name, row 6 gives 4; the same name further up, behind another drawing or an
    // empty cell, is not reached. Other columns and empty cells give the row itself.
    int start = row;
    while (start > 0 && GridItemSameDrawing(*level, start, start - 1))
        --start;
    return start;
}

bool DS_DopeSheetGridItem::IsDragExposureZone(const QPoint& point, int row, int col) const
{
    const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(GetLevel(col));
    if (!level || !GridItemIsDrawingKind(*level) || !GridItemDrawingAt(*level, row))
        return false;
    // visualRect answers in viewport coordinates, so the point has to be in them too. The zone is
    // the lowest kExposureZoneHeight pixel rows of the cell, the bottom row included.
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, col));
    if (point.y() < cell.bottom() - (kExposureZoneHeight - 1) || point.y() > cell.bottom() || point.x() < cell.left() ||
        point.x() > cell.right())
        return false;
    // Only the hold's last frame carries the handle.
    return !GridItemSameDrawing(*level, row, row + 1);
}

void DS_DopeSheetGridItem::SelectSoundAt(int row, int col) const
{
    const auto* sound = dynamic_cast<const AS_SoundLevel*>(GetLevel(col));
    long first = 0;
    long last = 0;
    // Any frame of a wave sound selects its whole range: with a sound on frames 10 to 30, row 18
    // selects 10 to 30. Lip-sync and empty cells leave the selection as it is.
    if (!sound || sound->GetSoundCellType(row) != 1 || !sound->GetSoundRangeAt(row, first, last))
        return;
    m_grid->SelectCells(static_cast<int>(first), static_cast<int>(last), col);
}

void DS_DopeSheetGridItem::SelectSoundAt(int toFrame, int fromFrame, int col) const
{
    const auto* sound = dynamic_cast<const AS_SoundLevel*>(GetLevel(col));
    if (!sound)
        return;
    long first = 0;
    long last = 0;
    // A negative frame means "not given", and toFrame wins when both are given. With a sound on
    // frames 10 to 30, toFrame 18 selects 10 to 18, while toFrame -1 and fromFrame 18 select 18 to
    // 30. If both are negative nothing is selected.
    if (toFrame >= 0) {
        if (sound->GetSoundRangeAt(toFrame, first, last))
            m_grid->SelectCells(static_cast<int>(first), toFrame, col);
    } else if (fromFrame >= 0) {
        if (sound->GetSoundRangeAt(fromFrame, first, last))
            m_grid->SelectCells(fromFrame, static_cast<int>(last), col);
    }
}

// --- editing ----------------------------------------------------------------------------------------------------

QWidget* DS_DopeSheetGridItem::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    const AS_DopeSheetLevelObj* level = GetLevel(index.column());
    if (!level)
        return nullptr;
    const bool drawing = GridItemIsDrawingKind(*level);
    const auto* sound = dynamic_cast<const AS_SoundLevel*>(level);
    // Asked for the cell, not the level: in a sound column only lip-sync cells can be renamed. For
    // wave cells and media columns the null below keeps the view from opening an editor.
    const bool lipSync = sound && level->GetType() == kSoundLevelType && sound->GetSoundCellType(index.row()) == 0;
    if (!drawing && !lipSync)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("Grid cell editor"));
    editor->setFrame(false);
    // The editor is the validator's parent and deletes it along with itself.
    editor->setValidator(new QRegularExpressionValidator(GridItemNamePattern(), editor));
    return editor;
}

bool DS_DopeSheetGridItem::eventFilter(QObject* watched, QEvent* event)
{
    // Return and the arrows commit and move on to the next cell's editor, before the stock handling would close
    // the editor on its own.
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress && m_grid->HandleEditorKey(editor, static_cast<QKeyEvent*>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(watched, event);
}

void DS_DopeSheetGridItem::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    const AS_DopeSheetLevelObj* level = GetLevel(index.column());
    if (!line || !level)
        return;
    if (const auto* drawingLevel = dynamic_cast<const AS_DrawingLevelObj*>(level))
        line->setText(GetEditableDrawingText(*drawingLevel, index.row()).ToQString());
    else if (const auto* sound = dynamic_cast<const AS_SoundLevel*>(level))
        line->setText(GetEditableSoundText(*sound, index.row()).ToQString());
}

// Neither the model nor the index is used: the grid gets just the text and the modifier, and
// settles itself which cell they apply to.
void DS_DopeSheetGridItem::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || m_committing)
        return;
    // A commit that arrives while the rename is still running finds the flag set and returns
    // above, so one edit does not send the command twice.
    GridItemCommitGuard guard(m_committing);
    // The modifier is read at the commit, so what counts is the keys held then, not those held
    // when the editor opened.
    const bool renameExposure = PL_Keyboard::Flags(QApplication::keyboardModifiers()).IsRenameExposureKeyPressed();
    m_grid->SendRenameCell(UT_String(line->text()), renameExposure);
}

void DS_DopeSheetGridItem::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    // The editor covers the whole cell, also when thumbnails confine the painted text to the
    // bottom band.
    editor->setGeometry(option.rect);
}

// --- menus ------------------------------------------------------------------------------------------------------

QMenu* DS_DopeSheetGridItem::GetCellMenu(int, int col) const
{
    const AS_DopeSheetLevelObj* level = GetLevel(col);
    if (!level)
        return nullptr;
    switch (level->GetType()) {
    case kVectorLevelType:
        return m_grid->GetMenu("drawing");
    case kBitmapLevelType:
        return m_grid->GetMenu("image");
    case kMediaLinkLevelType:
        return m_grid->GetMenu("media");
    case kSoundLevelType: {
        const auto* sound = dynamic_cast<const AS_SoundLevel*>(level);
        // ContainLipSync is asked of the whole level, so all cells of a sound column open the same
        // menu, whatever their own type; GetTopMenu chooses in the same way.
        return m_grid->GetMenu(sound && sound->ContainLipSync() ? "lipsync" : "sound");
    }
    default:
        return nullptr;
    }
}

QMenu* DS_DopeSheetGridItem::GetTopMenu(int col) const
{
    const AS_DopeSheetLevelObj* level = GetLevel(col);
    if (!level)
        return nullptr;
    switch (level->GetType()) {
    case kVectorLevelType:
    case kBitmapLevelType:
    case kMediaLinkLevelType:
        return m_grid->GetMenu("elementTop");
    case kSoundLevelType: {
        const auto* sound = dynamic_cast<const AS_SoundLevel*>(level);
        return m_grid->GetMenu(sound && sound->ContainLipSync() ? "lipsyncTop" : "soundTop");
    }
    default:
        return nullptr;
    }
}

void DS_DopeSheetGridItem::ShowContextMenu(int row, int col, const QPoint& globalPos) const
{
    QMenu* menu = GetCellMenu(row, col);
    if (!menu)
        return;
    const auto* sound = dynamic_cast<const AS_SoundLevel*>(GetLevel(col));
    // Only the plain sound menu offers recent sounds. The comparison needs GetMenu to return the
    // same object for the same name.
    const bool recentSounds = sound && menu == m_grid->GetMenu("sound");
    if (recentSounds) {
        // The menu outlives this call, so the items of the last opening go first, even when no new
        // ones follow: a cell that already has a sound name offers none.
        ClearRecentSoundMenuItems(menu);
        UT_String name;
        sound->GetCellName(row, name);
        if (name.empty())
            InsertRecentSoundMenuItems(menu);
    }
    const QAction* chosen = menu->exec(globalPos);
    if (!recentSounds || !chosen)
        return;
    const int id = GridItemActionId(chosen);
    std::vector<UT_String> names;
    // The list is read again after the menu closes, so the id finds its sound only if the order
    // has not changed meanwhile: id 5 stands for names[3]. The size test covers a list that has
    // become shorter, and ids below 2, such as -1 for an item without a number, import nothing.
    MMX_SoundBuffer::GetSoundNameList(names);
    if (id >= kFirstRecentSoundId && static_cast<std::size_t>(id - kFirstRecentSoundId) < names.size())
        m_grid->WQGImportSound(nullptr, names[static_cast<std::size_t>(id - kFirstRecentSoundId)]);
}

void DS_DopeSheetGridItem::ShowTopContextMenu(int col, const QPoint& globalPos) const
{
    if (QMenu* menu = GetTopMenu(col))
        menu->exec(globalPos);
}

void DS_DopeSheetGridItem::ClearRecentSoundMenuItems(QMenu* menu) const
{
    QMenu* holder = GridItemMenuHolding(menu, kRecentSoundAnchorId);
    if (!holder || holder->actions().size() < 3)
        return;
    // actions() returns the list by value, so taking items out of the menu does not disturb the
    // loop.
    for (QAction* action : holder->actions()) {
        // Every plain item beside the anchor with an id of 2 or more goes, so a fixed item in that
        // menu must not carry such a number.
        if (GridItemActionId(action) >= kFirstRecentSoundId && !action->menu()) {
            holder->removeAction(action);
            // removeAction only detaches the item; without the delete, the old items would pile up
            // as children of the menu.
            delete action;
        }
    }
}

void DS_DopeSheetGridItem::InsertRecentSoundMenuItems(QMenu* menu) const
{
    // The items are appended to the menu that holds the anchor, which may be a submenu; without an
    // anchor none are added.
    QMenu* holder = GridItemMenuHolding(menu, kRecentSoundAnchorId);
    if (!holder)
        return;
    std::vector<UT_String> names;
    MMX_SoundBuffer::GetSoundNameList(names);
    // Of 250 names only the first 199 are offered, under ids 2 to 200.
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(kMaxRecentSounds); ++i) {
        QAction* action = holder->addAction(names[i].ToQString());
        action->setData(kFirstRecentSoundId + static_cast<int>(i));
    }
}
