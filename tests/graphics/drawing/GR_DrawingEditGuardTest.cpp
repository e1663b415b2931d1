/*
 * Checks EditGuard, which opens an operation bracket on an access when constructed, applies it on
 * Commit and discards it when destroyed or replaced while still holding it. The fixture builds two
 * layers through such a guard. Tests compare the drawing's written bytes from before and after to
 * show that a discarded edit leaves no trace, and then open another bracket to show that the
 * access still works. Others follow who holds the bracket through moves, nested attempts and
 * reopening.
 */
#include "DrawingAccessFixture.h"
#include "../support/DrawingRecords.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;
using Event = GR_DrawingAccess::GR_Listener::Event;
using EditGuard = GR_DrawingAccess::EditGuard;

// Handing a guard on must not fail half way, or it would be unclear which guard has the bracket to
// close.
static_assert(std::is_nothrow_move_constructible_v<EditGuard> && std::is_nothrow_move_assignable_v<EditGuard>);
// Two copies would both claim the same bracket, and the second to finish would act on one already
// closed.
static_assert(!std::is_copy_constructible_v<EditGuard> && !std::is_copy_assignable_v<EditGuard>);

namespace {

// A type of its own, so that EXPECT_THROW does not accept the std::logic_error of a refused access
// call as the planned failure.
struct EditFailure : std::runtime_error
{
    EditFailure() : std::runtime_error("edit failed") {}
};

class DrawingEditGuardTest : public DrawingAccessTest
{
protected:
    // Two layers: a red square with a diagonal in the lower one, a crossing line in the upper one.
    void SetUp() override
    {
        m_lower = NewLayer();
        m_upper = NewLayer();
        EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
        m_access.Insert(MakeStrokeData(MakePolylinePath({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}), Color(10)),
                        m_lower);
        m_access.Insert(Line({0, 0}, {40, 40}), m_lower);
        m_access.Insert(Styled(Line({-10, 20}, {50, 20}), GR_LineStyle::HairLine), m_upper);
        // Without this the guard would discard the strokes at the end of SetUp and the checks
        // below would fail.
        edit.Commit();
        ASSERT_GE(m_lower->GetStrokeCount(), 2);
        ASSERT_EQ(m_upper->GetStrokeCount(), 1);
    }

    Bytes Stored() const
    {
        // Comparing the written form covers whatever the drawing stores, not only the stroke
        // counts, so a small leftover of a discarded edit shows up too.
        return Written(m_drawing, CPersistentStore::kCurrentFileVersion);
    }

    // The bracket is closed and a new one opens, applies and keeps the drawing sound.
    void ExpectUsable()
    {
        // Expects the upper layer to be back at its one stroke. The new line from (100,100) to
        // (120,100) lies clear of the existing strokes, so nothing is cut and the count becomes
        // exactly 2.
        EXPECT_FALSE(m_access.IsBracketOpen());
        EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
        m_access.Insert(Styled(Line({100, 100}, {120, 100}), GR_LineStyle::HairLine), m_upper);
        edit.Commit();
        EXPECT_EQ(m_upper->GetStrokeCount(), 2);
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    }

