/*
 * Checks how a scene view turns its view state into scene units, finds objects by pixel, chooses
 * between two tool managers and decides when to redraw. The fixture's canvases, settings and
 * environment are shared state: a test writes objects or flags into them, calls the view, then
 * reads back counters such as sceneDraws and environment.updates. The picking image is kept until
 * the visual canvas has drawn again, so a test that changes the objects must run BeginDraw and
 * EndDraw before it picks anew. A second fixture adds a current vector level and a linked pair of
 * tool managers.
 */
#include "app/views/CSceneView.h"

#include "app/views/SceneViewTestSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/units/UT_Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace scene_test;

namespace {

class SceneViewTest : public SceneViewFixture
{
protected:
    // Turns the picked object into its name so that a failed expectation shows readable text; a
    // pick that finds nothing reads "none". Extended search is the default, so tests of the
    // single-pixel search have to pass false.
    std::string Pick(CSceneView& view, int x, int y, bool extended = true)
    {
        return NameOf(view.PerformPicking(UT_Point(x, y), extended));
    }
};

} // namespace

TEST_F(SceneViewTest, SceneSpaceIsTheZoomRangeTimesFortyTimesTwentyFive)
{
    // The scale is (4/3)^14 * 40, about 56.123 * 40 = 2244.927. The extent is its whole part times
    // 25, 2244 * 25 = 56100; the unrounded scale would give 56123.
    EXPECT_EQ(CSceneView::s_sceneExtent, 56100);
    EXPECT_NEAR(CSceneView::s_sceneScale, 2244.927, 0.001);
    auto view = MakeView<CSceneView>(&topView);
    int minimum = 0;
    int maximum = 0;
    view->GetWorldHorizontalMinMaxRange(minimum, maximum);
    EXPECT_EQ(minimum, -56100);
    EXPECT_EQ(maximum, 56100);
    view->GetWorldVerticalMinMaxRange(minimum, maximum);
    EXPECT_EQ(minimum, -56100);
    EXPECT_EQ(maximum, 56100);
}

// The position is the view offset in scene units, turned with the view; setting it is the exact inverse.
TEST_F(SceneViewTest, CanvasPositionFollowsTheViewOffsetAndRotation)
{
    auto view = MakeView<CSceneView>(&topView);
    topView.SetViewOffset(1.0, 2.0);
    int x = 0;
    int y = 0;
    view->GetCanvasPosition(x, y);
    // The x offset changes sign and y does not. 2.0 * 2244.927 = 4489.85 is cut to 4489, and
    // -2244.927 is cut toward zero to -2244.
    EXPECT_EQ(x, -2244);
    EXPECT_EQ(y, 4489);

    // A quarter turn takes (x, y) to (y, -x), so (-2244, 4489) becomes (4489, 2244) although the
    // offset itself is unchanged.
    topView.SetRotation(90.0);
    view->GetCanvasPosition(x, y);
    EXPECT_EQ(x, 4489);
    EXPECT_EQ(y, 2244);

    for (double degrees : {0.0, 30.0, 200.0}) {
        SCOPED_TRACE(degrees);
        topView.SetRotation(degrees);
        view->SetCanvasPosition(1000, -3000);
        view->GetCanvasPosition(x, y);
        // The position passes through a rotation and is cut to whole numbers on the way back, so
        // it may return one unit off.
        EXPECT_NEAR(x, 1000, 1);
        EXPECT_NEAR(y, -3000, 1);
        // At 30 degrees one scene axis depends on both components of the offset. Setting x
        // therefore has to rewrite both, and the check on y shows that the other axis survives it.
        view->SetHorizontalCanvasPosition(-700);
        view->GetCanvasPosition(x, y);
        EXPECT_NEAR(x, -700, 1);
        EXPECT_NEAR(y, -3000, 1);
        view->SetVerticalCanvasPosition(250);
        view->GetCanvasPosition(x, y);
        EXPECT_NEAR(x, -700, 1);
        EXPECT_NEAR(y, 250, 1);
    }
}

