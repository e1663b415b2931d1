/*
 * Draws small texts into a 100-pixel canvas and judges the result by counting pixels of exact
 * colours. The fixture connects palettes, graphic operations, canvas and a placed text, and its
 * Paint wraps each drawing in a begin and end before pixels are read. On top of that the tests
 * cover the reuse of recordings across scales, edits and copies, colour transforms, picking, the
 * selection and the outline. Picking needs a normal draw first, because the pixel to pick is
 * looked up in the visible image.
 */
#include "graphics/canvas/VS_Shader.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/context/GR_TextLayerFactory.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/text/GR_TextLayerData.h"
#include "graphics/vector/GR_Box2d.h"

#include "../support/DrawingTestSupport.h"
#include "../support/PixelProjection.h"
#include "../support/TextTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTextDrawSize = 100;
constexpr long long kTextInk = 21;
// Must equal the colour that SetUp files in the palettes under kTextInk, as pixels are compared
// with it exactly.
const VS_RGBA kTextDrawInk(200, 0, 0, 255);

// A text of large capitals placed inside a 100-pixel window drawn one model unit per pixel.
class TextLayerDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kTextInk, CM_Rgba(200, 0, 0, 255));
        m_ops.AttachPalettes(&m_palettes);
        m_ops.SetRenderMode(true);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kTextDrawSize, kTextDrawSize));
        m_ops.SetProjectionMatrix(ModelToNormalisedDevice(kTextDrawSize));
        m_ops.SetVisualCanvas(&m_canvas);
        // Set while the layer is still empty, so that the text made next takes this ink.
        m_text.setFillColor(kTextInk);
        TextTestSupport::MakeText(m_text, u"HI", TextTestSupport::FontId("DejaVu Sans"), 10);
        GR_Matrix2x3 placement;
        placement.m20 = 10.0;
        placement.m21 = 30.0;
        m_text.setTransform(placement);
    }
    // The canvas is declared after m_ops and so is destroyed before it. Detaching it here keeps
    // m_ops from holding a pointer to a canvas that is gone.
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    void Paint(const std::function<void()>& draw)
    {
        m_canvas.BeginDraw(true, true);
        draw();
        m_canvas.EndDraw(true);
    }
    VS_RGBA At(int x, int y) { return m_canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); }
    // Only exact matches count, so an edge pixel blended with the background adds nothing. That is
    // why the tests ask for more than 50 pixels and not for a precise number.
    int Count(VS_RGBA color)
    {
        int count = 0;
        for (int y = 0; y < kTextDrawSize; ++y)
            for (int x = 0; x < kTextDrawSize; ++x)
                count += At(x, y) == color ? 1 : 0;
        return count;
    }

    // The order of these members matters: the adaptor has to exist before the hook override and
    // m_ops, which both take its address, and has to outlive them.
    TestPalettes m_palettes;
    GR_CanvasRendererAdaptor m_adaptor;
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    CGraphicOps m_ops{&m_adaptor};
    VS_PickingCanvas m_canvas{kTextDrawSize, kTextDrawSize, false};
    GR_TextLayer m_text;
};

} // namespace

TEST(TextLayerFactory, GraphicsRegistrationMakesTextLayers)
{
    const std::unique_ptr<GR_TextLayerInterface> made = GR_TextLayerFactory::Create();
    // The cast also gives null when the factory made nothing, so one check covers both a missing
    // and a wrong type.
    EXPECT_NE(dynamic_cast<GR_TextLayer*>(made.get()), nullptr);
}

TEST_F(TextLayerDraw, GlyphsAreDrawnInTheirFillColour)
{
    Paint([&] { m_text.Draw(m_ops); });
    EXPECT_GT(Count(kTextDrawInk), 50);
    // The software path of the same glyphs covers the same pixels.
    const int recorded = Count(kTextDrawInk);
    Paint([&] { m_text.DrawImage(m_ops); });
    // One pixel in twenty may differ, in whole numbers: with 210 recorded pixels the allowance is
    // 10.
    EXPECT_NEAR(Count(kTextDrawInk), recorded, recorded / 20);
}

