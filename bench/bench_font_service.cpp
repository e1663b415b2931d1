// The font service serving what text layout asks for 2000 characters of DejaVu Sans: each character's outline
// (walked record by record), its box and its advance, and the kerning of each pair with its predecessor. Cold, a new
// service meets every character for the first time (the font list is read before the clock starts); cached, the
// same service serves them again. The yardstick is FreeType and HarfBuzz doing the same in this program: loading
// and decomposing each glyph unhinted with its control box, and shaping each pair.
#include "RatioReporter.h"

#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/font/FontManager.h"
#include "graphics/font/FontManagerWrap.h"
#include "graphics/vector/GR_Box2d.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kCharacters = 2000;
// Used by the yardstick alone; the service finds the font by its family name in SansId.
constexpr char kFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u16string Text()
{
    // The phrase is 70 characters long, so the loop appends it 29 times to reach 2030 and the
    // resize cuts that to 2000. All distinct characters occur in the first 70, so even a cold pass
    // mostly meets characters it has already asked for. Pairs such as AV, To and Wa are ones that
    // fonts commonly kern.
    const std::u16string words = u"The quick brown fox jumps over the lazy dog, AVATAR To Wa 0123456789! ";
    std::u16string text;
    while (text.size() < kCharacters)
        text += words;
    text.resize(kCharacters);
    return text;
}

// What layout asks of the service for the text; answers a sum so that nothing is optimised away.
long Serve(const std::u16string& text, unsigned font)
{
    long sum = 0;
    // Zero means there is no predecessor yet, so 2000 characters give 1999 kerning requests.
    char16_t previous = 0;
    for (char16_t c : text) {
        // The box enters the sum only when the call returns 0.
        GR_Box2d box;
        if (FontManager::getCharBox(font, FontManager::fsRegular, c, box) == 0)
            sum += long(box.GetMax().x);
        FM_const_StrokeIterator it;
        FM_const_StrokeIterator end;
        FontManager::getChar(font, FontManager::fsRegular, c, it, end);
        // Each record is filled into the iterator at its current position before its x is read, so
        // the walk touches the whole outline instead of just fetching its range.
        for (; !(it == end); ++it) {
            it.fillBuf(it.getPosition());
            sum += it.getX(0);
        }
        FontManager::GlyphInfo info;
        FontManager::getGlyphInfo(font, FontManager::fsRegular, c, info);
        sum += info.m_advance;
        if (previous) {
            int32_t h = 0;
            int32_t v = 0;
            FontManager::getKerning(font, FontManager::fsRegular, previous, c, 72.0f, h, v);
            sum += h;
        }
        previous = c;
    }
    return sum;
}

// Both benchmarks put their own service into the instance hook before calling this, and they do so
// off the clock.
unsigned SansId()
{
    unsigned id = 0;
    FontManager::getDicoIndex(UT_String("DejaVu Sans"), id);
    return id;
}

void BM_ServiceCold(benchmark::State& state)
{
    const std::u16string text = Text();
    for (auto _ : state) {
        // Building the service and looking up the font happen with the clock stopped, leaving just
        // the first pass over the text in the measured time.
        state.PauseTiming();
        auto service = std::make_unique<FontManagerWrap>();
        UT_Hook<FontManagerWrap*>::ScopedOverride use(FontManagerWrap::InstanceHook(), service.get());
        const unsigned font = SansId();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Serve(text, font));
        // Destroying the service is kept off the clock too. Timing has to resume before the
        // iteration ends, because the next one begins with PauseTiming, which needs a running
        // clock.
        state.PauseTiming();
        service.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServiceCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ServiceCached(benchmark::State& state)
{
    const std::u16string text = Text();
    FontManagerWrap service;
    // Declared after the service, so the override ends before the service is destroyed.
    UT_Hook<FontManagerWrap*>::ScopedOverride use(FontManagerWrap::InstanceHook(), &service);
    const unsigned font = SansId();
    // An untimed pass that meets every character and pair once, so the loop below measures repeat
    // requests only.
    Serve(text, font);
    for (auto _ : state)
        benchmark::DoNotOptimize(Serve(text, font));
}
BENCHMARK(BM_ServiceCached)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four callbacks add the x of each segment's end point to the sum passed as user data.
// Returning 0 tells FreeType to go on; another value would stop the decomposition.
int MoveTo(const FT_Vector* to, void* user)
{
    *static_cast<long*>(user) += to->x;
    return 0;
}
int LineTo(const FT_Vector* to, void* user)
{
    *static_cast<long*>(user) += to->x;
    return 0;
}
int ConicTo(const FT_Vector*, const FT_Vector* to, void* user)
{
    *static_cast<long*>(user) += to->x;
    return 0;
}
int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user)
{
    *static_cast<long*>(user) += to->x;
    return 0;
}

