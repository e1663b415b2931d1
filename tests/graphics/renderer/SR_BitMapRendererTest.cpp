/*
 * Draws small scenes with the software renderer on a 100 by 100 canvas and checks chosen pixels,
 * sums of ink down a column, or whole-picture differences. The fixture joins palettes, graphic
 * operations, renderer and canvas; its Render runs a drawing callback between the calls that open
 * and close a picture, and At reads the result. Model y runs upward while image rows run downward,
 * so a test looks at model height y in row kBitMapRendererSize - y. Tests that need other renderer
 * flags, or no canvas, build their own renderer and CGraphicOps and make the same calls in the
 * same order.
 */
#include "graphics/renderer/SR_BitMapRenderer.h"

#include "foundation/preferences/PR_Preferences.h"

#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/renderer/SR_BitMapCanvas.h"

#include "../support/DrawingTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>

using namespace DrawingTestSupport;

namespace {

constexpr int kBitMapRendererSize = 100;
constexpr int64_t kBitMapRendererRed = 11;
constexpr int64_t kBitMapRendererGreen = 12;
constexpr int64_t kBitMapRendererBlue = 13;
// Alpha 128 of 255: laid once over white it leaves green and blue at 127.
constexpr int64_t kHalfRed = 14;

// Model (x, y) lands on pixel (x, kBitMapRendererSize - y) at zoom 1: the view matrix carries the whole map, so the
// picture's aspect needs no help from the projection.
VS_Matrix ModelToBitMapDevice(double zoom = 1.0, int width = kBitMapRendererSize, int height = kBitMapRendererSize)
{
    // The scale takes 0..size to 0..2 and the translation, applied after it, moves that to -1..1.
    // The model origin therefore stays in the bottom left corner at any zoom: at zoom 2, x = 25
    // gives 25 * 0.04 - 1 = 0, which is column 50. The zoom tests rely on this when they look at
    // column 25 * zoom.
    return VS_Matrix::CreateScale(VS_Vector(float(2.0 * zoom / width), float(2.0 * zoom / height), 1.0f)) *
           VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f));
}

class SoftwareRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kBitMapRendererRed, CM_Rgba(200, 0, 0, 255));
        m_palettes.AddSolid(kBitMapRendererGreen, CM_Rgba(0, 200, 0, 255));
        m_palettes.AddSolid(kBitMapRendererBlue, CM_Rgba(0, 0, 200, 255));
        m_palettes.AddSolid(kHalfRed, CM_Rgba(255, 0, 0, 128));
        // A fatal failure here makes gtest skip the test body, so no test draws on a canvas that
        // was not created.
        ASSERT_TRUE(m_canvas.Create(kBitMapRendererSize, kBitMapRendererSize, 32));
        m_canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        m_ops.AttachPalettes(&m_palettes);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kBitMapRendererSize, kBitMapRendererSize));
        m_ops.SetViewMatrix(ModelToBitMapDevice());
        m_ops.SetVisualCanvas(&m_canvas);
    }
    // m_canvas is declared after m_ops and so is destroyed before it; detaching it here keeps
    // m_ops from holding a canvas that is gone.
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    // Opens the canvas before the renderer's picture and closes them in the reverse order, with
    // the drawing in between. The result refers to the canvas's own image, not to a copy, so a
    // test that compares two renderings must copy the first one before it calls Render again.
    template <class Draw> const QImage& Render(Draw&& draw)
    {
        m_canvas.BeginDraw(false, true);
        m_renderer.StartNewImage();
        draw();
        m_renderer.FinishImage();
        m_canvas.EndDraw(true);
        return *m_canvas.GetImage();
    }
    const QImage& Render()
    {
        return Render([this] { m_drawing.Draw(m_ops); });
    }
    // Takes image coordinates, with row 0 at the top; only at row 50 does the row number equal the
    // model height.
    QColor At(int x, int y) const { return m_canvas.GetImage()->pixelColor(x, y); }

    TestPalettes m_palettes;
    // Edge antialiasing (the fifth flag) is on and exact transparency (the second) is off. The
    // renderer is declared before m_ops, which is built with its address, so it is constructed
    // first and destroyed last.
    SR_BitMapRenderer m_renderer{false, false, false, false, true, true, false};
    CGraphicOps m_ops{&m_renderer};
    SR_BitMapCanvasQImage m_canvas;
    GR_VectorDrawingObj m_drawing;
};

