/*
 * These tests build pegs in memory and check their lengths, loops, values, matrices, edits and
 * storage. A peg level holds the placement (start frame, offsets, loop settings), while its common
 * part holds the duration and the animated functions and is shared by clones. A value is read by
 * clamping a scene frame to the peg, subtracting the start and evaluating the function, with the
 * travel of finished loop cycles added. The helpers replace default functions with straight ones
 * so that expected values can be worked out by hand. Function frames run from 0 to duration - 1.
 */
#include "SceneTestSupport.h"
#include "SceneTreeSupport.h"

#include "document/dragdrop/DD_DropMode.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CSpline.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Loop = AS_PegLevelObj::enPegLoopTypes_t;

// The duration counts frames: a peg of 11 has its last keys on function frame 10. The caller owns
// the result.
std::unique_ptr<AS_PegLevelObj> PegLevelObjPeg(int duration)
{
    return std::unique_ptr<AS_PegLevelObj>(AS_PegLevelObj::BuildPeg(UT_String("PegLevelObjPeg"), 7, duration));
}

// A straight path from first to last over frames 0 … duration - 1, evenly timed.
void SetLinearPath(AS_CommonPegLevel& common, C3DPoint first, C3DPoint last)
{
    auto const end = static_cast<short>(common.GetPegDuration() - 1);
    common.GetAttributes().motionPath.Set(std::make_unique<C3DInterpolation>(0, first, end, last, false));
}

// The duration passed in must match the peg's, or the last key will not lie on the peg's last
// frame. Set replaces the function in the box, so a pointer taken from Get earlier must not be
// used afterwards.
void SetLinear(CFunctionBox& box, int duration, double first, double last)
{
    box.Set(std::make_unique<CInterpolation>(0, first, static_cast<short>(duration - 1), last));
}

// Keys of a one-value function hold their frame as EW and their value as NS. The list must not be
// empty, since front and back need an element.
double FirstKeyFrame(CFunctionBase* function)
{
    return function->GetConstPointList().front()->GetEW();
}

double LastKeyFrame(CFunctionBase* function)
{
    return function->GetConstPointList().back()->GetEW();
}

void ExpectPoint(const C3DPoint& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.GetX(), x, 1e-4);
    EXPECT_NEAR(actual.GetY(), y, 1e-4);
    EXPECT_NEAR(actual.GetZ(), z, 1e-4);
}

} // namespace

TEST(PegCommon, ShortDurationsAreRaisedAndOnlyZeroMakesAnEmptyPeg)
{
    struct Case
    {
        int asked;
        int duration;
        bool empty;
    };
    // Asking for 0 or -4 gives two frames and an empty peg. Asking for 1 is raised to two frames
    // as well, but the peg does not count as empty.
    for (Case c : {Case{0, 2, true}, Case{-4, 2, true}, Case{1, 2, false}, Case{3, 3, false}}) {
        AS_CommonPegLevel common(UT_String("P"), AS_CommonLevelId(1), c.asked);
        EXPECT_EQ(common.GetPegDuration(), c.duration) << c.asked;
        EXPECT_EQ(common.IsCreatedEmpty(), c.empty) << c.asked;
    }
}

TEST(PegCommon, NewFunctionsHaveKeysAtBothEndsAndTheirDefaultValues)
{
    AS_CommonPegLevel common(UT_String("P"), AS_CommonLevelId(1), 3);
    AS_CommonPegLevel::Attributes& a = common.GetAttributes();
    struct Case
    {
        CFunctionBox* box;
        double first;
        double last;
    };
    // Three frames put the end keys on 0 and 2. Scales rest at 1 so that an untouched peg leaves
    // sizes alone, angles rest at 0, and velocity runs from 0 to 100 to cover the whole path.
    for (Case c : {Case{&a.rotationAngle, 0, 0}, Case{&a.scaleNS, 1, 1}, Case{&a.scaleEW, 1, 1},
                   Case{&a.skewingAngle, 0, 0}, Case{&a.velocity, 0, 100}}) {
        ASSERT_NE(c.box->Get(), nullptr);
        EXPECT_EQ(FirstKeyFrame(c.box->Get()), 0);
        EXPECT_EQ(LastKeyFrame(c.box->Get()), 2);
        EXPECT_DOUBLE_EQ(c.box->Get()->ValueAt(0), c.first);
        EXPECT_DOUBLE_EQ(c.box->Get()->ValueAt(2), c.last);
    }
    for (C3DFunctionBox* box : {&a.motionPath, &a.pivotPath}) {
        ASSERT_NE(box->Get(), nullptr);
        EXPECT_EQ(box->Get()->GetPointList().front()->GetFrame(), 0);
        EXPECT_EQ(box->Get()->GetPointList().back()->GetFrame(), 2);
    }
    // The path keeps a pointer to the velocity box beside it, not a copy, so the pointer has to be
    // set again whenever the attributes change their home.
    auto* path = dynamic_cast<CCatmullCurve*>(a.motionPath.Get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetVelocityFunction(), &a.velocity);
}

