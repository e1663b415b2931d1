/*
 * Checks the zoom, pan and framing arithmetic of VL_DrawingView. The first tests use the view
 * alone and read back its step, factor and offset or push points through its matrices with Map.
 * The VL_ViewInContext tests attach the view to a graphics context, because zooming to a rectangle
 * or around a cursor needs conversions from window coordinates. Those conversions depend on the
 * matrices loaded by SetupGraphicOps, so it has to run again after the view changes.
 */
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Power(double base, int exponent)
{
    return std::pow(base, exponent);
}

struct ZoomCase
{
    const char* name;
    int zoomIns;   // negative: zoom-outs
    int step;      // expected step after clamping
    double factor; // expected zoom factor
};

class VL_ViewZoomSteps : public ::testing::TestWithParam<ZoomCase>
{
};

TEST_P(VL_ViewZoomSteps, ClampTheStepAndMultiplyTheBase)
{
    const ZoomCase& c = GetParam();
    VL_DrawingView view;
    // One call per step, so the limits are met by repeated zooming and the surplus calls must have
    // no effect.
    for (int i = 0; i < std::abs(c.zoomIns); ++i)
        c.zoomIns > 0 ? view.ZoomIn() : view.ZoomOut();
    // The tolerance grows with the factor, which reaches about 125 at step 17.
    EXPECT_NEAR(view.GetCurrentZoomFactor(), c.factor, 1e-9 * c.factor);
    EXPECT_EQ(view.GetZoomStep(), c.step);
}

