// Inserting one stroke that crosses N strokes of a layer through an editing bracket: intersection finding, cutting,
// colour resolution and clean-up together. The layer is a comb: N upright strokes standing on a base line made of
// the N - 1 pieces between their feet, so it is planar already and has no region; the new stroke crosses every
// upright and closes N - 1 regions.
//
// The same arrangement built with CGAL's planar arrangement is the yardstick: inserting the crossing segment into an
// arrangement of the comb, with exact predicates and constructions. Its face count checks the regions of the layer.
//
// A second pair of runs inserts a short stroke that crosses one upright only, to show what the size of the layer
// costs a bracket by itself.

#include "RatioReporter.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Uprights half a unit apart, ten units tall; the crossing stroke runs at mid height beyond both ends.
constexpr double kSpacing = 0.5;
constexpr double kHeight = 10.0;

double UprightX(int i)
{
    return i * kSpacing;
}

GR_StrokeData Segment(const GR_Point2d& a, const GR_Point2d& b)
{
    GR_StrokeData data;
    data.m_path.Append(a, true);
    data.m_path.Append(b, true);
    data.m_lineStyle = GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t::FromValue(0), 1.0f);
    return data;
}

GR_StrokeData CrossingStroke(int n)
{
    return Segment(GR_Point2d(-1.0, kHeight / 2), GR_Point2d(UprightX(n - 1) + 1.0, kHeight / 2));
}

GR_StrokeData ShortStroke(int n)
{
    const double x = UprightX(n / 2) + kSpacing / 2;
    return Segment(GR_Point2d(x - kSpacing / 2 - 0.125, kHeight / 3),
                   GR_Point2d(x - kSpacing / 2 + 0.125, kHeight / 3));
}

// A drawing holding the comb in one layer, built straight into the layer (it is planar as it is).
struct Comb
{
    explicit Comb(int n) : access(nullptr)
    {
        auto node = std::make_unique<GR_LayerNode>(new GR_Layer(&drawing, GR_Layer::GeneralLayer));
        UT_NodePosition position;
        position.Append(0u);
        position.Append(0u);
        drawing.InsertNodeAt(position, *node);
        layer = node.release()->GetLayer();
        for (int i = 0; i < n; ++i) {
            GR_StrokeData upright = Segment(GR_Point2d(UprightX(i), 0.0), GR_Point2d(UprightX(i), kHeight));
            layer->Insert(upright);
            if (i + 1 < n) {
                GR_StrokeData base = Segment(GR_Point2d(UprightX(i), 0.0), GR_Point2d(UprightX(i + 1), 0.0));
                layer->Insert(base);
            }
        }
        access.SetCurrentDrawing(&drawing);
        // The grid index is built once per drawing version; a tool's first bracket pays for it, later ones do not.
        access.LoadMatrix();
    }

    void Insert(const GR_StrokeData& data)
    {
        access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        access.Insert(data, layer);
        access.EndOperations(true);
    }

    // Regions of the layer, the unbounded one included, as the arrangement counts its faces.
    int Faces() const
    {
        int faces = 1;
        for (const GR_Contour* contour : layer->GetContours())
            faces += contour->IsOutlineContour() ? 0 : 1;
        return faces;
    }

    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access;
    GR_Layer* layer = nullptr;
};

void BM_InsertCrossingStroke(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const GR_StrokeData crossing = CrossingStroke(n);
    int faces = 0;
    int strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto comb = std::make_unique<Comb>(n);
        state.ResumeTiming();
        comb->Insert(crossing);
        state.PauseTiming();
        faces = comb->Faces();
        strokes = comb->layer->GetStrokeCount();
        comb.reset();
        state.ResumeTiming();
    }
    if (faces != n)
        state.SkipWithError(
            ("the layer has " + std::to_string(faces) + " regions, expected " + std::to_string(n)).c_str());
    state.counters["faces"] = faces;
    state.counters["strokes_after"] = strokes;
}

void BM_InsertShortStroke(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const GR_StrokeData stroke = ShortStroke(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto comb = std::make_unique<Comb>(n);
        state.ResumeTiming();
        comb->Insert(stroke);
        state.PauseTiming();
        if (comb->layer->GetStrokeCount() != 2 * n + 2)
            state.SkipWithError("the short stroke did not cut one upright");
        comb.reset();
        state.ResumeTiming();
    }
}

// --- The yardstick ----------------------------------------------------------------------------------------------

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;
using CgalPoint = Traits::Point_2;
using CgalSegment = Traits::X_monotone_curve_2;

std::unique_ptr<Arrangement> CombArrangement(int n)
{
    std::vector<CgalSegment> segments;
    for (int i = 0; i < n; ++i) {
        segments.emplace_back(CgalPoint(UprightX(i), 0.0), CgalPoint(UprightX(i), kHeight));
        if (i + 1 < n)
            segments.emplace_back(CgalPoint(UprightX(i), 0.0), CgalPoint(UprightX(i + 1), 0.0));
    }
    auto arrangement = std::make_unique<Arrangement>();
    CGAL::insert_non_intersecting_curves(*arrangement, segments.begin(), segments.end());
    return arrangement;
}

void BM_CgalInsertCrossingSegment(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const CgalSegment crossing(CgalPoint(-1.0, kHeight / 2), CgalPoint(UprightX(n - 1) + 1.0, kHeight / 2));
    std::size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Arrangement> arrangement = CombArrangement(n);
        state.ResumeTiming();
        CGAL::insert(*arrangement, crossing);
        state.PauseTiming();
        faces = arrangement->number_of_faces();
        arrangement.reset();
        state.ResumeTiming();
    }
    if (faces != static_cast<std::size_t>(n))
        state.SkipWithError("the arrangement does not have n faces");
    state.counters["faces"] = static_cast<double>(faces);
}

void BM_CgalInsertShortSegment(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const GR_StrokeData stroke = ShortStroke(n);
    const GR_Point2d a = stroke.m_path.GetBoundaryPoint(0);
    const GR_Point2d b = stroke.m_path.GetBoundaryPoint(1);
    const CgalSegment segment(CgalPoint(a.x, a.y), CgalPoint(b.x, b.y));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Arrangement> arrangement = CombArrangement(n);
        state.ResumeTiming();
        CGAL::insert(*arrangement, segment);
        state.PauseTiming();
        arrangement.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_InsertCrossingStroke)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalInsertCrossingSegment)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertShortStroke)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalInsertShortSegment)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (std::string const size : {"100", "1000", "10000"}) {
            PrintRatio(size + " strokes, crossing every one", times.TimeOf("BM_InsertCrossingStroke/" + size), "CGAL",
                       times.TimeOf("BM_CgalInsertCrossingSegment/" + size));
            PrintRatio(size + " strokes, crossing one", times.TimeOf("BM_InsertShortStroke/" + size), "CGAL",
                       times.TimeOf("BM_CgalInsertShortSegment/" + size));
        }
    });
}
