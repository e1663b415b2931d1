/*
 * Runs the commands that create effect levels, add colour transform keys, replace channel
 * functions and change effect timing, and checks each result through undo and redo. Most tests
 * create a level through the real creation command and then edit it by its id. Channel functions
 * are compared by their serialized bytes, so an undo has to restore them exactly, not just
 * roughly. Two listeners run alongside: the recorder notes scene notifications and a counter notes
 * settings updates. Commands that are refused must leave levels, history and counter as they were.
 */
#include "document/commands/DC_EffectCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/motion/CInterpolation.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/FX_Factory.h"

#include <algorithm>
#include <array>

namespace {

using Kind = AS_DopeSheetUpdateData;
using Row = FX_ColorTransform::Row;
using Functions = std::array<std::vector<unsigned char>, 8>;

// Counts updates without looking at their data, which is enough to tell how often a command has
// informed the settings observers.
struct SettingsCounter : SPO_SettingsObserverInterface
{
    void OnUpdateSPSettings(const SPO_SettingsUpdateData&) override { ++updates; }
    int updates = 0;
};

// Adds a settings manager and its observer to the command fixture, plus helpers that find levels
// by id and turn functions into bytes.
class DC_EffectCommands : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        m_scene = m_project->GetCurrentDopeSheet();
        m_settings.AttachObserver(&m_counter);
    }
    void TearDown() override
    {
        // The counter is declared after the manager and so is destroyed before it; detaching here
        // keeps the manager from holding a pointer to a destroyed observer.
        m_settings.DetachObserver(&m_counter);
        CommandTest::TearDown();
    }

    // The effect levels and parameter levels the command makes, in creation order.
    std::vector<DopeSheetLevelId> Create(int count, FX_Factory::FXType type, const char* name = "Tint")
    {
        // The new ids are found by comparing the live levels before and after the run, so the
        // result follows the order of the level list.
        const std::vector<DopeSheetLevelId> before = LiveLevels();
        DC_CreateEffectCommand create(m_project.get(), true, UT_String(name), count, type, AS_COVisIdx(),
                                      m_scene->GetId());
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
        // refused creation the result is empty, so tests should check its size or expect front()
        // to fail.
        EXPECT_TRUE(Run(create));
        std::vector<DopeSheetLevelId> made;
        for (DopeSheetLevelId id : LiveLevels())
            if (std::find(before.begin(), before.end(), id) == before.end())
                made.push_back(id);
        return made;
    }
    std::vector<DopeSheetLevelId> LiveLevels() const
    {
        std::vector<DopeSheetLevelId> ids;
        // Entries marked as deleted still take up a place in the level list, so they are skipped;
        // otherwise an undone creation would still look alive.
        for (std::size_t i = 0; i < m_scene->GetNumberOfLevel(); ++i)
            if (!m_scene->GetLevelListElem(i).IsDeleted())
                ids.push_back(m_scene->GetLevelListElem(i).GetLevel()->GetLevelId());
        return ids;
    }
    // Gives null when the level found is not an effect level, so it can be used both to fetch an
    // effect and to test for one.
    AS_EffectLevel* Effect(DopeSheetLevelId id) const
    {
        return dynamic_cast<AS_EffectLevel*>(m_scene->GetLevelPtr(id));
    }
    // Dereferences the cast result directly, so the id must belong to a live level whose effect is
    // a colour transform. The transform is looked up anew on each call, which matters after
    // commands that replace its functions.
    FX_ColorTransform& Transform(DopeSheetLevelId id) const
    {
        return *dynamic_cast<FX_ColorTransform*>(Effect(id)->GetEffect());
    }
    // Serializing covers everything a function stores, so equal bytes are a stricter test than
    // comparing values at a few frames.
    static std::vector<unsigned char> Bytes(const CFunctionBase* function)
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.StoreObject(function);
        return BytesOf(stream);
    }
    // Relies on the rows being numbered 0 to 7, so that a row's number is also its place in the
    // array.
    static Functions AllBytes(const FX_ColorTransform& transform)
    {
        Functions all;
        for (int row = 0; row < 8; ++row)
            all[std::size_t(row)] = Bytes(transform.GetFunction(Row(row)));
        return all;
    }

    CDopeSheetObj* m_scene = nullptr;
    SPO_SettingsMgr m_settings{nullptr};
    SettingsCounter m_counter;
};

