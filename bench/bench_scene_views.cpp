// The scene views redrawn by the scene canvas adapter: a scene of 200 vector elements, ten under each of 20 pegs whose
// motion paths run over 2000 frames, with every peg's path and its frame ticks shown. Each view (camera, top, side)
// is drawn whole on an 800 × 600 painter canvas at frame 1000, as a view redraws after a change; the picking image of
// each view is drawn again after the selection moves to another element, as the first click after a selection
// change does; again after the frame moved by one, as the first click after a step to the next frame does; and drawn
// whole, with nothing kept from the last image, as the first click after the paths moved does. The yardstick is the frame renderer alone drawing the same frame
// of the same scene through the scene's camera on a painter canvas of the same size: what the camera view costs without
// the pegs' paths, ticks, highlights and overlays. One view has the budget of one frame (16 ms).
//
// The transform tool's drag step: 50 pegs with four elements each (200 elements), all pegs selected, one corner-scale
// step of the free-transform manipulator applied to every peg and the camera view redrawn as during a drag, beside the
// camera view's redraw alone of the same scene. Both draw as the program's camera view does: a window canvas painting
// for each frame an image of the format of the view's backing store. Budget: one frame (16 ms).
#include "PainterCanvasStart.h"
#include "RatioReporter.h"

#include "app/sceneplanning/SP_CanvasTool.h"
#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "document/commands/DC_InteractiveTransformCommand.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CInterpolation.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
#include "document/scene/VL_SceneViews.h"
#include "document/support/CompositionTree.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench_scene_views {

constexpr int kPegs = 20;
constexpr int kElementsPerPeg = 10;
constexpr int kTransformPegs = 50;
constexpr int kTransformElementsPerPeg = 4;
constexpr int kFrames = 2000;
constexpr int kFrame = 1000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::int64_t kInk = 31;

enum ViewKind
{
    Camera,
    Top,
    Side
};
char const* const kViewNames[] = {"camera", "top", "side"};

// A peg whose curved path crosses the field over its 2000 frames, each peg on its own line and turning as it goes.
// The path is the kind a new peg gets, timed by the peg's velocity function; its pivot path is the new peg's own.
AS_PegLevelObj* MakePeg(DopeSheetLevelId id, int index)
{
    AS_PegLevelObj* peg = AS_PegLevelObj::BuildPeg(UT_String(("Peg" + std::to_string(index)).c_str()), id, kFrames);
    AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
    constexpr auto last = static_cast<short>(kFrames - 1);
    double const y = -1800.0 + 180.0 * index;
    auto path = std::make_unique<CCatmullCurve>(0, C3DPoint(-2000, y, -10.0 * index), last,
                                                C3DPoint(2000, y + 300, 10.0 * index), &motion.velocity, false);
    short number = 0;
    path->AddPoint(false, C3DPoint(0, y + 600, 0), kFrames / 2, number, false, false, 0.0);
    motion.motionPath.Set(std::move(path));
    motion.rotationAngle.Set(std::make_unique<CInterpolation>(0, 0.0, last, 90.0));
    motion.motionPath.Get()->DiscretizeCurve(true);
    return peg;
}

// An element showing one outlined square at the benchmark's frame, placed beside its siblings.
AS_VectorGraphicLevelObj* MakeElement(CDopeSheetObj& scene, DopeSheetLevelId id, int index, int perPeg)
{
    AS_VectorGraphicLevelObj* level =
        AS_VectorGraphicLevelObj::BuildLevel(UT_String(("E" + std::to_string(index)).c_str()), id);
    scene.AddLevel(level);
    level->SetPalList(scene.GetPalList());
    DopeSheetDrawingId const drawing = level->CreateDrawing(UT_String("1"));
    level->SetCellDrawingId(drawing, kFrame);
    auto* content = new GR_VectorDrawingObj();
    namespace support = DrawingTestSupport;
    double const x = -900.0 + 180.0 * (index % perPeg);
    support::AddStroke(*support::AddLayerOnTop(*content),
                       support::MakeStrokeData(support::MakeRectanglePath(x, -60, x + 120, 60),
                                               support::MakeColor(kInk), support::MakeColor(kInk)));
    level->GetDrawing(drawing)->SetDrawingObj(content);
    return level;
}

