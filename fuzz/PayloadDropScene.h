/*
 * Builds a complete in-memory project in its constructor and then only hands out references into
 * it. Levels are made one at a time: a level's own factory builds it, Append puts it into the
 * scene and under its parent, and Expose fills the cells of the two drawing levels before their
 * drawings get content. The project is also published through the static CAnimationSetObj::s_pAS,
 * so that pointer is state shared with the rest of the program for as long as the object lives.
 */
#pragma once

// A small project for dropping payloads into: one scene, current and published as the open project, holding a peg
// with a vector level (with content) and a sound level under it, a bitmap level with content, a camera and a colour
// transform with a parameter group under it. In group 1 the columns read PEG VEC SND BMP CAM EFF PRM. Used by the
// drop fuzz target and by seed_corpus, which writes its seeds from these levels.
#include "document/dragdrop/DD_DropMode.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_Factory.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

class PayloadDropScene
{
public:
    PayloadDropScene() : m_project(std::make_unique<CAnimationSetObj>())
    {
        // The project is initialised and published before the scene and its levels are made, so
        // code that reaches for the open project while they are built finds this one. Whatever
        // s_pAS held before is overwritten, not restored later.
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = new CDopeSheetObj();
        m_scene->Initialize(m_project->GetNextDopeSheetId(), UT_String("Drop"), m_project->GetMainPaletteList());
        m_project->AddDopeSheet(m_scene, -1);
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);

        // A parent has to be appended before its children, because Append looks up the parent's
        // index in the composition order. The pointer kept is the one Append returns.
        auto* rig = static_cast<AS_PegLevelObj*>(Append(AS_PegLevelObj::BuildLevel(UT_String("Rig"), NextId())));
        rig->SetStartFrame(1);
        auto* ink = static_cast<AS_DrawingLevelObj*>(
            Append(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), NextId()), rig));
        // Frames 0 and 1 share drawing 1, frame 2 shows drawing 2, frame 3 is empty and frame 4
        // shows drawing 3. That makes three drawings, and the loop after it gives each its own
        // vector object; it must follow Expose, which creates them.
        Expose(*ink, {"1", "1", "2", "", "3"});
        for (auto it = ink->BeginDrawing(); it != ink->EndDrawing(); ++it)
            it->second.SetDrawingObj(new GR_VectorDrawingObj());
        auto* voice = static_cast<AS_SoundLevel*>(Append(AS_SoundLevel::BuildLevel(UT_String("Voice"), NextId()), rig));
        const std::vector<unsigned char> wav = Wav(4000);
        unsigned placed = 0;
        voice->DropSound(wav.data(), unsigned(wav.size()), UT_String("Hello"), 1, DD_DropMode(DD_DropMode::eInsert),
                         placed);
        auto* scan =
            static_cast<AS_DrawingLevelObj*>(Append(AS_BitmapLevelObj::BuildLevel(UT_String("Scan"), NextId())));
        Expose(*scan, {"a", "b", "b"});
        // The seed goes up before each call, so the two drawings, a and b, get seeds 1 and 2 and
        // therefore different pixels.
        int seed = 0;
        for (auto it = scan->BeginDrawing(); it != scan->EndDrawing(); ++it)
            it->second.SetDrawingObj(Bitmap(++seed));
        Append(AS_CameraLevelObj::BuildLevel(UT_String("Cam"), NextId()));
        AS_DopeSheetLevelObj* tint = Append(AS_EffectLevel::BuildLevel(
            UT_String("Tint"), NextId(), FX_Factory::BuildEffect(FX_Factory::kColorTransform)));
        Append(AS_ParamGroupLevel::BuildLevel(UT_String("Params"), NextId()), tint);
    }
    ~PayloadDropScene()
    {
        // Clears the pointer only while it still names this project, so one published later by
        // someone else is left alone. This body runs before m_project is destroyed, so s_pAS does
        // not name the project during its teardown.
        if (CAnimationSetObj::s_pAS == m_project.get())
            CAnimationSetObj::s_pAS = nullptr;
    }
    PayloadDropScene(const PayloadDropScene&) = delete;
    PayloadDropScene& operator=(const PayloadDropScene&) = delete;

    CAnimationSetObj& GetProject() const { return *m_project; }
    CDopeSheetObj& GetScene() const { return *m_scene; }
    AS_SPCompositionOrder& GetOrder() const { return *m_scene->GetSPCompositionOrder(); }
    // Lists indexes 0 to GetSize() - 1 afresh on each call; a list taken earlier does not follow
    // levels added or removed since.
    AS_COVisIdxCol AllColumns() const
    {
        AS_COVisIdxCol columns;
        for (int i = 0; i < GetOrder().GetSize(); ++i)
            columns.emplace_back(AS_COVisIdx::kAllLevelsGroup, i);
        return columns;
    }

private:
    DopeSheetLevelId NextId() { return m_scene->GetNextLevelId(); }

    AS_DopeSheetLevelObj* Append(AS_DopeSheetLevelObj* level, AS_DopeSheetLevelObj* parent = nullptr)
    {
        // The id is read before the level is handed to the scene, and the result is looked up by
        // that id afterwards, so callers work with the pointer the scene itself gives out.
        const DopeSheetLevelId id = level->GetLevelId();
        m_scene->AddLevel(level);
        AS_SPCompositionOrder& order = GetOrder();
        // Both indexes are looked up after AddLevel, when the new level has its place in the
        // order. Without a parent, -1 is passed as the parent index.
        order.ChangeParent(order.GetIdxFromLevelId(id), parent ? order.GetIdxFromLevelId(parent->GetLevelId()) : -1);
        return m_scene->GetLevelPtr(id);
    }
    // An empty name is an empty cell.
    static void Expose(AS_DrawingLevelObj& level, const std::vector<const char*>& names)
    {
        for (std::size_t frame = 0; frame < names.size(); ++frame) {
            const UT_String name(names[frame]);
            if (name.empty()) {
                level.CreateCells(int(frame), false, 1);
                continue;
            }
            // A name seen before reuses its drawing; -1 means there is none yet, so one is
            // created. Repeating a name thus exposes one drawing over several frames.
            DopeSheetDrawingId id = level.FindDrawing(name);
            if (id == -1)
                id = level.CreateDrawing(name);
            level.SetCellDrawingId(id, unsigned(frame));
        }
    }
    static std::vector<unsigned char> Wav(unsigned long frames)
    {
        MMX_SoundWriter writer(false, 22050, 16, 1);
        const std::vector<std::int16_t> samples(frames, 1200);
        // The count is in samples, not bytes: 4000 samples of 16 bits are 8000 bytes of sound. The
        // finished image is copied into the returned vector, so the caller does not depend on the
        // local writer.
        writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), frames);
        unsigned long size = 0;
        const unsigned char* image = writer.GetData(size);
        return std::vector<unsigned char>(image, image + size);
    }
    static GR_BitmapDrawingObj* Bitmap(int seed)
    {
        // The unique_ptr holds the map while the pixels are set, then release() passes it to the
        // BM_QDTBitmap. With seed 1 the first component runs 1, 2, 3 along a row, with seed 2 it
        // runs 2, 3, 4.
        auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(3u, 2u);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                map->SetPixelAt(x, y, BM_PixelBgra32{std::uint8_t(seed + x), std::uint8_t(y), 9, 255});
        return new GR_BitmapDrawingObj(new BM_QDTBitmap(map.release()));
    }

    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
};
