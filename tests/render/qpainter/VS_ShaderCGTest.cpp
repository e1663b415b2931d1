/*
 * Checks the painter canvas's gradient and texture shaders by drawing small pictures and reading
 * pixels back. Most tests take the same path: a colour or bitmap is built, a frame is opened on a
 * fresh canvas, the shader is drawn under a scale-and-offset placement, and the frame is finished
 * into an image. Gradients mostly go through a colour reference that clips them to a path, while
 * textures are drawn directly under the canvas's model matrix. Two tests draw the same scene with
 * the generic shader on an OpenGL canvas and allow a small difference. The pixel positions tested
 * follow from the placements, so the two must be changed together.
 */
#include "render/qpainter/VS_GradientShaderCG.h"
#include "render/qpainter/VS_TextureShaderCG.h"

#include "foundation/strings/UT_String.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/canvas/VS_ColorTransform.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/color/CM_Color.h"
#include "render/opengl/GLTestSupport.h"
#include "render/qpainter/PainterTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "render/qpainter/VS_FrameworkCG.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using GLTestSupport::WorstDifference;
using PainterTestSupport::Picture;
using PainterTestSupport::SetUpPixelCanvas;

// The assertions repeat this colour as QColor(20, 40, 60), so a change here must be made there
// too. It has to differ from the marker and quadrant colours, since a pixel counts as undrawn when
// it equals the background.
const VS_RGBA kShaderCGBackground(20, 40, 60);
// The placements are chosen to keep the tested regions inside 96 x 64 pixels. The linear
// gradient's region, for one, runs from x = 3.2 to 92.8.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Gradient or texture space placed in the pixels of the test canvases: scale, then offset.
VS_Matrix Placement(float scale, float x, float y)
{
    // The offset is in pixels because it is applied after the scale. Placement(64, 16, 8) takes
    // (0.5, 0.25) to (48, 24); in the opposite order the offset would be scaled as well.
    VS_Matrix m;
    m.ScaleMatrix(scale, scale, 1.0f);
    m.Translate(x, y, 0.0f);
    return m;
}

// A colour of three markers whose shader is the painter canvas's.
std::unique_ptr<CM_Color> GradientColor(CM_Color::enColorType type)
{
    // The framework instance is global, so it is replaced just while the colour is constructed and
    // then put back for whatever else uses it, such as the OpenGL window in the comparison test.
    VS_Framework* saved = VS_Framework::m_pInst;
    VS_Framework::m_pInst = VS_FrameworkCG::GetInstance();
    auto color = std::make_unique<CM_Color>(UT_String("gradient"), type, 0, false);
    VS_Framework::m_pInst = saved;
    // The first and last markers stand inside 0..1 on purpose: the stretches before 0.1 and after
    // 0.9 show whether the end colours are kept.
    color->AddColorMarker(CM_GradientData(0.1, CM_Rgba(230, 20, 20, 255)));
    color->AddColorMarker(CM_GradientData(0.5, CM_Rgba(20, 200, 60, 255)));
    color->AddColorMarker(CM_GradientData(0.9, CM_Rgba(30, 40, 220, 255)));
    return color;
}

// A picture of four quadrants, one texel a pixel at the test scale.
std::unique_ptr<BM_PixelMap<BM_PixelBgra32>> Quadrants(int size, VS_RGBA a, VS_RGBA b, VS_RGBA c, VS_RGBA d)
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelBgra32>>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const VS_RGBA p = y < size / 2 ? (x < size / 2 ? a : b) : (x < size / 2 ? c : d);
            // Rows are stepped by the map's own row size rather than by 4 * size, so any padding
            // at a row's end is skipped. Within a pixel the bytes go blue, green, red, alpha.
            unsigned char* pixel = map->GetPixelBuffer() + y * map->GetRowByteSize() + 4 * x;
            pixel[0] = p.b;
            pixel[1] = p.g;
            pixel[2] = p.r;
            pixel[3] = p.a;
        }
    }
    return map;
}

