/*
 * Checks the keyframe operations of SP_Keyframe on one peg: adding keys with hold keys beside
 * them, making a stretch uniform, deleting keys and setting constant intervals. The tests shape
 * the rotation curve or use the fixture's keys, call an operation by scene frame and level index,
 * then compare the resulting keys with a written-out list or a snapshot of the whole peg.
 * Operations that return a group have already changed the peg by then; the group is what the
 * history needs to undo it. The constant interval is the exception: it only queues commands, which
 * take effect once executed.
 */
#include "document/commands/SP_Keyframe.h"

#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/ScenePlanningCommandSupport.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/commands/UT_ComplexCommand.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace SP_KeyframeTestNs {

using Keys = std::vector<std::pair<double, double>>;

// Lists the keys as (frame, value) pairs in the function's own order, so that a whole curve can be
// compared with one equality. On these points GetEW gives the frame and GetNS the value.
Keys KeysOf(CFunctionBase& function)
{
    Keys keys;
    for (const auto& key : function.GetConstPointList())
        keys.emplace_back(key->GetEW(), key->GetNS());
    return keys;
}

// Frames stay doubles here, because a path key that is not locked in time can lie between whole
// frames.
std::vector<double> FramesOf(C3DFunction& path)
{
    std::vector<double> frames;
    for (const auto& key : path.GetPointList())
        frames.push_back(key->GetFrame());
    return frames;
}

// The peg's scene frames are 3..12: function frame f is scene frame f + 3.
constexpr int kStart = 3;

class SP_KeyframeTest : public ScenePlanningCommandTest
{
protected:
    // SP_Keyframe takes a level as its index in the scene's composition order, so the index is
    // looked up by pointer at each call rather than remembered. It is -1 when the order does not
    // hold the peg.
    int PegLevel() const
    {
        const AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
        for (int i = 0; i < order->GetSize(); ++i)
            if (order->GetLevelPtr(static_cast<unsigned>(i)) == m_peg)
                return i;
        return -1;
    }
    // The index of a level that exists but is not a peg, for the refusal test.
    int DrawingLevel() const
    {
        const AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
        for (int i = 0; i < order->GetSize(); ++i)
            if (order->GetLevelPtr(static_cast<unsigned>(i)) == m_drawing)
                return i;
        return -1;
    }
    CFunctionBase& Rotation() { return *Functions().rotationAngle.Get(); }
    C3DFunction& Path() { return *Functions().motionPath.Get(); }

    // Gives the peg's rotation exactly these keys (the first at 0 and the last at 9).
    void SetRotation(const Keys& keys)
    {
        // Takes out inner keys at index 1 until only the first and last are left. Those two are
        // never removed; the loop below gives them their new values when it reaches frames 0 and
        // 9.
        CFunctionBase& rotation = Rotation();
        while (rotation.GetConstPointList().size() > 2)
            rotation.RemovePoint(1);
        for (const auto& [frame, value] : keys)
            rotation.MakeKeyPoint(static_cast<int>(frame), value, false, 0, false);
        // Guards the precondition of the calling test. A failed ASSERT in a helper ends only the
        // helper, so the test itself would still run on, with this failure reported.
        ASSERT_EQ(KeysOf(rotation), keys);
    }

    // Takes a scene frame, so callers add kStart to a function frame. The result is the group that
    // undoes the edit, or null when the operation was refused.
    std::unique_ptr<UT_ComplexCommand> Add(int frame, bool atFrame, bool left, bool right,
                                           SP_Keyframe::Functions functions)
    {
        return SP_Keyframe::AddKeyFrame(m_project.get(), frame, PegLevel(), atFrame, left, right, functions, false);
    }

    // Turns on the rotation flag alone; the other flags keep their defaults.
    static SP_Keyframe::Functions RotationOnly()
    {
        SP_Keyframe::Functions f;
        f.rotation = true;
        return f;
    }
    // Filled by position, which is harmless to read only because all six values are the same.
    static SP_Keyframe::Functions All() { return {true, true, true, true, true, true}; }
};

