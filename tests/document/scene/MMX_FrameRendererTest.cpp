// Scene frames and single drawings rendered off screen by the software renderer: what lands where, and a media's
// scene left exactly as it was stored.
#include "NodeWithoutFile.h"
#include "document/support/BoxLevels.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/scene/MMX_RenderUtil.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/canvas/VS_RGBA.h"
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
#include <vector>

namespace MMX_FrameRendererTestParts {

constexpr int kSize = 100;
constexpr std::int64_t kRedInk = 31;
constexpr std::int64_t kBlueInk = 32;
const QColor kRed(200, 20, 20);
const QColor kBlue(20, 20, 200);

// The scene's palettes with the two inks the boxes are drawn in.
void AddInks(CM_PaletteList& palettes)
{
    CM_Palette* palette = palettes.CreateDefaultPalette();
    for (const auto& [id, colour] : {std::pair{kRedInk, kRed}, std::pair{kBlueInk, kBlue}}) {
        auto ink = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, id, true);
        ink->AddColorMarker(
            CM_GradientData(0.0, CM_Rgba(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                                         static_cast<uint8_t>(colour.blue()), 255)));
        palette->AddColor(std::move(ink));
    }
}

using box_levels::AddBoxLevel;
using box_levels::Box;

// The scene's stored bytes.
std::vector<unsigned char> Stored(const CDopeSheetObj& scene)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    scene.Store(store);
    return {file.GetBuffer(), file.GetBuffer() + file.GetLength()};
}

// A library template whose scene the test builds.
class Template : public NodeWithoutFile<TB_TemplateNodeInterface>
{
public:
    UT_Id GetId() const override { return UT_Id::FromValue(700); }
    UT_String GetName() const override { return UT_String("Boxes"); }
    UT_String GetFullDisplayName() const override { return UT_String("Boxes"); }
    void FailToLoad() const override {}
};

class Library : public TB_TemplateMgrInterface
{
public:
    TB_NodeInterface* TryRecover(const UT_String&, bool) const override { return nullptr; }
    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface&, CDopeSheetObj& scene,
                                 CM_PaletteList& palettes) const override
    {
        AddInks(palettes);
        scene.SetPalList(&palettes);
        // A small box off the centre: drawn as a drawing it fills the picture, through a camera it stays small.
        AddBoxLevel(scene, "Small", {{200, 200, 600, 600, kRedInk}});
        if (m_secondLevel)
            AddBoxLevel(scene, "Far", {{-2400, -2400, -2000, -2000, kBlueInk}});
        return true;
    }
    bool m_secondLevel = false;
};

} // namespace MMX_FrameRendererTestParts

class MMX_FrameRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MMX_FrameRendererTestParts::AddInks(m_palettes);
        m_scene.Initialize(AS_DopeSheetId(1), UT_String("Scene"), &m_palettes);
        m_scene.SetBackgroundColor(VS_RGBA(250, 250, 250, 255));
    }

    // The colour at scene point (x, y) of a picture whose 100 pixels span 5000 units centred on the origin.
    QColor At(int x, int y) const
    {
        const int column = kSize / 2 + x / 50;
        const int row = kSize / 2 - y / 50;
        const QColor colour = m_canvas.GetImage()->pixelColor(column, row);
        return QColor(colour.red(), colour.green(), colour.blue());
    }

    static constexpr int kSize = MMX_FrameRendererTestParts::kSize;
    CM_PaletteList m_palettes;
    CDopeSheetObj m_scene;
    SR_BitMapCanvasQImage m_canvas;
    SR_BitMapRenderer m_adaptor{false, false, false, false, true, true, false};
    MMX_FrameRenderer m_renderer;
};

