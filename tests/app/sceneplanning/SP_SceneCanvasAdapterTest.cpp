/*
 * Draws small scenes through the scene canvas adapter and checks what reaches the canvas. The
 * first fixture paints two levels and reads back pixels, draw counts and matrices; the second
 * records the primitives of the top and side views and looks at their order. A visual draw is
 * bracketed: the canvas begins, a GR_GraphicOpsCanvas binds the graphic ops to it in an inner
 * scope, the adapter draws, the binding goes out of scope, and then the canvas ends. The current
 * frame, current level and selection live in a global observable, so the fixtures' destructors put
 * back what their tests changed.
 */
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/SP_RenderingImpl.h"

#include "app/views/COnionSkinControl.h"
#include "app/views/LightTableSceneSupport.h"
#include "app/views/PaintLevel.h"
#include "app/views/ViewsFixture.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The canvas and the window rectangle both use this size, so the expected aspect ratio is 120 /
// 90, about 1.333.
constexpr int kAdapterWidth = 120;
constexpr int kAdapterHeight = 90;

// The camera view of two overlapping levels drawn by the scene canvas adapter on a painter canvas.
class SceneCanvasAdapterTest : public ViewsFixture
{
protected:
    SceneCanvasAdapterTest()
    {
        Sg_InitSP();
        m_scene = m_project->GetDopeSheetAt(0);
        // The spans share the strip from -200 to 200; outside it each level has a stretch of its
        // own.
        m_left = AddLevel(-2000.0, 200.0, kPaintRed);
        m_right = AddLevel(-200.0, 2000.0, kPaintBlue);
        m_cameraView.SetCamera(m_scene->GetCurrentCamera());
        // White differs from both level colours, so a pixel that no level covered cannot pass for
        // red or blue.
        m_canvas.SetBackground(kPaintWhite);
        m_ops.SetRenderMode(false);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kAdapterWidth, kAdapterHeight));
        // The onion skin source stays unset here; the onion skin test builds an adapter of its own
        // that has one.
        CSceneCanvasObj::Sources sources;
        sources.animationSet = m_project.get();
        sources.settings = &m_settings;
        sources.view = &m_cameraView;
        m_adapter = std::make_unique<SP_SceneCanvasAdapter>(sources);
    }
    ~SceneCanvasAdapterTest() override
    {
        // The observable outlives the fixture, so a frame or level index chosen by one test would
        // otherwise carry over into the next.
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    }

    // The level goes to the scene, which also supplies its id; the fixture keeps the pointer only
    // to look at what was drawn and never deletes it.
    PaintLevel* AddLevel(double left, double right, VS_RGBA color)
    {
        auto* level = new PaintLevel(m_scene->GetNextLevelId(), left, right, color);
        m_scene->AddLevel(level);
        return level;
    }

    void DrawFrame()
    {
        // A failed ASSERT leaves only this function, not the calling test, whose own checks still
        // run.
        ASSERT_TRUE(m_canvas.BeginDraw(true, true));
        {
            // The inner scope ends the binding before EndDraw is called.
            GR_GraphicOpsCanvas binding(m_ops, &m_canvas);
            m_adapter->Draw(m_ops);
        }
        m_canvas.EndDraw(true);
    }

    // Fatal assertions need a void function, so a missing point is reported with EXPECT and
    // answered with a zero colour instead of being dereferenced. Coordinates are cut to whole
    // pixels: 12.7 reads pixel 12.
    VS_RGBA At(std::optional<UT_Point> const& point)
    {
        EXPECT_TRUE(point.has_value());
        return point ? m_canvas.GetPixel(static_cast<unsigned>(point->x), static_cast<unsigned>(point->y))
                     : VS_RGBA(0, 0, 0, 0);
    }

    CDopeSheetObj* m_scene = nullptr;
    PaintLevel* m_left = nullptr;
    PaintLevel* m_right = nullptr;
    // The base class is constructed first, so the project already exists when this initializer
    // runs.
    SPO_SettingsMgr m_settings{m_project.get()};
    VL_CameraView m_cameraView;
    VS_CanvasCG m_canvas{kAdapterWidth, kAdapterHeight, false};
    CGraphicOps m_ops{nullptr};
    // Declared last, so it is destroyed before the settings and the view that its sources point
    // to.
    std::unique_ptr<SP_SceneCanvasAdapter> m_adapter;
};

} // namespace

TEST_F(SceneCanvasAdapterTest, TheCameraViewShowsEveryLevelAndKeepsTheCurrentLevelsPlacement)
{
    // The current position addresses a level by its place in the composition order, not by its id,
    // so the id has to be translated first.
    int const index = m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(m_right->GetLevelId());
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index));
    DrawFrame();
    EXPECT_EQ(m_left->draws, 1);
    EXPECT_EQ(m_right->draws, 1);
    EXPECT_EQ(At(m_left->ownPoint), kPaintRed);
    EXPECT_EQ(At(m_right->ownPoint), kPaintBlue);
    // The right level was made current above, so the matrix the adapter keeps has to be the one
    // that level was drawn with.
    EXPECT_EQ(m_adapter->GetCurrentDrawingMatrix(), m_right->drawnWith);
    EXPECT_DOUBLE_EQ(m_cameraView.GetAspectRatio(), static_cast<double>(kAdapterWidth) / kAdapterHeight);
}

