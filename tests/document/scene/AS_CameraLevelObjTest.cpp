/*
 * Exercises a camera level on its own and inside a new scene: defaults, field of view, storage,
 * drag and drop, and duplication. The field of view has two sources, a constant value and a
 * function held in a box, and a flag picks which one a query reads; either result is clipped to
 * the range 10 to 150. The function counts frames from the start of the level, so moving the start
 * shifts the scene frame at which a key applies. Stored cameras go through a round trip or a
 * truncated read with helpers shared by the scene tests.
 */
#include "SceneTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonCameraLevel.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// BuildLevel hands back a raw pointer that the caller owns, so it is wrapped at once and a failing
// assertion cannot leak the level.
std::unique_ptr<AS_CameraLevelObj> NewCamera()
{
    return std::unique_ptr<AS_CameraLevelObj>(AS_CameraLevelObj::BuildLevel(UT_String("Cam"), 4));
}

} // namespace

TEST(CameraLevel, NewCameraHasTheDefaultResolutionSpanAndFieldOfView)
{
    auto camera = NewCamera();
    EXPECT_EQ(camera->GetWidth(), 640);
    EXPECT_EQ(camera->GetHeight(), 480);
    EXPECT_EQ(camera->Range(), 10);
    EXPECT_EQ(camera->FirstFrame(), 0);
    EXPECT_EQ(camera->GetOffsetNS(), 0);
    EXPECT_EQ(camera->GetOffsetEW(), 0);
    // The expected value is written with four decimals, so the comparison needs a tolerance where
    // the others are exact.
    EXPECT_NEAR(camera->GetOffsetFB(), 9326.2617, 1e-3);
    EXPECT_TRUE(camera->IsConstantFOV());
    EXPECT_EQ(camera->GetFOVValue(), 30);
    CFunctionBase* fov = camera->GetFOVFunctionBox().Get();
    ASSERT_NE(fov, nullptr);
    // The default function is flat: one key on frame 0 and one on frame 9, the last frame of a
    // 10-frame span, both at 30.
    EXPECT_EQ(fov->GetConstPointList().size(), 2u);
    EXPECT_EQ(fov->GetConstPointList().front()->GetEW(), 0);
    EXPECT_EQ(fov->GetConstPointList().back()->GetEW(), 9);
    EXPECT_DOUBLE_EQ(fov->ValueAt(9), 30);
}

TEST(CameraLevel, FieldOfViewIsClippedToItsLimits)
{
    auto camera = NewCamera();
    // With the flag off, GetFOVValueAt reads the function; while it is on, replacing the function
    // would have no effect on the result.
    camera->SetConstantFOV(false);
    struct Case
    {
        double value;
        double expected;
    };
    for (Case c : {Case{5, 10}, Case{170, 150}, Case{45, 45}}) {
        camera->GetFOVFunctionBox().Set(std::make_unique<CInterpolation>(0, c.value, 9, c.value));
        EXPECT_DOUBLE_EQ(camera->GetFOVValueAt(4), c.expected) << c.value;
    }
    camera->SetConstantFOV(true);
    // The constant goes through the same clipping as the function, so 200 comes back as 150.
    camera->SetFOVValue(200);
    EXPECT_DOUBLE_EQ(camera->GetFOVValueAt(4), 150);
}

// The span covers frames start … start + duration - 1; the last frame is the last one covered.
TEST(CameraLevel, LastFrameIsTheLastFrameOfTheSpan)
{
    auto camera = NewCamera();
    // The default duration is 10, so a start of 5 gives a last frame of 5 + 10 - 1 = 14.
    camera->SetStartFrame(5);
    EXPECT_EQ(camera->LastFrame(), 14);
}

TEST(CameraLevel, StoringKeepsEveryProperty)
{
    auto camera = NewCamera();
    camera->SetOffset(1.25, -3.5, 400);
    camera->SetResolution(720, 405);
    camera->SetConstantFOV(false);
    // The constant is stored even while the flag selects the function. Giving the two different
    // values (42 against 20 to 60) shows that neither overwrites the other on loading.
    camera->SetFOVValue(42);
    camera->GetFOVFunctionBox().Set(std::make_unique<CInterpolation>(0, 20, 9, 60));
    camera->SetStartFrame(6);
    camera->SetDuration(12);
    std::unique_ptr<AS_CameraLevelObj> loaded = RoundTripObject(*camera);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetOffsetNS(), 1.25);
    EXPECT_EQ(loaded->GetOffsetEW(), -3.5);
    EXPECT_EQ(loaded->GetOffsetFB(), 400);
    EXPECT_EQ(loaded->GetWidth(), 720);
    EXPECT_EQ(loaded->GetHeight(), 405);
    EXPECT_FALSE(loaded->IsConstantFOV());
    EXPECT_EQ(loaded->GetFOVValue(), 42);
    // Scene frame 15 is frame 9 of the function because the level starts at 6, and the key there
    // holds 60. A lookup by scene frame alone would run past the last key.
    EXPECT_NEAR(loaded->GetFOVValueAt(6 + 9), 60, 1e-4);
    EXPECT_EQ(loaded->FirstFrame(), 6);
    EXPECT_EQ(loaded->Range(), 12);
    EXPECT_EQ(loaded->GetLevelName(), UT_String("Cam"));
}

