// The lazy thumbnail refresh of the exposure sheet: requests queue the visible cells nearest the current one
// first, and a one-second timer renders one queued cell per tick.
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/CThumbnailDrawingMgr.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_RefreshThumbSys.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_ColorUpdateData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace DS_DopeSheetViewImplThumbs {

struct Range
{
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
};

const CM_PaletteList* Palettes()
{
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetCurrentPaletteList() : nullptr;
}

// The drawing a cell shows, without loading its content; null for an empty cell or a level without drawings.
AS_DopeSheetDrawingObj* DrawingAt(const AS_DopeSheetLevelObj& level, int row)
{
    const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(&level);
    return drawings && row >= 0 ? drawings->GetDrawing(static_cast<unsigned>(row)) : nullptr;
}

bool UsesColor(const GR_DrawingObj* content, const CM_ColorId_t& color)
{
    const auto* vector = dynamic_cast<const GR_VectorDrawingObj*>(content);
    return vector && vector->IsColorUsed(color);
}

// The levels of the scene's order by the shared data their pictures are cached under.
std::multimap<AS_CommonLevelId, AS_DopeSheetLevelObj*> LevelsByCommonId(const AS_SPCompositionOrder& order)
{
    std::multimap<AS_CommonLevelId, AS_DopeSheetLevelObj*> levels;
    for (int entry = 0; entry < order.GetSize(); ++entry)
        if (AS_DopeSheetLevelObj* level = order.GetLevelPtr(static_cast<unsigned>(entry)))
            levels.emplace(level->GetCommonLevelId(), level);
    return levels;
}

// The column offsets from the current one in visiting order: 0, -1, +1, +2, -2, -3, +3, +4, ...
std::vector<int> ColumnOffsets(int width)
{
    std::vector<int> offsets;
    int n = 0;
    for (int step = 0; step < width; ++step) {
        offsets.push_back(n);
        n = n > 0 ? n + 1 : n - 1;
        offsets.push_back(n);
        n = -n;
    }
    return offsets;
}

} // namespace DS_DopeSheetViewImplThumbs

void DS_DopeSheetViewImpl::SetEnableRefreshThumb(bool on)
{
    if (on && m_showThumbnails)
        m_refreshTimer->start(kRefreshInterval);
    else
        m_refreshTimer->stop();
}

// --- queuing ---

void DS_DopeSheetViewImpl::UpdateRefreshList(refreshThumbType kind, const CM_ColorId_t& color)
{
    if (!m_showThumbnails || !m_grid)
        return;
    m_refreshThumbSys->ResetCurrent();
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    int row0 = cells.GetCurrentFrame();
    int col0 = cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex();
    DS_DopeSheetViewImplThumbs::Range range;
    m_grid->GetVisibleCellRange(range.top, range.left, range.bottom, range.right);
    if (!cells.IsEmptySelection()) {
        range.top = std::max(range.top, cells.GetTopFrame());
        range.left = std::max(range.left, cells.GetLeftIdx().GetIndex());
        range.bottom = std::min(range.bottom, cells.GetBottomFrame());
        range.right = std::min(range.right, cells.GetRightIdx().GetIndex());
    } else {
        range = DS_DopeSheetViewImplThumbs::Range{};
    }
    if (range.top <= range.bottom && range.left <= range.right && range.top >= 0 && range.left >= 0) {
        if (!IsInRange(col0, row0, range.top, range.left, range.bottom, range.right)) {
            row0 = range.top;
            col0 = range.left;
        }
        const int reach = std::max(row0 - range.top, range.bottom - row0) + 1;
        AddToRefreshListTail(col0, row0, cells, kind, color);
        for (const int offset : DS_DopeSheetViewImplThumbs::ColumnOffsets(range.right - range.left + 1)) {
            const int column = col0 + offset;
            if (column < range.left || column > range.right)
                continue;
            for (int k = 0; k < reach; ++k) {
                for (const int row : {row0 + k, row0 - k - 1}) {
                    if (row < range.top || row > range.bottom || (column == col0 && row == row0))
                        continue;
                    AddToRefreshListTail(column, row, cells, kind, color);
                }
            }
        }
    } else {
        range = DS_DopeSheetViewImplThumbs::Range{};
    }
    if (kind == kRefreshColor)
        MarkStaleOutsideRange(color, range.top, range.left, range.bottom, range.right);
}

