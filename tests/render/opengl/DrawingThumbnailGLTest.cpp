// A drawing rendered for a thumbnail by the software renderer must look like the same drawing on the OpenGL canvas
// of the editors: both go through the drawing's own Draw, one to a picture in memory, one to the screen.
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "render/opengl/GLTestSupport.h"

#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/PixelProjection.h"
#include "graphics/support/SoftwarePicture.h"
#include "graphics/vector/PaletteTestSupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace DrawingTestSupport;

namespace {

// The side of the picture in pixels and also the extent of the model shown, so one model unit
// covers one pixel.
constexpr int kSize = 100;
// These are palette ids, not colour values. Strokes refer to them, so both renderers must be given
// the same palettes to find the same colours.
constexpr int64_t kRed = 11;
constexpr int64_t kGreen = 12;
constexpr int64_t kBlue = 13;

// Holds one drawing, two filled rectangles and a thick polyline, and renders it by both routes
// from the same objects.
class DrawingThumbnailGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves SetUp at once and keeps the test body from running, so no OpenGL
        // window is opened.
        SKIP_WITHOUT_OPENGL();
        m_palettes.AddSolid(kRed, CM_Rgba(200, 0, 0, 255));
        m_palettes.AddSolid(kGreen, CM_Rgba(0, 200, 0, 255));
        m_palettes.AddSolid(kBlue, CM_Rgba(0, 0, 200, 255));
        GR_Layer* layer = AddLayerOnTop(m_drawing);
        AddStroke(*layer, MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kRed)));
        AddStroke(*layer, MakeStrokeData(MakeRectanglePath(60, 10, 90, 60), MakeColor(kGreen)));
        AddStroke(*layer,
                  MakeStrokeData(MakePolylinePath({{10, 80}, {50, 60}, {90, 85}}), {}, {}, MakeThickLine(kBlue, 3.0f)));
    }

    // The thumbnail, saved as PNG and read back as a thumbnail reader would.
    QImage SoftwareThumbnail()
    {
        const QImage picture = SoftwarePicture(m_drawing, m_palettes, kSize);
        EXPECT_FALSE(picture.isNull());

        // The folder is deleted with its file on return; the returned image has been loaded into
        // memory by then.
        QTemporaryDir folder;
        const QString file = folder.filePath("thumbnail.png");
        EXPECT_TRUE(picture.save(file, "PNG"));
        return QImage(file);
    }

    QImage OpenGLPicture()
    {
        GLTestSupport::GLWindow window(kSize, kSize);
        EXPECT_TRUE(window.IsReady());
        GR_CanvasRendererAdaptor adaptor;
        CGraphicOps ops{&adaptor};
        ops.AttachPalettes(&m_palettes);
        ops.SetRenderMode(true);
        ops.SetWindowCoord(UT_Rect(0, 0, kSize, kSize));
        ops.SetProjectionMatrix(ModelToNormalisedDevice(kSize));
        ops.SetVisualCanvas(&window.Canvas());
        // The background has to be set before BeginDraw, whose second argument asks for the clear.
        window.Canvas().SetBackground(VS_RGBA(255, 255, 255, 255));
        EXPECT_TRUE(window.Canvas().BeginDraw(true, true));
        m_drawing.Draw(ops);
        // The picture is read while the frame is still open, before EndDraw closes it.
        QImage picture = window.Read();
        window.Canvas().EndDraw(true);
        // The canvas belongs to the local window, so the context lets go of it before both are
        // destroyed.
        ops.SetVisualCanvas(nullptr);
        return picture;
    }

    TestPalettes m_palettes;
    GR_VectorDrawingObj m_drawing;
};

} // namespace

TEST_F(DrawingThumbnailGLTest, ThumbnailMatchesTheOpenGLRendering)
{
    const QImage thumbnail = SoftwareThumbnail();
    const QImage onScreen = OpenGLPicture();
    ASSERT_EQ(thumbnail.size(), onScreen.size());
    const GLTestSupport::Comparison inside = GLTestSupport::CompareAwayFromEdges(onScreen, thumbnail);
    // Without this check a comparison that found no uniform pixels would pass with a worst
    // difference of 0. More than 5000 of the 10000 pixels must have been compared.
    EXPECT_GT(inside.compared, kSize * kSize / 2);
    EXPECT_LE(inside.worst, 2) << "at " << inside.worstX << ", " << inside.worstY;
    // Image rows run downward and model y upward, so the model point (25, 25) is read at row 75
    // and (75, 35) at row 65. Fixed colours also catch the case where both pictures are wrong in
    // the same way.
    EXPECT_EQ(GLTestSupport::At(onScreen, 25, kSize - 25), QColor(200, 0, 0));
    EXPECT_EQ(GLTestSupport::At(onScreen, 75, kSize - 35), QColor(0, 200, 0));
}