// The project: its scene holds the camera it started with, then the pegs with their elements under them.
class SceneOfPegs
{
public:
    explicit SceneOfPegs(int pegs = kPegs, int elementsPerPeg = kElementsPerPeg)
        : m_pegCount(pegs), m_elementsPerPeg(elementsPerPeg)
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
        AddInk();
        if (!m_scene->GetCurrentCamera())
            m_scene->AddDefaultCamera(kWidth, kHeight);
        BuildTree();
        m_settings = std::make_unique<SPO_SettingsMgr>(m_project.get());
        m_settings->SetDisplayAllPegs(true);
        m_settings->SetDisplayPegTicks(true);
    }
    ~SceneOfPegs()
    {
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
        m_settings.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }

    CAnimationSetObj* Project() const { return m_project.get(); }
    CDopeSheetObj& Scene() const { return *m_scene; }
    SPO_SettingsMgr* Settings() const { return m_settings.get(); }
    // The entry of the n-th element in the composition order, to select it.
    int ElementEntry(int n) const { return m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(m_elements.at(n)); }
    // Every peg, selected in the global cell iterator.
    void SelectAllPegs() const
    {
        AS_COVisIdxCol pegs;
        for (DopeSheetLevelId id : m_pegs)
            pegs.emplace_back(AS_COVisIdx::kAllLevelsGroup, m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(id));
        AS_GlobalCellIteratorObservable.SetSelection(pegs);
        AS_GlobalCellIteratorObservable.SetCurrentPos(kFrame, pegs.front());
    }

private:
    void AddInk()
    {
        CM_PaletteList* palettes = m_scene->GetPalList();
        if (!palettes)
            throw std::runtime_error("the scene has no palette list");
        CM_Palette* palette = palettes->CreateDefaultPalette();
        auto ink = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kInk, true);
        ink->AddColorMarker(CM_GradientData(0.0, CM_Rgba(30, 90, 200, 255)));
        palette->AddColor(std::move(ink));
    }

    // The order keeps the entries the new scene had and puts each peg at the top level with its elements inside.
    void BuildTree()
    {
        AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
        composition_tree::Tree tree = composition_tree::EntriesOf(order);
        for (int p = 0; p < m_pegCount; ++p) {
            DopeSheetLevelId const pegId = m_scene->GetNextLevelId();
            m_scene->AddLevel(MakePeg(pegId, p % kPegs));
            m_pegs.push_back(pegId);
            tree.emplace_back(pegId, 1);
            for (int e = 0; e < m_elementsPerPeg; ++e) {
                DopeSheetLevelId const id = m_scene->GetNextLevelId();
                MakeElement(*m_scene, id, p * m_elementsPerPeg + e, m_elementsPerPeg);
                tree.emplace_back(id, 2);
                m_elements.push_back(id);
            }
        }
        composition_tree::LoadLevelsInOrder(order, tree);
    }

    int m_pegCount;
    int m_elementsPerPeg;
    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<SPO_SettingsMgr> m_settings;
    std::vector<DopeSheetLevelId> m_elements;
    std::vector<DopeSheetLevelId> m_pegs;
};

// The share of a grid of every fourth pixel that differs from the top left corner: that the frame shows the scene.
template <class PixelAt> double InkedShare(PixelAt const& pixelAt)
{
    auto const paper = pixelAt(0, 0);
    int inked = 0;
    int sampled = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4, ++sampled)
            inked += pixelAt(x, y) == paper ? 0 : 1;
    return static_cast<double>(inked) / sampled;
}

double InkedShare(VS_CanvasCG& canvas)
{
    return InkedShare(
        [&canvas](int x, int y) { return canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); });
}

double InkedShare(QImage const& image)
{
    return InkedShare([&image](int x, int y) { return image.pixel(x, y); });
}