// The loop arithmetic divides by duration - 1: a peg must never get shorter than two frames.
TEST(PegCommon, SetPegDurationRefusesDurationsBelowTwo)
{
    AS_CommonPegLevel common(UT_String("P"), AS_CommonLevelId(1), 0);
    // A refused length changes nothing, not even the empty state; the first accepted one ends that
    // state.
    for (int refused : {1, 0, -3}) {
        EXPECT_FALSE(common.SetPegDuration(refused));
        EXPECT_EQ(common.GetPegDuration(), 2);
        EXPECT_TRUE(common.IsCreatedEmpty());
    }
    EXPECT_TRUE(common.SetPegDuration(5));
    EXPECT_EQ(common.GetPegDuration(), 5);
    EXPECT_FALSE(common.IsCreatedEmpty());
}

// A peg made empty and given its length afterwards (as new pegs are) ends every function on its last frame, and
// storing it loses no key: loading replaces a skewing function that ends early.
TEST(PegLevel, AnEmptyPegGivenALengthEndsEveryFunctionThereAndStoresItAsItIs)
{
    std::unique_ptr<AS_PegLevelObj> peg(AS_PegLevelObj::BuildLevel(UT_String("Lengthened"), 4));
    ASSERT_TRUE(peg->GetPegCommon()->IsCreatedEmpty());
    // The empty peg starts with two frames, so the end keys have to move from frame 1 to frame 5.
    ASSERT_TRUE(peg->SetPegDuration(6));
    // One list per function, each key as a frame and a value. Five one-value functions and two
    // paths make seven, and index 4 is the velocity.
    std::vector<std::vector<std::pair<double, double>>> const keys = PegFunctionKeys(*peg->GetPegCommon());
    ASSERT_EQ(keys.size(), 7u);
    for (std::size_t function = 0; function < keys.size(); ++function) {
        ASSERT_FALSE(keys[function].empty()) << function;
        EXPECT_EQ(keys[function].front().first, 0) << function;
        EXPECT_EQ(keys[function].back().first, 5) << function;
    }
    EXPECT_EQ(keys[4].back().second, 100) << "velocity reaches the whole path on the last frame";
    auto* path = dynamic_cast<CCatmullCurve*>(peg->GetPegCommon()->GetAttributes().motionPath.Get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetVelocityFunction(), &peg->GetPegCommon()->GetAttributes().velocity);

    std::unique_ptr<AS_PegLevelObj> const loaded = RoundTripObject(*peg);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPegDuration(), 6);
    // Comparing whole key lists catches a function that loading replaced, even if its end frames
    // still match.
    EXPECT_EQ(PegFunctionKeys(*loaded->GetPegCommon()), keys);
}

// A peg with motion of its own keeps its keys: the edits that change its length fit the functions themselves, at
// the start, at the end or by stretching.
TEST(PegLevel, APegWithMotionKeepsItsKeysWhenGivenALength)
{
    auto peg = PegLevelObjPeg(4);
    SetLinear(peg->GetPegCommon()->GetAttributes().rotationAngle, 4, 0, 90);
    std::vector<std::vector<std::pair<double, double>>> const keys = PegFunctionKeys(*peg->GetPegCommon());
    // Only the duration grows to 9: the rotation still ends on frame 3, where its last key was
    // set. An empty peg in the same call would have its end keys moved.
    ASSERT_TRUE(peg->SetPegDuration(9));
    EXPECT_EQ(PegFunctionKeys(*peg->GetPegCommon()), keys);
}