TEST_F(TextLayerDraw, OneRecordingPerScaleUntilAnEdit)
{
    Paint([&] { m_text.Draw(m_ops); });
    // Drawn again at the same scale, the text reuses its recording. The zoom below adds a second
    // one beside the first, and the edit then drops both.
    Paint([&] { m_text.Draw(m_ops); });
    EXPECT_EQ(m_text.GetRecordingCount(), 1u);
    GR_Matrix2x3 zoom;
    zoom.m00 = 4.0;
    zoom.m11 = 4.0;
    m_ops.TransformModel(zoom);
    Paint([&] { m_text.Draw(m_ops); });
    EXPECT_EQ(m_text.GetRecordingCount(), 2u);
    m_text.insertCharacter(static_cast<unsigned short>('J'));
    EXPECT_EQ(m_text.GetRecordingCount(), 0u);
}

namespace {

// Three lines of capitals in the fixture's ink, the caret at the end, placed so that the lines fall in the window.
void TextLayerDrawTest_MakeLines(GR_TextLayer& layer, const std::u16string& last)
{
    layer.setFillColor(kTextInk);
    TextTestSupport::MakeText(layer, u"HI", TextTestSupport::FontId("DejaVu Sans"), 4);
    layer.insertCharacter(GR_TextLayer::usEol);
    TextTestSupport::Type(layer, u"IH");
    layer.insertCharacter(GR_TextLayer::usEol);
    TextTestSupport::Type(layer, last);
    GR_Matrix2x3 placement;
    placement.m20 = 10.0;
    placement.m21 = 90.0;
    layer.setTransform(placement);
}

} // namespace

// A key on a copy, as typing makes one, keeps the recordings of the lines it did not touch: the block still draws
// exactly as the same text laid out afresh.
TEST_F(TextLayerDraw, AnEditedCopyDrawsAsTheSameTextLaidOutAfresh)
{
    GR_TextLayer before;
    TextLayerDrawTest_MakeLines(before, u"H");
    const auto pixels = [&] {
        std::vector<VS_RGBA> all;
        for (int y = 0; y < kTextDrawSize; ++y)
            for (int x = 0; x < kTextDrawSize; ++x)
                all.push_back(At(x, y));
        return all;
    };
    // The original is drawn before it is copied, so that there are recordings for the copy to
    // keep.
    Paint([&] { before.Draw(m_ops); });
    const std::vector<VS_RGBA> unedited = pixels();
    GR_TextLayer typed(before);
    typed.insertCharacter(static_cast<unsigned short>('I'));
    Paint([&] { typed.Draw(m_ops); });
    const std::vector<VS_RGBA> edited = pixels();
    // The typed letter shows: the edited line lies in the window.
    EXPECT_NE(edited, unedited);
    EXPECT_EQ(typed.GetRecordingCount(), 1u);

    GR_TextLayer fresh;
    TextLayerDrawTest_MakeLines(fresh, u"HI");
    Paint([&] { fresh.Draw(m_ops); });
    // Two blank images would also agree, so the fresh drawing must show some ink before the
    // comparison means anything.
    EXPECT_GT(Count(kTextDrawInk), 50);
    int differing = 0;
    for (int y = 0; y < kTextDrawSize; ++y)
        for (int x = 0; x < kTextDrawSize; ++x)
            differing += At(x, y) == edited[static_cast<std::size_t>(y * kTextDrawSize + x)] ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

TEST_F(TextLayerDraw, AColourTransformReachesEveryGlyph)
{
    GR_GraphicOpsColorTransform blue;
    // The multipliers remove the ink's own red, green and blue and the offset adds full blue: 200,
    // 0, 0 becomes 0, 0, 255. Alpha is left alone.
    blue.m_multipliers[0] = blue.m_multipliers[1] = blue.m_multipliers[2] = 0.0f;
    blue.m_offsets[2] = 255.0f;
    GR_GraphicOpsColorTransform* previous = m_ops.SetColorTransform(&blue);
    Paint([&] { m_text.Draw(m_ops); });
    // The transform is a local object while m_ops belongs to the fixture, so the earlier one goes
    // back before this test ends.
    m_ops.SetColorTransform(previous);
    EXPECT_EQ(Count(kTextDrawInk), 0);
    EXPECT_GT(Count(VS_RGBA(0, 0, 255, 255)), 50);
}

TEST_F(TextLayerDraw, PickingAGlyphAnswersTheTextLayer)
{
    Paint([&] { m_text.Draw(m_ops); });
    // -1 means no ink found yet. Both loops test it, so the search stops at the first ink pixel,
    // going row by row from row 0.
    int inkX = -1;
    int inkY = -1;
    for (int y = 0; y < kTextDrawSize && inkX < 0; ++y)
        for (int x = 0; x < kTextDrawSize && inkX < 0; ++x)
            if (At(x, y) == kTextDrawInk) {
                inkX = x;
                inkY = y;
            }
    ASSERT_GE(inkX, 0);

    GR_PickingCanvas picker;
    ASSERT_TRUE(picker.BeginDrawForPicking(&m_canvas, m_ops));
    // The mode is on only for the drawing between the picker's begin and end, and is reset before
    // the picker is asked. Left on, it would also apply to the ordinary draw at the end of the
    // test.
    m_ops.SetPickingMode(CGraphicOps::DrawingPicking);
    m_text.Draw(m_ops);
    m_ops.SetPickingMode(CGraphicOps::NoPicking);
    picker.EndDraw();
    const auto* picked = dynamic_cast<GR_TextLayerData*>(picker.PickAt(inkX, inkY, 0));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetTextLayer(), &m_text);
    // This pixel lies in the corner, away from the glyphs, and must answer nothing.
    EXPECT_EQ(picker.PickAt(1, 1, 0), nullptr);
    picker.EndPicking();

    // The pass left picking colours in the recording; the next draw puts the ink back.
    Paint([&] { m_text.Draw(m_ops); });
    EXPECT_GT(Count(kTextDrawInk), 50);
}

