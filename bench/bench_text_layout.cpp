// A justified paragraph of 2000 characters of DejaVu Sans at 24 points, 1500 units wide: laid out and turned into
// glyph strokes (the text layer's glyph drawing, made whole), and one character typed into its middle and the kept
// glyph drawing brought up to date (budget 2 ms). The yardstick is what any text system does at the least for the
// same string in this program: HarfBuzz shapes the whole paragraph and FreeType extracts every glyph's outline.
#include "RatioReporter.h"

#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/FontManager.h"
#include "graphics/text/GR_TextLayer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCharacters = 2000;
// A typed character laid out again, in milliseconds.
constexpr double kTypingBudgetMs = 2.0;
constexpr char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u16string Paragraph()
{
    const std::u16string words = u"Animators draw vector drawings, expose them in a dope sheet and move them on pegs. ";
    std::u16string text;
    while (text.size() < kCharacters)
        text += words;
    text.resize(kCharacters);
    return text;
}

void MakeParagraph(GR_TextLayer& layer)
{
    unsigned font = 0;
    FontManager::getDicoIndex(UT_String("DejaVu Sans"), font);
    layer.setFont(font);
    layer.setSize(24);
    for (char16_t c : Paragraph())
        layer.insertCharacter(static_cast<unsigned short>(c));
    layer.setAlignment(bfsJustify);
    layer.setFixedWidth(true);
    layer.setTextWidth(1500.0);
}

void BM_LayoutAndGlyphs(benchmark::State& state)
{
    GR_TextLayer layer;
    MakeParagraph(layer);
    int strokes = 0;
    for (auto _ : state) {
        // A drawing of its own: the layer's kept drawing would only be checked against the unchanged text.
        const std::unique_ptr<GR_VectorDrawingObj> drawing(layer.createDrawing(nullptr));
        strokes = drawing->GetTopLayer()->GetStrokeCount();
    }
    if (strokes < kCharacters / 2)
        state.SkipWithError("the paragraph gave too few glyph strokes");
}
BENCHMARK(BM_LayoutAndGlyphs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TypeIntoTheMiddle(benchmark::State& state)
{
    GR_TextLayer layer;
    MakeParagraph(layer);
    layer.getDrawing(nullptr);
    bool typed = false;
    for (auto _ : state) {
        // Typing and deleting alternate, so that the paragraph keeps its length.
        layer.setCursor(kCharacters / 2);
        if (typed)
            layer.deleteChar();
        else
            layer.insertCharacter(static_cast<unsigned short>('x'));
        typed = !typed;
        benchmark::DoNotOptimize(layer.getDrawing(nullptr));
    }
}
BENCHMARK(BM_TypeIntoTheMiddle)->Unit(benchmark::kMillisecond)->UseRealTime();

int Count(const FT_Vector*, void* user)
{
    ++*static_cast<long*>(user);
    return 0;
}
int CountConic(const FT_Vector*, const FT_Vector*, void* user)
{
    ++*static_cast<long*>(user);
    return 0;
}
int CountCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user)
{
    ++*static_cast<long*>(user);
    return 0;
}

void BM_HarfBuzzAndFreeType(benchmark::State& state)
{
    const std::u16string text = Paragraph();
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    if (FT_New_Face(library, kFace, 0, &face) != 0) {
        state.SkipWithError("DejaVu Sans is missing");
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Char_Size(face, 0, 72 * 64, 72, 72);
    hb_blob_t* blob = hb_blob_create_from_file(kFace);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(hbFace);
    hb_font_set_scale(font, 72 * 64, 72 * 64);
    const FT_Outline_Funcs funcs{Count, Count, CountConic, CountCubic, 0, 0};
    for (auto _ : state) {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0,
                            int(text.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        long records = 0;
        for (unsigned i = 0; i < count; ++i) {
            FT_Load_Glyph(face, infos[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &records);
        }
        benchmark::DoNotOptimize(records);
        hb_buffer_destroy(buffer);
    }
    hb_font_destroy(font);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_HarfBuzzAndFreeType)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        const double layout = times.TimeOf("BM_LayoutAndGlyphs/real_time");
        const double typing = times.TimeOf("BM_TypeIntoTheMiddle/real_time");
        const double yardstick = times.TimeOf("BM_HarfBuzzAndFreeType/real_time");
        if (yardstick > 0 && layout > 0)
            std::printf("%d characters justified: layout and glyphs %.3f ms, HarfBuzz and FreeType %.3f ms, "
                        "ratio %.2f\n",
                        kCharacters, layout, yardstick, layout / yardstick);
        if (yardstick > 0 && typing > 0)
            std::printf("one character typed and laid out again: %.3f ms, ratio %.2f; budget %.1f ms: %s\n", typing,
                        typing / yardstick, kTypingBudgetMs, typing <= kTypingBudgetMs ? "within" : "over");
    });
}
