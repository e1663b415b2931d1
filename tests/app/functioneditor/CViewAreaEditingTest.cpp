/*
 * Drives a curve view area with mouse presses, moves and releases, then checks which key, handle
 * or bare frame is selected, how the keys change and what the recording host was told.
 * GetSelection gives 1 for a key, 2 for a frame without one and 3 for a handle. Modifiers choose
 * what dragging a key does: Command moves it in time, Option duplicates it, none changes its
 * value. Unless a test sets its own window, a frame is 10 pixels wide and a value unit 5 high,
 * with frame 0, value 0 at (10, 60).
 */
#include "FunctionEditorTestSupport.h"

#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/C3DFunctionBox.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CUIControlPoint.h"

#include <QSignalSpy>

#include <cmath>

using namespace FunctionEditorTest;

namespace {

using CViewAreaEditingTest = CurveViewFixture;

// Cuts the device position down to whole pixels, as mouse events need, so the result can lie up to
// a pixel left of or above the exact spot.
QPoint CViewAreaEditingTest_At(CViewArea& view, double frame, double value)
{
    VS_Vector const d = view.WtoD(frame, value);
    return QPoint(static_cast<int>(d.x), static_cast<int>(d.y));
}

// At x = 115 the click is 5 pixels from both keys 1 and 2, so the lower index wins; 117 is 3 from
// key 2 and 7 from key 1, and 113 the reverse.
TEST_F(CViewAreaEditingTest, AClickTakesTheNearerKeyAndTiesGoToTheEarlier)
{
    SetKeys({{0, 0.0}, {10, 0.0}, {11, 0.0}, {20, 0.0}});
    QSignalSpy selected(&view, &CViewArea::ViewAreaSelChanged);
    struct Case
    {
        QPoint click;
        int key;
    };
    // Keys 1 and 2 are 10 pixels apart at (110, 60) and (120, 60).
    for (Case c : {Case{{115, 60}, 1}, Case{{117, 61}, 2}, Case{{113, 58}, 1}}) {
        view.InitArea(false);
        Press(c.click);
        Release(c.click);
        EXPECT_EQ(view.GetSelection(), 1u);
        EXPECT_EQ(view.GetPointNumber(), c.key) << c.click.x();
        EXPECT_TRUE(view.IsKeyHit());
    }
    ASSERT_GE(selected.count(), 3);
    EXPECT_EQ(selected.last().at(0).toUInt(), 1u);
}

TEST_F(CViewAreaEditingTest, AClickAboveAKeyOnItsFrameSelectsItAndADragSweeps)
{
    SetKeys({{0, 0.0}, {10, 0.0}, {20, 0.0}});
    auto const before = Keys();
    // 45 pixels above key 1 but in its column: the frame alone selects the key, which is why
    // IsKeyHit stays false.
    Press({110, 15});
    EXPECT_EQ(view.GetSelection(), 1u);
    EXPECT_EQ(view.GetPointNumber(), 1);
    EXPECT_FALSE(view.IsKeyHit());
    Move({150, 15});
    EXPECT_EQ(view.GetSelection(), 2u); // the selection follows the mouse onto frame 14
    EXPECT_EQ(view.GetAbsoluteFrameNumber(), 14);
    Release({150, 15});
    EXPECT_EQ(Keys(), before);
    EXPECT_TRUE(host.willMove.empty());
    EXPECT_TRUE(host.endMove.empty());
}

TEST_F(CViewAreaEditingTest, HandlesAgainstKeysAndShiftOptionDeletes)
{
    SetKeys({{0, 0.0}, {10, 5.0}, {20, 0.0}});
    view.SetSelection(10, 0, false);
    CUIControlPoint* right = adapter.GetKeyPoint(1)->GetRightControlPoint();
    QPoint const handle = CViewAreaEditingTest_At(view, right->GetEW(), right->GetNS());
    Press(handle);
    EXPECT_EQ(view.GetSelection(), 3u);
    EXPECT_EQ(view.GetControlPointNumber(), right->GetControlPointID());
    EXPECT_EQ(view.GetPointNumber(), 1);
    Release(handle);

    // A handle moved onto its key: the key wins a plain click, the handle a Shift-Option click, which deletes.
    double frame = 10, value = 5;
    adapter.MovePoint(1, value, frame);
    // 10.2 sets the handle 2 pixels right of the key, at (112, 35) against (110, 35), so one click
    // reaches both.
    adapter.MoveControlPoint(right->GetControlPointID(), CFunctionBase::ePointModeG0, 10.2, 5.0);
    QPoint const key = DeviceOfKey(1);
    Press(key);
    EXPECT_EQ(view.GetSelection(), 1u);
    Release(key);
    Press(key, Qt::ShiftModifier | kOption);
    EXPECT_EQ(view.GetSelection(), 3u);
    Release(key);
    ASSERT_EQ(host.tools.size(), 1u);
    EXPECT_EQ(host.tools[0], SUI_FECommon::FED_DELETEPOINT);
}

TEST_F(CViewAreaEditingTest, HandleDragsKeepC1OnlyWithCommand)
{
    SetKeys({{0, 0.0}, {10, 0.0}, {20, 0.0}});
    view.SetSelection(10, 0, false);
    CFunctionPoint* key = adapter.GetKeyPoint(1);
    auto const handleAngle = [&](CUIControlPoint* h) { return std::atan2(h->GetNS(), h->GetEW() - 10); };
    QPoint const right = CViewAreaEditingTest_At(view, key->GetRightControlPoint()->GetEW(), 0);
    Press(right, kCommand);
    DragTo(right, right + QPoint(0, -15));
    Release(right + QPoint(0, -15));
    // Handles in line point half a turn apart about the key at (10, 0), so their angles differ by
    // pi; fabs covers either sign.
    double const between = handleAngle(key->GetRightControlPoint()) - handleAngle(key->GetLeftControlPoint());
    EXPECT_NEAR(std::fabs(between), M_PI, 1e-6);
    EXPECT_GT(key->GetRightControlPoint()->GetNS(), 1.0);
    EXPECT_EQ(host.willMove.size(), 2u);
    EXPECT_EQ(host.endMove.size(), 1u);

    double const leftValue = key->GetLeftControlPoint()->GetNS();
    QPoint const moved =
        CViewAreaEditingTest_At(view, key->GetRightControlPoint()->GetEW(), key->GetRightControlPoint()->GetNS());
    Press(moved);
    DragTo(moved, moved + QPoint(0, 20));
    Release(moved + QPoint(0, 20));
    EXPECT_EQ(key->GetLeftControlPoint()->GetNS(), leftValue); // the corner mode moves one handle
}

TEST_F(CViewAreaEditingTest, NoTimingDragAtTheFirstOrLastFrame)
{
    SetKeys({{0, 0.0}, {10, 5.0}, {20, 0.0}});
    auto const before = Keys();
    for (int number : {0, 2}) {
        QPoint const key = DeviceOfKey(number);
        // These keys stand at frames 0 and 20. The drag aims at frame 14, yet the host is not even
        // asked, as willMove stays empty.
        Press(key, kCommand);
        DragTo(key, QPoint(150, key.y()));
        Release(QPoint(150, key.y()));
    }
    EXPECT_EQ(Keys(), before);
    EXPECT_TRUE(host.willMove.empty());
}

TEST_F(CViewAreaEditingTest, ATimingDragBackToItsStartLeavesTheFunctionAsItWas)
{
    SetKeys({{0, 0.0}, {10, 5.0}, {20, 0.0}});
    auto const before = Keys();
    QPoint const key = DeviceOfKey(1);
    Press(key, kCommand);
    DragTo(key, QPoint(140, key.y()));
    EXPECT_EQ(Keys()[1].first, 13.0); // moved in time, each step from the snapshot
    // Measured from the start at x = 110, 160 is 5 frames on, giving 15; adding those 5 to the
    // previous step's 13 would give 18.
    Move(QPoint(160, key.y()));
    EXPECT_EQ(Keys()[1].first, 15.0);
    EXPECT_EQ(Keys().size(), 3u);
    Move(key);
    Release(key);
    EXPECT_EQ(Keys(), before);
    EXPECT_EQ(host.willMove, (std::vector<bool>{true, true}));
    EXPECT_EQ(host.hasMoved, (std::vector<bool>{true, true}));
    // A drag that ends where it began reports false, whereas the value drag in the next test,
    // which leaves a change, reports true.
    EXPECT_EQ(host.endMove, (std::vector<bool>{false}));

    // A drag past the function's end stops at the last valid step.
    Press(key, kCommand);
    DragTo(key, QPoint(150, key.y()));
    // x = 300 is frame 29, past the last key at 20, so the key keeps frame 14 from the step
    // before.
    Move(QPoint(300, key.y()));
    Release(QPoint(300, key.y()));
    EXPECT_EQ(Keys()[1].first, 14.0);
}

TEST_F(CViewAreaEditingTest, DraggedValuesAreHundredthsAndTheHostSeesEachStep)
{
    SetKeys({{0, 0.0}, {10, 0.0}, {20, 0.0}});
    view.SetWindowPosition(0, -3.5, 20, 7); // 100 pixels for 7 units
    QPoint const key = DeviceOfKey(1);
    Press(key);
    DragTo(key, key + QPoint(0, -13));
    Move(key + QPoint(0, -29));
    Release(key + QPoint(0, -29));
    double const value = Keys()[1].second;
    // 29 pixels at 0.07 each make 2.03; the tolerance leaves room for the rounding to hundredths
    // that the next check demands.
    EXPECT_NEAR(value, 29 * 0.07, 0.01);
    EXPECT_NEAR(value * 100, std::round(value * 100), 1e-6);
    EXPECT_EQ(Keys()[1].first, 10.0);
    EXPECT_EQ(host.willMove, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(host.hasMoved.size(), 3u);
    EXPECT_EQ(host.endMove, (std::vector<bool>{true}));
}

TEST_F(CViewAreaEditingTest, OptionClickOnAnUnlockedPathKeyDoesNothingAndAwayFromKeysAddsOne)
{
    C3DFunctionBox path(std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), 12, C3DPoint(5, 0, 0), false));
    C3DFunctionAdapter x(&path, false, C3DFunctionAdapter::eAxisX);
    path.Get()->SetLockedInTime(1, 12, false);
    ASSERT_FALSE(x.GetLockedInTime(1));
    view.Set1DEditor(true);
    view.SetAdapter(&x);
    QPoint const key = CViewAreaEditingTest_At(view, 12, 5);
    // On a key not locked in time, Option neither duplicates it nor asks for a new point: two keys
    // remain, the second still at frame 12.
    Press(key, kOption);
    DragTo(key, QPoint(70, key.y()));
    Release(QPoint(70, key.y()));
    EXPECT_EQ(x.GetPointList().size(), 2u);
    EXPECT_EQ(x.GetPointList()[1]->GetEW(), 12.0);
    EXPECT_TRUE(host.willMove.empty());
    EXPECT_TRUE(host.tools.empty());

