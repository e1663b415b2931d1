// The lazy topology rebuild of a layer and the grid index of its strokes, over a lattice of n x n cells whose edges
// are strokes: every query after an edit pays for the rebuild, and every edit of the editing interface for the index.

#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

GR_Layer* LatticeLayer(GR_VectorDrawingObj& drawing, int side)
{
    auto* layer = new GR_Layer(&drawing, GR_Layer::GeneralLayer);
    auto* node = new GR_LayerNode(layer);
    UT_NodePosition position;
    position.Append(0u);
    position.Append(0u);
    drawing.InsertNodeAt(position, *node);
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
    const GR_Layer* layer = LatticeLayer(drawing, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        layer->ResetTopology();
        layer->UpdateTopology();
        benchmark::DoNotOptimize(layer->GetContours().size());
    }
    state.SetItemsProcessed(state.iterations() * layer->GetStrokeCount());
}
BENCHMARK(BM_RebuildLatticeTopology)->Arg(8)->Arg(32);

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

BENCHMARK_MAIN();