TEST(CameraLevel, DropsPlaceTheStartByOffsetOrMoveIt)
{
    auto camera = NewCamera();
    DD_DragOffset offset;
    // With a drag offset the drop replaces the start: drop frame 20 plus offset 3 gives 23,
    // whatever the start was before.
    offset.SetStartOffset(3);
    DD_SharedCellsBankList banks;
    DB_RegisterObjList objects;
    EXPECT_TRUE(camera->DropSequence(20, 5, offset, DD_DropMode(), banks, objects, false));
    EXPECT_EQ(camera->FirstFrame(), 23);

    camera->SetStartFrame(4);
    DD_DragMode mode(false);
    std::unique_ptr<DD_DragDataStore> other(camera->CreateLevelProperties());
    // A store that is not a drag offset moves the level instead: the old start 4 plus drop frame
    // 20 gives 24.
    camera->DropSequence(20, 5, *other, DD_DropMode(), banks, objects, false);
    EXPECT_EQ(camera->FirstFrame(), 24);

    // Dragging from frame 10 records how far the start lies from the grabbed frame, 24 - 10 = 14.
    // This is the value DropSequence adds back when the drag lands.
    std::unique_ptr<CPersistentObjBase> sequence(camera->CreateSequence(10, 5, objects, mode));
    auto* dragged = dynamic_cast<DD_DragOffset*>(sequence.get());
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->GetStartOffset(), 14);
}

TEST(CameraLevel, DuplicateHasAFieldOfViewOfItsOwn)
{
    auto camera = NewCamera();
    std::unique_ptr<AS_ClonableLevel> copy(camera->Duplicate(UT_String("Copy"), 5, false));
    auto* duplicate = dynamic_cast<AS_CameraLevelObj*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_NE(duplicate->GetCommon(), camera->GetCommon());
    EXPECT_EQ(duplicate->GetLevelName(), UT_String("Copy"));
    // The key is added to the copy alone. If both levels shared one function, the original would
    // answer 80 at frame 4 instead of 30.
    duplicate->GetFOVFunctionBox().Get()->MakeKeyPoint(4, 80, false, 0, false);
    EXPECT_DOUBLE_EQ(camera->GetFOVFunctionBox().Get()->ValueAt(4), 30);
}

TEST(NewScene, DefaultCameraPegAndVectorLevelAreComplete)
{
    CDopeSheetObj scene;
    scene.Initialize(AS_DopeSheetId(1), UT_String("One"), nullptr);
    scene.AddDefaultLevelsForNewScene(500, 375);
    ASSERT_NE(scene.GetDefaultCamera(), nullptr);
    EXPECT_EQ(scene.GetDefaultCamera()->GetWidth(), 500);
    EXPECT_EQ(scene.GetDefaultCamera()->GetHeight(), 375);
    AS_CameraLevelObj* current = scene.GetCurrentCamera();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, scene.GetDefaultCamera());
    EXPECT_NE(current->GetFOVFunctionBox().Get(), nullptr);
    EXPECT_EQ(current->Range(), 10);

    AS_PegLevelObj* peg = nullptr;
    AS_VectorGraphicLevelObj* vector = nullptr;
    for (std::size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
        AS_DopeSheetLevelObj* level = scene.GetLevelListElem(i).GetLevel();
        // The first level found of each kind is kept; later matches in the list do not replace it.
        peg = peg ? peg : dynamic_cast<AS_PegLevelObj*>(level);
        vector = vector ? vector : dynamic_cast<AS_VectorGraphicLevelObj*>(level);
    }
    ASSERT_NE(peg, nullptr);
    ASSERT_NE(vector, nullptr);
    AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
    EXPECT_EQ(peg->GetPegDuration(), 20);
    for (CFunctionBox* box :
         {&motion.rotationAngle, &motion.scaleNS, &motion.scaleEW, &motion.skewingAngle, &motion.velocity})
        EXPECT_NE(box->Get(), nullptr);
    EXPECT_NE(motion.motionPath.Get(), nullptr);
    EXPECT_NE(motion.pivotPath.Get(), nullptr);
    EXPECT_NE(peg->GetCompositionOrder(), nullptr);
}

TEST(CameraLevel, TruncatedStoredCameraThrows)
{
    auto camera = NewCamera();
    ExpectTruncationsThrow(*camera, 5);
}
