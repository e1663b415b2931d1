/*
 * Keeps one rendered picture per drawing in a map and decides by modification stamp whether a
 * request can reuse it. A request looks up the scene, common level and drawing id, and on a
 * missing entry or a differing stamp goes through Render, which draws the picture and records the
 * drawing's stamp. Marking a picture out of date only replaces its stamp, so the work waits for
 * the next request. One canvas and one renderer serve every picture, which makes rendering
 * strictly one at a time.
 */
#include "app/dopesheet/CThumbnailDrawingMgr.h"

#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QPalette>

#include <tuple>

bool CThumbnailDrawingMgr::KeyLess::operator()(const AS_DrawingKey& a, const AS_DrawingKey& b) const
{
    // Compares scene first, then common level, then drawing. Two keys that differ in none of the
    // three name the same entry, so any field added to the key's identity must be added on both
    // sides here.
    return std::make_tuple(a.GetDopeSheetId(), a.GetCommonLevelId(), a.GetDrawingId()) <
           std::make_tuple(b.GetDopeSheetId(), b.GetCommonLevelId(), b.GetDrawingId());
}

CThumbnailDrawingMgr::CThumbnailDrawingMgr()
    : m_canvas(std::make_unique<SR_BitMapCanvasQImage>()),
      m_renderer(std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false))
{
    m_canvas->SetBackground(VS_RGBA(255, 255, 255, 255));
}

CThumbnailDrawingMgr::~CThumbnailDrawingMgr()
{
    DestroyAllThumbnails();
}

void CThumbnailDrawingMgr::Initialize(DS_DopeSheetGrid* grid)
{
    // Until a grid is set, pictures are rendered on white.
    m_grid = grid;
}

const CThumbnail* CThumbnailDrawingMgr::UpdateThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                                        AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes)
{
    if (drawing == nullptr)
        return nullptr;
    const AS_DrawingKey key(scene, level, drawing->GetDrawingId());
    auto found = m_thumbnails.find(key);
    if (found == m_thumbnails.end()) {
        // Built in place inside the map, whose nodes do not move, so pointers handed out earlier
        // stay valid when other entries are added or removed.
        found = m_thumbnails.try_emplace(key).first;
        // Set before rendering because Render returns null without touching the stamp when the
        // content cannot be loaded. The entry stays in the map then, and a later request takes the
        // path for existing entries.
        found->second.m_stamp = GR_DrawingObjModif::Fresh();
        return Render(found->second, drawing, palettes);
    }
    ModifiedDrawing& entry = found->second;
    const GR_DrawingObj* content = drawing->GetDrawingObj();
    if (content == nullptr) {
        // A drawing whose file went missing after its first picture: its picture is made again on every request,
        // on the background alone, so it never shows what the drawing no longer has.
        entry.m_thumbnail.CreateThumbnail(m_canvas.get(), m_renderer.get(), drawing, GetBackground(), kThumbnailSize,
                                          kThumbnailSize, palettes);
        // The stamp is left as it was, since there is no content to take one from.
        return &entry.m_thumbnail;
    }
    if (content->GetModificationStamp() == entry.m_stamp)
        return &entry.m_thumbnail;
    return Render(entry, drawing, palettes);
}

const CThumbnail* CThumbnailDrawingMgr::Render(ModifiedDrawing& entry, AS_DopeSheetDrawingObj* drawing,
                                               const CM_PaletteList* palettes)
{
    const GR_DrawingObj* content = drawing->GetDrawingObj();
    if (content == nullptr)
        return nullptr;
    entry.m_thumbnail.CreateThumbnail(m_canvas.get(), m_renderer.get(), drawing, GetBackground(), kThumbnailSize,
                                      kThumbnailSize, palettes);
    // Recorded only after the picture is made, so an entry never carries a drawing's stamp without
    // having been rendered from it.
    entry.m_stamp = content->GetModificationStamp();
    return &entry.m_thumbnail;
}

void CThumbnailDrawingMgr::UnSynchronizeThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                                  AS_DopeSheetDrawingObj* drawing)
{
    if (drawing == nullptr)
        return;
    const auto found = m_thumbnails.find(AS_DrawingKey(scene, level, drawing->GetDrawingId()));
    // Keeps the entry and its old picture, so a pointer already handed out stays usable until the
    // next request renders into the same object.
    if (found != m_thumbnails.end())
        found->second.m_stamp = GR_DrawingObjModif::Fresh();
}

bool CThumbnailDrawingMgr::IsSynchronizedThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                                   AS_DopeSheetDrawingObj* drawing)
{
    if (drawing == nullptr)
        return true;
    const auto found = m_thumbnails.find(AS_DrawingKey(scene, level, drawing->GetDrawingId()));
    // With no picture there is nothing out of date to refresh.
    if (found == m_thumbnails.end())
        return true;
    // A drawing that cannot be loaded stands in with a fresh stamp, which no picture carries.
    GR_DrawingObjModif current = GR_DrawingObjModif::Fresh();
    if (const GR_DrawingObj* content = drawing->GetDrawingObj())
        current = content->GetModificationStamp();
    return current == found->second.m_stamp;
}

void CThumbnailDrawingMgr::DestroyThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                            const DopeSheetDrawingId& id)
{
    m_thumbnails.erase(AS_DrawingKey(scene, level, id));
}

void CThumbnailDrawingMgr::DestroyThumbnailsForLevel(const AS_DopeSheetId& scene, const AS_CommonLevelId& level)
{
    // Walks the whole cache and compares scene and level only, so every drawing of the level goes,
    // whatever its id.
    std::erase_if(m_thumbnails, [&](const Cache::value_type& entry) {
        return entry.first.GetDopeSheetId() == scene && entry.first.GetCommonLevelId() == level;
    });
}

std::vector<AS_DrawingKey> CThumbnailDrawingMgr::GetThumbnailKeys(const AS_DopeSheetId& scene) const
{
    std::vector<AS_DrawingKey> keys;
    for (const auto& [key, entry] : m_thumbnails)
        if (key.GetDopeSheetId() == scene)
            keys.push_back(key);
    return keys;
}

void CThumbnailDrawingMgr::DestroyAllThumbnails()
{
    m_thumbnails.clear();
}

unsigned long CThumbnailDrawingMgr::GetBackground() const
{
    if (m_grid == nullptr)
        return 0x00FFFFFFul;
    // Read at each rendering. The colour is not part of the stamp, so a picture already cached
    // keeps its old background until it is rendered again.
    return CThumbnail::ToBgr(m_grid->palette().color(QPalette::Base));
}
