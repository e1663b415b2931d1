// SWF import of shapes and the master frame. (1) A movie of 5000 shapes of 50 edges each (straight and quadratic
// outlines, filled and lined) read, every shape expanded and converted into a vector drawing with its colours in a
// palette, beside swf-parser on Node.js parsing the same file (its time measured inside Node). (2) The master frame
// of 20000 frames of 50 objects by per-position counting, beside the pairwise scoring of every candidate against
// every other; both must choose the same master, and the budget of the counting is 50 ms.
#include "document/flash/FL_FlashImportCharacter.h"
#include "document/flash/FL_FlashImportPalette.h"
#include "document/flash/FL_FrameDepth.h"
#include "document/flash/support/FrameDepthReference.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/VS_Matrix.h"

#include "RatioReporter.h"
#include "SwfParserYardstick.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace {

// Two independent measurements share this program. For the shapes, TheMovie builds one SWF file on
// first use; BM_ImportShapes reads it, expands each shape and converts it into a drawing, while
// the Node.js benchmark parses the same bytes. For the master frame, Candidates builds one set of
// stacking orders that both the counting and the pairwise search work on. Each search leaves its
// result in a global, so that main can compare the two after the runs.
constexpr int kShapes = 5000;
constexpr int kEdges = 50;
// Must divide kShapes evenly: 5000 / 100 gives 50 frames for indices 0 to 49, while a 5001st shape
// would ask for frame 50, which does not exist.
constexpr int kShapesPerFrame = 100;
constexpr int kMasterFrames = 20000;
constexpr int kMasterObjects = 50;

// A closed outline of kEdges edges around a centre: a polygon, or a chain of quadratic triples.
std::unique_ptr<flaStroke> Outline(std::mt19937& random, bool straight)
{
    std::uniform_real_distribution<float> centre(0.1f, 0.9f);
    std::uniform_real_distribution<float> radius(0.02f, 0.03f);
    float const cx = centre(random);
    float const cy = centre(random);
    auto at = [&](double turn, float r) {
        return flaPoint(cx + r * static_cast<float>(std::cos(turn)), cy + r * static_cast<float>(std::sin(turn)));
    };
    auto stroke = std::make_unique<flaStroke>();
    double const step = 2 * std::numbers::pi / kEdges;
    std::vector<float> radii;
    for (int edge = 0; edge < kEdges; ++edge)
        radii.push_back(radius(random));
    // Repeats the first radius as number 50, so that the last edge ends on the radius where the
    // first one began and the outline closes.
    radii.push_back(radii.front());
    for (int edge = 0; edge < kEdges; ++edge) {
        if (straight) {
            stroke->push_back(at(edge * step, radii[edge]));
        } else {
            stroke->push_back(at(edge * step, radii[edge]));
            // A curved edge is stored as start, control and end point, so 50 edges give 150 points
            // and each inner corner appears twice. The control point sits half a step on, 2
            // percent outside the mean radius: 0.02 and 0.03 give 0.0255.
            stroke->push_back(at((edge + 0.5) * step, 0.5f * (radii[edge] + radii[edge + 1]) * 1.02f));
            stroke->push_back(at((edge + 1) * step, radii[edge + 1]));
        }
    }
    // A polygon stores its corners once, so it needs the first point again to close: 51 points for
    // 50 edges. The curved chain already ends at its start.
    if (straight)
        stroke->push_back(stroke->front());
    return stroke;
}

SwfMovieFile& TheMovie()
{
    static SwfMovieFile fixture = [] {
        SwfMovieFile f;
        // A fixed seed, so that repeated runs of the same build measure the same outlines.
        std::mt19937 random(21);
        flaMovie movie;
        movie.SetFrameSize(550, 400);
        // The writer writes a shape where it is first shown: a hundred shapes a frame.
        movie.CreateFrames(kShapes / kShapesPerFrame);
        for (int index = 0; index < kShapes; ++index) {
            auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
            flaSubGeometry* const part = shape->AddChildGeometry();
            // The cast wraps at 256, so the 5000 shapes share 256 fill colours: shape 300 gets red
            // 44.
            flaColor* const fill = part->CreateSolidColour(flaRGBA(static_cast<std::uint8_t>(index), 80, 160, 255), 0);
            flaColor* const line = part->CreateLineColour(0.002f, flaRGBA(0, 0, 0, 255), 0);
            bool const straight = index % 2 == 0;
            // The same flag picks the point layout and is passed to the style; the two must agree,
            // or triples would be taken for polygon corners or the reverse.
            part->AddStroke(Outline(random, straight), std::make_unique<flaStyle>(straight, fill, nullptr, line));
            // Shape 250 goes to frame 2 at depth 51, so no two shapes of a frame share a depth.
            movie.GetFrame(index / kShapesPerFrame)
                ->PlaceNewCharacterInFrame(flaCharacterInfo(shape.get(), 1 + index % kShapesPerFrame, flaMatrix(), -1));
            // Last use of the shape: the move leaves the local pointer null, so the placement
            // above has to come first. The object itself stays where it is.
            movie.AddNewCharacter(std::move(shape));
        }
        WriteSwfMovieFile(f, movie, 550);
        return f;
    }();
    return fixture;
}

