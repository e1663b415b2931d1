// The kept glyph drawing of a text layer, brought up to date after each edit, against the drawing a whole layout of
// the same text makes: the same strokes in the same order, serials growing along the list as a build gives them,
// the same joint rings and contours, and the same bytes when the drawing holding the text is written.
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/text/GR_TextLayer.h"

#include "../support/DrawingRecords.h"
#include "../support/DrawingTestSupport.h"
#include "../support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kGlyphLayoutWidth = 900.0;

std::u16string GlyphLayoutParagraph()
{
    const std::u16string words = u"Animators draw vector drawings, expose them in a dope sheet and move them on pegs. ";
    std::u16string text;
    while (text.size() < 500)
        text += words;
    return text;
}

// An end of a stroke as its place in the layer's list and its extremity.
using EndPlace = std::pair<std::size_t, int>;

// What a layer holds, told by the places of strokes in its list rather than by their addresses or serials.
struct LayerPicture
{
    std::vector<GR_BezierPath2d> m_paths;
    std::vector<std::pair<int64_t, int64_t>> m_colors;
    std::vector<GR_LineStyle> m_styles;
    std::vector<std::pair<GR_Point2d, std::vector<EndPlace>>> m_rings;
    std::vector<std::vector<EndPlace>> m_contours;
    bool m_serialsGrow = true;
};

LayerPicture Picture(const GR_Layer& layer)
{
    LayerPicture picture;
    std::map<const GR_VectorStroke*, std::size_t> place;
    uint64_t last = 0;
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        place[stroke] = place.size();
        picture.m_paths.push_back(stroke->GetPath());
        const auto id = [&](GR_VectorStroke::StrokeSide side) {
            const UT_SharedPtr<GR_Color>& color = stroke->GetColor(side);
            return color ? color->GetColorID().Value() : int64_t(-100);
        };
        picture.m_colors.emplace_back(id(GR_VectorStroke::Side0), id(GR_VectorStroke::Side1));
        picture.m_styles.push_back(stroke->GetLineStyle());
        picture.m_serialsGrow = picture.m_serialsGrow && stroke->GetSerial() > last;
        last = stroke->GetSerial();
    }
    const auto placeOf = [&](const GR_StrokeAccess& end) {
        return EndPlace(place.at(end.GetStroke()), end.GetExtremity() == GR_StrokeAccess::FirstEnd ? 0 : 1);
    };
    for (const auto& [position, joint] : layer.GetJoints()) {
        std::vector<EndPlace> ring;
        GR_StrokeAccess end = joint.GetRepresentative();
        do {
            ring.push_back(placeOf(end));
            end = end.GetRightTurn();
        } while (end != joint.GetRepresentative() && !end.IsNull());
        picture.m_rings.emplace_back(position, std::move(ring));
    }
    for (const GR_Contour* contour : layer.GetContours()) {
        std::vector<EndPlace> ends;
        contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) { ends.push_back(placeOf(end)); });
        picture.m_contours.push_back(std::move(ends));
    }
    return picture;
}

void ExpectSamePicture(const LayerPicture& kept, const LayerPicture& built, const std::string& what)
{
    EXPECT_TRUE(kept.m_serialsGrow) << what;
    ASSERT_EQ(kept.m_paths.size(), built.m_paths.size()) << what;
    for (std::size_t i = 0; i < built.m_paths.size(); ++i)
        ASSERT_TRUE(kept.m_paths[i] == built.m_paths[i]) << what << ": stroke " << i;
    EXPECT_EQ(kept.m_colors, built.m_colors) << what;
    EXPECT_TRUE(kept.m_styles == built.m_styles) << what;
    ASSERT_EQ(kept.m_rings.size(), built.m_rings.size()) << what;
    for (std::size_t i = 0; i < built.m_rings.size(); ++i) {
        EXPECT_EQ(kept.m_rings[i].first.x, built.m_rings[i].first.x) << what;
        EXPECT_EQ(kept.m_rings[i].first.y, built.m_rings[i].first.y) << what;
        EXPECT_EQ(kept.m_rings[i].second, built.m_rings[i].second) << what << ": joint " << i;
    }
    EXPECT_EQ(kept.m_contours, built.m_contours) << what;
}

// The start of each line of the text as it is laid out now.
std::vector<int> LineStarts(const GR_TextLayer& text)
{
    std::vector<GR_TextLineMetrics> lines;
    text.getSelection().getCursor().compLines(&lines, nullptr, text.getFrameSettings());
    std::vector<int> starts;
    int start = 0;
    for (const GR_TextLineMetrics& line : lines) {
        starts.push_back(start);
        start += line.m_charCnt;
    }
    return starts;
}

int TextLength(const GR_TextLayer& text)
{
    return text.getSelection().getCursor().assessCharCnt();
}

struct Edit
{
    const char* name;
    std::function<void(GR_TextLayer&)> apply;
};

void TypeAt(GR_TextLayer& text, int position, const std::u16string& typed)
{
    text.setCursor(position);
    TextTestSupport::Type(text, typed);
}

void DeleteAt(GR_TextLayer& text, int position, int count)
{
    text.setCursor(position);
    for (int i = 0; i < count; ++i)
        text.deleteChar();
}

