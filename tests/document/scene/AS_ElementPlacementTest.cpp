// A drawing level moved, turned and scaled in its element properties, composed and drawn by the software renderer:
// its drawing lands where the element's matrix puts it.
#include "CompositionTestSupport.h"

#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DopeSheetRenderer.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/PixelProjection.h"
#include "graphics/vector/PaletteTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace DrawingTestSupport;

namespace {

constexpr int kSize = 100;
constexpr std::int64_t kInk = 21;
QColor const kInkColor(200, 0, 0);
QColor const kPaper(255, 255, 255);

class ElementPlacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kInk, CM_Rgba(200, 0, 0, 255));
        m_scene.Initialize(AS_DopeSheetId(1), UT_String("Scene"), nullptr);
        BuildScene(m_scene, {{AS_VectorGraphicLevelObj::BuildLevel(UT_String("Box"), kLevel), 1}});
        m_level = dynamic_cast<AS_VectorGraphicLevelObj*>(m_scene.GetLevelPtr(kLevel));
        ASSERT_NE(m_level, nullptr);
        DopeSheetDrawingId const drawing = m_level->CreateDrawing();
        m_level->SetCellDrawingId(drawing, 0u);
        // A box 20 wide and 10 high with its lower left corner on the origin.
        auto* content = new GR_VectorDrawingObj();
        AddStroke(*AddLayerOnTop(*content), MakeStrokeData(MakeRectanglePath(0, 0, 20, 10), MakeColor(kInk)));
        m_level->GetDrawing(drawing)->SetDrawingObj(content);
    }

    const QImage& Render()
    {
        AS_DopeSheetRenderData data;
        AS_DopeSheetCompositor().Compose(&data, m_scene.GetSPCompositionOrder(), 0, kNoLevelId, nullptr, false, false,
                                         false, true, VL_View::CameraView);
        SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
        CGraphicOps ops{&renderer};
        EXPECT_TRUE(m_canvas.Create(kSize, kSize, 32));
        m_canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        ops.AttachPalettes(&m_palettes);
        ops.SetWindowCoord(UT_Rect(0, 0, kSize, kSize));
        ops.SetViewMatrix(ModelToNormalisedDevice(kSize));
        ops.SetVisualCanvas(&m_canvas);
        m_canvas.BeginDraw(false, true);
        renderer.StartNewImage();
        AS_DopeSheetRenderer().Draw(ops, data, nullptr);
        renderer.FinishImage();
        m_canvas.EndDraw(true);
        ops.SetVisualCanvas(nullptr);
        return *m_canvas.GetImage();
    }

    // The colour at model point (x, y).
    QColor At(int x, int y) const { return m_canvas.GetImage()->pixelColor(x, kSize - y); }

    static constexpr DopeSheetLevelId kLevel = 2001;
    TestPalettes m_palettes;
    CDopeSheetObj m_scene;
    AS_VectorGraphicLevelObj* m_level = nullptr;
    SR_BitMapCanvasQImage m_canvas;
};

TEST_F(ElementPlacement, AnElementWithoutPlacementDrawsWhereItsDrawingIs)
{
    Render();
    EXPECT_EQ(At(10, 5), kInkColor);
    EXPECT_EQ(At(30, 5), kPaper);
}

TEST_F(ElementPlacement, AMovedTurnedAndScaledElementDrawsWhereItsMatrixPutsIt)
{
    // Twice as wide (0..40 by 0..10), a quarter turn clockwise (0..10 by -40..0), then 40 right and 80 up.
    m_level->SetScaleEW(2.0);
    m_level->SetRotation(90.0 + 360.0);
    m_level->SetOffset(C3DPoint(40.0f, 80.0f, 0.0f));
    Render();
    struct Probe
    {
        int x;
        int y;
        QColor expected;
    } const probes[] = {
        {45, 45, kInkColor},
        {45, 60, kInkColor},
        {45, 75, kInkColor},
        {35, 60, kPaper},
        {55, 60, kPaper},
        {45, 35, kPaper},
        {45, 85, kPaper},
        // Nothing stays where the drawing lies unplaced.
        {10, 5, kPaper},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(At(p.x, p.y), p.expected) << p.x << ", " << p.y;
}

TEST_F(ElementPlacement, ScalingAndTurningHappenAboutTheirPivots)
{
    // Three times as high about the box's lower edge middle (10, 0): 0..20 by 0..30. Then a half turn about its
    // middle (10, 15) leaves it in place; a move of 50 right puts it at 50..70 by 0..30.
    m_level->SetScaleNS(3.0);
    m_level->SetScalePivot(C3DPoint(10.0f, 0.0f, 0.0f));
    m_level->SetRotation(180.0);
    m_level->SetRotationPivot(C3DPoint(10.0f, 15.0f, 0.0f));
    m_level->SetOffset(C3DPoint(50.0f, 0.0f, 0.0f));
    Render();
    EXPECT_EQ(At(55, 5), kInkColor);
    EXPECT_EQ(At(65, 25), kInkColor);
    EXPECT_EQ(At(60, 35), kPaper);
    EXPECT_EQ(At(45, 15), kPaper);
    EXPECT_EQ(At(75, 15), kPaper);
    EXPECT_EQ(At(10, 5), kPaper);
}

} // namespace
