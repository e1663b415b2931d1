/*
 * Checks the default behaviour of the drawing tool base class and of three small value types used
 * with it. The fixture builds a tool manager for each tool test, which then places a bare tool on
 * one of the manager's contexts and reads back what it answers. Held keys come from a hook, so the
 * real keyboard plays no part. The value type tests at the end use no fixture and check ordering,
 * default values and copying.
 */
#include "app/drawtools/DirectionPointSort.h"
#include "app/drawtools/Quadruplet.h"
#include "app/drawtools/Triplet.h"
#include "app/drawtools/support/DrawToolsFixture.h"

#include "app/toolbase/DT_Cursor.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// Reports one fixed set of modifiers for as long as it is installed; every single key reads as not
// held. The hook stores its address, so it must outlive the override.
class ToolHeldKeys : public PL_KeyboardStateProvider
{
public:
    explicit ToolHeldKeys(Qt::KeyboardModifiers held) : m_held(held) {}
    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_held; }
    bool IsKeyHeld(uint16_t) const override { return false; }

private:
    Qt::KeyboardModifiers m_held;
};

// A tool that keeps every default of the base but the two operations it must give.
class PlainTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;
    void ResetTool() override {}
    void Draw(CGraphicOps&) override {}
    // The sign of x picks the cursor, so a test can get two different answers from one tool: -1
    // gives Drag, 0 and above give Arrow.
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override
    {
        return point.x < 0 ? RM_CursorManager::Drag : RM_CursorManager::Arrow;
    }
};

} // namespace

class CDrawToolTest : public DrawToolsFixture
{
protected:
    // The manager is built after the base set-up, and before any test calls VectorContext, which
    // dereferences the manager's context.
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        BuildManager();
    }
    DT_ToolContext& VectorContext() { return *Manager().GetToolContext(ToolTypeEnum::VectorToolType); }
};

TEST_F(CDrawToolTest, TestDeltaSeesMovesBeyondTwoPixelsOnEitherAxis)
{
    struct Case
    {
        UT_Point point;
        bool moved;
    };
    // The axes are judged separately and a difference of exactly 2 is no move. (12,12) is about
    // 2.83 away from the anchor and still counts as still, while (13,10) has moved.
    Case const cases[] = {
        {{10, 10}, false}, {{12, 12}, false}, {{8, 8}, false}, {{13, 10}, true},
        {{10, 13}, true},  {{7, 10}, true},   {{10, 7}, true}, {{12, 8}, false},
    };
    PlainTool tool(VectorContext());
    tool.SetAnchor(UT_Point(10, 10));
    for (Case const& c : cases)
        EXPECT_EQ(tool.TestDelta(c.point), c.moved) << c.point.x << "," << c.point.y;
}

TEST_F(CDrawToolTest, LinesAreConstrainedToTheNearestFifteenDegreesAndTruncated)
{
    struct Case
    {
        UT_Point from;
        UT_Point to;
        UT_Point expected;
    };
    // The offset is truncated toward zero, not the final coordinate. From (100,100) to (90,103)
    // the snapped offset is about (-10.08, 2.70), which becomes (-10, 2) and gives (90,102);
    // truncating 89.92 would have given 89. Likewise (10,1) lies at 5.7 degrees, snaps to 0, and
    // its length of 10.05 becomes 10.
    Case const cases[] = {
        {{0, 0}, {10, 1}, {10, 0}},         {{0, 0}, {10, 3}, {10, 2}}, // 16.7 degrees: 15 degrees at length sqrt(109)
        {{0, 0}, {0, 0}, {0, 0}},           {{5, 5}, {5, 25}, {5, 25}}, {{0, 0}, {-10, -1}, {-10, 0}},
        {{0, 0}, {10, 10}, {10, 10}}, // 45 degrees: 7.07... both ways after truncation of 10*sqrt2
        {{100, 100}, {90, 103}, {90, 102}},
    };
    PlainTool tool(VectorContext());
    for (Case const& c : cases) {
        UT_Point const result = tool.ConstraintLineAt15degrees(c.from, c.to);
        if (c.to == UT_Point(10, 10)) {
            // 14.142... at 45 degrees truncates to 10 on both axes.
            EXPECT_EQ(result, UT_Point(10, 10));
            continue;
        }
        EXPECT_EQ(result, c.expected) << c.to.x << "," << c.to.y << " -> " << result.x << "," << result.y;
    }
}

