/*
 * Runs the commands that create, clone, duplicate, reparent and remove levels, and checks the
 * scene after them, after undo and in several tests after redo. The fixture notes the ids of the
 * live levels and the stored bytes of the composition order beforehand; a refused, failed or
 * undone command has to bring both back wherever a test compares them. New levels are found by
 * comparing id lists, because the commands are not asked which ids they gave out. Failures part
 * way through are staged by overriding the level builder hook.
 */
#include "document/commands/DC_CreateLevelCommand.h"

#include "CellTestSupport.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Kind = AS_DopeSheetUpdateData;
constexpr auto kAll = AS_COVisIdx::kAllLevelsGroup;

class DC_LevelCreation : public CellCommandTest
{
protected:
    // Being in the scene's list is not enough, since an entry can stay there marked as deleted. An
    // id that is not in the list at all also gives false.
    bool IsLive(DopeSheetLevelId id)
    {
        for (std::size_t i = 0; i < m_scene->GetNumberOfLevel(); ++i) {
            const auto& entry = m_scene->GetLevelListElem(i);
            if (entry.GetLevel()->GetLevelId() == id)
                return !entry.IsDeleted();
        }
        return false;
    }
    // Stores the composition order into memory so that two states can be compared byte for byte,
    // which covers whatever the order writes without a comparison for each property.
    std::vector<unsigned char> OrderBytes()
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        m_scene->GetSPCompositionOrder()->Store(store);
        return BytesOf(stream);
    }
    // The ids of the live levels of the scene that the list did not hold.
    std::vector<DopeSheetLevelId> NewLevels(const std::vector<DopeSheetLevelId>& before)
    {
        std::vector<DopeSheetLevelId> added;
        for (std::size_t i = 0; i < m_scene->GetNumberOfLevel(); ++i) {
            const DopeSheetLevelId id = m_scene->GetLevelListElem(i).GetLevel()->GetLevelId();
            // The result follows the order of the scene's level list, which the name check for
            // three new levels relies on. It is empty when nothing was added, so check the size
            // before taking front().
            if (IsLive(id) && std::find(before.begin(), before.end(), id) == before.end())
                added.push_back(id);
        }
        return added;
    }
    // With an empty list to compare against, no live level is filtered out.
    std::vector<DopeSheetLevelId> LiveLevels() { return NewLevels({}); }
    // Gives null when the level is not a drawing level, as the cast fails for other kinds.
    AS_DrawingLevelObj* DrawingLevel(DopeSheetLevelId id)
    {
        return dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id));
    }
};

TEST_F(DC_LevelCreation, ThreeLevelsUnderATakenNameGetUniqueNamesAndUndoRemovesThem)
{
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    const std::vector<unsigned char> order = OrderBytes();
    // "Ink" is already taken by the fixture's level, so numbering starts at 2 and the three new
    // levels become "Ink 2", "Ink 3" and "Ink 4".
    DC_CreateLevelCommand create(m_project.get(), true, 3, UT_String("Ink"), kVectorLevelType, Column(*m_ink), 0,
                                 m_scene->GetId());
    ASSERT_TRUE(Run(create));
    const std::vector<DopeSheetLevelId> added = NewLevels(before);
    ASSERT_EQ(added.size(), 3u);
    std::vector<UT_String> names;
    for (DopeSheetLevelId id : added)
        names.push_back(m_scene->GetLevelPtr(id)->GetLevelName());
    EXPECT_EQ(names, Names({"Ink 2", "Ink 3", "Ink 4"}));
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kLevelsCreated);

    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(NewLevels(before).empty());
    EXPECT_EQ(OrderBytes(), order);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(NewLevels(before).size(), 3u);
}