    // Frame 5 lies between the keys at 0 and 12, so here the host is asked for the add tool.
    Press(QPoint(60, 20), kOption);
    Release(QPoint(60, 20));
    EXPECT_EQ(host.tools, (std::vector<SUI_FECommon::enFEDTools_t>{SUI_FECommon::FED_ADDPOINT}));
}

TEST_F(CViewAreaEditingTest, AnOptionDragDuplicatesAKey)
{
    SetKeys({{0, 0.0}, {10, 5.0}, {20, 0.0}});
    QPoint const key = DeviceOfKey(1);
    Press(key, kOption);
    DragTo(key, QPoint(150, key.y()));
    Release(QPoint(150, key.y()));
    ASSERT_EQ(Keys().size(), 4u);
    // The original stays at frame 10, and the copy lands at (150 - 10) / 10 = 14 with the same
    // value, listed before the last key.
    EXPECT_EQ(Keys()[1], (std::pair<double, double>(10.0, 5.0)));
    EXPECT_EQ(Keys()[2].first, 14.0);
    EXPECT_NEAR(Keys()[2].second, 5.0, 1e-9);
    EXPECT_EQ(host.willMove, (std::vector<bool>{false}));
}

} // namespace

// The editor selects the current frame in its view area whenever the current level changes, shown or not: a view
// area of any size, and one never laid out or given a window (the editor never shown), selects the frame asked for,
// and its key where it has one.
TEST_F(CViewAreaEditingTest, SettingTheSelectionTakesTheFrameAskedForInAViewAreaOfAnySize)
{
    SetKeys({{0, 30.0}, {23, 15.0}});
    CViewArea unshown(nullptr, nullptr, &host, nullptr, "unshown");
    unshown.SetAdapter(&adapter);
    view.resize(4, 4);
    view.InitArea(false);
    view.SetWindowPosition(0, -10, 30, 60);
    CViewArea wide(nullptr, nullptr, &host, nullptr, "wide");
    wide.resize(220, 120);
    wide.InitArea(false);
    wide.SetWindowPosition(0, -10, 30, 60);
    wide.SetAdapter(&adapter);
    struct Case
    {
        double frame;
        unsigned kind;
        int key;
    };
    for (CViewArea* area : {&wide, &view, &unshown}) {
        QSignalSpy selected(area, &CViewArea::ViewAreaSelChanged);
        // The frame is rounded before the key counts: 0.4 becomes 0 and finds key 0, while 9.5
        // becomes 10 and finds none, giving kind 2 and index -1.
        for (Case const c : {Case{17, 2u, -1}, Case{23, 1u, 1}, Case{0.4, 1u, 0}, Case{9.5, 2u, -1}}) {
            SCOPED_TRACE(area->objectName().toStdString() + ", frame " + std::to_string(c.frame));
            area->SetSelection(c.frame, 0, false);
            EXPECT_EQ(area->GetAbsoluteFrameNumber(), int(std::lround(c.frame)));
            EXPECT_EQ(area->GetSelection(), c.kind);
            EXPECT_EQ(area->GetPointNumber(), c.key);
            EXPECT_FALSE(area->IsKeyHit());
            ASSERT_FALSE(selected.isEmpty());
            // takeLast removes the signal it reads, so that one cannot satisfy the check for the
            // next case.
            EXPECT_EQ(selected.takeLast().at(0).toUInt(), c.kind);
        }
    }
}
