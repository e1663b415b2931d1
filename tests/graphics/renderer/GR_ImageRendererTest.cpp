/*
 * Checks how GR_ImageRenderer draws a bitmap by reading the log of a fake canvas. The fixture
 * connects that canvas to a CGraphicOps, each test draws through the renderer, and the assertions
 * count log lines by prefix or look at the last one. Textures are found again through the hook
 * that drawing leaves on the bitmap, whose id leads to the shader in VS_CanvasObjManager. The
 * cases cover picking, reuse and replacement of the texture, and the two ways a colour wash is
 * laid over the image.
 */
#include "../canvas/LoggingCanvas.h"

#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/canvas/VS_TextureShader.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/imagefile/VS_QDTBitmapHook.h"
#include "graphics/renderer/GR_ImageRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes the generic shaders, for the life of a test.
class GenericFramework : public VS_Framework
{
public:
    GenericFramework() : m_previous(VS_Framework::m_pInst) { VS_Framework::m_pInst = this; }
    ~GenericFramework() override { VS_Framework::m_pInst = m_previous; }
    VS_Canvas* CreateCanvas() override { return nullptr; }
    VS_Canvas* CreateBitmapCanvas() override { return nullptr; }
    void DestroyCanvas(VS_Canvas* canvas) override { delete canvas; }

private:
    VS_Framework* m_previous;
};

// Logs what is uploaded (reading the bitmap, so freed pixels are caught) and lets the test choose transparency.
class ImageCanvas : public LoggingCanvas
{
public:
    void AddBitmapImpl(const BM_Bitmap& bitmap, int) override
    {
        Log("upload " + std::to_string(bitmap.GetWidth()) + "x" + std::to_string(bitmap.GetHeight()));
    }
    // Setting the transparency is only logged and does not change m_transparent, so the renderer
    // reads the value the test chose however often it switches.
    bool GetTransparency() const override { return m_transparent; }
    void SetTransparencyImpl(bool transparency) override { Log(transparency ? "transparent" : "opaque"); }

    bool m_transparent = false;
};

class GR_ImageRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { m_ops.SetVisualCanvas(&m_canvas); }
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    int Count(std::string const& prefix) const
    {
        int count = 0;
        for (std::string const& line : m_canvas.m_log)
            count += line.rfind(prefix, 0) == 0;
        return count;
    }
    VS_TextureShader* CachedShader(BM_QDTBitmap const& bitmap)
    {
        auto* hook = dynamic_cast<VS_QDTBitmapHook*>(bitmap.GetHook());
        if (!hook)
            return nullptr;
        // m_held keeps the shader alive for the raw pointer returned, which is good until the next
        // call or until m_held is reset.
        m_held = VS_CanvasObjManager::Instance()->GetCanvasObj(hook->GetCanvasObjId(), 0.0f, 2.0f);
        return dynamic_cast<VS_TextureShader*>(m_held.Get());
    }

    // Constructed first and destroyed last, so the framework is still installed when m_held and
    // the renderer are destroyed.
    GenericFramework m_framework;
    ImageCanvas m_canvas;
    CGraphicOps m_ops{nullptr};
    GR_ImageRenderer m_renderer;
    SmPtr<VS_Shader> m_held;
};

struct ImageRendererSpanCase
{
    unsigned width, height;
    // Half of the drawn height when the width is 5000: 400 × 200 gives 5000 × 200 / 400 / 2 =
    // 1250. The case of width 0 and height 3 expects 7500, the same result as a width of 1.
    float halfHeight;
};

class GR_ImageRendererSpan : public GR_ImageRendererTest, public ::testing::WithParamInterface<ImageRendererSpanCase>
{
};