// Every colour to one, textures shaded or not.
class FixedTransform : public VS_ColorTransform
{
public:
    FixedTransform(VS_RGBA color, bool shade) : m_color(color), m_shade(shade) {}
    bool ShadeTexture() const override { return m_shade; }
    void ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) override
    {
        // The caller must provide as many output entries as there are inputs; an empty range
        // writes nothing.
        for (; in != end; ++in, ++out)
            *out = m_color;
    }
    VS_RGBA ApplyColorTransform(const VS_RGBA& /*color*/) override { return m_color; }
    bool NeedReference() override { return false; }
    void SetReference(unsigned /*reference*/) override {}
    // Every instance gives the same id, so two transforms of different colours cannot be told
    // apart by it.
    VS_CanvasObjId GetColorId() override { return 0; }

private:
    VS_RGBA m_color;
    bool m_shade;
};

// A painter canvas of the test size in a frame, cleared to the background.
class PainterFrame
{
public:
    PainterFrame()
    {
        SetUpPixelCanvas(m_canvas, kWidth, kHeight);
        m_canvas.SetBackground(kShaderCGBackground);
        // A constructor cannot use gtest's fatal assertions, so the result is kept and each test
        // asserts Began() before it draws.
        m_began = m_canvas.BeginDraw(true, true);
    }
    VS_CanvasCG& Canvas() { return m_canvas; }
    bool Began() const { return m_began; }
    QImage Finish()
    {
        // The frame is ended before the picture is taken. Nothing else in this class ends it, so a
        // test calls this once, after its last draw.
        m_canvas.EndDraw(true);
        return Picture(m_canvas, kWidth, kHeight);
    }

private:
    VS_CanvasCG m_canvas{0, 0, true};
    bool m_began = false;
};

// Fills the rectangle min..max of shader space through a colour reference to the shader of id, as recorded drawings
// do: the region's path clips the shader.
void FillThroughReference(VS_CanvasCG& canvas, VS_CanvasObjId id, const VS_Matrix& placement, VS_Vector min,
                          VS_Vector max, VS_ColorTransform* transform = nullptr)
{
    // The reference gets the region in shader space together with the placement, whereas the path
    // below is given in already placed coordinates. Both must describe the same rectangle.
    canvas.BeginColorRefImpl(transform, 0x10, id, nullptr, min, max, placement);
    canvas.BeginPath();
    // The corners go round the rectangle in order; swapping the last two would make the outline
    // cross itself.
    for (const VS_Vector& corner : {min, VS_Vector(max.x, min.y, 0), max, VS_Vector(min.x, max.y, 0)})
        canvas.AddVertice(placement.TransformVector(corner));
    canvas.EndObject();
    canvas.FillPath();
    canvas.EndColorRefImpl(transform, 0x10);
}

// Gives the whole pixels a placed region touches, shrunk by inset on each side so that edge
// pixels, which two renderers may cover differently, stay out of a comparison. For the linear case
// the corners land on (3.2, 8) and (92.8, 56), which widen to x 3..93 and y 8..56; an inset of 2
// leaves x 5..91 and y 10..54.
QRect PixelRect(const VS_Matrix& placement, VS_Vector min, VS_Vector max, int inset)
{
    const VS_Vector a = placement.TransformVector(min);
    const VS_Vector b = placement.TransformVector(max);
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y))
        .normalized()
        .toAlignedRect()
        .adjusted(inset, inset, -inset, -inset);
}

// One gradient to draw on both canvases; min and max are in gradient space and reach past 0..1, so
// the colours beyond the end markers are compared too.
struct GradientCase
{
    CM_Color::enColorType type;
    VS_Matrix placement;
    VS_Vector min;
    VS_Vector max;
};

} // namespace