TEST_F(SceneCanvasAdapterTest, APlacementLeftOnTheContextIsGivenBackAndMovesNothing)
{
    // The first draw, with no placement set by the test, gives the reference point for the second.
    DrawFrame();
    std::optional<UT_Point> const unplaced = m_left->ownPoint;
    VS_Matrix placed;
    placed.Translate(900.0f, 300.0f, 0.0f);
    m_ops.SetModelMatrix(placed);
    DrawFrame();
    EXPECT_EQ(m_left->ownPoint, unplaced);
    // The draw must hand the context back with the caller's matrix still on it, not an identity or
    // a level's own matrix.
    EXPECT_EQ(m_ops.GetModelMatrix(), placed);
}

TEST_F(SceneCanvasAdapterTest, WithoutAProjectNothingIsDrawn)
{
    CSceneCanvasObj::Sources sources;
    sources.view = &m_cameraView;
    SP_SceneCanvasAdapter empty(sources);
    ASSERT_TRUE(m_canvas.BeginDraw(true, true));
    {
        GR_GraphicOpsCanvas binding(m_ops, &m_canvas);
        empty.Draw(m_ops);
    }
    m_canvas.EndDraw(true);
    // The fixture's own adapter is not drawn in this test, so any count here would come from the
    // empty one.
    EXPECT_EQ(m_left->draws, 0);
}

// The camera view's onion skin shows the frames around the current one that exist: none before the first frame.
TEST_F(SceneCanvasAdapterTest, OnionSkinFramesNeverGoBelowTheFirstFrame)
{
    FakeLightTableHost host;
    // Two frames back and one ahead: at frame 3 this gives 1 to 4, while at frame 0 the frames -2
    // and -1 drop out and leave 0 and 1.
    host.m_previous = 2;
    host.m_next = 1;
    // The hook holds the address of the local host. Being declared after it, the override is
    // undone before the host is destroyed.
    UT_Hook<CLightTableHost*>::ScopedOverride const hostOverride(CLightTableHost::Hook(), &host);
    COnionSkinControl onion;
    CSceneCanvasObj::Sources sources;
    sources.animationSet = m_project.get();
    sources.settings = &m_settings;
    sources.view = &m_cameraView;
    sources.onionSkin = &onion;
    SP_SceneCanvasAdapter adapter(sources);
    struct Case
    {
        int frame;
        std::set<int> drawn;
    };
    for (Case const& c : {Case{0, {0, 1}}, Case{1, {0, 1, 2}}, Case{3, {1, 2, 3, 4}}}) {
        AS_GlobalCellIteratorObservable.SetCurrentPos(c.frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
        // The level gathers frames across draws, so the record is emptied to keep one case out of
        // the next.
        m_left->frames.clear();
        ASSERT_TRUE(m_canvas.BeginDraw(true, true));
        {
            GR_GraphicOpsCanvas binding(m_ops, &m_canvas);
            adapter.Draw(m_ops);
        }
        m_canvas.EndDraw(true);
        // Compared as sets: the order of the frames and repeated draws of one frame do not matter
        // here.
        EXPECT_EQ(std::set<int>(m_left->frames.begin(), m_left->frames.end()), c.drawn) << "at frame " << c.frame;
    }
}

namespace {

// A paint level whose box in its own space spans its rectangle, so that the top and side views draw it edge-on.
class SceneCanvasAdapterTest_BoxLevel : public PaintLevel
{
public:
    SceneCanvasAdapterTest_BoxLevel(DopeSheetLevelId id, double left, double right)
        : PaintLevel(id, left, right, kPaintRed), m_left(left), m_right(right)
    {
    }
    // The box is the same at every frame.
    GR_Box2d GetBBox(int) const override
    {
        GR_Box2d box;
        box.AddClosed(GR_Point2d(m_left, -500.0));
        box.AddClosed(GR_Point2d(m_right, 500.0));
        return box;
    }

private:
    double m_left;
    double m_right;
};

// A vertex canvas that takes every frame it is given.
class SceneCanvasAdapterTest_Canvas : public VertexCanvas
{
public:
    bool BeginDraw(bool, bool) override { return true; }
};

// The top and side views of two side-by-side levels drawn by the adapter on a canvas that keeps every primitive in
// the order it was drawn; the level added first comes first in the composition.
class SceneCanvasAdapterPlanTest : public ViewsFixture
{
protected:
    // The left edges also serve to tell the levels apart in LastOutline. Both values are exact as
    // floats, so comparing them with == works.
    static constexpr double kFirstLeft = -2000.0;
    static constexpr double kSecondLeft = 1200.0;

    SceneCanvasAdapterPlanTest()
    {
        Sg_InitSP();
        m_scene = m_project->GetDopeSheetAt(0);
        m_first = Add(kFirstLeft, -1200.0);
        m_second = Add(kSecondLeft, 2000.0);
        m_top.SetCamera(m_scene->GetCurrentCamera());
        m_side.SetCamera(m_scene->GetCurrentCamera());
        m_ops.SetRenderMode(false);
        m_ops.SetWindowCoord(UT_Rect(0, 0, 120, 90));
    }
    ~SceneCanvasAdapterPlanTest() override
    {
        // The selection may still name a level of this fixture's scene. This body runs before the
        // base class releases the project, so the level is let go of in time.
        AS_GlobalCellIteratorObservable.SetEmptySelection();
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    }

    SceneCanvasAdapterTest_BoxLevel* Add(double left, double right)
    {
        auto* level = new SceneCanvasAdapterTest_BoxLevel(m_scene->GetNextLevelId(), left, right);
        m_scene->AddLevel(level);
        return level;
    }
    void MakeCurrent(AS_DopeSheetLevelObj* level)
    {
        int const index = m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(level->GetLevelId());
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index));
    }

    // The primitives of one draw of the view, as a visual frame or as the picking image.
    std::vector<VertexCanvas::Primitive> DrawnIn(VL_View* view, bool picking)
    {
        // Adapter and canvas are made anew for each call, so the primitives returned belong to a
        // single draw.
        CSceneCanvasObj::Sources sources;
        sources.animationSet = m_project.get();
        sources.settings = &m_settings;
        sources.view = view;
        SP_SceneCanvasAdapter adapter(sources);
        SceneCanvasAdapterTest_Canvas canvas;
        if (picking) {
            GR_PickingCanvas pass;
            // The picking pass receives both the canvas and the graphic ops here, and this branch
            // makes no separate binding.
            EXPECT_TRUE(pass.BeginDrawForPicking(&canvas, m_ops));
            // The graphic ops are shared by all draws of the fixture; without restoring the mode,
            // a later visual draw would still run in picking mode.
            int32_t const saved = m_ops.GetPickingMode();
            m_ops.SetPickingMode(CGraphicOps::ScenePicking);
            adapter.Draw(m_ops);
            m_ops.SetPickingMode(saved);
            pass.EndDraw();
            pass.EndPicking();
        } else {
            EXPECT_TRUE(canvas.BeginDraw(true, true));
            {
                GR_GraphicOpsCanvas binding(m_ops, &canvas);
                adapter.Draw(m_ops);
            }
            canvas.EndDraw(true);
        }
        return canvas.m_primitives;
    }

    // Which of the two levels the last of their outlines belongs to: "first", "second" or "none".
    static std::string LastOutline(std::vector<VertexCanvas::Primitive> const& primitives)
    {
        std::string last = "none";
        for (VertexCanvas::Primitive const& p : primitives) {
            // Calling front() on an empty vector is undefined, so primitives without points are
            // passed over.
            if (p.points.empty())
                continue;
            // A primitive starting at neither left edge leaves the answer alone: outlines starting
            // at -2000, then 1200, followed by some other line, give "second".
            if (p.points.front().x == static_cast<float>(kFirstLeft))
                last = "first";
            else if (p.points.front().x == static_cast<float>(kSecondLeft))
                last = "second";
        }
        return last;
    }

    CDopeSheetObj* m_scene = nullptr;
    SceneCanvasAdapterTest_BoxLevel* m_first = nullptr;
    SceneCanvasAdapterTest_BoxLevel* m_second = nullptr;
    SPO_SettingsMgr m_settings{m_project.get()};
    VL_TopView m_top;
    VL_SideView m_side;
    CGraphicOps m_ops{nullptr};
};

} // namespace

