/*
 * Exercises the cache VS_CanvasObjManager, which keys shaders by an id and a scale and hands out
 * shared references to them. The tests fill it with stub shaders that draw nothing but count how
 * many are alive or report a chosen size, so that lookup, eviction and release can be seen from
 * outside. A local cache keeps a test independent of others; the bitmap hook test needs the shared
 * Instance() and removes its entry again. The last suite takes a cursor from the change log,
 * applies one change and compares what is reported since.
 */
#include "graphics/canvas/VS_CanvasObjManager.h"

#include "graphics/imagefile/VS_QDTBitmapHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Raises a counter on construction and lowers it on destruction, which shows when the last
// reference to a shader went. The int behind the pointer has to outlive the shader.
class CountedShader : public VS_Shader
{
public:
    explicit CountedShader(int* live) : m_live(live) { ++*m_live; }
    ~CountedShader() override { --*m_live; }
    void Draw(VS_Canvas*, VS_ColorTransform*, bool, VS_Vector const&, VS_Vector const&, unsigned char) override {}
    int UsedMemory() const override { return 0; }

private:
    int* m_live;
};

struct LookupCase
{
    char const* name;
    float scales[2];
    float scale;
    // Acts as a ratio and not as a distance: from scale 2 the entry at 1 is off by a factor of 2,
    // which tolerance 2 admits and 1.5 refuses, although the distance is just 1. Tolerance 1
    // leaves exact matches only.
    float tolerance;
    int expected; // index into scales, or -1 for none
};

class CanvasObjLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(CanvasObjLookup, FindsTheExactOrNearestScaleWithinTolerance)
{
    int live = 0; // outlives the cache, whose shaders count down on it
    VS_CanvasObjManager cache;
    SmPtr<VS_Shader> const shaders[] = {SmPtr<VS_Shader>(new CountedShader(&live)),
                                        SmPtr<VS_Shader>(new CountedShader(&live))};
    LookupCase const& c = GetParam();
    cache.AddCanvasObj(7, shaders[0], c.scales[0]);
    cache.AddCanvasObj(7, shaders[1], c.scales[1]);
    // Entries of a neighbouring id never answer.
    cache.AddCanvasObj(8, SmPtr<VS_Shader>(new CountedShader(&live)), c.scale);
    // Ids 6 and 8 enclose 7 and carry the very scale looked up, so a search that ran past the
    // entries of 7 on either side would hit an exact match and fail the case.
    cache.AddCanvasObj(6, SmPtr<VS_Shader>(new CountedShader(&live)), c.scale);

    VS_Shader const* found = cache.GetCanvasObj(7, c.scale, c.tolerance).Get();
    EXPECT_EQ(found, c.expected < 0 ? nullptr : shaders[c.expected].Get());
}

// Among entries within tolerance the smaller distance wins, not the smaller ratio: for 2 between
// 1.5 and 2.5 both distances are 0.5, and the lower scale is kept although 2.5 is nearer by ratio
// (1.25 against 1.33). Scale 0 has no ratio to another scale, so it matches just itself. The case
// names become test names and have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(VS_CanvasObjManager, CanvasObjLookup,
                         ::testing::Values(LookupCase{"NearerOfTwoWithinTolerance", {1.0f, 4.0f}, 2.0f, 2.0f, 0},
                                           LookupCase{"NoneWithinTightTolerance", {1.0f, 4.0f}, 2.0f, 1.5f, -1},
                                           LookupCase{"ExactWithToleranceOne", {1.0f, 4.0f}, 4.0f, 1.0f, 1},
                                           LookupCase{"TieKeepsTheLowerScale", {1.5f, 2.5f}, 2.0f, 2.0f, 0},
                                           LookupCase{"ScaleZeroFindsOnlyScaleZero", {0.0f, 0.5f}, 0.0f, 2.0f, 0},
                                           LookupCase{"ScaleZeroMissingFindsNothing", {0.25f, 0.5f}, 0.0f, 2.0f, -1}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(VS_CanvasObjManager, AddingAnExistingKeyKeepsTheFirstShader)
{
    int live = 0; // outlives the cache, whose shaders count down on it
    VS_CanvasObjManager cache;
    SmPtr<VS_Shader> const first(new CountedShader(&live));
    EXPECT_TRUE(cache.AddCanvasObj(7, first, 1.0f));
    // The refused shader belongs to the temporary SmPtr alone and dies at the end of this
    // statement, which is why one shader is left alive below.
    EXPECT_FALSE(cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 1.0f));
    EXPECT_EQ(cache.GetCanvasObj(7, 1.0f, 1.0f).Get(), first.Get());
    EXPECT_EQ(live, 1);
}

