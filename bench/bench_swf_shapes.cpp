// A shape of 200000 edges (straight runs and quadratic chains, filled and lined) written by the shape writer and
// expanded again by the shape parser, beside building the same lines and quadratics as a QPainterPath in the same
// program. Prints how many times the path's time each takes; the budget is at most 2 for both.
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaRead.h"

#include "RatioReporter.h"

#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Times three loops over the same 2000 random strokes, so the printed ratios compare equal
// geometry. Strokes() generates the points once, BuildShape() turns them into a shape, and
// ShapeTag() keeps the bytes that shape writes for BM_ExpandShape to read back. The painter path
// loop walks the raw points directly. The points and the tag are function-local statics whose cost
// falls on the first caller, so the benchmarks fetch what they need before their loops start.
constexpr int kStrokes = 2000;
constexpr int kEdgesPerStroke = 100;
constexpr std::int32_t kFrameWidth = 550;

struct StrokePoints
{
    bool straight;
    // With 100 edges a straight stroke holds 101 points, and a curved one 300: start, control and
    // end for each edge.
    std::vector<flaPoint> points; // straight: a run; curved: triples
};

std::vector<StrokePoints> const& Strokes()
{
    static std::vector<StrokePoints> const strokes = [] {
        std::vector<StrokePoints> all;
        // The fixed seed makes every run of the same build measure the same strokes.
        std::mt19937 random(4);
        std::uniform_real_distribution<float> step(-0.01f, 0.01f);
        std::uniform_real_distribution<float> place(-1, 1);
        for (int index = 0; index < kStrokes; ++index) {
            StrokePoints stroke{index % 2 == 0, {}};
            flaPoint at(place(random), place(random));
            stroke.points.push_back(at);
            for (int edge = 0; edge < kEdgesPerStroke; ++edge) {
                flaPoint const next(at.x + step(random), at.y + step(random));
                if (!stroke.straight) {
                    // The first edge's start was pushed before the loop. Later edges repeat the
                    // previous end, so that each triple is complete by itself.
                    if (edge > 0)
                        stroke.points.push_back(at);
                    stroke.points.emplace_back(at.x + step(random), at.y + step(random));
                }
                stroke.points.push_back(next);
                at = next;
            }
            all.push_back(std::move(stroke));
        }
        return all;
    }();
    return strokes;
}

std::unique_ptr<flaGeometry> BuildShape()
{
    auto shape = std::make_unique<flaGeometry>(1);
    flaSubGeometry* const part = shape->AddChildGeometry();
    // Both colours are created once and shared by all the strokes' styles.
    flaColor* const fill = part->CreateSolidColour(flaRGBA(200, 100, 0, 255), 0);
    flaColor* const line = part->CreateLineColour(0.002f, flaRGBA(0, 0, 0, 255), 0);
    for (StrokePoints const& stroke : Strokes())
        part->AddStroke(std::make_unique<flaStroke>(stroke.points.begin(), stroke.points.end()),
                        std::make_unique<flaStyle>(stroke.straight, fill, nullptr, line));
    return shape;
}

std::vector<std::uint8_t> const& ShapeTag()
{
    static std::vector<std::uint8_t> const tag = [] {
        flaDump writer(kFrameWidth);
        // The lambda returns by value, so the bytes outlive the local writer and the temporary
        // shape.
        BuildShape()->DumpCharacterInFile(writer);
        return writer.GetBuffer();
    }();
    return tag;
}

void BM_WriteShape(benchmark::State& state)
{
    auto const shape = BuildShape();
    for (auto _ : state) {
        flaDump writer(kFrameWidth);
        shape->DumpCharacterInFile(writer);
        benchmark::DoNotOptimize(writer.GetSize());
    }
}

void BM_ExpandShape(benchmark::State& state)
{
    std::vector<std::uint8_t> const& tag = ShapeTag();
    for (auto _ : state) {
        flaRead reader(static_cast<int>(tag.size()), tag.data());
        // The divisor is 550 * 20 = 11000, built from the width the writer was given; the two have
        // to change together.
        reader.SetUnitScale(1.0f / (kFrameWidth * 20));
        // The tag header and then the id must be consumed first, because the geometry constructor
        // goes on reading from where the reader stands.
        reader.GetTag();
        std::int32_t const id = reader.GetWord();
        flaGeometry shape(id, reader, true);
        shape.BuildBloated();
        benchmark::DoNotOptimize(shape.GetPart(0)->GetStrokes().size());
    }
}

void BM_PainterPath(benchmark::State& state)
{
    Strokes();
    for (auto _ : state) {
        QPainterPath path;
        for (StrokePoints const& stroke : Strokes()) {
            std::vector<flaPoint> const& points = stroke.points;
            path.moveTo(points[0].x, points[0].y);
            if (stroke.straight) {
                for (std::size_t index = 1; index < points.size(); ++index)
                    path.lineTo(points[index].x, points[index].y);
            } else {
                // Only the control and end points are used, since a triple's start equals the
                // path's current point. The last triple begins at 297 and 297 + 2 is still below
                // 300.
                for (std::size_t index = 0; index + 2 < points.size(); index += 3)
                    path.quadTo(points[index + 1].x, points[index + 1].y, points[index + 2].x, points[index + 2].y);
            }
        }
        benchmark::DoNotOptimize(path.elementCount());
    }
}

BENCHMARK(BM_WriteShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterPath)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const path = reporter.TimeOf("BM_PainterPath");
        // Without a positive path time there is nothing to divide by, so no ratio is printed.
        if (path <= 0)
            return;
        std::printf("%d edges. Writing takes %.2f and expanding %.2f times the painter path's time (budget: 2 each)\n",
                    kStrokes * kEdgesPerStroke, reporter.TimeOf("BM_WriteShape") / path,
                    reporter.TimeOf("BM_ExpandShape") / path);
    });
}
