/*
 * Checks what the marker, path and anchor objects of DT_Util draw, by reading back the primitives
 * instead of comparing pixels. Each object draws through a CGraphicOps into a recording canvas,
 * which keeps a text log and a list of primitives; Shapes() joins the two into kind, colour and
 * points. The tests then compare the order, colours and widths of those shapes. A test that draws
 * several cases has to clear both the log and the primitives before each one, because they are
 * matched by position.
 */
#include "app/drawtools/DT_Util.h"
#include "app/drawtools/DT_UtilTestView.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/canvas/VS_CanvasCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DT_Util::DT_DrawAnchorPoint;
using DT_Util::DT_DrawBezierPath;
using DT_Util::DT_DrawPoint;

// Colours are compared as text, so these must be spelled as the log writes them, with alpha and
// without spaces.
const std::string kUtilBlue = "(64,128,255,255)";
const std::string kWhite = "(255,255,255,255)";
const std::string kUtilRed = "(255,0,0,255)";

struct Shape
{
    unsigned kind;
    std::string color;
    std::vector<VS_Vector> points;

    // The extent along x. It needs at least one point, since both iterators are dereferenced:
    // points at x 2, 7 and 4 give 5.
    float Width() const
    {
        const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                                  [](const VS_Vector& a, const VS_Vector& b) { return a.x < b.x; });
        return hi->x - lo->x;
    }
};

class DT_UtilTest : public ::testing::Test
{
protected:
    void SetUp() override { m_ops.SetVisualCanvas(&m_canvas); }
    // The canvas is declared after m_ops and so destroyed before it; letting go of it here keeps
    // m_ops from pointing at a dead canvas.
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    // The drawn primitives with the colour each was drawn in.
    std::vector<Shape> Shapes() const
    {
        std::vector<Shape> shapes;
        std::size_t next = 0;
        for (const std::string& line : m_canvas.m_log) {
            if (line.rfind("render ", 0) != 0)
                continue;
            // Only the render lines have a primitive, so the counter moves on for those alone. If
            // the log names more than the list holds, at() throws instead of pairing the wrong
            // ones.
            const VertexCanvas::Primitive& p = m_canvas.m_primitives.at(next++);
            // The colour is what follows the last space of the line.
            shapes.push_back({p.kind, line.substr(line.rfind(' ') + 1), p.points});
        }
        return shapes;
    }

    CGraphicOps m_ops = DT_UtilTestView::MakeView(3.0f);
    VertexCanvas m_canvas;
};

TEST_F(DT_UtilTest, PointMarkersTakeTheColoursOfTheirStyle)
{
    struct Case
    {
        int style;
        bool circle;
        std::string outline;
        std::string fill;
        unsigned fillKind;
    };
    // The number 7 stands for a style without colours of its own and is expected to look like
    // style 1, blue throughout. Squares are filled with a fan, circles with a triangle list.
    const Case cases[] = {
        {0, false, kUtilBlue, kWhite, VS_CanvasCode::TriangleFan},
        {1, false, kUtilBlue, kUtilBlue, VS_CanvasCode::TriangleFan},
        {2, false, kUtilRed, kUtilRed, VS_CanvasCode::TriangleFan},
        {0, true, kUtilBlue, kWhite, VS_CanvasCode::TriangleList},
        {2, true, kUtilRed, kUtilRed, VS_CanvasCode::TriangleList},
        {7, true, kUtilBlue, kUtilBlue, VS_CanvasCode::TriangleList},
    };
    for (const Case& c : cases) {
        m_canvas.m_log.clear();
        m_canvas.m_primitives.clear();
        DT_DrawPoint(GR_Point2d(10, 10), static_cast<DT_DrawPoint::Style>(c.style), c.circle).Draw(m_ops);
        const std::vector<Shape> shapes = Shapes();
        // The fill comes first and the outline second, so that the outline lies on top.
        ASSERT_EQ(shapes.size(), 2u) << c.style;
        EXPECT_EQ(shapes[0].kind, c.fillKind) << c.style;
        EXPECT_EQ(shapes[0].color, c.fill) << c.style << c.circle;
        EXPECT_EQ(shapes[1].kind, unsigned(VS_CanvasCode::Polyline));
        EXPECT_EQ(shapes[1].color, c.outline) << c.style << c.circle;
    }
}

