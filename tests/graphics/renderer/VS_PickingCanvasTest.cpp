/*
 * Draws triangles, points and lines into a 16 by 16 software canvas and checks exactly which
 * pixels get the pen colour. The fixture sets a projection that makes model units equal to pixels
 * and starts a cleared picture, so expected results can be read straight from the vertices. Spans
 * include their last column, while shapes leave out their last row. Further tests nest stencils,
 * which must be begun, drawn, ended and later cleared in that order, read an alpha-first canvas
 * and create a canvas through the framework.
 */
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr VS_RGBA kPen{10, 20, 30, 255};
constexpr VS_RGBA kEmpty{0, 0, 0, 0};

// A picking canvas whose matrices map model units straight onto pixels, row 0 at y = 0 and rows growing with y.
class PickingCanvasTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 16;

    void SetUp() override
    {
        // Normalised device x = model x / 8 - 1 and y = 1 - model y / 8, so that the viewport lands on pixels.
        VS_Matrix projection = VS_Matrix::CreateScale(VS_Vector(2.0f / kSize, -2.0f / kSize, 1.0f)) *
                               VS_Matrix::CreateTranslate(VS_Vector(-1.0f, 1.0f, 0.0f));
        // As an example, model point (8, 4) becomes (0, 0.5) in device space and lands on column
        // 8, row 4. The negative y scale makes rows grow downwards.
        m_canvas.SetProjectionMatrixImpl(projection);
        ASSERT_TRUE(m_canvas.BeginDraw(true, true));
    }

    // The vertices are moved into a member because the canvas receives a bare pointer, which must
    // stay valid until RenderVertices has read it.
    void Draw(unsigned kind, std::vector<VS_Vector> vertices, VS_RGBA color = kPen)
    {
        m_vertices = std::move(vertices);
        m_canvas.SetArray(m_vertices.data(), static_cast<uint32_t>(m_vertices.size()), color);
        m_canvas.RenderVertices(kind, static_cast<unsigned>(m_vertices.size()), 0, nullptr, nullptr);
    }
    // The corner order top left, top right, bottom left, bottom right makes the strip two
    // triangles that share a diagonal.
    void FillRect(float x0, float y0, float x1, float y1, VS_RGBA color = kPen)
    {
        Draw(VS_CanvasCode::TriangleStrip, {{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}, color);
    }
    // Only the exact pen colour counts, so pixels drawn in another colour are reported as not
    // painted.
    bool Painted(unsigned x, unsigned y) { return m_canvas.GetPixel(x, y) == kPen; }
    int CountPainted()
    {
        int count = 0;
        for (unsigned y = 0; y < kSize; ++y)
            for (unsigned x = 0; x < kSize; ++x)
                count += Painted(x, y) ? 1 : 0;
        return count;
    }

    VS_PickingCanvas m_canvas{kSize, kSize, false};
    std::vector<VS_Vector> m_vertices;
};

TEST_F(PickingCanvasTest, ClearedImageIsTransparentBlackAndOutsideIsOpaqueBlack)
{
    EXPECT_EQ(m_canvas.GetPixel(0, 0), kEmpty);
    // Reading outside the picture is allowed. The opaque result can be told apart from a cleared
    // pixel, whose alpha is 0.
    EXPECT_EQ(m_canvas.GetPixel(kSize, 0), VS_RGBA(0, 0, 0, 255));
    EXPECT_EQ(m_canvas.GetBackground(), VS_RGBA(0, 0, 0, 255));
}

TEST_F(PickingCanvasTest, TriangleAboveTheTopIsClippedAtRowZero)
{
    // Rows -8 to -1 are cut off, and rows 0 to 3 remain of the part above the lowest vertex at y =
    // 4.
    Draw(VS_CanvasCode::TriangleList, {{0, -8, 0}, {12, -8, 0}, {0, 4, 0}});
    EXPECT_TRUE(Painted(0, 0));
    EXPECT_TRUE(Painted(0, 3));
    EXPECT_FALSE(Painted(0, 4)); // end rows are excluded
    // Starting a new picture clears the pixels of the first triangle, so the count below concerns
    // the second one only.
    m_canvas.BeginDraw(true, true);
    Draw(VS_CanvasCode::TriangleList, {{0, -8, 0}, {12, -8, 0}, {0, -1, 0}});
    EXPECT_EQ(CountPainted(), 0);
}

