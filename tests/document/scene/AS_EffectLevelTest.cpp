/*
 * Checks the timing, dragging, cloning and storing of effect levels, and the much smaller
 * behaviour of parameter group levels. Most effect tests start from a colour transform with 20
 * frames or a clip effect with no duration, then vary start frame and range to see how scene
 * frames turn into effect frames. Drag tests pass an offset or a property store from one call to
 * the next. Storage tests make a copy through RoundTripObject, first of single levels and finally
 * of a scene holding both kinds.
 */
#include "SceneTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CommonEffect.h"
#include "document/scene/AS_CommonParamGroupLevel.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<AS_EffectLevel> ColorLevel(DopeSheetLevelId id = 2001)
{
    return std::unique_ptr<AS_EffectLevel>(AS_EffectLevel::BuildLevel(UT_String("Tint"), id, new FX_ColorTransform()));
}

std::unique_ptr<AS_EffectLevel> ClipLevel(DopeSheetLevelId id = 2002)
{
    return std::unique_ptr<AS_EffectLevel>(AS_EffectLevel::BuildLevel(UT_String("Clip"), id, new FX_ClipEffect()));
}

// Reads what the drag descriptor takes before a level's own properties: id, name and common id.
void SkipDescriptor(DD_DragDataStore& data)
{
    // Rewinds before reading, so the position is right whatever was done with the store earlier.
    // The three reads must keep this order and these types, because DropProperties carries on from
    // where they stop.
    data.RestartStore();
    DopeSheetLevelId id = 0;
    UT_String name;
    AS_CommonLevelId commonId;
    data.GetStore() >> id >> name >> commonId;
}

} // namespace

TEST(AS_EffectLevelTest, ANewColorTransformSpansTheEffectDuration)
{
    auto const level = ColorLevel();
    EXPECT_EQ(level->GetType(), kEffectLevelType);
    EXPECT_EQ(level->Range(), 20);
    EXPECT_EQ(level->FirstFrame(), 0);
    // The last frame is inclusive: start 0 plus 20 frames, minus 1.
    EXPECT_EQ(level->LastFrame(), 19);
    EXPECT_TRUE(level->IsClonable());
    EXPECT_FALSE(level->HasParameters());
    EXPECT_EQ(level->GetCommon()->GetId(), AS_CommonLevelId(2001));
}

TEST(AS_EffectLevelTest, ARangeIsKeptOnlyWhenLongerThanTheFunctions)
{
    auto const level = ColorLevel();
    struct Step
    {
        int setRange;
        int range;
    };
    // The steps share one level, so their order matters. A value below the 20-frame duration
    // leaves the current range as it is: 10 arrives when the range is 20, and 5 when it is 50.
    for (Step step : {Step{35, 35}, Step{20, 20}, Step{10, 20}, Step{50, 50}, Step{5, 50}}) {
        level->SetRange(step.setRange);
        EXPECT_EQ(level->Range(), step.range) << step.setRange;
    }
    // A duration longer than the current range pulls the range up with it, here from 50 to 60.
    level->SetFunctionDuration(60);
    EXPECT_EQ(level->Range(), 60);
}

TEST(AS_EffectLevelTest, AClipLevelHasNoSpanAndCannotBeCloned)
{
    auto const level = ClipLevel();
    level->SetStartFrame(12);
    EXPECT_EQ(level->Range(), 0);
    EXPECT_EQ(level->FirstFrame(), 12);
    // With no span, the last frame equals the first. Start plus range minus 1 would give 11, a
    // frame before the start.
    EXPECT_EQ(level->LastFrame(), 12);
    EXPECT_FALSE(level->IsClonable());
    EXPECT_TRUE(level->HasParameters());
    EXPECT_TRUE(level->IsComposite());
    EXPECT_EQ(level->GetFunctionDuration(), 0);
}

TEST(AS_EffectLevelTest, SceneFramesMapOntoCycledEffectFrames)
{
    auto const level = ColorLevel();
    level->SetStartFrame(10);
    level->SetRange(50);
    struct Case
    {
        int scene;
        int effect;
    };
    // The level covers scene frames 10 to 59 and cycles every 20. Frame 49 gives 39 % 20 = 19, and
    // frame 59 gives 49 % 20 = 9. Past the end the last value is held, so 80 also gives 9, while a
    // frame before the start is not wrapped: 5 gives -5.
    for (Case c :
         {Case{10, 0}, Case{29, 19}, Case{30, 0}, Case{49, 19}, Case{50, 0}, Case{59, 9}, Case{80, 9}, Case{5, -5}}) {
        EXPECT_EQ(level->GetEffectiveFrameNumber(c.scene), c.effect) << c.scene;
    }
}