TEST_F(DC_LevelCreation, RefusedCreationsChangeNothingAndKeepTheHistory)
{
    FileEarlierSteps();
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter handler(&messages);
    struct Case
    {
        const char* name;
        AS_DopeSheetLevelType kind;
    };
    // One case has a valid kind but an empty name, the other a valid name but a kind that does not
    // exist, so each refusal has a single cause.
    for (const Case c : {Case{"", kVectorLevelType}, Case{"Odd", static_cast<AS_DopeSheetLevelType>(42)}}) {
        DC_CreateLevelCommand create(m_project.get(), true, 2, UT_String(c.name), c.kind, Column(*m_ink), 0,
                                     m_scene->GetId());
        EXPECT_FALSE(Run(create));
        EXPECT_EQ(LiveLevels(), before);
        ExpectEarlierStepsKept();
    }
    // The recorder spans both cases, so one message in total means that just one of the two
    // refusals is reported, and as an error.
    ASSERT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_EQ(messages.GetMessages().front().type, UT_MessageHandler::kError);

    // The lists a failed creation is given come back as they were.
    std::vector<DopeSheetLevelId> ids{7};
    std::vector<AS_CommonLevelId> commonIds{AS_CommonLevelId(7)};
    EXPECT_EQ(DC_CreateLevel(m_scene, 3, UT_String("Odd"), static_cast<AS_DopeSheetLevelType>(42), 0, ids, commonIds),
              nullptr);
    EXPECT_EQ(ids, std::vector<DopeSheetLevelId>{7});
    EXPECT_EQ(commonIds, std::vector<AS_CommonLevelId>{AS_CommonLevelId(7)});
    EXPECT_EQ(LiveLevels(), before);
}