TEST_F(DT_UtilTest, MarkersKeepTheirScreenSizeAndCirclesAreOnePixelLarger)
{
    for (float zoom : {0.5f, 3.0f}) {
        CGraphicOps ops = DT_UtilTestView::MakeView(zoom);
        ops.SetVisualCanvas(&m_canvas);
        // In picking mode 2 the marker is expected one pixel wider: 6 instead of 5 for the square,
        // and 7 instead of 6 for the circle, at both zooms.
        for (int picking : {0, 2}) {
            ops.SetPickingMode(picking);
            const float side = picking == 2 ? 6.0f : 5.0f;
            m_canvas.m_log.clear();
            m_canvas.m_primitives.clear();
            DT_DrawPoint(GR_Point2d(4, -2), DT_DrawPoint::kSolidStyle, false).Draw(ops);
            DT_DrawPoint(GR_Point2d(4, -2), DT_DrawPoint::kSolidStyle, true).Draw(ops);
            const std::vector<Shape> shapes = Shapes();
            // Two shapes for the square, then two for the circle; the widths below are taken from
            // the outlines at 1 and 3.
            ASSERT_EQ(shapes.size(), 4u);
            EXPECT_NEAR(shapes[1].Width(), side, 1e-3) << zoom << " picking " << picking;
            EXPECT_NEAR(shapes[3].Width(), side + 1.0f, 1e-2) << zoom << " picking " << picking;
        }
        ops.SetVisualCanvas(nullptr);
    }
}

TEST_F(DT_UtilTest, PathObjectDrawsThePathAsItWasWhenBuilt)
{
    GR_BezierPath2d path;
    path.Append(GR_Point2d(-10, 0), true);
    path.Append(GR_Point2d(10, 5), true);
    DT_DrawBezierPath drawable(path);
    // Moves the end from x 10 to 30 and adds a point at 50. A drawable that still looked at the
    // path would reach one of those instead of 10.
    path.SetPoint(1, GR_Point2d(30, 30));
    path.Append(GR_Point2d(50, 50), true);

    drawable.Draw(m_ops);
    const std::vector<Shape> shapes = Shapes();
    ASSERT_FALSE(shapes.empty());
    float maxX = -1e9f;
    for (const Shape& shape : shapes) {
        EXPECT_EQ(shape.color, kUtilBlue);
        for (const VS_Vector& v : shape.points)
            maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(maxX, 10.0f, 1.0f);
}

TEST_F(DT_UtilTest, AnchorDrawsItsHandleLineThenHandlesThenItsSquareOnTop)
{
    struct Case
    {
        DT_DrawAnchorPoint::Style style;
        std::string anchorFill;
        std::string anchorOutline;
    };
    // The value 5 is expected to fall back to the plain anchor.
    const Case cases[] = {{DT_DrawAnchorPoint::kPlainAnchor, kWhite, kUtilBlue},
                          {DT_DrawAnchorPoint::kCurrentAnchor, kUtilRed, kUtilRed},
                          {static_cast<DT_DrawAnchorPoint::Style>(5), kWhite, kUtilBlue}};
    for (const Case& c : cases) {
        m_canvas.m_log.clear();
        m_canvas.m_primitives.clear();
        // Handles on the anchor itself: everything lands on one place.
        const GR_Point2d anchor(2, 2);
        DT_DrawAnchorPoint(anchor, anchor, anchor, c.style).Draw(m_ops);
        const std::vector<Shape> shapes = Shapes();
        // Two handles and the square, each a fill and an outline, make the last six shapes;
        // whatever comes before them belongs to the handle line.
        ASSERT_GE(shapes.size(), 6u);
        const std::size_t n = shapes.size();
        // The handle line first, in feedback blue.
        for (std::size_t i = 0; i + 6 < n; ++i)
            EXPECT_EQ(shapes[i].color, kUtilBlue);
        for (std::size_t i = n - 6; i < n - 2; ++i) {
            EXPECT_EQ(shapes[i].color, kUtilBlue) << "handles are solid blue circles";
            // Counted from n - 6, the even places are circle fills and the odd ones their
            // outlines.
            EXPECT_EQ(shapes[i].kind, (i - (n - 6)) % 2 == 0 ? unsigned(VS_CanvasCode::TriangleList)
                                                             : unsigned(VS_CanvasCode::Polyline));
        }
        EXPECT_EQ(shapes[n - 2].kind, unsigned(VS_CanvasCode::TriangleFan)) << "the square anchor comes last";
        EXPECT_EQ(shapes[n - 2].color, c.anchorFill);
        EXPECT_EQ(shapes[n - 1].color, c.anchorOutline);
    }
}

} // namespace
