#include "render/qpainter/VS_CanvasCG.h"

#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/renderer/VS_Font.h"
#include "render/opengl/GLTestSupport.h"
#include "render/qpainter/PainterTestSupport.h"
#include "render/qpainter/VS_FrameworkCG.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using PainterTestSupport::Picture;
using PainterTestSupport::SetUpPixelCanvas;

const VS_RGBA kCanvasCGBackground(20, 40, 60);

void Shape(VS_Canvas& canvas, void (VS_Canvas::*begin)(), const std::vector<VS_Vector>& points, VS_RGBA color)
{
    (canvas.*begin)();
    for (const VS_Vector& p : points) {
        canvas.AddColor(color);
        canvas.AddVertice(p);
    }
    canvas.EndObject();
}

void Rectangle(VS_Canvas& canvas, float left, float top, float right, float bottom, VS_RGBA color)
{
    Shape(canvas, &VS_Canvas::BeginTriangleFan,
          {VS_Vector(left, top, 0), VS_Vector(right, top, 0), VS_Vector(right, bottom, 0), VS_Vector(left, bottom, 0)},
          color);
}

void RectanglePath(VS_Canvas& canvas, float left, float top, float right, float bottom)
{
    canvas.BeginPath();
    for (const VS_Vector& p :
         {VS_Vector(left, top, 0), VS_Vector(right, top, 0), VS_Vector(right, bottom, 0), VS_Vector(left, bottom, 0)})
        canvas.AddVertice(p);
    canvas.EndObject();
}

VS_RGBA At(VS_CanvasCG& canvas, unsigned x, unsigned y)
{
    return canvas.GetPixel(x, y);
}

// What the painter's own polyline through the points draws on the background, through the canvas's flip.
QImage CanvasCGTest_PainterPolyline(int side, VS_RGBA ink, float width, bool antiAlias,
                                    const std::vector<VS_Vector>& points)
{
    QImage expected(side, side, QImage::Format_RGBA8888_Premultiplied);
    expected.fill(QColor(kCanvasCGBackground.r, kCanvasCGBackground.g, kCanvasCGBackground.b));
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, antiAlias);
    // The canvas draws bottom up: its points go through the same flip.
    painter.setTransform(QTransform(1.0, 0.0, 0.0, -1.0, 0.0, side));
    painter.setPen(QPen(QColor(ink.r, ink.g, ink.b), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF polyline;
    for (const VS_Vector& p : points)
        polyline << QPointF(p.x, side - p.y);
    painter.drawPolyline(polyline);
    return expected;
}

// A widget whose paint event runs the test's code, as the canvas view's paint does.
class PaintedWidget : public QWidget
{
public:
    std::function<void(QWidget*)> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (onPaint)
            onPaint(this);
    }
};

// Selects the painter renderer for one test and puts the preference back afterwards.
class PainterRenderer
{
public:
    explicit PainterRenderer(int type = SetCurrentCGContext::s_rendererType)
        : m_saved(PR_Preferences::GetInstance()->RendererType())
    {
        PR_Preferences::GetInstance()->SetRendererType(type);
    }
    ~PainterRenderer() { PR_Preferences::GetInstance()->SetRendererType(m_saved); }

private:
    int m_saved;
};

} // namespace

TEST(VS_CanvasCG, AWindowCanvasCannotDrawWithoutAnOpenScope)
{
    for (int renderer : {SetCurrentCGContext::s_rendererType, 0}) {
        PainterRenderer use(renderer);
        PaintedWidget widget;
        widget.resize(16, 16);
        VS_CanvasCG canvas;
        canvas.Create(PL_Window(&widget));
        canvas.SetWindowPos(0, 0, 16, 16);
        EXPECT_FALSE(canvas.BeginDraw(true, true));
        {
            // Outside a paint event no painter can be opened: the scope does not count.
            SetCurrentCGContext scope{PL_Window(&widget)};
            EXPECT_EQ(SetCurrentCGContext::s_success, renderer == SetCurrentCGContext::s_rendererType ? 0 : 1);
            EXPECT_EQ(VS_CanvasCG::s_context, nullptr);
            EXPECT_FALSE(canvas.BeginDraw(true, true));
        }
        EXPECT_EQ(SetCurrentCGContext::s_success, 0);
    }
}

TEST(VS_CanvasCG, NestedScopesShareOnePainterThatTheOuterScopeCloses)
{
    PainterRenderer use;
    PaintedWidget widget;
    widget.resize(24, 16);
    VS_CanvasCG canvas;
    canvas.Create(PL_Window(&widget));
    canvas.SetWindowPos(0, 0, 24, 16);
    canvas.SetBackground(VS_RGBA(200, 30, 30));
    QPainter* inOuter = nullptr;
    QPainter* inInner = nullptr;
    QPainter* afterInner = nullptr;
    bool drew = false;
    bool secondFrame = true;
    widget.onPaint = [&](QWidget* self) {
        SetCurrentCGContext outer{PL_Window(self)};
        inOuter = VS_CanvasCG::s_context;
        {
            SetCurrentCGContext inner{PL_Window(self)};
            inInner = VS_CanvasCG::s_context;
            drew = canvas.BeginDraw(true, true);
            secondFrame = canvas.BeginDraw(true, false);
            if (drew)
                canvas.EndDraw(true);
        }
        afterInner = VS_CanvasCG::s_context;
    };
    const QImage picture = widget.grab().toImage();
    ASSERT_NE(inOuter, nullptr);
    EXPECT_EQ(inInner, inOuter);
    EXPECT_EQ(afterInner, inOuter);
    EXPECT_EQ(VS_CanvasCG::s_context, nullptr);
    EXPECT_EQ(SetCurrentCGContext::s_success, 0);
    EXPECT_TRUE(drew);
    EXPECT_FALSE(secondFrame);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(200, 30, 30));
}

TEST(VS_CanvasCG, AStripIsFilledAsThePolygonBoundedByItsTwoSides)
{
    EXPECT_EQ(VS_CanvasCG::StripOutline(5), (std::deque<unsigned>{3, 1, 0, 2, 4}));
    EXPECT_EQ(VS_CanvasCG::StripOutline(4), (std::deque<unsigned>{3, 1, 0, 2}));

    // A ribbon of four triangles: filled between its sides, nothing outside.
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 40, 20);
    canvas.SetBackground(kCanvasCGBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    Shape(canvas, &VS_Canvas::BeginTriangleStrip,
          {VS_Vector(0, 4, 0), VS_Vector(0, 16, 0), VS_Vector(20, 4, 0), VS_Vector(20, 16, 0), VS_Vector(40, 4, 0)},
          VS_RGBA(0, 200, 0));
    canvas.EndDraw(true);
    EXPECT_EQ(At(canvas, 10, 10), VS_RGBA(0, 200, 0, 255));
    EXPECT_EQ(At(canvas, 21, 8), VS_RGBA(0, 200, 0, 255));
    EXPECT_EQ(At(canvas, 35, 14), kCanvasCGBackground);
    EXPECT_EQ(At(canvas, 10, 1), kCanvasCGBackground);
}

