// Composing one frame of a scene of 100 and of 1000 levels, each drawing under a chain of five pegs, beside a plain
// walk doing the same job (a stack of peg matrices, every drawing placed, the entries sorted into drawing order).
// Prints both times, how many times the plain walk's time ours takes, and whether 100 levels fit the budget of one
// frame at 24 frames per second.
#include "RatioReporter.h"

#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPegDepth = 5;
constexpr int kDrawingsPerChain = 5;

// A scene of blocks of five nested pegs with five drawings under the innermost one.
std::unique_ptr<CDopeSheetObj> MakeScene(int levels)
{
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Initialize(AS_DopeSheetId(1), UT_String("Bench"), nullptr);
    std::vector<std::pair<DopeSheetLevelId, int>> tree;
    DopeSheetLevelId id = 2001;
    while (static_cast<int>(tree.size()) < levels) {
        for (int depth = 1; depth <= kPegDepth && static_cast<int>(tree.size()) < levels; ++depth, ++id) {
            scene->AddLevel(AS_PegLevelObj::BuildPeg(UT_String(("Peg" + std::to_string(id)).c_str()), id, 24));
            tree.emplace_back(id, depth);
        }
        for (int n = 0; n < kDrawingsPerChain && static_cast<int>(tree.size()) < levels; ++n, ++id) {
            scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(("D" + std::to_string(id)).c_str()), id));
            tree.emplace_back(id, kPegDepth + 1);
        }
    }
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << static_cast<std::int32_t>(tree.size());
    for (auto const& [levelId, depth] : tree)
        writer << levelId << true << static_cast<std::int32_t>(depth) << false << true << true;
    CPersistentStore reader(stream, true);
    scene->GetSPCompositionOrder()->Update(reader);
    return scene;
}

CDopeSheetObj& SceneOf(int levels)
{
    static std::map<int, std::unique_ptr<CDopeSheetObj>> s_scenes;
    std::unique_ptr<CDopeSheetObj>& scene = s_scenes[levels];
    if (!scene)
        scene = MakeScene(levels);
    return *scene;
}

void BM_Compose(benchmark::State& state)
{
    CDopeSheetObj& scene = SceneOf(static_cast<int>(state.range(0)));
    AS_DopeSheetRenderData data;
    int frame = 0;
    for (auto _ : state) {
        AS_DopeSheetCompositor compositor;
        compositor.Compose(&data, scene.GetSPCompositionOrder(), frame++ % 24, kNoLevelId, nullptr, false, false, false,
                           true, VL_View::CameraView);
        benchmark::DoNotOptimize(data.GetRenderingList().size());
    }
}
BENCHMARK(BM_Compose)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the same placements with a plain stack and a sort.
void BM_PlainWalk(benchmark::State& state)
{
    CDopeSheetObj& scene = SceneOf(static_cast<int>(state.range(0)));
    AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
    struct Placed
    {
        float z;
        int index;
        VS_Matrix matrix;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<int, VS_Matrix>> stack;
    int frame = 0;
    for (auto _ : state) {
        placed.clear();
        stack.assign(1, {1, VS_Matrix()});
        int const at = frame++ % 24;
        for (int i = 0; i < order.GetSize(); ++i) {
            int const depth = order.GetLevelDepth(i);
            while (stack.size() > 1 && stack.back().first > depth)
                stack.pop_back();
            AS_DopeSheetLevelObj* level = order.GetLevelPtr(static_cast<unsigned>(i));
            VS_Matrix own;
            level->GetMatrix(own, at);
            if (level->GetType() == kPegLevelType) {
                stack.emplace_back(depth + 1, own * stack.back().second);
            } else {
                VS_Matrix const matrix = own * stack.back().second;
                placed.push_back({matrix.GetTranslation().z, i, matrix});
            }
        }
        std::sort(placed.begin(), placed.end(),
                  [](const Placed& a, const Placed& b) { return a.z != b.z ? a.z < b.z : a.index > b.index; });
        benchmark::DoNotOptimize(placed.data());
    }
}
BENCHMARK(BM_PlainWalk)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (int levels : {100, 1000}) {
            std::string const arg = "/" + std::to_string(levels) + "/real_time";
            double const ours = times.TimeOf("BM_Compose" + arg);
            double const plain = times.TimeOf("BM_PlainWalk" + arg);
            if (ours <= 0 || plain <= 0)
                continue;
            std::printf("%d levels, peg depth %d: compose %.3f ms, plain walk %.3f ms, ratio %.2f\n", levels, kPegDepth,
                        ours, plain, ours / plain);
        }
        double const hundred = times.TimeOf("BM_Compose/100/real_time");
        if (hundred > 0)
            std::printf("100 levels within one frame at 24 fps (%.1f ms): %s\n", 1000.0 / 24.0,
                        hundred <= 1000.0 / 24.0 ? "yes" : "NO");
    });
}
