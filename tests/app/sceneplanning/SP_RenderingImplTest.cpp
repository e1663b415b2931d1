/*
 * Draws a real scene with a peg and a camera in the top view and checks which picking object lies
 * behind a pixel. SetUp gives the peg its path and makes it current before it builds and redraws
 * the view, so the path is in place when a test begins. DeviceOf then turns world points into the
 * pixels to pick. The last test goes round the view's image and registers a camera in a picking
 * transform of its own.
 */
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "document/motion/C3DInterpolation.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

using namespace sceneplanning_test;

namespace {

// The new project's peg, current, on a long straight path along X through the origin, seen in the top view.
class ScenePlanningRenderingTest : public ScenePlanningFixture
{
protected:
    static constexpr int kDuration = 10;

    void SetUp() override
    {
        ASSERT_TRUE(Sg_InitSP());
        UseRealScene();
        RecordUnder({Manager::kSelect});
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        for (size_t i = 0; i < scene.GetNumberOfLevel() && !peg; ++i)
            peg = dynamic_cast<AS_PegLevelObj*>(scene.GetLevelListElem(i).GetLevel());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use peg
        // without checking it.
        ASSERT_NE(peg, nullptr);
        ASSERT_TRUE(peg->SetPegDuration(kDuration));
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        // Frames count from 0, so a duration of 10 ends the path at frame 9.
        motion.motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(-4000, 0, 0), kDuration - 1, C3DPoint(4000, 0, 0), false));
        motion.motionPath.Get()->DiscretizeCurve(true);
        AS_GlobalCellIteratorObservable.SetSelection(peg);
        Build();
        Redraw();
    }

    // The device point of a world point of the top view.
    UT_Point DeviceOf(double x, double z)
    {
        VS_Vector device;
        top->GetGrOps().WorldToDevice(VS_Vector(static_cast<float>(x), 0.0f, static_cast<float>(z)), device);
        // The casts drop the fraction: 12.7 becomes pixel 12.
        return UT_Point(static_cast<int>(device.x), static_cast<int>(device.y));
    }

    AS_PegLevelObj* peg = nullptr;
};

} // namespace

TEST_F(ScenePlanningRenderingTest, TheRenderingIsInstalledInTheSceneRenderer)
{
    EXPECT_NE(dynamic_cast<SP_RenderingImpl*>(AS_DopeSheetRenderer::GetSPRenderingImplementation()), nullptr);
}

TEST_F(ScenePlanningRenderingTest, TheTopViewPicksThePegsPathAndItsFrameTicksBeforeIt)
{
    // x 2000 is three quarters of the way from -4000 to 4000, well inside the path.
    UT_Point const onPath = DeviceOf(2000, 0);
    auto* path = dynamic_cast<SP_PickablePegLevelObj*>(top->PerformPicking(onPath, false));
    ASSERT_NE(path, nullptr) << "no path at " << onPath.x << "," << onPath.y;
    EXPECT_EQ(path->GetPeg(), peg);
    EXPECT_EQ(path->GetLevelObj(), peg);
    // A frame tick a pixel away outranks the path under the pointer.
    auto* tick = dynamic_cast<SP_PickableFramePointObj*>(top->PerformPicking(onPath, true));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetPeg(), peg);
    // A tool that takes no frame points gets the peg.
    manager->PerformPicking(manager->GetToolContext(), &Recorder(Manager::kSelect), onPath, true);
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: peg", "tool 1: notify"}));
}

TEST_F(ScenePlanningRenderingTest, TheCameraIsPickedAsItsLevel)
{
    CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
    // The camera's frustum opens from the origin towards the top of the top view.
    UT_Point const origin = DeviceOf(0, 0);
    // Ten pixels above the origin, off the path that runs through it, and without tolerance: a
    // path in reach has a higher priority than a camera and could be picked instead.
    auto* camera =
        dynamic_cast<SP_PickableCameraLevelObj*>(top->PerformPicking(UT_Point(origin.x, origin.y - 10), false));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetCamera(), scene.GetCurrentCamera());
}

TEST_F(ScenePlanningRenderingTest, ElementsAndCamerasGetLevelPickingObjects)
{
    CGraphicOps& ops = top->GetGrOps();
    GR_PickingColorTransform picking;
    // The transform set below lives on this test's stack while the graphics context belongs to the
    // view, so the previous one must be put back before the test ends.
    GR_GraphicOpsColorTransform* const saved = ops.GetColorTransform();
    ops.SetColorTransform(&picking);
    SP_RenderingImpl rendering;
    CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
    AS_CameraLevelObj* camera = scene.GetDefaultCamera();
    GR_PickingColorTransform::Context const context = rendering.CreatePickingObject(ops, camera);
    picking.EndPickableObj(context);
    ops.SetColorTransform(saved);
    // Indices start at 1, so the first object registered is found there.
    auto* picked = dynamic_cast<SP_PickableCameraLevelObj*>(picking.At(GR_PickingColorTransform::IndexColor(1)));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetCamera(), camera);
}