// An effect without frames has nothing to cycle through: the mapping must not divide by its duration.
TEST(AS_EffectLevelTest, AnEffectOfDurationZeroMapsFramesWithoutCycling)
{
    auto const level = ColorLevel();
    level->SetFunctionDuration(0);
    EXPECT_EQ(level->Range(), 0);
    // The result is held at range minus 1, which is -1 for an empty range. With a range of 30 the
    // same rule turns frame 45 into 29, and frames inside the range map to themselves.
    EXPECT_EQ(level->GetEffectiveFrameNumber(7), -1);
    level->SetRange(30);
    struct Case
    {
        int scene;
        int effect;
    };
    for (Case c : {Case{0, 0}, Case{12, 12}, Case{29, 29}, Case{45, 29}})
        EXPECT_EQ(level->GetEffectiveFrameNumber(c.scene), c.effect) << c.scene;
}

TEST(AS_EffectLevelTest, KeyFramesAreAskedInSceneFramesWithoutCycling)
{
    auto const level = ColorLevel();
    level->SetStartFrame(10);
    level->SetRange(40);
    // Scene frames 10 and 29 are effect frames 0 and 19, the two ends of the transform. Scene
    // frame 30 would be effect frame 0 again if it were cycled, but it must not count as a key.
    EXPECT_TRUE(level->IsKeyFrame(10));
    EXPECT_TRUE(level->IsKeyFrame(29));
    EXPECT_FALSE(level->IsKeyFrame(30));
    EXPECT_FALSE(level->IsKeyFrame(15));
}

TEST(AS_EffectLevelTest, DroppedSequencesMoveTheStart)
{
    auto const level = ColorLevel();
    DB_RegisterObjList objects;
    DD_SharedCellsBankList banks;
    DD_DropMode const mode;
    level->SetStartFrame(4);
    std::unique_ptr<CPersistentObjBase> const sequence(level->CreateSequence(2, 1, objects, DD_DragMode()));
    auto* offset = dynamic_cast<DD_DragOffset*>(sequence.get());
    ASSERT_NE(offset, nullptr);
    // The offset is the level's start relative to the first dragged frame: 4 - 2 = 2.
    EXPECT_EQ(offset->GetStartOffset(), 2);
    offset->SetStartOffset(3);
    EXPECT_TRUE(level->DropSequence(12, 1, *offset, mode, banks, objects, false));
    // A drop places the start at the drop frame plus the carried offset: 12 + 3 = 15.
    EXPECT_EQ(level->GetStartFrame(), 15);
    DD_DragDataStore other;
    // A payload that is no DD_DragOffset is still accepted, and the drop frame is then added to
    // the current start: 15 + 12 = 27.
    EXPECT_TRUE(level->DropSequence(12, 1, other, mode, banks, objects, false));
    EXPECT_EQ(level->GetStartFrame(), 27);
    // In this drag mode the level offers no sequence at all, so callers must be ready for null.
    EXPECT_EQ(level->CreateSequence(0, 1, objects, DD_DragMode(true)), nullptr);
}

TEST(AS_EffectLevelTest, ClonesShareTheEffectAndStartAfresh)
{
    auto const level = ColorLevel();
    level->SetStartFrame(8);
    level->SetRange(30);
    std::unique_ptr<AS_ClonableLevel> const clone(level->Clone(2005, true));
    auto* effectClone = dynamic_cast<AS_EffectLevel*>(clone.get());
    ASSERT_NE(effectClone, nullptr);
    // The same effect object is expected, not an equal one, so a change made through either level
    // shows in both. Start and range belong to the level itself and fall back to 0 and the
    // effect's 20 frames.
    EXPECT_EQ(effectClone->GetEffect(), level->GetEffect());
    EXPECT_EQ(effectClone->GetStartFrame(), 0);
    EXPECT_EQ(effectClone->Range(), 20);
    // The decorated names must tell the two levels apart even though they share one effect; the
    // name holds both the level's own name and the name of the effect kind.
    EXPECT_NE(level->GetDecoratedLevelName(), effectClone->GetDecoratedLevelName());
    EXPECT_TRUE(level->GetDecoratedLevelName().ToQString().contains(QStringLiteral("Tint")));
    EXPECT_TRUE(
        level->GetDecoratedLevelName().ToQString().contains(FX_ColorTransform::GetStaticEffectName().ToQString()));
}