TEST(VS_CanvasCG, TheTransparencyFlagDecidesWhetherAlphaIsUsed)
{
    struct Case
    {
        bool transparency;
        VS_RGBA expected;
    };
    for (const Case& c : {Case{false, VS_RGBA(255, 0, 0, 255)}, Case{true, VS_RGBA(255, 255, 255, 255)}}) {
        VS_CanvasCG canvas(0, 0, false);
        SetUpPixelCanvas(canvas, 8, 8);
        canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        canvas.SetTransparency(c.transparency);
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        Rectangle(canvas, 0, 0, 8, 8, VS_RGBA(255, 0, 0, 0));
        canvas.EndDraw(true);
        EXPECT_EQ(At(canvas, 4, 4), c.expected) << "transparency " << c.transparency;
    }
}

TEST(VS_CanvasCG, PixelsOutsideTheBitmapReadAsOpaqueBlack)
{
    VS_CanvasCG bitmap(0, 0, false);
    SetUpPixelCanvas(bitmap, 4, 3);
    bitmap.SetBackground(VS_RGBA(10, 20, 30, 255));
    ASSERT_TRUE(bitmap.BeginDraw(true, true));
    bitmap.EndDraw(true);
    EXPECT_EQ(At(bitmap, 3, 2), VS_RGBA(10, 20, 30, 255));
    EXPECT_EQ(At(bitmap, 4, 0), VS_RGBA(0, 0, 0, 255));
    EXPECT_EQ(At(bitmap, 0, 3), VS_RGBA(0, 0, 0, 255));
    VS_CanvasCG window;
    EXPECT_EQ(At(window, 0, 0), VS_RGBA(0, 0, 0, 255));
}

TEST(VS_CanvasCG, TheRowsOfTheBitmapStartAtTheTopAndPremultiplyAlpha)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 8, 8);
    canvas.SetBackground(VS_RGBA(0, 0, 0, 0));
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    Rectangle(canvas, 0, 0, 8, 2, VS_RGBA(255, 0, 0, 128));
    canvas.EndDraw(true);
    EXPECT_EQ(At(canvas, 3, 0), VS_RGBA(128, 0, 0, 128));
    EXPECT_EQ(At(canvas, 3, 7), VS_RGBA(0, 0, 0, 0));
}

TEST(VS_CanvasCG, AViewportChangeTakesEffectWithTheNextMatrixChange)
{
    VS_CanvasCG canvas(16, 16, false);
    canvas.SetBackground(kCanvasCGBackground);
    canvas.Create(16, 16, 32);
    // The lower left quarter of normalised device space.
    const auto quarter = [&](VS_RGBA color) { Rectangle(canvas, -1.0f, -1.0f, 0.0f, 0.0f, color); };
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    quarter(VS_RGBA(255, 0, 0));
    canvas.SetWindowPos(0, 0, 8, 8);
    quarter(VS_RGBA(0, 255, 0));
    canvas.SetModelMatrix(VS_Matrix());
    quarter(VS_RGBA(0, 0, 255));
    canvas.EndDraw(true);
    // Pixels are read within the viewport's size.
    canvas.SetWindowPos(0, 0, 16, 16);
    EXPECT_EQ(At(canvas, 6, 9), VS_RGBA(0, 255, 0, 255));
    // In an 8 x 8 viewport the quarter is the 4 x 4 square at the bottom left.
    EXPECT_EQ(At(canvas, 1, 14), VS_RGBA(0, 0, 255, 255));
    EXPECT_EQ(At(canvas, 6, 9), VS_RGBA(0, 255, 0, 255));
}

TEST(VS_CanvasCG, StencilLevelsClipToTheirMasksUntilCleared)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 32, 32);
    canvas.SetBackground(kCanvasCGBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.BeginStencil(false, nullptr, VS_Vector(), VS_Vector());
    RectanglePath(canvas, 0, 0, 20, 20);
    // A path primitive takes the current colour: the fill colour follows it.
    canvas.SetFillColor(VS_RGBA(255, 255, 0));
    canvas.FillPath();
    canvas.EndStencil();
    canvas.BeginStencil(false, nullptr, VS_Vector(), VS_Vector());
    RectanglePath(canvas, 10, 10, 32, 32);
    canvas.FillPath();
    canvas.EndStencil();
    Rectangle(canvas, 0, 0, 32, 32, VS_RGBA(0, 0, 255));
    canvas.ClearStencil();
    Rectangle(canvas, 0, 0, 32, 4, VS_RGBA(255, 0, 0));
    canvas.ClearStencil();
    Rectangle(canvas, 28, 0, 32, 32, VS_RGBA(0, 255, 0));
    canvas.EndDraw(true);
    // The blue lies only where both masks overlap.
    EXPECT_EQ(At(canvas, 15, 15), VS_RGBA(0, 0, 255, 255));
    EXPECT_EQ(At(canvas, 5, 15), VS_RGBA(255, 255, 0, 255));
    // The second mask was painted clipped by the first.
    EXPECT_EQ(At(canvas, 25, 25), kCanvasCGBackground);
    // The red, under the outer mask only.
    EXPECT_EQ(At(canvas, 5, 2), VS_RGBA(255, 0, 0, 255));
    EXPECT_EQ(At(canvas, 29, 2), VS_RGBA(0, 255, 0, 255));
    EXPECT_EQ(At(canvas, 24, 2), kCanvasCGBackground);
}

TEST(VS_CanvasCG, AnEllipseFillsItsBoxButNotTheCorners)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 40, 20);
    canvas.SetBackground(kCanvasCGBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetFillColor(VS_RGBA(0, 0, 200));
    canvas.AddEllipse(VS_Vector(0, 0, 0), VS_Vector(40, 20, 0));
    canvas.FillPath();
    // Without a path nothing more is filled.
    canvas.SetFillColor(VS_RGBA(255, 0, 0));
    canvas.FillPath();
    canvas.EndDraw(true);
    EXPECT_EQ(At(canvas, 20, 10), VS_RGBA(0, 0, 200, 255));
    EXPECT_EQ(At(canvas, 2, 10), VS_RGBA(0, 0, 200, 255));
    EXPECT_EQ(At(canvas, 1, 1), kCanvasCGBackground);
    EXPECT_EQ(At(canvas, 38, 18), kCanvasCGBackground);
}