INSTANTIATE_TEST_SUITE_P(DrawingView, VL_ViewZoomSteps,
                         ::testing::Values(ZoomCase{"unzoomed", 0, 0, 0.94},
                                           ZoomCase{"in3", 3, 3, 0.94 * Power(4.0 / 3.0, 3)},
                                           ZoomCase{"out2", -2, -2, 0.94 * 0.75 * 0.75},
                                           ZoomCase{"in20StopsAt17", 20, 17, 0.94 * Power(4.0 / 3.0, 17)},
                                           ZoomCase{"out20StopsAtMinus7", -20, -7, 0.94 * Power(0.75, 7)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FactorCase
{
    const char* name;
    int startStep;
    double factor;
    int step;
};

class VL_ViewZoomByFactor : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(VL_ViewZoomByFactor, StepsTheWholeNumberOfFourThirdsBelowTheFactor)
{
    const FactorCase& c = GetParam();
    VL_DrawingView view;
    for (int i = 0; i < c.startStep; ++i)
        view.ZoomIn();
    view.ZoomByFactor(c.factor);
    EXPECT_EQ(view.GetZoomStep(), c.step);
    // Catches a zero, infinite or NaN factor that leaves the step alone but spoils the zoom.
    EXPECT_TRUE(std::isfinite(view.GetCurrentZoomFactor()));
}

INSTANTIATE_TEST_SUITE_P(Table, VL_ViewZoomByFactor,
                         ::testing::Values(FactorCase{"double", 0, 2.0, 2}, FactorCase{"half", 0, 0.5, -2},
                                           FactorCase{"oneResets", 5, 1.0, 0},
                                           FactorCase{"smallChangeKeepsStep", 3, 1.2, 3},
                                           FactorCase{"smallShrinkKeepsStep", 3, 0.8, 3},
                                           FactorCase{"addsToTheStep", 2, 2.0, 4}, FactorCase{"zeroIgnored", 1, 0.0, 1},
                                           FactorCase{"negativeIgnored", 1, -3.0, 1},
                                           FactorCase{"infinityIgnored", 1, INFINITY, 1},
                                           FactorCase{"nanIgnored", 1, NAN, 1}, FactorCase{"hugeClamps", 0, 1e30, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VL_ViewTest, ResetZoomKeepsThePanAndSnapToCameraResetsBoth)
{
    VL_DrawingView view;
    view.ZoomIn();
    view.SetViewOffset(0.25, -0.5);
    view.ResetZoom();
    EXPECT_EQ(view.GetZoomStep(), 0);
    // The pan must survive ResetZoom; SnapToCamera further down clears it together with the step.
    EXPECT_DOUBLE_EQ(view.GetViewOffset().x, 0.25);
    EXPECT_DOUBLE_EQ(view.GetCurrentViewPoint().m_fieldOfView, 30.0);
    view.ZoomIn();
    view.SnapToCamera();
    EXPECT_EQ(view.GetZoomStep(), 0);
    EXPECT_DOUBLE_EQ(view.GetViewOffset().x, 0.0);
    EXPECT_DOUBLE_EQ(view.GetViewOffset().y, 0.0);
}

TEST(VL_ViewTest, SwitchViewsExchangesTheTwoFramings)
{
    VL_DrawingView view;
    view.ZoomIn();
    view.SetViewOffset(1.0, 2.0);
    view.SwitchViews();
    // The other framing has not been touched yet, so it shows the default zoom. The second switch
    // must bring back step and pan of the first one.
    EXPECT_EQ(view.GetZoomStep(), 0);
    EXPECT_DOUBLE_EQ(view.GetCurrentZoomFactor(), 0.94);
    view.SwitchViews();
    EXPECT_EQ(view.GetZoomStep(), 1);
    EXPECT_DOUBLE_EQ(view.GetViewOffset().y, 2.0);
    EXPECT_NEAR(view.GetCurrentZoomFactor(), 0.94 * 4.0 / 3.0, 1e-12);
}

// Multiplies the point as a row vector: the translation sits in m[12] to m[14], and w from the
// fourth column divides the result. With an identity matrix whose m[12] is 5, x moves by 5. The
// matrix must not give w = 0.
VS_Vector Map(VS_Matrix const& m, VS_Vector const& p)
{
    const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    return VS_Vector((p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w,
                     (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w,
                     (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]) / w);
}

struct GrabberCase
{
    const char* name;
    double offsetX, offsetY, rotation, aspect, reference;
    VS_Vector in, out;
};

class VL_ViewGrabber : public ::testing::TestWithParam<GrabberCase>
{
};

// Zoom 0.94 × 4/3 on every row: one zoom step in.
TEST_P(VL_ViewGrabber, PansThenZoomsThenRotatesThenCorrectsTheAspect)
{
    const GrabberCase& c = GetParam();
    // The base zoom of 0.75 times 4/3 makes exactly 1 after one step in, so the expected points
    // show pan, rotation and aspect without a zoom factor mixed in.
    VL_DrawingView view(0.75f);
    view.ZoomIn();
    view.SetViewOffset(c.offsetX, c.offsetY);
    view.SetRotation(c.rotation);
    view.SetAspectRatio(c.aspect);
    view.SetReferenceAspectRatio(c.reference);
    const VS_Vector mapped = Map(view.GetGrabberMatrix(), c.in);
    EXPECT_NEAR(mapped.x, c.out.x, 1e-5);
    EXPECT_NEAR(mapped.y, c.out.y, 1e-5);
}

// panThenZoom moves x from 0.5 by 0.5 to 1. A rotation of 450 must act like 450 - 360 = 90 and
// take (1, 0) to (0, 1). With aspect and reference both 2, y doubles; with aspect 2 over reference
// 1, x halves and y stays.
INSTANTIATE_TEST_SUITE_P(
    Table, VL_ViewGrabber,
    ::testing::Values(GrabberCase{"zoomOnly", 0, 0, 0, 1, 1, VS_Vector(0.5f, 0.25f, 0), VS_Vector(0.5f, 0.25f, 0)},
                      GrabberCase{"panThenZoom", 0.5, 0, 0, 1, 1, VS_Vector(0.5f, 0, 0), VS_Vector(1.0f, 0, 0)},
                      GrabberCase{"rotate90Clockwise", 0, 0, 90, 1, 1, VS_Vector(1, 0, 0), VS_Vector(0, 1, 0)},
                      GrabberCase{"rotation450IsRotation90", 0, 0, 450, 1, 1, VS_Vector(1, 0, 0), VS_Vector(0, 1, 0)},
                      GrabberCase{"tallAspectStretchesY", 0, 0, 0, 2, 2, VS_Vector(0, 1, 0), VS_Vector(0, 2, 0)},
                      GrabberCase{"aspectAboveReferenceShrinks", 0, 0, 0, 2, 1, VS_Vector(1, 1, 0),
                                  VS_Vector(0.5f, 1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VL_ViewTest, DrawingViewFramesItsAreaAndSurvivesAZeroFramedSize)
{
    VL_DrawingView view(0.75f);
    view.ZoomIn(); // zoom 1
    view.SetFramedSize(200);
    view.SetFramedCenter(GR_Point2d(100, 50));
    // Half the framed size is 100, so x = 200 lies (200 - 100) / 100 = 1 from the centre, right on
    // the edge.
    VS_Vector mapped = Map(view.GetProjectionMatrix(0), VS_Vector(200, 50, 0));
    EXPECT_NEAR(mapped.x, 1.0, 1e-6);
    EXPECT_NEAR(mapped.y, 0.0, 1e-6);

    view.SetFramedSize(0);
    mapped = Map(view.GetProjectionMatrix(0), VS_Vector(200, 50, 0));
    EXPECT_TRUE(std::isfinite(mapped.x));
    // A size of zero must not divide: the distance of 100 from the centre comes through at scale
    // 1.
    EXPECT_NEAR(mapped.x, 100.0, 1e-4);
}

class VL_ViewInContext : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context.SetWindowCoord(UT_Rect(0, 0, 200, 100));
        m_view.SetFramedSize(2);
        // Loads the view's matrices into the context; the device conversions in the tests rely on
        // this.
        m_view.SetupGraphicOps(m_context, 0);
    }

    CGraphicOps m_context{nullptr};
    VL_DrawingView m_view{0.75f};
};

TEST_F(VL_ViewInContext, SetupAttachesTheViewAndLoadsItsMatrices)
{
    EXPECT_EQ(m_context.GetView(), &m_view);
    EXPECT_EQ(m_context.CurrentViewType(), VL_View::DrawingView);
}

TEST_F(VL_ViewInContext, ZoomToRectCentresAndZoomsByTheSmallerRatio)
{
    // A quarter of the window's width and half its height: the height ratio 2 wins.
    GR_Point2d centre;
    // Taken before zooming: (125, 25) is the middle of the rectangle, and the new pan must be its
    // negative to bring it to the centre.
    m_context.DeviceToUnzoomedNormalizedDevice(GR_Point2d(125, 25), centre);
    m_view.ZoomToRect(&m_context, UT_Rect(100, 0, 150, 50));
    // The ratio 2 gives two steps, because (4/3)² = 1.78 still fits below it. The width ratio 200
    // / 50 = 4 would have given four.
    EXPECT_EQ(m_view.GetZoomStep(), 2);
    EXPECT_NEAR(m_view.GetViewOffset().x, -centre.x, 1e-9);
}

TEST_F(VL_ViewInContext, ZeroSizeZoomRectangleOnlyCentres)
{
    m_view.ZoomIn();
    // Both ratios would divide by zero here, so the step set before must stay.
    m_view.ZoomToRect(&m_context, UT_Rect(50, 50, 50, 50));
    EXPECT_EQ(m_view.GetZoomStep(), 1);
    EXPECT_TRUE(std::isfinite(m_view.GetViewOffset().x));
    EXPECT_TRUE(std::isfinite(m_view.GetCurrentZoomFactor()));
}

TEST_F(VL_ViewInContext, ZoomWithFixedPointKeepsThePointUnderTheCursor)
{
    // Away from the window's middle at (100, 50): there, zooming would hold the point even without
    // a change of pan.
    const UT_Point cursor(150, 30);
    GR_Point2d before;
    m_context.DeviceToUnzoomedNormalizedDevice(GR_Point2d(cursor.x, cursor.y), before);
    m_view.ZoomInWithFixedPoint(&m_context, cursor, 0);
    // Sends the changed zoom and pan to the context, as the conversion below would otherwise still
    // use the old matrices.
    m_view.SetupGraphicOps(m_context, 0);
    EXPECT_EQ(m_view.GetZoomStep(), 1);
    GR_Point2d after;
    m_context.DeviceToUnzoomedNormalizedDevice(GR_Point2d(cursor.x, cursor.y), after);
    // The pan moved so that the grabber maps the same unzoomed point back under the cursor.
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
}

} // namespace