TEST(AS_EffectLevelTest, StoresAndLoadsWithItsSharedData)
{
    for (bool clip : {false, true}) {
        auto const level = clip ? ClipLevel() : ColorLevel();
        level->SetStartFrame(6);
        level->SetRange(33);
        level->SetAnnotation(UT_String("note"));
        // Only the colour transform has a curve to change, so the cast skips this for the clip.
        // The curve ends at 9 on frame 19, which is the value read back from the copy below.
        if (auto* transform = dynamic_cast<FX_ColorTransform*>(level->GetEffect()))
            transform->UpdateRedAdditive(new CInterpolation(0, 5.0, 19, 9.0));
        std::unique_ptr<AS_EffectLevel> const copy = RoundTripObject(*level);
        ASSERT_NE(copy, nullptr) << clip;
        EXPECT_EQ(copy->GetStartFrame(), 6);
        // Compared with the original's range instead of a fixed number, because this loop covers
        // two kinds of level whose ranges follow from different durations.
        EXPECT_EQ(copy->Range(), level->Range());
        EXPECT_EQ(copy->GetLevelName(), UT_String(clip ? "Clip" : "Tint"));
        EXPECT_EQ(copy->GetAnnotation(), UT_String("note"));
        // The shared data keeps 20 frames for both kinds, even though a clip level reports a
        // function duration of 0.
        EXPECT_EQ(copy->GetCommon()->GetEffectDuration(), 20);
        ASSERT_NE(copy->GetEffect(), nullptr);
        EXPECT_EQ(copy->GetEffect()->GetEffectType(), level->GetEffect()->GetEffectType());
        if (auto* transform = dynamic_cast<FX_ColorTransform*>(copy->GetEffect())) {
            float mult[4];
            float add[4];
            transform->GetColorTransform(mult, add, 19);
            EXPECT_FLOAT_EQ(add[0], 9.0f);
        }
        ExpectTruncationsThrow(*level, 3);
    }
}

TEST(AS_EffectLevelTest, DroppedPropertiesReplaceTheEffectButNotTheAnnotationOrName)
{
    auto const source = ColorLevel();
    source->SetStartFrame(9);
    source->SetRange(44);
    source->SetAnnotation(UT_String("dragged"));
    // Both ends of the curve are 7, so whichever frame is asked for gives 7; frame 3 below has no
    // special meaning. Green is entry 1 of the additive values.
    dynamic_cast<FX_ColorTransform*>(source->GetEffect())->UpdateGreenAdditive(new CInterpolation(0, 7.0, 19, 7.0));
    std::unique_ptr<DD_DragDataStore> data(source->CreateLevelProperties());
    ASSERT_NE(data, nullptr);

    std::unique_ptr<AS_EffectLevel> target(
        AS_EffectLevel::BuildLevel(UT_String("Target"), 2010, new FX_ColorTransform()));
    SkipDescriptor(*data);
    // Even with true, just the start, range and effect are taken over. The annotation stays empty
    // and the name stays "Target".
    target->DropProperties(data.get(), true);
    EXPECT_EQ(target->GetStartFrame(), 9);
    EXPECT_EQ(target->Range(), 44);
    EXPECT_EQ(target->GetAnnotation(), UT_String());
    EXPECT_EQ(target->GetLevelName(), UT_String("Target"));
    float mult[4];
    float add[4];
    dynamic_cast<FX_ColorTransform*>(target->GetEffect())->GetColorTransform(mult, add, 3);
    EXPECT_FLOAT_EQ(add[1], 7.0f);
}

