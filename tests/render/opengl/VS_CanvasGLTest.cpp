#include "render/opengl/VS_CanvasGL.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_Shader.h"
#include "render/opengl/GLTestSupport.h"
#include "render/opengl/TileListSupport.h"
#include "render/opengl/VS_CanvasGLQt.h"

#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using GLTestSupport::At;
using GLTestSupport::CompareAwayFromEdges;
using GLTestSupport::GLWindow;

const VS_RGBA kBackground(20, 40, 60);

QColor ToQColor(VS_RGBA c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

void Triangles(VS_Canvas& canvas, const std::vector<QPointF>& points, VS_RGBA color)
{
    canvas.BeginTriangleList();
    for (const QPointF& p : points) {
        canvas.AddColor(color);
        canvas.AddVertice(VS_Vector(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f));
    }
    canvas.EndObject();
}

// A band from left to right across a window 16 pixels tall.
void Band(VS_Canvas& canvas, float left, float right, VS_RGBA color)
{
    Triangles(canvas, {{left, 0}, {right, 0}, {right, 16}, {left, 0}, {right, 16}, {left, 16}}, color);
}

QImage Reference(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(kBackground));
    return image;
}

// The model matrix that puts a picture's normalised square at (left, top), one texel a pixel, in the pixel
// projection of GLWindow.
VS_Matrix PicturePlacement(float left, float top, float width, float height)
{
    VS_Matrix m;
    m.ScaleMatrix(width, -height, 1.0f);
    m.Translate(left + width / 2.0f, top + height / 2.0f, 0.0f);
    return m;
}

class VS_CanvasGLTest : public ::testing::Test
{
protected:
    void SetUp() override { SKIP_WITHOUT_OPENGL(); }
};

TEST_F(VS_CanvasGLTest, ADrawingMatchesThePainterDrawingTheSameShapes)
{
    GLWindow window(96, 64);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(kBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));

    QImage reference = Reference(96, 64);
    QPainter painter(&reference);
    painter.setPen(Qt::NoPen);

    // An opaque rectangle of two triangles, a translucent triangle over it, a fan, and an indexed pair.
    const std::vector<QPointF> rectangle{{8, 8}, {56, 8}, {56, 40}, {8, 8}, {56, 40}, {8, 40}};
    Triangles(canvas, rectangle, VS_RGBA(200, 30, 30));
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(QRectF(8, 8, 48, 32));

    const std::vector<QPointF> triangle{{30, 20}, {90, 30}, {40, 60}};
    Triangles(canvas, triangle, VS_RGBA(30, 220, 90, 128));
    painter.setBrush(QColor(30, 220, 90, 128));
    painter.drawPolygon(QPolygonF(QList<QPointF>(triangle.begin(), triangle.end())));

    const std::vector<QPointF> fan{{70, 4}, {94, 4}, {94, 20}, {80, 24}};
    canvas.BeginTriangleFan();
    for (const QPointF& p : fan) {
        canvas.AddColor(VS_RGBA(240, 240, 40));
        canvas.AddVertice(VS_Vector(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f));
    }
    canvas.EndObject();
    painter.setBrush(QColor(240, 240, 40));
    painter.drawPolygon(QPolygonF(QList<QPointF>(fan.begin(), fan.end())));

    canvas.BeginIndexedTriangleSet();
    for (const QPointF& p : std::vector<QPointF>{{4, 46}, {24, 46}, {24, 62}, {4, 62}}) {
        canvas.AddColor(VS_RGBA(60, 90, 250));
        canvas.AddVertice(VS_Vector(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f));
    }
    for (int index : {0, 1, 2, 0, 2, 3})
        canvas.AddIndex(index);
    canvas.EndObject();
    painter.setBrush(QColor(60, 90, 250));
    painter.drawRect(QRectF(4, 46, 20, 16));
    painter.end();

    const QImage picture = window.Read();
    canvas.EndDraw(true);

    const GLTestSupport::Comparison result = CompareAwayFromEdges(picture, reference);
    EXPECT_GT(result.compared, 96 * 64 / 2);
    EXPECT_LE(result.worst, 2) << "at " << result.worstX << "," << result.worstY;
    // The translucent triangle blends over the rectangle and over the background.
    EXPECT_EQ(At(picture, 40, 30), At(reference, 40, 30));
}