// A selected level is drawn after the others whatever its place in the composition, so its highlight is never hidden;
// in the picking image the current level lies on top instead.
TEST_F(SceneCanvasAdapterPlanTest, SelectedLevelsAreDrawnLastAndTheCurrentLevelIsOnTopOfThePickingImage)
{
    struct Case
    {
        char const* what;
        AS_DopeSheetLevelObj* current;
        AS_DopeSheetLevelObj* selected;
        bool picking;
        char const* last;
    };
    // The second level comes later in the composition, so "second" is the plain order and "first"
    // shows that a rule moved the level. The fourth case sets the rules against each other: in
    // picking, current wins over selected. The last shows that being current changes nothing in a
    // visual frame.
    Case const cases[] = {
        {"nothing selected", m_second, nullptr, false, "second"},
        {"the first selected", m_second, m_first, false, "first"},
        {"the first current, picking", m_first, nullptr, true, "first"},
        {"the first current and the second selected, picking", m_first, m_second, true, "first"},
        {"the first current, visual", m_first, nullptr, false, "second"},
    };
    for (VL_View* view : {static_cast<VL_View*>(&m_top), static_cast<VL_View*>(&m_side)}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(view == &m_top ? "top view, " : "side view, ") + c.what);
            // The selection persists in the observable between cases, so each one sets or clears
            // it explicitly.
            if (c.selected)
                AS_GlobalCellIteratorObservable.SetSelection(c.selected);
            else
                AS_GlobalCellIteratorObservable.SetEmptySelection();
            MakeCurrent(c.current);
            EXPECT_EQ(LastOutline(DrawnIn(view, c.picking)), c.last);
        }
    }
}
