// Reading a movie of about 20 MB made by our writer (shapes of straight and curved edges placed over many frames) and
// expanding every shape, beside swf-parser on Node.js parsing the same file in the same run (its time measured
// inside Node, without the start of the process). Prints how many times swf-parser's time ours takes; the budget is
// at most 0.5.
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"

#include "RatioReporter.h"
#include "SwfParserYardstick.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

// Measures reading a large SWF file and expanding its shapes against a parser run on Node.js.
// TheFixture makes the movie in memory and writes it out once, on first use, and both benchmarks
// then work on those same bytes. The numbers below set the load: 1200 * 80 * 50 gives 4.8 million
// edges, half of them straight. main divides the two measured times.
constexpr int kShapes = 1200;
constexpr int kStrokesPerShape = 80;
constexpr int kEdgesPerStroke = 50;
constexpr int kFrames = 200;

SwfMovieFile& TheFixture()
{
    static SwfMovieFile fixture = [] {
        SwfMovieFile f;
        std::mt19937 random(8);
        std::uniform_real_distribution<float> place(0, 1);
        std::uniform_real_distribution<float> step(-0.01f, 0.01f);
        flaMovie movie;
        movie.SetFrameSize(550, 400);
        movie.CreateFrames(kFrames);
        std::vector<flaGeometry*> shapes;
        for (int index = 0; index < kShapes; ++index) {
            auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
            flaSubGeometry* const part = shape->AddChildGeometry();
            flaColor* const fill = part->CreateSolidColour(flaRGBA(static_cast<std::uint8_t>(index), 80, 160, 255), 0);
            flaColor* const line = part->CreateLineColour(0.002f, flaRGBA(0, 0, 0, 255), 0);
            for (int strokeIndex = 0; strokeIndex < kStrokesPerShape; ++strokeIndex) {
                bool const straight = strokeIndex % 2 == 0;
                auto stroke = std::make_unique<flaStroke>();
                flaPoint at(place(random), place(random));
                stroke->push_back(at);
                for (int edge = 0; edge < kEdgesPerStroke; ++edge) {
                    flaPoint const next(at.x + step(random), at.y + step(random));
                    if (!straight) {
                        // A curved stroke is a chain of start, control and end points. The first
                        // start was pushed before the loop, so from the second edge on it is
                        // repeated here: 150 points in all, against 51 for a straight stroke.
                        if (edge > 0)
                            stroke->push_back(at);
                        stroke->emplace_back(at.x + step(random), at.y + step(random));
                    }
                    stroke->push_back(next);
                    at = next;
                }
                part->AddStroke(std::move(stroke), std::make_unique<flaStyle>(straight, fill, nullptr, line));
            }
            // Keeps a plain pointer for the placements below; the movie takes over ownership in
            // the next line, so these pointers must not outlive it.
            shapes.push_back(shape.get());
            movie.AddNewCharacter(std::move(shape));
        }
        // The steps of 13 keep the 20 shapes of a frame different, and together with the steps of
        // 7 they reach all 1200 shapes. Frame 199 at depth 20 shows shape 1653 % 1200 = 453. The
        // placement also shifts a little to the right from frame to frame.
        for (int index = 0; index < kFrames; ++index)
            for (int depth = 1; depth <= 20; ++depth)
                movie.GetFrame(index)->PlaceNewCharacterInFrame(
                    flaCharacterInfo(shapes[static_cast<std::size_t>((index * 7 + depth * 13) % kShapes)], depth,
                                     flaMatrix(1, 0, 0, 1, 0.001f * static_cast<float>(index), 0), -1));
        WriteSwfMovieFile(f, movie, 550);
        return f;
    }();
    return fixture;
}

void BM_ReadAndExpandMovie(benchmark::State& state)
{
    std::vector<std::uint8_t> const& bytes = TheFixture().bytes;
    for (auto _ : state) {
        flaMovie movie;
        if (!movie.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr))
            state.SkipWithError("the movie was refused");
        std::size_t parts = 0;
        for (std::size_t index = 0; index < movie.GetCharacterCount(); ++index) {
            // Characters of other kinds fail the cast and are passed over, as they have nothing to
            // expand here.
            if (auto* const shape = dynamic_cast<flaGeometry*>(movie.GetCharacterAt(index))) {
                shape->BuildBloated();
                parts += shape->GetPartCount();
                shape->DestroyBloated();
            }
        }
        // Keeps the part count in use, so that the compiler cannot drop the work that leads to it.
        benchmark::DoNotOptimize(parts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_SwfParserOnNode(benchmark::State& state)
{
    RunSwfParserOnNode(state, TheFixture());
}

// The iteration counts and the manual time end up in the names that main looks up, so a change
// here needs the same change there.
BENCHMARK(BM_ReadAndExpandMovie)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SwfParserOnNode)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const parser = reporter.TimeOf("BM_SwfParserOnNode/iterations:3/manual_time");
        // Without a time for the parser there is nothing to divide by, so no ratio is printed.
        // With one, 100 ms against 400 ms would print 0.250.
        if (parser <= 0)
            return;
        std::printf("%zu bytes. Reading and expanding take %.3f times swf-parser's parse (budget: 0.5)\n",
                    TheFixture().bytes.size(), reporter.TimeOf("BM_ReadAndExpandMovie/iterations:3") / parser);
    });
}
