// SWF import of a whole movie: 2000 frames of 50 shapes that all move, turn and fade in every frame, written by our
// SWF writer, read and built into a scene (drawing levels and their clones, cells, one peg per shape with a path and
// functions of 2000 keys, colour-transform effect levels, palettes), beside swf-parser on Node.js parsing the same
// file (its time measured inside Node). Budget: 10 s for the import.
#include "document/flash/FL_FlashImport.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include "RatioReporter.h"
#include "SwfParserYardstick.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kImportFrames = 2000;
constexpr int kImportShapes = 50;
constexpr int kImportWidth = 800;

SwfMovieFile& ImportMovie()
{
    static SwfMovieFile file = [] {
        SwfMovieFile made;
        flaMovie movie;
        movie.SetFrameSize(kImportWidth, 600);
        movie.SetFrameRate(24);
        movie.CreateFrames(kImportFrames);
        for (int index = 0; index < kImportShapes; ++index) {
            auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
            flaSubGeometry* const part = shape->AddChildGeometry();
            flaColor* const fill = part->CreateSolidColour(flaRGBA(std::uint8_t(5 * index), 90, 200, 255), 0);
            float const side = 0.02f + 0.001f * float(index);
            part->AddStroke(std::make_unique<flaStroke>(flaStroke{{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}}),
                            std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
            for (int frame = 0; frame < kImportFrames; ++frame) {
                double const turn = 0.01 * frame + index;
                auto const c = static_cast<float>(std::cos(turn));
                auto const s = static_cast<float>(std::sin(turn));
                flaCharacterInfo placement(shape.get(), 1 + index,
                                           flaMatrix(c, s, -s, c, 0.5f + 0.3f * c, 0.375f + 0.2f * s), -1);
                placement.SetColorTransform(
                    flaColorXForm(256, 256, 256, std::int16_t(128 + (frame + index) % 128), 0, 0, 0, 0));
                movie.GetFrame(frame)->PlaceNewCharacterInFrame(placement);
            }
            movie.AddNewCharacter(std::move(shape));
        }
        WriteSwfMovieFile(made, movie, kImportWidth);
        return made;
    }();
    return file;
}

void BM_ImportMovie(benchmark::State& state)
{
    SwfMovieFile const& file = ImportMovie();
    std::vector<char> const bytes(file.bytes.begin(), file.bytes.end());
    std::size_t levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<CAnimationSetObj>();
        project->InitializeEmptyAnim(UT_String());
        UT_RecordingMessageHandler quiet;
        UT_MsgHandlerSetter const silent(&quiet);
        state.ResumeTiming();
        FL_FlashImport driver(UT_String("Bench"), *project->GetDopeSheetAt(0), nullptr);
        std::unique_ptr<flaMovie> movie(driver.ReadMovie(PL_FileSpec(), bytes.data(), unsigned(bytes.size())));
        std::vector<DopeSheetLevelId> made;
        std::vector<CM_ColorId_t> palettes;
        std::vector<CM_ColorId_t> colours;
        UT_String report;
        if (!movie || !driver.BuildLevels(*movie, made, palettes, colours, report)) {
            state.SkipWithError("the movie did not import");
            break;
        }
        levels = made.size();
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["levels"] = double(levels);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}

void BM_SwfParserOnNode(benchmark::State& state)
{
    RunSwfParserOnNode(state, ImportMovie());
}

BENCHMARK(BM_ImportMovie)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SwfParserOnNode)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const imported = reporter.TimeOf("BM_ImportMovie/iterations:1");
        PrintRatio("importing 2000 frames of 50 moving shapes", imported, "swf-parser",
                   reporter.TimeOf("BM_SwfParserOnNode/iterations:1/manual_time"));
        if (imported > 0)
            std::printf("import: %.0f ms (budget: 10000 ms)\n", imported);
    });
}