    GR_Layer* m_lower = nullptr;
    GR_Layer* m_upper = nullptr;
};

// Stroke edits of every journal kind, each failing half way with the bracket's journal filled.
struct InterruptedEdit
{
    const char* m_name;
    // Called with a bracket already open and must leave it open, since the test throws while the
    // guard still holds it.
    std::function<void(GR_DrawingAccess&, GR_Layer& lower, GR_Layer& upper)> m_edit;
};

const InterruptedEdit kInterruptedEdits[] = {
    {"InsertCrossingStrokes",
     [](GR_DrawingAccess& access, GR_Layer& lower, GR_Layer&) {
         // Runs from y = -5 to 45 at x = 20, right across the square, so applying it would cut
         // strokes already there as well as add new ones.
         access.Insert(DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakePolylinePath({{20, -5}, {20, 45}})),
                       &lower);
         access.Insert(DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakePolylinePath({{-5, 5}, {45, 5}})),
                       &lower);
     }},
    {"MoveEveryStrokeUp",
     [](GR_DrawingAccess& access, GR_Layer& lower, GR_Layer& upper) {
         for (GR_VectorStroke* stroke : lower.GetStrokeSnapshot())
             access.Move(stroke, &upper);
     }},
    {"EraseEveryStroke",
     [](GR_DrawingAccess& access, GR_Layer& lower, GR_Layer& upper) {
         for (GR_Layer* layer : {&lower, &upper}) {
             for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
                 access.Erase(stroke);
         }
     }},
    {"CopyThenEraseTheCopy",
     [](GR_DrawingAccess& access, GR_Layer& lower, GR_Layer& upper) {
         // The copy exists only in the journal when it is erased, so a discard has to deal with a
         // stroke that never reached a layer.
         for (GR_VectorStroke* stroke : lower.GetStrokeSnapshot())
             access.Erase(access.Copy(stroke, &upper));
         access.Erase(upper.GetStrokeSnapshot().front());
     }},
};

class DrawingEditGuardInterruptedTest : public DrawingEditGuardTest,
                                        public ::testing::WithParamInterface<InterruptedEdit>
{
};

TEST_P(DrawingEditGuardInterruptedTest, FailureInsideTheGuardLeavesTheDrawingAsItWas)
{
    // Taken before the guard opens. The exception then destroys the guard while unwinding, so the
    // bracket has been discarded by the time the bytes are compared.
    const Bytes before = Stored();
    EXPECT_THROW(
        {
            EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
            GetParam().m_edit(m_access, *m_lower, *m_upper);
            throw EditFailure();
        },
        EditFailure);
    EXPECT_EQ(Stored(), before);
    ExpectUsable();
}

INSTANTIATE_TEST_SUITE_P(Edits, DrawingEditGuardInterruptedTest, ::testing::ValuesIn(kInterruptedEdits),
                         [](const ::testing::TestParamInfo<InterruptedEdit>& info) { return info.param.m_name; });

TEST_F(DrawingEditGuardTest, GuardLeftWithoutCommitDiscardsItsEdits)
{
    const Bytes before = Stored();
    {
        EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
        m_access.Insert(Line({20, -5}, {20, 45}), m_lower);
        m_access.Erase(m_upper->GetStrokeSnapshot().front());
        // Still open after both edits, so it is leaving the block that discards them.
        EXPECT_TRUE(edit.IsOpen());
    }
    EXPECT_EQ(Stored(), before);
    ExpectUsable();
}

