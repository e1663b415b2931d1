// A paint-bucket click must answer at interactive speed: the time from the click to the filled contour, on drawings
// of rooms whose walls leave small gaps for the gap closing to bridge. The hall click has budgets of 20 ms at 5,000
// strokes and 90 ms at 20,000, and should grow no faster than n log n (4.65 times from 5,000 to 20,000); the program
// prints both times against their budgets and the growth. The hall is clicked at 10,000 strokes as well, the larger
// drawing of the window benchmark (bench_window_actions), so that its paint click can be set beside the model step.
//
// The yardstick of the hall click is CGAL's planar arrangement of the same strokes (every segment of their control
// polygons inserted, crossings looked for), the face around the click located in it and that face's boundary and
// islands walked: the region around a click found in a planar map of the drawing, without gap closing. Its ratio tells
// how the click fares on a machine whatever the machine's speed, which the budgets in milliseconds do not.

#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"

#include "RatioReporter.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arr_walk_along_line_point_location.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double s_roomSize = 40.0;
constexpr double s_roomPitch = 50.0;
constexpr double s_gap = 3.0;
constexpr int s_strokesPerRoom = 5;

GR_StrokeData* Stroke(std::initializer_list<GR_Point2d> points, bool curved = false)
{
    auto* data = new GR_StrokeData();
    data->m_lineStyle = GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(1), 1.0f);
    const std::vector<GR_Point2d> p(points);
    data->m_path.Append(p.front(), true);
    if (curved) {
        // A wall bowed outwards: one cubic.
        const GR_Vector2d d = p.back() - p.front();
        const GR_Vector2d bulge(d.y * 0.15, -d.x * 0.15);
        data->m_path.Append(p.front() + d * (1.0 / 3.0) + bulge, false);
        data->m_path.Append(p.front() + d * (2.0 / 3.0) + bulge, false);
        data->m_path.Append(p.back(), true);
    } else {
        for (std::size_t i = 1; i < p.size(); ++i)
            data->m_path.Append(p[i], true);
    }
    return data;
}

// Rooms in a square grid, each of five strokes: three walls (the right one bowed) and a top wall in two halves with a
// gap between them; with a hall, one more stroke: a frame around all rooms. Returns the centre of the middle room, or
// with a hall a point of the hall between rooms.
GR_Point2d BuildRooms(GR_DrawingAccess& access, int strokeCount, bool hall)
{
    const int rooms = (strokeCount - (hall ? 1 : 0)) / s_strokesPerRoom;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
    std::vector<GR_StrokeData*> data;
    for (int i = 0; i < rooms; ++i) {
        const double x0 = (i % columns) * s_roomPitch;
        const double y0 = (i / columns) * s_roomPitch;
        const double x1 = x0 + s_roomSize;
        const double y1 = y0 + s_roomSize;
        const double middle = (x0 + x1) / 2.0;
        data.push_back(Stroke({{x0, y0}, {x1, y0}}));
        data.push_back(Stroke({{x1, y0}, {x1, y1}}, true));
        data.push_back(Stroke({{x1, y1}, {middle + s_gap / 2.0, y1}}));
        data.push_back(Stroke({{middle - s_gap / 2.0, y1}, {x0, y1}}));
        data.push_back(Stroke({{x0, y1}, {x0, y0}}));
    }
    const double extent = columns * s_roomPitch;
    if (hall)
        data.push_back(
            Stroke({{-20, -20}, {extent + 10, -20}, {extent + 10, extent + 10}, {-20, extent + 10}, {-20, -20}}));
    if (!access.CreateLayerAbove(data, GR_Layer::PencilLayer, nullptr))
        throw std::runtime_error("the rooms were not drawn");
    for (GR_StrokeData* left : data)
        delete left;
    const int middleRoom = rooms / 2;
    const GR_Point2d corner((middleRoom % columns) * s_roomPitch, (middleRoom / columns) * s_roomPitch);
    if (hall)
        return GR_Point2d(corner.x - (s_roomPitch - s_roomSize) / 2.0, corner.y + s_roomSize / 3.0);
    return GR_Point2d(corner.x + s_roomSize / 2.0, corner.y + s_roomSize / 2.0);
}

void PaintClicks(benchmark::State& state, bool hall)
{
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access(nullptr);
    access.SetCurrentDrawing(&drawing);
    const GR_Point2d click = BuildRooms(access, static_cast<int>(state.range(0)), hall);
    access.LoadMatrix();
    for (auto _ : state) {
        GR_Paint paint(access, true, 4.0, 100.0);
        GR_Contour* contour = paint.Paint(click, nullptr);
        if (!contour) {
            state.SkipWithError("the click found no region");
            break;
        }
        state.PauseTiming();
        // Take the fill out again so that every click meets the same drawing.
        access.Erase(contour->GetStartAccess().GetStroke()->GetCurrentLayer());
        access.LoadMatrix();
        state.ResumeTiming();
    }
    state.counters["strokes"] = static_cast<double>(state.range(0));
}

// A click inside one room: the ray crosses the rooms to its right, one walk bridges the room's gap.
void BM_PaintClickInARoom(benchmark::State& state)
{
    PaintClicks(state, false);
}

