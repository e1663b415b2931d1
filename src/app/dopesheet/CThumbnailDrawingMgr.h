#pragma once

#include "app/dopesheet/CThumbnail.h"
#include "document/scene/AS_DrawingKey.h"
#include "graphics/drawing/GR_DrawingObjModif.h"

#include <map>
#include <memory>
#include <vector>

class AS_DopeSheetDrawingObj;
class CM_PaletteList;
class DS_DopeSheetGrid;
class QWidget;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// The cache of drawing pictures shown in the exposure-sheet grid. Each picture remembers the modification stamp of
// the drawing it was made from and is rendered again only when the drawing's stamp differs, so an unchanged drawing
// is rendered once however often it is painted. Clones of a level share their pictures (they share the common level
// id). Entries stay until one of the destroy calls removes them.
class CThumbnailDrawingMgr
{
public:
    // Drawing pictures in the grid are this many pixels square.
    static constexpr int kThumbnailSize = 50;

    // One cached picture and the stamp of the drawing it shows; a fresh stamp, which no drawing carries, when the
    // picture is out of date or was never made.
    struct ModifiedDrawing
    {
        ModifiedDrawing() = default;
        // A copy keeps the stamp and starts with an empty picture.
        ModifiedDrawing(const ModifiedDrawing& other) : m_stamp(other.m_stamp) {}
        ModifiedDrawing& operator=(const ModifiedDrawing&) = delete;

        GR_DrawingObjModif m_stamp;
        CThumbnail m_thumbnail;
    };

    CThumbnailDrawingMgr();
    ~CThumbnailDrawingMgr();
    CThumbnailDrawingMgr(const CThumbnailDrawingMgr&) = delete;
    CThumbnailDrawingMgr& operator=(const CThumbnailDrawingMgr&) = delete;

    // The grid whose Base colour is the pictures' background.
    void Initialize(DS_DopeSheetGrid* grid);

    // The up-to-date picture of the drawing, valid until its entry is removed; null when the drawing cannot be
    // loaded on its first request.
    const CThumbnail* UpdateThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                      AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes);
    // Marks the drawing's picture out of date, so its next request renders again.
    void UnSynchronizeThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                AS_DopeSheetDrawingObj* drawing);
    // True for a null drawing, a drawing without a picture and a picture made from the drawing as it is now.
    bool IsSynchronizedThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level,
                                 AS_DopeSheetDrawingObj* drawing);

    void DestroyThumbnail(const AS_DopeSheetId& scene, const AS_CommonLevelId& level, const DopeSheetDrawingId& id);
    void DestroyThumbnailsForLevel(const AS_DopeSheetId& scene, const AS_CommonLevelId& level);
    void DestroyAllThumbnails();

    size_t GetThumbnailCount() const { return m_thumbnails.size(); }
    // The drawings of the scene that have a picture.
    std::vector<AS_DrawingKey> GetThumbnailKeys(const AS_DopeSheetId& scene) const;

private:
    struct KeyLess
    {
        bool operator()(const AS_DrawingKey& a, const AS_DrawingKey& b) const;
    };
    using Cache = std::map<AS_DrawingKey, ModifiedDrawing, KeyLess>;

    const CThumbnail* Render(ModifiedDrawing& entry, AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes);
    unsigned long GetBackground() const;

    Cache m_thumbnails;
    QWidget* m_grid = nullptr;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
};
