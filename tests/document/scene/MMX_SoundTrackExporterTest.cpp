#include "SoundLevelTestSupport.h"

#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_SoundTrackExporter.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SoundTrackExport : public SoundProject
{
protected:
    // A new sound level of the scene with one cell of `seconds` at the frame; the cell's buffer.
    MMX_SoundBuffer* AddSound(CDopeSheetObj& scene, const char* name, float seconds, long frame)
    {
        AS_SoundLevel* level = AS_SoundLevel::BuildLevel(UT_String(name), scene.GetNextLevelId());
        scene.AddLevel(level);
        EXPECT_GT(level->Import(Sound(name, seconds), frame), 0) << name;
        return level->GetBufferAt(frame);
    }

    // Gives the scene's drawing levels cells on frames 0 .. last and its cameras as many frames.
    static void Shape(CDopeSheetObj& scene, int last)
    {
        AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
        for (int i = 0; i < order.GetSize(); ++i) {
            AS_DopeSheetLevelObj* level = order.GetLevelPtr(static_cast<unsigned>(i));
            if (auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(level))
                drawing->SetCellDrawingId(1002, 0, static_cast<unsigned>(last + 1));
            if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level))
                camera->SetDuration(last + 1);
        }
        order.InvalidateFrameRange();
    }
};

} // namespace

TEST_F(SoundTrackExport, OneSceneTakesTheSoundsThatOverlapItsFrames)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    struct Case
    {
        const char* name;
        float seconds; // 1/24 s a frame
        long frame;
        bool included;
    };
    const Case cases[] = {
        {"ends-at-top.wav", 0.25f, 4, false},    // frames 4 to 10
        {"ends-after-top.wav", 0.25f, 5, true},  // 5 to 11
        {"starts-at-top.wav", 0.25f, 10, true},  // 10 to 16
        {"ends-at-bottom.wav", 0.25f, 14, true}, // 14 to 20
        {"starts-before-bottom.wav", 0.25f, 19, true},
        {"starts-at-bottom.wav", 0.25f, 20, false},
        {"after.wav", 0.25f, 21, false},
        {"spans-the-range.wav", 1.0f, 5, true}, // 5 to 29
    };
    std::vector<MMX_SoundBuffer*> expected;
    for (const Case& c : cases) {
        MMX_SoundBuffer* buffer = AddSound(*scene, c.name, c.seconds, c.frame);
        if (c.included)
            expected.push_back(buffer);
    }
    AS_CellIterator it(scene, scene->GetSPCompositionOrder());
    it.SetSelection(AS_COVisIdx::kAllLevelsGroup, 10, 0, 20, scene->GetSPCompositionOrder()->GetSize() - 1);
    ASSERT_EQ(it.GetTopFrame(), 10);
    ASSERT_EQ(it.GetBottomFrame(), 20);

    AS_SoundCol column;
    column.emplace_back(expected.front()); // what the column held stays
    MMX_SoundTrackExporter().BuildSoundTrackForOneScene(it, 7, column);
    ASSERT_EQ(column.size(), expected.size() + 1);
    EXPECT_EQ(column[0].m_offset, 0);
    // Collected in the scene's level order; which ones matters here.
    std::set<MMX_SoundBuffer*> included;
    for (std::size_t i = 1; i < column.size(); ++i) {
        included.insert(column[i].m_buffer);
        EXPECT_EQ(column[i].m_offset, 7);
    }
    EXPECT_EQ(included, std::set<MMX_SoundBuffer*>(expected.begin(), expected.end()));
}

TEST_F(SoundTrackExport, ScenesFollowEachOtherByTheFramesExported)
{
    CDopeSheetObj* first = m_project->GetDopeSheetAt(0);
    CDopeSheetObj* silent = AddScene("Silent");
    CDopeSheetObj* third = AddScene("Third");
    Shape(*first, 9);
    Shape(*silent, 4);
    Shape(*third, 7);
    MMX_SoundBuffer* a = AddSound(*first, "a.wav", 0.125f, 2);
    MMX_SoundBuffer* b = AddSound(*third, "b.wav", 0.125f, 1);
    AS_SceneExportIterator scenes;
    scenes.InitIterator(m_project.get());
    ASSERT_EQ(scenes.GetTotalNbOfFrames(), 10 + 5 + 8);

    AS_SoundCol column;
    column.emplace_back(b); // replaced
    MMX_SoundTrackExporter().DoExport(scenes, column);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0].m_buffer, a);
    EXPECT_EQ(column[0].m_offset, 0);
    EXPECT_EQ(column[0].m_startFrame, 2);
    EXPECT_EQ(column[1].m_buffer, b);
    // The third scene's first frame is output frame 15, after ten and five frames.
    EXPECT_EQ(column[1].m_offset, 15);
    EXPECT_EQ(column[1].m_offset + column[1].m_startFrame, 16);
}

// The export ends with the pictures: a sound that runs on past the last picture of its scene and past the export's
// end is cut, and the answer is the frames it would need; one that ends within the pictures, or runs on into the
// next scene's frames, is not.
TEST_F(SoundTrackExport, ASoundRunningOnPastTheLastPictureAndTheExportIsCut)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    Shape(*scene, 11); // twelve pictures
    struct Case
    {
        float seconds; // 1/24 s a frame
        int first;     // the typed range, -1 for the whole scene
        int last;
        int cutEnd;
    };
    const Case cases[] = {
        {0.75f, -1, -1, 18},                                     // 18 frames of sound
        {0.5f, -1, -1, 0},                                       // ends with the pictures
        {0.25f, -1, -1, 0},  {0.75f, 1, 6, 18}, {0.5f, 1, 6, 0}, // the range chose to end it
    };
    for (const Case& c : cases) {
        MMX_SoundBuffer* buffer = AddSound(*scene, "voice.wav", c.seconds, 0);
        ASSERT_NE(buffer, nullptr);
        AS_SceneExportIterator scenes;
        scenes.InitIterator(m_project.get(), true, c.first, c.last);
        EXPECT_EQ(MMX_SoundTrackExporter().CutSoundEnd(scenes), c.cutEnd)
            << c.seconds << " s over frames " << c.first << " to " << c.last;
        for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
            auto* sound = dynamic_cast<AS_SoundLevel*>(scene->GetLevelListElem(i).GetLevel());
            if (sound && sound->GetBufferAt(0) == buffer) {
                ASSERT_TRUE(scene->DeleteLevel(sound->GetLevelId(), false));
                break;
            }
        }
    }

    AddSound(*scene, "long.wav", 0.75f, 0);
    CDopeSheetObj* next = AddScene("Next");
    AS_SceneExportIterator project;
    project.InitIterator(m_project.get());
    Shape(*next, 3);
    EXPECT_EQ(MMX_SoundTrackExporter().CutSoundEnd(project), 18) << "the sound runs on past both scenes";
    Shape(*next, 7);
    EXPECT_EQ(MMX_SoundTrackExporter().CutSoundEnd(project), 0) << "the sound runs on into the next scene's frames";
}