TEST(PegCommon, AssigningAttributesMovesTheFunctionsAndRelinksThem)
{
    AS_CommonPegLevel source(UT_String("S"), AS_CommonLevelId(1), 4);
    AS_CommonPegLevel target(UT_String("T"), AS_CommonLevelId(2), 9);
    CFunctionBase* rotation = source.GetAttributes().rotationAngle.Get();
    source.GetAttributes().staticRotation = 12;
    // Assignment takes the functions out of the source even though it is a plain named object. The
    // source's boxes are null afterwards and must not be evaluated. The duration goes along too,
    // so the target drops from 9 to 4.
    target.GetAttributes() = source.GetAttributes();
    EXPECT_EQ(target.GetAttributes().rotationAngle.Get(), rotation);
    EXPECT_EQ(source.GetAttributes().rotationAngle.Get(), nullptr);
    EXPECT_EQ(source.GetAttributes().motionPath.Get(), nullptr);
    EXPECT_EQ(target.GetPegDuration(), 4);
    EXPECT_EQ(target.GetAttributes().staticRotation, 12);
    auto* path = dynamic_cast<CCatmullCurve*>(target.GetAttributes().motionPath.Get());
    ASSERT_NE(path, nullptr);
    // Without the new link the moved path would still point at the velocity box inside the source.
    EXPECT_EQ(path->GetVelocityFunction(), &target.GetAttributes().velocity);
}

TEST(PegCommon, DeletingFramesWithShiftMovesLaterKeysEarlier)
{
    // Besides the two keys made below, the default keys on 0 and 19 are there from the start,
    // which is why three remain after one is deleted.
    AS_CommonPegLevel common(UT_String("P"), AS_CommonLevelId(1), 20);
    CFunctionBase* rotation = common.GetAttributes().rotationAngle.Get();
    rotation->MakeKeyPoint(7, 45, false, 0, false);
    rotation->MakeKeyPoint(12, 60, false, 0, false);
    DD_DropMode shift;
    shift.m_removeMode = DD_DropMode::eRemoveAndShift;
    // Frames 5 to 9 go. The result is the length left, 20 - 5 = 15.
    EXPECT_EQ(common.DeleteFrames(5, 5, shift), 15);
    // The key at 7 lay inside the range and is gone; the one at 12 now sits at 7, the last one at 14.
    EXPECT_EQ(rotation->GetConstPointList().size(), 3u);
    EXPECT_TRUE(rotation->IsKeyPoint(7));
    EXPECT_DOUBLE_EQ(rotation->ValueAt(7), 60);
    EXPECT_TRUE(rotation->IsKeyPoint(14));
}

TEST(PegLevel, FramesAndRangesFollowStartDurationAndLoops)
{
    auto peg = PegLevelObjPeg(11);
    peg->SetStartFrame(4);
    EXPECT_EQ(peg->FirstFrame(), 4);
    EXPECT_EQ(peg->LastFrame(), 14);
    EXPECT_EQ(peg->Range(), 11);
    peg->SetLoopFlag(true);
    struct Case
    {
        Loop type;
        int value;
        int range;
        int reportedValue;
    };
    // Cycles share their joining frame, so three cycles of 11 frames give 3 * 10 + 1 = 31. Looping
    // until frame 40 from start 4 gives 40 - 4 + 1 = 37. Frame 8 lies before the peg's own last
    // frame 14, so the peg keeps its 11 frames and reports 14. A fixed length is used as it is.
    for (Case c : {Case{AS_PegLevelObj::eLoopCount, 3, 31, 3}, Case{AS_PegLevelObj::eLoopUntilFrame, 40, 37, 40},
                   Case{AS_PegLevelObj::eLoopUntilFrame, 8, 11, 14}, Case{AS_PegLevelObj::eFixedLength, 25, 25, 25}}) {
        peg->SetLoopType(c.type);
        // The value is written straight to the attributes, so GetLoopValue has to bring the 8 up
        // to 14 when it is read.
        peg->GetAttributes().loopValue = c.value;
        EXPECT_EQ(peg->Range(), c.range) << c.type << " " << c.value;
        EXPECT_EQ(peg->GetLoopValue(), c.reportedValue) << c.type << " " << c.value;
        EXPECT_EQ(peg->LastFrameWithLoops(), 4 + c.range - 1);
    }
}