// A hold key sits one frame beside the target and repeats the neighbouring key's value, so the
// curve beyond it stays flat. With keys at 4 (30) and 9 (50) and the target at 7, holds go to 6
// with 30 and to 8 with 50. With the target at 5, the left neighbour is already one frame away and
// no hold is added.
TEST_F(SP_KeyframeTest, AddPlacesHoldKeysOnlyPastAOneFrameGap)
{
    struct Case
    {
        const char* name;
        int f;
        bool left, right;
        Keys expected;
    };
    // On a target that is itself a key, the holds take their values from the keys on either side
    // of it: for frame 4 that is 0 at frame 3 and 50 at frame 5.
    const Keys start{{0, 0}, {4, 30}, {9, 50}};
    const Case cases[] = {
        {"both sides, wide gaps", 7, true, true, {{0, 0}, {4, 30}, {6, 30}, {7, 40}, {8, 50}, {9, 50}}},
        {"neighbour one frame left", 5, true, false, {{0, 0}, {4, 30}, {5, 34}, {9, 50}}},
        {"already a key: only hold keys", 4, true, true, {{0, 0}, {3, 0}, {4, 30}, {5, 50}, {9, 50}}},
        {"at frame only", 2, false, false, {{0, 0}, {2, 15}, {4, 30}, {9, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRotation(start);
        // Read before the edit, since the new key must keep the value the curve had at that frame.
        const double before = Rotation().ValueAt(c.f);
        auto group = Add(c.f + kStart, true, c.left, c.right, RotationOnly());
        ASSERT_TRUE(group);
        const Keys keys = KeysOf(Rotation());
        ASSERT_EQ(keys.size(), c.expected.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_DOUBLE_EQ(keys[i].first, c.expected[i].first) << i;
            if (keys[i].first != c.f) { // the key at the frame keeps whatever the curve gave there
                EXPECT_DOUBLE_EQ(keys[i].second, c.expected[i].second) << i;
            }
        }
        EXPECT_DOUBLE_EQ(Rotation().ValueAt(c.f), before);
        // The edit has already been made, so the group is only recorded. One undo must then bring
        // back the exact starting keys, hold keys included.
        History().AddUndo(std::move(group), UT_String("Add Keyframe"));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(KeysOf(Rotation()), start);
    }
}

// The peg covers scene frames 3 to 12, so 2 and 13 fall just outside it. The last two cases are
// inside, but ask only for a side on which the first or last frame has no neighbour.
TEST_F(SP_KeyframeTest, RefusalsChangeNothingAndTellNoOne)
{
    struct Case
    {
        const char* name;
        int frame;
        bool useDrawing, atFrame, left, right;
    };
    const Case cases[] = {
        {"before the peg", kStart - 1, false, true, true, true},
        {"after the peg", kStart + 10, false, true, true, true},
        {"not a peg", kStart + 4, true, true, true, true},
        {"left only at the first frame", kStart, false, false, true, false},
        {"right only at the last frame", kStart + 9, false, false, false, true},
    };
    const auto before = StateOfPeg();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a notice can be blamed on the case that sent it.
        m_recorder.kinds.clear();
        const int level = c.useDrawing ? DrawingLevel() : PegLevel();
        EXPECT_FALSE(
            SP_Keyframe::AddKeyFrame(m_project.get(), c.frame, level, c.atFrame, c.left, c.right, All(), false));
        // The uniform and delete calls have no at-frame flag. They are tried only for the first
        // three cases, where the frame or the level itself is the ground for refusal.
        if (c.atFrame) {
            EXPECT_FALSE(SP_Keyframe::UniformKeyframe(m_project.get(), c.frame, level, true, true, All()));
            EXPECT_FALSE(SP_Keyframe::DeleteKeyframe(m_project.get(), c.frame, level, All()));
        }
        EXPECT_TRUE(m_recorder.kinds.empty());
        EXPECT_EQ(StateOfPeg(), before);
    }
}

// Runs the overload that takes an executed-edits object. The inner block ends that object's
// lifetime before the history and the notices are examined.
TEST_F(SP_KeyframeTest, EveryFunctionAtOnceIsOneUndoStepAndOneNotice)
{
    const auto before = StateOfPeg();
    const int frameCount = static_cast<int>(FramesOf(Path()).size());
    {
        DC_ExecutedEdits edits(History(), UT_String("Add Keyframe"));
        m_recorder.kinds.clear();
        // Scene frame 0 lies before the peg's start at 3, so this call is refused and must add
        // nothing to the step that follows.
        ASSERT_TRUE(SP_KeyframeTest::Add(0, false, false, false, All()) == nullptr); // outside the peg
        ASSERT_TRUE(
            SP_Keyframe::AddKeyFrame(edits, m_project.get(), kStart + 2, PegLevel(), true, true, true, All(), false));
    }
    // Each peg command tells of its own change; the operation's one notice comes after all of them.
    ASSERT_FALSE(m_recorder.kinds.empty());
    EXPECT_EQ(m_recorder.kinds.back(), int(AS_DopeSheetUpdateData::kKeyFramesChanged));
    EXPECT_NE(StateOfPeg(), before);
    EXPECT_GT(static_cast<int>(FramesOf(Path()).size()), frameCount);
    // Scene frame kStart + 2 is function frame 2, which is where the new keys must be.
    EXPECT_TRUE(Functions().pivotPath.Get()->IsKeyPoint(2));
    EXPECT_TRUE(Functions().velocity.Get()->IsKeyPoint(2));
    EXPECT_EQ(History().GetUndoLabel(), UT_String("Add Keyframe"));
    // A single undo has to restore the full snapshot, which proves that the edits of all functions
    // went into one step.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_NE(StateOfPeg(), before);
}

// From the key at f the walk goes outwards, removing keys with the same value, and ends at the
// first key that differs, which takes the value. In the second case 5 is carried from frame 2: the
// key at 4 goes, the 8 at frame 6 becomes 5, and the key at 9 keeps its 1. An end key is never
// removed, even when it is equal.
TEST_F(SP_KeyframeTest, UniformWalksToTheNextDifferingKey)
{
    struct Case
    {
        const char* name;
        Keys start;
        int f;
        bool left, right;
        Keys expected;
    };
    const Case cases[] = {
        {"right: equal keys go, the last stays",
         {{0, 0}, {2, 5}, {4, 5}, {6, 5}, {9, 5}},
         2,
         false,
         true,
         {{0, 0}, {2, 5}, {9, 5}}},
        {"right: a differing key takes the value",
         {{0, 0}, {2, 5}, {4, 5}, {6, 8}, {9, 1}},
         2,
         false,
         true,
         {{0, 0}, {2, 5}, {6, 5}, {9, 1}}},
        {"left: equal keys go, the first stays",
         {{0, 7}, {3, 7}, {5, 7}, {9, 0}},
         5,
         true,
         false,
         {{0, 7}, {5, 7}, {9, 0}}},
        {"left: a differing key takes the value",
         {{0, 1}, {3, 4}, {5, 7}, {9, 0}},
         5,
         true,
         false,
         {{0, 1}, {3, 7}, {5, 7}, {9, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole curve, so no case depends on what the one before it left behind.
        SetRotation(c.start);
        ASSERT_TRUE(
            SP_Keyframe::UniformKeyframe(m_project.get(), c.f + kStart, PegLevel(), c.left, c.right, RotationOnly()));
        EXPECT_EQ(KeysOf(Rotation()), c.expected);
    }
}

TEST_F(SP_KeyframeTest, UniformRemovesAnUnlockedDifferingPathKey)
{
    // The fixture's two inner keys are not locked in time: sampling has placed them between whole frames.
    const std::vector<double> before = FramesOf(Path());
    ASSERT_EQ(before.size(), 4u);
    // The key must lie to the right of function frame 1, or the walk to the right would not meet
    // it.
    ASSERT_GT(before[1], 1.0);
    SP_Keyframe::Functions f;
    f.motionPath = true;
    ASSERT_TRUE(SP_Keyframe::UniformKeyframe(m_project.get(), 1 + kStart, PegLevel(), false, true, f));
    const std::vector<double> after = FramesOf(Path());
    // The count stays at four because one key is added at frame 1 and the differing unlocked key
    // is removed, where a rotation key would have been kept and given the value.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], 0.0);
    EXPECT_EQ(after[1], 1.0);
    EXPECT_EQ(after[3], 9.0);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 0);
}

// The fixture has a skew key of 10 at frame 2, and the key added here puts a differing 20 at frame
// 6 for the walk to meet. Leaving out just the motion path must keep the skew as it was; the full
// set must change it.
TEST_F(SP_KeyframeTest, UniformMakesSkewFollowOnlyWithEveryTransform)
{
    Functions().skewingAngle.Get()->MakeKeyPoint(6, 20, false, 0, false);
    const Keys skew = KeysOf(*Functions().skewingAngle.Get());
    SP_Keyframe::Functions allButPath = All();
    allButPath.motionPath = false;
    ASSERT_TRUE(SP_Keyframe::UniformKeyframe(m_project.get(), 2 + kStart, PegLevel(), false, true, allButPath));
    EXPECT_EQ(KeysOf(*Functions().skewingAngle.Get()), skew);
    ASSERT_TRUE(SP_Keyframe::UniformKeyframe(m_project.get(), 2 + kStart, PegLevel(), false, true, All()));
    EXPECT_NE(KeysOf(*Functions().skewingAngle.Get()), skew);
}

// Frame 9 already holds the last key. Only a hold key at 8 with the 30 of frame 4 may appear, and
// the end must stay at 50 with the snap preference on.
TEST_F(SP_KeyframeTest, AddOnTheLastFrameKeepsTheLastKey)
{
    SetSnapPreference(true);
    SetRotation({{0, 0}, {4, 30}, {9, 50}});
    ASSERT_TRUE(Add(9 + kStart, true, true, false, RotationOnly()));
    EXPECT_EQ(KeysOf(Rotation()), (Keys{{0, 0}, {4, 30}, {8, 30}, {9, 50}}));
}

// Frame 1 has no key in any of the chosen functions, yet the group still counts three: one for the
// rotation and two for the scale, which is kept as separate EW and NS functions.
TEST_F(SP_KeyframeTest, DeleteHandsBackOneInversePerFunctionEvenWithoutAKey)
{
    SP_Keyframe::Functions f = RotationOnly();
    f.scale = true;
    auto group = SP_Keyframe::DeleteKeyframe(m_project.get(), 1 + kStart, PegLevel(), f);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetCount(), 3u);

    group = SP_Keyframe::DeleteKeyframe(m_project.get(), 4 + kStart, PegLevel(), RotationOnly());
    ASSERT_TRUE(group);
    EXPECT_FALSE(Rotation().IsKeyPoint(4));
}

// Takes the peg itself and a function frame, so no kStart is added. The fixture's scale keys are
// at 5 and 6, which leaves the rotation's key at 4 as the only one to queue for.
TEST_F(SP_KeyframeTest, ConstantIntervalQueuesCommandsOnlyWhereKeysAre)
{
    SP_Keyframe::Functions f = RotationOnly();
    f.scale = true;
    UT_ComplexCommand group;
    SP_Keyframe::SetConstantInterval(m_project.get(), m_peg, 4, true, f, group); // only the rotation has a key at 4
    ASSERT_EQ(group.GetCount(), 1u);
    // Still false, because queuing does not touch the key; the flag changes when the group is
    // executed.
    EXPECT_FALSE(Rotation().GetKeyPoint(Rotation().GetKeyPointNumber(4))->GetConstantKeyFrame());
    ASSERT_TRUE(History().ExecuteCommand(&group, UT_String("Constant")));
    EXPECT_TRUE(Rotation().GetKeyPoint(Rotation().GetKeyPointNumber(4))->GetConstantKeyFrame());
    SP_Keyframe::SetConstantInterval(m_project.get(), m_peg, -1, true, f, group);
    // The group still holds the command from the first call, so a count of one means that frame -1
    // queued nothing.
    EXPECT_EQ(group.GetCount(), 1u);
}

} // namespace SP_KeyframeTestNs
