// Text layers of exported drawings: one text character per run, placed after the shape and reused in later frames,
// glyphs built once per font face with their advances, colours of solid palette colours (black otherwise), and the
// movie read back with its texts expanded into glyph outlines.
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/TextTestSupport.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_FlashImportPalette.h"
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
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/text/GR_TextLayer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace DrawingTestSupport;

constexpr int kExportTextWidth = 640;
constexpr long long kExportTextRed = 2001;
constexpr long long kExportTextSky = 2002;
constexpr long long kExportTextInk = 2003;

struct ExportTextFormat
{
    char const* family = "DejaVu Sans";
    unsigned size = 24;
    bool bold = false;
    bool italic = false;
    bool kerning = false;
};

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
        return Entry(text, colour, square, ExportTextFormat{});
    }

    AS_DopeSheetDrawingObj* Entry(std::u16string const& text, long long colour, bool square,
                                  ExportTextFormat const& format)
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
        layer->setBold(format.bold);
        layer->setItalic(format.italic);
        layer->setKerning(format.kerning);
        TextTestSupport::MakeText(*layer, text, TextTestSupport::FontId(format.family), format.size);
        auto& entry = m_entries.emplace_back(std::make_unique<AS_DopeSheetDrawingObj>());
        entry->SetDrawingObj(vector);
        return entry.get();
    }

    int Export(flaFrame& frame, int& depth, AS_DopeSheetDrawingObj* drawing)
    {
        return m_exporter->ExportDrawing(frame, depth, UT_String("drawing"), drawing, flaMatrix(), 0, flaColorXForm(),
                                         0, 1.0f, false);
    }

    // The movie written to a file and read back into the given one.
    void ReadBack(flaMovie& read)
    {
        flaDump writer(kExportTextWidth, nullptr);
        m_movie.DumpMovieToBuffer(writer);
        bool compress = false;
        std::vector<std::uint8_t> const file = writer.GetFileImage(compress);
        ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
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

// The movie's texts in the order of their characters.
std::vector<flaTextGeometry*> ExportTextTexts(flaMovie const& movie)
{
    std::vector<flaTextGeometry*> texts;
    for (std::size_t index = 0; index < movie.GetCharacterCount(); ++index)
        if (auto* text = dynamic_cast<flaTextGeometry*>(movie.GetCharacterAt(index)))
            texts.push_back(text);
    return texts;
}

std::size_t ExportTextCount(std::string const& output, std::string const& line)
{
    std::size_t count = 0;
    for (std::size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + line.size()))
        ++count;
    return count;
}

// A box in the movie's glyph units: twips of a 1024-unit em, y downwards.
struct ExportTextBox
{
    double xmin = 1e9;
    double xmax = -1e9;
    double ymin = 1e9;
    double ymax = -1e9;

