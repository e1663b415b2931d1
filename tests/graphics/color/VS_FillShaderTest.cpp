/*
 * Tests how gradient and texture shaders fill a region, using canvases that log calls instead of
 * drawing. Gradient cases compare the logged primitives with an expected list. Texture cases look
 * at where tiles are placed and at how often, and from which picture, a bitmap is uploaded;
 * pictures of different widths tell the uploads apart. Both shaders are also asked for the stencil
 * region that encloses what they draw.
 */
#include "../canvas/LoggingCanvas.h"

#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/canvas/VS_TextureShader.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/VS_GradientShader.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

CM_Rgba const kFillShaderRed(255, 0, 0, 255);
CM_Rgba const kFillShaderBlue(0, 0, 255, 255);

// Serves the stencil test, which writes its markers in place; the table test adds them itself
// because its cases keep them in a vector.
std::unique_ptr<CM_Color> FillShaderGradient(CM_Color::enColorType type, std::initializer_list<CM_GradientData> markers)
{
    auto color = std::make_unique<CM_Color>(UT_String("gradient"), type, 9, true);
    for (CM_GradientData const& marker : markers)
        color->AddColorMarker(marker);
    return color;
}

// Logs the translation of every model matrix a shader sets, and the width of every bitmap it uploads (reading the
// bitmap, so a freed one is caught).
class TileCanvas : public LoggingCanvas
{
public:
    void SetModelMatrixImpl(const VS_Matrix& matrix) override
    {
        LoggingCanvas::SetModelMatrixImpl(matrix);
        // Elements 12 and 13 are the x and y translation of the matrix. A set keeps one entry per
        // position, so tests can ask where something was drawn but not how many times.
        m_translations.insert({matrix[12], matrix[13]});
    }
    void AddBitmapImpl(const BM_Bitmap& bitmap, int) override { m_uploadedWidths.push_back(bitmap.GetWidth()); }

    std::set<std::pair<float, float>> m_translations;
    std::vector<uint32_t> m_uploadedWidths;
};

// Keeps the log lines that begin with "render" (rfind with position 0 is a prefix test), so matrix
// and other state calls do not have to appear in the expected lists.
std::vector<std::string> Renders(LoggingCanvas const& canvas)
{
    std::vector<std::string> renders;
    for (std::string const& line : canvas.m_log)
        if (line.rfind("render", 0) == 0)
            renders.push_back(line);
    return renders;
}

struct GradientCase
{
    const char* name;
    CM_Color::enColorType type;
    std::vector<CM_GradientData> markers;
    // Corners of the region to fill, in gradient space, where a linear gradient runs along x from
    // 0 to 1 and a radial one starts at the origin.
    VS_Vector min, max;
    // For the linear case over x from -1 to 2, two vertices at each of -1, 0, 1 and 2 give n8. A
    // region from 0.2 to 0.8 needs no edge strips, which leaves n4.
    std::vector<std::string> renders; // kind, count, first vertex and colour of each primitive
};

class VS_GradientShaderDraw : public ::testing::TestWithParam<GradientCase>
{
};

TEST_P(VS_GradientShaderDraw, DrawsTheMarkersInGradientSpace)
{
    GradientCase const& c = GetParam();
    auto color = std::make_unique<CM_Color>(UT_String("gradient"), c.type, 9, true);
    for (CM_GradientData const& marker : c.markers)
        color->AddColorMarker(marker);
    // The shader is given a raw pointer to the colour, so the colour is declared first and
    // outlives it.
    VS_GradientShader shader(color.get());
    LoggingCanvas canvas;
    shader.Draw(&canvas, nullptr, false, c.min, c.max, 0);
    // Compares the whole list, so an extra primitive fails as well; the radial case without
    // markers expects an empty one.
    EXPECT_EQ(Renders(canvas), c.renders);
}