TEST(AS_ParamGroupLevelTest, KeepsItsNameAndHasNoFramesOrSequences)
{
    std::unique_ptr<AS_ParamGroupLevel> const level(AS_ParamGroupLevel::BuildLevel(UT_String("Shape"), 2003));
    EXPECT_EQ(level->GetType(), kParamGroupLevelType);
    EXPECT_EQ(level->GetCommon()->GetId(), AS_CommonLevelId(2003));
    // Renaming has no effect on a parameter group: both the plain and the decorated name remain
    // "Shape".
    level->SetLevelName(UT_String("Other"));
    EXPECT_EQ(level->GetLevelName(), UT_String("Shape"));
    EXPECT_EQ(level->GetDecoratedLevelName(), UT_String("Shape"));
    EXPECT_EQ(level->Range(), 0);
    EXPECT_EQ(level->LastFrame(), 0);
    EXPECT_EQ(level->GetSubDir(), UT_String());
    DB_RegisterObjList objects;
    DD_SharedCellsBankList banks;
    DD_DragDataStore payload;
    // There is nothing to drag from a group, so it gives no sequence, refuses a drop with false
    // and returns null when asked for a clone.
    EXPECT_EQ(level->CreateSequence(0, 4, objects, DD_DragMode()), nullptr);
    EXPECT_FALSE(level->DropSequence(0, 4, payload, DD_DropMode(), banks, objects, false));
    EXPECT_EQ(level->Clone(2009, true), nullptr);
    EXPECT_FALSE(level->IsClonable());
}

TEST(AS_ParamGroupLevelTest, StoresAndLoadsWithItsSharedData)
{
    std::unique_ptr<AS_ParamGroupLevel> const level(AS_ParamGroupLevel::BuildLevel(UT_String("Shape"), 2003));
    level->SetAnnotation(UT_String("a"));
    std::unique_ptr<AS_ParamGroupLevel> const copy = RoundTripObject(*level);
    ASSERT_NE(copy, nullptr);
    // Level id, name and annotation must all survive, and the shared data has to come back
    // attached to the copy.
    EXPECT_EQ(copy->GetLevelId(), 2003);
    EXPECT_EQ(copy->GetLevelName(), UT_String("Shape"));
    EXPECT_EQ(copy->GetAnnotation(), UT_String("a"));
    ASSERT_NE(copy->GetCommon(), nullptr);
    ExpectTruncationsThrow(*level, 2);
}

TEST(AS_ParamGroupLevelTest, DroppedPropertiesLeaveTheAnnotation)
{
    std::unique_ptr<AS_ParamGroupLevel> const source(AS_ParamGroupLevel::BuildLevel(UT_String("Shape"), 2003));
    source->SetAnnotation(UT_String("dragged"));
    std::unique_ptr<DD_DragDataStore> const data(source->CreateLevelProperties());
    std::unique_ptr<AS_ParamGroupLevel> const target(AS_ParamGroupLevel::BuildLevel(UT_String("Mine"), 2004));
    SkipDescriptor(*data);
    target->DropProperties(data.get(), true);
    EXPECT_EQ(target->GetAnnotation(), UT_String());
    EXPECT_EQ(target->GetLevelName(), UT_String("Mine"));
    // The dropped store holds the source's common id, 2003, but the target must stay tied to its
    // own shared data, 2004.
    EXPECT_EQ(target->GetCommon()->GetId(), AS_CommonLevelId(2004));
}

namespace {
// Adds nothing to OpenProject, which supplies m_project; it gives the scene test a suite name of
// its own.
class EffectSceneTest : public OpenProject
{
};
} // namespace

// A scene with a clip effect holds a parameter group under it: the scene loads only when both kinds are known.
TEST_F(EffectSceneTest, ASceneWithAClipEffectStoresAndLoads)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    scene->AddLevel(AS_EffectLevel::BuildLevel(UT_String("Clip"), 2901, new FX_ClipEffect()));
    // The group sits between two effect levels, so the level after it also shows that reading
    // continued at the right place.
    scene->AddLevel(AS_ParamGroupLevel::BuildLevel(UT_String("Shape"), 2902));
    scene->AddLevel(AS_EffectLevel::BuildLevel(UT_String("Tint"), 2903, new FX_ColorTransform()));
    std::unique_ptr<CDopeSheetObj> const copy = RoundTripObject(*scene);
    ASSERT_NE(copy, nullptr);
    // Levels are found by id in the copy, and the casts prove that each came back as its own
    // class, not merely as some level.
    auto* clip = dynamic_cast<AS_EffectLevel*>(copy->GetLevelPtr(DopeSheetLevelId(2901)));
    auto* group = dynamic_cast<AS_ParamGroupLevel*>(copy->GetLevelPtr(DopeSheetLevelId(2902)));
    auto* tint = dynamic_cast<AS_EffectLevel*>(copy->GetLevelPtr(DopeSheetLevelId(2903)));
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(clip->IsComposite());
    EXPECT_EQ(group->GetLevelName(), UT_String("Shape"));
    EXPECT_NE(dynamic_cast<FX_ColorTransform*>(tint->GetEffect()), nullptr);
}