// In a picking pass the whole rectangle is one untextured strip A, C, B, D.
TEST_P(GR_ImageRendererSpan, PickingFillsTheWholeRectangle)
{
    ImageRendererSpanCase const& c = GetParam();
    BM_QDTBitmap bitmap(new BM_PixelMap<BM_PixelArgb32>(c.width, c.height));
    m_ops.SetPickingMode(1);
    m_renderer.Draw(m_ops, &bitmap);
    char expected[64];
    std::snprintf(expected, sizeof expected, "render 30 n4 at -2500,%g", -c.halfHeight);
    // A fatal check, because back() below needs a log that is not empty.
    ASSERT_EQ(Count("render"), 1);
    EXPECT_EQ(m_canvas.m_log.back().rfind(expected, 0), 0u) << m_canvas.m_log.back();
    EXPECT_EQ(Count("upload"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GR_ImageRendererSpan,
                         ::testing::Values(ImageRendererSpanCase{400, 200, 1250}, ImageRendererSpanCase{200, 400, 5000},
                                           ImageRendererSpanCase{0, 3, 7500}));

TEST_F(GR_ImageRendererTest, UploadsOnceAndPlaysUnderTheRectanglesMatrix)
{
    BM_QDTBitmap bitmap(new BM_PixelMap<BM_PixelArgb32>(400, 200));
    m_renderer.Draw(m_ops, &bitmap);
    m_renderer.Draw(m_ops, &bitmap);
    EXPECT_EQ(Count("upload"), 1);
    VS_TextureShader* shader = CachedShader(bitmap);
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(shader->GetTile());
    EXPECT_EQ(m_canvas.m_model, VS_Matrix()); // the kept model matrix is restored
}

TEST_F(GR_ImageRendererTest, ReplacedPixelsAreNeverReadThroughTheOldShader)
{
    BM_QDTBitmap bitmap(new BM_PixelMap<BM_PixelArgb32>(400, 200));
    m_renderer.Draw(m_ops, &bitmap);
    VS_TextureShader* first = CachedShader(bitmap);
    ASSERT_NE(first, nullptr);
    first->FlushTexture(); // the display settings changed: the old shader would upload again from its bitmap
    // Drops the test's own reference, so that it does not keep the old shader alive while the
    // pixels are replaced.
    m_held = SmPtr<VS_Shader>();

    bitmap.Assign(new BM_PixelMap<BM_PixelArgb32>(30, 10)); // frees the old pixels
    m_renderer.Draw(m_ops, &bitmap);
    EXPECT_EQ(m_canvas.m_log.end()[-2].rfind("upload 30x10", 0) == 0 || Count("upload 30x10") == 1, true);
    EXPECT_EQ(Count("upload 400x200"), 1);
    VS_TextureShader* second = CachedShader(bitmap);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetBitmap(), bitmap.GetBitmap());
}

TEST_F(GR_ImageRendererTest, ADifferentHookIsReplaced)
{
    struct OtherHook : BM_QDTBitmapHook
    {
    };
    BM_QDTBitmap bitmap(new BM_PixelMap<BM_PixelArgb32>(4, 4));
    bitmap.SetHook(std::make_unique<OtherHook>());
    m_renderer.Draw(m_ops, &bitmap);
    EXPECT_NE(dynamic_cast<VS_QDTBitmapHook*>(bitmap.GetHook()), nullptr);
}

// Cells are 200 wide and high: 5000 / 200 = 25 columns, and 2500 / 200 = 12.5 makes 13 rows, the
// last one half as high. Every second cell gets a square, hence 13 or 12 in a row. The square
// expected at (-2450, 1200) lies 50 in from its cell's corner at (-2500, 1150).
TEST_F(GR_ImageRendererTest, WashOnAnOpaqueCanvasLaysAScreenDoor)
{
    GR_GraphicOpsColorTransform wash;
    wash.m_multipliers[0] = 0.5f;
    m_ops.SetColorTransform(&wash);
    m_ops.SetRenderMode(false);
    BM_QDTBitmap bitmap(new BM_PixelMap<BM_PixelArgb32>(400, 200)); // 5000 × 2500: 25 columns, 13 rows
    m_renderer.Draw(m_ops, &bitmap);
    // The wash is local while m_ops belongs to the fixture, so it is detached before it goes out
    // of scope.
    m_ops.SetColorTransform(nullptr);
    // Rows alternate 13 and 12 cells: 7 × 13 + 6 × 12.
    EXPECT_EQ(Count("render 30 n4"), 7 * 13 + 6 * 12);
    // The last row starts at y = -1250 + 2400 and is 100 high: its squares are 50 × 50.
    EXPECT_EQ(Count("render 30 n4 at -2450,1200"), 1);
    EXPECT_EQ(Count("transparent"), 0);
}

TEST_F(GR_ImageRendererTest, WashInTheDrawingViewLaysOneHalfTransparentVeil)
{
    GR_GraphicOpsColorTransform wash;
    wash.m_multipliers[0] = 0.5f;
    m_ops.SetColorTransform(&wash);
    BM_QDTBitmap bitmap(new BM_PixelMap<BM_PixelArgb32>(400, 200));
    m_renderer.Draw(m_ops, &bitmap);
    m_ops.SetColorTransform(nullptr);
    // The first component, 32, is half of the 64 in the next two, in line with the 0.5 multiplier
    // set above; 128 is the half-transparent alpha. The log must then end with the canvas put back
    // to opaque.
    EXPECT_EQ(Count("render 30 n4 at 2500,1250 (32,64,64,128)"), 1);
    EXPECT_EQ(Count("transparent"), 1);
    EXPECT_EQ(m_canvas.m_log.back(), "opaque");
}

} // namespace