TEST(PegLevel, ScenesFramesAreClampedOntoTheFunctions)
{
    auto peg = PegLevelObjPeg(20);
    peg->SetStartFrame(10);
    SetLinear(peg->GetPegCommon()->GetAttributes().rotationAngle, 20, 0, 19);
    // Scene frame 5 lies before start 10 and reads function frame 0; scene frame 15 reads function
    // frame 5.
    EXPECT_DOUBLE_EQ(peg->GetPegRotationAngleValueAt(5), 0);
    EXPECT_DOUBLE_EQ(peg->GetPegRotationAngleValueAt(15), 5);
    // The clamp stops at start + duration = 30, one frame past the last frame 29. The value still
    // comes out as 19 because the function holds its last key.
    EXPECT_DOUBLE_EQ(peg->GetClippedFrameNumber(40, false, AS_PegLevelObj::eLoopCount), 30);
    EXPECT_DOUBLE_EQ(peg->GetPegRotationAngleValueAt(40), 19);
}

TEST(PegLevel, EachLoopCycleContinuesFromWhereThePreviousEnded)
{
    auto peg = PegLevelObjPeg(11);
    AS_CommonPegLevel& common = *peg->GetPegCommon();
    SetLinear(common.GetAttributes().rotationAngle, 11, 0, 90);
    SetLinearPath(common, C3DPoint(0, 0, 0), C3DPoint(10, 0, 0));
    peg->SetLoopFlag(true);
    peg->SetLoopType(AS_PegLevelObj::eFixedLength);
    peg->SetLoopValue(100);
    // A cycle is 10 frames long. Frame 20 has two cycles behind it, 2 * 90 = 180; frame 25 adds
    // half a cycle, 45, which gives 225. The path works the same way: 2 * 10 + 5 = 25.
    EXPECT_NEAR(peg->GetPegRotationAngleValueAt(20), 180, 1e-9);
    EXPECT_NEAR(peg->GetPegRotationAngleValueAt(25), 225, 1e-9);
    ExpectPoint(peg->GetPegMotionPathValueAt(25), 25, 0, 0);

    // Three cycles: the clamp lies one frame into a fourth cycle.
    peg->SetLoopType(AS_PegLevelObj::eLoopCount);
    peg->SetLoopValue(3);
    EXPECT_EQ(peg->Range(), 31);
    // The range ends on frame 30, but the clamp allows 31, which adds one more unit of travel.
    // Frame 50 is brought back to 31 and gives the same point.
    ExpectPoint(peg->GetPegMotionPathValueAt(31), 31, 0, 0);
    ExpectPoint(peg->GetPegMotionPathValueAt(50), 31, 0, 0);
}

TEST(PegLevel, StaticScaleOfZeroCountsAsAThousandth)
{
    auto peg = PegLevelObjPeg(5);
    // A true zero would flatten the matrix and leave it without an inverse. The x result shows
    // 0.001 in its place, while y keeps its scale of 2.
    peg->GetPegCommon()->GetAttributes().staticScale = C2DPoint(0, 2);
    VS_Matrix matrix;
    peg->GetMatrix(matrix, 0);
    VS_Vector const moved = matrix.TransformVector(VS_Vector(1, 1, 0));
    EXPECT_NEAR(moved.x, 0.001, 1e-6);
    EXPECT_NEAR(moved.y, 2, 1e-6);
}