// The tests live beside their parts: using-declarations at global scope would clash with the names other sources of
// the same unity batch keep to themselves.
namespace MMX_FrameRendererTestParts {

// Through the scene's camera, frame by frame: the upper right box on frame 0, the lower left one on frame 1; a level
// left out of scene planning still shows, and keeps its flag.
TEST_F(MMX_FrameRendererTest, SceneModeRendersEachFrameThroughTheCurrentCamera)
{
    MMX_FrameRendererTestParts::AddBoxLevel(m_scene, "Box",
                                            {{0, 0, 2000, 2000, kRedInk}, {-2000, -2000, 0, 0, kRedInk}});
    m_scene.AddDefaultCamera(kSize, kSize);
    m_scene.GetSPCompositionOrder()->UpdateVisibleLevels();
    m_scene.GetSPCompositionOrder()->SetConsidered(0, false);

    m_renderer.Setup(true, kSize, kSize, &m_canvas, nullptr, &m_adaptor, 32);
    EXPECT_EQ(m_renderer.GetCanvasSize(), std::make_pair(100u, 100u));
    m_renderer.SetRenderScene(&m_scene);
    const QColor paper(250, 250, 250);
    const struct
    {
        int frame;
        QColor upperRight;
        QColor lowerLeft;
    } cases[] = {{0, kRed, paper}, {1, paper, kRed}};
    for (const auto& c : cases) {
        m_renderer.Render(c.frame);
        EXPECT_EQ(At(500, 500), c.upperRight) << c.frame;
        EXPECT_EQ(At(1500, 1500), c.upperRight) << c.frame;
        EXPECT_EQ(At(-500, -500), c.lowerLeft) << c.frame;
        EXPECT_EQ(At(-500, 500), paper) << c.frame;
        EXPECT_EQ(At(2400, 2400), paper) << c.frame;
    }
    EXPECT_FALSE(m_scene.GetSPCompositionOrder()->IsConsidered(0));
}

// The camera's frame is the whole picture whatever its shape: the 12-field frame, 5000 units across and as high as
// the camera's shape makes it, reaches every edge, and what lies beyond the frame stays out.
TEST_F(MMX_FrameRendererTest, SceneModeFillsThePictureWithTheCamerasFrame)
{
    const struct
    {
        int width;
        int height;
    } cameras[] = {{120, 90}, {160, 90}, {90, 120}, {100, 100}};
    for (const auto& camera : cameras) {
        SCOPED_TRACE(testing::Message() << camera.width << "x" << camera.height);
        CDopeSheetObj scene;
        scene.Initialize(AS_DopeSheetId(2), UT_String("Frame"), &m_palettes);
        scene.SetBackgroundColor(VS_RGBA(250, 250, 250, 255));
        const int halfHeight = 2500 * camera.height / camera.width;
        // Inset by two pixels' worth on every side, and a second box just past the right edge.
        const int inset = 2 * 5000 / camera.width;
        MMX_FrameRendererTestParts::AddBoxLevel(
            scene, "Inside", {{-2500 + inset, -halfHeight + inset, 2500 - inset, halfHeight - inset, kRedInk}});
        MMX_FrameRendererTestParts::AddBoxLevel(scene, "Beyond",
                                                {{2500 + inset, -halfHeight, 4000, halfHeight, kBlueInk}});
        scene.AddDefaultCamera(camera.width, camera.height);
        scene.GetSPCompositionOrder()->UpdateVisibleLevels();

        MMX_FrameRenderer renderer;
        SR_BitMapCanvasQImage canvas;
        renderer.Setup(true, static_cast<unsigned>(camera.width), static_cast<unsigned>(camera.height), &canvas,
                       nullptr, &m_adaptor, 32);
        renderer.SetRenderScene(&scene);
        renderer.Render(0);
        renderer.SetRenderScene(nullptr);
        const QImage picture = canvas.GetImage()->convertToFormat(QImage::Format_RGB32);
        const int right = camera.width - 1;
        const int bottom = camera.height - 1;
        for (const QPoint& inside : {QPoint(4, 4), QPoint(right - 4, 4), QPoint(4, bottom - 4),
                                     QPoint(right - 4, bottom - 4), QPoint(right / 2, bottom / 2)})
            EXPECT_EQ(QColor(picture.pixel(inside)), kRed) << inside.x() << "," << inside.y();
        for (const QPoint& edge :
             {QPoint(0, bottom / 2), QPoint(right, bottom / 2), QPoint(right / 2, 0), QPoint(right / 2, bottom)})
            EXPECT_EQ(QColor(picture.pixel(edge)), QColor(250, 250, 250)) << edge.x() << "," << edge.y();
    }
}

// Drawing mode draws the exposure sheet's levels in their order; from an iterator, its selected levels with the
// current one on top.
TEST_F(MMX_FrameRendererTest, DrawingModeDrawsTheLevelsWithTheFirstOnTop)
{
    MMX_FrameRendererTestParts::AddBoxLevel(m_scene, "Red", {{0, 0, 1000, 1000, kRedInk}});
    MMX_FrameRendererTestParts::AddBoxLevel(m_scene, "Blue", {{500, 500, 1500, 1500, kBlueInk}});
    AS_SPCompositionOrder& order = *m_scene.GetSPCompositionOrder();
    order.UpdateVisibleLevels();
    m_renderer.Setup(false, kSize, kSize, &m_canvas, nullptr, &m_adaptor, 32);
    m_renderer.SetRenderScene(&m_scene);

    m_renderer.Render(0);
    const QColor later =
        order.GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, 1)->GetLevelName() == UT_String("Red") ? kRed : kBlue;
    EXPECT_EQ(At(750, 750), later);
    EXPECT_EQ(At(250, 250), kRed);
    EXPECT_EQ(At(1250, 1250), kBlue);

    AS_CellIterator cells(&m_scene, &order);
    cells.Initialize(&m_scene, &order, CSelection(0, AS_COVisIdx(AS_COVisIdx::kExposureGroup, 0)),
                     CSelection(0, AS_COVisIdx(AS_COVisIdx::kExposureGroup, 1)),
                     CSelection(0, AS_COVisIdx(AS_COVisIdx::kExposureGroup, 0)));
    const QColor first =
        order.GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, 0)->GetLevelName() == UT_String("Red") ? kRed : kBlue;
    m_renderer.Render(cells);
    EXPECT_EQ(At(750, 750), first);
}

