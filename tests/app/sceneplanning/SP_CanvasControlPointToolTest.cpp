#include "app/sceneplanning/support/BoxElement.h"
#include "app/sceneplanning/support/MotionToolFixture.h"

#include "document/motion/C3DInterpolation.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace sceneplanning_test;

namespace {

using CanvasControlPointToolTest = MotionToolFixture;

} // namespace

namespace {

// A view of the fixture and the direction of a straight path that the view shows at its length.
struct CanvasControlPointToolTest_View
{
    int type;
    char const* name;
    VS_Vector direction;
};

// The camera and top views show east-west, the side view front-back.
CanvasControlPointToolTest_View const CanvasControlPointToolTest_Views[] = {
    {VL_View::TopView, "TopView", VS_Vector(1.0f, 0.0f, 0.0f)},
    {VL_View::SideView, "SideView", VS_Vector(0.0f, 0.0f, 1.0f)},
    {VL_View::CameraView, "CameraView", VS_Vector(1.0f, 0.0f, 0.0f)}};

} // namespace

TEST_F(CanvasControlPointToolTest, ShiftClickOnThePathAddsAPointFreeInTimeAtTheExactFrame)
{
    for (CanvasControlPointToolTest_View const& v : CanvasControlPointToolTest_Views) {
        SCOPED_TRACE(v.name);
        UsePath(kFrames, v.direction);
        BuildWith(ViewOfType(v.type), v.name);
        UT_Point const at = DeviceOfFrame(5.4);
        UT_Point const next = DeviceOfFrame(6.4);
        ASSERT_TRUE(OnCanvas(at)) << at.x << "," << at.y;
        ASSERT_GT(std::abs(next.x - at.x) + std::abs(next.y - at.y), 8) << "a frame must span a few pixels";
        std::size_t const before = UndoCount();

        Click(at, Qt::ShiftModifier);

        ASSERT_EQ(PointCount(), 3);
        C3DFunctionPoint const& added = PointAt(1);
        EXPECT_FALSE(added.GetLockedInTime());
        EXPECT_NEAR(added.GetFrame(), 5.4, 0.3);
        EXPECT_NE(added.GetFrame(), std::floor(added.GetFrame())) << "the frame under the click, not a whole frame";
        EXPECT_EQ(SelectedPoint(), 1);
        EXPECT_EQ(UndoCount(), before + 1);
    }
}

TEST_F(CanvasControlPointToolTest, AClickWithoutShiftOrOptionAddsNothing)
{
    BuildWith(&topView, "TopView");
    Click(DeviceOfFrame(5.4));
    EXPECT_EQ(PointCount(), 2);
}

TEST_F(CanvasControlPointToolTest, OptionClickLocksTheNewPointAtTheNearestFreeWholeFrameAndBeepsWhenNoneIsFree)
{
    for (CanvasControlPointToolTest_View const& v : CanvasControlPointToolTest_Views) {
        SCOPED_TRACE(v.name);
        UsePath(7, v.direction);
        BuildWith(ViewOfType(v.type), v.name);
        ASSERT_EQ(Tool()->AddControlPoint(manager->GetToolContext(), C3DPoint(0.0f, 0.0f, 0.0f), 3.0, true), 1);
        struct Case
        {
            double at; // where the click lands, as a frame of the straight path before any point was added
            double frame;
        };
        // The nearest whole frame when free; else the one after it for a click after it, the one before for one
        // before.
        for (Case const c : {Case{4.8, 5.0}, Case{3.4, 4.0}, Case{2.5, 2.0}}) {
            Select(peg);
            int const count = PointCount();
            Click(DeviceOfFrame(c.at), Qt::AltModifier);
            ASSERT_EQ(PointCount(), count + 1) << c.at;
            EXPECT_TRUE(Path().GetKeyPointNumber(c.frame) != -1) << c.at;
            EXPECT_TRUE(PointAt(SelectedPoint()).GetLockedInTime());
            EXPECT_DOUBLE_EQ(PointAt(SelectedPoint()).GetFrame(), c.frame);
        }
        // Between the keys at 4 and 5, nearer 4: both it and the frame after it are keys, so nothing is added.
        Select(peg);
        std::size_t const before = UndoCount();
        Click(DeviceOfFrame(4.0), Qt::AltModifier);
        EXPECT_EQ(PointCount(), 6);
        EXPECT_EQ(UndoCount(), before);
    }
}