TEST(VS_CanvasCG, ThePickingCanvasHasTheSizeAskedForAndNoAntiAliasing)
{
    VS_Canvas* picking = VS_FrameworkCG::GetInstance()->CreatePickingCanvas(12, 10);
    ASSERT_NE(picking, nullptr);
    picking->SetBackground(VS_RGBA(0, 0, 0, 0));
    ASSERT_TRUE(picking->BeginDraw(true, true));
    // A picking colour on a slanted edge stays exact: no blend with the background.
    picking->SetProjectionMatrix(GLTestSupport::PixelProjection(12, 10));
    Shape(*picking, &VS_Canvas::BeginTriangleList, {VS_Vector(0, 0, 0), VS_Vector(12, 0, 0), VS_Vector(0, 10, 0)},
          VS_RGBA(1, 2, 3));
    picking->EndDraw(true);
    for (unsigned y = 0; y < 10; ++y) {
        for (unsigned x = 0; x < 12; ++x) {
            const VS_RGBA p = picking->GetPixel(x, y);
            EXPECT_TRUE(p == VS_RGBA(1, 2, 3, 255) || p == VS_RGBA(0, 0, 0, 0)) << x << ", " << y;
        }
    }
    VS_FrameworkCG::GetInstance()->DestroyCanvas(picking);
}

TEST(VS_CanvasCG, ShapesMatchTheOpenGLCanvas)
{
    SKIP_WITHOUT_OPENGL();
    const auto draw = [](VS_Canvas& canvas) {
        Rectangle(canvas, 8, 8, 56, 40, VS_RGBA(200, 30, 30));
        Shape(canvas, &VS_Canvas::BeginTriangleList, {VS_Vector(30, 20, 0), VS_Vector(90, 20, 0), VS_Vector(60, 60, 0)},
              VS_RGBA(30, 200, 30, 128));
        Shape(canvas, &VS_Canvas::BeginTriangleStrip,
              {VS_Vector(4, 50, 0), VS_Vector(4, 60, 0), VS_Vector(40, 50, 0), VS_Vector(40, 60, 0)},
              VS_RGBA(30, 30, 200));
    };
    QImage opengl;
    QImage painter;
    ASSERT_TRUE(PainterTestSupport::DrawOnBoth(96, 64, kCanvasCGBackground, draw, opengl, painter));
    const GLTestSupport::Comparison comparison = GLTestSupport::CompareAwayFromEdges(painter, opengl);
    EXPECT_GT(comparison.compared, 3000);
    EXPECT_LE(comparison.worst, 2) << comparison.worstX << ", " << comparison.worstY;
}

TEST(VS_CanvasCG, PathsAreStrokedFilledAndClippedInTheirOwnColours)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 64, 32);
    canvas.SetBackground(kCanvasCGBackground);
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetLineWidth(4.0f);
    // Filled and stroked: the inside in the fill colour, the outline in the stroke colour.
    RectanglePath(canvas, 4, 4, 28, 28);
    canvas.SetFillColor(VS_RGBA(0, 200, 0));
    canvas.SetStrokeColor(VS_RGBA(200, 0, 0));
    canvas.FillAndStrokePath();
    // A clipping path keeps what follows inside it until it is cleared.
    RectanglePath(canvas, 36, 4, 48, 28);
    canvas.SetClippingPath();
    Rectangle(canvas, 32, 0, 64, 32, VS_RGBA(0, 0, 200));
    canvas.ClearClippingPath();
    // Lines take the current colour and the line width.
    Shape(canvas, &VS_Canvas::BeginLineList, {VS_Vector(54, 2, 0), VS_Vector(54, 30, 0)}, VS_RGBA(250, 250, 250));
    canvas.EndDraw(true);
    EXPECT_EQ(At(canvas, 16, 16), VS_RGBA(0, 200, 0, 255));
    EXPECT_EQ(At(canvas, 16, 4), VS_RGBA(200, 0, 0, 255));
    EXPECT_EQ(At(canvas, 42, 16), VS_RGBA(0, 0, 200, 255));
    EXPECT_EQ(At(canvas, 34, 16), kCanvasCGBackground);
    EXPECT_EQ(At(canvas, 53, 16), VS_RGBA(250, 250, 250, 255));
    EXPECT_EQ(At(canvas, 58, 16), kCanvasCGBackground);
}

// Whether every pixel inked in the picture (far from the background) has an inked pixel within one pixel in the
// other: the faces' strokes lie in the same places, whatever the two back ends' line rasterisation.
bool InkWithinOnePixel(const QImage& picture, const QImage& other)
{
    const auto inked = [](const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - kCanvasCGBackground.r) + std::abs(c.green() - kCanvasCGBackground.g) > 150;
    };
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 1; x + 1 < picture.width(); ++x) {
            if (!inked(picture, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = inked(other, x + dx, y + dy);
            }
            if (!near)
                return false;
        }
    }
    return true;
}

TEST(VS_CanvasCG, VectorFontLabelsMatchTheOpenGLCanvas)
{
    SKIP_WITHOUT_OPENGL();
    for (VS_Font::FontType face : {VS_Font::Filled, VS_Font::Stroke}) {
        VS_Font& font = *VS_Font::GetFont(face);
        const float savedScale = font.GetScale();
        // Letters 36 pixels high, upright in the pixel projection's downward y.
        font.SetScale(36.0f / font.GetAscent());
        VS_Matrix upright;
        upright.ScaleMatrix(1.0f, -1.0f, 1.0f);
        const auto draw = [&](VS_Canvas& canvas) {
            canvas.SetModelMatrix(upright);
            canvas.SetLineWidth(2.0f);
            canvas.AddColor(VS_RGBA(240, 220, 40));
            font.DrawText(&canvas, VS_Vector(6, -48, 0), "Qd 40", 0.0f);
        };
        QImage opengl;
        QImage painter;
        const bool drawn = PainterTestSupport::DrawOnBoth(160, 64, kCanvasCGBackground, draw, opengl, painter);
        font.SetScale(savedScale);
        ASSERT_TRUE(drawn);

        EXPECT_TRUE(InkWithinOnePixel(painter, opengl)) << "face " << face;
        EXPECT_TRUE(InkWithinOnePixel(opengl, painter)) << "face " << face;
        // The filled face's letters are wide enough to match inside their strokes too.
        if (face == VS_Font::Filled) {
            const GLTestSupport::Comparison comparison = GLTestSupport::CompareAwayFromEdges(painter, opengl);
            EXPECT_LE(comparison.worst, 2) << comparison.worstX << ", " << comparison.worstY;
        }
        int lettered = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 160; ++x)
                lettered += painter.pixelColor(x, y) == QColor(240, 220, 40);
        }
        EXPECT_GT(lettered, 50) << "face " << face;
    }
}