// Kinds: 5 triangle strip, 6 triangle fan.
INSTANTIATE_TEST_SUITE_P(
    Table, VS_GradientShaderDraw,
    ::testing::Values(GradientCase{"linearWithoutMarkersDrawsOnlyTheEdgeStrips",
                                   CM_Color::kLinearGradient,
                                   {},
                                   VS_Vector(-1, 0, 0),
                                   VS_Vector(2, 1, 0),
                                   {"render 30 n4 at -1,0 (0,0,0,255)"}},
                      GradientCase{"linearSpansTheRegion",
                                   CM_Color::kLinearGradient,
                                   {CM_GradientData(0.0, kFillShaderRed), CM_GradientData(1.0, kFillShaderBlue)},
                                   VS_Vector(-1, 0, 0),
                                   VS_Vector(2, 1, 0),
                                   {"render 30 n8 at -1,0 (255,0,0,255)"}},
                      GradientCase{"linearInsideTheUnitSpanNeedsNoEdges",
                                   CM_Color::kLinearGradient,
                                   {CM_GradientData(0.0, kFillShaderRed), CM_GradientData(1.0, kFillShaderBlue)},
                                   VS_Vector(0.2f, 0, 0),
                                   VS_Vector(0.8f, 1, 0),
                                   {"render 30 n4 at 0,0 (255,0,0,255)"}},
                      GradientCase{"radialWithoutMarkersDrawsNothing",
                                   CM_Color::kRadialGradient,
                                   {},
                                   VS_Vector(-1, -1, 0),
                                   VS_Vector(1, 1, 0),
                                   {}},
                      GradientCase{"radialFirstMarkerBeyondTheRegionIsOneDisc",
                                   CM_Color::kRadialGradient,
                                   {CM_GradientData(5.0, kFillShaderRed), CM_GradientData(6.0, kFillShaderBlue)},
                                   VS_Vector(-1, -1, 0),
                                   VS_Vector(1, 1, 0),
                                   {"render 29 n257 at 0,0 (255,0,0,255)"}},
                      GradientCase{"radialRingsUpToTheCorner",
                                   CM_Color::kRadialGradient,
                                   {CM_GradientData(0.0, kFillShaderRed), CM_GradientData(1.0, kFillShaderBlue)},
                                   VS_Vector(-2, -2, 0),
                                   VS_Vector(2, 2, 0),
                                   {"render 29 n257 at 0,0 (255,0,0,255)", "render 30 n514 at 1,0 (0,0,255,255)"}}),
    [](auto const& info) { return std::string(info.param.name); });

// The linear region is widened in x to the full 0 to 1 span even though the box covers 0.2 to 0.6,
// while its upper y stays at 3. The radial one is a square around the origin that reaches the
// farthest corner: (3, 4) is 5 away, so it runs from -5 to 5.
TEST(VS_GradientShaderTest, StencilRegionCoversTheGradient)
{
    auto linear = FillShaderGradient(CM_Color::kLinearGradient, {CM_GradientData(0.5, kFillShaderRed)});
    VS_Vector low, high;
    ASSERT_TRUE(
        VS_GradientShader(linear.get()).GetStencilRegion(VS_Vector(0.2f, -1, 0), VS_Vector(0.6f, 3, 0), low, high));
    EXPECT_EQ(low.x, 0.0f);
    EXPECT_EQ(high.x, 1.0f);
    EXPECT_EQ(high.y, 3.0f);

    auto radial = FillShaderGradient(CM_Color::kRadialGradient, {CM_GradientData(0.5, kFillShaderRed)});
    ASSERT_TRUE(VS_GradientShader(radial.get()).GetStencilRegion(VS_Vector(0, 0, 0), VS_Vector(3, 4, 0), low, high));
    EXPECT_FLOAT_EQ(low.x, -5.0f);
    EXPECT_FLOAT_EQ(high.y, 5.0f);
}

class VS_TextureShaderTest : public ::testing::Test
{
protected:
    // Declared before the shader, which is given its address. The width of 4 identifies this
    // picture in the upload list.
    BM_PixelMap<BM_PixelArgb32> m_pixels{4, 2};
    VS_TextureShader m_shader{&m_pixels};
    TileCanvas m_canvas;
};

// The region is three units wide and would take several tiles, so a missing tile centred at (-0.5,
// 0.5) shows that tiling is really off. The single image belongs to the square from 0 to 1, whose
// centre is (0.5, 0.5).
TEST_F(VS_TextureShaderTest, WithoutTilingDrawsOneImageCentredInTheUnitSquare)
{
    m_shader.SetTile(false);
    m_shader.Draw(&m_canvas, nullptr, false, VS_Vector(-1.5f, -1.5f, 0), VS_Vector(1.5f, 1.5f, 0), 0);
    EXPECT_EQ(m_canvas.m_uploadedWidths, std::vector<uint32_t>{4});
    EXPECT_TRUE(m_canvas.m_translations.count({0.5f, 0.5f}));
    EXPECT_FALSE(m_canvas.m_translations.count({-0.5f, 0.5f}));
}