// Every kind of element the sheet and the timeline offer comes as a level of its class, with a column of the sheet
// when the kind has one; undo takes it away again.
TEST_F(DC_LevelCreation, EachKindComesAsItsLevelWithAColumnWhenItHasOne)
{
    struct Case
    {
        AS_DopeSheetLevelType kind;
        // A plain function pointer is enough because the lambdas capture nothing. The dynamic_cast
        // in them tests the class of the object that was built, not a kind value it reports about
        // itself.
        bool (*isOfKind)(const AS_DopeSheetLevelObj*);
        bool hasColumn;
    };
    const Case cases[] = {
        {kVectorLevelType,
         [](const AS_DopeSheetLevelObj* l) { return !!dynamic_cast<const AS_VectorGraphicLevelObj*>(l); }, true},
        {kBitmapLevelType, [](const AS_DopeSheetLevelObj* l) { return !!dynamic_cast<const AS_BitmapLevelObj*>(l); },
         true},
        {kSoundLevelType, [](const AS_DopeSheetLevelObj* l) { return !!dynamic_cast<const AS_SoundLevel*>(l); }, true},
        {kPegLevelType, [](const AS_DopeSheetLevelObj* l) { return !!dynamic_cast<const AS_PegLevelObj*>(l); }, false},
        {kCameraLevelType, [](const AS_DopeSheetLevelObj* l) { return !!dynamic_cast<const AS_CameraLevelObj*>(l); },
         false},
        {kMediaLinkLevelType,
         [](const AS_DopeSheetLevelObj* l) { return !!dynamic_cast<const AS_MediaLinkLevelObj*>(l); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        const std::vector<DopeSheetLevelId> before = LiveLevels();
        DC_CreateLevelCommand create(m_project.get(), true, 1, UT_String("Element"), c.kind, Column(*m_ink), 10,
                                     m_scene->GetId());
        ASSERT_TRUE(Run(create));
        const std::vector<DopeSheetLevelId> added = NewLevels(before);
        ASSERT_EQ(added.size(), 1u);
        const AS_DopeSheetLevelObj* level = m_scene->GetLevelPtr(added.front());
        EXPECT_TRUE(c.isOfKind(level));
        // A level without a column has a negative index in the exposure group. Peg and camera
        // levels are the two such cases in the table.
        const AS_COVisIdx column =
            m_scene->GetSPCompositionOrder()->GetVisIdxFromLevelId(AS_COVisIdx::kExposureGroup, added.front());
        EXPECT_EQ(column.GetIndex() >= 0, c.hasColumn);
        // Undoing inside the loop also gives the next kind the same starting scene, with the name
        // "Element" no longer held by a live level.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(LiveLevels(), before);
    }
}

// Creates four levels at once and makes the second or third build fail, by a null result or by an
// exception, so at least one level already exists when the command has to clean up. The level ids,
// the composition order and the earlier history steps must then be as before.
TEST_F(DC_LevelCreation, ACreationThatFailsPartWayLeavesNothingHalfMade)
{
    FileEarlierSteps();
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    const std::vector<unsigned char> order = OrderBytes();
    // Taken before the hook is overridden, so the replacement can still reach the regular builder
    // instead of calling itself.
    const DC_LevelBuilder standard = DC_LevelBuilderHook().Get();
    struct Case
    {
        AS_DopeSheetLevelType kind;
        int failingBuild; // 1-based
        bool throws;
    };
    for (const Case c : {Case{kVectorLevelType, 2, false}, Case{kPegLevelType, 3, false},
                         Case{kVectorLevelType, 3, true}, Case{kPegLevelType, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.failingBuild << " " << c.throws);
        int builds = 0;
        // The override lasts for one pass of the loop, so the next case, and the creation after
        // the loop, start from the regular builder again. It counts calls through a reference to
        // builds, which is declared first and therefore outlives it.
        const UT_Hook<DC_LevelBuilder>::ScopedOverride failing(
            DC_LevelBuilderHook(),
            [&](CDopeSheetObj& scene, AS_DopeSheetLevelType kind, const UT_String& name, DopeSheetLevelId id,
                int duration) -> AS_DopeSheetLevelObj* {
                // With failingBuild 3, calls 1 and 2 build real levels and call 3 fails.
                if (++builds < c.failingBuild)
                    return standard(scene, kind, name, id, duration);
                if (c.throws)
                    throw std::runtime_error("no room for another level");
                return nullptr;
            });
        DC_CreateLevelCommand create(m_project.get(), true, 4, UT_String("Ink"), c.kind, Column(*m_ink), 10,
                                     m_scene->GetId());
        if (c.throws)
            EXPECT_THROW(Run(create), std::runtime_error);
        else
            EXPECT_FALSE(Run(create));
        // An equal count shows that the command stopped at the failure and did not try the
        // remaining levels.
        EXPECT_EQ(builds, c.failingBuild);
        EXPECT_EQ(LiveLevels(), before);
        EXPECT_EQ(OrderBytes(), order);
        ExpectEarlierStepsKept();
    }
    // The names the failed attempts took are free again.
    DC_CreateLevelCommand create(m_project.get(), true, 1, UT_String("Ink"), kVectorLevelType, Column(*m_ink), 0,
                                 m_scene->GetId());
    ASSERT_TRUE(Run(create));
    const std::vector<DopeSheetLevelId> added = NewLevels(before);
    ASSERT_EQ(added.size(), 1u);
    // A name still held by a half-made level would push this one on to a higher number.
    EXPECT_EQ(m_scene->GetLevelPtr(added.front())->GetLevelName(), UT_String("Ink 2"));
}

TEST_F(DC_LevelCreation, APegCreatedWithReparentingTakesTheLevelUnderItAndUndoRestoresTheOrder)
{
    const std::vector<unsigned char> order = OrderBytes();
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    DC_CreateLevelReparentCommand create(m_project.get(), true, UT_String("Peg"), kPegLevelType, Column(*m_ink), 10,
                                         Select(*m_ink, 0, 0), m_scene->GetId());
    ASSERT_TRUE(Run(create));
    const std::vector<DopeSheetLevelId> added = NewLevels(before);
    ASSERT_EQ(added.size(), 1u);
    AS_SPCompositionOrder& co = *m_scene->GetSPCompositionOrder();
    // Both indices are looked up after the command, as positions in the order may shift when the
    // peg is put in. Equality means that the ink level now hangs directly under the new peg.
    EXPECT_EQ(co.GetParentIdxOfLevel(m_ink->GetLevelId()), co.GetIdxFromLevelId(added.front()));
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(NewLevels(before).empty());
    EXPECT_EQ(OrderBytes(), order);
}

// A duration of 10 covers frames 0 to 9, so every function must have exactly two keys, the first
// at 0 and the last at 9. The same keys must survive undo and redo, and also a store and load.
TEST_F(DC_LevelCreation, ANewPegEndsEveryFunctionOnItsLastFrameThroughUndoAndRedo)
{
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    DC_CreateLevelCommand create(m_project.get(), true, 1, UT_String("Peg"), kPegLevelType, Column(*m_ink), 10,
                                 m_scene->GetId());
    ASSERT_TRUE(Run(create));
    const std::vector<DopeSheetLevelId> added = NewLevels(before);
    ASSERT_EQ(added.size(), 1u);
    auto* peg = dynamic_cast<AS_PegLevelObj*>(m_scene->GetLevelPtr(added.front()));
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->GetPegDuration(), 10);
    // Kept as a copy, so it can still be compared after the undo has taken the peg away.
    const auto keys = PegFunctionKeys(*peg->GetPegCommon());
    for (const auto& function : keys) {
        ASSERT_EQ(function.size(), 2u);
        EXPECT_EQ(function.front().first, 0);
        EXPECT_EQ(function.back().first, 9);
    }

    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Redo());
    // Looked up again by id, because the pointer from before the undo need not be the object that
    // redo brings back.
    peg = dynamic_cast<AS_PegLevelObj*>(m_scene->GetLevelPtr(added.front()));
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(PegFunctionKeys(*peg->GetPegCommon()), keys);
    std::unique_ptr<AS_PegLevelObj> const loaded = RoundTripObject(*peg);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(PegFunctionKeys(*loaded->GetPegCommon()), keys);
}

TEST_F(DC_LevelCreation, ACloneSharesDrawingsAndADuplicateDoesNot)
{
    DC_CloneLevelCommand clone(m_project.get(), true, Select(*m_ink, 0, 0), m_scene->GetId(), m_ink->GetLevelId());
    DC_DuplicateLevelCommand duplicate(m_project.get(), true, Select(*m_ink, 0, 0), m_scene->GetId(),
                                       m_ink->GetLevelId());
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    ASSERT_TRUE(Run(clone));
    // Only the clone has been run at this point, so the single new id is the clone's. The
    // duplicate's id is found later by erasing this one from the list, without relying on the
    // order of the two.
    const DopeSheetLevelId cloneId = NewLevels(before).front();
    ASSERT_TRUE(Run(duplicate));
    std::vector<DopeSheetLevelId> added = NewLevels(before);
    added.erase(std::find(added.begin(), added.end(), cloneId));
    const DopeSheetLevelId duplicateId = added.front();

    // The rename is made through the ink level. The clone shares its drawings and shows "one" in
    // frames 0 and 1, while the duplicate has its own and still shows "1".
    m_ink->GetDrawing(UT_String("1"))->Rename(UT_String("one"));
    EXPECT_EQ(Exposed(*DrawingLevel(cloneId)), Names({"one", "one", "2", "-", "3"}));
    EXPECT_EQ(Exposed(*DrawingLevel(duplicateId)), Names({"1", "1", "2", "-", "3"}));
    EXPECT_EQ(m_scene->GetLevelPtr(cloneId)->GetCommonLevelId(), m_ink->GetCommonLevelId());

    // One undo for each of the two commands.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(NewLevels(before).empty());
}

TEST_F(DC_LevelCreation, RemovingTwoClonesTogetherBringsThemBackSharingOneSetOfDrawings)
{
    DopeSheetLevelId cloneId = kNoLevelId;
    ASSERT_TRUE(DC_CloneLevel(m_scene, m_ink->GetLevelId(), cloneId, true));
    const std::vector<unsigned char> order = OrderBytes();
    const DopeSheetLevelId inkId = m_ink->GetLevelId();
    DC_RemoveLevelCommand remove(m_project.get(), true, m_scene->GetId(), {inkId, cloneId});
    // Drops the notifications of the setup, so the comparison below sees those of the removal
    // alone, with the announcement before the removal itself.
    m_recorder.kinds.clear();
    ASSERT_TRUE(Run(remove));
    EXPECT_EQ(m_recorder.kinds, (std::vector<int>{Kind::kLevelsAboutToBeRemoved, Kind::kLevelsRemoved}));
    EXPECT_FALSE(IsLive(inkId));
    EXPECT_FALSE(IsLive(cloneId));

    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(IsLive(inkId));
    ASSERT_TRUE(IsLive(cloneId));
    EXPECT_EQ(OrderBytes(), order);
    AS_DrawingLevelObj* ink = DrawingLevel(inkId);
    AS_DrawingLevelObj* clone = DrawingLevel(cloneId);
    EXPECT_EQ(Exposed(*ink), Names({"1", "1", "2", "-", "3"}));
    // Compares pointers: after the undo both levels must use the very same drawings object, not
    // two equal copies.
    EXPECT_EQ(ink->GetCommonDrawing(), clone->GetCommonDrawing());
    ASSERT_TRUE(History().Redo());
    EXPECT_FALSE(IsLive(inkId));
}

TEST_F(DC_LevelCreation, RemovingOneOfTwoClonesListsNoCommonIdAndUndoSharesTheSurvivor)
{
    DopeSheetLevelId cloneId = kNoLevelId;
    ASSERT_TRUE(DC_CloneLevel(m_scene, m_ink->GetLevelId(), cloneId, true));
    struct Lister : AS_DopeSheetObserverInterface
    {
        void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override
        {
            if (data.m_kind == Kind::kLevelsAboutToBeRemoved)
                commonIds = data.m_commonLevelIds;
        }
        // Starts with a dummy id, so an empty list at the end proves that the notification arrived
        // and carried no ids. Had it started empty, a missing notification would pass too.
        std::vector<AS_CommonLevelId> commonIds{AS_CommonLevelId(1)};
    } lister;
    Proxy().AttachObserver(&lister);
    DC_RemoveLevelCommand remove(m_project.get(), true, m_scene->GetId(), {cloneId});
    ASSERT_TRUE(Run(remove));
    // The observer is a local object and must be detached before it goes out of scope.
    Proxy().DetachObserver(&lister);
    // The ink level still uses the clone's common id, so removing the clone alone leaves no common
    // id without a level.
    EXPECT_TRUE(lister.commonIds.empty());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingLevel(cloneId)->GetCommonDrawing(), m_ink->GetCommonDrawing());
}

TEST_F(DC_LevelCreation, CommonIdsOfTwoClonesAndAThirdLevelAreTwo)
{
    DopeSheetLevelId cloneId = kNoLevelId;
    ASSERT_TRUE(DC_CloneLevel(m_scene, m_ink->GetLevelId(), cloneId, false));
    std::vector<AS_CommonLevelId> ids;
    // Four level ids give two common ids: the clone repeats the ink level's id and is listed once,
    // and 999999 matches no level and is skipped. The result keeps the order in which the ids
    // first turn up.
    DC_BuildCommonLevelIds(*m_scene, {m_ink->GetLevelId(), cloneId, m_paint->GetLevelId(), 999999}, ids);
    EXPECT_EQ(ids, (std::vector<AS_CommonLevelId>{m_ink->GetCommonLevelId(), m_paint->GetCommonLevelId()}));
}

} // namespace