// A line of two ends, given as a polyline or as a line list, covers exactly the pixels the painter's polyline of the
// same two points covers, at every width, with and without antialiasing.
TEST(VS_CanvasCG, ALineOfTwoEndsDrawsWhatThePaintersPolylineDraws)
{
    constexpr int side = 32;
    const VS_RGBA ink(0, 0, 128);
    const VS_Vector from(3.25f, 5.5f, 0.0f);
    const VS_Vector to(27.75f, 22.25f, 0.0f);
    for (bool antiAlias : {true, false}) {
        for (float width : {1.0f, 2.0f, 4.0f}) {
            const QImage expected = CanvasCGTest_PainterPolyline(side, ink, width, antiAlias, {from, to});
            for (void (VS_Canvas::*begin)() : {&VS_Canvas::BeginPolyline, &VS_Canvas::BeginLineList}) {
                SCOPED_TRACE(testing::Message() << "antialiased " << antiAlias << ", width " << width << ", "
                                                << (begin == &VS_Canvas::BeginPolyline ? "polyline" : "line list"));
                VS_CanvasCG canvas(0, 0, antiAlias);
                SetUpPixelCanvas(canvas, side, side);
                canvas.SetBackground(kCanvasCGBackground);
                ASSERT_TRUE(canvas.BeginDraw(true, true));
                canvas.SetLineWidth(width);
                Shape(canvas, begin, {from, to}, ink);
                canvas.EndDraw(true);
                int differing = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        const QColor e = expected.pixelColor(x, y);
                        const VS_RGBA p = At(canvas, static_cast<unsigned>(x), static_cast<unsigned>(y));
                        differing +=
                            p == VS_RGBA(static_cast<unsigned char>(e.red()), static_cast<unsigned char>(e.green()),
                                         static_cast<unsigned char>(e.blue()), 255)
                                ? 0
                                : 1;
                    }
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

// A line is left out only where its stroke cannot reach the canvas: ends beyond an edge whose width or cap still
// reaches in, a line crossing with both ends outside, and one wholly outside all draw what the painter draws.
TEST(VS_CanvasCG, ALineWithEndsOutsideTheCanvasDrawsWhatThePainterDraws)
{
    constexpr int side = 32;
    const VS_RGBA ink(0, 0, 128);
    struct Case
    {
        const char* what;
        VS_Vector from;
        VS_Vector to;
    };
    const Case cases[] = {
        {"beside the left edge, the width reaching in", VS_Vector(-1.75f, 8.0f, 0.0f), VS_Vector(-1.75f, 24.0f, 0.0f)},
        {"beyond the top, the cap reaching in", VS_Vector(12.0f, 33.5f, 0.0f), VS_Vector(12.0f, 40.0f, 0.0f)},
        {"across with both ends outside", VS_Vector(-10.0f, 40.0f, 0.0f), VS_Vector(40.0f, -10.0f, 0.0f)},
        {"wholly outside", VS_Vector(100.0f, 100.0f, 0.0f), VS_Vector(120.0f, 110.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        for (bool antiAlias : {true, false}) {
            for (float width : {1.0f, 4.0f}) {
                SCOPED_TRACE(testing::Message() << c.what << ", antialiased " << antiAlias << ", width " << width);
                const QImage expected = CanvasCGTest_PainterPolyline(side, ink, width, antiAlias, {c.from, c.to});
                VS_CanvasCG canvas(0, 0, antiAlias);
                SetUpPixelCanvas(canvas, side, side);
                canvas.SetBackground(kCanvasCGBackground);
                ASSERT_TRUE(canvas.BeginDraw(true, true));
                canvas.SetLineWidth(width);
                Shape(canvas, &VS_Canvas::BeginPolyline, {c.from, c.to}, ink);
                canvas.EndDraw(true);
                int differing = 0;
                int inked = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        const QColor e = expected.pixelColor(x, y);
                        const VS_RGBA want(static_cast<unsigned char>(e.red()), static_cast<unsigned char>(e.green()),
                                           static_cast<unsigned char>(e.blue()), 255);
                        differing += At(canvas, static_cast<unsigned>(x), static_cast<unsigned>(y)) == want ? 0 : 1;
                        inked +=
                            want == VS_RGBA(kCanvasCGBackground.r, kCanvasCGBackground.g, kCanvasCGBackground.b, 255)
                                ? 0
                                : 1;
                    }
                EXPECT_EQ(differing, 0);
                // The wide stroke beside the edge covers a quarter of the first column: ink only when antialiased.
                if (c.from.x < 0.0f && width > 1.0f && antiAlias) {
                    EXPECT_GT(inked, 0) << "the case should reach into the canvas";
                }
            }
        }
    }
}

// A line list is stroked in one painter call: where its segments overlap (ticks closer than a pixel, crossings), the
// picture is still the one its segments drawn one by one make.
TEST(VS_CanvasCG, ALineListDrawsWhatItsSegmentsDrawOneByOne)
{
    constexpr int side = 32;
    const VS_RGBA ink(0, 0, 128);
    std::vector<VS_Vector> ends;
    for (int i = 0; i < 40; ++i) {
        const float x = 4.0f + 0.6f * static_cast<float>(i);
        ends.emplace_back(x, 4.0f + 0.3f * static_cast<float>(i), 0.0f);
        ends.emplace_back(x + 3.5f, 18.0f + 0.3f * static_cast<float>(i), 0.0f);
    }
    ends.emplace_back(2.0f, 28.0f, 0.0f);
    ends.emplace_back(29.0f, 3.0f, 0.0f);
    const auto draw = [&](bool antiAlias, float width, bool asList) {
        auto canvas = std::make_unique<VS_CanvasCG>(0, 0, antiAlias);
        SetUpPixelCanvas(*canvas, side, side);
        canvas->SetBackground(kCanvasCGBackground);
        EXPECT_TRUE(canvas->BeginDraw(true, true));
        canvas->SetLineWidth(width);
        if (asList) {
            Shape(*canvas, &VS_Canvas::BeginLineList, ends, ink);
        } else {
            for (size_t i = 0; i + 1 < ends.size(); i += 2)
                Shape(*canvas, &VS_Canvas::BeginPolyline, {ends[i], ends[i + 1]}, ink);
        }
        canvas->EndDraw(true);
        return canvas;
    };
    for (bool antiAlias : {true, false}) {
        SCOPED_TRACE(antiAlias ? "antialiased" : "aliased");
        const auto list = draw(antiAlias, 1.0f, true);
        const auto apart = draw(antiAlias, 1.0f, false);
        int differing = 0;
        int inked = 0;
        for (unsigned y = 0; y < unsigned{side}; ++y)
            for (unsigned x = 0; x < unsigned{side}; ++x) {
                differing += At(*list, x, y) == At(*apart, x, y) ? 0 : 1;
                inked += At(*apart, x, y) == kCanvasCGBackground ? 0 : 1;
            }
        EXPECT_GT(inked, 100);
        EXPECT_EQ(differing, 0);
    }
}

namespace {

// A path's frame ticks: short crossing segments closer than a pixel along a curve, enough of them to be laid as a
// layer. `lift` raises every tick.
std::vector<VS_Vector> CanvasCGTest_Ticks(float lift)
{
    std::vector<VS_Vector> ends;
    for (int i = 0; i < 400; ++i) {
        const float t = static_cast<float>(i) / 400.0f;
        const float x = 6.0f + 110.0f * t;
        const float y = 20.0f + 60.0f * t * (1.0f - t) + lift;
        ends.emplace_back(x - 2.0f, y - 7.0f, 0.0f);
        ends.emplace_back(x + 2.0f, y + 7.0f, 0.0f);
    }
    return ends;
}

struct CanvasCGTest_Frame
{
    std::vector<VS_Vector> ends;
    bool oneByOne = false;
};

// Frames drawn on one canvas, one after the other; the pictures of every frame.
std::vector<QImage> CanvasCGTest_DrawFrames(VS_CanvasCG& canvas, const std::vector<CanvasCGTest_Frame>& frames)
{
    constexpr int side = 128;
    const VS_RGBA ink(128, 0, 0);
    SetUpPixelCanvas(canvas, side, side);
    canvas.SetBackground(VS_RGBA(255, 255, 255));
    std::vector<QImage> pictures;
    for (const CanvasCGTest_Frame& frame : frames) {
        EXPECT_TRUE(canvas.BeginDraw(true, true));
        canvas.SetLineWidth(1.0f);
        if (frame.oneByOne) {
            for (size_t i = 0; i + 1 < frame.ends.size(); i += 2)
                Shape(canvas, &VS_Canvas::BeginPolyline, {frame.ends[i], frame.ends[i + 1]}, ink);
        } else if (!frame.ends.empty()) {
            Shape(canvas, &VS_Canvas::BeginLineList, frame.ends, ink);
        }
        canvas.EndDraw(true);
        pictures.push_back(Picture(canvas, side, side));
    }
    return pictures;
}

} // namespace

// A long list is laid again from its layer while it stays the same, and drawn anew the moment one segment moves:
// a kept canvas shows what a new canvas shows in every frame.
TEST(VS_CanvasCG, ALongLineListIsLaidFromItsLayerOnlyWhileItStaysTheSame)
{
    std::vector<VS_Vector> moved = CanvasCGTest_Ticks(0.0f);
    moved[200].x += 0.5f;
    const std::vector<CanvasCGTest_Frame> frames = {
        {CanvasCGTest_Ticks(0.0f)}, {CanvasCGTest_Ticks(0.0f)}, {moved},
        {CanvasCGTest_Ticks(3.0f)}, {CanvasCGTest_Ticks(0.0f)}, {CanvasCGTest_Ticks(0.0f)}};
    VS_CanvasCG kept(0, 0, true);
    const std::vector<QImage> shown = CanvasCGTest_DrawFrames(kept, frames);
    // The first list's layer is let go while the next two frames draw other lists, and made again.
    EXPECT_EQ(kept.StrokeLayers().ReuseCount(), 2u) << "the second and the last frames lay a kept layer";
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        VS_CanvasCG fresh(0, 0, true);
        EXPECT_EQ(shown[i], CanvasCGTest_DrawFrames(fresh, {frames[i]}).front());
    }
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_NE(shown[2], shown[3]);
}

// Laid as a layer, a list's overlapping antialiased segments are blended once instead of one over the other: the
// shades of the overlaps may differ by a level or two, nothing else.
TEST(VS_CanvasCG, ALayeredLineListDiffersFromItsSegmentsOneByOneOnlyInTheShadesOfOverlaps)
{
    VS_CanvasCG list(0, 0, true);
    VS_CanvasCG apart(0, 0, true);
    const QImage layered = CanvasCGTest_DrawFrames(list, {{CanvasCGTest_Ticks(0.0f)}}).front();
    const QImage direct = CanvasCGTest_DrawFrames(apart, {{CanvasCGTest_Ticks(0.0f), true}}).front();
    int inked = 0;
    int differing = 0;
    int largest = 0;
    for (int y = 0; y < layered.height(); ++y)
        for (int x = 0; x < layered.width(); ++x) {
            const QColor a = layered.pixelColor(x, y);
            const QColor b = direct.pixelColor(x, y);
            inked += b == QColor(255, 255, 255) ? 0 : 1;
            const int difference =
                std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
            differing += difference > 0 ? 1 : 0;
            largest = std::max(largest, difference);
            EXPECT_EQ(a == QColor(255, 255, 255), b == QColor(255, 255, 255)) << x << ", " << y;
        }
    EXPECT_GT(inked, 1000);
    EXPECT_LE(largest, 3);
    RecordProperty("differing", differing);
    RecordProperty("largest", largest);
}

// A layer not laid for two frames is let go; lists too short to be worth a layer never make one.
TEST(VS_CanvasCG, LayersLiveWhileTheirListsAreDrawn)
{
    std::vector<VS_Vector> shortList = CanvasCGTest_Ticks(0.0f);
    shortList.resize(2 * (VS_StrokeLayers::kMinLines - 1));
    VS_CanvasCG canvas(0, 0, true);
    CanvasCGTest_DrawFrames(canvas, {{CanvasCGTest_Ticks(0.0f)}, {CanvasCGTest_Ticks(5.0f)}});
    EXPECT_EQ(canvas.StrokeLayers().LayerCount(), 2u);
    CanvasCGTest_DrawFrames(canvas, {{CanvasCGTest_Ticks(5.0f)}, {shortList}});
    EXPECT_EQ(canvas.StrokeLayers().LayerCount(), 1u);
    CanvasCGTest_DrawFrames(canvas, {{shortList}});
    EXPECT_EQ(canvas.StrokeLayers().LayerCount(), 0u);
}

// A wide polyline is filled as one outline, so its layer gives the pixels of the painter's own stroke, when made and
// when laid again; a polyline larger than an element's outline (a rubber band) is stroked directly.
TEST(VS_CanvasCG, AWidePolylineLaidFromItsLayerDrawsWhatThePaintersPolylineDraws)
{
    constexpr int side = 64;
    const VS_RGBA ink(0, 90, 30);
    const std::vector<VS_Vector> outline = {VS_Vector(10.3f, 12.6f, 0.0f), VS_Vector(50.2f, 14.1f, 0.0f),
                                            VS_Vector(47.7f, 40.4f, 0.0f), VS_Vector(12.5f, 44.9f, 0.0f),
                                            VS_Vector(10.3f, 12.6f, 0.0f)};
    for (float width : {2.0f, 3.0f, 5.0f}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const QImage expected = CanvasCGTest_PainterPolyline(side, ink, width, true, outline);
        VS_CanvasCG canvas(0, 0, true);
        SetUpPixelCanvas(canvas, side, side);
        canvas.SetBackground(kCanvasCGBackground);
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(canvas.BeginDraw(true, true));
            canvas.SetLineWidth(width);
            Shape(canvas, &VS_Canvas::BeginPolyline, outline, ink);
            canvas.EndDraw(true);
            EXPECT_EQ(Picture(canvas, side, side), expected.convertToFormat(QImage::Format_RGB32)) << frame;
        }
        EXPECT_EQ(canvas.StrokeLayers().ReuseCount(), 1u);
    }
    VS_CanvasCG large(0, 0, true);
    SetUpPixelCanvas(large, 2 * VS_StrokeLayers::kMaxPolylineSide, 2 * VS_StrokeLayers::kMaxPolylineSide);
    ASSERT_TRUE(large.BeginDraw(true, true));
    large.SetLineWidth(2.0f);
    Shape(large, &VS_Canvas::BeginPolyline,
          {VS_Vector(5.0f, 5.0f, 0.0f), VS_Vector(200.0f, 5.0f, 0.0f), VS_Vector(200.0f, 200.0f, 0.0f)}, ink);
    large.EndDraw(true);
    EXPECT_EQ(large.StrokeLayers().LayerCount(), 0u);
}

namespace {

const VS_RGBA kCanvasCGLiveFill(200, 30, 30);
const VS_RGBA kCanvasCGLiveTicks(128, 0, 0);
const VS_RGBA kCanvasCGLiveOutline(0, 90, 30);

// What a view draws: a filled element, a path's ticks (enough for a layer), a wide outline (a highlight) and a long
// thin path.
void CanvasCGTest_DrawScene(VS_CanvasCG& canvas)
{
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetLineWidth(1.0f);
    Shape(canvas, &VS_Canvas::BeginTriangleFan,
          {VS_Vector(20.3f, 70.2f, 0), VS_Vector(60.7f, 75.9f, 0), VS_Vector(45.1f, 110.4f, 0)}, kCanvasCGLiveFill);
    Shape(canvas, &VS_Canvas::BeginLineList, CanvasCGTest_Ticks(0.0f), kCanvasCGLiveTicks);
    std::vector<VS_Vector> path;
    for (int i = 0; i <= 200; ++i)
        path.emplace_back(4.0f + 0.6f * static_cast<float>(i), 100.0f + 0.1f * static_cast<float>(i), 0.0f);
    Shape(canvas, &VS_Canvas::BeginPolyline, path, kCanvasCGLiveTicks);
    canvas.SetLineWidth(2.0f);
    Shape(canvas, &VS_Canvas::BeginPolyline,
          {VS_Vector(70.3f, 60.6f, 0), VS_Vector(110.2f, 62.1f, 0), VS_Vector(107.7f, 90.4f, 0),
           VS_Vector(72.5f, 94.9f, 0), VS_Vector(70.3f, 60.6f, 0)},
          kCanvasCGLiveOutline);
    canvas.EndDraw(true);
}

QImage CanvasCGTest_Scene(VS_CanvasCG& canvas, bool live)
{
    constexpr int side = 128;
    std::optional<VS_LiveEdit::Scope> scope;
    if (live)
        scope.emplace();
    CanvasCGTest_DrawScene(canvas);
    return Picture(canvas, side, side);
}

std::unique_ptr<VS_CanvasCG> CanvasCGTest_SceneCanvas(bool antiAlias)
{
    auto canvas = std::make_unique<VS_CanvasCG>(0, 0, antiAlias);
    SetUpPixelCanvas(*canvas, 128, 128);
    canvas->SetBackground(VS_RGBA(255, 255, 255));
    return canvas;
}

} // namespace

// While an edit follows the pointer a frame is drawn aliased, with no blended shade anywhere; the frame after it is
// the full one, pixel for pixel what a new canvas draws. A canvas drawn aliased anyway (a picking image) draws the
// same either way.
TEST(VS_CanvasCG, ALiveFrameIsAliasedAndTheNextFrameDrawsWhatANewCanvasDraws)
{
    const QImage fresh = CanvasCGTest_Scene(*CanvasCGTest_SceneCanvas(true), false);
    const auto kept = CanvasCGTest_SceneCanvas(true);
    EXPECT_EQ(CanvasCGTest_Scene(*kept, false), fresh);
    const QImage live = CanvasCGTest_Scene(*kept, true);
    EXPECT_NE(live, fresh);
    EXPECT_EQ(CanvasCGTest_Scene(*kept, false), fresh);

    const std::set<QRgb> inks = {QColor(255, 255, 255).rgb(),
                                 QColor(kCanvasCGLiveFill.r, kCanvasCGLiveFill.g, kCanvasCGLiveFill.b).rgb(),
                                 QColor(kCanvasCGLiveTicks.r, kCanvasCGLiveTicks.g, kCanvasCGLiveTicks.b).rgb(),
                                 QColor(kCanvasCGLiveOutline.r, kCanvasCGLiveOutline.g, kCanvasCGLiveOutline.b).rgb()};
    std::set<QRgb> shown;
    for (int y = 0; y < live.height(); ++y)
        for (int x = 0; x < live.width(); ++x)
            shown.insert(live.pixel(x, y));
    EXPECT_EQ(shown, inks);

    const auto aliased = CanvasCGTest_SceneCanvas(false);
    const QImage plain = CanvasCGTest_Scene(*aliased, false);
    EXPECT_EQ(CanvasCGTest_Scene(*aliased, true), plain);
    EXPECT_EQ(CanvasCGTest_Scene(*aliased, false), plain);
}

// A live frame strokes a long polyline in short pieces; they ink what the painter's own aliased polyline inks, with
// no gap, along a curve of many short segments and along segments longer than a piece, thin and wide (where wide
// pieces meet, their round caps may ink a pixel beyond the join).
TEST(VS_CanvasCG, ALivePolylineInksWhatThePaintersAliasedPolylineInks)
{
    constexpr int side = 160;
    const VS_RGBA ink(0, 0, 128);
    std::vector<VS_Vector> curve;
    for (int i = 0; i <= 400; ++i) {
        const float t = static_cast<float>(i) / 400.0f;
        curve.emplace_back(5.0f + 150.0f * t, 20.0f + 120.0f * t * (1.0f - t) + 10.0f * t, 0.0f);
    }
    const std::vector<VS_Vector> longSides = {VS_Vector(5.5f, 5.5f, 0), VS_Vector(150.2f, 9.7f, 0),
                                              VS_Vector(140.4f, 150.3f, 0), VS_Vector(8.1f, 120.6f, 0)};
    for (float width : {1.0f, 2.0f}) {
        for (const auto& [name, points] : {std::pair{"curve", curve}, std::pair{"long sides", longSides}}) {
            SCOPED_TRACE(testing::Message() << name << ", width " << width);
            const QImage expected =
                CanvasCGTest_PainterPolyline(side, ink, width, false, points).convertToFormat(QImage::Format_RGB32);
            VS_CanvasCG canvas(0, 0, true);
            SetUpPixelCanvas(canvas, side, side);
            canvas.SetBackground(kCanvasCGBackground);
            {
                const VS_LiveEdit::Scope live;
                ASSERT_TRUE(canvas.BeginDraw(true, true));
                canvas.SetLineWidth(width);
                Shape(canvas, &VS_Canvas::BeginPolyline, points, ink);
                canvas.EndDraw(true);
            }
            const QImage drawn = Picture(canvas, side, side);
            const QRgb paper = QColor(kCanvasCGBackground.r, kCanvasCGBackground.g, kCanvasCGBackground.b).rgb();
            int inked = 0;
            int gaps = 0;
            int beyond = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const bool painter = expected.pixel(x, y) != paper;
                    const bool pieces = drawn.pixel(x, y) != paper;
                    inked += painter ? 1 : 0;
                    gaps += painter && !pieces ? 1 : 0;
                    beyond += pieces && !painter ? 1 : 0;
                }
            RecordProperty("beyond", beyond);
            EXPECT_GT(inked, 100);
            EXPECT_EQ(gaps, 0);
            // Only the caps of wide pieces where they meet reach a pixel beyond the painter's joins.
            EXPECT_LE(beyond, width > 1.0f ? inked / 100 : 0);
        }
    }
}

// Clearing a frame gives every pixel the background with its own alpha, as clearing and then blending the
// background over the cleared canvas did.
TEST(VS_CanvasCG, AClearedFrameHoldsTheBackgroundWithItsOwnAlpha)
{
    constexpr int side = 24;
    for (const VS_RGBA& background : {VS_RGBA(20, 40, 60, 255), VS_RGBA(200, 100, 51, 128), VS_RGBA(9, 9, 9, 0)}) {
        SCOPED_TRACE(testing::Message() << int{background.a});
        QImage expected(side, side, QImage::Format_RGBA8888_Premultiplied);
        expected.fill(QColor(250, 0, 0));
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setTransform(QTransform(1.0, 0.0, 0.0, -1.0, 0.0, side));
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillRect(QRectF(0, 0, side, side), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.fillRect(QRectF(0, 0, side, side), QColor(background.r, background.g, background.b, background.a));
        }
        VS_CanvasCG canvas(0, 0, true);
        SetUpPixelCanvas(canvas, side, side);
        canvas.SetBackground(VS_RGBA(250, 0, 0));
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        Rectangle(canvas, 2, 2, 20, 20, VS_RGBA(0, 200, 0));
        canvas.EndDraw(true);
        canvas.SetBackground(background);
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        canvas.EndDraw(true);
        int differing = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const uchar* pixel = expected.constScanLine(y) + 4 * x;
                differing += canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) ==
                                     VS_RGBA(pixel[0], pixel[1], pixel[2], pixel[3])
                                 ? 0
                                 : 1;
            }
        EXPECT_EQ(differing, 0);
    }
}