    void Add(double x, double y)
    {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
};

std::ostream& operator<<(std::ostream& out, ExportTextBox const& box)
{
    return out << "[" << box.xmin << ", " << box.xmax << "] x [" << box.ymin << ", " << box.ymax << "]";
}

// The box of every point of the glyph's edges (ends and control points), in twips.
ExportTextBox ExportTextGlyphBox(flaGlyphGeometry const& glyph)
{
    ExportTextBox box;
    double const twips = 20.0 * kExportTextWidth;
    for (std::size_t part = 0; part < glyph.GetPartCount(); ++part)
        for (auto const& stroke : glyph.GetPart(part)->GetStrokes())
            for (flaPoint const& point : stroke.GetStroke())
                box.Add(point.x * twips, point.y * twips);
    return box;
}

// FreeType's own box of the character's outline in the file, scaled from the font's units to a 1024-unit em, and
// from there by W / 500 as the glyphs go through the export matrix as drawings do (a text keeps its size against
// the drawing whatever the frame width; the advances are scaled alike): the
// control box for quadratic outlines (their control points are kept), the exact box for cubic ones (drawn as
// polylines through points of the curve).
ExportTextBox ExportTextFreeTypeBox(char const* file, char16_t code)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ExportTextBox box;
    if (FT_Init_FreeType(&library) != 0)
        return box;
    if (FT_New_Face(library, file, 0, &face) == 0 && FT_Load_Char(face, code, FT_LOAD_NO_SCALE) == 0) {
        bool const cubic = std::string(file).ends_with(".otf");
        FT_BBox outline{};
        if (cubic)
            FT_Outline_Get_BBox(&face->glyph->outline, &outline);
        else
            FT_Outline_Get_CBox(&face->glyph->outline, &outline);
        double const scale = 1024.0 / face->units_per_EM * kExportTextWidth / 500.0;
        box.Add(outline.xMin * scale, -outline.yMax * scale);
        box.Add(outline.xMax * scale, -outline.yMin * scale);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return box;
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

// The views draw a text of a gradient style in the gradient's start colour (its glyphs are far smaller than the
// gradient's span): the movie shows it so too.
TEST_F(ExportTextTest, TextOnlyDrawingsPlaceTheirTextAndGradientTextTakesTheGradientsStartColour)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Entry(u"Sky", kExportTextSky, false)), 1);
    EXPECT_EQ(depth, 2);
    flaTextGeometry* const text = ExportTextAt(frame, 1);
    ASSERT_NE(text, nullptr);
    unsigned char r = 1, g = 1, b = 1, a = 0;
    text->getColor(r, g, b, a);
    EXPECT_EQ(flaRGBA(r, g, b, a), flaRGBA(0, 0, 255, 255));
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

// Glyphs are shared by every text of a font and were made in the colour of the first text that needed them, and a
// text's records hold only the colour's bytes: each text names its own palette colour in the palette information, and
// an import into the project the movie came from finds every text's colour again, a gradient's included (its text
// is drawn in the gradient's start colour).
TEST_F(ExportTextTest, EachTextNamesItsPaletteColourAndImportsBackToIt)
{
    auto ink = std::make_unique<CM_Color>(UT_String("Ink"), CM_Color::kSolid, kExportTextInk, true);
    ink->AddColorMarker(CM_GradientData(0.0, CM_Rgba(30, 30, 30, 255)));
    m_palettes.GetPalette(std::size_t{0})->AddColor(std::move(ink));
    m_movie.SetPaletteData(true);
    struct Row
    {
        std::u16string text;
        long long colour;
        char const* name; // the palette colour the information names; null: none
    };
    // "i" and "Ho" reuse glyphs made in red; "i" has one glyph, whose fill once took the key the first glyph's colour
    // was named under.
    std::vector<Row> const rows{{u"Hi", kExportTextRed, "Red"},
                                {u"i", kExportTextInk, "Ink"},
                                {u"Ho", kExportTextInk, "Ink"},
                                {u"Sky", kExportTextSky, "Sky"}};
    flaFrame& frame = NewFrame();
    int depth = 1;
    for (Row const& row : rows)
        ASSERT_EQ(Export(frame, depth, Entry(row.text, row.colour, false)), 1);
    std::vector<flaTextGeometry*> const written = ExportTextTexts(m_movie);
    ASSERT_EQ(written.size(), rows.size());
    flaPalette const& information = *m_movie.GetPaletteInformation();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        flaPalette::Colour const* const named = information.GetColourInformation(written[index]->GetColourKey(0));
        if (!rows[index].name) {
            EXPECT_EQ(named, nullptr) << "text " << index;
            continue;
        }
        ASSERT_NE(named, nullptr) << "text " << index;
        EXPECT_EQ(named->colourId, rows[index].colour);
        EXPECT_EQ(named->colourName, UT_String(rows[index].name));
        EXPECT_EQ(named->GetPaletteName(), UT_String("Main"));
    }

    flaMovie read;
    ReadBack(read);
    FL_FlashImportPalette importer(read, m_palettes, UT_String("Texts"));
    std::vector<flaTextGeometry*> const texts = ExportTextTexts(read);
    ASSERT_EQ(texts.size(), rows.size());
    std::vector<CM_ColorId_t> back;
    for (flaTextGeometry* const text : texts) {
        text->BuildBloated(read);
        flaGlyphGeometry const& drawing = *text->getDrawing();
        importer.ImportShape(drawing);
        std::set<CM_ColorId_t> ids;
        for (std::size_t part = 0; part < drawing.GetPartCount(); ++part)
            for (auto const& stroke : drawing.GetPart(part)->GetStrokes())
                ids.insert(importer.ConvertColor(stroke.GetStyle().GetFill1(), VS_Matrix())->GetColorID());
        importer.ClearTemporaryMap();
        ASSERT_EQ(ids.size(), 1u) << "every glyph of a text in one colour";
        back.push_back(*ids.begin());
    }
    std::vector<CM_ColorId_t> newPalettes;
    std::vector<CM_ColorId_t> addedColours;
    importer.FinalizeImport(newPalettes, addedColours);
    for (std::size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(back[index].Value(), rows[index].colour) << "text " << index;
    EXPECT_EQ(m_palettes.GetPalette(std::size_t{0})->GetColorCount(), 3u) << "Main gained no colour";
    EXPECT_TRUE(addedColours.empty());
    EXPECT_TRUE(newPalettes.empty());
}

