/*
 * Exercises the picking pass on its own, with a hand-built context, canvas and drawing in place of
 * a view. Begin readies a context in picking mode, things are drawn through it, End closes the
 * pass, and PickAt turns a pixel back into the object drawn there. GetFrontMostObject does all
 * this for a whole drawing in one call. One DT_Picking keeps its picking canvas and its context
 * from pass to pass, and several tests depend on that reuse.
 */
#include "app/drawtools/DT_Picking.h"

#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/renderer/VU_Utils.h"

#include "../../graphics/support/DrawingTestSupport.h"
#include "../../graphics/support/PixelProjection.h"
#include "../../graphics/vector/PaletteTestSupport.h"

#include <gtest/gtest.h>

using namespace DrawingTestSupport;

namespace {

constexpr int kSize = 100;
constexpr int64_t kRed = 11;
constexpr int64_t kBlue = 13;

UT_Point Pixel(int x, int y)
{
    // Device y runs down and model y up, so the model point (25, 25) is at device (25, 75). The
    // tests can then name pixels by model coordinates.
    return UT_Point(x, kSize - y);
}

// A pickable thing that tools cannot act on.
class PlainPickable : public GR_PickableObj
{
};

class PickingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kRed, CM_Rgba(200, 0, 0, 255));
        m_palettes.AddSolid(kBlue, CM_Rgba(0, 0, 200, 255));
        m_viewOps.AttachPalettes(&m_palettes);
        m_viewOps.SetRenderMode(true);
        m_viewOps.SetWindowCoord(UT_Rect(0, 0, kSize, kSize));
        m_viewOps.SetProjectionMatrix(ModelToNormalisedDevice(kSize));
        m_layer = AddLayerOnTop(m_drawing);
        // A red square on the left and a thin blue line across the top.
        AddStroke(*m_layer,
                  MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kRed), {}, MakeHairLine(kBlue)));
        m_line =
            AddStroke(*m_layer, MakeStrokeData(MakePolylinePath({{10, 70}, {90, 70}}), {}, {}, MakeHairLine(kBlue)));
    }

    TestPalettes m_palettes;
    // Comes before the hook and the context that hold its address, so it is destroyed after both.
    GR_CanvasRendererAdaptor m_adaptor;
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    CGraphicOps m_viewOps{&m_adaptor};
    VS_PickingCanvas m_canvas{kSize, kSize, false};
    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
    GR_VectorStroke* m_line = nullptr;
};

TEST_F(PickingTest, PassFindsTheManipulableObjectUnderThePixel)
{
    DT_Picking picking;
    // A hit on a filled area comes back as contour data, not as the stroke bounding it; the cast
    // gives null for any other kind of object.
    const auto* zone = dynamic_cast<GR_SolidContourData*>(
        picking.GetFrontMostObject(Pixel(25, 25), &m_canvas, &m_viewOps, &m_drawing));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetContour(), m_layer->FindContainingContour({25, 25}));
    // The point (60, 30) lies 20 to the right of the square and 40 below the line, so nothing is
    // there to hit.
    EXPECT_EQ(picking.GetFrontMostObject(Pixel(60, 30), &m_canvas, &m_viewOps, &m_drawing), nullptr);
    // The view's own context is left as it was.
    EXPECT_EQ(m_viewOps.GetPickingMode(), CGraphicOps::NoPicking);
    EXPECT_EQ(m_viewOps.GetVisualBuilder(), nullptr);
}

TEST_F(PickingTest, ThinLineIsHitWithinTheRadiusOnly)
{
    struct Case
    {
        int offset;
        bool hit;
    };
    // The offset moves the pixel straight down from the line at y 70. Hits at 5 and a miss at 7
    // place the reach of a pick around a hair line between those two distances.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{5, true}, Case{7, false}}) {
        SCOPED_TRACE(c.offset);
        // A fresh object for each case, so no earlier pass can take part in the result.
        DT_Picking picking;
        const auto* line = dynamic_cast<GR_StyledStrokeData*>(
            picking.GetFrontMostObject(Pixel(50, 70 - c.offset), &m_canvas, &m_viewOps, &m_drawing));
        EXPECT_EQ(line != nullptr, c.hit);
        if (line) {
            EXPECT_EQ(line->GetStroke(), m_line);
        }
    }
}

