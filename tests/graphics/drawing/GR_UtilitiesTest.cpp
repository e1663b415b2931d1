/*
 * Checks how the position of a node, a list of indexes leading down the tree, is carried across
 * drawing events: forward to where the node is after an event, backward to where it was before. A
 * table of worked cases and a round trip cover the mapping of single events. The recording tests
 * then feed whole series of events to a change listener and ask where the new nodes ended up, once
 * by hand and once against a plain list edited at random. The last test covers a listener that
 * follows one layer and keeps just the latest event about it.
 */
#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_LayerListener.h"
#include "graphics/drawing/GR_Utilities.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace DrawingTestSupport;
using Event = GR_DrawingAccess::GR_Listener::Event;

namespace {

std::string Text(const UT_NodePosition& position)
{
    std::string text = "[";
    // Before the first index the text holds only the bracket, so a longer text means a comma is
    // due: {0, 2} gives [0,2], and an empty position gives [].
    for (const uint32_t index : position.GetIndexes())
        text += (text.size() > 1 ? "," : "") + std::to_string(index);
    return text + "]";
}

// One mapping to check. The names follow the direction of the mapping and not time: in a backward
// case, before is the place the node has once the event has happened, and after is the place
// expected ahead of it.
struct MappingCase
{
    Event event;
    bool forward;
    UT_NodePosition before;
    UT_NodePosition after; // empty: the node is gone (forward) or new (backward)
};

std::string UtilitiesDescribe(const MappingCase& c)
{
    // Indexed by the event's type, so the order here must follow the values of the event types.
    static const char* const names[] = {"created", "erased", "changed", "moved"};
    return std::string(c.forward ? "forward " : "backward ") + names[c.event.m_type] + " at " +
           Text(c.event.m_position) +
           (c.event.m_type == Event::NodeMoved ? " to " + Text(c.event.m_secondPosition) : "") + ": " + Text(c.before);
}

// GoogleTest finds this overload through the namespace of MappingCase and uses it to print the
// parameter of a failed case, so it has to stay in the same namespace as the struct.
void PrintTo(const MappingCase& c, std::ostream* out)
{
    *out << UtilitiesDescribe(c);
}

class PositionMappingTest : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(PositionMappingTest, MapsThePosition)
{
    const MappingCase& c = GetParam();
    const UT_NodePosition result = c.forward ? GR_Utilities::TransformForwardWithEvent(c.event, c.before)
                                             : GR_Utilities::TransformBackwardWithEvent(c.event, c.before);
    // Compared as text, so that a failure shows both positions as index lists; a node that is gone
    // shows as [].
    EXPECT_EQ(Text(result), Text(c.after)) << UtilitiesDescribe(c);
}

const Event kCreated(Event::NodeCreated, Position({0, 2}));
const Event kErased(Event::NodeErased, Position({0, 2}));
// The second position is the node's place once the move is done. With siblings 0 to 4, the node at
// 1 ends at 3, those at 2 and 3 drop to 1 and 2, and 0 and 4 stay.
const Event kMoved(Event::NodeMoved, Position({0, 1}), Position({0, 3}));
const Event kChanged(Event::LayerChanged, Position({0, 2}));

// Backward over the erasure at [0,2], a node now at [0,2] came from [0,3]. Backward over the
// creation, [0,2] itself is kept, while a place below it gives an empty position. The function at
// the end names cases by their index, since their descriptions hold spaces and brackets that a
// test name may not contain.
INSTANTIATE_TEST_SUITE_P(Table, PositionMappingTest,
                         ::testing::Values(
                             // A creation pushes the node at its place and later siblings up, with their subtrees.
                             MappingCase{kCreated, true, Position({0, 2}), Position({0, 3})},
                             MappingCase{kCreated, true, Position({0, 2, 5}), Position({0, 3, 5})},
                             MappingCase{kCreated, true, Position({0, 1}), Position({0, 1})},
                             MappingCase{kCreated, true, Position({0, 0, 7}), Position({0, 0, 7})},
                             MappingCase{kCreated, true, Position({0}), Position({0})},
                             // An erasure removes the node with its subtree and pulls later siblings down.
                             MappingCase{kErased, true, Position({0, 2}), UT_NodePosition()},
                             MappingCase{kErased, true, Position({0, 2, 1}), UT_NodePosition()},
                             MappingCase{kErased, true, Position({0, 3}), Position({0, 2})},
                             MappingCase{kErased, true, Position({0, 3, 4}), Position({0, 2, 4})},
                             MappingCase{kErased, true, Position({0, 1}), Position({0, 1})},
                             // A move carries the subtree along and shifts the siblings between its two places.
                             MappingCase{kMoved, true, Position({0, 1}), Position({0, 3})},
                             MappingCase{kMoved, true, Position({0, 1, 4}), Position({0, 3, 4})},
                             MappingCase{kMoved, true, Position({0, 2}), Position({0, 1})},
                             MappingCase{kMoved, true, Position({0, 3}), Position({0, 2})},
                             MappingCase{kMoved, true, Position({0, 4}), Position({0, 4})},
                             MappingCase{kMoved, true, Position({0, 0}), Position({0, 0})},
                             MappingCase{kChanged, true, Position({0, 2}), Position({0, 2})},
                             // Backward.
                             MappingCase{kCreated, false, Position({0, 2}), Position({0, 2})},
                             MappingCase{kCreated, false, Position({0, 2, 0}), UT_NodePosition()},
                             MappingCase{kCreated, false, Position({0, 3}), Position({0, 2})},
                             MappingCase{kCreated, false, Position({0, 1, 6}), Position({0, 1, 6})},
                             MappingCase{kErased, false, Position({0, 2}), Position({0, 3})},
                             MappingCase{kErased, false, Position({0, 1}), Position({0, 1})},
                             MappingCase{kMoved, false, Position({0, 3}), Position({0, 1})},
                             MappingCase{kMoved, false, Position({0, 3, 2}), Position({0, 1, 2})},
                             MappingCase{kMoved, false, Position({0, 1}), Position({0, 2})},
                             MappingCase{kMoved, false, Position({0, 2}), Position({0, 3})},
                             MappingCase{kMoved, false, Position({0, 4}), Position({0, 4})},
                             MappingCase{kChanged, false, Position({0, 5}), Position({0, 5})}),
                         [](const ::testing::TestParamInfo<MappingCase>& info) { return std::to_string(info.index); });

TEST(PositionMappingTest, BackwardUndoesForwardForNodesThatSurvive)
{
    // The last event moves a node from one level to another, which the table does not cover: its
    // only move stays among siblings.
    const std::vector<Event> events{kCreated, kErased, kMoved,
                                    Event(Event::NodeMoved, Position({0, 4, 1}), Position({0, 0}))};
    for (const Event& event : events) {
        // The second index runs from 0 to 5 and so falls before, at, between and after the places
        // 1 to 4 that the events name; the third runs around index 1, where the deeper move takes
        // its node out.
        for (unsigned a = 0; a < 6; ++a) {
            for (unsigned b = 0; b < 3; ++b) {
                const UT_NodePosition start = Position({0, a, b});
                const UT_NodePosition forward = GR_Utilities::TransformForwardWithEvent(event, start);
                // A node that the event removed has no position to map back. Here that happens to
                // the places below [0,2] when it is erased.
                if (forward.GetIndexes().empty())
                    continue;
                EXPECT_EQ(GR_Utilities::TransformBackwardWithEvent(event, forward), start)
                    << Text(start) << " through " << Text(event.m_position);
            }
        }
    }
}

TEST(PositionMappingTest, EventsThatNameNoNodeAreOutOfRange)
{
    // An empty position has no last index, so there is no place among siblings to compare with.
    // The same holds below for a move without a target.
    EXPECT_THROW(
        GR_Utilities::TransformForwardWithEvent(Event(Event::NodeCreated, UT_NodePosition()), Position({0, 1})),
        std::out_of_range);
    EXPECT_THROW(GR_Utilities::TransformBackwardWithEvent(Event(Event::NodeMoved, Position({0, 1}), UT_NodePosition()),
                                                          Position({0, 2})),
                 std::out_of_range);
    // The creation at [0,2] would push this node up by one, past the largest index a position can
    // hold. An exception is expected here, not a wrap to 0.
    const uint32_t last = std::numeric_limits<uint32_t>::max();
    EXPECT_THROW(GR_Utilities::TransformForwardWithEvent(kCreated, Position({0, last})), std::out_of_range);
}

// Hands events straight to a change listener, so a test can report nodes that were never put into
// m_drawing. A test that needs real nodes inserts them itself.
class RecordingTest : public ::testing::Test
{
protected:
    void Send(const Event& event)
    {
        // The node passed does not matter to the recording listener.
        m_listener.Notify(m_drawing, m_node, event);
    }

