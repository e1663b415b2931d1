// Export frames numbered across scenes, rendered into the canvas a movie encoder reads.
#include "app/media/MMX_BitmapExporter.h"
#include "app/media/MMX_QuickTimeCanvas.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MMX_BitmapExporterTestParts {

constexpr int kSize = 80;
constexpr int kFrames = 10;
// The palette colour and the strokes are both given this number, which is how the boxes come to be
// drawn in the ink colour.
constexpr std::int64_t kInk = 41;

// A level whose drawing on frame k is a box further right with every frame, so that every frame looks different.
void AddMovingBox(CAnimationSetObj& project, CDopeSheetObj& scene, int lift)
{
    const DopeSheetLevelId id = scene.GetNextLevelId();
    AS_VectorGraphicLevelObj* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Box"), id);
    scene.AddLevel(level);
    level->SetPalList(project.GetMainPaletteList());
    namespace support = DrawingTestSupport;
    for (int frame = 0; frame < kFrames; ++frame) {
        // Drawings are named from 1 while cells count from 0: cell 0 shows drawing "1" and cell 9
        // shows "10".
        const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
        level->SetCellDrawingId(drawing, unsigned(frame));
        auto* content = new GR_VectorDrawingObj();
        // The left edge goes from -2000 on frame 0 to -2000 + 9 * 350 = 1150 on frame 9.
        const int x = -2000 + frame * 350;
        support::AddStroke(*support::AddLayerOnTop(*content),
                           support::MakeStrokeData(support::MakeRectanglePath(x, lift, x + 500, lift + 700),
                                                   support::MakeColor(kInk)));
        level->GetDrawing(drawing)->SetDrawingObj(content);
    }
    // The camera levels must last as long as the box level, so each one found in the order is set
    // to the same ten frames.
    AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
    for (int i = 0; i < order.GetSize(); ++i) {
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(order.GetLevelPtr(unsigned(i))))
            camera->SetDuration(kFrames);
    }
    // Runs after the level is filled and the cameras are lengthened, so that the order takes in
    // both changes before anything renders.
    order.UpdateVisibleLevels();
    order.InvalidateFrameRange();
}

} // namespace MMX_BitmapExporterTestParts

// Holds a project of two ten-frame scenes that differ in background colour and box height, so a
// frame taken from the wrong scene cannot match. Tests render through the exporter into m_canvas
// and compare Rendered() with Expected(), which draws the same scene frame directly with a frame
// renderer on a canvas of its own.
class MMX_BitmapExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project.InitializeEmptyAnim(UT_String());
        // The global project pointer refers to a member of this fixture. TearDown clears it before
        // the members are destroyed, so it never outlives the project.
        CAnimationSetObj::s_pAS = &m_project;
        CM_Palette* palette = m_project.GetMainPaletteList()->CreateDefaultPalette();
        auto ink =
            std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, MMX_BitmapExporterTestParts::kInk, true);
        // The marker has to be added before the next line moves the colour into the palette and
        // leaves this pointer null.
        ink->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 20, 20, 255)));
        palette->AddColor(std::move(ink));
        m_first = m_project.GetDopeSheetAt(0);
        m_second = new CDopeSheetObj();
        m_second->Initialize(m_project.GetNextDopeSheetId(), UT_String("Second"), m_project.GetMainPaletteList());
        // The default levels come before AddMovingBox, which only lengthens cameras already in the
        // composition order.
        m_second->AddDefaultLevelsForNewScene(m_project.GetCameraWidth(), m_project.GetCameraHeight());
        m_project.AddDopeSheet(m_second, -1);
        m_first->SetBackgroundColor(VS_RGBA(250, 250, 250, 255));
        m_second->SetBackgroundColor(VS_RGBA(230, 240, 250, 255));
        MMX_BitmapExporterTestParts::AddMovingBox(m_project, *m_first, 0);
        MMX_BitmapExporterTestParts::AddMovingBox(m_project, *m_second, -900);
        m_project.SetCurrentDopeSheet(m_first, CAnimationSetObj::kProjectScene);
        // A fatal failure in SetUp makes the test body be skipped, so no test draws into a canvas
        // that was not created.
        ASSERT_TRUE(m_canvas.Create(kSize, kSize, 32));
    }
    void TearDown() override { CAnimationSetObj::s_pAS = nullptr; }

    // The scene's frame rendered on its own, the way the export must show it.
    QImage Expected(CDopeSheetObj* scene, int frame, bool sceneMode, VL_View* view = nullptr)
    {
        SR_BitMapCanvasQImage canvas;
        MMX_FrameRenderer renderer;
        renderer.Setup(sceneMode, kSize, kSize, &canvas, view, &m_adaptor, 32);
        renderer.SetRenderScene(scene);
        renderer.Render(frame);
        // A deep copy, because the canvas that owns the image is destroyed on return.
        return canvas.GetImage()->copy();
    }
    // Copies the pixels so that an image kept by a test does not change when the exporter draws
    // into m_canvas again.
    QImage Rendered() const { return m_canvas.GetImage()->copy(); }

    static constexpr int kSize = MMX_BitmapExporterTestParts::kSize;
    CAnimationSetObj m_project;
    CDopeSheetObj* m_first = nullptr;
    CDopeSheetObj* m_second = nullptr;
    SR_BitMapRenderer m_adaptor{true, true, true, true, true, true, true};
    SR_BitMapCanvasQImage m_canvas;
};