// The same paths antialiased by Qt, model y up as in the drawing.
QImage PainterReference()
{
    QImage image(kBitMapRendererSize, kBitMapRendererSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Maps y to 100 - y, so that the rectangles and the wave below can use the model coordinates
    // of the drawing they are compared with.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, kBitMapRendererSize));
    painter.fillRect(QRectF(10, 10, 30, 30), QColor(200, 0, 0));
    painter.fillRect(QRectF(60, 10, 30, 50), QColor(0, 200, 0));
    // The pen is 6 wide where the drawing passes 3 to MakeThickLine, because a thick line's value
    // is half its width.
    painter.setPen(QPen(QColor(0, 0, 200), 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath wave;
    wave.moveTo(10, 80);
    wave.lineTo(50, 60);
    wave.lineTo(90, 85);
    painter.drawPath(wave);
    return image;
}

// With nothing to draw, the canvas must still be filled with its background. The step of 7 samples
// 15 rows of 15 pixels.
TEST_F(SoftwareRendererTest, DrawingWithoutLayersGivesOnlyTheBackground)
{
    const QImage& image = Render();
    for (int y = 0; y < kBitMapRendererSize; y += 7) {
        for (int x = 0; x < kBitMapRendererSize; x += 7)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
    }
}

TEST_F(SoftwareRendererTest, ThumbnailSavedAsPngMatchesTheQtPainterRendering)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kBitMapRendererRed)));
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(60, 10, 90, 60), MakeColor(kBitMapRendererGreen)));
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{10, 80}, {50, 60}, {90, 85}}), {}, {},
                                     MakeThickLine(kBitMapRendererBlue, 3.0f)));
    Render();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("thumbnail.png");
    ASSERT_TRUE(m_canvas.GetImage()->save(file, "PNG"));
    // If the file could not be read the image is null, and the size check below stops the test
    // before any pixel is compared.
    const QImage saved = QImage(file).convertToFormat(QImage::Format_ARGB32);
    const QImage reference = PainterReference();
    ASSERT_EQ(saved.size(), reference.size());
    long total = 0;
    int far = 0;
    for (int y = 0; y < kBitMapRendererSize; ++y) {
        for (int x = 0; x < kBitMapRendererSize; ++x) {
            const QColor a = saved.pixelColor(x, y);
            const QColor b = reference.pixelColor(x, y);
            const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            total += d;
            // The sum runs over three channels: a pixel of the red square against white differs by
            // 55 + 255 + 255 = 565. The limit of 96 thus lets an edge pixel's coverage differ by
            // about a sixth before it counts as far.
            far += d > 96 ? 1 : 0;
        }
    }
    // Edges may differ by the sub-pixel rule; shapes may not.
    EXPECT_LT(double(total) / (kBitMapRendererSize * kBitMapRendererSize), 3.0);
    // Tight enough to catch a shape shifted by one pixel: the red square alone would then give 30
    // far pixels along each of two sides.
    EXPECT_LT(far, 20);
    EXPECT_EQ(saved.pixelColor(25, kBitMapRendererSize - 25), QColor(200, 0, 0));
    EXPECT_EQ(saved.pixelColor(75, kBitMapRendererSize - 35), QColor(0, 200, 0));
}

// Fault mended: stroke colours were stacked by their value, so the blue stroke (the smaller value) covered the red
// one drawn after it. The stroke drawn last is in front, as the editor shows it.
TEST_F(SoftwareRendererTest, LaterStrokeLiesInFrontWhateverItsColourValue)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer,
              MakeStrokeData(MakePolylinePath({{10, 50}, {90, 50}}), {}, {}, MakeThickLine(kBitMapRendererBlue, 4.0f)));
    AddStroke(*layer,
              MakeStrokeData(MakePolylinePath({{50, 10}, {50, 90}}), {}, {}, MakeThickLine(kBitMapRendererRed, 4.0f)));
    Render();
    // The strokes cross at (50, 50), while at (20, 50) the horizontal one lies alone.
    EXPECT_EQ(At(50, 50), QColor(200, 0, 0));
    EXPECT_EQ(At(20, 50), QColor(0, 0, 200));
}