TEST(VS_CanvasObjManager, DestroyAllRemovesEveryScaleOfTheIdAndReleasesIt)
{
    int live = 0;
    {
        VS_CanvasObjManager cache;
        cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 0.0f);
        cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 3.0f);
        cache.AddCanvasObj(8, SmPtr<VS_Shader>(new CountedShader(&live)), 0.0f);
        // Takes a second reference to the shader at scale 3 before the removal. With the one of id
        // 8 it makes the two still alive, while the shader at scale 0 dies with its entry.
        SmPtr<VS_Shader> const held = cache.GetCanvasObj(7, 3.0f, 1.0f);
        cache.DestroyAllCanvasObj(7);
        EXPECT_EQ(cache.GetSize(), 1u);
        EXPECT_FALSE(cache.GetCanvasObj(7, 0.0f, 2.0f).IsValid());
        // A caller's reference keeps its drawable alive after the cache let go.
        EXPECT_EQ(live, 2);
        EXPECT_TRUE(held.IsValid());
    }
    EXPECT_EQ(live, 0);
}

TEST(VS_CanvasObjManager, IdsCountUpFromOne)
{
    VS_CanvasObjManager cache;
    EXPECT_EQ(cache.GetUniqueId(), 1u);
    EXPECT_EQ(cache.GetUniqueId(), 2u);
    EXPECT_EQ(cache.GetUniqueId(), 3u);
    VS_CanvasObjId const a = VS_CanvasObjManager::Instance()->GetUniqueId();
    EXPECT_GT(VS_CanvasObjManager::Instance()->GetUniqueId(), a);
    EXPECT_EQ(VS_CanvasObjManager::Instance(), VS_CanvasObjManager::Instance());
}

// A drawable of a given size that can be marked dirty, as recorded layers are.
class SizedShader : public VS_Shader
{
public:
    SizedShader(int bytes, int* live) : m_bytes(bytes), m_live(live) { ++*m_live; }
    ~SizedShader() override { --*m_live; }
    void Draw(VS_Canvas*, VS_ColorTransform*, bool, VS_Vector const&, VS_Vector const&, unsigned char) override {}
    int UsedMemory() const override { return IsDirty() ? 0 : m_bytes; }

private:
    int m_bytes;
    int* m_live;
};