TEST_F(DC_EffectCommands, ThreeColourTransformsFromOneNameGetUniqueNamesAndUndoRemovesThemAll)
{
    const std::vector<DopeSheetLevelId> made = Create(3, FX_Factory::kColorTransform);
    ASSERT_EQ(made.size(), 3u);
    std::vector<UT_String> names;
    for (DopeSheetLevelId id : made) {
        ASSERT_NE(Effect(id), nullptr);
        names.push_back(Effect(id)->GetLevelName());
    }
    // The first level keeps the requested name, and the count in the suffix starts at 2.
    EXPECT_EQ(names, (std::vector<UT_String>{UT_String("Tint"), UT_String("Tint 2"), UT_String("Tint 3")}));
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kLevelsCreated);

    ASSERT_TRUE(History().Undo());
    const std::vector<DopeSheetLevelId> live = LiveLevels();
    for (DopeSheetLevelId id : made)
        EXPECT_EQ(std::count(live.begin(), live.end(), id), 0);
    ASSERT_TRUE(History().Redo());
    // The level is found under the id it had before the undo, so redo must not hand out new ids.
    EXPECT_NE(Effect(made.back()), nullptr);
}

TEST_F(DC_EffectCommands, EachClipEffectGetsItsParameterLevelAsAVisibleChild)
{
    const std::vector<DopeSheetLevelId> made = Create(2, FX_Factory::kClipEffect, "Mask");
    ASSERT_EQ(made.size(), 4u); // effect, parameter, effect, parameter
    const AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
    // Steps by two because the ids come in pairs: the effect at i and its parameter level at i +
    // 1.
    for (std::size_t i = 0; i < made.size(); i += 2) {
        ASSERT_NE(Effect(made[i]), nullptr);
        ASSERT_NE(dynamic_cast<AS_ParamGroupLevel*>(m_scene->GetLevelPtr(made[i + 1])), nullptr);
        const int parameter = order.GetIdxFromLevelId(made[i + 1]);
        EXPECT_EQ(order.GetParentIdx(parameter), order.GetIdxFromLevelId(made[i]));
        EXPECT_TRUE(order.IsSceneVisible(parameter));
    }
    ASSERT_TRUE(History().Undo());
    // An index of -1 means the level is not in the composition order, so the undo has to clean up
    // the order as well as the levels.
    for (DopeSheetLevelId id : made)
        EXPECT_EQ(m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(id), -1);
}

TEST_F(DC_EffectCommands, RefusedCreationsMakeNothingAndKeepTheHistory)
{
    FileEarlierSteps();
    const std::vector<DopeSheetLevelId> before = LiveLevels();
    // An empty name is one reason to refuse; the next command has a valid name but an effect type
    // of 3, which is refused too.
    DC_CreateEffectCommand unnamed(m_project.get(), true, UT_String(), 1, FX_Factory::kColorTransform, AS_COVisIdx(),
                                   m_scene->GetId());
    DC_CreateEffectCommand unknown(m_project.get(), true, UT_String("Odd"), 2, 3, AS_COVisIdx(), m_scene->GetId());
    EXPECT_FALSE(Run(unnamed));
    EXPECT_FALSE(Run(unknown));
    EXPECT_EQ(LiveLevels(), before);
    ExpectEarlierStepsKept();
}