TEST_F(SoftwareRendererTest, TranslucentStrokesOfOneColourDoNotDarkenWhereTheyOverlap)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{10, 50}, {90, 50}}), {}, {}, MakeThickLine(kHalfRed, 4.0f)));
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{50, 10}, {50, 90}}), {}, {}, MakeThickLine(kHalfRed, 4.0f)));
    Render();
    // Blended a second time, the crossing would fall to 127 * 127 / 255, about 63, far outside the
    // tolerance; blended once, it matches the single stroke at 127.
    EXPECT_NEAR(At(50, 50).green(), At(20, 50).green(), 8);
    EXPECT_NEAR(At(20, 50).green(), 127, 8);
}

TEST_F(SoftwareRendererTest, MirroredLayerFillsExactlyLikeItsTwin)
{
    // Both sides coloured: the triangle's inside is red whichever way its stroke runs.
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{10, 10}, {47, 13}, {22, 71}, {10, 10}}),
                                     MakeColor(kBitMapRendererRed), MakeColor(kBitMapRendererRed)));
    // The copy is needed because the second Render draws on the same canvas.
    const QImage plain = Render().copy();
    ASSERT_EQ(plain.pixelColor(20, kBitMapRendererSize - 30), QColor(200, 0, 0));

    GR_VectorDrawingObj mirroredDrawing;
    GR_Layer* mirrored = AddLayerOnTop(mirroredDrawing);
    AddStroke(*mirrored, MakeStrokeData(MakePolylinePath({{-10, 10}, {-47, 13}, {-22, 71}, {-10, 10}}),
                                        MakeColor(kBitMapRendererRed), MakeColor(kBitMapRendererRed)));
    // Turns the negative x coordinates back, so both triangles cover the same pixels, but through
    // a matrix that reverses the direction in which the outline runs.
    m_ops.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(-1.0f, 1.0f, 1.0f)));
    const QImage& image = Render([&] { mirroredDrawing.Draw(m_ops); });
    // Red alone is enough to compare coverage: it is 200 in the fill and 255 in the background. A
    // difference above 2 of those 55 steps, about 4 percent of a pixel, counts.
    int differing = 0;
    for (int y = 0; y < kBitMapRendererSize; ++y) {
        for (int x = 0; x < kBitMapRendererSize; ++x)
            differing += std::abs(qRed(image.pixel(x, y)) - qRed(plain.pixel(x, y))) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(At(20, kBitMapRendererSize - 30), QColor(200, 0, 0));
}

TEST_F(SoftwareRendererTest, HairlineStaysOnePixelWideAtAnyZoom)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer,
              MakeStrokeData(MakePolylinePath({{5, 24.5}, {45, 24.5}}), {}, {}, MakeHairLine(kBitMapRendererBlue)));
    for (double zoom : {1.0, 2.0}) {
        m_ops.SetViewMatrix(ModelToBitMapDevice(zoom));
        Render();
        const int column = int(25 * zoom);
        // The line's colour has no red, so the red missing from a white pixel is the share of it
        // the line covers. Summing the column makes the result independent of how the line falls
        // on the rows: at zoom 1 it is centred in row 75, at zoom 2 it lies on the border of rows
        // 50 and 51.
        double ink = 0;
        for (int y = 0; y < kBitMapRendererSize; ++y)
            ink += (255 - At(column, y).red()) / 255.0;
        EXPECT_NEAR(ink, 1.0, 0.1) << "zoom " << zoom;
    }
}

