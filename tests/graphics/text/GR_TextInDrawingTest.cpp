#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/text/GR_TextLayer.h"

#include "../support/DrawingRecords.h"
#include "../support/DrawingTestSupport.h"
#include "../support/FarTextDrawing.h"
#include "../support/TextTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

constexpr long long kTextInDrawingInk = 31;
constexpr long long kTextInDrawingBoldInk = 32;

GR_TextLayer* AddTextLayer(GR_VectorDrawingObj& drawing)
{
    auto* text = new GR_TextLayer;
    drawing.InsertTextNodeAt(DrawingTestSupport::TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(text));
    return text;
}

// Three text layers: two fonts, a bold run in its own colour, and a rotated fixed-width block.
void AddThreeTexts(GR_VectorDrawingObj& drawing)
{
    GR_TextLayer* sans = AddTextLayer(drawing);
    sans->setFillColor(kTextInDrawingInk);
    TextTestSupport::MakeText(*sans, u"Sans ", TextTestSupport::FontId("DejaVu Sans"), 24);
    sans->setBold(true);
    sans->setFillColor(kTextInDrawingBoldInk);
    TextTestSupport::Type(*sans, u"bold");

    GR_TextLayer* serif = AddTextLayer(drawing);
    TextTestSupport::MakeText(*serif, u"Serif", TextTestSupport::FontId("DejaVu Serif"), 36);
    serif->translate(GR_Vector2d(0.0, -300.0));

    GR_TextLayer* block = AddTextLayer(drawing);
    TextTestSupport::MakeText(*block, u"a rotated block of words", TextTestSupport::FontId("DejaVu Sans"), 18);
    block->setFixedWidth(true);
    block->setTextWidth(200.0);
    GR_Matrix2x3 rotation;
    rotation.m00 = std::cos(0.5);
    rotation.m01 = std::sin(0.5);
    rotation.m10 = -std::sin(0.5);
    rotation.m11 = std::cos(0.5);
    block->applyTransform(rotation);
}

} // namespace

TEST(TextInDrawing, ADrawingWithTextReadBackWritesTheSameBytes)
{
    GR_VectorDrawingObj drawing;
    AddThreeTexts(drawing);
    for (int version : {52, 53}) {
        const Bytes written = DrawingTestSupport::Written(drawing, version);
        GR_VectorDrawingObj copy;
        DrawingTestSupport::ReadInto(copy, written, version);
        EXPECT_EQ(DrawingTestSupport::Written(copy, version), written) << version;
        int texts = 0;
        for (const GR_TextNode* node = copy.GetBottomTextNode(); node; node = node->GetNextTextNode())
            texts += dynamic_cast<const GR_TextLayer*>(node->GetTextLayer()) ? 1 : 0;
        EXPECT_EQ(texts, 3);
    }
}

TEST(TextInDrawing, GlyphColoursAreInTheColourRecoveryMap)
{
    TestPalettes palettes;
    palettes.AddSolid(kTextInDrawingInk, CM_Rgba(10, 20, 30, 255));
    palettes.AddSolid(kTextInDrawingBoldInk, CM_Rgba(40, 50, 60, 255));
    GR_VectorDrawingObj drawing;
    AddThreeTexts(drawing);
    std::map<CM_ColorId_t, const CM_BaseColorObj*> colors;
    GR_VectorDrawingRecord::BuildColorMap(drawing, palettes, colors);
    EXPECT_EQ(colors.count(CM_ColorId_t::FromValue(kTextInDrawingInk)), 1u);
    EXPECT_EQ(colors.count(CM_ColorId_t::FromValue(kTextInDrawingBoldInk)), 1u);
}

namespace {

// The drawing of a damaged file with its text layer at the place given, read through the drawing's own Load with
// palettes attached. Whether it was refused, with the reader's own message, leaving the drawing empty.
bool IsFarTextRefused(const GR_Vector2d& place)
{
    CM_PaletteList palettes(false);
    const std::unique_ptr<GR_VectorDrawingObj> source = DrawingTestSupport::MakeFarTextDrawing(place);
    EXPECT_FALSE(source->IsColorCoherent());
    const Bytes written = DrawingTestSupport::Written(*source, 53, &palettes);
    DB_MemFile stream;
    stream.Write(written.data(), written.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(53);
    store.SetPalettes(&palettes);
    GR_VectorDrawingObj read;
    try {
        read.Load(store);
    } catch (const DB_Exception& error) {
        EXPECT_EQ(error.GetMessage(), store.UnexpectedDataMessage());
        EXPECT_TRUE(!read.GetRootnode() && !read.GetTextRootnode() && read.GetPathStore().empty());
        return true;
    }
    return false;
}

} // namespace

// A text layer placed beyond the model space is damage: the drawing is refused with the damaged-data message before
// the merge while loading lays its grid over it (which, centred that far out, never grew). Within it, it loads.
TEST(TextInDrawing, TextPlacedBeyondTheModelSpaceIsRefusedAsDamaged)
{
    struct Case
    {
        GR_Vector2d place;
        bool loads;
    };
    for (const Case& c : {Case{DrawingTestSupport::kFarTextPlace, false}, Case{GR_Vector2d(0.0, -1.5e307), false},
                          Case{GR_Vector2d(2.0e9, 0.0), false}, Case{GR_Vector2d(1.0e9, -1.0e9), true},
                          Case{GR_Vector2d(20.0, 30.0), true}})
        EXPECT_EQ(IsFarTextRefused(c.place), !c.loads) << c.place.x << ", " << c.place.y;
}