// A click in the hall around the rooms: every room is an island to be walked around, across its gap too.
void BM_PaintClickInTheHall(benchmark::State& state)
{
    PaintClicks(state, true);
}

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;

// The segments of the control polygons of every stroke of the drawing.
std::vector<Traits::Curve_2> ControlSegments(const GR_VectorDrawingObj& drawing)
{
    std::vector<Traits::Curve_2> segments;
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (!layer)
            continue;
        layer->ForEachStroke([&segments](const GR_VectorStroke* stroke) {
            const GR_BezierPath2d& path = stroke->GetPath();
            for (unsigned k = 1; k < path.GetNumPoints(); ++k) {
                const GR_Point2d a = path.GetPoint(k - 1);
                const GR_Point2d b = path.GetPoint(k);
                if (a != b)
                    segments.emplace_back(Traits::Point_2(a.x, a.y), Traits::Point_2(b.x, b.y));
            }
        });
    }
    return segments;
}

// The edges around a face: its outer boundary and the boundaries of its islands.
std::size_t CountBoundaryEdges(Arrangement::Face_const_handle face)
{
    std::size_t edges = 0;
    const auto walk = [&edges](Arrangement::Ccb_halfedge_const_circulator first) {
        auto edge = first;
        do {
            ++edges;
        } while (++edge != first);
    };
    if (!face->is_unbounded())
        walk(face->outer_ccb());
    for (auto hole = face->inner_ccbs_begin(); hole != face->inner_ccbs_end(); ++hole)
        walk(*hole);
    return edges;
}

// The yardstick of the hall click: the arrangement of the drawing's strokes, the face around the click located in it
// and walked around.
void BM_CgalFaceAroundTheHallClick(benchmark::State& state)
{
    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access(nullptr);
    access.SetCurrentDrawing(&drawing);
    const GR_Point2d click = BuildRooms(access, static_cast<int>(state.range(0)), true);
    const std::vector<Traits::Curve_2> segments = ControlSegments(drawing);
    std::size_t edges = 0;
    for (auto _ : state) {
        auto arrangement = std::make_unique<Arrangement>();
        CGAL::insert(*arrangement, segments.begin(), segments.end());
        const CGAL::Arr_walk_along_line_point_location<Arrangement> locator(*arrangement);
        const auto located = locator.locate(Traits::Point_2(click.x, click.y));
        const Arrangement::Face_const_handle* face = boost::get<Arrangement::Face_const_handle>(&located);
        if (!face) {
            state.SkipWithError("the click lies on an edge or a vertex of the arrangement");
            break;
        }
        edges = CountBoundaryEdges(*face);
        benchmark::DoNotOptimize(edges);
        state.PauseTiming();
        // Our click leaves its fill in the drawing; the arrangement goes outside the timing likewise.
        arrangement.reset();
        state.ResumeTiming();
    }
    state.counters["segments"] = static_cast<double>(segments.size());
    state.counters["edges around"] = static_cast<double>(edges);
}

BENCHMARK(BM_PaintClickInARoom)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
// The hall's drawings: 10,000 strokes is the larger drawing of the window benchmark.
constexpr int kHallSizes[] = {100, 1000, 5000, 10000, 20000};

void HallSizes(benchmark::internal::Benchmark* b)
{
    for (const int strokes : kHallSizes)
        b->Arg(strokes);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PaintClickInTheHall)->Apply(HallSizes);
BENCHMARK(BM_CgalFaceAroundTheHallClick)->Apply(HallSizes);

void PrintBudgets(const RatioReporter& times)
{
    struct Budget
    {
        int strokes;
        double ms;
    };
    for (const int strokes : kHallSizes) {
        const std::string arg = "/" + std::to_string(strokes);
        PrintRatio("hall click, " + std::to_string(strokes) + " strokes", times.TimeOf("BM_PaintClickInTheHall" + arg),
                   "CGAL arrangement, face located and walked", times.TimeOf("BM_CgalFaceAroundTheHallClick" + arg));
    }
    constexpr Budget kHallBudgets[] = {{5000, 20.0}, {20000, 90.0}};
    for (const Budget& budget : kHallBudgets) {
        const double ours = times.TimeOf("BM_PaintClickInTheHall/" + std::to_string(budget.strokes));
        if (ours > 0)
            std::printf("hall click, %d strokes: %.1f ms (%s the budget of %.0f ms)\n", budget.strokes, ours,
                        ours <= budget.ms ? "within" : "over", budget.ms);
    }
    const double small = times.TimeOf("BM_PaintClickInTheHall/5000");
    const double large = times.TimeOf("BM_PaintClickInTheHall/20000");
    // n log n from 5,000 to 20,000 strokes.
    const double nLogN = 4.0 * std::log(20000.0) / std::log(5000.0);
    if (small > 0 && large > 0)
        std::printf("hall click, 20,000 against 5,000 strokes: %.2f times (%s n log n, %.2f times)\n", large / small,
                    large / small <= nLogN ? "within" : "over", nLogN);
}

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, PrintBudgets);
}