TEST(PegLevel, StoringKeepsThePegAndLoadingTurnsLoopsIntoFixedLengths)
{
    auto peg = PegLevelObjPeg(11);
    peg->SetStartFrame(3);
    peg->SetOffsetNS(1.5);
    peg->SetOffsetEW(-2.5);
    peg->SetOffsetFB(7);
    peg->SetSplineOffsetFB(4);
    peg->SetLoopFlag(true);
    peg->SetLoopType(AS_PegLevelObj::eLoopCount);
    peg->SetLoopValue(3);
    peg->GetPegCommon()->GetAttributes().staticRotation = 33;
    SetLinear(peg->GetPegCommon()->GetAttributes().rotationAngle, 11, 0, 90);

    // The loop count of 3 comes back as a fixed length of 3 * 10 + 1 = 31. The type changes but
    // the range does not, so the peg covers the same scene frames.
    std::unique_ptr<AS_PegLevelObj> loaded = RoundTripObject(*peg);
    ASSERT_NE(loaded, nullptr);
    const AS_PegLevelObj::Attributes& a = loaded->GetAttributes();
    EXPECT_EQ(a.startFrame, 3);
    EXPECT_EQ(a.offsetNS, 1.5);
    EXPECT_EQ(a.offsetEW, -2.5);
    EXPECT_EQ(a.offsetFB, 7);
    EXPECT_EQ(a.splineOffsetFB, 4);
    EXPECT_EQ(loaded->GetLoopType(), AS_PegLevelObj::eFixedLength);
    EXPECT_EQ(loaded->GetLoopValue(), 31);
    EXPECT_EQ(loaded->Range(), 31);
    EXPECT_EQ(loaded->GetPegDuration(), 11);
    EXPECT_EQ(loaded->GetPegCommon()->GetAttributes().staticRotation, 33);
    // Scene frame 8 is function frame 8 - 3 = 5, halfway through the rotation, so both pegs should
    // give about 45.
    EXPECT_NEAR(loaded->GetPegRotationAngleValueAt(8), peg->GetPegRotationAngleValueAt(8), 1e-4);
    auto* path = dynamic_cast<CCatmullCurve*>(loaded->GetPegCommon()->GetAttributes().motionPath.Get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetVelocityFunction(), &loaded->GetPegCommon()->GetAttributes().velocity);
}

TEST(PegLevel, ClonesShareTheMotionAndDuplicatesCopyIt)
{
    auto peg = PegLevelObjPeg(6);
    peg->SetStartFrame(2);
    std::unique_ptr<AS_ClonableLevel> clone(peg->Clone(8, false));
    std::unique_ptr<AS_ClonableLevel> copy(peg->Duplicate(UT_String("Copy"), 9, false));
    auto* clonePeg = dynamic_cast<AS_PegLevelObj*>(clone.get());
    auto* copyPeg = dynamic_cast<AS_PegLevelObj*>(copy.get());
    ASSERT_TRUE(clonePeg && copyPeg);
    // Same pointer for the clone, a different one for the duplicate: an edit to the motion reaches
    // all clones but no duplicate. The start frame belongs to each level and is copied in both
    // cases.
    EXPECT_EQ(clonePeg->GetPegCommon(), peg->GetPegCommon());
    EXPECT_NE(copyPeg->GetPegCommon(), peg->GetPegCommon());
    EXPECT_EQ(clonePeg->GetStartFrame(), 2);
    EXPECT_EQ(copyPeg->GetStartFrame(), 2);
    // With a start of 2, function frame 3 is scene frame 5. The clone sees the new key at once;
    // the copy, made earlier, still reads 0.
    peg->GetPegCommon()->GetAttributes().rotationAngle.Get()->MakeKeyPoint(3, 50, false, 0, false);
    EXPECT_DOUBLE_EQ(clonePeg->GetPegRotationAngleValueAt(5), 50);
    EXPECT_DOUBLE_EQ(copyPeg->GetPegRotationAngleValueAt(5), 0);
}

TEST(PegLevel, CellEditsMoveTheStartOrTheKeys)
{
    auto peg = PegLevelObjPeg(20);
    peg->SetStartFrame(10);
    CFunctionBase* rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
    rotation->MakeKeyPoint(6, 30, false, 0, false);

    // Cells inserted ahead of the peg push its start from 10 to 13 and leave duration and keys
    // alone.
    peg->CreateCells(2, true, 3); // before the peg
    EXPECT_EQ(peg->GetStartFrame(), 13);
    // Function frame 2 lies ahead of the key on 6, so four new frames move that key to 10 and
    // lengthen the peg from 20 to 24.
    peg->CreateCells(15, true, 4); // inside: function frame 2
    EXPECT_EQ(peg->GetPegDuration(), 24);
    EXPECT_TRUE(rotation->IsKeyPoint(10));
    // The peg now covers scene frames 13 to 36, so an insertion at 60 does not touch it.
    peg->CreateCells(60, true, 4); // after
    EXPECT_EQ(peg->GetPegDuration(), 24);

    // Frames 5 to 8 end before start 13, so shifting takes four off the start, 13 - 4 = 9, and the
    // keys keep their function frames.
    peg->DeleteCells(5, 4, true); // wholly before, with shift
    EXPECT_EQ(peg->GetStartFrame(), 9);
    EXPECT_EQ(peg->GetPegDuration(), 24);
    EXPECT_TRUE(rotation->IsKeyPoint(10));
}