TEST_F(SceneViewTest, CanvasDimensionAndStepsShrinkAsTheViewZoomsIn)
{
    auto view = MakeView<CSceneView>(&topView);
    view->GetGrOps().SetWindowCoord(UT_Rect(0, 0, 400, 200));
    double const zoom = topView.GetCurrentZoomFactor();
    int width = 0;
    int height = 0;
    view->GetCanvasDimension(width, height);
    // The double is narrowed to float before it is cut to an integer. The expectation repeats
    // these steps in the same order, since another rounding could land on the neighbouring
    // integer.
    EXPECT_EQ(width, static_cast<int>(static_cast<float>(std::pow(4.0 / 3.0, 14) / zoom)));
    EXPECT_EQ(height, static_cast<int>(static_cast<float>(std::pow(4.0 / 3.0, 14) / zoom) * 200.0f / 400.0f));
    EXPECT_EQ(view->GetHorizontalUnitIncrement(), static_cast<int>(1.0 / zoom * 200.0));

    // The longer window side receives the full extent and the other its share. In this tall window
    // the height equals the former width of the 400 by 200 window, and the width is a third of it.
    view->GetGrOps().SetWindowCoord(UT_Rect(0, 0, 100, 300));
    int tallWidth = 0;
    int tallHeight = 0;
    view->GetCanvasDimension(tallWidth, tallHeight);
    EXPECT_EQ(tallHeight, width);
    EXPECT_LT(tallWidth, tallHeight);

    for (int step = 0; step < 10; ++step)
        topView.ZoomIn();
    int zoomedWidth = 0;
    // tallHeight only serves as the second output here and loses its earlier value; the comparison
    // is between the two widths, taken in the same window.
    view->GetCanvasDimension(zoomedWidth, tallHeight);
    EXPECT_LT(zoomedWidth, tallWidth);
    // The step shrinks with the zoom but must not be cut to 0, or a scroll step would no longer
    // move the view.
    EXPECT_GE(view->GetVerticalUnitIncrement(), 1);
}

namespace {

// A scene view whose visible extent the test sets, to reach the limits of the scene space.
class WideSceneView : public CSceneView
{
public:
    using CSceneView::CSceneView;
    // Replaces the extent computed from window and zoom, so a case can ask for 200000 units
    // without finding a zoom that yields it.
    void GetCanvasDimension(int& w, int& h) const override
    {
        w = width;
        h = height;
    }
    int width = 1000;
    int height = 600;
};

} // namespace

TEST_F(SceneViewTest, ValidatePositionKeepsTheVisibleAreaInsideTheSceneSpace)
{
    struct Case
    {
        int x, y, width, height;
        int expectedX, expectedY;
    };
    // The position is the low edge of the visible area, so the upper limit is 56100 less the
    // extent: 56100 - 1000 = 55100 for x and 56100 - 600 = 55500 for y. With a width of 200000
    // that limit falls to -143900, below the minimum, and even a start at 0 moves to -56100.
    Case const cases[] = {
        {0, 0, 1000, 600, 0, 0},
        {60000, 100, 1000, 600, 55100, 100},
        {100, 56000, 1000, 600, 100, 55500},
        {-60000, -70000, 1000, 600, -56100, -56100},
        // Wider than the whole range: the minimum wins.
        {0, 0, 200000, 600, -56100, 0},
    };
    auto view = MakeView<WideSceneView>(&topView);
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " extent " << c.width);
        // The extents must be set before ValidatePosition, whose upper limits depend on them.
        view->width = c.width;
        view->height = c.height;
        view->SetCanvasPosition(c.x, c.y);
        view->ValidatePosition();
        int x = 0;
        int y = 0;
        view->GetCanvasPosition(x, y);
        EXPECT_NEAR(x, c.expectedX, 1);
        EXPECT_NEAR(y, c.expectedY, 1);
    }
}

// ---- picking

TEST_F(SceneViewTest, ExtendedPickingPrefersAStrictlyHigherPriorityAround)
{
    struct Case
    {
        char const* what;
        std::vector<PixelObject> objects;
        std::string expected;
    };
    int const cx = 20;
    int const cy = 20;
    // Together the cases fix the search rule. The pixel under the point sets the priority to beat,
    // 0 if it is empty, and pixels up to two steps away in x and y replace it only with a strictly
    // higher one. Between equals the pixel visited first stays, so with priority 3 at both (0, -1)
    // and (1, 0) the result is "above".
    std::vector<Case> const cases = {
        {"priority 2 left beats priority 1 under the point", {{cx, cy, "under", 1}, {cx - 1, cy, "left", 2}}, "left"},
        {"equal priority keeps the centre", {{cx, cy, "under", 2}, {cx - 1, cy, "left", 2}}, "under"},
        {"priority 0 around is not taken", {{cx + 1, cy, "right", 0}, {cx + 2, cy + 2, "corner", 0}}, "none"},
        {"(0, -1) comes before (1, 0)", {{cx + 1, cy, "right", 3}, {cx, cy - 1, "above", 3}}, "above"},
        {"a higher priority further out still wins",
         {{cx, cy - 1, "above", 2}, {cx - 2, cy - 2, "corner", 3}},
         "corner"},
        {"knight steps before corners", {{cx + 2, cy + 2, "corner", 2}, {cx - 1, cy + 2, "knight", 2}}, "knight"},
        {"nothing beyond two pixels", {{cx + 3, cy, "far", 5}}, "none"},
    };
    auto view = MakeView<CSceneView>(&topView);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases pick at the same point through one view, so without a new frame each later
        // case would be answered from the first case's image.
        objects = c.objects;
        // A new visual frame makes the picking image stale.
        visual.BeginDraw(true, true);
        visual.EndDraw(true);
        EXPECT_EQ(Pick(*view, cx, cy), c.expected);
    }
}