// A scanned drawing: grey levels stretched between its darkest and brightest annotations become the alpha of white,
// and only the squares its tile list names are drawn. It is recorded once and played back, as the cache does.
TEST_F(VS_CanvasGLTest, AGreyDrawingWithLevelsAndATileListMatchesThePainter)
{
    constexpr int kWidth = 48;
    constexpr int kHeight = 30;
    constexpr int kLeft = 10;
    constexpr int kTop = 6;
    BM_PixelMap<BM_PixelGray8> scan(kWidth, kHeight);
    const uint8_t levels[] = {30, 120, 220};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            scan.GetPixelAt(x, y)->m_level = levels[(x / 3 + y / 2) % 3];
    }
    const BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel> darkest(scan, 40);
    const BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationHighLevel> brightest(scan, 200);
    scan.AppendAnnotation(&darkest);
    scan.AppendAnnotation(&brightest);
    // Tiles of 6 pixels: three single tiles and one square of 12 at (24, 12).
    TileListSupport::AppendTileList(scan, 3, {{3, 0, 0}, {3, 2, 1}, {3, 7, 4}, {4, 4, 2}});
    const QRect listed[] = {{0, 0, 6, 6}, {12, 6, 6, 6}, {42, 24, 6, 6}, {24, 12, 12, 12}};

    QImage overlay(kWidth, kHeight, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    for (const QRect& r : listed) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const int level = scan.GetPixelAt(x, y)->m_level;
                const int alpha = level <= 40 ? 0 : level >= 200 ? 255 : (level - 40) * 255 / 160;
                overlay.setPixelColor(x, y, QColor(255, 255, 255, alpha));
            }
        }
    }
    QImage reference = Reference(64, 48);
    QPainter painter(&reference);
    painter.drawImage(kLeft, kTop, overlay);
    painter.end();

    GLWindow window(64, 48);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(kBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetModelMatrix(PicturePlacement(kLeft, kTop, kWidth, kHeight));
    ASSERT_TRUE(canvas.Begin(true));
    canvas.AddBitmap(scan);
    std::unique_ptr<VS_CanvasObj> recorded(canvas.End());
    ASSERT_TRUE(recorded);
    recorded->Draw(&canvas, nullptr, false, VS_Vector(), VS_Vector(), 0xFF);
    const QImage picture = window.Read();
    canvas.EndDraw(true);
    recorded.reset();

    const int worst = GLTestSupport::WorstDifference(picture, reference);
    // Mesa's software rasteriser keeps the 4-bit alpha format in 8 bits: only rounding differs.
    EXPECT_LE(worst, 2);
    // Unlisted tiles keep the background; the darkest level vanishes, the brightest is white.
    EXPECT_EQ(At(picture, kLeft + 7, kTop + 1), ToQColor(kBackground));
    EXPECT_EQ(At(picture, kLeft + 0, kTop + 0), ToQColor(kBackground));
    EXPECT_EQ(At(picture, kLeft + 6 * 2 + 0, kTop + 6 + 2), QColor(255, 255, 255)) << "level 220 at (12, 8)";
}

// A picture wider than the largest texture is cut in blocks whose borders come from their neighbours: drawn one
// texel a pixel, the blocks meet without a seam.
TEST_F(VS_CanvasGLTest, AColourBitmapCutIntoSeveralTexturesMatchesThePainterWithoutSeams)
{
    constexpr int kWidth = 300;
    constexpr int kHeight = 20;
    BM_PixelMap<BM_PixelBgr24> bgr(kWidth, kHeight);
    BM_PixelMap<BM_PixelRgba32> rgba(kWidth, kHeight);
    QImage source(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QColor c((x * 7) % 256, (y * 12) % 256, (x / 3 + y * 5) % 256);
            BM_PixelBgr24& p = *bgr.GetPixelAt(x, y);
            p.m_red = uint8_t(c.red());
            p.m_green = uint8_t(c.green());
            p.m_blue = uint8_t(c.blue());
            BM_PixelRgba32& q = *rgba.GetPixelAt(x, y);
            q.m_red = p.m_red;
            q.m_green = p.m_green;
            q.m_blue = p.m_blue;
            q.m_alpha = 255;
            source.setPixelColor(x, y, c);
        }
    }
    QImage reference = Reference(320, 50);
    QPainter painter(&reference);
    painter.drawImage(10, 4, source);
    painter.drawImage(10, 26, source);
    painter.end();

    GLWindow window(320, 50);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(kBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetModelMatrix(PicturePlacement(10, 4, kWidth, kHeight));
    canvas.AddBitmapImpl(bgr, 0);
    canvas.SetModelMatrix(PicturePlacement(10, 26, kWidth, kHeight));
    canvas.AddBitmapImpl(rgba, 0);
    const QImage picture = window.Read();
    canvas.EndDraw(true);

    const int worst = GLTestSupport::WorstDifference(picture, reference);
    EXPECT_LE(worst, 1);
}

