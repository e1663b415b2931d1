/*
 * Checks the matrices and defaults of the top, side and camera views with no camera attached. The
 * plan projections run from a table of world points and expected device points, and the remaining
 * tests each build their own view.
 */
#include "document/scene/VL_SceneViews.h"
#include "document/motion/SP_Cube.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

TEST(VL_SceneViewsTest, PlanViewsWithoutACameraLookThroughTheIdentity)
{
    VL_TopView top;
    VL_SideView side;
    EXPECT_EQ(top.GetViewMatrix(0), VS_Matrix());
    EXPECT_EQ(side.GetViewMatrix(0), VS_Matrix());
    EXPECT_EQ(top.GetBackgroundColor(), 0x00E0FFFFu);
    EXPECT_EQ(top.GetViewType(), VL_View::TopView);
    EXPECT_EQ(side.GetViewType(), VL_View::SideView);
}

// One row of the projection table. The flag picks the top or the side view, and only x and y of
// the device point are compared.
struct PlanCase
{
    const char* name;
    bool top;
    double aspect;
    VS_Vector world, device;
};

// A case in test output is its name; printed as raw bytes, it would show the padding after the flag.
void PrintTo(const PlanCase& planCase, std::ostream* out)
{
    *out << planCase.name;
}

class VL_PlanProjection : public ::testing::TestWithParam<PlanCase>
{
};

// Unzoomed (base 0.99, step 0): the 10000-unit square spans the device range times 0.99.
TEST_P(VL_PlanProjection, OrthographicOverTenThousandUnits)
{
    PlanCase const& c = GetParam();
    VL_TopView top;
    VL_SideView side;
    // The two views are different classes, so one branch is cast to the base to give the
    // conditional a common type.
    VL_View& view = c.top ? static_cast<VL_View&>(top) : side;
    view.SetAspectRatio(c.aspect);
    const VS_Vector mapped = view.GetProjectionMatrix(0).TransformVector(c.world);
    EXPECT_NEAR(mapped.x, c.device.x, 1e-5);
    EXPECT_NEAR(mapped.y, c.device.y, 1e-5);
}

// At aspect 1 a coordinate maps to itself / 5000 * 0.99, so 2500 gives 0.495. At aspect 2 the top
// view doubles y, so 2500 gives 0.99, while the side view halves x, so 5000 gives 0.495. Aspect 0
// gives the same result as 1. The names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, VL_PlanProjection,
    ::testing::Values(PlanCase{"topSquare", true, 1.0, VS_Vector(5000, 2500, -10), VS_Vector(0.99f, 0.495f, 0)},
                      PlanCase{"topWideHalvesTheHeight", true, 2.0, VS_Vector(0, 2500, -10), VS_Vector(0, 0.99f, 0)},
                      PlanCase{"sideWideDoublesTheWidth", false, 2.0, VS_Vector(5000, 0, -10), VS_Vector(0.495f, 0, 0)},
                      PlanCase{"zeroAspectStaysFinite", true, 0.0, VS_Vector(5000, 5000, -10),
                               VS_Vector(0.99f, 0.99f, 0)}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(VL_SceneViewsTest, SceneBoxComesFromTheCube)
{
    SP_Cube cube;
    VL_SideView view;
    view.SetSceneBox(cube);
    VS_Vector min;
    cube.GetMinCorner(min);
    EXPECT_EQ(view.GetSceneMin(), min);
}

TEST(VL_SceneViewsTest, CameraViewWithoutCameraProjectsAtTheViewsFieldOfView)
{
    VL_CameraView view(VL_CameraView::Front, 1.0f);
    EXPECT_DOUBLE_EQ(view.GetCurrentZoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(view.GetFOV(), 30.0);
    const VS_Matrix projection = view.GetProjectionMatrix(0);
    // Checks all 16 entries for being finite, which catches a division by zero without fixing the
    // projection's values.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(projection[i])) << i;
}

} // namespace