TEST(VS_CanvasObjManager, ScaledEntriesBeyondTheBudgetGoLeastRecentlyUsedFirst)
{
    int live = 0;
    {
        VS_CanvasObjManager cache;
        // Three scaled entries of 100 fill this exactly and may stay; going over the budget, not
        // reaching it, starts eviction.
        cache.SetScaledMemoryBudget(300);
        // Shaders of scale 0 are not rebuilt by their producers: they never count and never go.
        cache.AddCanvasObj(1, SmPtr<VS_Shader>(new SizedShader(1000, &live)), 0.0f);
        cache.AddCanvasObj(2, SmPtr<VS_Shader>(new SizedShader(100, &live)), 1.0f);
        cache.AddCanvasObj(2, SmPtr<VS_Shader>(new SizedShader(100, &live)), 2.0f);
        cache.AddCanvasObj(3, SmPtr<VS_Shader>(new SizedShader(100, &live)), 1.0f);
        EXPECT_EQ(cache.GetScaledMemory(), 300);
        // Using (2, 1.0) makes (2, 2.0) the least recently used.
        EXPECT_TRUE(cache.GetCanvasObj(2, 1.0f, 1.0f).IsValid());
        // Takes the scaled total to 400, so one entry of 100 has to go. Left are (1, 0), (2, 1),
        // (3, 1) and (3, 4), the four alive below.
        cache.AddCanvasObj(3, SmPtr<VS_Shader>(new SizedShader(100, &live)), 4.0f);
        EXPECT_FALSE(cache.GetCanvasObj(2, 2.0f, 1.0f).IsValid());
        EXPECT_TRUE(cache.GetCanvasObj(2, 1.0f, 1.0f).IsValid());
        EXPECT_TRUE(cache.GetCanvasObj(3, 4.0f, 1.0f).IsValid());
        EXPECT_TRUE(cache.GetCanvasObj(1, 0.0f, 2.0f).IsValid());
        EXPECT_EQ(cache.GetScaledMemory(), 300);
        EXPECT_EQ(live, 4);

        // Zooming through many scales keeps the memory within the budget.
        for (int step = 0; step < 50; ++step)
            cache.AddCanvasObj(4, SmPtr<VS_Shader>(new SizedShader(100, &live)), 1.0f + step);
        // Of the fifty entries the last three fit into 300; with the unscaled shader of id 1 that
        // makes four alive again.
        EXPECT_LE(cache.GetScaledMemory(), 300);
        EXPECT_EQ(live, 4);

        // A drawable that grows past the budget on its own stays: its producer is drawing it.
        cache.AddCanvasObj(5, SmPtr<VS_Shader>(new SizedShader(5000, &live)), 1.0f);
        EXPECT_TRUE(cache.GetCanvasObj(5, 1.0f, 1.0f).IsValid());
        EXPECT_EQ(cache.GetScaledMemory(), 5000);
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}

TEST(VS_CanvasObjManager, DirtyEntriesStayFindableAndEmpty)
{
    int live = 0; // outlives the cache, whose shaders count down on it
    VS_CanvasObjManager cache;
    cache.AddCanvasObj(7, SmPtr<VS_Shader>(new SizedShader(100, &live)), 1.0f);
    cache.AddCanvasObj(7, SmPtr<VS_Shader>(new SizedShader(100, &live)), 2.0f);
    cache.AddCanvasObj(8, SmPtr<VS_Shader>(new SizedShader(100, &live)), 1.0f);
    cache.MarkAllCanvasObjAsDirty(7);
    // Looking up scale 1 replaces its 100 by 0. The dirty entry at scale 2 is not looked up and
    // still counts with its old 100, which with the 100 of id 8 gives the 200 expected below.
    SmPtr<VS_Shader> const found = cache.GetCanvasObj(7, 1.0f, 1.0f);
    ASSERT_TRUE(found.IsValid());
    EXPECT_TRUE(found->IsDirty());
    EXPECT_FALSE(cache.GetCanvasObj(8, 1.0f, 1.0f)->IsDirty());
    // A lookup measures the emptied drawable again.
    EXPECT_EQ(cache.GetScaledMemory(), 200);
    cache.MarkAllCanvasObjColorsDirty();
    EXPECT_TRUE(cache.GetCanvasObj(8, 1.0f, 1.0f)->IsColorDirty());
}

TEST(VS_CanvasObjManager, ABitmapHookDirtiesItsEntriesWhenThePictureChangesOrGoes)
{
    VS_CanvasObjManager* const cache = VS_CanvasObjManager::Instance();
    int live = 0;
    auto hook = std::make_unique<VS_QDTBitmapHook>();
    VS_CanvasObjId const id = hook->GetCanvasObjId();
    cache->AddCanvasObj(id, SmPtr<VS_Shader>(new SizedShader(10, &live)), 0.0f);
    EXPECT_FALSE(cache->GetCanvasObj(id, 0.0f, 2.0f)->IsDirty());
    hook->NotifyChange();
    EXPECT_TRUE(cache->GetCanvasObj(id, 0.0f, 2.0f)->IsDirty());
    // Takes back the mark set by NotifyChange, so that the next dirty state can come from the
    // hook's destruction alone.
    cache->GetCanvasObj(id, 0.0f, 2.0f)->SetDirty(false);
    hook.reset();
    EXPECT_TRUE(cache->GetCanvasObj(id, 0.0f, 2.0f)->IsDirty()) << "the entry is marked, not removed";
    // The shared cache outlives this test. Left in it, the shader would later count down on a
    // local that is gone.
    cache->RemoveCanvasObj(id);
    EXPECT_EQ(live, 0);
}

} // namespace

namespace {

struct ChangeCase
{
    char const* name;
    // Done to a cache holding ids 7 (at scales 1 and 2) and 8 (at scale 1), after the cursor was taken.
    std::function<void(VS_CanvasObjManager&)> change;
    // The ids the log answers, or none when it answers that every entry may have changed.
    bool answers;
    // Compared in order and with repeats: removing id 7 gives {7, 7}, one for each of its two
    // scales. Not read when answers is false.
    std::vector<VS_CanvasObjId> ids;
};

class CanvasObjChangeLog : public ::testing::TestWithParam<ChangeCase>
{
};

} // namespace

