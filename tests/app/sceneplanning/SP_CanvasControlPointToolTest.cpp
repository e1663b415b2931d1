#include "app/sceneplanning/SP_CanvasControlPointTool.h"
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace sceneplanning_test;

namespace {

// The real motion tool over the new project's peg, whose path runs straight along east-west over ten frames, in one
// scene view of 200 pixels a side drawn as the program draws it.
class CanvasControlPointToolTest : public ScenePlanningFixture
{
protected:
    static constexpr int kSide = 200;
    static constexpr int kFrames = 10;
    static constexpr float kHalfLength = 4000.0f;

    void SetUp() override
    {
        ASSERT_TRUE(Sg_InitSP());
        m_adapter.emplace(CSceneCanvasObj::Hook(), [](CSceneCanvasObj::Sources const& sources) {
            return std::make_unique<SP_SceneCanvasAdapter>(sources);
        });
        m_savedSelect = Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
        m_savedMotion =
            Manager::RegisterTool(Manager::kMotion, [] { return std::make_unique<SP_CanvasControlPointTool>(); });
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        for (size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
            AS_DopeSheetLevelObj* level = scene.GetLevelListElem(i).GetLevel();
            if (!peg)
                peg = dynamic_cast<AS_PegLevelObj*>(level);
            if (!element)
                element = dynamic_cast<AS_BaseLevelElement*>(level);
        }
        ASSERT_NE(peg, nullptr);
        UsePath(kFrames);
        cameraView.SetCamera(scene.GetCurrentCamera());
        topView.SetCamera(scene.GetCurrentCamera());
        sideView.SetCamera(scene.GetCurrentCamera());
        AS_GlobalCellIteratorObservable.SetEmptySelection();
    }

    void TearDown() override
    {
        top.reset();
        manager.reset();
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
        Manager::RegisterTool(Manager::kSelect, std::move(m_savedSelect));
        Manager::RegisterTool(Manager::kMotion, std::move(m_savedMotion));
    }

    void UsePath(int frames)
    {
        m_frames = frames;
        ASSERT_TRUE(peg->SetPegDuration(frames));
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        motion.motionPath.Set(std::make_unique<CCatmullCurve>(0, C3DPoint(-kHalfLength, 0, 0), frames - 1,
                                                              C3DPoint(kHalfLength, 0, 0), &motion.velocity, false));
        Path().DiscretizeCurve(true);
    }

    // The manager with one view of the kind as its current view, the peg current and the motion tool chosen.
    void BuildWith(VL_View* parameters, char const* name)
    {
        top.reset();
        manager.reset();
        manager = std::make_unique<Manager>(m_project.get(), &settings);
        environment.planning = manager.get();
        environment.view = parameters;
        environment.visual = &m_visual;
        environment.picking = &m_picking;
        top = std::make_unique<CSceneView>(m_project.get(), &settings, false, name);
        top->SetEnvironment(&environment);
        top->GetGrOps().SetWindowCoord(UT_Rect(0, 0, kSide, kSide));
        top->GetCanvas()->SetWindow(PL_Window(), &m_visual);
        top->OnInitialUpdate();
        manager->SetTopView(top.get());
        manager->SetCameraView(top.get());
        ASSERT_EQ(top->GetToolManager(), manager.get());
        manager->SetCurrentToolManager(true);
        Select(peg);
        manager->OnMotionTool();
        ASSERT_NE(Tool(), nullptr);
        Redraw();
    }

    SP_CanvasControlPointTool* Tool() { return dynamic_cast<SP_CanvasControlPointTool*>(manager->GetCurrentTool()); }

    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        AS_CellIteratorObserverData data{1, -1};
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
    }
    void SelectPoint(int number)
    {
        AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, number);
        Redraw();
    }

    // Where a point of the path at a (fractional) frame of the straight path shows.
    UT_Point DeviceOfFrame(double frame, float y = 0.0f, float z = 0.0f)
    {
        auto const x = static_cast<float>(-kHalfLength + 2.0 * kHalfLength * frame / (m_frames - 1));
        VS_Vector device;
        top->GetGrOps().WorldToDevice(VS_Vector(x, y, z), device);
        return UT_Point(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }

    void Click(UT_Point point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        keys.modifiers = modifiers;
        PL_Keyboard::Flags const flags(modifiers);
        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, point, flags));
        Send(DT_ToolManager::LeftButtonUp, point, flags);
        keys.modifiers = Qt::NoModifier;
        Redraw();
    }

    C3DFunction& Path() { return *peg->GetPegCommon()->GetAttributes().motionPath.Get(); }
    int PointCount() { return static_cast<int>(Path().GetPointList().size()); }
    C3DFunctionPoint& PointAt(int i) { return *Path().GetPointList()[static_cast<size_t>(i)]; }
    std::size_t UndoCount() const { return m_project->GetUndoRedoManager()->GetUndoCount(); }
    int SelectedPoint() const
    {
        return AS_GlobalCellIteratorObservable.GetSelectionType() == AS_CellIterator::kSplinePointSelection
                   ? AS_GlobalCellIteratorObservable.GetSelectedSplinePointIndex()
                   : -1;
    }

    AS_PegLevelObj* peg = nullptr;
    AS_BaseLevelElement* element = nullptr;
    VL_SideView sideView;

private:
    std::optional<UT_Hook<CSceneCanvasObj::Factory>::ScopedOverride> m_adapter;
    VS_CanvasCG m_visual{kSide, kSide, false};
    VS_CanvasCG m_picking{kSide, kSide, false};
    int m_frames = kFrames;
    Manager::ToolFactory m_savedSelect;
    Manager::ToolFactory m_savedMotion;
};

} // namespace

TEST_F(CanvasControlPointToolTest, ShiftClickOnThePathAddsAPointFreeInTimeAtTheExactFrame)
{
    BuildWith(&topView, "TopView");
    UT_Point const at = DeviceOfFrame(5.4);
    UT_Point const next = DeviceOfFrame(6.4);
    ASSERT_GT(std::abs(next.x - at.x) + std::abs(next.y - at.y), 8) << "a frame must span a few pixels";
    std::size_t const before = UndoCount();

    Click(at, Qt::ShiftModifier);

    ASSERT_EQ(PointCount(), 3);
    C3DFunctionPoint const& added = PointAt(1);
    EXPECT_FALSE(added.GetLockedInTime());
    EXPECT_NEAR(added.GetFrame(), 5.4, 0.2);
    EXPECT_NE(added.GetFrame(), std::floor(added.GetFrame())) << "the frame under the click, not a whole frame";
    EXPECT_EQ(SelectedPoint(), 1);
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(CanvasControlPointToolTest, AClickWithoutShiftOrOptionAddsNothing)
{
    BuildWith(&topView, "TopView");
    Click(DeviceOfFrame(5.4));
    EXPECT_EQ(PointCount(), 2);
}

TEST_F(CanvasControlPointToolTest, OptionClickLocksTheNewPointAtTheNearestFreeWholeFrameAndBeepsWhenNoneIsFree)
{
    UsePath(7);
    BuildWith(&topView, "TopView");
    ASSERT_EQ(Tool()->AddControlPoint(manager->GetToolContext(), C3DPoint(0.0f, 0.0f, 0.0f), 3.0, true), 1);
    struct Case
    {
        double at; // where the click lands, as a frame of the straight path before any point was added
        double frame;
    };
    // The nearest whole frame when free; else the one after it for a click after it, the one before for one before.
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