void DS_DopeSheetViewImpl::AddToRefreshListTail(int column, int row, AS_DopeSheetCellIterator& cells,
                                                refreshThumbType kind, const CM_ColorId_t& color)
{
    cells.SetCurrentPos(row, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    AS_DopeSheetDrawingObj* drawing = level ? DS_DopeSheetViewImplThumbs::DrawingAt(*level, row) : nullptr;
    if (!drawing)
        return;
    const GR_DrawingObj* content = drawing->GetDrawingObj();
    if (!dynamic_cast<const GR_VectorDrawingObj*>(content))
        return;
    const bool keepIfDone = kind != kRefreshColor || !DS_DopeSheetViewImplThumbs::UsesColor(content, color);
    m_refreshThumbSys->UpdateCurrent(level->GetLevelId(), row, keepIfDone, false);
}

// Only pictures already made can be out of date: the cache names them, and a drawing that was never shown is
// neither loaded nor asked. Known cells that show such a drawing outside the range wait for their next refresh.
void DS_DopeSheetViewImpl::MarkStaleOutsideRange(const CM_ColorId_t& color, int top, int left, int bottom, int right)
{
    CDopeSheetObj* scene = GetCurrentDopeSheet();
    const AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order)
        return;
    const auto levels = DS_DopeSheetViewImplThumbs::LevelsByCommonId(*order);
    std::set<std::tuple<AS_CommonLevelId, DopeSheetDrawingId>> stale;
    for (const AS_DrawingKey& key : m_thumbnailMgr->GetThumbnailKeys(scene->GetId())) {
        const auto found = levels.find(key.GetCommonLevelId());
        const auto* drawings = found == levels.end() ? nullptr : dynamic_cast<AS_DrawingLevelObj*>(found->second);
        AS_DopeSheetDrawingObj* drawing = drawings ? drawings->GetDrawing(key.GetDrawingId()) : nullptr;
        if (!drawing)
            continue;
        // A picture whose drawing was unloaded since is made again rather than the drawing read to find out.
        const GR_DrawingObj* content = drawing->GetLoadedDrawingObj();
        if (content && !DS_DopeSheetViewImplThumbs::UsesColor(content, color))
            continue;
        m_thumbnailMgr->UnSynchronizeThumbnail(scene->GetId(), key.GetCommonLevelId(), drawing);
        stale.emplace(key.GetCommonLevelId(), key.GetDrawingId());
    }
    if (stale.empty())
        return;
    std::vector<ColRow> waiting;
    for (const auto& [cell, done] : m_refreshThumbSys->GetCellStates()) {
        const int entry = order->GetIdxFromLevelId(cell.m_levelId);
        const AS_DopeSheetLevelObj* level = entry >= 0 ? order->GetLevelPtr(static_cast<unsigned>(entry)) : nullptr;
        const AS_DopeSheetDrawingObj* drawing =
            level ? DS_DopeSheetViewImplThumbs::DrawingAt(*level, cell.m_frame) : nullptr;
        const int column = level ? order->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, entry).GetIndex() : -1;
        if (drawing && !IsInRange(column, cell.m_frame, top, left, bottom, right) &&
            stale.count({level->GetCommonLevelId(), drawing->GetDrawingId()}))
            waiting.push_back(cell);
    }
    for (const ColRow& cell : waiting)
        m_refreshThumbSys->UpdateGlobal(cell.m_levelId, cell.m_frame, false);
}

// --- rendering ---

int DS_DopeSheetViewImpl::ColumnOfLevel(const DopeSheetLevelId& id) const
{
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    const int entry = order ? order->GetIdxFromLevelId(id) : -1;
    return entry >= 0 ? order->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, entry).GetIndex() : -1;
}

void DS_DopeSheetViewImpl::UpdateRandomThumbnail()
{
    if (!m_grid)
        return;
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    UpdateCurrentThumbnail(cells.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex(), cells.GetCurrentFrame(),
                           false);
    ColRow cell;
    while (m_refreshThumbSys->GetCurrent(&cell)) {
        const int column = ColumnOfLevel(cell.m_levelId);
        if (column < 0 || column >= m_grid->GetColumnCount()) {
            m_refreshThumbSys->SkipCurrent(cell);
            if (column < 0)
                continue;
            return;
        }
        UpdateCurrentThumbnail(column, cell.m_frame, true);
        return;
    }
}