TEST_F(DC_EffectCommands, AKeyFrameAddedAndUndoneGoesAgainAndEveryoneIsTold)
{
    const DopeSheetLevelId level = Create(1, FX_Factory::kColorTransform).front();
    // Clears the notification from creating the level, so the list at the end holds only those of
    // the key commands.
    m_recorder.kinds.clear();
    DC_AddColorTransformPointCommand add(m_project.get(), &m_settings, level, 7, m_scene->GetId());
    ASSERT_TRUE(Run(add));
    // One command sets a key on all eight rows. GetKeyPointNumber gives the key's index, or -1
    // when the frame has none, so 0 or more means the key exists.
    for (int row = 0; row < 8; ++row)
        EXPECT_GE(Transform(level).GetFunction(Row(row))->GetKeyPointNumber(7), 0) << row;
    ASSERT_TRUE(History().Undo());
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(Transform(level).GetFunction(Row(row))->GetKeyPointNumber(7), -1) << row;
    ASSERT_TRUE(History().Redo());
    EXPECT_GE(Transform(level).GetFunction(Row::kRedAdd)->GetKeyPointNumber(7), 0);
    // Running, undoing and redoing each send one update, which makes three for the settings and
    // three for the scene.
    EXPECT_EQ(m_counter.updates, 3);
    EXPECT_EQ(m_recorder.kinds, (std::vector<int>(3, Kind::kColorTransformPointChanged)));
}

TEST_F(DC_EffectCommands, AChannelValueAtAKeyMovesItAndUndoPutsBackTheFunction)
{
    const DopeSheetLevelId level = Create(1, FX_Factory::kColorTransform).front();
    // A start other than 0 shows that the command converts scene frames to function frames: 29 -
    // 10 = 19.
    Effect(level)->SetStartFrame(10);
    const Functions before = AllBytes(Transform(level));
    CInterpolation& green = *Transform(level).GetFunction(Row::kGreenAdd);
    // Frame 29 is the function's last key (19) counted from the level's start.
    DC_UpdateColorTransformCommand::FunctionWithInfo atKey(29, 64.0, green);
    DC_UpdateColorTransformCommand change(m_project.get(), level, kCTGreenAdditive, atKey, m_scene->GetId());
    ASSERT_TRUE(Run(change));
    // Fetches the function again instead of using green, because the command may have put another
    // object in its place.
    EXPECT_DOUBLE_EQ(Transform(level).GetFunction(Row::kGreenAdd)->ValueAt(19), 64.0);
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kColorTransformUpdated);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(AllBytes(Transform(level)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_DOUBLE_EQ(Transform(level).GetFunction(Row::kGreenAdd)->ValueAt(19), 64.0);
}

TEST_F(DC_EffectCommands, AChannelValueWhereNoKeyIsInstallsAnUnchangedCopy)
{
    const DopeSheetLevelId level = Create(1, FX_Factory::kColorTransform).front();
    CInterpolation ramp(0, 0.0, 19, 190.0);
    // Frame -1 matches no key, so the value 0.0 is not applied and the ramp is installed as it is.
    DC_UpdateColorTransformCommand install(m_project.get(), level, kCTRedAdditive,
                                           DC_UpdateColorTransformCommand::FunctionWithInfo(-1, 0.0, ramp),
                                           m_scene->GetId());
    ASSERT_TRUE(Run(install));
    const std::vector<unsigned char> installed = Bytes(Transform(level).GetFunction(Row::kRedAdd));
    EXPECT_EQ(installed, Bytes(&ramp));

    // The ramp has keys only at frames 0 and 19. Frame 5 lies between them, so the value 99 must
    // not show up in the installed function.
    DC_UpdateColorTransformCommand between(m_project.get(), level, kCTRedAdditive,
                                           DC_UpdateColorTransformCommand::FunctionWithInfo(5, 99.0, ramp),
                                           m_scene->GetId());
    ASSERT_TRUE(Run(between));
    EXPECT_EQ(Bytes(Transform(level).GetFunction(Row::kRedAdd)), installed);
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    // Two undos are needed as both commands were filed, even though the second changed no bytes.
    // The value at 19 then goes from 190 back to the original 0.
    EXPECT_DOUBLE_EQ(Transform(level).GetFunction(Row::kRedAdd)->ValueAt(19), 0.0);
}

TEST_F(DC_EffectCommands, ANewDurationRescalesAllChannelsAndUndoPutsBackTheExactFunctions)
{
    const DopeSheetLevelId level = Create(1, FX_Factory::kColorTransform).front();
    // Adds a key at frame 7 to every row, so the rescaling has an inner key to move as well as the
    // end points.
    DC_AddColorTransformPointCommand key(m_project.get(), &m_settings, level, 7, m_scene->GetId());
    ASSERT_TRUE(Run(key));
    // Sets the duration directly, outside the history, to give the stretch a known starting length
    // of 20 before the functions are captured.
    Effect(level)->SetFunctionDuration(20);
    const Functions before = AllBytes(Transform(level));

    DC_GeneralEffectCommand::stCTData_t timing;
    timing.startFrame = 4;
    timing.duration = 40;
    timing.range = 50;
    // The timing data is moved into the command, so it must not be read after this line.
    DC_GeneralEffectCommand stretch(m_project.get(), level, kCTTiming, std::move(timing), m_scene->GetId());
    ASSERT_TRUE(Run(stretch));
    const Functions stretched = AllBytes(Transform(level));
    for (std::size_t row = 0; row < 8; ++row)
        EXPECT_NE(stretched[row], before[row]) << row;
    EXPECT_EQ(Effect(level)->GetStartFrame(), 4);
    EXPECT_EQ(Effect(level)->GetFunctionDuration(), 40);
    EXPECT_EQ(Effect(level)->Range(), 50);
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kEffectParametersChanged);

    ASSERT_TRUE(History().Undo());
    // Compares with the captured bytes because scaling from 40 back to 20 could leave rounding
    // differences; the old functions themselves have to return.
    EXPECT_EQ(AllBytes(Transform(level)), before);
    EXPECT_EQ(Effect(level)->GetStartFrame(), 0);
    EXPECT_EQ(Effect(level)->GetFunctionDuration(), 20);
    EXPECT_EQ(Effect(level)->Range(), 20);
    ASSERT_TRUE(History().Redo());
    // Redo must start from the restored functions of length 20 and reach the same result, not
    // stretch an already stretched set.
    EXPECT_EQ(AllBytes(Transform(level)), stretched);
    EXPECT_EQ(Effect(level)->Range(), 50);
}