TEST_F(PickingTest, PickableObjectThatIsNotManipulableIsNoHit)
{
    DT_Picking picking;
    ASSERT_TRUE(picking.Begin(&m_canvas, &m_viewOps));
    CGraphicOps& ops = picking.GetGrOps();
    EXPECT_EQ(ops.GetPickingMode(), CGraphicOps::DrawingPicking);
    GR_PickingColorTransform* transform = ops.GetPickingTransform();
    ASSERT_NE(transform, nullptr);
    // The square is drawn between BeginPickableObj and EndPickableObj, so its pixels stand for the
    // plain object whatever colour is passed to the draw call. The value returned here must be
    // handed back to EndPickableObj.
    const auto context = transform->BeginPickableObj(new PlainPickable);
    VU_Utils::DrawFixedSizeFilledSquare(ops, VS_Vector(70.0f, 30.0f, 0.0f), 0.0f, VS_RGBA(1, 2, 3, 255),
                                        VS_RGBA(1, 2, 3, 255), 10.0);
    transform->EndPickableObj(context);
    picking.End();
    // The pixel is the centre of the 10-pixel square, so something was drawn there, but tools
    // cannot act on it and the answer is null.
    EXPECT_EQ(picking.PickAt(Pixel(70, 30)), nullptr);
    picking.Terminate();
    EXPECT_EQ(picking.PickAt(Pixel(70, 30)), nullptr);
}

TEST_F(PickingTest, PassesShareOnePickingCanvasUntilFlushed)
{
    DT_Picking picking;
    EXPECT_EQ(picking.GetPickingCanvas(), nullptr);
    ASSERT_NE(picking.GetFrontMostObject(Pixel(25, 25), &m_canvas, &m_viewOps, &m_drawing), nullptr);
    const GR_PickingCanvas* first = picking.GetPickingCanvas();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(picking.GetFrontMostObject(Pixel(50, 70), &m_canvas, &m_viewOps, &m_drawing), nullptr);
    // The same address shows that the second pass, at another pixel, reused the canvas.
    EXPECT_EQ(picking.GetPickingCanvas(), first);
    picking.Flush();
    EXPECT_EQ(picking.GetPickingCanvas(), nullptr);
    // After the flush a pass has to make a new canvas. Its address is not compared with the old
    // one, since memory just freed may be handed out again.
    EXPECT_NE(picking.GetFrontMostObject(Pixel(25, 25), &m_canvas, &m_viewOps, &m_drawing), nullptr);
    EXPECT_NE(picking.GetPickingCanvas(), nullptr);
}

TEST_F(PickingTest, WithoutAPickingCanvasNothingIsPicked)
{
    DT_Picking picking;
    // Begin reports the failure. End, Terminate and PickAt may still be called after it and find
    // nothing.
    EXPECT_FALSE(picking.Begin(nullptr, &m_viewOps));
    EXPECT_EQ(picking.GetFrontMostObject(Pixel(25, 25), nullptr, &m_viewOps, &m_drawing), nullptr);
    picking.End();
    picking.Terminate();
    EXPECT_EQ(picking.PickAt(Pixel(25, 25)), nullptr);
}

TEST_F(PickingTest, WithoutAViewContextThePreviousPassContextServes)
{
    DT_Picking picking;
    ASSERT_NE(picking.GetFrontMostObject(Pixel(25, 25), &m_canvas, &m_viewOps, &m_drawing), nullptr);
    // The second pass gets no view context and can draw only with the one kept from the first, so
    // the order of these two calls matters.
    EXPECT_NE(picking.GetFrontMostObject(Pixel(25, 25), &m_canvas, nullptr, &m_drawing), nullptr);
}

} // namespace