TEST(VS_ShaderCG, GradientsMatchTheGenericGradientOnTheOpenGLCanvas)
{
    SKIP_WITHOUT_OPENGL();
    const GradientCase cases[] = {
        {CM_Color::kLinearGradient, Placement(64, 16, 8), VS_Vector(-0.2f, 0, 0), VS_Vector(1.2f, 0.75f, 0)},
        {CM_Color::kRadialGradient, Placement(28, 48, 32), VS_Vector(-1.5f, -1.1f, 0), VS_Vector(1.5f, 1.1f, 0)},
    };
    for (const GradientCase& c : cases) {
        const std::unique_ptr<CM_Color> color = GradientColor(c.type);

        GLTestSupport::GLWindow window(kWidth, kHeight);
        ASSERT_TRUE(window.IsReady());
        window.Canvas().SetBackground(kShaderCGBackground);
        ASSERT_TRUE(window.Canvas().BeginDraw(true, true));
        window.Canvas().SetModelMatrix(c.placement);
        VS_GradientShader generic(color.get());
        generic.Draw(&window.Canvas(), nullptr, true, c.min, c.max, 0);
        const QImage opengl = window.Read();
        window.Canvas().EndDraw(true);

        PainterFrame frame;
        ASSERT_TRUE(frame.Began());
        FillThroughReference(frame.Canvas(), color->GetCanvasObjId(), c.placement, c.min, c.max);
        const QImage painter = frame.Finish();

        const QRect region = PixelRect(c.placement, c.min, c.max, 2);
        EXPECT_LE(WorstDifference(painter.copy(region), opengl.copy(region)), 6) << "type " << c.type;
        // Outside the reference's region the clip keeps the background.
        EXPECT_EQ(painter.pixelColor(region.left() - 3, region.top() + 4), QColor(20, 40, 60)) << "type " << c.type;
    }
}

// Pixel 5 has its centre at (5.5 - 16) / 64 = -0.16, before the first marker, and pixel 90 lies at
// 1.16, past the last one, so both must show the exact marker colours.
TEST(VS_ShaderCG, ALinearGradientRunsAlongXAndKeepsItsEndColoursBeyond)
{
    const std::unique_ptr<CM_Color> color = GradientColor(CM_Color::kLinearGradient);
    PainterFrame frame;
    ASSERT_TRUE(frame.Began());
    const VS_Matrix placement = Placement(64, 16, 8);
    FillThroughReference(frame.Canvas(), color->GetCanvasObjId(), placement, VS_Vector(-0.2f, 0, 0),
                         VS_Vector(1.2f, 0.75f, 0));
    const QImage picture = frame.Finish();
    EXPECT_EQ(picture.pixelColor(5, 20), QColor(230, 20, 20));
    EXPECT_EQ(picture.pixelColor(90, 20), QColor(30, 40, 220));
    // The pixel's centre lies a hair past the middle marker, toward the blue.
    const QColor middle = picture.pixelColor(16 + 32, 20);
    // The centre of pixel 48 is at 32.5 / 64 = 0.508, about 2% of the way from the middle marker
    // to the last. Green has dropped by some 3 from 200 there, which the tolerance of 6 covers.
    EXPECT_NEAR(middle.red(), 20, 6);
    EXPECT_NEAR(middle.green(), 200, 6);
    // Constant along y.
    EXPECT_EQ(picture.pixelColor(60, 12), picture.pixelColor(60, 50));
}

TEST(VS_ShaderCG, AGradientRebuildsItsShadingWhenTheColourTypeChanges)
{
    const std::unique_ptr<CM_Color> color = GradientColor(CM_Color::kLinearGradient);
    VS_GradientShaderCG shader(color.get());
    PainterFrame frame;
    ASSERT_TRUE(frame.Began());
    // The shading is examined after a draw because drawing is what brings it up to date.
    shader.Draw(&frame.Canvas(), nullptr, true, VS_Vector(), VS_Vector(1, 1, 0), 0);
    ASSERT_TRUE(shader.HasShading());
    EXPECT_TRUE(shader.IsShadingAxial());
    color->ChangeColorType(CM_Color::kRadialGradient);
    // The type change leaves the colour flag clear, so the rebuild seen after the next draw cannot
    // be owed to that flag; the shader has to notice the type itself.
    EXPECT_FALSE(shader.IsColorDirty());
    shader.Draw(&frame.Canvas(), nullptr, true, VS_Vector(), VS_Vector(1, 1, 0), 0);
    EXPECT_FALSE(shader.IsShadingAxial());
    frame.Finish();
}

