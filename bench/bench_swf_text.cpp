// A text layer of 2000 characters of DejaVu Sans exported as an SWF text: cold, a new movie builds every glyph
// (outline, advance) and the run's record with its kerning; reused, the same exporter places the text again in a
// later frame. The yardstick is FreeType in this program loading and decomposing the outlines of the same 2000
// characters unhinted. Prints the ratios (budget: cold at most 5).
#include "RatioReporter.h"

#include "document/RegisterDocumentTypes.h"
#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/font/FontManager.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/TextTestSupport.h"
#include "graphics/text/GR_TextLayer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Measures exporting one text drawing to a movie in two states against a plain FreeType walk over
// the same string. SwfTextEntry() builds the drawing on first use and both export loops share it.
// SwfTextMovie ties a movie to its exporters, and Place() adds a frame and exports the drawing
// into it. A new SwfTextMovie in each pass gives the cold time, one kept across the passes the
// reused time. main registers the types before any benchmark can build the drawing.
constexpr int kSwfTextCharacters = 2000;
constexpr int kSwfTextWidth = 640;
constexpr int kSwfTextHeight = 480;
// The yardstick opens this file by path while the text layer asks for the font by name, so the
// comparison holds only while both lead to the same face.
constexpr char kSwfTextFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u16string SwfTextCharacters()
{
    std::u16string const words = u"The quick brown fox jumps over the lazy dog, AVATAR To Wa 0123456789! ";
    std::u16string text;
    // The phrase has 70 characters, so the loop stops after 29 copies at 2030 and the resize cuts
    // the last 30.
    while (text.size() < kSwfTextCharacters)
        text += words;
    text.resize(kSwfTextCharacters);
    return text;
}

// The drawing entry holding the text layer; cleared before main returns, while its types are still registered.
std::unique_ptr<AS_DopeSheetDrawingObj>& SwfTextEntry()
{
    // Handed out by reference so that main can reset it. A call after that reset would build a new
    // drawing.
    static std::unique_ptr<AS_DopeSheetDrawingObj> entry;
    if (!entry) {
        auto* vector = new GR_VectorDrawingObj();
        auto* layer = new GR_TextLayer;
        vector->InsertTextNodeAt(DrawingTestSupport::TopPosition(vector->GetTextRootnode()), *new GR_TextNode(layer));
        TextTestSupport::MakeText(*layer, SwfTextCharacters(), TextTestSupport::FontId("DejaVu Sans"), 24);
        entry = std::make_unique<AS_DopeSheetDrawingObj>();
        entry->SetDrawingObj(vector);
    }
    return entry;
}

// One export: a movie and its exporters.
struct SwfTextMovie
{
    // The cast makes the aspect ratio 640 / 480 = 1.333; integer division would give 1.
    SwfTextMovie()
        : reporter(nullptr), palettes(false), exportMatrix(FL_FlashExport::Get12FieldsToFlashTransformation(
                                                  static_cast<double>(kSwfTextWidth) / kSwfTextHeight)),
          bitmaps(movie, 80, exportMatrix, reporter), exporter(movie, bitmaps, &palettes, exportMatrix, reporter)
    {
        movie.SetFrameSize(kSwfTextWidth, kSwfTextHeight);
    }

    int Place()
    {
        // The new frame is the last one, so the export below goes to index 0 on the first call and
        // index 1 on the second. depth is local and starts at 1 again for each frame.
        movie.CreateFrames(1);
        int depth = 1;
        return exporter.ExportDrawing(*movie.GetFrame(movie.GetFrameCount() - 1), depth, UT_String("drawing"),
                                      SwfTextEntry().get(), flaMatrix(), 0, flaColorXForm(), 0, 1.0f, false);
    }

    // Members are initialised in this order, whatever the initialiser list says. bitmaps takes
    // movie, exportMatrix and reporter, and exporter also takes bitmaps and palettes, so those two
    // must stay last.
    flaMovie movie;
    FL_SizeReporter reporter;
    CM_PaletteList palettes;
    VS_Matrix exportMatrix;
    FL_ExportBitmap bitmaps;
    FL_ExportDrawing exporter;
};

void BM_SwfTextCold(benchmark::State& state)
{
    // Builds the shared drawing now, which keeps laying out the text layer out of the first timed
    // pass.
    SwfTextEntry();
    for (auto _ : state) {
        SwfTextMovie movie;
        if (movie.Place() != 1) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError("the text was not exported");
            break;
        }
        benchmark::DoNotOptimize(movie.movie.GetCharacterCount());
    }
}
BENCHMARK(BM_SwfTextCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwfTextReused(benchmark::State& state)
{
    SwfTextMovie movie;
    // This untimed call does the cold work. Each timed call then adds one more frame to the same
    // movie.
    movie.Place();
    for (auto _ : state)
        benchmark::DoNotOptimize(movie.Place());
}
BENCHMARK(BM_SwfTextReused)->Unit(benchmark::kMillisecond)->UseRealTime();

// Serves as both the move and the line callback. user points at the caller's sum, which gives the
// walk a result that has to be computed; returning 0 tells FreeType to go on, as any other value
// would stop the decomposition.
int SwfTextPoint(FT_Vector const* to, void* user)
{
    *static_cast<long*>(user) += to->x + to->y;
    return 0;
}
int SwfTextConic(FT_Vector const* control, FT_Vector const* to, void* user)
{
    *static_cast<long*>(user) += control->x + to->x + to->y;
    return 0;
}
int SwfTextCubic(FT_Vector const* first, FT_Vector const*, FT_Vector const* to, void* user)
{
    *static_cast<long*>(user) += first->x + to->x + to->y;
    return 0;
}

void BM_FreeTypeOutlines(benchmark::State& state)
{
    std::u16string const text = SwfTextCharacters();
    FT_Outline_Funcs const funcs{SwfTextPoint, SwfTextPoint, SwfTextConic, SwfTextCubic, 0, 0};
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    for (auto _ : state) {
        // The face is opened and closed in every pass, so its cost is part of the yardstick.
        FT_Face face = nullptr;
        if (FT_New_Face(library, kSwfTextFace, 0, &face) != 0) {
            state.SkipWithError("DejaVu Sans is missing");
            break;
        }
        // Sizes are in 1/64 point, so this is 72 points, which at 72 dpi makes an em of 72 pixels.
        // A width of 0 means the same as the height.
        FT_Set_Char_Size(face, 0, 72 * 64, 72, 72);
        long sum = 0;
        for (char16_t const c : text) {
            // The next load overwrites the glyph slot, so the outline and the advance are used
            // before moving on. Refusing bitmaps makes sure that the slot holds an outline to
            // decompose.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &sum);
            sum += face->glyph->linearHoriAdvance;
        }
        benchmark::DoNotOptimize(sum);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeOutlines)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. A value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    int const result = RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // UseRealTime() appends /real_time to the registered names, and the lookups have to
        // include it.
        double const yardstick = times.TimeOf("BM_FreeTypeOutlines/real_time");
        std::string const what = std::to_string(kSwfTextCharacters) + " characters";
        PrintRatio(what + ", cold", times.TimeOf("BM_SwfTextCold/real_time"), "FreeType", yardstick);
        PrintRatio(what + ", reused", times.TimeOf("BM_SwfTextReused/real_time"), "FreeType", yardstick);
    });
    // Left alone, the static would be destroyed after main has returned and the application object
    // is gone.
    SwfTextEntry().reset();
    return result;
}
