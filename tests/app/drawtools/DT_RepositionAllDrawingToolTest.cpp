#include "app/drawtools/DT_RepositionAllDrawingTool.h"

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingRecords.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Grid.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int64_t kRepositionRed = 31;

// The reposition-all tool on "Ink", whose frames 0 and 1 expose drawing 1 and frame 2 drawing 2, each holding a
// red square.
class DT_RepositionAllDrawingToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        Window().picking = &m_picking;
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Text);
        Use<DT_RepositionAllDrawingTool>(ToolEnum::RepositionAll);
        m_managerHost.drawingViewInFocus = true;
        m_managerHost.manager = &Manager();
        m_hostOverride.emplace(DT_ToolHost::Hook(), &m_managerHost);
        AddSquareAt(2, {60, 20}, {90, 50});
        AddSquareAt(0, {20, 20}, {50, 50});
    }

    void TearDown() override
    {
        m_hostOverride.reset();
        ShapeToolFixture::TearDown();
    }

    DT_RepositionAllDrawingTool& Tool()
    {
        return dynamic_cast<DT_RepositionAllDrawingTool&>(*Manager().GetDrawingTool());
    }
    GR_DrawingAccess& Access()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType))
            .GetCurrentDrawingAccess();
    }

    // A line across and a line down that cross once.
    std::vector<GR_BezierPath2d> CrossingLines()
    {
        GR_BezierPath2d across;
        across.Append(Model(10, 30), true);
        across.Append(Model(70, 40), true);
        GR_BezierPath2d down;
        down.Append(Model(35, 5), true);
        down.Append(Model(40, 70), true);
        return {across, down};
    }

    void AddSquareAt(int frame, QPoint a, QPoint b)
    {
        GoTo(Ink(), frame);
        bool existed = false;
        ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
        const GR_BezierPath2d path = PaintedZones::ModelRectangle(View().GetGrOps(), a, b);
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            path, DrawingTestSupport::MakeColor(kRepositionRed), {}, DrawingTestSupport::MakeHairLine(1)))};
        Access().CreateLayerAbove(data, GR_Layer::RectangleLayer, nullptr);
        for (GR_StrokeData* left : data)
            delete left;
    }

    bool RedAt(int frame, QPoint device)
    {
        GoTo(Ink(), frame);
        return PaintedZones::ZoneColorAt(*CurrentVectorDrawing(),
                                         PaintedZones::ModelPoint(View().GetGrOps(), device)) == kRepositionRed;
    }

    // Types a text block into the drawing of the frame with the text tool, then takes the reposition-all tool again.
    void TypeBlockAt(int frame, QPoint at)
    {
        GoTo(Ink(), frame);
        Manager().SelectTool(ToolEnum::Text);
        MouseDrag({at});
        QTest::keyClicks(&Widget(), QStringLiteral("Hi"));
        Manager().SelectTool(ToolEnum::RepositionAll);
    }

    // The model x of the first corner of the frame's top text block; NaN without one.
    double TextLeftAt(int frame)
    {
        GoTo(Ink(), frame);
        GR_TextNode* node = CurrentVectorDrawing()->GetTopTextNode();
        if (!node || !node->GetTextLayer())
            return std::nan("");
        GR_Point2d corners[4];
        node->GetTextLayer()->getTransfoBox(corners);
        return corners[0].x;
    }

private:
    GR_CanvasRendererAdaptor m_adaptor;
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    VS_PickingCanvas m_picking{200, 100, false};
    CurrentManagerHost m_managerHost;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
};

