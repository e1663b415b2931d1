/*
 * Makes small drawings with predictable content, lays them out in the cells of a level and saves
 * whole projects. The content depends on a seed, so the same arguments give the same drawing and
 * ContentBytes can compare drawings before and after a save. Expose and ExposedNames translate
 * between cells and a readable pattern of names in opposite directions.
 */
#include "DrawingLevelTestSupport.h"

#include "SceneTestSupport.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/support/DrawingTestSupport.h"

#include <cstdio>

namespace DrawingLevelTestSupport {

GR_VectorDrawingObj* MakeVectorContent(int strokes, int seed)
{
    using namespace DrawingTestSupport;
    auto content = std::make_unique<GR_VectorDrawingObj>();
    GR_Layer* layer = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    for (int i = 0; i < strokes; ++i) {
        // Strokes start 3 apart and are 2 wide, so neighbours do not touch. Seed 1 puts stroke 2
        // at x = 7 + 6 = 13, running to 15.
        double const x = seed * 7.0 + i * 3.0;
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, 0.0}, {x + 1.0, 2.0}, {x + 2.0, 1.0}}), {}, {},
                                         MakeHairLine(1)));
    }
    // Ownership goes to the caller. Until here the unique_ptr frees the drawing if adding a stroke
    // throws.
    return content.release();
}

GR_BitmapDrawingObj* MakeBitmapContent(int seed)
{
    // The channel values are cut to 8 bits, so seed * 3 wraps from seed 86 on (258 becomes 2). For
    // seed 5 the pixel at x 2, y 1 is built from 7, 10, 15 and 255.
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(4u, 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            map->SetPixelAt(x, y,
                            BM_PixelBgra32{std::uint8_t(seed + x), std::uint8_t(10 * y), std::uint8_t(seed * 3), 255});
    return new GR_BitmapDrawingObj(new BM_QDTBitmap(map.release()));
}

std::vector<unsigned char> ContentBytes(const GR_DrawingObj* content)
{
    // No content gives no bytes, which differs from a stored drawing, since that has at least its
    // type id.
    if (!content)
        return {};
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.StoreObject(content);
    return BytesOf(stream);
}

void Expose(AS_DrawingLevelObj& level, const std::vector<const char*>& names)
{
    for (std::size_t frame = 0; frame < names.size(); ++frame) {
        UT_String const name(names[frame]);
        if (name == UT_String("-")) {
            level.CreateCells(int(frame), false, 1);
            continue;
        }
        // A name seen before reuses its drawing. The pattern A, A, -, B fills four cells but
        // creates two drawings.
        DopeSheetDrawingId id = level.FindDrawing(name);
        if (id == -1)
            id = level.CreateDrawing(name);
        level.SetCellDrawingId(id, unsigned(frame));
    }
}

std::vector<UT_String> ExposedNames(const AS_DrawingLevelObj& level)
{
    std::vector<UT_String> names;
    for (std::size_t frame = 0; frame < level.GetCellCount(); ++frame) {
        AS_DopeSheetDrawingObj* drawing = level.GetDrawing(unsigned(frame));
        names.push_back(drawing ? drawing->GetNameSuffix() : UT_String("-"));
    }
    return names;
}

bool SaveProject(CAnimationSetObj& project, const PL_FileSpec& folder)
{
    bool stored = false;
    {
        // Both logs are fetched before the store and held through it. The inner block lets go of
        // them before the project is told about the save.
        SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        stored = CDatabaseManager::StoreAnimationSet(folder, &project);
        // Execute stands on the left so that it runs even when the store returned false.
        stored = saveLog->Execute() && stored;
        for (const UT_String& message : errorLog->GetMessages())
            std::fprintf(stderr, "save: %s\n", message.utf8().c_str());
        // This has to happen before the block ends and the log can be destroyed. The messages have
        // already gone to stderr.
        errorLog->SetShownOnDestruction(false);
    }
    if (stored)
        project.SaveWasSuccessfull();
    return stored;
}

} // namespace DrawingLevelTestSupport
