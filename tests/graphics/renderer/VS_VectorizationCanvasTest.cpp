/*
 * Draws into a 32 by 32 canvas that stores one bit per pixel and checks both the packed bytes and
 * the pixels read back. The leftmost pixel of a byte is its highest bit. Model units fall directly
 * on pixels without setting any matrix, and the drawing colour plays no part. Triangle fans and
 * polylines leave marks, while triangle lists and line lists are ignored.
 */
#include "graphics/renderer/VS_VectorizationCanvas.h"
#include "graphics/canvas/VS_CanvasCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class VectorizationCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_canvas.BeginDraw(false, true)); }

    // One byte holds eight neighbouring pixels, so index 1 covers columns 8 to 15 of the row.
    uint8_t Byte(unsigned row, unsigned index)
    {
        return m_canvas.GetBitmap()->GetPixelBuffer()[row * m_canvas.GetBitmap()->GetRowByteSize() + index];
    }
    // The default colour is fully transparent black and still sets pixels, which shows that colour
    // is not looked at.
    void Draw(unsigned kind, std::vector<VS_Vector> vertices, VS_RGBA color = VS_RGBA(0, 0, 0, 0))
    {
        m_vertices = std::move(vertices);
        m_canvas.SetArray(m_vertices.data(), static_cast<uint32_t>(m_vertices.size()), color);
        m_canvas.RenderVertices(kind, static_cast<unsigned>(m_vertices.size()), 0, nullptr, nullptr);
    }
    int CountSet()
    {
        // A set pixel reads back with red 1, not 255, so adding up red counts the set pixels.
        int count = 0;
        for (unsigned y = 0; y < 32; ++y)
            for (unsigned x = 0; x < 32; ++x)
                count += m_canvas.GetPixel(x, y).r;
        return count;
    }

    VS_VectorizationCanvas m_canvas{32, 32};
    std::vector<VS_Vector> m_vertices;
};

TEST_F(VectorizationCanvasTest, SpansSetWholeAndPartialBytes)
{
    struct Case
    {
        int x0;
        int x1;
        uint8_t byte0;
        uint8_t byte1;
    };
    // Both ends are included: 3 to 12 sets the last five bits of byte 0, 0x1F, and the first five
    // of byte 1, 0xF8.
    const Case cases[] = {
        {3, 12, 0x1F, 0xF8}, {0, 15, 0xFF, 0xFF}, {2, 4, 0x38, 0x00}, {12, 3, 0x1F, 0xF8}, // any order
        {-4, 1, 0xC0, 0x00},                                                               // clipped at column 0
    };
    for (const Case& c : cases) {
        // Clears the row, so bits of the previous case cannot remain.
        m_canvas.BeginDraw(false, true);
        m_canvas.SetSpan(c.x0, c.x1, 5);
        EXPECT_EQ(Byte(5, 0), c.byte0) << c.x0 << ".." << c.x1;
        EXPECT_EQ(Byte(5, 1), c.byte1) << c.x0 << ".." << c.x1;
    }
}

TEST_F(VectorizationCanvasTest, FansAndPolylinesInAnyColourSetPixelsOtherKindsNothing)
{
    Draw(VS_CanvasCode::TriangleList, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    Draw(VS_CanvasCode::LineList, {{0, 20, 0}, {10, 20, 0}});
    EXPECT_EQ(CountSet(), 0);
    // The fan reaches column 8 inclusive but stops before row 8, its end row.
    Draw(VS_CanvasCode::TriangleFan, {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    EXPECT_EQ(m_canvas.GetPixel(0, 0), VS_RGBA(1, 1, 1, 255));
    EXPECT_EQ(m_canvas.GetPixel(8, 7).r, 1);
    EXPECT_EQ(m_canvas.GetPixel(9, 7).r, 0);
    Draw(VS_CanvasCode::Polyline, {{20, 20, 0}, {25, 20, 0}});
    EXPECT_EQ(m_canvas.GetPixel(25, 20).r, 1);
    EXPECT_EQ(m_canvas.GetPixel(40, 40), VS_RGBA(0, 0, 0, 255));
}

TEST_F(VectorizationCanvasTest, ShapesCrossingTheTopLeftKeepTheirInsidePart)
{
    Draw(VS_CanvasCode::TriangleFan, {{-10, -10, 0}, {6, -10, 0}, {6, 6, 0}, {-10, 6, 0}});
    EXPECT_EQ(m_canvas.GetPixel(0, 0).r, 1);
    EXPECT_EQ(m_canvas.GetPixel(6, 5).r, 1);
    EXPECT_EQ(m_canvas.GetPixel(7, 5).r, 0);
    // Columns 0 to 6 and rows 0 to 5 are left, 42 pixels; a larger count would mean that clipped
    // parts had reappeared elsewhere.
    EXPECT_EQ(CountSet(), 7 * 6);
}

} // namespace