// Moves every layer of the drawing the plain way: its strokes' copies inserted into a new layer above it, each
// searched for crossings, the original removed; strokes sharing a colour share its moved copy.
void RepositionAllTheFullWay(CGraphicOps& ops, GR_VectorDrawingObj& drawing, const GR_Matrix2x3& matrix)
{
    GR_DrawingAccess access(&ops);
    access.SetCurrentDrawing(&drawing);
    std::vector<GR_LayerNode*> nodes;
    for (GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        nodes.push_back(node);
    for (GR_LayerNode* node : nodes) {
        std::vector<GR_StrokeData*> moved;
        std::map<const GR_Color*, UT_SharedPtr<GR_Color>> colors;
        for (const GR_VectorStroke* stroke : node->GetLayer()->GetStrokes()) {
            moved.push_back(new GR_StrokeData(*stroke));
            moved.back()->m_path *= matrix;
            for (UT_SharedPtr<GR_Color>& side : moved.back()->m_color)
                if (side.Get()) {
                    auto found = colors.try_emplace(side.Get(), GR_Color::CopyMovedVersion(side.Get(), matrix)).first;
                    side = found->second;
                }
        }
        // With the tool's layers known planar, what lets it leave the search out: else this test would compare the
        // full search with itself.
        EXPECT_TRUE(GR_DrawingAccess::IsGridMove(matrix, moved));
        access.CreateLayerAbove(moved, node->GetLayer()->GetLayerType(), node->GetLayer());
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        access.EraseNodeAt(UT_NodePosition(*it));
}

} // namespace

// A nudge moves whole planar layers by one step, so their copies go in without a search among them: the drawing must
// come out byte for byte as the full search leaves it, crossings, joints and painted zones included.
TEST_F(DT_RepositionAllDrawingToolTest, ANudgeLeavesTheDrawingAsTheFullSearchDoes)
{
    GoTo(Ink(), 0);
    ASSERT_NE(DrawingTestSupport::AddLayerOfPaths(Access(), CrossingLines()), nullptr);
    constexpr int version = CPersistentStore::kCurrentFileVersion;
    GR_VectorDrawingObj reference;
    DrawingTestSupport::ReadInto(reference, DrawingTestSupport::Written(*CurrentVectorDrawing(), version), version);
    for (const auto& [key, device] :
         {std::pair{Qt::Key_Right, GR_Vector2d(0.5, 0)}, std::pair{Qt::Key_Down, GR_Vector2d(0, 0.5)},
          std::pair{Qt::Key_Right, GR_Vector2d(0.5, 0)}}) {
        const std::size_t entries = UndoCount();
        GoTo(Ink(), 0);
        for (int i = 0; i < CurrentVectorDrawing()->GetLayerCount(); ++i)
            ASSERT_TRUE(CurrentVectorDrawing()->GetLayerAt(static_cast<unsigned>(i))->IsCheckedPlanar());
        PressKey(key);
        ReleaseKey(key);
        ASSERT_EQ(UndoCount(), entries + 1);
        GR_Vector2d model;
        View().GetGrOps().DeviceToModel(device, model);
        RepositionAllTheFullWay(View().GetGrOps(), reference, GR_Matrix2x3::CreateTranslate(model));
        GoTo(Ink(), 0);
        EXPECT_EQ(DrawingTestSupport::Written(*CurrentVectorDrawing(), version),
                  DrawingTestSupport::Written(reference, version));
    }
    EXPECT_TRUE(RedAt(0, {36, 35}));
}

// A drawing of a layer for every stroke, as the brush makes it, each crossing its neighbours: a nudge leaves it as the
// full way does, every layer in its place, and its undo and redo give back the very bytes before and after it.
TEST_F(DT_RepositionAllDrawingToolTest, ANudgeOfALayerForEveryStrokeUndoesAndRedoesToTheSameBytes)
{
    GoTo(Ink(), 0);
    for (int i = 0; i < 40; ++i) {
        GR_BezierPath2d stroke;
        stroke.Append(Model(5 + i, i % 2 == 0 ? 10 : 60), true);
        stroke.Append(Model(15 + i, i % 2 == 0 ? 60 : 10), true);
        ASSERT_NE(DrawingTestSupport::AddLayerOfPaths(Access(), {stroke}), nullptr);
    }
    constexpr int version = CPersistentStore::kCurrentFileVersion;
    const auto before = DrawingTestSupport::Written(*CurrentVectorDrawing(), version);
    const int layers = CurrentVectorDrawing()->GetLayerCount();
    GR_VectorDrawingObj reference;
    DrawingTestSupport::ReadInto(reference, before, version);
    const std::size_t entries = UndoCount();
    PressKey(Qt::Key_Right);
    ReleaseKey(Qt::Key_Right);
    ASSERT_EQ(UndoCount(), entries + 1);
    GR_Vector2d model;
    View().GetGrOps().DeviceToModel(GR_Vector2d(0.5, 0), model);
    RepositionAllTheFullWay(View().GetGrOps(), reference, GR_Matrix2x3::CreateTranslate(model));
    GoTo(Ink(), 0);
    const auto after = DrawingTestSupport::Written(*CurrentVectorDrawing(), version);
    EXPECT_EQ(after, DrawingTestSupport::Written(reference, version));
    EXPECT_EQ(CurrentVectorDrawing()->GetLayerCount(), layers);
    ASSERT_TRUE(Undo());
    GoTo(Ink(), 0);
    EXPECT_EQ(DrawingTestSupport::Written(*CurrentVectorDrawing(), version), before);
    ASSERT_TRUE(Project().GetUndoRedoManager()->Redo());
    GoTo(Ink(), 0);
    EXPECT_EQ(DrawingTestSupport::Written(*CurrentVectorDrawing(), version), after);
}

// Layers whose strokes lie whole nudge steps apart: a layer's moved copy is the path of another layer's stroke, of a
// layer above (still there when the copy goes in) or below (gone by then, its copy made again), or two layers share
// one path. Each drawing comes out as the full way leaves it, and undoes and redoes to the same bytes.
TEST_F(DT_RepositionAllDrawingToolTest, ANudgeOntoThePathsOfOtherLayersLeavesTheDrawingAsTheFullWayDoes)
{
    GR_Vector2d model;
    View().GetGrOps().DeviceToModel(GR_Vector2d(0.5, 0), model);
    const double step = GR_Grid::Snap(model.x);
    const std::vector<std::vector<int>> stepsOfLayers{{0, 1}, {1, 0}, {0, 0}, {2, 0, 1, 1, 3, 0}};
    constexpr int version = CPersistentStore::kCurrentFileVersion;
    for (std::size_t row = 0; row < stepsOfLayers.size(); ++row) {
        SCOPED_TRACE(row);
        const int frame = 3 + static_cast<int>(row);
        GoTo(Ink(), frame);
        bool existed = false;
        ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
        const GR_Point2d from = GR_Grid::Snap(Model(10, 20));
        const GR_Point2d to = GR_Grid::Snap(Model(40, 60));
        for (const int steps : stepsOfLayers[row]) {
            GR_BezierPath2d stroke;
            stroke.Append(GR_Point2d(from.x + steps * step, from.y), true);
            stroke.Append(GR_Point2d(to.x + steps * step, to.y), true);
            ASSERT_NE(DrawingTestSupport::AddLayerOfPaths(Access(), {stroke}), nullptr);
        }
        const auto before = DrawingTestSupport::Written(*CurrentVectorDrawing(), version);
        GR_VectorDrawingObj reference;
        DrawingTestSupport::ReadInto(reference, before, version);
        PressKey(Qt::Key_Right);
        ReleaseKey(Qt::Key_Right);
        RepositionAllTheFullWay(View().GetGrOps(), reference, GR_Matrix2x3::CreateTranslate(model));
        GoTo(Ink(), frame);
        const auto after = DrawingTestSupport::Written(*CurrentVectorDrawing(), version);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, DrawingTestSupport::Written(reference, version));
        ASSERT_TRUE(Undo());
        GoTo(Ink(), frame);
        EXPECT_EQ(DrawingTestSupport::Written(*CurrentVectorDrawing(), version), before);
        ASSERT_TRUE(Project().GetUndoRedoManager()->Redo());
        GoTo(Ink(), frame);
        EXPECT_EQ(DrawingTestSupport::Written(*CurrentVectorDrawing(), version), after);
    }
}