TEST_F(ExportTextTest, GlyphOutlinesReadBackAsFreeTypeDrawsThemInA1024UnitEm)
{
    // DejaVu has 2048 units per em and quadratic outlines, FreeSans 1000 and cubic ones.
    struct Case
    {
        ExportTextFormat format;
        char const* file;
    };
    std::vector<Case> const cases{
        {{"DejaVu Sans", 24, false, false, false}, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {{"DejaVu Sans", 24, true, false, false}, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {{"FreeSans", 36, false, false, false}, "/usr/share/fonts/opentype/freefont/FreeSans.otf"},
        {{"FreeSans", 12, false, true, false}, "/usr/share/fonts/opentype/freefont/FreeSansOblique.otf"},
    };
    std::u16string const characters = u"gOA";
    for (Case const& c : cases) {
        flaFrame& frame = NewFrame();
        int depth = 1;
        ASSERT_EQ(Export(frame, depth, Entry(characters, kExportTextRed, false, c.format)), 1);
    }
    flaMovie read;
    ReadBack(read);
    std::vector<flaTextGeometry*> const texts = ExportTextTexts(read);
    ASSERT_EQ(texts.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].file);
        texts[index]->BuildBloated(read);
        ASSERT_FALSE(texts[index]->GetRecords().empty());
        flaFont const* const font = read.getBloatedFont(texts[index]->GetRecords()[0].fontId);
        ASSERT_NE(font, nullptr);
        for (char16_t const code : characters) {
            flaGlyphGeometry const* const glyph = font->getGlyph(code);
            ASSERT_NE(glyph, nullptr) << static_cast<char>(code);
            ExportTextBox const ours = ExportTextGlyphBox(*glyph);
            ExportTextBox const reference = ExportTextFreeTypeBox(cases[index].file, code);
            EXPECT_NEAR(ours.xmin, reference.xmin, 1.0) << static_cast<char>(code) << ours << reference;
            EXPECT_NEAR(ours.xmax, reference.xmax, 1.0) << static_cast<char>(code) << ours << reference;
            EXPECT_NEAR(ours.ymin, reference.ymin, 1.0) << static_cast<char>(code) << ours << reference;
            EXPECT_NEAR(ours.ymax, reference.ymax, 1.0) << static_cast<char>(code) << ours << reference;
        }
    }
}