namespace {

// What the rows of the canvas hold, row 0 at the top.
std::vector<std::vector<std::uint8_t>> CanvasCGTest_Rows(VS_CanvasCG& canvas, int width, int height)
{
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = canvas.PixelRow(static_cast<unsigned>(y));
        rows.emplace_back(row, row + 4 * width);
    }
    return rows;
}

} // namespace

// Each kind of drawing made while the canvas keeps rows: every row it changed was kept first, as it was; rows it did
// not change may be kept too. Ends with the frame.
TEST(VS_CanvasCG, RowsKeptHoldEveryRowADrawingChangedAsItWasBefore)
{
    constexpr int side = 64;
    const VS_RGBA ink(250, 10, 10);
    struct Case
    {
        const char* name;
        std::function<void(VS_CanvasCG&)> draw;
    };
    const std::vector<VS_Vector> ticks = {VS_Vector(10, 40, 0), VS_Vector(16, 44, 0), VS_Vector(30, 30, 0),
                                          VS_Vector(31, 36, 0), VS_Vector(62, 3, 0),  VS_Vector(70, 9, 0)};
    const std::vector<VS_RGBA> tickColors = {VS_RGBA(1, 0, 0), VS_RGBA(2, 0, 0), VS_RGBA(3, 0, 0)};
    const std::vector<Case> cases = {
        {"polyline",
         [&](VS_CanvasCG& c) {
             c.SetLineWidth(3.0f);
             Shape(c, &VS_Canvas::BeginPolyline, {VS_Vector(5, 20, 0), VS_Vector(40, 26, 0), VS_Vector(50, 50, 0)},
                   ink);
         }},
        {"line list",
         [&](VS_CanvasCG& c) {
             Shape(c, &VS_Canvas::BeginLineList,
                   {VS_Vector(5, 5, 0), VS_Vector(9, 12, 0), VS_Vector(40, 50, 0), VS_Vector(44, 58, 0)}, ink);
         }},
        {"line",
         [&](VS_CanvasCG& c) {
             Shape(c, &VS_Canvas::BeginPolyline, {VS_Vector(8, 8, 0), VS_Vector(20, 9, 0)}, ink);
         }},
        {"triangle fan", [&](VS_CanvasCG& c) { Rectangle(c, 12, 30, 28, 47, ink); }},
        {"path filled",
         [&](VS_CanvasCG& c) {
             RectanglePath(c, 33, 2, 50, 13);
             c.SetFillColor(ink);
             c.FillPath();
         }},
        {"path filled and stroked",
         [&](VS_CanvasCG& c) {
             c.SetLineWidth(4.0f);
             RectanglePath(c, 3, 50, 20, 60);
             c.SetFillColor(ink);
             c.FillAndStrokePath();
         }},
        {"ticks, one off the canvas",
         [&](VS_CanvasCG& c) {
             c.StrokeSegments(ticks.data(), tickColors.data(), static_cast<unsigned>(tickColors.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VS_CanvasCG canvas(0, 0, false);
        SetUpPixelCanvas(canvas, side, side);
        canvas.SetBackground(kCanvasCGBackground);
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        // Something under the drawing, so that a kept row is told from the background.
        Rectangle(canvas, 0, 16, 64, 48, VS_RGBA(0, 90, 0));
        const auto before = CanvasCGTest_Rows(canvas, side, side);
        ASSERT_TRUE(canvas.BeginRowKeeping());
        c.draw(canvas);
        canvas.EndRowKeeping();
        const auto after = CanvasCGTest_Rows(canvas, side, side);
        int changed = 0;
        for (int y = 0; y < side; ++y) {
            const std::uint8_t* kept = canvas.KeptRow(static_cast<unsigned>(y));
            if (after[y] != before[y]) {
                ++changed;
                ASSERT_NE(kept, nullptr) << "row " << y << " changed but was not kept";
            }
            if (kept) {
                EXPECT_TRUE(std::equal(before[y].begin(), before[y].end(), kept)) << "row " << y;
            }
        }
        EXPECT_GT(changed, 0);
        canvas.EndDraw(true);
    }
}

// Rows are kept only from BeginRowKeeping to its end or the frame's: a canvas drawing into a window's painter, or
// outside a frame, keeps none.
TEST(VS_CanvasCG, RowKeepingStopsWithTheFrame)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 32, 32);
    EXPECT_FALSE(canvas.BeginRowKeeping()) << "outside a frame";
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    ASSERT_TRUE(canvas.BeginRowKeeping());
    canvas.EndDraw(true);
    ASSERT_TRUE(canvas.BeginDraw(true, false));
    Rectangle(canvas, 0, 0, 32, 32, VS_RGBA(0, 0, 255));
    for (unsigned y = 0; y < 32; ++y)
        EXPECT_EQ(canvas.KeptRow(y), nullptr) << y;
    canvas.EndDraw(true);
}

// Paths, lines and a stroked outline at either side of the picture, drawn with or without a window around (40, 10).
QImage CanvasCGTest_DrawnThroughWindow(const QRect& window)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 64, 32);
    canvas.SetBackground(kCanvasCGBackground);
    EXPECT_TRUE(canvas.BeginDraw(true, true));
    canvas.LimitDirectDrawingTo(window);
    RectanglePath(canvas, 4, 4, 20, 28);
    canvas.SetFillColor(VS_RGBA(0, 200, 0));
    canvas.FillPath();
    RectanglePath(canvas, 30, 2, 50, 30);
    canvas.SetFillColor(VS_RGBA(200, 0, 0));
    canvas.FillPath();
    canvas.SetLineWidth(3.0f);
    RectanglePath(canvas, 36, 16, 44, 26);
    canvas.SetStrokeColor(VS_RGBA(0, 0, 200));
    canvas.StrokePath();
    Shape(canvas, &VS_Canvas::BeginLineList, {VS_Vector(10, 2, 0), VS_Vector(10, 30, 0)}, VS_RGBA(250, 250, 250));
    Shape(canvas, &VS_Canvas::BeginLineList, {VS_Vector(38, 2, 0), VS_Vector(42, 30, 0)}, VS_RGBA(250, 250, 0));
    canvas.EndDraw(true);
    canvas.LimitDirectDrawingTo(QRect());
    return Picture(canvas, 64, 32);
}