// Level C hangs under peg B, which hangs under peg A. A travels 10 units east a frame; B sits 5 units north and
// turns 10 degrees clockwise a frame.
class PegChain : public SceneTree
{
protected:
    // The base SetUp has to run first, because the lookups below need its scene. Both rotation
    // keys and path keys must end on frame 9 for the per-frame speeds above to hold.
    void SetUp() override
    {
        SceneTree::SetUp();
        auto* a = dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(A));
        auto* b = dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(B));
        ASSERT_TRUE(a && b);
        SetLinearPath(*a->GetPegCommon(), C3DPoint(0, 0, 0), C3DPoint(90, 0, 0));
        SetLinear(b->GetPegCommon()->GetAttributes().rotationAngle, 10, 0, 90);
        b->SetOffsetNS(5);
    }

    // Returns where a point of level C ends up at the given frame once the matrices of the pegs
    // above it are combined.
    VS_Vector PlacedAt(int frame, VS_Vector point)
    {
        VS_Matrix matrix;
        SP_Utils::GetParentMatrix(&Order(), frame, C, 0, matrix, -1);
        return matrix.TransformVector(point);
    }
};

TEST_F(PegChain, LevelUnderAPegChainGetsTheComposedMatrix)
{
    double const c30 = std::cos(M_PI / 6);
    struct Case
    {
        int frame;
        VS_Vector point;
        VS_Vector expected;
    };
    // At frame 3, A has moved 30 and B has turned 30 degrees clockwise: (1, 0) becomes (cos 30,
    // -0.5), and B's offset of 5 lifts y to 4.5. At frame 9 the quarter turn sends (1, 0) to (0,
    // -1), giving (90, 4), and (0, 2) to (2, 0), giving (92, 5). Frame 25 lies past both pegs and
    // holds the values of frame 9.
    for (Case c : {Case{0, {1, 0, 0}, {1, 5, 0}}, Case{3, {1, 0, 0}, {30 + float(c30), 4.5f, 0}},
                   Case{9, {1, 0, 0}, {90, 4, 0}}, Case{9, {0, 2, 0}, {92, 5, 0}}, Case{25, {1, 0, 0}, {90, 4, 0}}}) {
        VS_Vector const placed = PlacedAt(c.frame, c.point);
        EXPECT_NEAR(placed.x, c.expected.x, 1e-3) << c.frame;
        EXPECT_NEAR(placed.y, c.expected.y, 1e-3) << c.frame;
        EXPECT_NEAR(placed.z, c.expected.z, 1e-3) << c.frame;
    }
}

TEST_F(PegChain, TranslationRotationMatrixAndItsInverseCancel)
{
    auto* b = dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(B));
    // Unequal static scales make sure the pair still cancels when the peg is scaled.
    b->GetPegCommon()->GetAttributes().staticScale = C2DPoint(2, 3);
    VS_Matrix forward;
    VS_Matrix inverse;
    b->GetTranslationRotationMatrix(forward, 4);
    b->GetInvTranslationRotationMatrix(inverse, 4);
    VS_Vector const back = inverse.TransformVector(forward.TransformVector(VS_Vector(3, -2, 0)));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
    VS_Matrix translation;
    b->GetTranslationMatrix(translation, 4);
    // The translation matrix carries B's offset alone: y goes from 1 to 6, with no trace of the
    // scale or of the 40 degrees reached by frame 4, and nothing from peg A.
    VS_Vector const moved = translation.TransformVector(VS_Vector(1, 1, 0));
    EXPECT_NEAR(moved.x, 1, 1e-5);
    EXPECT_NEAR(moved.y, 6, 1e-5);
}