TEST(VS_ShaderCG, TheColourTransformIsAppliedAtEveryDrawWithoutAColourChange)
{
    const std::unique_ptr<CM_Color> color = GradientColor(CM_Color::kRadialGradient);
    const VS_Matrix placement = Placement(28, 48, 32);
    FixedTransform wash(VS_RGBA(250, 250, 0), false);
    // The transformed draw comes first and both use the same colour object. If transformed colours
    // were kept from one draw to the next, the second picture would still be yellow.
    for (VS_ColorTransform* transform :
         {static_cast<VS_ColorTransform*>(&wash), static_cast<VS_ColorTransform*>(nullptr)}) {
        PainterFrame frame;
        ASSERT_TRUE(frame.Began());
        FillThroughReference(frame.Canvas(), color->GetCanvasObjId(), placement, VS_Vector(-1, -1, 0),
                             VS_Vector(1, 1, 0), transform);
        const QImage picture = frame.Finish();
        // The centre lies inside the first marker's radius.
        EXPECT_EQ(picture.pixelColor(48, 32), transform ? QColor(250, 250, 0) : QColor(230, 20, 20));
    }
}

TEST(VS_ShaderCG, TilesCoverTheRegionWidenedToWholeTilesOrOneCopyWithoutTiling)
{
    const auto bitmap = Quadrants(16, VS_RGBA(255, 0, 0), VS_RGBA(0, 255, 0), VS_RGBA(0, 0, 255), VS_RGBA(255, 255, 0));
    VS_TextureShaderCG shader(bitmap.get());
    ASSERT_FALSE(shader.GetImage().isNull());
    for (bool tile : {true, false}) {
        shader.SetTile(tile);
        PainterFrame frame;
        ASSERT_TRUE(frame.Began());
        // Tile (0, 0) covers pixels 40..56 x 24..40.
        frame.Canvas().SetModelMatrix(Placement(16, 40, 24));
        shader.Draw(&frame.Canvas(), nullptr, true, VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), 0);
        const QImage picture = frame.Finish();
        // The region 0..1 widened by a hair reaches the tiles -1 and 1 on both axes: nine tiles.
        const QColor background(20, 40, 60);
        EXPECT_EQ(picture.pixelColor(44, 28) != background, true);
        // These points lie in the four diagonal neighbours: (28, 12) is at -0.75 on both axes, in
        // tile (-1, -1), and (60, 44) is at 1.25, in tile (1, 1). They are painted just when
        // tiling is on.
        for (const QPoint& neighbour : {QPoint(28, 12), QPoint(60, 44), QPoint(28, 44), QPoint(60, 12)})
            EXPECT_EQ(picture.pixelColor(neighbour) != background, tile) << neighbour.x() << ", " << neighbour.y();
        // The nine tiles end at x = 72 and y = 56, so x = 76 falls in tile 2 and stays background
        // even with tiling. That bounds the widening to one tile.
        EXPECT_EQ(picture.pixelColor(76, 28), background);
        EXPECT_EQ(picture.pixelColor(20, 60), background);
    }
}

TEST(VS_ShaderCG, TexturesMatchTheGenericTextureOnTheOpenGLCanvas)
{
    SKIP_WITHOUT_OPENGL();
    const auto bitmap = Quadrants(16, VS_RGBA(255, 0, 0), VS_RGBA(0, 255, 0), VS_RGBA(0, 0, 255), VS_RGBA(255, 255, 0));
    // At scale 16 a 16-texel bitmap maps one texel to one pixel, so differences in filtering
    // between the two canvases hardly count.
    const VS_Matrix placement = Placement(16, 24, 16);
    const VS_Vector min(0, 0, 0);
    const VS_Vector max(2, 1, 0);

    GLTestSupport::GLWindow window(kWidth, kHeight);
    ASSERT_TRUE(window.IsReady());
    window.Canvas().SetBackground(kShaderCGBackground);
    ASSERT_TRUE(window.Canvas().BeginDraw(true, true));
    window.Canvas().SetModelMatrix(placement);
    VS_TextureShader generic(bitmap.get());
    generic.Draw(&window.Canvas(), nullptr, true, min, max, 0);
    const QImage opengl = window.Read();
    window.Canvas().EndDraw(true);

    PainterFrame frame;
    ASSERT_TRUE(frame.Began());
    frame.Canvas().SetModelMatrix(placement);
    VS_TextureShaderCG shader(bitmap.get());
    shader.Draw(&frame.Canvas(), nullptr, true, min, max, 0);
    const QImage painter = frame.Finish();

    const GLTestSupport::Comparison comparison = GLTestSupport::CompareAwayFromEdges(painter, opengl);
    // Guards against a comparison that passes because it left out nearly all of the 6144 pixels.
    EXPECT_GT(comparison.compared, 3000);
    EXPECT_LE(comparison.worst, 2) << comparison.worstX << ", " << comparison.worstY;
}

