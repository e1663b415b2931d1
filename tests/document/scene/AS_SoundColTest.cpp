/*
 * Tests the list of sounds that makes up a mix. An element ties a sound buffer to start and stop
 * frames, an offset and a count of skipped frames; a list can be merged, shifted and sorted, and
 * AS_CollectSound fills one from a scene's sound levels. Place puts a sound on the fixture's level
 * and returns its length in frames, 24 for one second. The elements point to buffers owned
 * elsewhere, so the tests compare buffer pointers.
 */
#include "SoundLevelTestSupport.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>
#include <vector>

namespace {

using SoundMix = SoundProject;

} // namespace

TEST_F(SoundMix, ElementPlacedFromInsideItsSoundSkipsAndIsCutAtTheLimit)
{
    ASSERT_EQ(Place("a.wav", 1, 10), 24); // frames 10 to 33
    MMX_SoundBuffer* buffer = m_level->GetBufferAt(10);
    struct Case
    {
        int from, at, limit;
        int skip, start, stop;
    };
    // The stop frame is exclusive. From 4, the sound at 10 begins 6 frames later: 100 + 6 = 106,
    // and 106 + 24 = 130. From 14, 4 frames are skipped and 20 remain, so it runs from 100 to 120.
    const Case cases[] = {
        {4, 100, 1000, 0, 106, 130},  // the sound starts after `from`
        {14, 100, 1000, 4, 100, 120}, // `from` inside the sound: start at `at`, skip the difference
        {14, 100, 110, 4, 100, 110},  // cut at the limit
    };
    for (const Case& c : cases) {
        const AS_SoundColElem element(buffer, c.from, c.at, c.limit);
        EXPECT_EQ(element.m_skip, c.skip) << c.from << " " << c.limit;
        EXPECT_EQ(element.m_startFrame, c.start) << c.from << " " << c.limit;
        EXPECT_EQ(element.m_stopFrame, c.stop) << c.from << " " << c.limit;
        EXPECT_EQ(element.m_offset, 0);
    }
    // Built from the buffer alone, the element keeps the sound's own place, up to frame 33. A
    // start at 30 therefore overlaps it and a start at 35 does not.
    const AS_SoundColElem whole(buffer);
    EXPECT_TRUE(whole.IsOverlap(AS_SoundColElem(buffer, 14, 30, 40)));
    EXPECT_FALSE(whole.IsOverlap(AS_SoundColElem(buffer, 14, 35, 40)));
}

TEST_F(SoundMix, ListMergesOffsetsAndGroupsByBuffer)
{
    AS_SoundCol list;
    // An empty list ends at frame 0.
    EXPECT_EQ(list.GetLastFrame(), 0);
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    ASSERT_EQ(Place("b.wav", 1, 30, 1), 24);
    MMX_SoundBuffer* a = m_level->GetBufferAt(0);
    MMX_SoundBuffer* b = m_level->GetBufferAt(30);
    list.emplace_back(a);
    list.emplace_back(b);
    AS_SoundCol more;
    // The sound starts at 0, so entering it at 5 skips 5 frames and leaves 19: it plays from 60 to
    // 79, and the later offset of 7 moves the end to 86.
    more.emplace_back(a, 5, 60, 1000);
    list.Merge(more);
    list.AddOffset(7);
    EXPECT_EQ(list.GetLastFrame(), 7 + 79);
    ASSERT_EQ(list.size(), 3u);
}

// The order of a mix follows what the scene stores, whatever the heap gave the buffers: by start frame, and for
// sounds starting together, by level order.
TEST_F(SoundMix, ResolvingOverlapsOrdersByStartFrameThenLevelOrder)
{
    ASSERT_EQ(Place("a.wav", 1, 0), 24);
    ASSERT_EQ(Place("b.wav", 1, 30, 1), 24);
    MMX_SoundBuffer* a = m_level->GetBufferAt(0);
    MMX_SoundBuffer* b = m_level->GetBufferAt(30);
    const auto at40 = [](MMX_SoundBuffer* buffer) {
        AS_SoundColElem element(buffer);
        // The offset makes up the difference to frame 40, 40 for a and 10 for b, so both sounds
        // start together.
        element.m_offset = 40 - element.m_startFrame;
        return element;
    };
    // Both orders are run, since a tie settled by buffer address would give the same order twice
    // and fail one of them.
    for (bool bFirst : {false, true}) {
        AS_SoundCol list;
        // Collected in level order: b's level before a's when bFirst.
        list.push_back(at40(bFirst ? b : a));
        list.push_back(at40(bFirst ? a : b));
        // The two early sounds, at 30 and 0, are added last and in reverse, so the list needs real
        // sorting.
        list.emplace_back(b);
        list.emplace_back(a);
        list.ResolveOverlap();
        // Sounds that overlap are all kept; only their order changes.
        ASSERT_EQ(list.size(), 4u);
        std::vector<int> starts;
        for (const AS_SoundColElem& element : list)
            starts.push_back(element.m_offset + element.m_startFrame);
        EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
        EXPECT_EQ(list[0].m_buffer, a);
        EXPECT_EQ(list[1].m_buffer, b);
        EXPECT_EQ(list[2].m_buffer, bFirst ? b : a) << "sounds starting together keep their level order";
        EXPECT_EQ(list[3].m_buffer, bFirst ? a : b);
    }
}

TEST_F(SoundMix, CollectingTakesTheVisibleSoundLevelsOfTheScene)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    AS_SoundLevel* streamed = AS_SoundLevel::BuildLevel(UT_String("Music"), scene->GetNextLevelId());
    AS_SoundLevel* plain = AS_SoundLevel::BuildLevel(UT_String("Voice"), scene->GetNextLevelId());
    scene->AddLevel(streamed);
    scene->AddLevel(plain);
    streamed->SetStreamed(true);
    ASSERT_GT(streamed->Import(Sound("m.wav", 1, 1), 0), 0);
    ASSERT_GT(plain->Import(Sound("v.wav", 1, 2), 3), 0);
    AS_CellIterator it(scene, scene->GetSPCompositionOrder());

    AS_SoundCol all;
    AS_CollectSound(it, false, true, all, 0);
    EXPECT_EQ(all.size(), 2u);
    AS_SoundCol onlyStreamed;
    // With the two flags swapped, just the streamed level is taken, and the last argument becomes
    // the offset of its element.
    AS_CollectSound(it, true, false, onlyStreamed, 12);
    ASSERT_EQ(onlyStreamed.size(), 1u);
    EXPECT_EQ(onlyStreamed[0].m_buffer, streamed->GetBufferAt(0));
    EXPECT_EQ(onlyStreamed[0].m_offset, 12);

    AS_SPCompositionOrder& order = *scene->GetSPCompositionOrder();
    // Scene visibility is set by position in the order, so the level id is looked up first.
    order.SetSceneVisible(order.GetIdxFromLevelId(plain->GetLevelId()), false);
    AS_SoundCol visible;
    // The iterator dates from before the level was hidden, yet the level drops out: visibility is
    // read while collecting.
    AS_CollectSound(it, false, true, visible, 0);
    EXPECT_EQ(visible.size(), 1u);
}
