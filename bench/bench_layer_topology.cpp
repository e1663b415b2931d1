// The lazy topology rebuild of a layer and the grid index of its strokes, over a lattice of n x n cells whose edges
// are strokes: every query after an edit pays for the rebuild, and every edit of the editing interface for the index.
// The rebuild also runs over layers of 1,000 to 50,000 small separate strokes, where it must grow as n log n.

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A new empty layer at the bottom of the drawing.
GR_Layer* NewLayer(GR_VectorDrawingObj& drawing)
{
    auto* layer = new GR_Layer(&drawing, GR_Layer::GeneralLayer);
    auto* node = new GR_LayerNode(layer);
    UT_NodePosition position;
    position.Append(0u);
    position.Append(0u);
    drawing.InsertNodeAt(position, *node);
    return layer;
}

// Times the rebuild of the layer's topology from nothing, as the first query after an edit pays for it.
void RebuildTopology(benchmark::State& state, const GR_Layer* layer)
{
    for (auto _ : state) {
        layer->ResetTopology();
        layer->UpdateTopology();
        benchmark::DoNotOptimize(layer->GetContours().size());
    }
    state.SetItemsProcessed(state.iterations() * layer->GetStrokeCount());
}

GR_Layer* LatticeLayer(GR_VectorDrawingObj& drawing, int side)
{
    GR_Layer* layer = NewLayer(drawing);
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            for (const bool horizontal : {true, false}) {
                if ((horizontal && x == side) || (!horizontal && y == side))
                    continue;
                GR_StrokeData data;
                data.m_path.Append(GR_Point2d(x * 10.0, y * 10.0), true);
                data.m_path.Append(
                    horizontal ? GR_Point2d(x * 10.0 + 10.0, y * 10.0) : GR_Point2d(x * 10.0, y * 10.0 + 10.0), true);
                layer->Insert(data);
            }
        }
    }
    return layer;
}

void BM_RebuildLatticeTopology(benchmark::State& state)
{
    GR_VectorDrawingObj drawing;
    RebuildTopology(state, LatticeLayer(drawing, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RebuildLatticeTopology)->Arg(8)->Arg(32);

// A layer of small strokes in rows of 100, none touching another, as a cleaned-up scan gives: every stroke is a
// component of its own whose parent the rebuild must look for among the contours open at its place.
GR_Layer* ScatteredLayer(GR_VectorDrawingObj& drawing, int strokes)
{
    GR_Layer* layer = NewLayer(drawing);
    for (int i = 0; i < strokes; ++i) {
        const double x = (i % 100) * 10.0;
        const double y = (i / 100) * 4.0;
        GR_StrokeData data;
        data.m_path.Append(GR_Point2d(x, y), true);
        data.m_path.Append(GR_Point2d(x + 5.0, y + 1.5), true);
        data.m_path.Append(GR_Point2d(x + 2.5, y + 3.0), true);
        layer->Insert(data);
    }
    return layer;
}

void BM_RebuildScatteredTopology(benchmark::State& state)
{
    GR_VectorDrawingObj drawing;
    RebuildTopology(state, ScatteredLayer(drawing, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RebuildScatteredTopology)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_IndexLatticeStrokes(benchmark::State& state)
{
    GR_VectorDrawingObj drawing;
    const GR_Layer* layer = LatticeLayer(drawing, static_cast<int>(state.range(0)));
    layer->UpdateTopology();
    for (auto _ : state) {
        GR_GeometricHashTable table(layer->GetBox(), 128, 64.0);
        for (const GR_VectorStroke* stroke : layer->GetStrokes())
            table.Insert(const_cast<GR_VectorStroke*>(stroke));
        benchmark::DoNotOptimize(table.GetCell(0));
    }
    state.SetItemsProcessed(state.iterations() * layer->GetStrokeCount());
}
BENCHMARK(BM_IndexLatticeStrokes)->Arg(8)->Arg(32);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const&) {});
}