// Fault: a picture filling its texture exactly repeated its opposite edge into the filter, so a magnified picture
// showed a fringe of its right colour along its left edge.
TEST_F(VS_CanvasGLTest, AMagnifiedBitmapSamplesOnlyInsideThePictureAtItsEdges)
{
    BM_PixelMap<BM_PixelRgb24> halves(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            BM_PixelRgb24& p = *halves.GetPixelAt(x, y);
            p.m_red = x < 4 ? 255 : 0;
            p.m_blue = x < 4 ? 0 : 255;
            p.m_green = y < 4 ? 0 : 128;
        }
    }
    GLWindow window(48, 48);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetModelMatrix(PicturePlacement(8, 8, 32, 32));
    canvas.AddBitmapImpl(halves, 0);
    const QImage picture = window.Read();
    canvas.EndDraw(true);

    for (int i = 8; i < 40; ++i) {
        EXPECT_EQ(At(picture, 8, i).blue(), 0) << "left edge, row " << i;
        EXPECT_EQ(At(picture, 39, i).red(), 0) << "right edge, row " << i;
        EXPECT_EQ(At(picture, i, 8).green(), 0) << "top edge, column " << i;
        EXPECT_EQ(At(picture, i, 39).green(), 128) << "bottom edge, column " << i;
    }
}

// Two nested masks clip to their intersection; closing the inner one clips by the outer alone; closing both
// draws everywhere again.
TEST_F(VS_CanvasGLTest, NestedStencilsClipToEveryOpenMask)
{
    GLWindow window(64, 16);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(VS_RGBA(0, 0, 0));
    ASSERT_TRUE(canvas.BeginDraw(true, true));

    canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
    Band(canvas, 0, 32, VS_RGBA(255, 255, 255)); // hidden: only the mask
    canvas.EndStencil();
    canvas.BeginStencil(false, nullptr, VS_Vector(), VS_Vector());
    Band(canvas, 16, 48, VS_RGBA(0, 0, 255)); // shown where the outer mask lets it
    canvas.EndStencil();
    Band(canvas, 0, 64, VS_RGBA(255, 0, 0));
    const QImage inner = window.Read();

    canvas.ClearStencil();
    Band(canvas, 0, 64, VS_RGBA(0, 255, 0));
    const QImage outer = window.Read();

    canvas.ClearStencil();
    Band(canvas, 56, 64, VS_RGBA(255, 255, 0));
    const QImage none = window.Read();
    canvas.EndDraw(true);

    const int y = 8;
    EXPECT_EQ(At(inner, 8, y), QColor(0, 0, 0)) << "outer mask only";
    EXPECT_EQ(At(inner, 24, y), QColor(255, 0, 0)) << "both masks";
    EXPECT_EQ(At(inner, 40, y), QColor(0, 0, 0)) << "inner shape outside the outer mask";
    EXPECT_EQ(At(inner, 56, y), QColor(0, 0, 0));
    EXPECT_EQ(At(outer, 8, y), QColor(0, 255, 0));
    EXPECT_EQ(At(outer, 24, y), QColor(0, 255, 0));
    EXPECT_EQ(At(outer, 40, y), QColor(0, 0, 0));
    EXPECT_EQ(At(none, 60, y), QColor(255, 255, 0));
    EXPECT_EQ(At(none, 40, y), QColor(0, 0, 0));
}

// A fill whose stencil is limited to a region, or not limited when it answers false.
class RegionShader : public VS_Shader
{
public:
    explicit RegionShader(bool limited) : m_limited(limited) {}
    void Draw(VS_Canvas*, VS_ColorTransform*, bool, VS_Vector const&, VS_Vector const&, unsigned char) override {}
    bool GetStencilRegion(VS_Vector const&, VS_Vector const&, VS_Vector& regionMin, VS_Vector& regionMax) const override
    {
        regionMin = VS_Vector(16.0f, 0.0f, 0.0f);
        regionMax = VS_Vector(32.0f, 16.0f, 0.0f);
        return m_limited;
    }
    int UsedMemory() const override { return 0; }

private:
    bool m_limited;
};

