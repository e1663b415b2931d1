// SWF import of a whole movie: 2000 frames of 50 shapes that all move, turn and fade in every frame, written by our
// SWF writer, read and built into a scene (drawing levels and their clones, cells, one peg per shape with a path and
// functions of 2000 keys, colour-transform effect levels, palettes), beside swf-parser on Node.js parsing the same
// file (its time measured inside Node). Budget: 10 s for the import.
//
// Two movies whose import once grew faster than their size, each at two sizes so that the growth is printed (linear:
// twice the size takes about twice the time): sprite instances placed and removed over three frames (every instance
// a level and a peg, each named in the scene), and one shape of many edges with a fill style of its own per edge.
// Budget: 0.5 s each at 256 instances and 60000 edges (a shape of 290 KB).
#include "document/flash/FL_FlashImport.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include "RatioReporter.h"
#include "SwfParserYardstick.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Instances of one sprite (a small square) placed at depths 1 to n in frame 0, removed in frame 1 and placed again,
// a little to the right, in frame 2.
std::vector<char> SpriteInstancesMovie(int instances)
{
    flaMovie movie;
    movie.SetFrameSize(kImportWidth, 600);
    movie.CreateFrames(3);
    auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(30, 140, 60, 255), 0);
    part->AddStroke(std::make_unique<flaStroke>(flaStroke{{0, 0}, {0.01f, 0}, {0.01f, 0.01f}, {0, 0.01f}, {0, 0}}),
                    std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    auto sprite = std::make_unique<flaSprite>(movie.GetNewCharacterId(), &movie);
    sprite->CreateFrames(1);
    sprite->GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(shape.get(), 1));
    for (int n = 0; n < instances; ++n)
        for (int frame : {0, 2}) {
            // Moved between the two frames: every instance gets a peg level of its own.
            flaMatrix const at(1, 0, 0, 1, float(n % 32) / 32.0f + 0.01f * float(frame), float(n / 32) / 48.0f);
            movie.GetFrame(frame)->PlaceNewCharacterInFrame(flaCharacterInfo(sprite.get(), 1 + n, at, 0));
        }
    movie.AddNewCharacter(std::move(shape));
    movie.AddNewCharacter(std::move(sprite));
    flaDump writer(kImportWidth);
    movie.DumpMovieToBuffer(writer);
    return std::vector<char>(writer.GetBuffer().begin(), writer.GetBuffer().end());
}

// One shape of small squares apart from one another, four edges each, each square filled with a fill style of its own.
std::vector<char> ManyEdgesMovie(int edges)
{
    constexpr int kColumns = 100;
    flaMovie movie;
    movie.SetFrameSize(kImportWidth, 600);
    movie.CreateFrames(1);
    auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
    flaSubGeometry* const part = shape->AddChildGeometry();
    int const squares = edges / 4;
    int const rows = (squares + kColumns - 1) / kColumns;
    float const pitch = 1.0f / kColumns;
    float const rowPitch = 0.75f / float(rows);
    // Half a pitch: no square touches another, so that the drawing needs no merging of regions.
    float const side = 0.5f * std::min(pitch, rowPitch);
    for (int square = 0; square < squares; ++square) {
        // Colours of their own: the part makes a new style for each.
        flaColor* const fill = part->CreateSolidColour(
            flaRGBA(std::uint8_t(square), std::uint8_t(square >> 8), std::uint8_t(square >> 16), 255), 0);
        float const x = pitch * float(square % kColumns);
        float const y = rowPitch * float(square / kColumns);
        part->AddStroke(
            std::make_unique<flaStroke>(flaStroke{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}),
            std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    }
    flaGeometry* const placed = shape.get();
    movie.AddNewCharacter(std::move(shape));
    movie.GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(placed, 1));
    flaDump writer(kImportWidth);
    movie.DumpMovieToBuffer(writer);
    return std::vector<char>(writer.GetBuffer().begin(), writer.GetBuffer().end());
}

// Reads and builds the movie into a fresh scene once per iteration; the levels made are counted.
void ImportOnce(benchmark::State& state, std::vector<char> const& bytes)
{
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
    state.counters["bytes"] = double(bytes.size());
}

void BM_ImportMovie(benchmark::State& state)
{
    SwfMovieFile const& file = ImportMovie();
    ImportOnce(state, std::vector<char>(file.bytes.begin(), file.bytes.end()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}

void BM_ImportSpriteInstances(benchmark::State& state)
{
    ImportOnce(state, SpriteInstancesMovie(static_cast<int>(state.range(0))));
}

void BM_ImportManyEdges(benchmark::State& state)
{
    ImportOnce(state, ManyEdgesMovie(static_cast<int>(state.range(0))));
}

void BM_SwfParserOnNode(benchmark::State& state)
{
    RunSwfParserOnNode(state, ImportMovie());
}

BENCHMARK(BM_ImportMovie)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SwfParserOnNode)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ImportSpriteInstances)->Unit(benchmark::kMillisecond)->Arg(128)->Arg(256)->Repetitions(5);
BENCHMARK(BM_ImportManyEdges)->Unit(benchmark::kMillisecond)->Arg(30000)->Arg(60000)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const imported = reporter.TimeOf("BM_ImportMovie/iterations:1");
        PrintRatio("importing 2000 frames of 50 moving shapes", imported, "swf-parser",
                   reporter.TimeOf("BM_SwfParserOnNode/iterations:1/manual_time"));
        if (imported > 0)
            std::printf("import: %.0f ms (budget: 10000 ms)\n", imported);
        // Linear growth: twice the size, about twice the time.
        PrintRatio("256 sprite instances against 128 (growth)",
                   reporter.TimeOf("BM_ImportSpriteInstances/256/repeats:5"), "128 instances",
                   reporter.TimeOf("BM_ImportSpriteInstances/128/repeats:5"));
        PrintRatio("60000 edges of own styles against 30000 (growth)",
                   reporter.TimeOf("BM_ImportManyEdges/60000/repeats:5"), "30000 edges",
                   reporter.TimeOf("BM_ImportManyEdges/30000/repeats:5"));
        std::printf("256 instances: %.0f ms, 60000 edges: %.0f ms (budget: 500 ms each)\n",
                    reporter.TimeOf("BM_ImportSpriteInstances/256/repeats:5"),
                    reporter.TimeOf("BM_ImportManyEdges/60000/repeats:5"));
    });
}