void BM_FreeTypeAndHarfBuzz(benchmark::State& state)
{
    const std::u16string text = Text();
    // The two zeros are the shift and delta, so the coordinates arrive unchanged.
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    for (auto _ : state) {
        // The face is opened and closed within each iteration, so the yardstick carries no loaded
        // glyphs over and its time includes opening the font.
        FT_Face face = nullptr;
        if (FT_New_Face(library, kFace, 0, &face) != 0) {
            state.SkipWithError("DejaVu Sans is missing");
            break;
        }
        // Sizes are in 64ths of a point, so 72 * 64 = 4608 is 72 points; at 72 dpi that makes an
        // em of 72 pixels. The HarfBuzz scale below uses the same 4608, which puts both libraries
        // in the same units.
        FT_Set_Char_Size(face, 0, 72 * 64, 72, 72);
        hb_blob_t* blob = hb_blob_create_from_file(kFace);
        hb_face_t* hbFace = hb_face_create(blob, 0);
        hb_font_t* font = hb_font_create(hbFace);
        hb_font_set_scale(font, 72 * 64, 72 * 64);
        long sum = 0;
        char16_t previous = 0;
        for (char16_t c : text) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_BBox box;
            // The control box encloses the control points as well as the curve, so it can be
            // larger than the exact bounds but needs no search for extrema.
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &sum);
            // The box is in 26.6 and the linear advance in 16.16 fixed point. Adding them is
            // harmless because the sum only keeps the work from being optimised away.
            sum += box.xMax + face->glyph->linearHoriAdvance;
            if (previous) {
                hb_buffer_t* buffer = hb_buffer_create();
                const uint16_t pair[2] = {previous, c};
                hb_buffer_add_utf16(buffer, pair, 2, 0, 2);
                // Shaping needs a direction and script, which are guessed here from the two
                // characters.
                hb_buffer_guess_segment_properties(buffer);
                hb_shape(font, buffer, nullptr, 0);
                // Where the font kerns the pair, the first glyph's advance normally includes the
                // adjustment, so no separate kerning call is made.
                sum += hb_buffer_get_glyph_positions(buffer, nullptr)[0].x_advance;
                hb_buffer_destroy(buffer);
            }
            previous = c;
        }
        benchmark::DoNotOptimize(sum);
        // The font holds a reference to its face and the face one to its blob, so these calls drop
        // this function's own references.
        hb_font_destroy(font);
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeAndHarfBuzz)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // The suffix comes from UseRealTime on the registrations; the names must match them
        // exactly.
        const double cold = times.TimeOf("BM_ServiceCold/real_time");
        const double cached = times.TimeOf("BM_ServiceCached/real_time");
        const double yardstick = times.TimeOf("BM_FreeTypeAndHarfBuzz/real_time");
        if (yardstick > 0 && cold > 0)
            std::printf("%d characters, cold: %.3f ms, FreeType and HarfBuzz %.3f ms, ratio %.2f\n", kCharacters, cold,
                        yardstick, cold / yardstick);
        // The cached pass is divided by the same yardstick, which loads everything anew: 1 ms
        // against 20 ms prints 0.050. It measures the gain from keeping glyphs, not like against
        // like.
        if (yardstick > 0 && cached > 0)
            std::printf("%d characters, cached: %.3f ms, ratio %.3f\n", kCharacters, cached, cached / yardstick);
    });
}