// Fault: a texture shader kept pointing at its bitmap, so replacing the bitmap's pixels left it reading freed
// memory. The shader draws its own copy, and SetBitmap converts the new pixels.
TEST(VS_ShaderCG, ATextureShaderNeverReadsABitmapThatWasReplaced)
{
    auto red = Quadrants(16, VS_RGBA(255, 0, 0), VS_RGBA(255, 0, 0), VS_RGBA(255, 0, 0), VS_RGBA(255, 0, 0));
    auto blue = Quadrants(16, VS_RGBA(0, 0, 255), VS_RGBA(0, 0, 255), VS_RGBA(0, 0, 255), VS_RGBA(0, 0, 255));
    VS_TextureShaderCG kept(red.get());
    VS_TextureShaderCG replaced(red.get());
    // Without tiling each shader paints its own square, x 8..24 and x 40..56; tiled, the two would
    // overlap.
    kept.SetTile(false);
    replaced.SetTile(false);
    replaced.SetBitmap(blue.get());
    // Both bitmaps are gone before anything is drawn, so the colours below can come just from what
    // the shaders copied at construction or in SetBitmap.
    red.reset();
    blue.reset();

    PainterFrame frame;
    ASSERT_TRUE(frame.Began());
    frame.Canvas().SetModelMatrix(Placement(16, 8, 8));
    kept.Draw(&frame.Canvas(), nullptr, true, VS_Vector(), VS_Vector(1, 1, 0), 0);
    frame.Canvas().SetModelMatrix(Placement(16, 40, 8));
    replaced.Draw(&frame.Canvas(), nullptr, true, VS_Vector(), VS_Vector(1, 1, 0), 0);
    const QImage picture = frame.Finish();
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(48, 16), QColor(0, 0, 255));

    // Pointed at no bitmap, the shader has nothing to draw.
    replaced.SetBitmap(nullptr);
    // A null bitmap must also drop the earlier copy, or the blue picture would remain.
    EXPECT_TRUE(replaced.GetImage().isNull());
}

TEST(VS_ShaderCG, ATransformThatShadesTexturesLaysItsTintOverThem)
{
    const auto bitmap = Quadrants(16, VS_RGBA(255, 0, 0), VS_RGBA(255, 0, 0), VS_RGBA(255, 0, 0), VS_RGBA(255, 0, 0));
    VS_TextureShaderCG shader(bitmap.get());
    shader.SetTile(false);
    struct Case
    {
        bool shade;
        QColor expected;
    };
    // Blue at alpha 128 over opaque red leaves about 255 * 127 / 255 = 127 red and adds 128 blue,
    // within the tolerance of 2. Without shading the texture must stay pure red, although the
    // transform would turn any colour given to it into the tint.
    for (const Case& c : {Case{true, QColor(128, 0, 127)}, Case{false, QColor(255, 0, 0)}}) {
        FixedTransform tint(VS_RGBA(0, 0, 255, 128), c.shade);
        PainterFrame frame;
        ASSERT_TRUE(frame.Began());
        frame.Canvas().SetModelMatrix(Placement(16, 8, 8));
        shader.Draw(&frame.Canvas(), &tint, true, VS_Vector(), VS_Vector(1, 1, 0), 0);
        const QImage picture = frame.Finish();
        const QColor got = picture.pixelColor(16, 16);
        EXPECT_NEAR(got.red(), c.expected.red(), 2) << "shade " << c.shade;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << "shade " << c.shade;
    }
}