TEST_F(DT_RepositionAllDrawingToolTest, EveryDrawingOfTheLevelMovesOnceAsOneEntry)
{
    ASSERT_EQ(Tool().GetLevelDrawings().size(), 2u);
    const std::size_t before = UndoCount();
    GoTo(Ink(), 1);
    MouseDrag({{27, 40}, {37, 40}, {47, 40}});
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_REPOSITION_TOOL", "DT_Strings"));
    // Drawing 1 is exposed twice but moves once: by 20 pixels, not 40.
    EXPECT_TRUE(RedAt(0, {65, 35}));
    EXPECT_FALSE(RedAt(0, {25, 35}));
    EXPECT_FALSE(RedAt(0, {85, 35}));
    EXPECT_TRUE(RedAt(2, {105, 35}));
    EXPECT_FALSE(RedAt(2, {65, 35}));
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(RedAt(0, {25, 35}));
    EXPECT_TRUE(RedAt(2, {65, 35}));
    EXPECT_FALSE(RedAt(2, {105, 35}));
}

TEST_F(DT_RepositionAllDrawingToolTest, ALockedDrawingKeepsItsPlace)
{
    Ink().GetDrawing(2u)->LockDrawing(true);
    GoTo(Ink(), 0);
    MouseDrag({{27, 40}, {37, 40}, {47, 40}});
    EXPECT_TRUE(RedAt(0, {65, 35}));
    EXPECT_TRUE(RedAt(2, {65, 35}));
    EXPECT_FALSE(RedAt(2, {105, 35}));
}