TEST_F(CanvasControlPointToolTest, AClickBesideTheLineOrBeforeItsStartMissesIt)
{
    BuildWith(&topView, "TopView");
    UT_Point const start = DeviceOfFrame(0.0);
    UT_Point const along = DeviceOfFrame(0.5);
    int const dx = along.x - start.x;
    int const dy = along.y - start.y;
    // Behind the first point, on the line's extension, and off to the side of the middle.
    std::vector<UT_Point> const misses = {
        UT_Point(start.x - (dx > 0 ? 3 : -3), start.y - (dy > 0   ? 3
                                                         : dy < 0 ? -3
                                                                  : 0)),
        UT_Point(DeviceOfFrame(5.0).x + (dy != 0 ? 7 : 0), DeviceOfFrame(5.0).y + (dx != 0 ? 7 : 0))};
    for (UT_Point const& miss : misses) {
        Select(peg);
        Click(miss, Qt::ShiftModifier);
        EXPECT_EQ(PointCount(), 2) << miss.x << "," << miss.y;
    }
}

TEST_F(CanvasControlPointToolTest, DeleteRemovesAnInnerPointSelectsTheNextAndNeverTouchesTheEnds)
{
    BuildWith(&topView, "TopView");
    for (double frame : {3.0, 6.0})
        ASSERT_GE(Tool()->AddControlPoint(manager->GetToolContext(),
                                          C3DPoint(static_cast<float>(frame * 100.0), 0.0f, 0.0f), frame, true),
                  0);
    ASSERT_EQ(PointCount(), 4);
    for (int end : {0, 3}) {
        SelectPoint(end);
        EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_Delete), false, UT_String()));
        EXPECT_EQ(PointCount(), 4) << "end " << end;
    }
    SelectPoint(1);
    std::size_t const before = UndoCount();
    EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_Delete), false, UT_String()));
    ASSERT_EQ(PointCount(), 3);
    EXPECT_DOUBLE_EQ(PointAt(1).GetFrame(), 6.0);
    EXPECT_EQ(SelectedPoint(), 1) << "the point that followed the deleted one";
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(CanvasControlPointToolTest, ShiftClickOnAPointLockedInTimeMakesItsFrameCurrent)
{
    BuildWith(&topView, "TopView");
    ASSERT_EQ(Tool()->AddControlPoint(manager->GetToolContext(), C3DPoint(800.0f, 0.0f, 0.0f), 7.0, true), 1);
    Redraw();
    SelectPoint(1);
    VS_Vector device;
    top->GetGrOps().WorldToDevice(VS_Vector(800.0f, 0.0f, 0.0f), device);
    Click(UT_Point(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y))),
          Qt::ShiftModifier);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 7 + peg->GetStartFrame());
    EXPECT_EQ(PointCount(), 3) << "no point is added on a selected point";
}

TEST_F(CanvasControlPointToolTest, LeavingTheToolWithAPointSelectedLeavesThePegSelected)
{
    BuildWith(&topView, "TopView");
    SelectPoint(1);
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetSelectionType(), AS_CellIterator::kSplinePointSelection);
    manager->OnSceneSelectTool();
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetSelectionType(), AS_CellIterator::kPegSelection);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg);
}

TEST_F(CanvasControlPointToolTest, WherePathSegmentsOverlapOnScreenTheHitNearestTheEyeWins)
{
    // Out along east-west at ground level, then back over the same line higher up: seen from above the two runs
    // overlap, and the higher one is nearer the eye.
    Path().GetPointList().clear();
    auto& motion = peg->GetPegCommon()->GetAttributes();
    motion.motionPath.Set(std::make_unique<CCatmullCurve>(0, C3DPoint(-kHalfLength, 0, 0), kFrames - 1,
                                                          C3DPoint(-kHalfLength, 1000, 0), &motion.velocity, false));
    short number = -1;
    Path().AddPoint(false, C3DPoint(kHalfLength, 500, 0), 4.0, number, true, false, 0.0);
    ASSERT_EQ(number, 1);
    Path().DiscretizeCurve(true);
    BuildWith(&topView, "TopView");
    VS_Vector device;
    top->GetGrOps().WorldToDevice(VS_Vector(-1000.0f, 0.0f, 0.0f), device);
    Click(UT_Point(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y))),
          Qt::ShiftModifier);
    ASSERT_EQ(PointCount(), 4);
    EXPECT_GT(PointAt(2).GetFrame(), 4.0) << "the returning run, above the outgoing one";
}

