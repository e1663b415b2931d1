/*
 * Each test drops a five-frame source peg onto a target peg and checks the start, the duration and
 * the function values that result. The source's level properties go first: they are written to a
 * drag store, read past their header and handed to the target, and only then does DropSequence
 * place the frames. The fixture keeps the source, the cells banks and the register list, so
 * several drops within one test work on the same lists. Scene frames passed to a drop become
 * function frames once the target's start is subtracted.
 */
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// BuildPeg hands back a raw pointer that the caller owns, so it is wrapped at once.
std::unique_ptr<AS_PegLevelObj> Peg(DopeSheetLevelId id, int duration)
{
    return std::unique_ptr<AS_PegLevelObj>(AS_PegLevelObj::BuildPeg(UT_String("Peg"), id, duration));
}

DD_DropMode AllFunctions(DD_DropMode::WriteMode write)
{
    // Only these four flags are set here; m_velocity and m_pivotPath keep whatever the constructor
    // gave them.
    DD_DropMode mode(write);
    mode.m_motion = mode.m_scaling = mode.m_rotation = mode.m_skew = true;
    return mode;
}

// Drags the source's level properties onto target as a drop of frames does.
void DropPropertiesOf(AS_PegLevelObj& source, AS_PegLevelObj& target, bool full)
{
    // The id, name and common id lead the stored properties and must be read in exactly this
    // order. That leaves the store at the part DropProperties continues from; skipping a read
    // would shift everything after it.
    std::unique_ptr<DD_DragDataStore> properties(source.CreateLevelProperties());
    properties->RestartStore();
    CPersistentStore& store = properties->GetStore();
    DopeSheetLevelId id = 0;
    UT_String name;
    AS_CommonLevelId common;
    store >> id >> name >> common;
    target.DropProperties(properties.get(), full);
}

class PegDrop : public ::testing::Test
{
protected:
    // A 5-frame source rotating 0 … 40 and travelling 10 units east, dropped with start offset 0.
    void SetUp() override
    {
        m_source = Peg(1, 5);
        AS_CommonPegLevel::Attributes& a = m_source->GetPegCommon()->GetAttributes();
        // A five-frame peg has function frames 0 to 4, so the last keys sit on 4 and rotation
        // grows by 10 a frame.
        a.rotationAngle.Set(std::make_unique<CInterpolation>(0, 0, 4, 40));
        a.motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), 4, C3DPoint(10, 0, 0), false));
    }

    // The 5 is the source's length from SetUp; change both together.
    bool Drop(AS_PegLevelObj& target, long at, const DD_DropMode& mode, int startOffset = 0)
    {
        DD_DragOffset offset;
        offset.SetStartOffset(startOffset);
        return target.DropSequence(at, 5, offset, mode, m_banks, m_objects, false);
    }

    std::unique_ptr<AS_PegLevelObj> m_source;
    DD_SharedCellsBankList m_banks;
    DB_RegisterObjList m_objects;
};

} // namespace

TEST_F(PegDrop, FramesDroppedInsideThePegLandAtTheirFunctionFrame)
{
    // With a start of 10, scene frame 30 is function frame 30 - 10 = 20. The five dropped frames
    // fill 20 to 24, inside the 30 the peg has, so its duration stays.
    auto target = Peg(2, 30);
    target->SetStartFrame(10);
    DropPropertiesOf(*m_source, *target, false);
    EXPECT_TRUE(Drop(*target, 30, AllFunctions(DD_DropMode::eOverwrite)));
    EXPECT_EQ(target->GetStartFrame(), 10);
    CFunctionBase* rotation = target->GetPegCommon()->GetAttributes().rotationAngle.Get();
    EXPECT_NEAR(rotation->ValueAt(20), 0, 1e-4);
    EXPECT_NEAR(rotation->ValueAt(24), 40, 1e-4);
    EXPECT_EQ(target->GetPegDuration(), 30);
}

TEST_F(PegDrop, AnEmptyPegTakesTheDroppedFramesWhole)
{
    // BuildLevel gives a peg that counts as created empty, so the drop sets its start to 12 and
    // its duration to 5, and brings the static rotation along. Scene frame 16 is then function
    // frame 4, the last key.
    std::unique_ptr<AS_PegLevelObj> target(AS_PegLevelObj::BuildLevel(UT_String("New"), 2));
    ASSERT_TRUE(target->GetPegCommon()->IsCreatedEmpty());
    m_source->GetPegCommon()->GetAttributes().staticRotation = 15;
    DropPropertiesOf(*m_source, *target, false);
    Drop(*target, 12, AllFunctions(DD_DropMode::eOverwrite));
    EXPECT_EQ(target->GetStartFrame(), 12);
    EXPECT_EQ(target->GetPegDuration(), 5);
    EXPECT_FALSE(target->GetPegCommon()->IsCreatedEmpty());
    EXPECT_EQ(target->GetPegCommon()->GetAttributes().staticRotation, 15);
    EXPECT_NEAR(target->GetPegRotationAngleValueAt(16), 40, 1e-4);
}