TEST_F(ExportTextTest, AdvancesAndKerningAreTheFontServicesInMovieUnits)
{
    ExportTextFormat kerned;
    kerned.kerning = true;
    std::u16string const characters = u"AVAToW";
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Entry(characters, kExportTextRed, false, kerned)), 1);
    unsigned const id = TextTestSupport::FontId("DejaVu Sans");
    flaFont const* const font = m_movie.getFont(ExportTextAt(frame, 1)->getFontId());
    ASSERT_NE(font, nullptr);

    // 1/64 point at the 72-point design size, 11.58 model units per point.
    double const perUnitOfSize = 11.58 / (64.0 * 72.0);
    double const glyphScale = 24 * 0.0012558674125514402;
    std::vector<double> expected;
    bool kernedPair = false;
    unsigned short previous = 0;
    for (std::size_t position = 0; position < characters.size(); ++position) {
        unsigned short const code = characters[position];
        FontManager::GlyphInfo info;
        ASSERT_EQ(FontManager::getGlyphInfo(id, FontManager::fsRegular, code, info), 0u);
        float advance = 0.0f;
        ASSERT_EQ(font->getAdvance(code, advance, 1.0f), 1);
        EXPECT_NEAR(advance, info.m_advance * perUnitOfSize, 1e-6) << static_cast<char>(code);
        std::int32_t kx = 0;
        std::int32_t ky = 0;
        FontManager::getKerning(id, FontManager::fsRegular, previous, code, 24.0f, kx, ky);
        // The first character has no pair: whatever the service says of (0, A) is not written.
        int const kerning = position == 0 ? 0 : static_cast<int>(2.0 * kx * glyphScale);
        kernedPair = kernedPair || kerning != 0;
        if (position > 0)
            expected.back() += kerning;
        expected.push_back(info.m_advance * perUnitOfSize * 24);
        previous = code;
    }
    ASSERT_TRUE(kernedPair) << "the pinned DejaVu Sans kerns A and V";

    flaMovie read;
    ReadBack(read);
    std::vector<flaTextGeometry*> const texts = ExportTextTexts(read);
    ASSERT_EQ(texts.size(), 1u);
    texts[0]->BuildBloated(read);
    ASSERT_EQ(texts[0]->GetRecords().size(), 1u);
    auto const& entries = texts[0]->GetRecords()[0].entries;
    ASSERT_EQ(entries.size(), characters.size());
    for (std::size_t position = 0; position < entries.size(); ++position)
        EXPECT_NEAR(entries[position].advance, kExportTextWidth / 500.0 * expected[position], 1.0) << "at " << position;
}

TEST_F(ExportTextTest, AStyleTheFontLacksIsReportedForEachNewRunAndGlyphAndDrawnInTheStyleItHas)
{
    // The pinned DejaVu Sans ExtraLight has a regular face only.
    ExportTextFormat italic;
    italic.family = "DejaVu Sans extralight";
    italic.italic = true;
    ExportTextFormat bold;
    bold.family = italic.family;
    bold.bold = true;
    AS_DopeSheetDrawingObj* const slanted = Entry(u"aba", kExportTextRed, false, italic);
    AS_DopeSheetDrawingObj* const heavy = Entry(u"aba", kExportTextRed, false, bold);
    std::string const line = "Font DejaVu Sans extralight, style 2 not available\n";
    struct Step
    {
        AS_DopeSheetDrawingObj* drawing;
        std::size_t lines;
    };
    // The first export: once for the run and once for each of its two new glyphs; then the run is reused.
    for (Step const& step : {Step{slanted, 3}, Step{slanted, 0}, Step{heavy, 0}}) {
        int depth = 1;
        flaFrame& frame = NewFrame();
        ::testing::internal::CaptureStderr();
        int const exported = Export(frame, depth, step.drawing);
        std::string const output = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(exported, 1);
        EXPECT_EQ(ExportTextCount(output, line), step.lines) << output;
    }
    flaTextGeometry const* const text = ExportTextAt(*m_movie.GetFrame(0), 1);
    ASSERT_NE(text, nullptr);
    flaFont const* const font = m_movie.getFont(text->getFontId());
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getGlyph(u'a'), nullptr);
    ExportTextBox const ours = ExportTextGlyphBox(*font->getGlyph(u'a'));
    // The glyph is drawn in the face the font service chose instead.
    FontManager::FontStyle_ chosen = FontManager::fsItalic;
    FontManager::fixFontStyle(TextTestSupport::FontId("DejaVu Sans extralight"), chosen);
    ASSERT_EQ(chosen, FontManager::fsRegular);
    ExportTextBox const face =
        ExportTextFreeTypeBox("/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf", u'a');
    EXPECT_NEAR(ours.xmin, face.xmin, 1.0) << ours << face;
    EXPECT_NEAR(ours.xmax, face.xmax, 1.0) << ours << face;
    EXPECT_NEAR(ours.ymin, face.ymin, 1.0) << ours << face;
}
