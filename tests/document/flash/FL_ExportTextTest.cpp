// Text layers of exported drawings: one text character per run, placed after the shape and reused in later frames,
// glyphs built once per font face with their advances, colours of solid palette colours (black otherwise), and the
// movie read back with its texts expanded into glyph outlines.
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/TextTestSupport.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/text/GR_TextLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace DrawingTestSupport;

constexpr int kExportTextWidth = 640;
constexpr long long kExportTextRed = 2001;
constexpr long long kExportTextSky = 2002;

class ExportTextTest : public ::testing::Test
{
protected:
    ExportTextTest()
        : m_reporter(nullptr), m_palettes(false),
          m_exportMatrix(FL_FlashExport::Get12FieldsToFlashTransformation(4.0 / 3.0))
    {
        m_movie.SetFrameSize(kExportTextWidth, 480);
        CM_Palette* const palette = m_palettes.CreateNewPalette(UT_String("Main"), UT_String("Style"));
        auto red = std::make_unique<CM_Color>(UT_String("Red"), CM_Color::kSolid, kExportTextRed, true);
        red->AddColorMarker(CM_GradientData(0.0, CM_Rgba(220, 20, 30, 255)));
        palette->AddColor(std::move(red));
        auto sky = std::make_unique<CM_Color>(UT_String("Sky"), CM_Color::kLinearGradient, kExportTextSky, true);
        sky->AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 0, 255, 255)));
        sky->AddColorMarker(CM_GradientData(1.0, CM_Rgba(255, 255, 255, 255)));
        palette->AddColor(std::move(sky));
        m_bitmaps = std::make_unique<FL_ExportBitmap>(m_movie, 80, m_exportMatrix, m_reporter);
        m_exporter = std::make_unique<FL_ExportDrawing>(m_movie, *m_bitmaps, &m_palettes, m_exportMatrix, m_reporter);
    }

    // A drawing entry with a text layer of the text in DejaVu Sans at size 24 in the colour, and a filled square
    // when asked.
    AS_DopeSheetDrawingObj* Entry(std::u16string const& text, long long colour, bool square)
    {
        auto* vector = new GR_VectorDrawingObj();
        if (square) {
            GR_DrawingAccess access(nullptr);
            access.SetCurrentDrawing(vector);
            std::vector<GR_StrokeData*> data{new GR_StrokeData(MakeStrokeData(
                MakeRectanglePath(0, 0, 500, 500), MakeColor(kExportTextRed), {}, MakeHairLine(kExportTextRed)))};
            access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr);
            for (GR_StrokeData* left : data)
                delete left;
            access.SetCurrentDrawing(nullptr);
        }
        auto* layer = new GR_TextLayer;
        vector->InsertTextNodeAt(TopPosition(vector->GetTextRootnode()), *new GR_TextNode(layer));
        layer->setFillColor(colour);
        TextTestSupport::MakeText(*layer, text, TextTestSupport::FontId("DejaVu Sans"), 24);
        auto& entry = m_entries.emplace_back(std::make_unique<AS_DopeSheetDrawingObj>());
        entry->SetDrawingObj(vector);
        return entry.get();
    }

    int Export(flaFrame& frame, int& depth, AS_DopeSheetDrawingObj* drawing)
    {
        return m_exporter->ExportDrawing(frame, depth, UT_String("drawing"), drawing, flaMatrix(), 0, flaColorXForm(),
                                         0, 1.0f, false);
    }

    flaFrame& NewFrame()
    {
        m_movie.CreateFrames(1);
        return *m_movie.GetFrame(m_movie.GetFrameCount() - 1);
    }

    flaMovie m_movie;
    FL_SizeReporter m_reporter;
    CM_PaletteList m_palettes;
    VS_Matrix m_exportMatrix;
    std::unique_ptr<FL_ExportBitmap> m_bitmaps;
    std::unique_ptr<FL_ExportDrawing> m_exporter;
    std::vector<std::unique_ptr<AS_DopeSheetDrawingObj>> m_entries;
};

flaTextGeometry* ExportTextAt(flaFrame& frame, int depth)
{
    flaCharacterInfo* const placement = frame.GetCharacterByDepth(depth);
    return placement ? dynamic_cast<flaTextGeometry*>(placement->GetCharacter()) : nullptr;
}

} // namespace