    GR_VectorDrawingObj m_drawing;
    UT_Node m_node;
    GR_DrawingAccess::GR_ChangeListener m_listener;
};

TEST_F(RecordingTest, LayerChangesAreNotRecorded)
{
    Send(Event(Event::LayerChanged, Position({0, 0})));
    EXPECT_TRUE(m_listener.GetEvents().empty());
    // Shows that the listener does record other events, so the empty list above comes from the
    // event's type.
    Send(kCreated);
    EXPECT_EQ(m_listener.GetEvents(), std::vector<Event>{kCreated});
}

TEST_F(RecordingTest, NewNodesAreReportedWhereTheyEndedUp)
{
    Send(Event(Event::NodeCreated, Position({0, 0}))); // moved later
    Send(Event(Event::NodeCreated, Position({0, 1}))); // erased later
    Send(Event(Event::NodeCreated, Position({0, 0}))); // pushes the first one up
    Send(Event(Event::NodeErased, Position({0, 2})));
    Send(Event(Event::NodeMoved, Position({0, 1}), Position({0, 0})));

    std::set<UT_NodePosition> positions;
    m_listener.GetAllNewLayerPosition(positions);
    // The first node went [0,0] -> [0,1] -> [0,0]; the third [0,0] -> [0,1]; the second is gone.
    EXPECT_EQ(positions, (std::set<UT_NodePosition>{Position({0, 0}), Position({0, 1})}));

    // A node that was at [0,0] before all five events: pushed up three times, down once, then past the move.
    EXPECT_EQ(m_listener.GetTranslatedLayerPosition(Position({0, 0})), Position({0, 2}));
    const auto& events = m_listener.GetEvents();
    // The second new node, walked from just after its creation, is erased on the way.
    bool erased = false;
    // Starting at begin() + 2 skips the events up to and including the node's own creation. The
    // third event pushes it from [0,1] to [0,2], and the fourth erases it there.
    EXPECT_TRUE(
        GR_DrawingAccess::GR_ChangeListener::WalkPosition(Position({0, 1}), events.begin() + 2, events.end(), &erased)
            .GetIndexes()
            .empty());
    EXPECT_TRUE(erased);
    // The third new node: the erasure at [0,2] leaves it at [0,0], then the move to [0,0] pushes
    // it to [0,1]. The flag is still true from the walk before, so this also checks that a walk
    // resets it.
    EXPECT_EQ(
        GR_DrawingAccess::GR_ChangeListener::WalkPosition(Position({0, 0}), events.begin() + 3, events.end(), &erased),
        Position({0, 1}));
    EXPECT_FALSE(erased);
}

TEST_F(RecordingTest, NewLayersComeInPositionOrder)
{
    GR_Layer* bottom = AddLayerOnTop(m_drawing);
    GR_Layer* top = AddLayerOnTop(m_drawing);
    auto* group = new UT_Node();
    ASSERT_TRUE(m_drawing.InsertNodeAt(Position({0, 2}), *group));
    Send(Event(Event::NodeCreated, Position({0, 2})));
    Send(Event(Event::NodeCreated, Position({0, 0})));
    Send(Event(Event::NodeCreated, Position({0, 0})));

    std::vector<GR_Layer*> layers;
    // Going by the events, the new nodes end at [0,0], [0,1] and [0,4], as the two later creations
    // push the first one up twice. The drawing has layers at the first two; the third place has
    // none and is expected as a null entry, not left out.
    m_listener.GetAllNewLayers(m_drawing, layers);
    // The group at [0,2] holds no layer.
    EXPECT_EQ(layers, (std::vector<GR_Layer*>{bottom, top, nullptr}));
}

// Random edits of a list of sibling nodes (creations, erases, moves), with and without an edit inside a node among
// them: each new node that stays is reported where the list ends up holding it, as walking its position across every
// later event finds it.
TEST_F(RecordingTest, NewNodesOfRandomSiblingEditsAreReportedWhereTheListHoldsThem)
{
    std::mt19937 random(198);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // A listener for each round, as the fixture's own would carry the events of earlier rounds
        // along.
        GR_DrawingAccess::GR_ChangeListener listener;
        const auto send = [&](const Event& event) { listener.Notify(m_drawing, m_node, event); };
        // The nodes by name, in sibling order; new ones are named from 100 up.
        std::vector<int> list{0, 1, 2, 3, 4, 5};
        // The names from 100 up tell new nodes from the six that were there at the start, wherever
        // later moves take them.
        int next = 100;
        // Gives an index from 0 to count - 1. The count must not be 0, as count - 1 would wrap
        // around.
        const auto pick = [&random](std::size_t count) {
            return static_cast<unsigned>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
        };
        for (int step = 0; step < 40; ++step) {
            const unsigned kind = pick(round % 2 ? 4 : 3);
            // An empty list forces a creation, because erasing and moving both pick from
            // list.size().
            if (kind == 0 || list.empty()) {
                // One place more than there are nodes, so that a node can also be added after the
                // last.
                const unsigned at = pick(list.size() + 1);
                list.insert(list.begin() + at, next++);
                send(Event(Event::NodeCreated, Position({0, at})));
            } else if (kind == 1) {
                const unsigned at = pick(list.size());
                list.erase(list.begin() + at);
                send(Event(Event::NodeErased, Position({0, at})));
            } else if (kind == 2) {
                const unsigned from = pick(list.size());
                const int moved = list[from];
                // The node leaves the list before its target is picked, so the target counts
                // places without it, as the second position of a move does. In a list of six, five
                // nodes remain and the target is 0 to 5.
                list.erase(list.begin() + from);
                const unsigned to = pick(list.size() + 1);
                list.insert(list.begin() + to, moved);
                send(Event(Event::NodeMoved, Position({0, from}), Position({0, to})));
            } else {
                // Inside one of the nodes: its siblings do not move.
                send(Event(Event::NodeCreated, Position({0, pick(list.size() + 1), 0})));
                // The parent is picked anew, so the erased node may lie under another sibling than
                // the one just created.
                send(Event(Event::NodeErased, Position({0, pick(list.size() + 1), 0})));
            }
        }
        // The first of two independent answers, read from the list itself.
        std::set<UT_NodePosition> held;
        for (unsigned i = 0; i < list.size(); ++i) {
            if (list[i] >= 100)
                held.insert(Position({0, i}));
        }
        // The second answer, from walking each creation on its own. The walk starts at the
        // following event, since a creation's position already is the node's place after it. Nodes
        // made inside a sibling end with three indexes and are left out, as the list does not
        // follow them.
        std::set<UT_NodePosition> walked;
        const auto& events = listener.GetEvents();
        for (auto event = events.begin(); event != events.end(); ++event) {
            bool erased = false;
            const UT_NodePosition end =
                GR_DrawingAccess::GR_ChangeListener::WalkPosition(event->m_position, event + 1, events.end(), &erased);
            if (event->m_type == Event::NodeCreated && !erased && end.GetIndexes().size() == 2)
                walked.insert(end);
        }
        std::set<UT_NodePosition> reported;
        listener.GetAllNewLayerPosition(reported);
        // The listener also reports the nodes created inside siblings. They are dropped here to
        // match the two sets above.
        std::erase_if(reported, [](const UT_NodePosition& position) { return position.GetIndexes().size() != 2; });
        EXPECT_EQ(reported, held);
        EXPECT_EQ(reported, walked);
    }
}

TEST(LayerListenerTest, KeepsTheLastEventAboutItsLayer)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* watched = AddLayerOnTop(drawing);
    GR_Layer* other = AddLayerOnTop(drawing);
    GR_DrawingAccess::GR_LayerListener listener(watched);
    EXPECT_EQ(listener.GetLastEvent(), Event());

    const Event created(Event::NodeCreated, Position({0, 0}));
    // Unlike in the recording tests, the node passed matters here: each event comes with the node
    // it is about.
    listener.Notify(drawing, *watched->GetLayerNode(), created);
    listener.Notify(drawing, *other->GetLayerNode(), Event(Event::NodeErased, Position({0, 1})));
    // A node that belongs to no layer, whose event must be passed over like that of the other
    // layer.
    UT_Node group;
    listener.Notify(drawing, group, Event(Event::NodeErased, Position({0, 2})));
    EXPECT_EQ(listener.GetLastEvent(), created);

    // The erasure of the watched layer counts as an event about it too, and takes the place of the
    // creation kept before.
    const Event erased(Event::NodeErased, Position({0, 0}));
    listener.Notify(drawing, *watched->GetLayerNode(), erased);
    EXPECT_EQ(listener.GetLastEvent(), erased);
}

} // namespace
