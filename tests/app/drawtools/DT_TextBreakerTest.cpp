/*
 * Text blocks are broken apart and the result is compared with the block as it stood before. A
 * block of several characters must give one text layer for each visible character, in the same
 * place, direction and weight, while a single character must turn into strokes. The source block
 * is replaced by the break, so its character origins and transform are read beforehand. The pieces
 * are then collected from bottom to top, which is also the order of the text.
 */
#include "app/drawtools/DT_TextBreaker.h"

#include "app/drawtools/SelectToolCommandFixture.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using DT_TextBreakerTest = SelectToolCommandFixture;

std::vector<GR_TextLayer*> TextBreakerTest_Layers(const GR_VectorDrawingObj& drawing)
{
    std::vector<GR_TextLayer*> layers;
    // Runs from the bottom node upwards, so index 0 is the lowest layer. Nodes holding another
    // kind of layer are skipped.
    for (GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (auto* layer = dynamic_cast<GR_TextLayer*>(node->GetTextLayer()))
            layers.push_back(layer);
    }
    return layers;
}

UT_String TextBreakerTest_Text(GR_TextLayer& layer)
{
    // Leaves everything in the layer selected, so a caller that cares about its selection must not
    // use this.
    layer.selectAll();
    return layer.getSelectedText();
}

// Where the layer's own origin lands in the drawing.
GR_Point2d TextBreakerTest_Origin(const GR_TextLayer& layer)
{
    return layer.getTransform().Transform(GR_Point2d(0, 0));
}

} // namespace

TEST_F(DT_TextBreakerTest, EveryVisibleCharacterBecomesALayerInItsPlace)
{
    struct Case
    {
        std::u16string text;
        std::u16string pieces;
        bool rotated;
    };
    const Case cases[] = {
        {u"AB C", u"ABC", false},
        {std::u16string(u"A") + char16_t(GR_TextLayer::usEol) + u"B", u"AB", false},
        {u"AB C", u"ABC", true},
    };
    for (const Case& c : cases) {
        // Clears away the pieces of the preceding case, which would otherwise be counted below.
        CurrentVectorDrawing()->DeleteGraph();
        GR_TextLayer* source = AddText(UT_String(c.text.c_str()));
        ASSERT_NE(source, nullptr);
        if (c.rotated)
            source->applyTransform(GR_Matrix2x3::CreateRotate(std::numbers::pi / 6));
        std::vector<GR_Point2d> origins;
        // Gives an origin for blanks and line ends too, so the list is indexed by position in the
        // text and not by piece.
        ASSERT_TRUE(source->compCharPos(&origins));
        // Kept by value, because the source layer must not be relied on after the break.
        const GR_Matrix2x3 placement = source->getTransform();
        SelectEverything();
        const std::size_t undo = UndoCount();
        DT_TextBreaker::BreakTextApart(Context());
        EXPECT_EQ(UndoCount(), undo + 1);
        EXPECT_EQ(LastUndoLabel(), UT_String("Break Text Apart"));

        const std::vector<GR_TextLayer*> layers = TextBreakerTest_Layers(*CurrentVectorDrawing());
        // Must stop the test on a mismatch, since the loop below indexes the layers by piece.
        ASSERT_EQ(layers.size(), c.pieces.size());
        std::size_t piece = 0;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            if (c.text[i] == u' ' || c.text[i] == GR_TextLayer::usEol)
                continue;
            // Blanks and line ends do not advance the piece: in "AB C" the C has text index 3 but
            // is piece 2.
            GR_TextLayer& layer = *layers[piece++];
            EXPECT_EQ(TextBreakerTest_Text(layer), UT_String(std::u16string(1, c.text[i]).c_str()));
            const GR_Point2d expected = placement.Transform(origins[i]);
            EXPECT_NEAR(TextBreakerTest_Origin(layer).x, expected.x, 1e-6);
            EXPECT_NEAR(TextBreakerTest_Origin(layer).y, expected.y, 1e-6);
            // The rotation goes with every piece.
            const GR_Vector2d axis = layer.getTransform().Transform(GR_Vector2d(1, 0));
            const GR_Vector2d sourceAxis = placement.Transform(GR_Vector2d(1, 0));
            // The angles of the x axes are compared, so a piece placed correctly but left upright
            // would fail in the turned case.
            EXPECT_NEAR(std::atan2(axis.y, axis.x), std::atan2(sourceAxis.y, sourceAxis.x), 1e-9);
        }
        // The pieces are the selection now.
        EXPECT_EQ(Selection().GetTextLayers().size(), c.pieces.size());
    }
}

TEST_F(DT_TextBreakerTest, EachPieceKeepsItsCharactersWeight)
{
    GR_TextLayer* source = AddText(UT_String(u"Ab"));
    ASSERT_NE(source, nullptr);
    // A new block takes the current font properties, whatever weight they hold: the block is made plain first.
    source->selectAll();
    source->setBold(false);
    // Selects the A alone, so the block holds one bold and one plain character.
    source->setSelection(0, 1);
    source->setBold(true);
    SelectEverything();
    DT_TextBreaker::BreakTextApart(Context());
    const std::vector<GR_TextLayer*> layers = TextBreakerTest_Layers(*CurrentVectorDrawing());
    ASSERT_EQ(layers.size(), 2u);
    for (GR_TextLayer* layer : layers) {
        // The state is read at the caret, so the caret is first moved past the piece's one
        // character to take up that character's format.
        layer->goToFirstChar();
        layer->goToNextChar();
    }
    EXPECT_TRUE(layers[0]->getState().m_bold);
    EXPECT_FALSE(layers[1]->getState().m_bold);
}

TEST_F(DT_TextBreakerTest, OneCharacterBecomesStrokesAndOneUndoBringsTheTextBack)
{
    ASSERT_NE(AddText(UT_String(u"O")), nullptr);
    SelectEverything();
    const int layers = LayerCount();
    DT_TextBreaker::BreakTextApart(Context());
    EXPECT_EQ(CurrentVectorDrawing()->GetTopTextNode(), nullptr);
    // Breaking up a lone character would give the same text again, so here the text node goes and
    // a layer of strokes takes its place.
    EXPECT_GT(LayerCount(), layers);
    ASSERT_NE(TopLayer(), nullptr);
    EXPECT_FALSE(TopLayer()->GetStrokes().empty());
    EXPECT_EQ(Selection().GetLayers().size(), 1u);
    ASSERT_TRUE(Undo());
    EXPECT_NE(CurrentVectorDrawing()->GetTopTextNode(), nullptr);
    EXPECT_EQ(LayerCount(), layers);
}