// The dragged peg's offsets are what a drop must compare with: keys keep their place on screen.
TEST_F(PegDrop, DroppedPathKeepsItsPlaceAcrossDifferentOffsets)
{
    // At frame 4 the source stands at 5 + 10 = 15. The target's own offset is only 2, so its path
    // has to supply 13 there to show the same place.
    m_source->SetOffsetEW(5);
    auto target = Peg(2, 10);
    target->SetOffsetEW(2);
    DropPropertiesOf(*m_source, *target, false);
    Drop(*target, 0, AllFunctions(DD_DropMode::eOverwrite));
    VS_Matrix sourceAt4;
    VS_Matrix targetAt4;
    m_source->GetTranslationMatrix(sourceAt4, 4);
    target->GetTranslationMatrix(targetAt4, 4);
    EXPECT_NEAR(targetAt4.TransformVector(VS_Vector(0, 0, 0)).x, 15, 1e-4);
    EXPECT_NEAR(sourceAt4.TransformVector(VS_Vector(0, 0, 0)).x, 15, 1e-4);
}

TEST_F(PegDrop, ZeroStaticScaleOnTheTargetUsesARatioOfOne)
{
    // EW would divide 2 by 0, so its ratio counts as 1 and the curve stays at 1. NS has the ratio
    // 3 / 1, which turns the curve's 1 into 3.
    m_source->GetPegCommon()->GetAttributes().staticScale = C2DPoint(2, 3);
    auto target = Peg(2, 10);
    target->GetPegCommon()->GetAttributes().staticScale = C2DPoint(0, 1);
    DropPropertiesOf(*m_source, *target, false);
    Drop(*target, 0, AllFunctions(DD_DropMode::eOverwrite));
    AS_CommonPegLevel::Attributes& a = target->GetPegCommon()->GetAttributes();
    EXPECT_NEAR(a.scaleEW.Get()->ValueAt(2), 1, 1e-4);
    EXPECT_NEAR(a.scaleNS.Get()->ValueAt(2), 3, 1e-4);
}

TEST_F(PegDrop, FurtherClonesInOneDropOnlyMoveTheirStart)
{
    // The clone shares the target's motion, so the first drop has already changed it for both. The
    // second drop must not write the keys again: it only sets the clone's start to the start
    // offset, 7 and not 10 + 7.
    auto target = Peg(2, 30);
    target->SetStartFrame(10);
    std::unique_ptr<AS_ClonableLevel> cloneLevel(target->Clone(3, false));
    auto* clone = dynamic_cast<AS_PegLevelObj*>(cloneLevel.get());
    DropPropertiesOf(*m_source, *target, false);
    Drop(*target, 30, AllFunctions(DD_DropMode::eOverwrite));
    int const duration = target->GetPegDuration();
    EXPECT_TRUE(Drop(*clone, 30, AllFunctions(DD_DropMode::eOverwrite), 7));
    EXPECT_EQ(clone->GetStartFrame(), 7);
    EXPECT_EQ(target->GetPegDuration(), duration);
}

TEST_F(PegDrop, UndoOffsetReplacesTheMotionWholesale)
{
    // The undo offset is a marker, not a distance. Start 6 and duration 5 come from the source,
    // whatever the drop frame 0 says, and scene frame 10 is the last key, 6 + 4.
    auto target = Peg(2, 30);
    m_source->SetStartFrame(6);
    DropPropertiesOf(*m_source, *target, true);
    EXPECT_TRUE(Drop(*target, 0, AllFunctions(DD_DropMode::eOverwrite), AS_PegLevelObj::s_undoCommandOffset));
    EXPECT_EQ(target->GetStartFrame(), 6);
    EXPECT_EQ(target->GetPegDuration(), 5);
    EXPECT_NEAR(target->GetPegRotationAngleValueAt(10), 40, 1e-4);
}

TEST_F(PegDrop, DropsWithoutPegFunctionsChangeNothing)
{
    auto target = Peg(2, 30);
    DropPropertiesOf(*m_source, *target, false);
    // All six function flags are cleared, so DropSequence has nothing to write and reports false.
    DD_DropMode none(DD_DropMode::eOverwrite);
    none.m_motion = none.m_scaling = none.m_rotation = none.m_skew = none.m_velocity = none.m_pivotPath = false;
    EXPECT_FALSE(Drop(*target, 3, none));
    EXPECT_EQ(target->GetPegDuration(), 30);
}