TEST_F(SoftwareRendererTest, ThickLineScalesWithTheLayerWhileAHairlineDoesNot)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer,
              MakeStrokeData(MakePolylinePath({{5, 20}, {45, 20}}), {}, {}, MakeThickLine(kBitMapRendererBlue, 2.0f)));
    for (double zoom : {1.0, 2.0}) {
        m_ops.SetViewMatrix(ModelToBitMapDevice(zoom));
        Render();
        const int column = int(25 * zoom);
        double ink = 0;
        for (int y = 0; y < kBitMapRendererSize; ++y)
            ink += (255 - At(column, y).red()) / 255.0;
        // A value of 2 means 2 units to each side of the path, hence 4 rows at zoom 1 and 8 at
        // zoom 2.
        EXPECT_NEAR(ink, 4.0 * zoom, 0.1) << "zoom " << zoom;
    }
}

// A gradient laid from the left edge of the square (first stop) to its right edge (last stop), seen through a
// colour transform that takes the red away.
TEST_F(SoftwareRendererTest, GradientFillRunsAlongItsPlacementThroughTheColourTransform)
{
    constexpr int64_t kGradient = 20;
    m_palettes.AddColor(kGradient, CM_Color::kLinearGradient, CM_Rgba(255, 200, 0, 255))
        ->AddColorMarker(CM_GradientData(1.0, CM_Rgba(0, 200, 255, 255)));
    // The gradient runs over one unit in its own space; the scale and the shift lay it from x = 10
    // to x = 90. The centre of column 12 is then at (12.5 - 10) / 80, about 0.03, which gives red
    // 247 and blue 8, just inside the limits below.
    GR_Matrix2x3 placement = GR_Matrix2x3::CreateScale(GR_Vector2d(80, 80));
    placement.Translate(GR_Vector2d(10, 10));
    UT_SharedPtr<GR_Color> fill(new GR_Color(CM_ColorId_t::FromValue(kGradient), placement));
    AddStroke(*AddLayerOnTop(m_drawing), MakeStrokeData(MakeRectanglePath(10, 10, 90, 90), fill));
    Render();
    EXPECT_GT(At(12, 50).red(), 240);
    EXPECT_LT(At(12, 50).blue(), 15);
    EXPECT_LT(At(88, 50).red(), 15);
    EXPECT_GT(At(88, 50).blue(), 240);
    EXPECT_NEAR(At(50, 50).red(), 127, 8);

    GR_GraphicOpsColorTransform noRed;
    noRed.m_multipliers[0] = 0.0f;
    m_ops.SetColorTransform(&noRed);
    Render();
    // m_ops outlives the local transform, so it is taken off before noRed goes out of scope.
    m_ops.SetColorTransform(nullptr);
    EXPECT_LT(At(12, 50).red(), 2);
    // Both stops have green 200, so this shows that the transform leaves the other channels alone.
    EXPECT_NEAR(At(12, 50).green(), 200, 2);
}