TEST_F(DT_RepositionAllDrawingToolTest, APressOnEmptyCanvasStartsNothing)
{
    GoTo(Ink(), 0);
    const std::size_t before = UndoCount();
    MouseDrag({{150, 80}, {160, 80}, {170, 80}});
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(RedAt(0, {25, 35}));
}

TEST_F(DT_RepositionAllDrawingToolTest, APressInsideTheBoxBetweenItsStrokesMovesTheWholeLevel)
{
    GoTo(Ink(), 0);
    // A hair line apart from the square widens the drawing's box; between them lies nothing to press on.
    GR_BezierPath2d line;
    line.Append(Model(150, 80), true);
    line.Append(Model(170, 90), true);
    ASSERT_NE(DrawingTestSupport::AddLayerOfPaths(Access(), {line}), nullptr);
    const std::size_t before = UndoCount();
    MouseDrag({{100, 60}, {110, 60}, {120, 60}});
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_TRUE(RedAt(0, {65, 35}));
    EXPECT_FALSE(RedAt(0, {25, 35}));
    EXPECT_TRUE(RedAt(2, {105, 35}));
}

TEST_F(DT_RepositionAllDrawingToolTest, AnEmptyFirstLayerShowsNothingToMove)
{
    GoTo(Ink(), 3);
    EXPECT_TRUE(Tool().IsSelectionEmpty());
    GoTo(Ink(), 0);
    EXPECT_FALSE(Tool().IsSelectionEmpty());
}

TEST_F(DT_RepositionAllDrawingToolTest, TextLayersOfEveryDrawingMoveWithThem)
{
    TypeBlockAt(0, {30, 80});
    TypeBlockAt(2, {70, 80});
    const double before0 = TextLeftAt(0);
    const double before2 = TextLeftAt(2);
    ASSERT_FALSE(std::isnan(before0));
    ASSERT_FALSE(std::isnan(before2));
    GoTo(Ink(), 0);
    const std::size_t entries = UndoCount();
    MouseDrag({{27, 40}, {37, 40}, {47, 40}});
    EXPECT_EQ(UndoCount(), entries + 1);
    const double step =
        (PaintedZones::ModelPoint(View().GetGrOps(), {47, 40}) - PaintedZones::ModelPoint(View().GetGrOps(), {27, 40}))
            .x;
    EXPECT_NEAR(TextLeftAt(0), before0 + step, 1e-3);
    EXPECT_NEAR(TextLeftAt(2), before2 + step, 1e-3);
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(TextLeftAt(0), before0, 1e-3);
    EXPECT_NEAR(TextLeftAt(2), before2, 1e-3);
}