TEST_F(SceneViewTest, PlainPickingReadsOnlyThePixelUnderThePoint)
{
    // The neighbour has the higher priority and would win an extended search; getting "under" at
    // (20, 20) therefore proves that the surroundings were not read.
    objects = {{20, 20, "under", 1}, {19, 20, "left", 2}};
    auto view = MakeView<CSceneView>(&topView);
    EXPECT_EQ(Pick(*view, 20, 20, false), "under");
    EXPECT_EQ(Pick(*view, 21, 20, false), "none");
    EXPECT_EQ(Pick(*view, 19, 20, false), "left");
    EXPECT_EQ(Pick(*view, 0, 0), "none");
    // Two pixels of search do not bring this point back into the image: x reaches at most -3 and y
    // at least kCanvasSide + 1, so the outside pixels have to count as empty.
    EXPECT_EQ(Pick(*view, -5, kCanvasSide + 3), "none") << "outside the image";
}

TEST_F(SceneViewTest, ThePickingImageIsRedrawnOnlyAfterTheVisualCanvasDrew)
{
    objects = {{10, 10, "first", 1}};
    auto view = MakeView<CSceneView>(&topView);
    EXPECT_EQ(Pick(*view, 10, 10), "first");
    // Taken after the first pick has built the image, so the later checks count only further scene
    // draws.
    int const draws = sceneDraws;
    objects = {{10, 10, "second", 1}};
    EXPECT_EQ(Pick(*view, 10, 10), "first") << "the image of the unchanged frame is reused";
    EXPECT_EQ(sceneDraws, draws);

    visual.BeginDraw(true, true);
    visual.EndDraw(true);
    EXPECT_EQ(Pick(*view, 10, 10), "second");
    EXPECT_EQ(sceneDraws, draws + 1);
}

TEST_F(SceneViewTest, PickingWithoutAPickingCanvasFindsNothing)
{
    objects = {{10, 10, "first", 1}};
    auto view = MakeView<CSceneView>(&topView);
    // The canvas is withdrawn after the view was made, which shows that the view asks the
    // environment again at each pick instead of keeping the pointer.
    environment.picking = nullptr;
    EXPECT_FALSE(view->BuildPickingCanvas());
    EXPECT_EQ(Pick(*view, 10, 10), "none");
    environment.picking = &picking;
    // The picking canvas is back at this point, so the hidden window alone accounts for the empty
    // result.
    environment.windowShown = false;
    EXPECT_EQ(Pick(*view, 10, 10), "none");
}

// ---- tools and drawing

namespace {

// A vector level current at frame 0 of the project's scene.
class SceneViewWithDrawingTest : public SceneViewFixture
{
protected:
    SceneViewWithDrawingTest()
    {
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        DopeSheetLevelId const id = scene->GetNextLevelId();
        scene->AddLevel(new AS_VectorGraphicLevelObj(
            id, new AS_CommonVectorDrawingLevel(UT_String("Drawing"), AS_CommonLevelId(id))));
        // The level has to be added first: its place in the composition order is looked up by id,
        // and that place is what makes it the current level.
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, scene->GetSPCompositionOrder()->GetIdxFromLevelId(id)));
        environment.drawing = &drawing;
        environment.planning = &planning;
        // Each manager is told of the other, so the link has to be set in both directions.
        drawing.SetTwinToolManager(&planning);
        planning.SetTwinToolManager(&drawing);
    }

    // Keeps exactly one of the two managers current. Id 0 means that no drawing tool is selected
    // and the planning tools take over; another id, such as 7, makes the drawing tools current.
    void SelectDrawingTool(int id)
    {
        drawing.toolId = id;
        drawing.SetCurrentToolManager(id != 0);
        planning.SetCurrentToolManager(id == 0);
    }

    DrawingTools drawing;
    PlanningTools planning;
};

} // namespace