TEST(PegLevel, LastKeySnapsOnlyWhenAskedAndEqual)
{
    auto peg = PegLevelObjPeg(10);
    CFunctionBase* rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
    // The keys are now on 0, 4 and 9. Snapping compares the last key with the one before it, here
    // 0 with 30.
    rotation->MakeKeyPoint(4, 30, false, 0, false);
    EXPECT_FALSE(peg->ShouldSnapLastFrame(AS_PegLevelObj::eSPRotationAngle)) << "preference off";
    // The preference lives in a shared instance, so it has to be deleted at the end or later tests
    // would see it switched on.
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Scene"), UT_String("ShouldSnapLastFrame"), 1);
    EXPECT_FALSE(peg->ShouldSnapLastFrame(AS_PegLevelObj::eSPRotationAngle)) << "30 then 0";
    EXPECT_TRUE(peg->ShouldSnapLastFrame(AS_PegLevelObj::eSPMotionPath));
    // The comparison allows a tiny difference, so 30.00001 counts as equal to 30; snapping then
    // makes the last value exactly that of the key before it, index 1 in the list.
    rotation->MakeKeyPoint(9, 30.00001, false, 0, false);
    EXPECT_TRUE(peg->ShouldSnapLastFrame(AS_PegLevelObj::eSPRotationAngle));
    peg->SnapLastFrame(AS_PegLevelObj::eSPRotationAngle);
    EXPECT_DOUBLE_EQ(rotation->ValueAt(9), rotation->GetConstPointList()[1]->GetNS());
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String("Scene"));
}

TEST(PegLevel, BoundingBoxStretchesOverTheLoopCycles)
{
    auto peg = PegLevelObjPeg(11);
    SetLinearPath(*peg->GetPegCommon(), C3DPoint(0, 0, 0), C3DPoint(10, 2, 0));
    peg->GetPegCommon()->GetAttributes().motionPath.Get()->DiscretizeCurve(true);
    SP_Cube cube;
    peg->GetBoundingCube(cube, VS_Matrix());
    VS_Vector low;
    VS_Vector high;
    cube.GetMaxCorner(high);
    EXPECT_NEAR(high.x, 10, 1e-4);
    peg->SetLoopFlag(true);
    peg->SetLoopType(AS_PegLevelObj::eLoopCount);
    peg->SetLoopValue(3);
    peg->GetBoundingCube(cube, VS_Matrix());
    cube.GetMinCorner(low);
    cube.GetMaxCorner(high);
    EXPECT_NEAR(low.x, 0, 1e-4);
    // Four cycles of travel, 4 * 10 and 4 * 2, although the count is 3: the clamp frame 31 already
    // lies in a fourth cycle, and the box takes in all of it.
    EXPECT_NEAR(high.x, 40, 1e-4);
    EXPECT_NEAR(high.y, 8, 1e-4);
}

TEST(PegLevel, StaticOffsetIsTheObjectOffset)
{
    auto peg = PegLevelObjPeg(5);
    peg->SetOffsetEW(1);
    peg->SetOffsetNS(2);
    peg->SetOffsetFB(3);
    C3DPoint offset;
    // EW, NS and FB become x, y and z in that order, whatever order they were set in.
    ASSERT_TRUE(SP_Utils::GetObjectOffset(peg.get(), offset));
    ExpectPoint(offset, 1, 2, 3);
}

// A stored peg that is cut short has to fail with an exception instead of loading with some of its
// data absent.
TEST(PegLevel, TruncatedStoredPegThrows)
{
    auto peg = PegLevelObjPeg(6);
    ExpectTruncationsThrow(*peg, 7);
}

TEST(PegLevel, FrameValuesCopyOntoAnotherFrameAndPivotsCanBeMadeConstant)
{
    auto peg = PegLevelObjPeg(10);
    peg->SetStartFrame(5);
    SetLinear(peg->GetPegCommon()->GetAttributes().rotationAngle, 10, 0, 90);
    // Rotation rises by 10 a frame. Scene frame 7 is function frame 2 with the value 20, which
    // replaces the 60 that frame 11 had.
    peg->DuplicateFrameProperties(7, 11, false, false);
    EXPECT_NEAR(peg->GetPegRotationAngleValueAt(11), 20, 1e-4);
    peg->DuplicateFrameProperties(2, 11, false, false); // before the peg: nothing
    EXPECT_NEAR(peg->GetPegRotationAngleValueAt(11), 20, 1e-4);

    // One call fixes the pivot for the whole peg, so its first scene frame 5 and its last, 5 + 9 =
    // 14, give the same point.
    peg->SetConstantPivot(C3DPoint(3, 4, 0));
    ExpectPoint(peg->GetPegPivotPointValueAt(5, true), 3, 4, 0);
    ExpectPoint(peg->GetPegPivotPointValueAt(14, true), 3, 4, 0);
}
