/*
 * Checks how the base drawing view draws the current cell and passes colour edits on. The fixture
 * puts a recording level into a scene, makes frame 3 of it the global current cell and builds an
 * environment around a test view and a fake tool manager. Drawing through the view's cell adapter
 * then leaves traces in two logs, the level's draws and the tool manager's calls, which the tests
 * compare.
 */
#include "app/views/QDT_BaseDrawingView.h"

#include "app/views/CCanvasObjAdapter.h"
#include "app/views/QDSEditorEnvironment.h"
#include "app/views/TestDrawingView.h"
#include "app/views/ViewsFixture.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/color/CM_ColorUpdateData.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"
#include "render/editor/CCanvas.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// What a drawing saw of the context it was drawn with.
struct Seen
{
    int frame = -1;
    std::optional<float> washAmount; // empty: drawn in its own colours
};

Seen SeenThrough(CGraphicOps const& ops, int frame)
{
    Seen seen{frame, std::nullopt};
    // The cast gives null for a missing transform as well as for one of another kind, so in both
    // cases the amount stays empty.
    if (auto* wash = dynamic_cast<GR_GraphicOpsWashColorTransform*>(ops.GetColorTransform()))
        seen.washAmount = wash->GetAmount();
    return seen;
}

// A vector level that notes how it is asked to draw instead of drawing.
class RecordingLevel : public AS_VectorGraphicLevelObj
{
public:
    RecordingLevel(DopeSheetLevelId id, std::vector<Seen>& draws)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(UT_String("Recorded"), AS_CommonLevelId(id))),
          m_draws(draws)
    {
    }
    void Draw(CGraphicOps& ops, int frame) override { m_draws.push_back(SeenThrough(ops, frame)); }

private:
    std::vector<Seen>& m_draws;
};

class BaseDrawingViewTest : public ViewsFixture
{
protected:
    // The order matters: the level needs an id before it is made, and must be in the scene before
    // the composition order can turn that id into the visible index that SetCurrentPos takes.
    BaseDrawingViewTest()
    {
        m_scene = m_project->GetDopeSheetAt(0);
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_level = new RecordingLevel(id, m_levelDraws);
        m_scene->AddLevel(m_level);
        m_project->SetCurrentDopeSheet(m_scene->GetId());
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            3, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(id)));
        m_environment = std::make_unique<QDSEditorEnvironment>(UT_String("Drawing"), m_tools, new VL_DrawingView,
                                                               new TestDrawingView(m_project.get()));
    }

    // These casts hold because the fixture itself creates both objects with exactly these types; a
    // test that swaps one for another type must not use them.
    FakeDrawingToolManager& Tools() { return *static_cast<FakeDrawingToolManager*>(m_tools.Get()); }
    TestDrawingView& View() { return *static_cast<TestDrawingView*>(m_environment->GetCanvasView()); }

    CDopeSheetObj* m_scene = nullptr;
    RecordingLevel* m_level = nullptr;
    // The level appends here through a reference, so a test that draws more than once has to clear
    // it in between.
    std::vector<Seen> m_levelDraws;
    // Shared with the environment, and declared before it so that the environment is destroyed
    // first.
    SmPtr<DT_DrawingToolManagerInterface> m_tools{new FakeDrawingToolManager};
    std::unique_ptr<QDSEditorEnvironment> m_environment;
};

} // namespace

TEST_F(BaseDrawingViewTest, CurrentLevelDrawsTheCurrentFrameWashedOnlyWhileStrokesShow)
{
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), m_level);
    QDT_BaseDrawingView::GlobalCellIteratorCanvasAdapter* adapter = View().CreateCellIteratorCanvasAdapter();
    // Takes over deletion, while the raw pointer keeps the adapter's own type for the calls below.
    std::unique_ptr<CCanvasObj> owner(adapter);
    EXPECT_EQ(&adapter->GetToolManager(), m_tools.Get());
    EXPECT_NE(adapter->GetCanvasObjId(), 0u);

    for (bool showStrokes : {false, true}) {
        SCOPED_TRACE(showStrokes);
        m_levelDraws.clear();
        Tools().showStrokes = showStrokes;
        // A context without a canvas is enough, because the recording level only notes what it is
        // given.
        CGraphicOps ops(nullptr);
        // Kept to compare by identity: after the draw the very same transform must be in force,
        // not merely an equal one.
        GR_GraphicOpsColorTransform* before = ops.GetColorTransform();
        adapter->Draw(ops);

        ASSERT_EQ(m_levelDraws.size(), 1u);
        // The frame is the one the fixture passed to SetCurrentPos.
        EXPECT_EQ(m_levelDraws[0].frame, 3);
        if (showStrokes)
            EXPECT_EQ(m_levelDraws[0].washAmount, 0.85f);
        else
            EXPECT_FALSE(m_levelDraws[0].washAmount.has_value());
        EXPECT_EQ(ops.GetColorTransform(), before); // the context leaves as it came
        EXPECT_EQ(ops.GetPalettes(), static_cast<GR_PaletteResolver const*>(m_scene->GetPalList()));
    }
}