void DS_DopeSheetViewImpl::UpdateCurrentThumbnail(int column, int row, bool forceRender)
{
    if (column < 0 || row < 0 || !m_grid)
        return;
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    cells.SetCurrentPos(row, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    const CDopeSheetObj* scene = cells.GetDopeSheet();
    if (!level || !scene)
        return;
    AS_DopeSheetDrawingObj* drawing = DS_DopeSheetViewImplThumbs::DrawingAt(*level, row);
    const AS_CommonLevelId common = level->GetCommonLevelId();
    if (forceRender && drawing)
        m_thumbnailMgr->UnSynchronizeThumbnail(scene->GetId(), common, drawing);
    if (m_thumbnailMgr->IsSynchronizedThumbnail(scene->GetId(), common, drawing)) {
        // Nothing to render (no picture was ever made, or the cell shows no drawing): a queued cell is done all
        // the same, so that it never holds the front of the queue.
        if (forceRender)
            m_refreshThumbSys->RemoveCurrent(level->GetLevelId(), row);
        return;
    }
    UpdateThumbnail(drawing, common, scene->GetId(), DS_DopeSheetViewImplThumbs::Palettes());
    m_refreshThumbSys->RemoveCurrent(level->GetLevelId(), row);
    m_grid->viewport()->update(m_grid->visualRect(m_grid->model()->index(row, column)));
    RepaintExposure(column, row, drawing, *level);
}

// One picture serves the whole exposure: the cells around that show the same drawing are repainted and done.
void DS_DopeSheetViewImpl::RepaintExposure(int column, int row, const AS_DopeSheetDrawingObj* drawing,
                                           const AS_DopeSheetLevelObj& level)
{
    const auto done = [&](int other) {
        if (DS_DopeSheetViewImplThumbs::DrawingAt(level, other) != drawing)
            return false;
        m_refreshThumbSys->RemoveCurrent(level.GetLevelId(), other);
        m_grid->viewport()->update(m_grid->visualRect(m_grid->model()->index(other, column)));
        return true;
    };
    for (int other = row - 1; other >= 0 && done(other); --other) {
    }
    for (int other = row + 1; other < m_grid->GetRowCount() && done(other); ++other) {
    }
}

void DS_DopeSheetViewImpl::UpdateThumbnail(AS_DopeSheetDrawingObj* drawing, const AS_CommonLevelId& level,
                                           const AS_DopeSheetId& scene, const CM_PaletteList* palettes)
{
    if (drawing && m_showThumbnails)
        m_thumbnailMgr->UpdateThumbnail(scene, level, drawing, palettes);
}

void DS_DopeSheetViewImpl::ResetThumbnails(int column)
{
    AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    cells.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    const CDopeSheetObj* scene = cells.GetDopeSheet();
    if (!level || !scene)
        return;
    m_thumbnailMgr->DestroyThumbnailsForLevel(scene->GetId(), level->GetCommonLevelId());
    UpdateThumbnail(DS_DopeSheetViewImplThumbs::DrawingAt(*level, 0), level->GetCommonLevelId(), scene->GetId(),
                    DS_DopeSheetViewImplThumbs::Palettes());
}

void DS_DopeSheetViewImpl::UpdateAllunSynchronizedThumbnails()
{
    if (!m_grid)
        return;
    PushRefreshTimer();
    m_refreshThumbSys->MakeAllunSynchCurrent();
    ColRow cell;
    while (m_refreshThumbSys->GetCurrent(&cell)) {
        const int column = ColumnOfLevel(cell.m_levelId);
        if (column >= 0 && column < m_grid->GetColumnCount())
            UpdateCurrentThumbnail(column, cell.m_frame, true);
        // Whatever happened to it, the cell must not stay in front.
        ColRow front;
        if (m_refreshThumbSys->GetCurrent(&front) && front == cell)
            m_refreshThumbSys->SkipCurrent(cell);
    }
    m_refreshThumbSys->ClearAll();
    PopRefreshTimer();
}

// --- switches and colour edits ---

void DS_DopeSheetViewImpl::DopeSheetShowBmp()
{
    m_showThumbnails = !m_showThumbnails;
    if (m_grid)
        m_grid->SetShowThumbnail(m_showThumbnails);
    StoreSwitches();
    DopeSheetShowBmp(m_showThumbnails);
}

void DS_DopeSheetViewImpl::DopeSheetShowBmp(bool on)
{
    if (!m_grid)
        return;
    if (on) {
        GUT_ProgressWnd progress(m_view, "Compute thumbnails", true, 0);
        progress.SetMsg(UT_LoadString("IDS_DS_COMPUTE_THUMBNAILS\0DS_Strings"));
        MMX_SoundBuffer::ComputeAllWaveForm(&progress);
    } else {
        m_thumbnailMgr->DestroyAllThumbnails();
    }
    m_grid->AdjustAllRows();
    SetEnableRefreshThumb(on);
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    for (int column = 0; order && column < m_grid->GetColumnCount(); ++column) {
        const int entry = order->ToEntryIdx(AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
        const AS_DopeSheetLevelObj* level = entry >= 0 ? order->GetLevelPtr(static_cast<unsigned>(entry)) : nullptr;
        if (dynamic_cast<const AS_SoundLevel*>(level))
            ResetSoundThumbnails(column);
        else if (dynamic_cast<const AS_MediaLinkLevelObj*>(level))
            ResetMediaThumbnails(column);
        else
            ResetThumbnails(column);
    }
    InternalUpdate();
    UpdateRefreshList(kRefreshSwitch, CM_kNoColorId);
    RepaintContents();
}

void DS_DopeSheetViewImpl::OnUpdateColorEditor(const CM_ColorUpdateData& data)
{
    if (!m_showThumbnails || !m_grid)
        return;
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr();
    AS_DopeSheetDrawingObj* drawing =
        level ? DS_DopeSheetViewImplThumbs::DrawingAt(*level, cells.GetCurrentFrame()) : nullptr;
    if (drawing && cells.GetDopeSheet() &&
        DS_DopeSheetViewImplThumbs::UsesColor(drawing->GetDrawingObj(), data.m_colorId))
        m_thumbnailMgr->UnSynchronizeThumbnail(cells.GetDopeSheet()->GetId(), level->GetCommonLevelId(), drawing);
    UpdateRefreshList(kRefreshColor, data.m_colorId);
}