TEST_F(DrawingEditGuardTest, CommitAppliesOnceAndLetsGo)
{
    // Registered only now, so the edits in SetUp are not among the events counted.
    m_access.AddListener(&m_listener);
    EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
    // This is the only stroke of the upper layer, so applying the bracket also erases the layer's
    // node, which gives the one NodeErased expected below.
    m_access.Erase(m_upper->GetStrokeSnapshot().front());
    edit.Commit();
    EXPECT_FALSE(edit.IsOpen());
    EXPECT_FALSE(m_access.IsBracketOpen());
    const std::size_t heard = m_listener.m_events.size();
    EXPECT_EQ(m_listener.Count(Event::NodeErased), 1);

    // A bracket opened by someone else afterwards is not the committed guard's to apply or to discard.
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    edit.Commit();
    EXPECT_TRUE(m_access.IsBracketOpen());
    m_access.EndOperations(true);
    // The second Commit and the empty bracket together announce nothing new.
    EXPECT_EQ(m_listener.m_events.size(), heard);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingEditGuardTest, MovedGuardHoldsTheBracketAndTheMovedFromOneNothing)
{
    EditGuard first(m_access, GR_DrawingAccess::TopologicalResolution);
    m_access.Insert(Styled(Line({100, 0}, {120, 0}), GR_LineStyle::HairLine), m_upper);
    std::vector<EditGuard> held;
    // The bracket goes with the guard into the vector, and the access itself sees neither a close
    // nor a reopening.
    held.push_back(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(held.front().IsOpen());
    first.Commit(); // holds nothing: neither applies nor throws
    EXPECT_TRUE(m_access.IsBracketOpen());
    held.front().Commit();
    // One stroke from SetUp and one from the moved guard's bracket, applied once.
    EXPECT_EQ(m_upper->GetStrokeCount(), 2);
}

TEST_F(DrawingEditGuardTest, MoveAssignmentDiscardsTheBracketItReplaces)
{
    const Bytes before = Stored();
    EditGuard target(m_access, GR_DrawingAccess::TopologicalResolution);
    m_access.Insert(Line({20, -5}, {20, 45}), m_lower);
    EditGuard empty = std::move(target);
    target = std::move(empty); // back again: still open
    EXPECT_TRUE(target.IsOpen());
    EditGuard other = std::move(target);
    // The target gave its bracket away in the line before, so the temporary made from it is empty.
    // Assigning it must discard the bracket that other holds, not just forget it.
    other = EditGuard(std::move(target)); // an empty guard replaces the open one, whose edit is discarded
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(m_access.IsBracketOpen());
    EXPECT_EQ(Stored(), before);
}

TEST_F(DrawingEditGuardTest, GuardCannotOpenInsideAnOpenBracket)
{
    EditGuard outer(m_access, GR_DrawingAccess::TopologicalResolution);
    m_access.Insert(Styled(Line({100, 0}, {120, 0}), GR_LineStyle::HairLine), m_upper);
    // The constructor throws, so no guard object exists and no destructor runs that could close
    // the outer bracket. The other resolution is chosen on purpose: the fill type checked below
    // would show if the failed attempt had altered the open bracket.
    EXPECT_THROW(EditGuard inner(m_access, GR_DrawingAccess::HeuristicResolution), std::logic_error);
    // The failed guard did not discard the bracket it found open.
    EXPECT_TRUE(outer.IsOpen());
    EXPECT_EQ(m_access.GetFillType(), GR_DrawingAccess::TopologicalResolution);
    outer.Commit();
    EXPECT_EQ(m_upper->GetStrokeCount(), 2);
}

// Work inside a caller's bracket that applies part way leaves the caller's guard holding the next bracket: a failure
// afterwards takes back only what came after the reopening.
TEST_F(DrawingEditGuardTest, ReopenedBracketStaysTheGuardsToDiscard)
{
    // With no bracket open there is nothing to apply, so the call is refused and does not simply
    // open one.
    EXPECT_THROW(m_access.ApplyAndReopen(true, GR_DrawingAccess::TopologicalResolution), std::logic_error);
    EXPECT_THROW(
        {
            EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
            m_access.Insert(Styled(Line({100, 0}, {120, 0}), GR_LineStyle::HairLine), m_upper);
            m_access.ApplyAndReopen(true, GR_DrawingAccess::HeuristicResolution);
            EXPECT_TRUE(edit.IsOpen());
            EXPECT_EQ(m_access.GetFillType(), GR_DrawingAccess::HeuristicResolution);
            m_access.Insert(Styled(Line({100, 10}, {120, 10}), GR_LineStyle::HairLine), m_upper);
            throw EditFailure();
        },
        EditFailure);
    // SetUp left one stroke and the line at y = 0 was applied before the reopening, which makes 2.
    // The line at y = 10 was discarded with the second bracket; keeping it would give 3, and
    // undoing both would give 1.
    EXPECT_EQ(m_upper->GetStrokeCount(), 2);
    EXPECT_FALSE(m_access.IsBracketOpen());
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

} // namespace