TEST_F(ExportTextTest, TheTextIsPlacedAfterTheShapeAndReusedInLaterFrames)
{
    AS_DopeSheetDrawingObj* const drawing = Entry(u"Hello", kExportTextRed, true);
    flaFrame& first = NewFrame();
    int depth = 4;
    ASSERT_EQ(Export(first, depth, drawing), 1);
    EXPECT_EQ(depth, 6);
    ASSERT_NE(dynamic_cast<flaGeometry*>(first.GetCharacterByDepth(4)->GetCharacter()), nullptr);
    flaTextGeometry* const text = ExportTextAt(first, 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), UT_String("Hello"));
    EXPECT_EQ(text->getFontSize(), 24u);
    unsigned char r = 0, g = 0, b = 0, a = 0;
    text->getColor(r, g, b, a);
    EXPECT_EQ(flaRGBA(r, g, b, a), flaRGBA(220, 20, 30, 255));
    // One glyph per distinct character, each with an outline and an advance.
    flaFont const* const font = m_movie.getFont(text->getFontId());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getName(), UT_String("DejaVu Sans"));
    EXPECT_EQ(font->getGlyphCnt(), 4u);
    for (char16_t const code : std::u16string(u"Helo")) {
        flaGlyphGeometry const* const glyph = font->getGlyph(code);
        ASSERT_NE(glyph, nullptr);
        ASSERT_EQ(glyph->GetPartCount(), 1u);
        EXPECT_FALSE(glyph->GetPart(0)->GetStrokes().empty()) << static_cast<char>(code);
        float advance = 0;
        EXPECT_EQ(font->getAdvance(code, advance, 1.0f), 1);
        EXPECT_GT(advance, 0.0f);
    }

    std::size_t const characters = m_movie.GetCharacterCount();
    flaFrame& second = NewFrame();
    depth = 1;
    ASSERT_EQ(Export(second, depth, drawing), 1);
    EXPECT_EQ(ExportTextAt(second, 2), text);
    EXPECT_EQ(m_movie.GetCharacterCount(), characters);
}

TEST_F(ExportTextTest, TextOnlyDrawingsPlaceTheirTextAndGradientTextIsBlack)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Entry(u"Sky", kExportTextSky, false)), 1);
    EXPECT_EQ(depth, 2);
    flaTextGeometry* const text = ExportTextAt(frame, 1);
    ASSERT_NE(text, nullptr);
    unsigned char r = 1, g = 1, b = 1, a = 0;
    text->getColor(r, g, b, a);
    EXPECT_EQ(flaRGBA(r, g, b, a), flaRGBA(0, 0, 0, 255));
}

TEST_F(ExportTextTest, TheWrittenTextReadsBackAsGlyphOutlines)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Entry(u"Hi", kExportTextRed, false)), 1);
    flaDump writer(kExportTextWidth, nullptr);
    m_movie.DumpMovieToBuffer(writer);
    bool compress = false;
    std::vector<std::uint8_t> const file = writer.GetFileImage(compress);

    flaMovie read;
    ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
    ASSERT_EQ(read.GetBloatedFontCount(), 1u);
    flaTextGeometry* text = nullptr;
    for (std::size_t index = 0; index < read.GetCharacterCount() && !text; ++index)
        text = dynamic_cast<flaTextGeometry*>(read.GetCharacterAt(index));
    ASSERT_NE(text, nullptr);
    text->BuildBloated(read);
    ASSERT_EQ(text->GetRecords().size(), 1u);
    EXPECT_EQ(text->GetRecords()[0].entries.size(), 2u);
    EXPECT_EQ(text->GetRecords()[0].height, 277); // 24 × 0.5785 × 20 = 277.7
    flaGlyphGeometry const& drawing = *text->getDrawing();
    std::size_t strokes = 0;
    for (std::size_t part = 0; part < drawing.GetPartCount(); ++part)
        for (auto const& stroke : drawing.GetPart(part)->GetStrokes()) {
            ++strokes;
            ASSERT_NE(stroke.GetStyle().GetFill1(), nullptr);
            EXPECT_EQ(stroke.GetStyle().GetFill1()->GetColor(), flaRGBA(220, 20, 30, 255));
        }
    // H is one closed outline, i two.
    EXPECT_GE(strokes, 3u) << drawing.GetPartCount() << " parts";
}
