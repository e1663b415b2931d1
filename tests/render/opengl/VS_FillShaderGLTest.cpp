// Gradient and texture fills and vector-font labels drawn by the generic shaders and font on the OpenGL canvas,
// compared with the painter drawing the same fills.
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/canvas/VS_TextureShader.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/VS_GradientShader.h"
#include "graphics/renderer/VS_Font.h"
#include "render/opengl/GLTestSupport.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <memory>

namespace {

using GLTestSupport::At;
using GLTestSupport::CompareAwayFromEdges;
using GLTestSupport::GLWindow;

const QColor kFillShaderGLBackground(20, 40, 60);

QImage FillShaderGLReference(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kFillShaderGLBackground);
    return image;
}

// Maps the unit square of fill space onto the pixel rectangle (fill y grows with pixel y).
VS_Matrix UnitSquareOnto(float left, float top, float width, float height)
{
    VS_Matrix m;
    m.ScaleMatrix(width, height, 1.0f);
    m.Translate(left, top, 0.0f);
    return m;
}

class VS_FillShaderGLTest : public ::testing::Test
{
protected:
    void SetUp() override { SKIP_WITHOUT_OPENGL(); }
};

TEST_F(VS_FillShaderGLTest, ALinearGradientMatchesThePaintersGradient)
{
    CM_Color color(UT_String("sunset"), CM_Color::kLinearGradient, 3, true);
    color.AddColorMarker(CM_GradientData(0.0, CM_Rgba(220, 30, 30, 255)));
    color.AddColorMarker(CM_GradientData(0.5, CM_Rgba(240, 220, 40, 255)));
    color.AddColorMarker(CM_GradientData(1.0, CM_Rgba(30, 60, 230, 255)));
    VS_GradientShader shader(&color);

    GLWindow window(120, 48);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(VS_RGBA(20, 40, 60));
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetModelMatrix(UnitSquareOnto(10, 8, 100, 32));
    shader.Draw(&canvas, nullptr, false, VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), 0);
    const QImage picture = window.Read();
    canvas.EndDraw(true);

    QImage reference = FillShaderGLReference(120, 48);
    QPainter painter(&reference);
    QLinearGradient gradient(10, 0, 110, 0);
    gradient.setColorAt(0.0, QColor(220, 30, 30));
    gradient.setColorAt(0.5, QColor(240, 220, 40));
    gradient.setColorAt(1.0, QColor(30, 60, 230));
    painter.fillRect(QRectF(10, 8, 100, 32), gradient);
    painter.end();

    // Both interpolate linearly between the markers; they differ by at most a pixel's step of the ramp.
    for (int x = 12; x < 108; x += 3) {
        const QColor got = At(picture, x, 24);
        const QColor want = At(reference, x, 24);
        EXPECT_NEAR(got.red(), want.red(), 8) << x;
        EXPECT_NEAR(got.green(), want.green(), 8) << x;
        EXPECT_NEAR(got.blue(), want.blue(), 8) << x;
    }
    EXPECT_EQ(At(picture, 5, 24), kFillShaderGLBackground);
}

TEST_F(VS_FillShaderGLTest, AStretchedTextureMatchesThePaintersPictureAtTheCentreOfEveryTexel)
{
    const QColor colours[4] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200), QColor(230, 230, 40)};
    BM_PixelMap<BM_PixelRgba32> pixels(2, 2);
    QImage source(2, 2, QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i) {
        BM_PixelRgba32& p = *pixels.GetPixelAt(i % 2, i / 2);
        p.m_red = uint8_t(colours[i].red());
        p.m_green = uint8_t(colours[i].green());
        p.m_blue = uint8_t(colours[i].blue());
        p.m_alpha = 255;
        source.setPixelColor(i % 2, i / 2, colours[i]);
    }
    VS_TextureShader shader(&pixels);
    shader.SetTile(false);

    GLWindow window(80, 80);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(VS_RGBA(20, 40, 60));
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    // The shader puts the picture's centre at (0.5, 0.5) of a unit square whose y runs down the window; the
    // picture's own y runs up, so the square is flipped to show the first row on top as the painter does.
    VS_Matrix placement;
    placement.ScaleMatrix(64.0f, -64.0f, 1.0f);
    placement.Translate(8.0f, 72.0f, 0.0f);
    canvas.SetModelMatrix(placement);
    shader.Draw(&canvas, nullptr, false, VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), 0);
    const QImage picture = window.Read();
    canvas.EndDraw(true);

    QImage reference = FillShaderGLReference(80, 80);
    QPainter painter(&reference);
    painter.drawImage(QRectF(8, 8, 64, 64), source);
    painter.end();

    // The canvas filters magnified textures; half a pixel from a texel's centre its neighbours weigh a little.
    for (int i = 0; i < 4; ++i) {
        const int x = 8 + 16 + 32 * (i % 2);
        const int y = 8 + 16 + 32 * (i / 2);
        const QColor got = At(picture, x, y);
        const QColor want = At(reference, x, y);
        EXPECT_NEAR(got.red(), want.red(), 8) << i;
        EXPECT_NEAR(got.green(), want.green(), 8) << i;
        EXPECT_NEAR(got.blue(), want.blue(), 8) << i;
    }
    EXPECT_EQ(At(picture, 4, 4), kFillShaderGLBackground);
}

// The painter fills each triangle strip of the filled face, walking the glyph table itself.
void PaintFilledText(QPainter& painter, QPointF origin, char const* text)
{
    VS_Font const& font = *VS_Font::GetFont(VS_Font::Filled);
    const float unit = font.Unit();
    for (char const* c = text; *c; ++c) {
        QList<QPointF> strip;
        for (int const* op = font.Glyph(static_cast<unsigned char>(*c)); op[0] != 0; op += 3) {
            const QPointF point = origin + QPointF(op[1] * unit, op[2] * unit);
            if (op[0] == 4) {
                origin = point;
                break;
            }
            if (op[0] == 1)
                strip.clear();
            strip.append(point);
            if (op[0] != 3)
                continue;
            for (int i = 0; i + 2 < strip.size(); ++i)
                painter.drawPolygon(QPolygonF({strip[i], strip[i + 1], strip[i + 2]}));
        }
    }
}

TEST_F(VS_FillShaderGLTest, AFilledLabelMatchesThePainterFillingTheSameGlyphs)
{
    VS_Font& font = *VS_Font::GetFont(VS_Font::Filled);
    font.SetScale(1.0f);
    GLWindow window(140, 80);
    ASSERT_TRUE(window.IsReady());
    VS_CanvasGL& canvas = window.Canvas();
    canvas.SetBackground(VS_RGBA(20, 40, 60));
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    canvas.SetModelMatrix(VS_Matrix());
    canvas.AddColor(VS_RGBA(250, 250, 250));
    font.DrawText(&canvas, VS_Vector(8, 8, 0), "Q8", 0.0f);
    const QImage picture = window.Read();
    canvas.EndDraw(true);

    QImage reference = FillShaderGLReference(140, 80);
    QPainter painter(&reference);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    PaintFilledText(painter, QPointF(8, 8), "Q8");
    painter.end();

    const GLTestSupport::Comparison result = CompareAwayFromEdges(picture, reference);
    EXPECT_GT(result.compared, 140 * 80 / 2);
    EXPECT_LE(result.worst, 2) << "at " << result.worstX << "," << result.worstY;
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 140; ++x)
            ink += At(picture, x, y) != kFillShaderGLBackground;
    EXPECT_GT(ink, 200); // the label was drawn at all
}

} // namespace