TEST_F(BaseDrawingViewTest, ToolThatDrawsTheCurrentDrawingStandsInForTheLevel)
{
    std::unique_ptr<CCanvasObj> adapter(View().CreateCellIteratorCanvasAdapter());
    std::vector<Seen> toolDraws;
    Tools().toolDrawsCurrent = true;
    Tools().showStrokes = true;
    // The tool is handed no frame, so 0 merely fills the field; what counts is the wash in force
    // during the call.
    Tools().drawCurrent = [&](CGraphicOps& ops) { toolDraws.push_back(SeenThrough(ops, 0)); };
    CGraphicOps ops(nullptr);
    adapter->Draw(ops);

    // The level must stay silent here, or the drawing would be painted twice.
    EXPECT_TRUE(m_levelDraws.empty());
    ASSERT_EQ(toolDraws.size(), 1u);
    EXPECT_EQ(toolDraws[0].washAmount, 0.85f);
}

TEST_F(BaseDrawingViewTest, NoCurrentLevelDrawsNothing)
{
    // Index -1 names no level while the frame stays at 3.
    AS_GlobalCellIteratorObservable.SetCurrentPos(3, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), nullptr);
    std::unique_ptr<CCanvasObj> adapter(View().CreateCellIteratorCanvasAdapter());
    CGraphicOps ops(nullptr);
    adapter->Draw(ops);
    EXPECT_TRUE(m_levelDraws.empty());
    // The tool is still asked first, even with no level to fall back on.
    EXPECT_EQ(Tools().calls, std::vector<std::string>{"DrawCurrentDrawing"});
}

TEST_F(BaseDrawingViewTest, CanvasListDrawsTheDrawingBetweenTheToolLayersInOrder)
{
    FakeDrawingToolManager& tools = Tools();
    // The objects are drawn in the order they are added, so the three additions below set the
    // expected order of calls.
    CCanvas canvas;
    canvas.AddCanvasObj(View().CreateCellIteratorCanvasAdapter());
    canvas.AddCanvasObj(new CCanvasObjFunctionAdapter<DT_DrawingToolManagerInterface>(
        &DT_DrawingToolManagerInterface::DrawDrawingOverlay, &tools));
    canvas.AddCanvasObj(new CCanvasObjAdapter<DT_DrawingToolManagerInterface>(&tools));
    CGraphicOps ops(nullptr);
    canvas.DrawAllCanvasObj(ops, 0);

    EXPECT_EQ(tools.calls, (std::vector<std::string>{"DrawCurrentDrawing", "DrawDrawingOverlay", "Draw"}));
    // The tool was asked first but left the drawing to the level, so the level drew once between
    // that question and the overlay.
    EXPECT_EQ(m_levelDraws.size(), 1u);
}

TEST_F(BaseDrawingViewTest, ColourEditResetsTheAdapterAndTellsTheTools)
{
    TestDrawingView& view = View();
    std::unique_ptr<CCanvasObj> adapter(view.CreateCellIteratorCanvasAdapter());
    // Set to a value other than 0, so that the reset by the colour edit can be seen.
    view.GetGrOps().SetSceneDrawing(1);
    CM_ColorId_t const colour = CM_ColorId_t::FromValue(77);
    view.OnUpdateColorEditor(CM_ColorUpdateData(colour));

    // All three keys at -1 mark the reset; the adapter's owner above has to live until this line.
    EXPECT_EQ(view.GetCellIteratorCanvasAdapter()->GetCacheKeys(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(view.GetGrOps().GetSceneDrawing(), 0);
    EXPECT_EQ(Tools().changedColors, std::vector<CM_ColorId_t>{colour});
}

TEST_F(BaseDrawingViewTest, ColourEditWithoutAdapterStillReachesTheTools)
{
    View().OnUpdateColorEditor(CM_ColorUpdateData(CM_ColorId_t::FromValue(5)));
    EXPECT_EQ(View().GetCellIteratorCanvasAdapter(), nullptr);
    EXPECT_EQ(Tools().changedColors.size(), 1u);
}

TEST_F(BaseDrawingViewTest, AdapterNeedsTheEnvironmentsDrawingTools)
{
    // This view is never given an environment, so it has no tool manager to build the adapter
    // from.
    TestDrawingView orphan(m_project.get(), "Orphan");
    EXPECT_THROW(orphan.CreateCellIteratorCanvasAdapter(), std::logic_error);
    // The failed attempt must not leave the view pointing at an adapter.
    EXPECT_EQ(orphan.GetCellIteratorCanvasAdapter(), nullptr);
}