// A mask for a region shader starts afresh only inside the region: outside it, what an earlier mask left in the
// stencil still counts. Without a region the whole stencil starts afresh.
TEST_F(VS_CanvasGLTest, AStencilStartsAfreshInsideTheShadersRegionOnly)
{
    for (const bool limited : {true, false}) {
        GLWindow window(64, 16);
        ASSERT_TRUE(window.IsReady());
        VS_CanvasGL& canvas = window.Canvas();
        canvas.SetBackground(VS_RGBA(0, 0, 0));
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        canvas.BeginStencil(true, nullptr, VS_Vector(), VS_Vector());
        Band(canvas, 0, 48, VS_RGBA(255, 255, 255));
        canvas.EndStencil();
        canvas.ClearStencil();

        RegionShader shader(limited);
        canvas.BeginStencil(true, &shader, VS_Vector(), VS_Vector());
        Band(canvas, 8, 40, VS_RGBA(255, 255, 255));
        canvas.EndStencil();
        Band(canvas, 0, 64, VS_RGBA(255, 0, 0));
        canvas.ClearStencil();
        const QImage picture = window.Read();
        canvas.EndDraw(true);

        const QColor red(255, 0, 0);
        const QColor black(0, 0, 0);
        EXPECT_EQ(At(picture, 4, 8), limited ? red : black) << "left by the first mask, outside the region";
        EXPECT_EQ(At(picture, 24, 8), red) << "in the region and the shape";
        EXPECT_EQ(At(picture, 44, 8), limited ? red : black) << "left by the first mask, outside the shape";
        EXPECT_EQ(At(picture, 56, 8), black) << "in neither mask";
    }
}

TEST_F(VS_CanvasGLTest, TheOverlayCopyPutsBackThePictureUntilTheViewportChanges)
{
    GLWindow window(40, 30);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(VS_RGBA(10, 20, 30));
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    Triangles(canvas, {{0, 0}, {40, 0}, {0, 30}}, VS_RGBA(250, 100, 0));
    const QImage before = window.Read();
    canvas.CopyOverlay();
    Triangles(canvas, {{5, 5}, {35, 5}, {20, 28}}, VS_RGBA(0, 255, 255));
    ASSERT_NE(window.Read(), before);
    EXPECT_TRUE(canvas.RestoreOverlay());
    EXPECT_EQ(window.Read(), before);
    canvas.EndDraw(true);

    canvas.SetWindowPos(0, 0, 40, 30);
    EXPECT_FALSE(canvas.RestoreOverlay());
}

TEST_F(VS_CanvasGLTest, ASecondBeginDrawIsRefusedAndTheFrameGoesOn)
{
    GLWindow window(16, 16);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(VS_RGBA(0, 0, 255));
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetBackground(VS_RGBA(255, 0, 0));
    EXPECT_FALSE(canvas.BeginDraw(true, true));
    EXPECT_EQ(At(window.Read(), 8, 8), QColor(0, 0, 255));
    canvas.EndDraw(true);
    EXPECT_TRUE(canvas.IsBackEqFront());
}