// Where a view draws: a bitmap canvas's own image, or a window canvas on an image of the program's backing store, as
// the program's views draw.
enum class Surface
{
    Bitmap,
    Window
};

// One view of the scene drawn by the adapter, with its visual canvas and its picking image.
class AdapterView
{
public:
    AdapterView(SceneOfPegs const& scene, ViewKind kind, Surface surface = Surface::Bitmap)
        : m_view(MakeView(scene, kind)), m_surface(surface)
    {
        m_visual.SetBackground(VS_RGBA(255, 255, 255, 255));
        m_window.SetBackground(VS_RGBA(255, 255, 255, 255));
        m_window.SetWindowPos(0, 0, kWidth, kHeight);
        m_ops.SetRenderMode(false);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kWidth, kHeight));
        m_ops.AttachPalettes(scene.Scene().GetPalList());
        CSceneCanvasObj::Sources sources;
        sources.animationSet = scene.Project();
        sources.settings = scene.Settings();
        sources.view = m_view.get();
        m_adapter = std::make_unique<SP_SceneCanvasAdapter>(sources);
    }

    void Draw()
    {
        std::optional<WindowCanvasFrame> frame;
        if (m_surface == Surface::Window)
            frame.emplace(m_backingStore);
        VS_CanvasCG& canvas = Visual();
        if (!canvas.BeginDraw(true, true))
            throw std::runtime_error("the canvas cannot draw");
        {
            GR_GraphicOpsCanvas binding(m_ops, &canvas);
            m_adapter->Draw(m_ops);
        }
        canvas.EndDraw(true);
    }

    // Drawn as the scene view draws its picking image: the same context in picking mode on the picking canvas.
    void DrawPickingImage()
    {
        if (!m_pickingCanvas.BeginDrawForPicking(&m_picking, m_ops))
            throw std::runtime_error("the picking image cannot be drawn");
        int32_t const saved = m_ops.GetPickingMode();
        m_ops.SetPickingMode(CGraphicOps::ScenePicking);
        m_adapter->Draw(m_ops);
        m_pickingCanvas.EndDraw();
        m_ops.SetPickingMode(saved);
        m_pickingCanvas.EndPicking();
    }

    // What the picking canvas kept of the last image is let go: the next one is drawn whole.
    void ForgetPickingPieces() { m_pickingCanvas.GetLayers().Clear(); }
    std::uint64_t LaidPickingPieces() { return m_pickingCanvas.GetLayers().GetLaidCount(); }
    int DrawCount() { return Visual().GetDrawCounter(); }
    // How many line lists a redraw laid as the layers of the previous one.
    double ReusedLayers() { return static_cast<double>(Visual().StrokeLayers().ReuseCount()); }
    CGraphicOps& Ops() { return m_ops; }
    double Inked() { return m_surface == Surface::Window ? InkedShare(m_backingStore) : InkedShare(m_visual); }

private:
    static std::unique_ptr<VL_View> MakeView(SceneOfPegs const& scene, ViewKind kind)
    {
        if (kind == Top)
            return std::make_unique<VL_TopView>();
        if (kind == Side)
            return std::make_unique<VL_SideView>();
        auto camera = std::make_unique<VL_CameraView>();
        camera->SetCamera(scene.Scene().GetCurrentCamera());
        return camera;
    }

    VS_CanvasCG& Visual() { return m_surface == Surface::Window ? m_window : m_visual; }

    std::unique_ptr<VL_View> m_view;
    Surface m_surface;
    VS_CanvasCG m_visual{kWidth, kHeight, true};
    VS_CanvasCG m_window;
    QImage m_backingStore{kWidth, kHeight, kWindowCanvasFormat};
    VS_CanvasCG m_picking{kWidth, kHeight, false};
    GR_PickingCanvas m_pickingCanvas;
    CGraphicOps m_ops{nullptr};
    std::unique_ptr<SP_SceneCanvasAdapter> m_adapter;
};

// Made on first use, after the application object, and destroyed before it.
std::unique_ptr<SceneOfPegs> g_scene;
std::unique_ptr<SceneOfPegs> g_transformScene;