// SetTile is not called, so this also relies on tiling being the default. The region from 0 to 2
// needs tile centres at 0.5 and 1.5; a margin tile may add 2.5, but 3.5 would be one too many. The
// second draw has to reuse the uploaded image.
TEST_F(VS_TextureShaderTest, TilingCoversEveryUnitSquareOfTheRegionAndUploadsOnce)
{
    m_shader.Draw(&m_canvas, nullptr, false, VS_Vector(0, 0, 0), VS_Vector(2, 1, 0), 0);
    m_shader.Draw(&m_canvas, nullptr, false, VS_Vector(0, 0, 0), VS_Vector(2, 1, 0), 0);
    EXPECT_TRUE(m_canvas.m_translations.count({0.5f, 0.5f}));
    EXPECT_TRUE(m_canvas.m_translations.count({1.5f, 0.5f}));
    EXPECT_FALSE(m_canvas.m_translations.count({3.5f, 0.5f})); // a margin tile on each side, no more
    EXPECT_EQ(m_canvas.m_uploadedWidths.size(), 1u);
}

// The uploads in order are 4 for the first load, 4 after the flush, 7 for the replacement and 4
// once the first picture is set again. After a flush or a new bitmap the built image is null until
// the next load.
TEST_F(VS_TextureShaderTest, FlushAndNewPixelsUploadAgain)
{
    m_shader.LoadTexture(&m_canvas);
    m_shader.FlushTexture();
    EXPECT_EQ(m_shader.GetBuiltImage(), nullptr);
    m_shader.LoadTexture(&m_canvas);
    {
        auto replacement = std::make_unique<BM_PixelMap<BM_PixelArgb32>>(7, 1);
        m_shader.SetBitmap(replacement.get());
        EXPECT_EQ(m_shader.GetBuiltImage(), nullptr);
        m_shader.LoadTexture(&m_canvas);
        // Set back before the block ends, because the replacement is freed there and the shader
        // would be left with a pointer to it.
        m_shader.SetBitmap(&m_pixels);
    }
    // No LoadTexture comes before this draw, so the last upload in the list is made by Draw
    // itself.
    m_shader.Draw(&m_canvas, nullptr, false, VS_Vector(), VS_Vector(1, 1, 0), 0);
    EXPECT_EQ(m_canvas.m_uploadedWidths, (std::vector<uint32_t>{4, 4, 7, 4}));
}

// Fault: loading every cached texture (a new canvas) uploaded a shader whose picture had been replaced and freed.
TEST_F(VS_TextureShaderTest, ChangedPixelsAreNotUploadedUntilTheOwnerHandsOverNewOnes)
{
    auto pixels = std::make_unique<BM_PixelMap<BM_PixelArgb32>>(3, 3);
    VS_TextureShader shader(pixels.get());
    shader.SetDirty(true); // what the picture's change hook does
    // From here the shader's pointer leads to freed memory. TileCanvas reads the width of any
    // bitmap it is given, so an upload would touch that memory.
    pixels.reset();
    shader.LoadTexture(&m_canvas);
    shader.Draw(&m_canvas, nullptr, false, VS_Vector(), VS_Vector(1, 1, 0), 0);
    EXPECT_TRUE(m_canvas.m_uploadedWidths.empty());
    // A new bitmap ends the dirty state: the next load uploads again, and the width 4 instead of 3
    // shows that it took the new picture.
    shader.SetBitmap(&m_pixels);
    shader.LoadTexture(&m_canvas);
    EXPECT_EQ(m_canvas.m_uploadedWidths, std::vector<uint32_t>{4});
}

// The low corner is rounded down: 0.2 gives 0 and -0.5 gives -1. The high corner goes to the next
// whole number even when it already lies on one, so 1.0 gives 2 and 2.0 gives 3.
TEST_F(VS_TextureShaderTest, StencilRegionIsTheWholeTilesAroundTheBox)
{
    VS_Vector low, high;
    ASSERT_TRUE(m_shader.GetStencilRegion(VS_Vector(0.2f, -0.5f, 0), VS_Vector(1.0f, 2.0f, 0), low, high));
    EXPECT_EQ(low.x, 0.0f);
    EXPECT_EQ(low.y, -1.0f);
    EXPECT_EQ(high.x, 2.0f);
    EXPECT_EQ(high.y, 3.0f);
}

} // namespace