// What the canvas sends while drawing, read back from OpenGL's own state.
TEST_F(VS_CanvasGLTest, StateSentWhileDrawingFollowsTheTables)
{
    GLWindow window(16, 16);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    const auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    canvas.SetDepthTestImpl(VS_CanvasObjBuilder::DepthGreater);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GREATER);
    EXPECT_EQ(canvas.GetDepthTest(), VS_CanvasObjBuilder::DepthGreater);

    canvas.SetDepthMode(true, false);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_ALWAYS);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // An explicit depth test is sent even while depth clipping is off.
    canvas.SetDepthTestImpl(VS_CanvasObjBuilder::DepthEqual);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_EQUAL);
    canvas.SetDepthMode(false, true);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    canvas.SetLogicOp(VS_Canvas::LogicCopy);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
    EXPECT_EQ(integer(GL_LOGIC_OP_MODE), GL_COPY);
    canvas.SetLogicOp(VS_Canvas::LogicXor);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_LOGIC_OP));
    EXPECT_EQ(integer(GL_LOGIC_OP_MODE), GL_XOR);
    canvas.SetLogicOp(VS_Canvas::LogicCopy);

    struct Blend
    {
        VS_CanvasObjBuilder::BlendMode mode;
        GLint source, destination;
        bool colour, alpha;
    };
    const Blend blends[] = {
        {VS_CanvasObjBuilder::BlendReplaceAlpha, GL_ONE, GL_ZERO, false, true},
        {VS_CanvasObjBuilder::BlendUnder, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, true, false},
        {VS_CanvasObjBuilder::BlendMultiplyAlpha, GL_DST_ALPHA, GL_ZERO, false, true},
        {VS_CanvasObjBuilder::BlendOver, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, false},
    };
    for (const Blend& b : blends) {
        canvas.SetBlendModeImpl(b.mode);
        GLboolean mask[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_EQ(integer(GL_BLEND_SRC), b.source) << b.mode;
        EXPECT_EQ(integer(GL_BLEND_DST), b.destination) << b.mode;
        EXPECT_EQ(mask[0] == GL_TRUE, b.colour) << b.mode;
        EXPECT_EQ(mask[3] == GL_TRUE, b.alpha) << b.mode;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    canvas.EndDraw(true);
    // Outside a frame the mode is stored and nothing is sent.
    canvas.SetDepthTestImpl(VS_CanvasObjBuilder::DepthLess);
    EXPECT_EQ(canvas.GetDepthTest(), VS_CanvasObjBuilder::DepthLess);
}

// Smoothed, blended lines write their coverage only into the colour: a window's alpha left below opaque shows
// see-through, in colours brighter than their alpha. A frame cleared after an alpha-only mode starts opaque again.
TEST_F(VS_CanvasGLTest, SmoothedLinesLeaveTheWindowOpaque)
{
    GLWindow window(16, 16);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    const auto lowestAlpha = [&canvas] {
        std::vector<unsigned char> bytes(16 * 16 * 4);
        canvas.GetBuffer(0, 0, 16, 16, true, bytes.data());
        int lowest = 255;
        for (size_t i = 3; i < bytes.size(); i += 4)
            lowest = std::min<int>(lowest, bytes[i]);
        return lowest;
    };
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        canvas.SetSmoothing(true);
        canvas.SetTransparency(true);
        canvas.SetLineWidth(1.0f);
        canvas.BeginPolyline();
        canvas.AddColor(VS_RGBA(0, 0, 128));
        canvas.AddVertice(VS_Vector(1.0f, 2.0f, 0.0f));
        canvas.AddVertice(VS_Vector(15.0f, 13.0f, 0.0f));
        canvas.EndObject();
        EXPECT_EQ(lowestAlpha(), 255);
        // Left behind for the next frame, whose clear must still reach the alpha.
        canvas.SetBlendModeImpl(VS_CanvasObjBuilder::BlendMultiplyAlpha);
        canvas.EndDraw(true);
        canvas.SetBlendModeImpl(VS_CanvasObjBuilder::BlendOver);
    }
}

// Points past the given colours take the first one; with no colour at all, the current colour.
TEST_F(VS_CanvasGLTest, PointsTakeTheFirstColourOrTheCurrentOne)
{
    GLWindow window(16, 8);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    glDisable(GL_POINT_SMOOTH);
    const VS_Vector points[] = {{2.5f, 2.5f, 0.0f}, {6.5f, 2.5f, 0.0f}, {10.5f, 2.5f, 0.0f}};
    const VS_RGBA colors[] = {VS_RGBA(255, 0, 0), VS_RGBA(0, 255, 0)};
    canvas.Points(3, 2, points, colors);
    const VS_Vector lone[] = {{2.5f, 6.5f, 0.0f}};
    canvas.Points(1, 0, lone, nullptr);
    const QImage picture = window.Read();
    canvas.EndDraw(true);
    EXPECT_EQ(At(picture, 2, 2), QColor(255, 0, 0));
    EXPECT_EQ(At(picture, 6, 2), QColor(0, 255, 0));
    EXPECT_EQ(At(picture, 10, 2), QColor(255, 0, 0));
    EXPECT_EQ(At(picture, 2, 6), QColor(0, 0, 0)) << "the builder's current colour is opaque black";
}

TEST(VS_CanvasGL, GetZProjectedFollowsTheMatrices)
{
    VS_CanvasGLQt canvas;
    VS_Matrix model;
    model.TranslateMatrix(0.0f, 0.0f, 0.25f);
    canvas.SetModelMatrix(model);
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.GetZProjected()), 0.25f);
    VS_Matrix projection;
    projection.ScaleMatrix(1.0f, 1.0f, 2.0f);
    canvas.SetProjectionMatrix(projection);
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.GetZProjected()), 0.5f);
}

// Fault: a window canvas without an OpenGL context drew a blank window and reported success.
TEST_F(VS_CanvasGLTest, AWindowWithoutAnOpenGLContextIsRefusedRatherThanLeftBlank)
{
    VS_CanvasGLQt canvas;
    QWidget plain;
    EXPECT_FALSE(canvas.Create(PL_Window(&plain)));
    EXPECT_FALSE(canvas.Create(PL_Window()));
    EXPECT_FALSE(canvas.IsWindowBound());
    EXPECT_FALSE(canvas.BeginDraw(true, true));

    // An OpenGL widget that was never shown has no context yet.
    QOpenGLWidget hidden;
    ASSERT_TRUE(canvas.Create(PL_Window(&hidden)));
    EXPECT_FALSE(canvas.BeginDraw(true, true));
}

} // namespace