TEST_F(SceneViewWithDrawingTest, TheCameraViewHandsInputToTheDrawingToolsOnlyWhileOneIsSelected)
{
    auto camera = MakeView<CSceneView>(&cameraView, "CameraView");
    // Stops here if the fixture's level did not become current, so the results below depend on the
    // tool selection alone.
    ASSERT_NE(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), nullptr);
    SelectDrawingTool(0);
    EXPECT_EQ(camera->GetToolManager(), &planning);
    EXPECT_EQ(planning.currentViews, (std::vector<CSceneView*>{camera.get()}));

    SelectDrawingTool(7);
    EXPECT_EQ(camera->GetToolManager(), &drawing);
    EXPECT_TRUE(camera->IsValidDrawingContext());

    SelectDrawingTool(0);
    EXPECT_EQ(camera->GetToolManager(), &planning);
    EXPECT_FALSE(camera->IsValidDrawingContext());
}

TEST_F(SceneViewWithDrawingTest, TopAndSideViewsAlwaysHandInputToTheScenePlanningTools)
{
    VL_SideView sideView;
    // The casts give both list elements one type, which the range-based loop needs to deduce the
    // list.
    for (VL_View* parameters : {static_cast<VL_View*>(&topView), static_cast<VL_View*>(&sideView)}) {
        auto view = MakeView<CSceneView>(parameters);
        SelectDrawingTool(7);
        EXPECT_EQ(view->GetToolManager(), &planning);
        EXPECT_FALSE(view->IsValidDrawingContext());
    }
}

TEST_F(SceneViewWithDrawingTest, WithoutAScenePlanningManagerInputReachesNoToolButTheSceneIsDrawn)
{
    // Cleared before the view is made, so the view never gets to see a planning manager.
    environment.planning = nullptr;
    auto view = MakeView<CSceneView>(&topView);
    EXPECT_EQ(view->GetToolManager(), nullptr);
    view->Draw(view->GetGrOps());
    EXPECT_EQ(sceneDraws, 1);
}

TEST_F(SceneViewWithDrawingTest, TheSceneWaitsUntilThePlanningManagerKnowsItsCameraView)
{
    auto view = MakeView<CSceneView>(&topView);
    planning.cameraViewKnown = false;
    view->Draw(view->GetGrOps());
    // Draw returns without drawing the scene while the camera view is unknown; the second call
    // succeeds with nothing changed but that flag.
    EXPECT_EQ(sceneDraws, 0);
    planning.cameraViewKnown = true;
    view->Draw(view->GetGrOps());
    EXPECT_EQ(sceneDraws, 1);
    EXPECT_EQ(view->GetGrOps().GetSceneDrawing(), 0) << "the flag is given back";
}

// The drawing operations reach the drawing tools only in the camera view with a drawing tool selected, in the place
// the scene gave the current drawing; the scene learns whether that drawing goes on top.
TEST_F(SceneViewWithDrawingTest, DrawingToolsDrawOverTheSceneOnlyInAValidDrawingContext)
{
    // The top view is drawn with the same tool selected as the camera view below, so the kind of
    // view is the only reason why no drawing call arrives.
    auto top = MakeView<CSceneView>(&topView);
    SelectDrawingTool(7);
    top->Draw(top->GetGrOps());
    EXPECT_TRUE(drawing.calls.empty());

    auto camera = MakeView<CSceneView>(&cameraView, "CameraView");
    VS_Matrix placed;
    placed.Translate(3.0f, 4.0f, 0.0f);
    SceneObj(*camera).matrix = placed;
    drawing.onTop = true;
    camera->Draw(camera->GetGrOps());
    // The order matters because later calls paint over earlier ones: the drawing, then its
    // overlay, then the tool itself.
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"DrawCurrentDrawing", "DrawDrawingOverlay", "Draw"}));
    EXPECT_EQ(SceneObj(*camera).onTopSeen, (std::vector<bool>{true}));
    // The translation by (3, 4) comes from the scene object and not from the camera, so finding it
    // here shows that the drawing was placed where the scene put it.
    EXPECT_EQ(camera->GetGrOps().GetModelMatrix(), placed);

    drawing.calls.clear();
    SelectDrawingTool(0);
    camera->Draw(camera->GetGrOps());
    EXPECT_TRUE(drawing.calls.empty());
}

