// A drawing with text layers drawn by the editors' painter canvas (each layer through its recording per scale) and
// by the software renderer of thumbnails and exports (each layer through its glyph drawing) must look the same: the
// glyphs in the same places, in the same colours, over the same area.
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"
#include "render/opengl/GLTestSupport.h"
#include "render/qpainter/PainterTestSupport.h"

#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/PixelProjection.h"
#include "graphics/support/SoftwarePicture.h"
#include "graphics/support/TextTestSupport.h"
#include "graphics/vector/PaletteTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kTextPageSize = 240;
constexpr long long kSansInk = 41;
constexpr long long kBoldInk = 42;
constexpr long long kSerifInk = 43;
const QColor kSansColour(200, 0, 0);
const QColor kBoldColour(0, 0, 200);
const QColor kSerifColour(0, 150, 0);

GR_TextLayer& AddPlacedText(GR_VectorDrawingObj& drawing, double x, double y)
{
    auto* text = new GR_TextLayer;
    drawing.InsertTextNodeAt(DrawingTestSupport::TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(text));
    text->translate(GR_Vector2d(x, y));
    return *text;
}

class TextDrawingPainterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kSansInk, CM_Rgba(200, 0, 0, 255));
        m_palettes.AddSolid(kBoldInk, CM_Rgba(0, 0, 200, 255));
        m_palettes.AddSolid(kSerifInk, CM_Rgba(0, 150, 0, 255));

        // Two fonts, a bold run in a colour of its own and a rotated fixed-width block, one model unit per pixel.
        GR_TextLayer& sans = AddPlacedText(m_drawing, 10.0, 205.0);
        sans.setFillColor(kSansInk);
        TextTestSupport::MakeText(sans, u"Sans ", TextTestSupport::FontId("DejaVu Sans"), 6);
        sans.setBold(true);
        sans.setFillColor(kBoldInk);
        TextTestSupport::Type(sans, u"bold");

        GR_TextLayer& serif = AddPlacedText(m_drawing, 10.0, 160.0);
        serif.setFillColor(kSerifInk);
        TextTestSupport::MakeText(serif, u"Serif", TextTestSupport::FontId("DejaVu Serif"), 8);

        GR_TextLayer& block = AddPlacedText(m_drawing, 0.0, 0.0);
        block.setFillColor(kSansInk);
        TextTestSupport::MakeText(block, u"a rotated block of words", TextTestSupport::FontId("DejaVu Sans"), 4);
        block.setFixedWidth(true);
        block.setTextWidth(160.0);
        GR_Matrix2x3 rotation;
        rotation.m00 = std::cos(0.4);
        rotation.m01 = std::sin(0.4);
        rotation.m10 = -std::sin(0.4);
        rotation.m11 = std::cos(0.4);
        block.applyTransform(rotation);
        block.translate(GR_Vector2d(40.0, 100.0));
    }

    QImage PainterPicture()
    {
        GR_CanvasRendererAdaptor adaptor;
        CGraphicOps ops{&adaptor};
        VS_CanvasCG canvas(0, 0, true);
        canvas.Create(kTextPageSize, kTextPageSize, 32);
        canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        ops.AttachPalettes(&m_palettes);
        ops.SetRenderMode(true);
        ops.SetWindowCoord(UT_Rect(0, 0, kTextPageSize, kTextPageSize));
        ops.SetProjectionMatrix(ModelToNormalisedDevice(kTextPageSize));
        ops.SetVisualCanvas(&canvas);
        EXPECT_TRUE(canvas.BeginDraw(true, true));
        m_drawing.Draw(ops);
        canvas.EndDraw(true);
        ops.SetVisualCanvas(nullptr);
        return PainterTestSupport::Picture(canvas, kTextPageSize, kTextPageSize);
    }

    TestPalettes m_palettes;
    GR_VectorDrawingObj m_drawing;
};

// Pixels within a few levels of the colour.
int CountNear(const QImage& picture, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) <= 8 && std::abs(pixel.green() - colour.green()) <= 8 &&
                             std::abs(pixel.blue() - colour.blue()) <= 8
                         ? 1
                         : 0;
        }
    }
    return count;
}

} // namespace

TEST_F(TextDrawingPainterTest, PainterCanvasAndSoftwareRendererDrawTheSameGlyphs)
{
    const QImage software = SoftwarePicture(m_drawing, m_palettes, kTextPageSize).convertToFormat(QImage::Format_RGB32);
    const QImage painter = PainterPicture();
    ASSERT_EQ(software.size(), painter.size());

    // Inside the glyphs and around them, the two agree; only the anti-aliased edges are rasterised differently.
    const GLTestSupport::Comparison inside = GLTestSupport::CompareAwayFromEdges(painter, software);
    EXPECT_GT(inside.compared, kTextPageSize * kTextPageSize / 2);
    EXPECT_LE(inside.worst, 8) << "at " << inside.worstX << ", " << inside.worstY;

    // Every run has its colour in both, over areas within a tenth of each other.
    for (const QColor& colour : {kSansColour, kBoldColour, kSerifColour}) {
        const int inSoftware = CountNear(software, colour);
        const int inPainter = CountNear(painter, colour);
        EXPECT_GT(inSoftware, 40) << qPrintable(colour.name());
        EXPECT_NEAR(inPainter, inSoftware, inSoftware / 10 + 4) << qPrintable(colour.name());
    }
}