// A seeded run of nudges in every direction, undone and redone at random: every undo and redo gives back, byte for
// byte, both drawings of the level as they stood at that point of the run.
TEST_F(DT_RepositionAllDrawingToolTest, ASeededRunOfNudgesUndoneAndRedoneGivesBackEachState)
{
    GoTo(Ink(), 0);
    ASSERT_NE(DrawingTestSupport::AddLayerOfPaths(Access(), CrossingLines()), nullptr);
    constexpr int version = CPersistentStore::kCurrentFileVersion;
    auto level = [&] {
        std::vector<Bytes> drawings;
        for (int frame : {0, 2}) {
            GoTo(Ink(), frame);
            drawings.push_back(DrawingTestSupport::Written(*CurrentVectorDrawing(), version));
        }
        return drawings;
    };
    // The states of the run's history: after each nudge still in it; the current one at `at`.
    std::vector<std::vector<Bytes>> states{level()};
    std::size_t at = 0;
    std::mt19937 random(179);
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    for (int step = 0; step < 60; ++step) {
        const unsigned action = random() % 4;
        if (action == 2 && at > 0) {
            ASSERT_TRUE(Undo());
            --at;
        } else if (action == 3 && at + 1 < states.size()) {
            ASSERT_TRUE(Project().GetUndoRedoManager()->Redo());
            ++at;
        } else {
            const Qt::Key key = keys[random() % 4];
            const std::size_t entries = UndoCount();
            GoTo(Ink(), 0);
            PressKey(key);
            ReleaseKey(key);
            ASSERT_EQ(UndoCount(), entries + 1);
            states.resize(at + 1);
            states.push_back(level());
            ++at;
            EXPECT_NE(states[at], states[at - 1]) << "step " << step;
            continue;
        }
        EXPECT_EQ(level(), states[at]) << "step " << step;
    }
    while (at > 0) {
        ASSERT_TRUE(Undo());
        --at;
    }
    EXPECT_EQ(level(), states.front());
}

namespace {

constexpr VS_RGBA kOutlineOrange{255, 128, 0, 255};

} // namespace

// The tool records the drawing's outline once for each content and plays it at every draw: after each change (a
// nudge, its undo, a new line, another drawing) it shows the pixels the drawing's own outline gives drawn directly.
TEST_F(DT_RepositionAllDrawingToolTest, TheOutlineFollowsEveryChangeOfTheDrawing)
{
    constexpr int kWidth = 200;
    constexpr int kHeight = 100;
    constexpr int kNudges = 6;
    const auto outline = [&](bool byTheTool) {
        VS_PickingCanvas canvas(kWidth, kHeight, false);
        CGraphicOps ops = View().GetGrOps();
        ops.SetVisualCanvas(&canvas);
        canvas.BeginDraw(true, true);
        if (byTheTool)
            Tool().DrawSelectionOutline(ops);
        else
            CurrentVectorDrawing()->DrawOutline(ops, kOutlineOrange);
        canvas.EndDraw(true);
        ops.SetVisualCanvas(nullptr);
        std::vector<VS_RGBA> pixels;
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x)
                pixels.push_back(canvas.GetPixel(x, y));
        return pixels;
    };
    const auto orangePixels = [](const std::vector<VS_RGBA>& pixels) {
        return std::count(pixels.begin(), pixels.end(), kOutlineOrange);
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    GR_BezierPath2d line;
    line.Append(Model(120, 80), true);
    line.Append(Model(170, 90), true);
    const std::vector<Step> steps{
        {"the first drawing", [&] { GoTo(Ink(), 0); }},
        {"drawn again unchanged", [] {}},
        {"nudged right",
         [&] {
             // A nudge is half a pixel: a few show on the picture.
             for (int i = 0; i < kNudges; ++i) {
                 PressKey(Qt::Key_Right);
                 ReleaseKey(Qt::Key_Right);
             }
         }},
        {"the nudges undone",
         [&] {
             for (int i = 0; i < kNudges; ++i)
                 ASSERT_TRUE(Undo());
         }},
        {"a line added", [&] { ASSERT_NE(DrawingTestSupport::AddLayerOfPaths(Access(), {line}), nullptr); }},
        {"the other drawing", [&] { GoTo(Ink(), 2); }},
    };
    std::vector<VS_RGBA> last;
    for (const Step& step : steps) {
        step.change();
        const std::vector<VS_RGBA> shown = outline(true);
        EXPECT_EQ(shown, outline(false)) << step.what;
        EXPECT_GT(orangePixels(shown), 0) << step.what;
        // The handles' box, kept between changes, is the drawing's box as it stands.
        const GR_Box2d box = Tool().GetSelectionBoundingBox();
        const GR_Box2d drawn = CurrentVectorDrawing()->GetBox();
        EXPECT_EQ(box.GetMin(), drawn.GetMin()) << step.what;
        EXPECT_EQ(box.GetMax(), drawn.GetMax()) << step.what;
        if (std::string(step.what) == "drawn again unchanged")
            EXPECT_EQ(shown, last);
        else if (!last.empty())
            EXPECT_NE(shown, last) << step.what;
        last = shown;
    }
}