TEST_F(CanvasControlPointToolTest, AClickHitsALongDiagonalSegmentOnlyNearTheLineAndBetweenItsEnds)
{
    // One straight segment corner to corner of the top view: its box covers most of the view.
    auto& motion = peg->GetPegCommon()->GetAttributes();
    motion.motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(-kHalfLength, 0, -kHalfLength), kFrames - 1,
                                                             C3DPoint(kHalfLength, 0, kHalfLength), false));
    Path().DiscretizeCurve(true);
    BuildWith(&topView, "TopView");
    SP_CanvasToolContext& context = manager->GetToolContext();
    Tool()->SetSelectedPeg(peg);
    Tool()->SetMatrices(context);
    VS_Vector start;
    VS_Vector end;
    top->GetGrOps().WorldToDevice(VS_Vector(-kHalfLength, 0.0f, -kHalfLength), start);
    top->GetGrOps().WorldToDevice(VS_Vector(kHalfLength, 0.0f, kHalfLength), end);
    double const length = std::hypot(end.x - start.x, end.y - start.y);
    ASSERT_GT(length, 60.0);
    double const ux = (end.x - start.x) / length;
    double const uy = (end.y - start.y) / length;
    // A point along the line from its start (in pixels), then off it to the side.
    auto at = [&](double along, double aside) {
        return UT_Point(static_cast<int>(std::lround(start.x + ux * along - uy * aside)),
                        static_cast<int>(std::lround(start.y + uy * along + ux * aside)));
    };
    struct Case
    {
        double along;
        double aside;
        bool hit;
    };
    for (Case const c : {Case{length / 2, 0, true}, Case{length / 2, 2, true}, Case{length / 2, 7, false},
                         Case{length / 2, -7, false}, Case{-3, 0, false}, Case{length + 3, 0, false}}) {
        C3DPoint position;
        double frame = -1.0;
        bool const hit = Tool()->FindInDiscretizedCurve(context, at(c.along, c.aside), position, frame);
        EXPECT_EQ(hit, c.hit) << c.along << " along, " << c.aside << " aside";
        if (hit) {
            EXPECT_NEAR(frame, (kFrames - 1) / 2.0, 0.3);
        }
    }
}