TEST_F(PickingCanvasTest, SpansAreClippedToTheColumns)
{
    FillRect(-5, 2, 3, 4);
    EXPECT_TRUE(Painted(0, 2));
    // Column 3 is the right edge and is still painted, and row 3 is the last one, as row 4 is the
    // end row.
    EXPECT_TRUE(Painted(3, 3));
    EXPECT_FALSE(Painted(4, 3));
    m_canvas.BeginDraw(true, true);
    // Starting at column 17, the rectangle lies wholly to the right of the last column, 15.
    FillRect(kSize + 1, 2, kSize + 5, 4);
    EXPECT_EQ(CountPainted(), 0);
}

TEST_F(PickingCanvasTest, SharedEdgesAreNotCoveredTwiceAndThePenIsTheFirstColour)
{
    // Two triangles of one square: rows 2 to 5 are filled once each, row 6 (the end row) not at all.
    FillRect(2, 2, 6, 6);
    EXPECT_TRUE(Painted(2, 2));
    EXPECT_TRUE(Painted(6, 5));
    EXPECT_FALSE(Painted(3, 6));
    std::vector<VS_Vector> vertices{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    // The three vertices differ in colour on purpose: the triangle is filled with that of its
    // first vertex and nothing is blended.
    std::vector<VS_RGBA> colors{VS_RGBA(1, 2, 3, 255), VS_RGBA(9, 9, 9, 255), VS_RGBA(9, 9, 9, 255)};
    m_canvas.SetArrays(vertices.data(), colors.data());
    m_canvas.RenderVertices(VS_CanvasCode::TriangleList, 3, 0, nullptr, nullptr);
    EXPECT_EQ(m_canvas.GetPixel(0, 0), VS_RGBA(1, 2, 3, 255));
}

TEST_F(PickingCanvasTest, FortyFiveDegreeEdgeStepsTwoEverySecondRow)
{
    // The error term starts at dy, so the edge from (0, 0) to (10, 10) moves by two columns every second row.
    Draw(VS_CanvasCode::TriangleList, {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // An exact diagonal would end at columns 0 to 7. The stepped edge is one column further right
    // in the odd rows.
    const int expected[] = {0, 2, 2, 4, 4, 6, 6, 8};
    for (int row = 0; row < 8; ++row) {
        // The value stays -1 if a row has no painted pixel, so an empty row cannot pass as one
        // ending at column 0.
        int last = -1;
        for (unsigned x = 0; x < kSize; ++x)
            last = Painted(x, static_cast<unsigned>(row)) ? static_cast<int>(x) : last;
        EXPECT_EQ(last, expected[row]) << "row " << row;
    }
}

TEST_F(PickingCanvasTest, PointsAreSquaresOnlyFromSizeTwo)
{
    std::vector<VS_Vector> points{{8, 8, 0}};
    // Below size 2 a point draws nothing at all, not even a single pixel.
    m_canvas.SetPointSize(1.5f);
    m_canvas.Points(1, 1, points.data(), &kPen);
    EXPECT_EQ(CountPainted(), 0);
    m_canvas.SetPointSize(5.0f);
    m_canvas.Points(1, 1, points.data(), &kPen);
    // A point of size 5 at column 8 begins two columns to the left, at 6.
    EXPECT_TRUE(Painted(6, 6));
    EXPECT_FALSE(Painted(5, 6));
    EXPECT_GT(CountPainted(), 9);
}

TEST_F(PickingCanvasTest, LinesPaintEveryPixelOfTheirMajorAxis)
{
    Draw(VS_CanvasCode::Polyline, {{1, 1, 0}, {9, 5, 0}, {9, 12, 0}});
    EXPECT_TRUE(Painted(1, 1));
    EXPECT_TRUE(Painted(9, 5));
    EXPECT_TRUE(Painted(9, 12));
    // The first line covers columns 1 to 9, nine pixels. The second covers rows 5 to 12, eight
    // pixels, but shares (9, 5) with the first and adds only seven.
    EXPECT_EQ(CountPainted(), 9 + 7);
}

TEST_F(PickingCanvasTest, StencilMasksThenClipsAndClearReturnsToTheEnclosingLevel)
{
    // Between BeginStencil and EndStencil drawing marks the mask instead of the picture. After
    // EndStencil drawing is limited to the marked pixels until ClearStencil removes that level.
    m_canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
    FillRect(0, 0, 8, 8);
    EXPECT_EQ(CountPainted(), 0); // only the stencil is marked
    m_canvas.EndStencil();
    FillRect(4, 4, 12, 12);
    EXPECT_TRUE(Painted(5, 5));
    EXPECT_FALSE(Painted(9, 9));
    m_canvas.ClearStencil();
    FillRect(9, 9, 12, 12);
    EXPECT_TRUE(Painted(9, 9));
}

TEST_F(PickingCanvasTest, NestedStencilsIntersect)
{
    m_canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
    FillRect(0, 0, 8, 16);
    m_canvas.EndStencil();
    m_canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
    // This mask is drawn while the first is active, so only the part inside both is marked:
    // columns up to 8 and rows up to 7.
    FillRect(0, 0, 16, 8);
    m_canvas.EndStencil();
    FillRect(0, 0, 16, 16);
    EXPECT_TRUE(Painted(2, 2));
    EXPECT_FALSE(Painted(10, 2));
    EXPECT_FALSE(Painted(2, 10));
    // Only the inner level goes away. Row 10 opens up again, but column 10 is still outside the
    // first mask.
    m_canvas.ClearStencil();
    FillRect(0, 0, 16, 16);
    EXPECT_TRUE(Painted(2, 10));
    EXPECT_FALSE(Painted(10, 10));
}

// Levels beyond the eight bits of the stencil byte used to wrap around into bit 0 and paint outside every mask; now
// they are flattened into the deepest real level.
TEST_F(PickingCanvasTest, StencilsDeeperThanTheBitsAreFlattenedNeverPaintOutside)
{
    // These rounds use up the real levels, all with the same mask of columns 0 to 8 and rows 0 to
    // 7.
    for (int level = 0; level < VS_PickingCanvas::s_maxStencilDepth; ++level) {
        m_canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
        FillRect(0, 0, 8, 8);
        m_canvas.EndStencil();
    }
    for (int extra = 0; extra < 3; ++extra) {
        m_canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
        FillRect(0, 0, 16, 16); // would widen the mask if it had a bit of its own
        EXPECT_EQ(CountPainted(), 0);
        m_canvas.EndStencil();
    }
    FillRect(0, 0, 16, 16);
    EXPECT_TRUE(Painted(2, 2));
    EXPECT_FALSE(Painted(12, 12));
    // Each flattened BeginStencil needs its own ClearStencil. These three only undo the extra
    // levels and must leave the real ones in place.
    for (int extra = 0; extra < 3; ++extra)
        m_canvas.ClearStencil();
    // A new picture clears the pixels but keeps the open stencils, so the mask still applies to
    // the next rectangle.
    m_canvas.BeginDraw(true, true);
    FillRect(0, 0, 16, 16);
    EXPECT_TRUE(Painted(2, 2));
    EXPECT_FALSE(Painted(12, 12)); // the eight real levels are still open
    for (int level = 0; level < VS_PickingCanvas::s_maxStencilDepth; ++level)
        m_canvas.ClearStencil();
    FillRect(0, 0, 16, 16);
    EXPECT_TRUE(Painted(12, 12));
}

TEST(PickingCanvasAlphaFirstTest, PixelsReadBackAsRedGreenBlueAlpha)
{
    VS_PickingCanvas canvas(4, 4, true);
    // The same mapping as in the fixture for a canvas of 4 by 4 pixels: 2 / 4 = 0.5.
    canvas.SetProjectionMatrixImpl(VS_Matrix::CreateScale(VS_Vector(0.5f, -0.5f, 1.0f)) *
                                   VS_Matrix::CreateTranslate(VS_Vector(-1.0f, 1.0f, 0.0f)));
    canvas.BeginDraw(true, true);
    std::vector<VS_Vector> v{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    // Colours reach an alpha-first canvas as alpha, red, green, blue.
    canvas.SetArray(v.data(), 3, VS_RGBA(255, 1, 2, 3));
    canvas.RenderVertices(VS_CanvasCode::TriangleList, 3, 0, nullptr, nullptr);
    EXPECT_EQ(canvas.GetPixel(0, 0), VS_RGBA(1, 2, 3, 255));
}

TEST(PickingCanvasFrameworkTest, FrameworkMakesPickingCanvasesOnceInstalled)
{
    // The maker must be installed before CreatePickingCanvas is called, as the framework gets the
    // canvas from this hook.
    const UT_Hook<VS_Framework::PickingCanvasMaker>::ScopedOverride maker(VS_Framework::PickingCanvasHook(),
                                                                          &GR_MakePickingCanvas);
    VS_Framework* framework = VS_Framework::GetNullFramework();
    VS_Canvas* canvas = framework->CreatePickingCanvas(8, 6);
    // A fatal check, because the pointer is used right after it.
    ASSERT_NE(dynamic_cast<VS_PickingCanvas*>(canvas), nullptr);
    unsigned width = 0;
    unsigned height = 0;
    int x = 0;
    int y = 0;
    // Width and height differ, so exchanging them would be noticed.
    canvas->GetWindowPos(x, y, width, height);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 6u);
    // The caller hands the canvas back to the framework instead of deleting it.
    framework->DestroyCanvas(canvas);
}

} // namespace