// Edits in turn on one paragraph, each checked against a whole layout: at the start, in the middle and at the end,
// across line breaks (a word pushed over, two lines joined, a line end typed and taken out), a longer word that
// adds a line, and a format change.
const std::vector<Edit>& GlyphLayoutEdits()
{
    static const std::vector<Edit> edits = {
        {"type at the start", [](GR_TextLayer& t) { TypeAt(t, 0, u"x"); }},
        {"delete at the start", [](GR_TextLayer& t) { DeleteAt(t, 0, 1); }},
        {"type in the middle", [](GR_TextLayer& t) { TypeAt(t, TextLength(t) / 2, u"x"); }},
        {"delete in the middle", [](GR_TextLayer& t) { DeleteAt(t, TextLength(t) / 2, 1); }},
        {"type at the end", [](GR_TextLayer& t) { TypeAt(t, TextLength(t), u"y"); }},
        {"delete at the end",
         [](GR_TextLayer& t) {
             t.setCursor(TextLength(t));
             t.backSpace();
         }},
        {"push a word over a line break", [](GR_TextLayer& t) { TypeAt(t, LineStarts(t).at(3) - 2, u"wwwwww"); }},
        {"join two lines",
         [](GR_TextLayer& t) {
             const int start = LineStarts(t).at(2);
             DeleteAt(t, start - 1, 1);
         }},
        {"type into the first word of a line", [](GR_TextLayer& t) { TypeAt(t, LineStarts(t).at(4) + 1, u"q"); }},
        {"delete from the first word of a line", [](GR_TextLayer& t) { DeleteAt(t, LineStarts(t).at(4) + 1, 3); }},
        {"type a line end", [](GR_TextLayer& t) { TypeAt(t, LineStarts(t).at(2) + 5, u"\r"); }},
        {"delete the line end",
         [](GR_TextLayer& t) {
             const std::u16string typed = TextTestSupport::Text(t.getRecords());
             DeleteAt(t, static_cast<int>(typed.find(u'\r')), 1);
         }},
        {"type a word that adds a line",
         [](GR_TextLayer& t) { TypeAt(t, LineStarts(t).at(1) + 3, u"averyveryverylongwordthatspillsover "); }},
        {"make a word bold",
         [](GR_TextLayer& t) {
             t.setSelection(LineStarts(t).at(2), 6);
             t.setBold(true);
         }},
        {"type into a bold word", [](GR_TextLayer& t) { TypeAt(t, LineStarts(t).at(2) + 2, u"b"); }},
    };
    return edits;
}

class TextGlyphLayout : public ::testing::TestWithParam<GR_TextBlockFormat>
{
protected:
    void SetUp() override
    {
        m_text = new GR_TextLayer;
        m_drawing.InsertTextNodeAt(DrawingTestSupport::TopPosition(m_drawing.GetTextRootnode()),
                                   *new GR_TextNode(m_text));
        TextTestSupport::MakeText(*m_text, GlyphLayoutParagraph(), TextTestSupport::FontId("DejaVu Sans"), 24);
        m_text->setAlignment(GetParam());
        m_text->setFixedWidth(true);
        m_text->setTextWidth(kGlyphLayoutWidth);
    }

    // The kept drawing against a whole layout of the same text, and the drawing holding the text as written
    // against the same drawing holding a fresh copy of the text.
    void ExpectAsLaidOutAfresh(const std::string& what)
    {
        GR_VectorDrawingObj* kept = m_text->getDrawing(nullptr);
        const std::unique_ptr<GR_VectorDrawingObj> built(m_text->createDrawing(nullptr));
        ASSERT_TRUE(kept && built) << what;
        ExpectSamePicture(Picture(*kept->GetTopLayer()), Picture(*built->GetTopLayer()), what);

        GR_VectorDrawingObj fresh;
        fresh.InsertTextNodeAt(DrawingTestSupport::TopPosition(fresh.GetTextRootnode()),
                               *new GR_TextNode(new GR_TextLayer(*m_text)));
        EXPECT_EQ(DrawingTestSupport::Written(m_drawing, 53), DrawingTestSupport::Written(fresh, 53)) << what;
    }

    GR_VectorDrawingObj m_drawing;
    GR_TextLayer* m_text = nullptr;
};

TEST_P(TextGlyphLayout, EveryEditKeepsTheDrawingAWholeLayoutMakes)
{
    ASSERT_GT(LineStarts(*m_text).size(), 5u);
    // Built once, the drawing is then only brought up to date.
    const GR_VectorDrawingObj* drawing = m_text->getDrawing(nullptr);
    ExpectAsLaidOutAfresh("as built");
    for (const Edit& edit : GlyphLayoutEdits()) {
        edit.apply(*m_text);
        ExpectAsLaidOutAfresh(edit.name);
    }
    EXPECT_EQ(m_text->getDrawing(nullptr), drawing);
}

TEST_P(TextGlyphLayout, ASettingChangeLaysTheTextOutAgain)
{
    m_text->getDrawing(nullptr);
    m_text->setTextWidth(kGlyphLayoutWidth * 0.7);
    ExpectAsLaidOutAfresh("narrower");
    m_text->setIndent(12);
    ExpectAsLaidOutAfresh("indented");
    TypeAt(*m_text, 40, u"zz");
    ExpectAsLaidOutAfresh("typed after the changes");
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextGlyphLayout, ::testing::Values(bfsJustify, bfsLeft),
                         [](const ::testing::TestParamInfo<GR_TextBlockFormat>& info) {
                             return info.param == bfsJustify ? std::string("Justified") : std::string("Left");
                         });

} // namespace