TEST_F(DC_EffectCommands, CommandsOnAMissingOrOtherEffectRefuseAndKeepTheHistory)
{
    // The clip level is added directly, not by a command, so the history holds only the steps
    // filed just below.
    const DopeSheetLevelId clip = m_scene->GetNextLevelId();
    m_scene->AddLevel(
        AS_EffectLevel::BuildLevel(UT_String("Mask"), clip, FX_Factory::BuildEffect(FX_Factory::kClipEffect)));
    FileEarlierSteps();
    CInterpolation ramp(0, 0.0, 19, 1.0);
    const DopeSheetLevelId missing = 9999;
    // The clip level exists but its effect is not a colour transform, while 9999 names no level,
    // so both ways of not finding a transform are tried with each command.
    for (DopeSheetLevelId level : {clip, missing}) {
        DC_AddColorTransformPointCommand add(m_project.get(), &m_settings, level, 3, m_scene->GetId());
        DC_DeleteColorTransformPointCommand remove(m_project.get(), nullptr, level, 3, m_scene->GetId());
        DC_UpdateColorTransformCommand update(m_project.get(), level, kCTAlphaAdditive,
                                              DC_UpdateColorTransformCommand::FunctionWithInfo(-1, 0.0, ramp),
                                              m_scene->GetId());
        EXPECT_FALSE(Run(add));
        EXPECT_FALSE(Run(remove));
        EXPECT_FALSE(Run(update));
    }
    // The timing command is tried only with the missing level. The empty braces pass default
    // timing data, which is never applied because the command refuses.
    DC_GeneralEffectCommand timing(m_project.get(), missing, kCTTiming, {}, m_scene->GetId());
    EXPECT_FALSE(Run(timing));
    ExpectEarlierStepsKept();
    EXPECT_EQ(m_counter.updates, 0);
}

} // namespace