TEST_F(CanvasControlPointToolTest, DraggingAChildOfThePegMovesThePathPointOfTheCurrentFrameAsOneStep)
{
    struct Case
    {
        VL_View* view;
        char const* name;
        bool camera; // the child is a camera, else an element
        int dx;
        int dy;
    };
    // Each view moves the point on the two axes it shows: the top view east-west and front-back, the side view
    // north-south and front-back.
    for (Case const c : {Case{&topView, "TopView", false, 20, 0}, Case{&sideView, "SideView", false, 0, -20},
                         Case{&topView, "TopView camera", true, 0, 20}}) {
        SCOPED_TRACE(c.name);
        UsePath(kFrames);
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        AS_DopeSheetLevelObj* child = nullptr;
        std::function<SP_PickableObject*()> pickable;
        if (c.camera) {
            AS_CameraLevelObj* camera =
                AS_CameraLevelObj::BuildCamera(UT_String("Camera B"), scene.GetNextLevelId(), kFrames, 0, 0);
            ASSERT_TRUE(scene.AddLevel(camera));
            ASSERT_TRUE(
                scene.GetSPCompositionOrder()->ChangeParent(IndexInOrder(scene, camera), IndexInOrder(scene, peg)));
            child = camera;
            pickable = [camera] { return new SP_PickableCameraLevelObj(camera); };
        } else {
            BoxElement* box = AddBoxElement(scene, peg, BoxOf(-200, -200, 200, 200));
            child = box;
            pickable = [box] { return new SP_PickableBaseLevelObj(box); };
        }
        VS_Matrix childBefore;
        child->GetMatrix(childBefore, 0);
        // The scene views draw no box element: the child stands at one pixel of the view, away from the path.
        m_adapter.reset();
        UT_Point const grab(150, 40);
        pickables = {{grab.x, grab.y, pickable}};
        BuildWith(c.view, c.name);
        int const frame = 4;
        AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
        Redraw();
        C3DPoint const before = peg->GetPegMotionPathValueAt(frame);
        std::size_t const undo = UndoCount();

        Drag(grab, UT_Point(grab.x + c.dx, grab.y + c.dy));

        ASSERT_EQ(PointCount(), 3) << "a key where the path had none at the current frame";
        short const key = Path().GetKeyPointNumber(frame - peg->GetStartFrame());
        ASSERT_NE(key, -1);
        EXPECT_TRUE(PointAt(key).GetLockedInTime());
        UT_Point const from = DeviceOf(VS_Vector(before.GetX(), before.GetY(), before.GetZ()));
        UT_Point const to = DeviceOf(VS_Vector(PointAt(key).GetX(), PointAt(key).GetY(), PointAt(key).GetZ()));
        EXPECT_NEAR(to.x - from.x, c.dx, 1);
        EXPECT_NEAR(to.y - from.y, c.dy, 1);
        VS_Matrix childAfter;
        child->GetMatrix(childAfter, 0);
        EXPECT_TRUE(childAfter == childBefore) << "the child itself stays where it is on its peg";
        EXPECT_FALSE(Tool()->InInteractiveMode());
        ASSERT_EQ(UndoCount(), undo + 1);
        EXPECT_EQ(History().GetUndoLabel(), UT_LoadString(UT_String("IDS_SC_ADD_POINT"), "SceneCmd_Strings"));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(PointCount(), 2);
    }
}

TEST_F(CanvasControlPointToolTest, TheCameraViewsOwnCameraIsNoChildToDrag)
{
    CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
    AS_CameraLevelObj* camera = scene.GetCurrentCamera();
    ASSERT_TRUE(scene.GetSPCompositionOrder()->ChangeParent(IndexInOrder(scene, camera), IndexInOrder(scene, peg)));
    m_adapter.reset();
    UT_Point const grab(150, 40);
    pickables = {{grab.x, grab.y, [camera] { return new SP_PickableCameraLevelObj(camera); }}};
    BuildWith(&cameraView, "CameraView");
    std::size_t const undo = UndoCount();
    Drag(grab, UT_Point(grab.x + 20, grab.y));
    EXPECT_EQ(PointCount(), 2);
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_FALSE(Tool()->InInteractiveMode());
}

TEST_F(CanvasControlPointToolTest, TheCameraViewHitsThePathOnlyInFrontOfTheCamera)
{
    // Straight through the camera's depth, a little to the side of the camera: in front of the camera the path runs
    // from near the middle of the view out to its right edge; behind it, its mirror image would lie on the left.
    AS_CameraLevelObj const* camera = m_project->GetCurrentDopeSheet()->GetCurrentCamera();
    float const eye = static_cast<float>(camera->GetOffsetFB());
    float const side = 60.0f;
    auto& motion = peg->GetPegCommon()->GetAttributes();
    motion.motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(side, 0, eye - 3000), kFrames - 1,
                                                             C3DPoint(side, 0, eye + 3000), false));
    Path().DiscretizeCurve(true);
    BuildWith(&cameraView, "CameraView");
    // A plain press on the path's far end: the tool takes the peg and the view, and adds nothing.
    Click(DeviceOf(VS_Vector(side, 0.0f, eye - 2900.0f)));
    ASSERT_EQ(PointCount(), 2);
    SP_CanvasToolContext& context = manager->GetToolContext();
    Tool()->SetMatrices(context);
    // Where the path shows at a distance in front of the camera (negative: behind it).
    auto const at = [&](float ahead) { return DeviceOf(VS_Vector(side, 0.0f, eye - ahead)); };
    // Where the camera looks: the segment through the camera's depth would cross the view there.
    UT_Point const middle = DeviceOf(
        VS_Vector(static_cast<float>(camera->GetOffsetEW()), static_cast<float>(camera->GetOffsetNS()), eye - 3000.0f));
    struct Case
    {
        char const* what;
        UT_Point click;
        bool hit;
    };
    for (Case const& c : {Case{"far in front", at(2000.0f), true},
                          // On the segment that passes the camera's depth, close in front of the camera.
                          Case{"just in front", at(300.0f), true}, Case{"behind", at(-1000.0f), false},
                          Case{"across the middle", middle, false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OnCanvas(c.click)) << c.click.x << "," << c.click.y;
        C3DPoint position;
        double frame = -1.0;
        bool const hit = Tool()->FindInDiscretizedCurve(context, c.click, position, frame);
        ASSERT_EQ(hit, c.hit);
        if (hit) {
            EXPECT_LT(position.GetZ(), eye) << "a place in front of the camera";
            EXPECT_GE(frame, 0.0);
            EXPECT_LE(frame, (kFrames - 1) / 2.0);
        }
    }
}