TEST(VS_CanvasCG, ADrawingWindowKeepsItsPixelsAndLeavesOutWhatCannotReachIt)
{
    const QImage whole = CanvasCGTest_DrawnThroughWindow(QRect());
    const QRect window(38, 8, 5, 5);
    const QImage windowed = CanvasCGTest_DrawnThroughWindow(window);
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x)
            EXPECT_EQ(windowed.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
    // The shapes on the left cannot reach the window: they are not drawn.
    const QColor background(kCanvasCGBackground.r, kCanvasCGBackground.g, kCanvasCGBackground.b);
    EXPECT_EQ(windowed.pixelColor(12, 16), background);
    EXPECT_EQ(windowed.pixelColor(10, 16), background);
    EXPECT_NE(whole.pixelColor(12, 16), background);
}

// A recording of flat objects as the layer renderer makes them: a grid of filled squares, some outlined with a width
// of their own, every outline followed by the width set back to one, moved by a model matrix.
QImage CanvasCGTest_RecordingThroughWindow(const QRect& window, std::uint64_t* skipped = nullptr)
{
    VS_CanvasCG canvas(0, 0, false);
    SetUpPixelCanvas(canvas, 64, 48);
    canvas.SetBackground(kCanvasCGBackground);
    EXPECT_TRUE(canvas.BeginDraw(true, true));
    canvas.Begin(false);
    for (int i = 0; i < 40; ++i) {
        const float left = 2.0f + 7.0f * static_cast<float>(i % 8);
        const float top = 2.0f + 8.0f * static_cast<float>(i / 8);
        const VS_RGBA colour(static_cast<unsigned char>(40 + 5 * i), static_cast<unsigned char>(200 - 4 * i), 90,
                             i % 3 == 0 ? 150 : 255);
        const bool outlined = i % 4 == 1;
        const float width = outlined ? 1.0f + static_cast<float>(i % 3) : 1.0f;
        // A filled contour's box is its own; a stroke's reaches twice its width beyond its points.
        const float reach = outlined ? 2.0f * width : 0.0f;
        canvas.BeginFlatObject(VS_Vector(left - reach, top - reach, 0), VS_Vector(left + 5 + reach, top + 6 + reach, 0),
                               static_cast<unsigned>(i + 1), 1);
        canvas.AddColor(colour);
        RectanglePath(canvas, left, top, left + 5, top + 6);
        if (outlined) {
            canvas.SetLineWidth(width);
            canvas.SetStrokeColor(colour);
            canvas.StrokePath();
        } else {
            canvas.SetFillColor(colour);
            canvas.FillPath();
        }
        canvas.EndFlatObject();
        if (outlined)
            canvas.SetLineWidth(1.0f);
    }
    const std::unique_ptr<VS_CanvasObj> recorded(canvas.End());
    EXPECT_NE(recorded, nullptr);
    canvas.LimitDirectDrawingTo(window);
    const std::uint64_t before = canvas.WindowSkipCount();
    canvas.PushMatrix();
    canvas.AddModelMatrix(VS_Matrix::CreateTranslate(VS_Vector(5.5f, 2.5f, 0.0f)));
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    if (recorded)
        recorded->Draw(&canvas, nullptr, false, none, none, 0xff);
    canvas.PopMatrix();
    if (skipped)
        *skipped = canvas.WindowSkipCount() - before;
    canvas.EndDraw(true);
    canvas.LimitDirectDrawingTo(QRect());
    return Picture(canvas, 64, 48);
}

TEST(VS_CanvasCG, ADrawingWindowLeavesOutTheFlatObjectsThatCannotReachItAndKeepsItsPixels)
{
    const QImage whole = CanvasCGTest_RecordingThroughWindow(QRect());
    // Every pixel, read through one of the 3 x 3 windows that tile the picture: the edges' blended pixels included.
    for (int top = 0; top < 48; top += 3) {
        for (int left = 0; left < 64; left += 3) {
            const QRect window(left, top, 3, 3);
            std::uint64_t skipped = 0;
            const QImage windowed = CanvasCGTest_RecordingThroughWindow(window, &skipped);
            for (int y = window.top(); y <= std::min(window.bottom(), 47); ++y)
                for (int x = window.left(); x <= std::min(window.right(), 63); ++x)
                    ASSERT_EQ(windowed.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
            EXPECT_GT(skipped, 30u) << "most of the 40 squares lie away from the window at " << left << ", " << top;
        }
    }
}