TEST_F(CDrawToolTest, WorldDeltaSnapsToFifteenDegreesWhileShiftIsHeld)
{
    // Made without a drawing target; the test uses it only to convert between device and model
    // coordinates.
    CGraphicOps ops(nullptr);
    VectorContext().SetGrOps(&ops);
    PlainTool tool(VectorContext());
    tool.SetAnchor(UT_Point(0, 0));
    // The angle is about 49.9 degrees, so the nearest multiple of 15 is 45. The length is about
    // 99.36, which puts the snapped point near 70.26 on both axes.
    UT_Point const at50Degrees(64, 76);

    ToolHeldKeys none(Qt::NoModifier);
    {
        // This override lives in its own block so that it has ended before the one for Shift is
        // installed.
        UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride keys(PL_Keyboard::StateProviderHook(), &none);
        GR_Vector2d const free = tool.GetWorldDelta(at50Degrees);
        EXPECT_NE(std::abs(free.x), std::abs(free.y));
    }
    ToolHeldKeys shift(Qt::ShiftModifier);
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride keys(PL_Keyboard::StateProviderHook(), &shift);
    GR_Vector2d const snapped = tool.GetWorldDelta(at50Degrees);
    GR_Point2d origin;
    GR_Point2d end;
    // Both ends are converted and subtracted, so a shift of origin between device and model space
    // cancels out. The tight tolerance also shows that this snap is not truncated to whole pixels,
    // unlike ConstraintLineAt15degrees.
    ops.DeviceToModel(GR_Point2d(0, 0), origin);
    ops.DeviceToModel(GR_Point2d(std::hypot(64.0, 76.0) / std::sqrt(2.0), std::hypot(64.0, 76.0) / std::sqrt(2.0)),
                      end);
    EXPECT_NEAR(snapped.x, end.x - origin.x, 1e-9);
    EXPECT_NEAR(snapped.y, end.y - origin.y, 1e-9);
    // The context belongs to the manager and outlives the local graphics object, so the pointer is
    // taken back before that object goes.
    VectorContext().SetGrOps(nullptr);
}

TEST_F(CDrawToolTest, WithoutAViewTheCanvasIsAStandardError)
{
    PlainTool tool(VectorContext());
    // Caught by hand because the message is checked as well as the type. FAIL() returns from the
    // test if nothing was thrown.
    try {
        tool.GetCanvas();
        FAIL() << "no exception";
    } catch (std::runtime_error const& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid canvas abort");
    }
    PlainTool bitmapTool(*Manager().GetToolContext(ToolTypeEnum::BitmapToolType));
    // A bitmap context has no drawing access to offer here, and the error is of the logic kind,
    // where the missing canvas above is a runtime error.
    EXPECT_THROW(bitmapTool.GetDrawingAccess(), std::logic_error);
}

TEST_F(CDrawToolTest, TheDefaultsServeNoCommand)
{
    PlainTool tool(VectorContext());
    // NoFeature asks for no bits, so even a tool with the default mask supports it.
    EXPECT_TRUE(tool.IsSupportingFeature(CDrawTool::NoFeature));
    for (CDrawTool::Feature feature :
         {CDrawTool::DeleteFeature, CDrawTool::SmoothFeature, CDrawTool::ClipboardFeature, CDrawTool::SelectionFeature,
          CDrawTool::TransformFeature, CDrawTool::ViewNavigationFeature})
        EXPECT_FALSE(tool.IsSupportingFeature(feature));
    EXPECT_FALSE(tool.LockedDrawingAware());
    EXPECT_FALSE(tool.SelectionExist());
    EXPECT_FALSE(tool.SelectAll());
    EXPECT_FALSE(tool.OnKeyDown(PL_Keyboard::Key(Qt::Key_A), false));
    // This answer comes from PlainTool's own override, not from the base class.
    EXPECT_EQ(tool.GetCursor(UT_Point(1, 1)), RM_CursorManager::Arrow);
}