SceneOfPegs& Scene()
{
    if (!g_scene)
        g_scene = std::make_unique<SceneOfPegs>();
    return *g_scene;
}

void SelectElement(int n)
{
    AS_GlobalCellIteratorObservable.SetCurrentPos(kFrame,
                                                  AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Scene().ElementEntry(n)));
}

void BM_ViewRedraw(benchmark::State& state)
{
    auto const kind = static_cast<ViewKind>(state.range(0));
    SelectElement(0);
    AdapterView view(Scene(), kind);
    int const before = view.DrawCount();
    for (auto _ : state)
        view.Draw();
    if (view.DrawCount() - before < static_cast<int>(state.iterations()))
        state.SkipWithError("a redraw drew nothing");
    state.counters["inked"] = view.Inked();
    state.counters["layers"] = benchmark::Counter(view.ReusedLayers(), benchmark::Counter::kAvgIterations);
    state.SetLabel(kViewNames[kind]);
}
BENCHMARK(BM_ViewRedraw)->Arg(Camera)->Arg(Top)->Arg(Side)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PickingImageAfterSelectionChange(benchmark::State& state)
{
    auto const kind = static_cast<ViewKind>(state.range(0));
    AdapterView view(Scene(), kind);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SelectElement(step++ % (kPegs * kElementsPerPeg));
        state.ResumeTiming();
        view.DrawPickingImage();
    }
    state.SetLabel(kViewNames[kind]);
}
BENCHMARK(BM_PickingImageAfterSelectionChange)
    ->Arg(Camera)
    ->Arg(Top)
    ->Arg(Side)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The frame moves by one each time (what the first click after a step to the next frame costs): the elements stand
// elsewhere and every peg's ring moves.
void BM_PickingImageAfterFrameChange(benchmark::State& state)
{
    auto const kind = static_cast<ViewKind>(state.range(0));
    AdapterView view(Scene(), kind);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            kFrame + step++ % 2, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Scene().ElementEntry(0)));
        state.ResumeTiming();
        view.DrawPickingImage();
    }
    state.counters["laid"] = benchmark::Counter(static_cast<double>(view.LaidPickingPieces()),
                                                benchmark::Counter::kAvgIterations);
    state.SetLabel(kViewNames[kind]);
}
BENCHMARK(BM_PickingImageAfterFrameChange)
    ->Arg(Camera)
    ->Arg(Top)
    ->Arg(Side)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The picking image drawn whole: nothing of the last image is kept, as after the pegs' paths moved.