void BM_ImportShapes(benchmark::State& state)
{
    std::vector<std::uint8_t> const& bytes = TheMovie().bytes;
    VS_Matrix matrix;
    // Scales the movie's small coordinates up by 5000 and turns y over, since SWF's y axis points
    // down.
    matrix.Scale(5000.0f, -5000.0f, 0.0f);
    for (auto _ : state) {
        flaMovie movie;
        if (!movie.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr))
            state.SkipWithError("the movie was refused");
        // New palettes in each iteration, so that making the colours is part of the measured work
        // every time.
        CM_PaletteList palettes(false);
        FL_FlashImportPalette colours(movie, palettes, UT_String("Bench"));
        std::size_t strokes = 0;
        for (std::size_t index = 0; index < movie.GetCharacterCount(); ++index) {
            auto* const shape = dynamic_cast<flaGeometry*>(movie.GetCharacterAt(index));
            if (!shape)
                continue;
            // The expanded form is built just before the conversion and dropped right after it, so
            // the expanded forms of 5000 shapes do not pile up in memory.
            shape->BuildBloated();
            std::unique_ptr<GR_VectorDrawingObj> const drawing(
                FL_FlashImportCharacter::CreateDrawing(*shape, colours, matrix));
            strokes += drawing->GetPathStore().size();
            shape->DestroyBloated();
        }
        state.counters["strokes"] = static_cast<double>(strokes);
    }
}

void BM_SwfParserOnNode(benchmark::State& state)
{
    RunSwfParserOnNode(state, TheMovie());
}

// Frames that mostly show one stacking order, a few objects swapped in each.
std::vector<std::vector<unsigned int>> const& Candidates()
{
    static std::vector<std::vector<unsigned int>> const frames = [] {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> position(0, kMasterObjects - 1);
        std::vector<std::vector<unsigned int>> all(kMasterFrames);
        // Starts from ids 100 to 149 in order and makes six swaps. A swap touches at most two
        // positions, and none if it draws the same one twice, so at least 38 of the 50 objects
        // keep their place.
        for (auto& order : all) {
            for (int object = 0; object < kMasterObjects; ++object)
                order.push_back(static_cast<unsigned int>(100 + object));
            for (int swap = 0; swap < 6; ++swap)
                std::swap(order[static_cast<std::size_t>(position(random))],
                          order[static_cast<std::size_t>(position(random))]);
        }
        return all;
    }();
    return frames;
}

// Results of the last iteration of the two searches; one stays empty if its benchmark did not run.
std::vector<unsigned int> g_countedMaster;
std::vector<unsigned int> g_pairwiseMaster;

void BM_MasterFrameCounted(benchmark::State& state)
{
    auto const& frames = Candidates();
    for (auto _ : state) {
        std::vector<unsigned int> master;
        FindMasterFrame(master, frames);
        g_countedMaster = master;
    }
}

void BM_MasterFramePairwise(benchmark::State& state)
{
    auto const& frames = Candidates();
    for (auto _ : state) {
        std::vector<unsigned int> master;
        PairwiseMasterFrame(master, frames);
        g_pairwiseMaster = master;
    }
}

BENCHMARK(BM_ImportShapes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SwfParserOnNode)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_MasterFrameCounted)->Unit(benchmark::kMillisecond)->Iterations(5);
// One iteration, because 20000 candidates make about 200 million pairs of 50 positions each.
BENCHMARK(BM_MasterFramePairwise)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        PrintRatio("expanding and converting 5000 shapes", reporter.TimeOf("BM_ImportShapes/iterations:3"),
                   "swf-parser", reporter.TimeOf("BM_SwfParserOnNode/iterations:3/manual_time"));
        double const counted = reporter.TimeOf("BM_MasterFrameCounted/iterations:5");
        PrintRatio("master frame of 20000 frames", counted, "pairwise",
                   reporter.TimeOf("BM_MasterFramePairwise/iterations:1"));
        // Compares the masters just when both searches have run; an empty one would otherwise show
        // up as a difference.
        if (!g_countedMaster.empty() && !g_pairwiseMaster.empty())
            std::printf("same master: %s\n", g_countedMaster == g_pairwiseMaster ? "yes" : "NO");
        if (counted > 0)
            std::printf("master frame: %.2f ms (budget: 50 ms)\n", counted);
    });
}