TEST_F(TextLayerDraw, TheSelectionIsWhiteGlyphsOnBlackBoxesOnePixelLarger)
{
    m_text.selectAll();
    std::vector<GR_Box2d> boxes;
    const std::unique_ptr<GR_VectorDrawingObj> selected(m_text.createSelectionDrawing(&boxes, &m_ops));
    ASSERT_NE(selected, nullptr);
    // The text has a single line, so selecting all of it gives a single box.
    ASSERT_EQ(boxes.size(), 1u);
    Paint([&] { m_text.DrawSelection(m_ops); });
    EXPECT_EQ(Count(kTextDrawInk), 0);
    EXPECT_GT(Count(VS_RGBA(255, 255, 255, 255)), 50);
    EXPECT_GT(Count(VS_RGBA(0, 0, 0, 255)), 50);
    // Down the middle of the line, the box covers the line's height and one more pixel at either end.
    const int x = static_cast<int>((boxes[0].GetMin().x + boxes[0].GetMax().x) / 2 + 10.0);
    // Any opaque pixel of the column counts, whether white glyph or black box. The 10 added to x
    // is the placement's m20, as the box is in the text's own coordinates.
    int covered = 0;
    for (int row = 0; row < kTextDrawSize; ++row)
        covered += At(x, row).a == 255 ? 1 : 0;
    const double height = boxes[0].GetMax().y - boxes[0].GetMin().y;
    // The box is two pixels taller than the line, give or take one for rounding: a height of 12.4
    // allows 13 to 15.
    EXPECT_GE(covered, static_cast<int>(height) + 1);
    EXPECT_LE(covered, static_cast<int>(height) + 3);
}

TEST_F(TextLayerDraw, TheDrawingOutlineDrawsTheGlyphsAndTheBox)
{
    GR_VectorDrawingObj drawing;
    auto* placed = new GR_TextLayer(m_text);
    ASSERT_TRUE(
        drawing.InsertTextNodeAt(DrawingTestSupport::TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(placed)));
    const VS_RGBA outline(255, 128, 0, 255);
    Paint([&] { drawing.DrawOutline(m_ops, outline); });
    GR_Point2d corners[4];
    placed->getTransfoBox(corners);
    // The box's left edge, and more pixels than the box alone has: the glyphs' outlines.
    const int boxPixels = 2 * static_cast<int>(corners[2].x - corners[0].x + corners[2].y - corners[0].y);
    // Corners 0 and 2 are opposite, so the sum is the perimeter: a box of 60 by 20 gives 160
    // pixels.
    EXPECT_GT(Count(outline), boxPixels);
    // Model y grows upwards and pixel rows downwards, hence the subtraction: with corners 0 and 3
    // at heights 30 and 50, the middle of the left edge is at 40, which is row 60.
    EXPECT_EQ(At(static_cast<int>(corners[0].x), kTextDrawSize - static_cast<int>((corners[0].y + corners[3].y) / 2)),
              outline);
}