TEST_F(SceneViewWithDrawingTest, TheSceneObjectIsMadeOnceFromTheViewsSources)
{
    auto view = MakeView<CSceneView>(&topView);
    EXPECT_EQ(lastSources.animationSet, m_project.get());
    EXPECT_EQ(lastSources.planningTools, &planning);
    EXPECT_EQ(lastSources.drawingTools, &drawing);
    EXPECT_EQ(lastSources.settings, &settings);
    EXPECT_EQ(lastSources.view, &topView);
    EXPECT_EQ(lastSources.onionSkin, nullptr);
    size_t const objects = view->GetCanvas()->GetObjects().size();
    // The scene, the current drawing, the tools' overlay and the tool: no grid or onion skin in a top view.
    EXPECT_EQ(objects, 4u);
    // A view can be disconnected and attached again, so the second OnInitialUpdate must reuse the
    // canvas objects; adding them again would give eight instead of four.
    view->OnDisconnect();
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetCanvas()->GetObjects().size(), objects);
}

TEST_F(SceneViewWithDrawingTest, CentringOnTheMouseWaitsWhileADrawingToolIsInUse)
{
    auto view = MakeView<CSceneView>(&topView);
    // An offset other than zero makes an unwanted centring visible, and 0.5 is exact in binary, so
    // plain equality is enough.
    topView.SetViewOffset(0.5, 0.5);
    drawing.busy = true;
    view->OnCenterOnMouse();
    EXPECT_EQ(topView.GetViewOffset().x, 0.5);
}

// ---- notifications

TEST_F(SceneViewTest, ChangesOfThePlaybackRangeAloneDoNotRedraw)
{
    // The view is not called below, but it has to stay alive: it is the observer that the settings
    // notify.
    auto view = MakeView<CSceneView>(&topView);
    struct Case
    {
        int code;
        bool redraws;
    };
    for (Case const c : {Case{6, false}, Case{7, false}, Case{8, false}, Case{0, true}, Case{3, true}}) {
        SCOPED_TRACE(c.code);
        environment.updates = 0;
        SPO_SettingsUpdateData data;
        data.m_code = c.code;
        settings.UpdateAllObserver(nullptr, data);
        EXPECT_EQ(environment.updates > 0, c.redraws);
    }
}

TEST_F(SceneViewTest, CellIteratorChangesRedrawOnlyForTheirOwnKinds)
{
    auto view = MakeView<CSceneView>(&topView);
    for (int code : {0, 1, 2, 3, 4, 5, 6, 9}) {
        SCOPED_TRACE(code);
        environment.updates = 0;
        view->OnUpdateCellIterator(AS_CellIteratorObserverData{code, -1});
        // Codes 0 to 5 ask for a redraw; 6 and 9 stand for the values beyond them, which must
        // leave the picture alone.
        EXPECT_EQ(environment.updates > 0, code <= 5);
    }
}

TEST_F(SceneViewTest, TheViewFollowsTheCurrentSceneCamera)
{
    auto view = MakeView<CSceneView>(&cameraView, "CameraView");
    CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
    ASSERT_NE(scene, nullptr);
    cameraView.SetCamera(scene->GetCurrentCamera());
    // The view has to drop its camera pointer while the scene still exists, because the camera
    // belongs to that scene and the pointer would dangle afterwards.
    AS_DopeSheetUpdateData aboutToGo(AS_DopeSheetUpdateData::kSceneAboutToBeDeleted, 0);
    view->OnUpdateDopeSheetObj(aboutToGo);
    EXPECT_EQ(cameraView.GetCamera(), nullptr);
    AS_DopeSheetUpdateData changed(AS_DopeSheetUpdateData::kCurrentSceneChanged, 0);
    environment.updates = 0;
    view->OnUpdateDopeSheetObj(changed);
    // After the change the view takes the camera from the current scene by itself; the test does
    // not set it again.
    EXPECT_EQ(cameraView.GetCamera(), scene->GetCurrentCamera());
    EXPECT_GT(environment.updates, 0);
}

TEST_F(SceneViewTest, SwitchViewsExchangesTheViewingStates)
{
    auto view = MakeView<CSceneView>(&topView);
    topView.SetViewOffset(0.25, 0.0);
    view->OnSceneSwitchviews();
    EXPECT_EQ(topView.GetViewOffset().x, 0.0);
    EXPECT_EQ(topView.GetSavedViewPoint().m_viewOffset.x, 0.25);
    // The exchange is its own inverse: 0.25 goes to the saved state on the first call and comes
    // back on the second.
    view->OnSceneSwitchviews();
    EXPECT_EQ(topView.GetViewOffset().x, 0.25);
}