// Two scenes of ten frames: export frame 12 is frame 2 of the second scene, and frame 20 lies past the export.
TEST_F(MMX_BitmapExporterTest, FramesAreNumberedAcrossTheExportedScenes)
{
    AS_SceneExportIterator frames;
    frames.InitIterator(&m_project);
    ASSERT_EQ(frames.GetTotalNbOfFrames(), 20);
    MMX_BitmapExporter exporter(&m_adaptor, &m_canvas, frames, nullptr);

    // The cases sit on both ends of each scene. Export frame 10 is the first past the ten frames
    // of scene one, and 12 gives 12 - 10 = 2.
    const struct
    {
        int exportFrame;
        CDopeSheetObj* scene;
        int frame;
    } cases[] = {{0, m_first, 0}, {9, m_first, 9}, {10, m_second, 0}, {12, m_second, 2}, {19, m_second, 9}};
    for (const auto& c : cases) {
        ASSERT_TRUE(exporter.RenderFrame(c.exportFrame)) << c.exportFrame;
        EXPECT_EQ(Rendered(), Expected(c.scene, c.frame, true)) << c.exportFrame;
        // Guards against a comparison that would pass on any picture: the neighbouring frame must
        // differ. The remainder wraps frame 9 round to 0.
        EXPECT_NE(Rendered(), Expected(c.scene, (c.frame + 1) % 10, true)) << c.exportFrame;
    }
    // Kept to show that a refused frame leaves the canvas as it was.
    const QImage last = Rendered();
    EXPECT_FALSE(exporter.RenderFrame(20));
    EXPECT_EQ(Rendered(), last);
}

// A range of the exposure sheet, frames 6 to 10 as the user counts them: export frame 0 is the scene's frame 5,
// drawn through the given drawing view.
TEST_F(MMX_BitmapExporterTest, ARangeStartsAtItsFirstFrameThroughTheGivenView)
{
    AS_SceneExportIterator frames;
    // The bounds count from 1 and include both ends: 6 to 10 are scene frames 5 to 9. That makes
    // five export frames, 0 to 4, so export frame 5 is refused below.
    frames.InitIterator(&m_project, false, 6, 10);
    VL_DrawingView view;
    view.SetFramedSize(6000);
    MMX_BitmapExporter exporter(&m_adaptor, &m_canvas, frames, &view);
    ASSERT_TRUE(exporter.RenderFrame(0));
    EXPECT_EQ(Rendered(), Expected(m_first, 5, false, &view));
    // Would fail if the range's start were ignored and the scene drawn from its beginning.
    EXPECT_NE(Rendered(), Expected(m_first, 0, false, &view));
    EXPECT_FALSE(exporter.RenderFrame(5));
}