// A feature value is supported when every one of its bits is in the tool's mask.
TEST_F(CDrawToolTest, FeatureMasksNeedEveryBit)
{
    struct Case
    {
        uint32_t mask;
        CDrawTool::Feature feature;
        bool supported;
    };
    // The masks are written as plain numbers, so a change to an enumerator's value can show up
    // here too. A combined feature fails as soon as one of its bits is missing: mask 8 alone does
    // not cover Delete and Selection together.
    Case const cases[] = {
        {1 | 2 | 8, CDrawTool::DeleteFeature | CDrawTool::SelectionFeature, true},
        {1 | 4 | 8, CDrawTool::DeleteFeature | CDrawTool::SmoothFeature, false},
        {8, CDrawTool::DeleteFeature | CDrawTool::SelectionFeature, false},
        {32, CDrawTool::ViewNavigationFeature, true},
        {0, CDrawTool::NoFeature, true},
    };
    for (Case const& c : cases) {
        StubTool tool(VectorContext(), ToolEnum::Select);
        tool.featureMask = c.mask;
        EXPECT_EQ(tool.IsSupportingFeature(c.feature), c.supported) << c.mask << " " << c.feature;
    }
}

TEST_F(CDrawToolTest, TheToolCursorIsOneObjectFollowingTheSystemCursor)
{
    PlainTool tool(VectorContext());
    UT_SharedPtr<DT_Cursor> const first = tool.GetToolCursor(UT_Point(1, 1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWindowsCursor(), RM_CursorManager::Arrow);
    // Asking for another point updates the object already handed out, so first changes to Drag
    // without being fetched again. Whoever keeps the pointer sees the latest cursor, not the one
    // at the time of the call.
    UT_SharedPtr<DT_Cursor> const second = tool.GetToolCursor(UT_Point(-1, 1));
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(first->GetWindowsCursor(), RM_CursorManager::Drag);
}

TEST_F(CDrawToolTest, SetToolContextTakesTheContextsPenStyle)
{
    CPenStyle pen;
    pen.SetColorID(CM_ColorId_t(42));
    VectorContext().SetPenStyle(pen);
    // A local subclass is used to reach the pen style, which the tool does not offer publicly.
    struct PenReader : PlainTool
    {
        using PlainTool::PlainTool;
        CPenStyle const& Pen() const { return m_penStyle; }
    } tool(VectorContext());
    // The context already had the pen when the tool was constructed, so this shows that
    // construction does not take it over; only SetToolContext does.
    EXPECT_NE(tool.Pen().GetColorID(), CM_ColorId_t(42));
    tool.SetToolContext();
    EXPECT_EQ(tool.Pen().GetColorID(), CM_ColorId_t(42));
}

TEST(DT_ToolValueTypes, DirectionPointSortOrdersRowsOrColumnsFirst)
{
    // With true, y is compared first and x breaks ties, so (3,1) comes before (1,2) and (1,2)
    // before (2,2).
    std::set<GR_Point2d, DirectionPointSort<true>> rows = {{1, 2}, {2, 2}, {3, 1}};
    std::vector<GR_Point2d> const byRows(rows.begin(), rows.end());
    EXPECT_EQ(byRows, (std::vector<GR_Point2d>{{3, 1}, {1, 2}, {2, 2}}));

    // With false, x is compared first and y breaks ties, which is why (1,1) was added next to
    // (1,2).
    std::set<GR_Point2d, DirectionPointSort<false>> columns = {{1, 2}, {2, 2}, {3, 1}, {1, 1}};
    std::vector<GR_Point2d> const byColumns(columns.begin(), columns.end());
    EXPECT_EQ(byColumns, (std::vector<GR_Point2d>{{1, 1}, {1, 2}, {2, 2}, {3, 1}}));

    // Every comparison with NaN is false, so such a point never sorts before another. The
    // comparator is called directly here because a set needs a strict weak ordering, which NaN
    // values do not give.
    double const nan = std::nan("");
    EXPECT_FALSE(DirectionPointSort<true>()(GR_Point2d(nan, 1), GR_Point2d(1, 1)));
    EXPECT_FALSE(DirectionPointSort<true>()(GR_Point2d(1, 1), GR_Point2d(0, nan)));
    EXPECT_FALSE(DirectionPointSort<false>()(GR_Point2d(1, 1), GR_Point2d(nan, 0)));
    EXPECT_FALSE(DirectionPointSort<false>()(GR_Point2d(1, nan), GR_Point2d(1, 1)));
}

TEST(DT_ToolValueTypes, TripletsOrderByPointThenFlags)
{
    using Mark = Triplet<GR_Point2d, bool, bool>;
    GR_Point2d const p(1, 1);
    // The first flag outweighs the second and false sorts before true, so (false, true) comes
    // before (true, false).
    EXPECT_TRUE(Mark(p, false, true) < Mark(p, true, false));
    EXPECT_FALSE(Mark(p, true, false) < Mark(p, false, true));
    EXPECT_TRUE(Mark(p, true, false) < Mark(p, true, true));
    // An element must not be less than itself; ordered containers rely on this to recognise
    // duplicates.
    EXPECT_FALSE(Mark(p, true, true) < Mark(p, true, true));
    // Different points decide alone, whatever the flags.
    EXPECT_TRUE(Mark({0, 5}, true, true) < Mark({1, 0}, false, false));
    // Points are compared by x and then by y: with x equal at 1, y 0 comes before y 1 although its
    // flags are higher.
    EXPECT_TRUE(Mark({1, 0}, true, true) < Mark({1, 1}, false, false));
    EXPECT_FALSE(Mark({1, 1}, false, false) < Mark({1, 0}, true, true));
    Mark const copy(Mark(p, true, false));
    EXPECT_EQ(copy.first, p);
    EXPECT_TRUE(copy.second);
    EXPECT_FALSE(copy.third);
}

TEST(DT_ToolValueTypes, QuadrupletsStartEmptyAndCopyEveryMember)
{
    using Segment = Quadruplet<GR_BezierPath2d, GR_LineStyle, bool, bool>;
    // A const object without an initialiser compiles only if its class sets up its own members, so
    // the two flags have defined values to check.
    Segment const empty;
    EXPECT_EQ(empty.first.GetNumPoints(), 0u);
    EXPECT_EQ(empty.second, GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f));
    EXPECT_FALSE(empty.third);
    EXPECT_FALSE(empty.fourth);

    GR_BezierPath2d path;
    path.Append(GR_Point2d(0, 0), true);
    path.Append(GR_Point2d(4, 2), true);
    GR_LineStyle const style(GR_LineStyle::ThickLine, CM_ColorId_t(7), 3.0f);
    Segment const full(path, style, true, false);
    // Built empty first and then assigned, so this goes through the assignment operator and
    // replaces existing values. The copy constructor is checked separately at the end.
    Segment copy;
    copy = full;
    EXPECT_EQ(copy.first.GetNumPoints(), 2u);
    EXPECT_EQ(copy.second, style);
    EXPECT_TRUE(copy.third);
    EXPECT_FALSE(copy.fourth);
    Segment const constructed(full);
    EXPECT_EQ(constructed.first.GetNumPoints(), 2u);
}