// A 2 x 2 palette texture laid over the square: its first row at the top, as the picture is seen.
TEST_F(SoftwareRendererTest, TextureFillShowsItsPictureOverItsPlacement)
{
    constexpr int64_t kTexture = 30;
    auto* picture = new BM_PixelMap<BM_PixelBgra32>(2, 2);
    const unsigned char bytes[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    // Sixteen bytes for four pixels of four bytes each, copied as one run: the rows follow each
    // other without padding.
    std::copy(std::begin(bytes), std::end(bytes), picture->GetPixelBuffer());
    m_palettes.AddTexture(kTexture, std::make_unique<CM_Texture>(UT_String("checks"), picture, false, kTexture));
    // Stretches the unit square of the texture over 10..90, so each of its pixels covers 40 by 40
    // and the borders between them lie at 50. The points checked below are well inside the four
    // parts.
    GR_Matrix2x3 placement = GR_Matrix2x3::CreateScale(GR_Vector2d(80, 80));
    placement.Translate(GR_Vector2d(10, 10));
    UT_SharedPtr<GR_Color> fill(new GR_Color(CM_ColorId_t::FromValue(kTexture), placement));
    AddStroke(*AddLayerOnTop(m_drawing), MakeStrokeData(MakeRectanglePath(10, 10, 90, 90), fill));
    Render();
    EXPECT_EQ(At(30, 30), QColor(255, 0, 0));     // top left: the picture's first pixel
    EXPECT_EQ(At(70, 30), QColor(0, 255, 0));     // top right
    EXPECT_EQ(At(30, 70), QColor(0, 0, 255));     // bottom left
    EXPECT_EQ(At(70, 70), QColor(255, 255, 255)); // bottom right
    EXPECT_EQ(At(5, 5), QColor(255, 255, 255));   // the background
}

TEST_F(SoftwareRendererTest, StencilClipsToTheMaskFillsAndIgnoresItsStrokes)
{
    GR_VectorDrawingObj mask;
    GR_Layer* maskLayer = AddLayerOnTop(mask);
    // The mask's stroke reaches 10 units to each side of the outline, up to y = 50. Model point
    // (25, 43) therefore lies under the stroke but outside the fill, and would turn blue if
    // strokes counted for the mask.
    AddStroke(*maskLayer, MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kBitMapRendererRed), {},
                                         MakeThickLine(kBitMapRendererGreen, 10.0f)));
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(0, 0, 100, 100), MakeColor(kBitMapRendererBlue)));
    Render([&] {
        // What is drawn between BeginStencil and EndStencil becomes the mask; what follows is
        // clipped by it until ClearStencil. All of it has to happen within one picture, hence the
        // callback.
        m_renderer.BeginStencil(false);
        mask.Draw(m_ops);
        m_renderer.EndStencil();
        m_drawing.Draw(m_ops);
        m_renderer.ClearStencil();
    });
    EXPECT_EQ(At(25, kBitMapRendererSize - 25), QColor(0, 0, 200));
    // Where only the mask's stroke lies, and outside it, the background stays.
    EXPECT_EQ(At(25, kBitMapRendererSize - 43), QColor(255, 255, 255));
    EXPECT_EQ(At(70, kBitMapRendererSize - 70), QColor(255, 255, 255));
}

TEST_F(SoftwareRendererTest, BitmapImageIsCentredAndFiveThousandUnitsWide)
{
    BM_PixelMap<BM_PixelBgra32> pixels(2, 1);
    unsigned char* p = pixels.GetPixelBuffer();
    const unsigned char bytes[] = {0, 0, 255, 255, 0, 255, 0, 255}; // red, then green (blue, green, red, alpha)
    std::copy(std::begin(bytes), std::end(bytes), p);
    BM_QDTBitmap image(pixels);
    // 5000 units over the 100 pixels, the origin in the middle.
    m_ops.SetViewMatrix(VS_Matrix::CreateScale(VS_Vector(2.0f / 5000, 2.0f / 5000, 1.0f)));
    // The image is drawn by the renderer directly, not through a layer. Its two pixels share the
    // full width, so they meet at column 50, and with half the height of its width it covers 2500
    // units, or 50 rows, around the middle.
    Render([&] { m_renderer.DrawImage(m_ops, &image); });
    EXPECT_EQ(At(10, 50), QColor(255, 0, 0));
    EXPECT_EQ(At(90, 50), QColor(0, 255, 0));
    // Half as high as wide: rows 25 to 74.
    EXPECT_EQ(At(10, 26), QColor(255, 0, 0));
    // Rows 23 and 76 lie just outside the image, above and below, and must keep the background.
    EXPECT_EQ(At(10, 23), QColor(255, 255, 255));
    EXPECT_EQ(At(10, 76), QColor(255, 255, 255));
}

