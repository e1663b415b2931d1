/*
 * Checks the markers drawn at a fixed size on screen, and the conversion from pixels to world
 * units they depend on. The fixture gives the graphics object a square window and a plain scaling
 * projection, then attaches a canvas that records primitives and log lines instead of showing
 * them. The tests compare the recorded shapes with sizes worked out from the zoom.
 */
#include "document/motion/SP_Utils.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/context/CGraphicOps.h"

#include "graphics/canvas/LoggingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWindow = 100;
// Two pixels per world unit, so that eight pixels make four units.
constexpr float kZoom = 2.0f;
const VS_Vector kPoint(10.0f, 20.0f, 0.0f);

float Distance(const VS_Vector& a, const VS_Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

class SP_UtilsMarkersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ops.SetWindowCoord(UT_Rect(0, 0, kWindow, kWindow));
        // Projected coordinates run from -1 to 1, so 2 units cover 100 pixels. The scale 2 * 2 /
        // 100 = 0.04 then makes one world unit 0.04 * 50 = 2 pixels.
        const float scale = kZoom * 2.0f / kWindow;
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)));
        m_ops.SetVisualCanvas(&m_canvas);
    }
    // m_canvas is declared after m_ops and is destroyed first, so the pointer to it is cleared
    // before that.
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    CGraphicOps m_ops{nullptr};
    VertexCanvas m_canvas; // kWindow pixels square
};

} // namespace

TEST_F(SP_UtilsMarkersTest, ScreenOffsetsBecomeWorldVectors)
{
    VS_Vector v;
    SP_Utils::ScreenSizeToWorld(m_ops, kPoint, 8, 6, v);
    // Device y grows downwards.
    EXPECT_NEAR(v.x, 4.0f, 1e-4f);
    EXPECT_NEAR(v.y, -3.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);

    SP_Utils::OrthoScreenSizeToWorld(m_ops, -10, 4, v);
    EXPECT_NEAR(v.x, -5.0f, 1e-4f);
    EXPECT_NEAR(v.y, -2.0f, 1e-4f);
}

TEST_F(SP_UtilsMarkersTest, AnchorIsAnEightPixelTriangleCentredOnThePoint)
{
    SP_Utils::DrawAnchor(m_ops, kPoint);
    ASSERT_EQ(m_canvas.m_primitives.size(), 1u);
    EXPECT_EQ(m_canvas.m_primitives[0].kind, static_cast<unsigned>(VS_CanvasCode::TriangleStrip));
    const std::vector<VS_Vector>& v = m_canvas.m_primitives[0].points;
    ASSERT_EQ(v.size(), 3u);
    const float side = 4.0f;
    // This is the inscribed radius of an equilateral triangle, about 1.155 for side 4. The top
    // corner lies 2h above the centre and the base h below it, which puts the centroid on the
    // point.
    const float h = side * std::sqrt(3.0f) / 6.0f;
    const VS_Vector expected[] = {VS_Vector(10.0f, 20.0f + 2.0f * h, 0.0f), VS_Vector(12.0f, 20.0f - h, 0.0f),
                                  VS_Vector(8.0f, 20.0f - h, 0.0f)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(Distance(v[i], expected[i]), 1e-4f) << "vertex " << i;
        EXPECT_NEAR(Distance(v[i], v[(i + 1) % 3]), side, 1e-4f) << "side " << i;
    }
}

TEST_F(SP_UtilsMarkersTest, PivotPointIsADiscOrARingAroundASmallerDisc)
{
    const VS_RGBA colour(200, 10, 20, 255);
    // Five pixels along both axes: the world radius is the diagonal of 2.5 by 2.5 units.
    const float radius = 2.5f * std::sqrt(2.0f);
    // Takes a range of distances, since a ring has an inner and an outer edge. The start index
    // lets a fan skip its first vertex, the centre.
    auto expectRim = [&](const std::vector<VS_Vector>& points, size_t from, float lo, float hi) {
        for (size_t i = from; i < points.size(); ++i) {
            EXPECT_GE(Distance(points[i], kPoint), lo - 1e-3f) << i;
            EXPECT_LE(Distance(points[i], kPoint), hi + 1e-3f) << i;
        }
    };

    SP_Utils::DrawPivotPoint(m_ops, kPoint, colour, 0.0, true);
    ASSERT_EQ(m_canvas.m_primitives.size(), 1u);
    EXPECT_EQ(m_canvas.m_primitives[0].kind, static_cast<unsigned>(VS_CanvasCode::TriangleFan));
    EXPECT_LT(Distance(m_canvas.m_primitives[0].points[0], kPoint), 1e-4f);
    expectRim(m_canvas.m_primitives[0].points, 1, radius, radius);
    EXPECT_NE(m_canvas.m_log.back().find(LoggingCanvas::Text(colour)), std::string::npos) << m_canvas.m_log.back();

    // The canvas keeps adding primitives, so the disc is removed before the ring's are counted.
    m_canvas.m_primitives.clear();
    SP_Utils::DrawPivotPoint(m_ops, kPoint, colour, 0.0, false);
    ASSERT_EQ(m_canvas.m_primitives.size(), 2u);
    EXPECT_EQ(m_canvas.m_primitives[0].kind, static_cast<unsigned>(VS_CanvasCode::TriangleStrip));
    // The ring's edges lie one sixth of the radius either side of it: with a radius of about 3.54
    // they are at about 2.95 and 4.12.
    expectRim(m_canvas.m_primitives[0].points, 0, radius * 5.0f / 6.0f, radius * 7.0f / 6.0f);
    EXPECT_EQ(m_canvas.m_primitives[1].kind, static_cast<unsigned>(VS_CanvasCode::TriangleFan));
    expectRim(m_canvas.m_primitives[1].points, 1, radius / 3.0f, radius / 3.0f);
}

TEST_F(SP_UtilsMarkersTest, FixedSizeSquareIsFilledAndOutlinedInTheOneColour)
{
    const VS_RGBA colour(30, 40, 50, 255);
    SP_Utils::DrawFixedSizeFilledSquare(m_ops, kPoint, 0.0, colour, 8.0);
    ASSERT_EQ(m_canvas.m_primitives.size(), 2u);
    EXPECT_EQ(m_canvas.m_primitives[0].kind, static_cast<unsigned>(VS_CanvasCode::TriangleFan));
    EXPECT_EQ(m_canvas.m_primitives[1].kind, static_cast<unsigned>(VS_CanvasCode::Polyline));
    for (const std::string& line : m_canvas.m_log) {
        // The log holds other lines too, so the colour is looked for just in those that start with
        // the render prefix.
        if (line.rfind("render ", 0) == 0) {
            EXPECT_NE(line.find(LoggingCanvas::Text(colour)), std::string::npos) << line;
        }
    }
}