// Points added free in time and locked, dragged, locked and freed again, one deleted and the deletion undone: the
// peg's shared part read back from its stored form places the peg at every frame exactly where the tool left it.
TEST_F(CanvasControlPointToolTest, EditedPathPointsReadBackWithThePegAtEveryFramesSamePlace)
{
    UsePath(20);
    BuildWith(&topView, "TopView");
    struct Added
    {
        double frame;
        Qt::KeyboardModifier modifier;
    };
    for (Added const& added :
         {Added{5.4, Qt::ShiftModifier}, Added{12.0, Qt::AltModifier}, Added{16.3, Qt::ShiftModifier}}) {
        Select(peg);
        int const count = PointCount();
        Click(DeviceOfFrame(added.frame), added.modifier);
        ASSERT_EQ(PointCount(), count + 1) << added.frame;
    }
    auto const dragKey = [&](int i, int dx, int dy) {
        SelectPoint(i);
        UT_Point const at = DeviceOf(VS_Vector(PointAt(i).GetX(), PointAt(i).GetY(), PointAt(i).GetZ()));
        Drag(at, UT_Point(at.x + dx, at.y + dy));
        Redraw();
    };
    dragKey(1, 7, 30);
    dragKey(3, 7, 30);
    dragKey(2, -5, 20);
    Tool()->SetLockInTime(manager->GetToolContext(), 1, PointAt(1).GetFrame(), true);
    dragKey(3, -12, -9);
    Tool()->SetLockInTime(manager->GetToolContext(), 1, PointAt(1).GetFrame(), false);
    SelectPoint(2);
    ASSERT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_Delete), false, UT_String()));
    ASSERT_TRUE(History().Undo());
    Redraw();
    ASSERT_EQ(PointCount(), 5);
    ASSERT_FALSE(PointAt(1).GetLockedInTime());
    ASSERT_FALSE(PointAt(3).GetLockedInTime());
    // The first free point copied onto the locked one.
    SelectPoint(1);
    manager->copy();
    SelectPoint(2);
    manager->paste();
    Redraw();
    ASSERT_EQ(PointCount(), 5);

    std::vector<C3DPoint> shown;
    for (int frame = 0; frame < 20; ++frame)
        shown.push_back(peg->GetPegMotionPathValueAt(frame + peg->GetStartFrame()));
    // The keys as the view draws them: each at its place and, the free ones re-timed, at its frame.
    std::vector<std::pair<C3DPoint, double>> keys;
    for (auto const& key : peg->GetPegCommon()->GetAttributes().motionPath.Get()->GetPointList())
        keys.emplace_back(*key, key->GetFrame());
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        store.StoreObject(peg->GetPegCommon());
    }
    file.Reset();
    CPersistentStore store(file, true);
    std::unique_ptr<CPersistentObjBase> loaded(store.LoadDynamic());
    auto* common = dynamic_cast<AS_CommonPegLevel*>(loaded.get());
    ASSERT_NE(common, nullptr);
    C3DFunction* path = common->GetAttributes().motionPath.Get();
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_TRUE(path->ValueAt(frame) == shown[static_cast<std::size_t>(frame)]) << "frame " << frame;
    ASSERT_EQ(path->GetPointList().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        C3DFunctionPoint const& key = *path->GetPointList()[i];
        EXPECT_TRUE(C3DPoint(key) == keys[i].first) << "key " << i;
        EXPECT_EQ(key.GetFrame(), keys[i].second) << "key " << i;
    }
}