TEST_P(CanvasObjChangeLog, TellsWhichIdsChangedSinceTheCursor)
{
    int live = 0;
    VS_CanvasObjManager cache;
    cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 1.0f);
    cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 2.0f);
    cache.AddCanvasObj(8, SmPtr<VS_Shader>(new CountedShader(&live)), 1.0f);
    uint64_t cursor = 0;
    std::vector<VS_CanvasObjId> ids;
    // The call answers false but still moves the cursor to the end of the log, so the three
    // entries added above are not reported along with the change under test.
    EXPECT_FALSE(cache.ChangesSince(cursor, ids)) << "a first cursor lies before the log";
    ids.clear();
    GetParam().change(cache);
    EXPECT_EQ(cache.ChangesSince(cursor, ids), GetParam().answers);
    if (GetParam().answers)
        EXPECT_EQ(ids, GetParam().ids);
    ids.clear();
    EXPECT_TRUE(cache.ChangesSince(cursor, ids)) << "the cursor moved to the log's end";
    EXPECT_TRUE(ids.empty());
}

// An entry is logged even when its shader is null, while a refused add is not. The eviction case
// needs a budget of -1 because CountedShader reports 0 bytes, and a total of 0 would not exceed a
// budget of 0. Changes to the whole cache name no ids: the log answers false, and a reader has to
// take all entries as changed.
INSTANTIATE_TEST_SUITE_P(
    VS_CanvasObjManager, CanvasObjChangeLog,
    ::testing::Values(
        ChangeCase{"LookUpsChangeNothing",
                   [](VS_CanvasObjManager& cache) {
                       cache.GetCanvasObj(7, 1.0f, 1.0f);
                       cache.GetCanvasObj(9, 1.0f, 3.0f);
                   },
                   true,
                   {}},
        ChangeCase{"AnAddedEntry",
                   [](VS_CanvasObjManager& cache) { cache.AddCanvasObj(9, SmPtr<VS_Shader>(), 1.0f); },
                   true,
                   {9}},
        ChangeCase{"AnEntryAddedUnderAKeyTakenChangesNothing",
                   [](VS_CanvasObjManager& cache) { cache.AddCanvasObj(7, SmPtr<VS_Shader>(), 1.0f); },
                   true,
                   {}},
        ChangeCase{
            "EveryEntryOfAnIdRemoved", [](VS_CanvasObjManager& cache) { cache.DestroyAllCanvasObj(7); }, true, {7, 7}},
        ChangeCase{"AnIdMarkedDirty", [](VS_CanvasObjManager& cache) { cache.MarkAllCanvasObjAsDirty(8); }, true, {8}},
        ChangeCase{"TheColoursOfAnIdMarkedDirty",
                   [](VS_CanvasObjManager& cache) { cache.MarkAllCanvasObjColorsDirty(8); },
                   true,
                   {8}},
        ChangeCase{"AChangeItsHolderNotes", [](VS_CanvasObjManager& cache) { cache.NoteChanged(8); }, true, {8}},
        ChangeCase{
            "AnEntryEvicted", [](VS_CanvasObjManager& cache) { cache.SetScaledMemoryBudget(-1); }, true, {7, 7, 8}},
        ChangeCase{
            "EveryEntryMarkedDirty", [](VS_CanvasObjManager& cache) { cache.MarkAllCanvasObjAsDirty(); }, false, {}},
        ChangeCase{"EveryEntrysColoursMarkedDirty",
                   [](VS_CanvasObjManager& cache) { cache.MarkAllCanvasObjColorsDirty(); },
                   false,
                   {}},
        ChangeCase{"TexturesLetGo", [](VS_CanvasObjManager& cache) { cache.FlushAllTextures(); }, false, {}},
        ChangeCase{"MoreChangesThanTheLogHolds",
                   [](VS_CanvasObjManager& cache) {
                       // Runs 2 * s_keptChanges + 1 times, so the cursor taken before the loop
                       // lies further back than the log reaches and the ids in between can no
                       // longer be told.
                       for (std::size_t i = 0; i <= 2 * VS_CanvasObjManager::s_keptChanges; ++i)
                           cache.NoteChanged(8);
                   },
                   false,
                   {}}),
    [](auto const& info) { return std::string(info.param.name); });