TEST(SoftwareRenderer, WrittenAlphaClearsUncoveredPixelsOfDrawnRowsOnly)
{
    TestPalettes palettes;
    palettes.AddSolid(kBitMapRendererRed, CM_Rgba(200, 0, 0, 255));
    // Differs from the fixture's renderer in the last flag alone, which makes it write alpha.
    SR_BitMapRenderer renderer(false, false, false, false, true, true, true);
    CGraphicOps ops(&renderer);
    SR_BitMapCanvasQImage canvas;
    ASSERT_TRUE(canvas.Create(kBitMapRendererSize, kBitMapRendererSize, 32));
    canvas.SetBackground(VS_RGBA(10, 20, 30, 255));
    ops.AttachPalettes(&palettes);
    ops.SetWindowCoord(UT_Rect(0, 0, kBitMapRendererSize, kBitMapRendererSize));
    ops.SetViewMatrix(ModelToBitMapDevice());
    ops.SetVisualCanvas(&canvas);
    GR_VectorDrawingObj drawing;
    AddStroke(*AddLayerOnTop(drawing),
              MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kBitMapRendererRed)));
    canvas.BeginDraw(false, true);
    renderer.StartNewImage();
    drawing.Draw(ops);
    renderer.FinishImage();
    canvas.EndDraw(true);
    const QImage& image = *canvas.GetImage();
    EXPECT_EQ(image.pixelColor(25, kBitMapRendererSize - 25), QColor(200, 0, 0, 255));
    // Row 75 crosses the square, which spans columns 10 to 39, so the renderer writes the whole
    // row and column 60 gets alpha 0. Row 5 lies above the square, where nothing is drawn, and
    // keeps the opaque background.
    EXPECT_EQ(qAlpha(image.pixel(60, kBitMapRendererSize - 25)), 0);
    EXPECT_EQ(image.pixelColor(60, 5), QColor(10, 20, 30, 255));
    // The canvas is destroyed before ops, so it is detached first, as in the fixture's TearDown.
    ops.SetVisualCanvas(nullptr);
}

// No canvas is attached to ops here. There is nothing to compare, so the test passes when all the
// calls return.
TEST(SoftwareRenderer, DrawingOnAnotherCanvasDrawsNothingAndStillDiscardsThePicture)
{
    SR_BitMapRenderer renderer(false, false, false, false, true, true, false);
    CGraphicOps ops(&renderer);
    GR_VectorDrawingObj drawing;
    AddStroke(*AddLayerOnTop(drawing),
              MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kBitMapRendererRed)));
    renderer.StartNewImage();
    renderer.BeginStencil(false);
    drawing.Draw(ops);
    // Ends the picture while the stencil is still open. The second call, after ClearStencil, finds
    // nothing drawn since the first.
    renderer.FinishImage();
    renderer.ClearStencil();
    renderer.FinishImage();
}

} // namespace

namespace {

TEST(SoftwareRenderer, TextureBudgetFollowsThePreferenceOnlyWhenAskedAndTextureAntialiasingIsOn)
{
    // The preferences are a single shared instance, so both renderers see this size, and a
    // difference between their budgets must come from their own flags.
    PR_Preferences::GetInstance()->SetTextureMemoryBufferSize(123456);
    SR_BitMapRenderer budgeted(true, true, false, false, true, true, false);
    SR_BitMapRenderer thumbnails(false, false, false, false, true, true, false);
    budgeted.StartNewImage();
    budgeted.FinishImage();
    // Still 0 although a picture has been drawn and the preference is set, since texture
    // antialiasing has not been switched on yet.
    EXPECT_EQ(budgeted.GetTextureManager().GetBudget(), 0u);
    {
        // Holds until the end of this block. The budgets are read after it, so they must outlast
        // the override.
        UT_Hook<std::function<bool()>>::ScopedOverride on(SR_BitMapRenderer::TextureAntialiasingHook(),
                                                          [] { return true; });
        for (SR_BitMapRenderer* renderer : {&budgeted, &thumbnails}) {
            // The budget is taken up while a picture is started and finished, so each renderer
            // needs a new one after the switch.
            renderer->StartNewImage();
            renderer->FinishImage();
        }
    }
    EXPECT_EQ(budgeted.GetTextureManager().GetBudget(), 123456u);
    EXPECT_EQ(thumbnails.GetTextureManager().GetBudget(), 0u);
    // Drops the shared instance so that the size set above does not reach later tests in the same
    // process. The checks before it are not fatal, so this line is reached even when one fails.
    PR_Preferences::ClearInstance();
}

} // namespace
