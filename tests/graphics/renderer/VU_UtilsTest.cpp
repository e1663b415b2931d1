/*
 * Checks the helpers that turn screen sizes into world sizes, by painting on a small canvas and
 * counting pixels, and the helper that transforms a box, which needs no canvas. A fixture test
 * calls SetZoom first, since that sets the window, the projection and the canvas the helpers work
 * with.
 */
#include "graphics/renderer/VU_Utils.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/vector/GR_Box2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kUtilsSize = 100;
constexpr VS_RGBA kFill{9, 8, 7, 255};

class MarkerUtilsTest : public ::testing::Test
{
protected:
    void SetZoom(float zoom)
    {
        m_ops.SetWindowCoord(UT_Rect(0, 0, kUtilsSize, kUtilsSize));
        // The factor 0.02 is 2 / 100: the projection's range from -1 to 1 covers the 100 pixels,
        // so one world unit takes exactly zoom pixels.
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(zoom * 0.02f, zoom * 0.02f, 1.0f)));
        m_ops.SetVisualCanvas(&m_canvas);
        m_canvas.BeginDraw(true, true);
    }
    // m_canvas is declared after m_ops and so is destroyed before it; m_ops must drop its pointer
    // first.
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    int PaintedInRow(unsigned row)
    {
        int count = 0;
        for (unsigned x = 0; x < kUtilsSize; ++x)
            count += m_canvas.GetPixel(x, row) == kFill ? 1 : 0;
        return count;
    }

    CGraphicOps m_ops{nullptr};
    VS_PickingCanvas m_canvas{kUtilsSize, kUtilsSize, false};
};

TEST_F(MarkerUtilsTest, FixedSizeCircleKeepsItsPixelSizeAtEveryZoom)
{
    for (float zoom : {0.5f, 1.0f, 4.0f}) {
        SetZoom(zoom);
        VU_Utils::DrawFixedSizeFilledCircle(m_ops, VS_Vector(5.0f, 5.0f, 0.0f), kFill, kFill, 10.0f);
        VS_Vector device;
        m_ops.WorldToDevice(VS_Vector(5.0f, 5.0f, 0.0f), device);
        // The row through the centre is the one where the painted width equals the diameter, 10
        // pixels; one pixel either way is left for rounding at the rim.
        const int painted = PaintedInRow(static_cast<unsigned>(device.y));
        EXPECT_GE(painted, 9) << zoom;
        EXPECT_LE(painted, 11) << zoom;
        EXPECT_EQ(m_ops.GetModelMatrix(), VS_Matrix()) << "the model matrix is restored";
    }
}

TEST_F(MarkerUtilsTest, ScreenSizesConvertToWorldLengths)
{
    SetZoom(2.0f);
    // One pixel: 1 / sqrt(2) truncates to 0, so nothing is measured.
    EXPECT_NEAR(VU_Utils::ScreenSizeToWorld(m_ops, 1.0f), 0.0f, 1e-5f);
    // 15 pixels: 10 pixels along each axis, at 2 pixels per world unit.
    EXPECT_NEAR(VU_Utils::ScreenSizeToWorld(m_ops, 15.0f), 5.0f * std::sqrt(2.0f), 1e-3f);
}

TEST(MarkerBoxTest, TransformedBoxBoundsItsCornersAndGivesTheFirstDepth)
{
    GR_Box2d box;
    box.AddClosed(GR_Point2d(0, 0));
    box.AddClosed(GR_Point2d(2, 1));
    // The scale applies before the translation: corner (0, 0) goes to (10, 0) and corner (2, 1) to
    // (6, 3). The negative x factor swaps left and right, so minimum and maximum must be sorted
    // anew. Depth 1 becomes 1 + 3 = 4.
    const VS_Matrix matrix =
        VS_Matrix::CreateScale(VS_Vector(-2.0f, 3.0f, 1.0f)) * VS_Matrix::CreateTranslate(VS_Vector(10.0f, 0.0f, 3.0f));
    float z = 0.0f;
    const GR_Box2d result = VU_Utils::TransformBox(box, matrix, z, 1.0f);
    EXPECT_EQ(result.GetMin(), GR_Point2d(6.0, 0.0));
    EXPECT_EQ(result.GetMax(), GR_Point2d(10.0, 3.0));
    EXPECT_FLOAT_EQ(z, 4.0f);
    EXPECT_TRUE(VU_Utils::TransformBox(GR_Box2d(), matrix).IsEmpty());
}

} // namespace