void BM_PickingImageDrawnWhole(benchmark::State& state)
{
    auto const kind = static_cast<ViewKind>(state.range(0));
    AdapterView view(Scene(), kind);
    SelectElement(0);
    for (auto _ : state) {
        state.PauseTiming();
        view.ForgetPickingPieces();
        state.ResumeTiming();
        view.DrawPickingImage();
    }
    state.SetLabel(kViewNames[kind]);
}
BENCHMARK(BM_PickingImageDrawnWhole)
    ->Arg(Camera)
    ->Arg(Top)
    ->Arg(Side)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameRendererAlone(benchmark::State& state)
{
    VS_CanvasCG canvas(kWidth, kHeight, true);
    VL_CameraView view;
    view.SetCamera(Scene().Scene().GetCurrentCamera());
    MMX_FrameRenderer renderer;
    renderer.Setup(true, kWidth, kHeight, &canvas, &view, nullptr, 32);
    renderer.SetRenderScene(&Scene().Scene());
    int const before = canvas.GetDrawCounter();
    for (auto _ : state)
        renderer.Render(kFrame);
    if (canvas.GetDrawCounter() - before < static_cast<int>(state.iterations()))
        state.SkipWithError("a render drew nothing");
    state.counters["inked"] = InkedShare(canvas);
}
BENCHMARK(BM_FrameRendererAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not the same project as the other benchmarks': only one project is current at a time, so this one is made and
// dropped within the benchmark.
void BM_TransformDragStep(benchmark::State& state)
{
    g_scene.reset();
    g_transformScene = std::make_unique<SceneOfPegs>(kTransformPegs, kTransformElementsPerPeg);
    SceneOfPegs& scene = *g_transformScene;
    scene.SelectAllPegs();
    AdapterView view(scene, Camera, Surface::Window);
    view.Draw();
    SP_CanvasToolContext context;
    context.m_animationSet = scene.Project();
    context.m_undoRedoManager = scene.Project()->GetUndoRedoManager();
    context.m_grOps = &view.Ops();
    context.m_viewType = VL_View::CameraView;
    DC_InteractiveTransformCommand command;
    command.Initialize();
    if (command.GetPegs().size() != static_cast<std::size_t>(kTransformPegs))
        state.SkipWithError("not every peg is in the transform");
    SP_CanvasTransformTool::DragInput drag;
    drag.handle = SP_CanvasTransformTool::kCornerScale;
    drag.down = VS_Vector(1000, 500, 0);
    int step = 0;
    for (auto _ : state) {
        float const k = 1.0f + 0.01f * static_cast<float>(step++ % 50);
        drag.pointer = VS_Vector(1000 * k, 500 * k, 0);
        double angle = 0;
        command.ApplyTransform(context, SP_CanvasTransformTool::HandleMatrix(drag, angle), false, false, false, false);
        // What the tool does at every step of a drag: the views draw for speed until the release.
        VS_LiveEdit::Set(true);
        view.Draw();
    }
    VS_LiveEdit::Set(false);
    state.counters["inked"] = view.Inked();
    command.Finalize(context, VS_Matrix(), false, false, false);
    g_transformScene.reset();
}
BENCHMARK(BM_TransformDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransformSceneRedrawAlone(benchmark::State& state)
{
    g_scene.reset();
    g_transformScene = std::make_unique<SceneOfPegs>(kTransformPegs, kTransformElementsPerPeg);
    g_transformScene->SelectAllPegs();
    AdapterView view(*g_transformScene, Camera, Surface::Window);
    for (auto _ : state)
        view.Draw();
    state.counters["inked"] = view.Inked();
    g_transformScene.reset();
}
BENCHMARK(BM_TransformSceneRedrawAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    double const step = times.TimeOf("BM_TransformDragStep/real_time");
    PrintRatio("transform drag step of 50 pegs", step, "camera view redraw alone",
               times.TimeOf("BM_TransformSceneRedrawAlone/real_time"));
    if (step > 0)
        std::printf("transform drag step: %.2f ms (%s a frame of 16 ms)\n", step, step <= 16.0 ? "within" : "over");
    constexpr double kFrameMs = 16.0;
    auto const budget = [](std::string const& what, double ms) {
        if (ms > 0)
            std::printf("%s: %.2f ms (%s a frame of %.0f ms)\n", what.c_str(), ms, ms <= kFrameMs ? "within" : "over",
                        kFrameMs);
    };
    double const yardstick = times.TimeOf("BM_FrameRendererAlone/real_time");
    for (int kind = Camera; kind <= Side; ++kind) {
        std::string const arg = "/" + std::to_string(kind) + "/real_time";
        std::string const name = kViewNames[kind];
        struct Row
        {
            char const* benchmark;
            std::string what;
        };
        for (Row const& row : {Row{"BM_ViewRedraw", name + " view redraw"},
                               Row{"BM_PickingImageAfterSelectionChange",
                                   name + " view picking image after a selection change"},
                               Row{"BM_PickingImageAfterFrameChange", name + " view picking image after a frame step"},
                               Row{"BM_PickingImageDrawnWhole", name + " view picking image drawn whole"}}) {
            double const ms = times.TimeOf(row.benchmark + arg);
            PrintRatio(row.what, ms, "frame renderer alone", yardstick);
            budget(row.what, ms);
        }
    }
}

} // namespace bench_scene_views

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartAsTheApplicationOnThePainterCanvas();
    Sg_InitSP();
    int const result = RunWithRatios(argc, argv, bench_scene_views::PrintRatios);
    bench_scene_views::g_scene.reset();
    bench_scene_views::g_transformScene.reset();
    return result;
}
