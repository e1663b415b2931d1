/*
 * Checks that the renderer adaptor passes vector layers and bitmaps to the two renderers it was
 * built with, lets a text layer draw itself, and forwards stencil calls to the canvas set on its
 * context. Small fakes record what reaches them, so each test makes its calls first and then
 * compares the records.
 */
#include "graphics/context/GR_RendererAdaptorObj.h"

#include "FakeTextLayer.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FakeLayerRenderer
{
    void Draw(CGraphicOps&, const GR_Layer* layer) { m_last = layer; }
    const GR_Layer* m_last = nullptr;
};

struct FakeImageRenderer
{
    void Draw(CGraphicOps&, BM_QDTBitmap* bitmap) { m_last = bitmap; }
    BM_QDTBitmap* m_last = nullptr;
};

class StencilCanvas : public VS_Canvas
{
public:
    void BeginStencil(bool inverted, VS_Shader* region, const VS_Vector& min, const VS_Vector& max) override
    {
        // One letter per call keeps the order visible, with the case of the B telling inverted
        // from plain.
        m_calls += inverted ? "B" : "b";
        // Holds the answer for the latest call only: true when no region and no bounds were given.
        m_wholeCanvas = region == nullptr && min == VS_Vector() && max == VS_Vector();
    }
    void EndStencil() override { m_calls += "E"; }
    void ClearStencil() override { m_calls += "C"; }
    double GetZProjected() override { return 0.0; }

    std::string m_calls;
    bool m_wholeCanvas = false;

protected:
    void SetProjectionMatrixImpl(const VS_Matrix&) override {}
    void SetModelMatrixImpl(const VS_Matrix&) override {}
};

TEST(GR_RendererAdaptorTest, LayersGoToTheRenderersAndTextDrawsItself)
{
    FakeLayerRenderer layers;
    FakeImageRenderer images;
    GR_RendererAdaptorObj<FakeLayerRenderer, FakeImageRenderer> adaptor(&layers, &images);
    CGraphicOps context(&adaptor);
    EXPECT_EQ(context.GetRenderer(), &adaptor);

    // Invented addresses that serve as identities; the fakes store them and never look behind
    // them.
    auto* layer = reinterpret_cast<const GR_Layer*>(0x40);
    auto* bitmap = reinterpret_cast<BM_QDTBitmap*>(0x80);
    adaptor.DrawVector(context, layer);
    adaptor.DrawImage(context, bitmap);
    FakeTextLayer text;
    adaptor.DrawText(context, &text);
    // A null text layer must be skipped, which leaves the draw count at 1.
    adaptor.DrawText(context, nullptr);
    EXPECT_EQ(layers.m_last, layer);
    EXPECT_EQ(images.m_last, bitmap);
    EXPECT_EQ(text.m_draws, 1);
}

TEST(GR_RendererAdaptorTest, StencilsReachTheAttachedCanvasOnly)
{
    FakeLayerRenderer layers;
    FakeImageRenderer images;
    GR_RendererAdaptorObj<FakeLayerRenderer, FakeImageRenderer> adaptor(&layers, &images);
    adaptor.BeginStencil(true); // no canvas yet: nothing to do, nothing to crash
    StencilCanvas canvas;
    CGraphicOps context(&adaptor);
    // The stencil calls name no canvas, so the adaptor can only learn of it through this context,
    // which was built with it.
    context.SetVisualCanvas(&canvas);
    adaptor.BeginStencil(true);
    adaptor.EndStencil();
    adaptor.ClearStencil();
    adaptor.BeginStencil(false);
    EXPECT_EQ(canvas.m_calls, "BECb");
    EXPECT_TRUE(canvas.m_wholeCanvas);
}

} // namespace