TEST_F(MMX_FrameRendererTest, WithoutCanvasOrSceneNothingIsDrawn)
{
    m_renderer.Setup(true, kSize, kSize, nullptr, nullptr, &m_adaptor, 32);
    EXPECT_EQ(m_renderer.GetCanvasSize(), std::make_pair(0u, 0u));
    m_renderer.Render(0);
    m_renderer.Setup(true, kSize, kSize, &m_canvas, nullptr, &m_adaptor, 32);
    m_renderer.Render(0);
    EXPECT_EQ(m_renderer.GetRenderScene(), nullptr);
}

// A drawing 400 units square, fitted with its margin into a 100-pixel canvas, fills its middle two thirds.
TEST_F(MMX_FrameRendererTest, ADrawingIsFittedToTheCanvas)
{
    AS_VectorGraphicLevelObj* level =
        MMX_FrameRendererTestParts::AddBoxLevel(m_scene, "Box", {{200, 200, 600, 600, kRedInk}});
    MMX_RenderUtil::RenderDrawing(level->GetDrawing(0u), &m_palettes, &m_canvas, VS_RGBA(0, 255, 0, 255), &m_adaptor);
    EXPECT_TRUE(m_canvas.GetImage() == nullptr || m_canvas.GetImage()->isNull());
    ASSERT_TRUE(m_canvas.Create(kSize, kSize, 32));
    m_canvas.SetWindowPos(0, 0, kSize, kSize);
    MMX_RenderUtil::RenderDrawing(level->GetDrawing(0u), &m_palettes, &m_canvas, VS_RGBA(0, 255, 0, 255), &m_adaptor);
    const QImage& picture = *m_canvas.GetImage();
    // 600 units across: the box runs from pixel 100/6 to 500/6.
    EXPECT_EQ(picture.pixelColor(50, 50), kRed);
    EXPECT_EQ(picture.pixelColor(20, 80), kRed);
    EXPECT_EQ(picture.pixelColor(10, 50), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(90, 50), QColor(0, 255, 0));
}

// A media of one drawing level is drawn as its drawing; with a second level as a scene through a camera of the
// canvas's size. Either way its scene is stored byte for byte as before and keeps its cameras.
TEST_F(MMX_FrameRendererTest, AMediaRendersAsADrawingOrAsASceneAndStaysAsItWas)
{
    MMX_FrameRendererTestParts::Library library;
    const UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride installed(TB_TemplateMgrInterface::Hook(), &library);
    m_renderer.Setup(true, kSize, kSize, &m_canvas, nullptr, &m_adaptor, 32);
    for (const bool secondLevel : {false, true}) {
        library.m_secondLevel = secondLevel;
        MMX_FrameRendererTestParts::Template node;
        UT_SharedPtr<AS_MediaObj> media(new AS_MediaObj(&node));
        ASSERT_TRUE(media->Load());
        CDopeSheetObj& scene = *media->GetDopeSheet();
        const std::vector<unsigned char> before = MMX_FrameRendererTestParts::Stored(scene);

        EXPECT_TRUE(MMX_RenderUtil::RenderMediaAsSceneOrDrawing(&m_canvas, VS_RGBA(0, 255, 0, 255), &m_adaptor,
                                                                m_renderer, media.Get(), 0));
        if (!secondLevel) {
            // Fitted: the box fills the middle of the picture.
            EXPECT_EQ(m_canvas.GetImage()->pixelColor(50, 50), kRed);
            EXPECT_EQ(m_canvas.GetImage()->pixelColor(20, 80), kRed);
        } else {
            // Through the camera: the small box stays small, the far one is in the lower left.
            EXPECT_EQ(At(400, 400), kRed);
            EXPECT_NE(At(0, 0), kRed);
            EXPECT_NE(At(900, 900), kRed);
            EXPECT_EQ(At(-2200, -2200), kBlue);
        }
        EXPECT_EQ(MMX_FrameRendererTestParts::Stored(scene), before) << secondLevel;
        EXPECT_EQ(scene.GetCurrentCamera(), nullptr);
        EXPECT_EQ(scene.GetDefaultCamera(), nullptr);
        EXPECT_EQ(m_renderer.GetRenderScene(), nullptr);
    }
}

TEST_F(MMX_FrameRendererTest, AMediaThatCannotLoadRendersNothing)
{
    m_renderer.Setup(true, kSize, kSize, &m_canvas, nullptr, &m_adaptor, 32);
    EXPECT_FALSE(MMX_RenderUtil::RenderMedia(m_renderer, nullptr, 0));
    AS_MediaObj orphan;
    EXPECT_FALSE(MMX_RenderUtil::RenderMedia(m_renderer, &orphan, 0));
    EXPECT_FALSE(MMX_RenderUtil::RenderMediaAsSceneOrDrawing(&m_canvas, VS_RGBA(), &m_adaptor, m_renderer, &orphan, 0));
}

} // namespace MMX_FrameRendererTestParts