TEST_F(MMX_BitmapExporterTest, TheSampleImageIsTheCurrentScenesFirstFrame)
{
    AS_SceneExportIterator frames;
    frames.InitIterator(&m_project);
    // Switched after the iterator was set up, so the sample has to follow the current scene and
    // not the first scene of the export.
    m_project.SetCurrentDopeSheet(m_second, CAnimationSetObj::kProjectScene);
    MMX_BitmapExporter::GetSampleImage(frames, &m_adaptor, &m_canvas);
    EXPECT_EQ(Rendered(), Expected(m_second, 0, true));
}

// --- the canvas an encoder reads ---

TEST(MMX_QuickTimeCanvasTest, DepthChoosesTheImageFormatAndASecondCreateRemakesTheSameImage)
{
    MMX_QuickTimeCanvas canvas;
    // Before the first Create there is no image, the depth is 0 and drawing cannot begin.
    EXPECT_EQ(canvas.GetImage(), nullptr);
    EXPECT_EQ(canvas.GetPixDepth(), 0);
    EXPECT_FALSE(canvas.BeginDraw(false, true));

    ASSERT_TRUE(canvas.Create(320, 240, 32));
    // This pointer is used again after the later Create calls, so Create must refill the same
    // QImage object and not replace it.
    const QImage* image = canvas.GetImage();
    EXPECT_EQ(image->size(), QSize(320, 240));
    EXPECT_EQ(image->format(), QImage::Format_ARGB32);
    EXPECT_EQ(canvas.GetPixDepth(), 32);

    ASSERT_TRUE(canvas.Create(64, 48, 24));
    EXPECT_EQ(canvas.GetImage(), image);
    EXPECT_EQ(image->size(), QSize(64, 48));
    EXPECT_EQ(image->format(), QImage::Format_RGB888);

    // A depth the software canvas refuses leaves the image as it was.
    EXPECT_FALSE(canvas.Create(10, 10, 16));
    EXPECT_EQ(image->size(), QSize(64, 48));
    EXPECT_EQ(canvas.GetWidth(), 64u);
}

TEST(MMX_QuickTimeCanvasTest, ClearingWritesTheBackgroundAlphaIncluded)
{
    MMX_QuickTimeCanvas canvas;
    for (const unsigned depth : {32u, 24u}) {
        // At 24 bits a row of 7 pixels takes 21 bytes, which QImage normally pads to 24. The odd
        // width and the corner pixel (6, 4) thus show up a wrong row stride.
        ASSERT_TRUE(canvas.Create(7, 5, depth));
        canvas.SetBackground(VS_RGBA(10, 120, 230, 77));
        // No frame is rendered here, so the pixels read below come from the clearing that starts a
        // drawing.
        ASSERT_TRUE(canvas.BeginDraw(false, true));
        const QImage& image = *canvas.GetImage();
        for (const QPoint at : {QPoint(0, 0), QPoint(6, 4), QPoint(3, 2)}) {
            const QColor pixel = image.pixelColor(at);
            // The 24-bit format stores no alpha, and QImage reports such pixels as opaque, hence
            // 255 in place of 77.
            EXPECT_EQ(pixel, QColor(10, 120, 230, depth == 32 ? 77 : 255)) << depth;
        }
    }
}

// The renderer's rows land in the image: a frame rendered into it equals the same frame in the thumbnail canvas.
TEST_F(MMX_BitmapExporterTest, RenderedRowsLandInTheCanvasImage)
{
    MMX_QuickTimeCanvas canvas;
    ASSERT_TRUE(canvas.Create(kSize, kSize, 32));
    AS_SceneExportIterator frames;
    frames.InitIterator(&m_project);
    MMX_BitmapExporter exporter(&m_adaptor, &canvas, frames, nullptr);
    ASSERT_TRUE(exporter.RenderFrame(3));
    // QImage equality also compares formats, so the image is brought to ARGB32 first and the check
    // rests on the pixels.
    EXPECT_EQ(canvas.GetImage()->convertToFormat(QImage::Format_ARGB32), Expected(m_first, 3, true));
}
