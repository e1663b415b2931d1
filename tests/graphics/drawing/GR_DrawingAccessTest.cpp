/*
 * Exercises GR_DrawingAccess on the fixture's drawing and compares layers, strokes, stored paths
 * and listener events with what each edit should leave. Stroke edits are journaled between
 * BeginOperations and EndOperations(true), while announcements such as LayerChanged can already
 * arrive as the edits are made. LayerWithLine clears the recorded events after building its layer,
 * so later counts cover only the edit under test. Tests that pass a listener of their own remove
 * it again before it goes out of scope. The closing tests cover how an access changes from one
 * drawing to the next.
 */
#include "DrawingAccessFixture.h"

#include "graphics/context/GR_TextLayerFactory.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"

#include "../context/FakeTextLayer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace DrawingTestSupport;
using Event = GR_DrawingAccess::GR_Listener::Event;

namespace {

// Remembers, for each event, the side-0 colour id of a watched stroke at that moment (-2 for none).
class ColourWitness : public GR_DrawingAccess::GR_Listener
{
public:
    explicit ColourWitness(GR_VectorStroke*& watched) : m_watched(watched) {}
    void Notify(const GR_VectorDrawingObj&, const UT_Node&, const Event& event) override
    {
        // The stroke is read at each event, whatever node the event concerns, so it must exist for
        // as long as the witness is registered.
        const UT_SharedPtr<GR_Color>& color = m_watched->GetColor(GR_VectorStroke::Side0);
        m_seen.emplace_back(event.m_type, color ? color->GetColorID().Value() : -2);
    }
    // Refers to the test's own pointer variable, so assigning that variable anew changes which
    // stroke is watched. The variable must outlive the witness.
    GR_VectorStroke*& m_watched;
    std::vector<std::pair<Event::Type, int64_t>> m_seen;
};

class DrawingAccessBracketTest : public DrawingAccessTest
{
protected:
    // The recorder hears the edits that build a test's drawing as well, which is why events are
    // cleared before the step being checked.
    void SetUp() override { m_access.AddListener(&m_listener); }

    // A layer with one hair line from (0,0) to (10,0), made through a bracket.
    GR_Layer* LayerWithLine()
    {
        GR_Layer* layer = NewLayer();
        InsertInBracket(layer, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
        m_listener.m_events.clear();
        return layer;
    }
};

TEST_F(DrawingAccessBracketTest, InsertThenEraseInOneBracketLeavesNoStrokeAndRemovesTheLayerMadeForIt)
{
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // The layer is created in the same bracket as its only stroke, so once that stroke is erased
    // nothing is left to keep the layer when the bracket ends.
    GR_Layer* layer = m_access.CreateLayerAbove(GR_Layer::PencilLayer, nullptr);
    GR_VectorStroke* stroke = m_access.Insert(Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine), layer);
    // The pointer returned by Insert can be used at once, before the bracket has been applied.
    m_access.Erase(stroke);
    m_access.EndOperations(true);

    EXPECT_EQ(m_drawing.GetLayerCount(), 0);
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
    // Exactly two events means that neither the insertion nor the erasure announced a LayerChanged
    // for the new layer.
    ASSERT_EQ(m_listener.m_events.size(), 2u);
    EXPECT_EQ(m_listener.m_events[0].m_type, Event::NodeCreated);
    EXPECT_EQ(m_listener.m_events[1].m_type, Event::NodeErased);
    EXPECT_EQ(m_listener.m_events[1].m_position, Position({0, 0}));
}

TEST_F(DrawingAccessBracketTest, MoveOfAnErasedStrokeDoesNothingAndEraseAfterMoveErasesFromTheHoldingLayer)
{
    GR_Layer* a = LayerWithLine();
    GR_Layer* b = LayerWithLine();
    GR_VectorStroke* inA = Strokes(a).front();
    GR_VectorStroke* inB = Strokes(b).front();

    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.Erase(inA);
    // The erasure is already journaled, so this move must not bring the stroke back. If it did,
    // layer b would survive and the layer count would not be 0.
    m_access.Move(inA, b);
    m_access.Move(inB, a);
    // By now inB belongs to layer a in the journal although it began in b. The erasure has to
    // follow the move, or one of the two layers would keep a stroke.
    m_access.Erase(inB);
    m_access.EndOperations(true);

    EXPECT_EQ(m_drawing.GetLayerCount(), 0);
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
}

TEST_F(DrawingAccessBracketTest, ALayerIsAnnouncedOnceABracketBeforeItsFirstChange)
{
    GR_Layer* layer = LayerWithLine();
    InsertInBracket(layer, Styled(Line({0, 5}, {10, 5}), GR_LineStyle::HairLine));
    GR_VectorStroke* first = Strokes(layer).front();
    // Watches the stroke that is recoloured first, so the colour seen at the event tells whether
    // the event came before or after that SetColor.
    ColourWitness witness(first);
    m_access.AddListener(&witness);
    m_listener.m_events.clear();

    m_access.BeginOperations(GR_DrawingAccess::NoResolution);
    m_access.SetColor(first, Color(10), GR_VectorStroke::Side0);
    m_access.SetColor(Strokes(layer).back(), Color(11), GR_VectorStroke::Side0);
    // The third edit of the same layer in this bracket, and of another kind than the two
    // recolourings. All three together may produce only one LayerChanged.
    m_access.Insert(Styled(Line({0, 9}, {10, 9}), GR_LineStyle::HairLine), layer);
    m_access.EndOperations(true);
    m_access.RemoveListener(&witness);

    EXPECT_EQ(m_listener.Count(Event::LayerChanged), 1);
    // The witness reads -2 because the line had no side-0 colour yet. An event sent after the
    // change would have shown the new colour instead.
    ASSERT_EQ(witness.m_seen.size(), 1u);
    EXPECT_EQ(witness.m_seen[0].second, -2) << "the event must come before the change";
}

// Four layers with a line each, changed in a bracket in the order given (indexes in creation order, repeats
// included); the layer at erased (or none, -1) is then taken out of the tree inside the bracket.
struct ChangedLayersCase
{
    const char* name;
    std::vector<int> changeOrder;
    int erased;
};

class DrawingAccessChangedLayersTest : public DrawingAccessBracketTest,
                                       public ::testing::WithParamInterface<ChangedLayersCase>
{
};

TEST_P(DrawingAccessChangedLayersTest, ListsEachChangedLayerOnceInCreationOrder)
{
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < 4; ++i)
        layers.push_back(LayerWithLine());
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // Collects each changed layer at its first change. For MixedWithRepeats, the order 2, 0, 2, 3,
    // 0, 1 gives 2, 0, 3, 1, which the sort below turns into 0, 1, 2, 3.
    std::vector<GR_Layer*> expected;
    for (const int index : GetParam().changeOrder) {
        m_access.SetColor(Strokes(layers[index]).front(), Color(10 + index), GR_VectorStroke::Side0);
        if (std::find(expected.begin(), expected.end(), layers[index]) == expected.end())
            expected.push_back(layers[index]);
    }
    // Counted while the bracket is still open, so the announcements must arrive with the edits and
    // not at EndOperations. The layer erased below is still included here.
    EXPECT_EQ(m_listener.Count(Event::LayerChanged), static_cast<int>(expected.size()));
    if (GetParam().erased >= 0) {
        // Taking a layer out of the tree must also take it off the list of changed layers, or the
        // list would name a layer the drawing no longer holds.
        m_access.LowLevelEraseNode(layers[GetParam().erased]->GetLayerNode());
        // Does nothing if the erased layer was not changed, as in UnchangedErased, where layers 1
        // and 2 stay expected.
        std::erase(expected, layers[GetParam().erased]);
    }
    // Serials grow in creation order, so the expected order does not depend on where the layers
    // lie in memory or on the order in which they were changed.
    std::sort(expected.begin(), expected.end(),
              [](const GR_Layer* a, const GR_Layer* b) { return a->GetSerial() < b->GetSerial(); });
    EXPECT_EQ(m_access.GetChangedLayers(), expected);
    m_access.EndOperations(true);
    // The list belongs to one bracket and is emptied when that bracket ends.
    EXPECT_TRUE(m_access.GetChangedLayers().empty());
    // Every layer left still has its line.
    for (int index = 0; index < 4; ++index) {
        if (index != GetParam().erased) {
            EXPECT_EQ(layers[index]->GetStrokeCount(), 1) << index;
        }
    }
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// MiddleErased changes 3, 1, 2, 0 and erases 1: four events are heard and 0, 2, 3 stay listed.
// OneLayerOften recolours layer 1 three times for a single event and a single entry.
INSTANTIATE_TEST_SUITE_P(Orders, DrawingAccessChangedLayersTest,
                         ::testing::Values(ChangedLayersCase{"InCreationOrder", {0, 1, 2, 3}, -1},
                                           ChangedLayersCase{"NewestFirst", {3, 2, 1, 0}, -1},
                                           ChangedLayersCase{"MixedWithRepeats", {2, 0, 2, 3, 0, 1}, -1},
                                           ChangedLayersCase{"OneLayerOften", {1, 1, 1}, -1},
                                           ChangedLayersCase{"MiddleErased", {3, 1, 2, 0}, 1},
                                           ChangedLayersCase{"NewestErased", {0, 3, 2}, 3},
                                           ChangedLayersCase{"UnchangedErased", {2, 1}, 0}),
                         [](const ::testing::TestParamInfo<ChangedLayersCase>& info) { return info.param.name; });

TEST_F(DrawingAccessBracketTest, ColourAndStyleChangesAfterABracketStillReachTheListeners)
{
    GR_Layer* layer = LayerWithLine();
    GR_VectorStroke* stroke = Strokes(layer).front();
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.SetColor(stroke, Color(10), GR_VectorStroke::Side0);
    m_access.EndOperations(true);
    // The per-bracket list is empty from here on, so the edits below cannot be taken for repeats
    // of the change already announced in the bracket.
    EXPECT_TRUE(m_access.GetChangedLayers().empty());
    m_listener.m_events.clear();

    // An undo bracket of a tool registers its own listener and then edits without an operation bracket.
    RecordingListener undo;
    m_access.AddListener(&undo);
    // Fetched from the layer again, so that the edits below do not depend on the stroke pointer
    // from before the bracket was applied.
    stroke = Strokes(layer).front();
    m_access.SetColor(stroke, Color(11), GR_VectorStroke::Side1);
    m_access.SetLineStyle(stroke, GR_LineStyle(GR_LineStyle::ThickLine, CM_ColorId_t::FromValue(12), 3.0f));
    m_access.RemoveListener(&undo);

    // With no bracket open, the colour change and the style change are announced separately,
    // giving two events for the one layer. The newly added listener and the fixture's own both
    // hear them.
    EXPECT_EQ(undo.Count(Event::LayerChanged), 2);
    EXPECT_EQ(m_listener.Count(Event::LayerChanged), 2);
}

TEST_F(DrawingAccessBracketTest, AChangeOutsideABracketMarksTheDrawingModified)
{
    GR_Layer* layer = LayerWithLine();
    // Building the layer was itself an edit, so the flag is reset and the stamp read only
    // afterwards. What differs at the end then comes from SetColor alone.
    m_drawing.SetDrawingModified(false);
    const GR_DrawingObjModif before = m_drawing.GetModificationStamp();
    m_access.SetColor(Strokes(layer).front(), Color(10), GR_VectorStroke::Side0);
    EXPECT_TRUE(m_drawing.IsDrawingModified());
    EXPECT_NE(m_drawing.GetModificationStamp(), before);
}

TEST_F(DrawingAccessBracketTest, ALayerCreatedInTheBracketGetsNoLayerChanged)
{
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    GR_LayerNode* node = m_access.CreateLayerNodeAt(GR_Layer::PenLayer, Position({0, 0}));
    ASSERT_NE(node, nullptr);
    m_access.Insert(Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine), node->GetLayer());
    m_access.Insert(Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine), node->GetLayer());
    m_access.EndOperations(true);

    // The lines cross at (5,0), so ending the bracket cuts each of them in two and leaves four
    // strokes.
    EXPECT_EQ(node->GetLayer()->GetStrokeCount(), 4);
    // NodeCreated already tells listeners about the new layer. Neither the insertions nor the
    // cutting adds a LayerChanged for a layer made in the same bracket.
    ASSERT_EQ(m_listener.m_events.size(), 1u);
    EXPECT_EQ(m_listener.m_events[0].m_type, Event::NodeCreated);
}

TEST_F(DrawingAccessBracketTest, OpeningABracketInsideABracketIsRefusedAndLosesNothing)
{
    GR_Layer* layer = LayerWithLine();
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.Insert(Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine), layer);
    // Each of these four calls must throw without closing the bracket or dropping its journal.
    // There is a layer at {0, 0}, so the refusal of EraseNodeAt is not due to a missing node.
    EXPECT_THROW(m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution), std::logic_error);
    EXPECT_THROW(m_access.Clear(), std::logic_error);
    EXPECT_THROW(m_access.Merge(), std::logic_error);
    EXPECT_THROW(m_access.EraseNodeAt(Position({0, 0})), std::logic_error);
    EXPECT_TRUE(m_access.IsBracketOpen());
    m_access.EndOperations(true);

    // The crossing line cuts the existing one at (5,0), which makes two strokes of each. A lost
    // journal would have left a count of 1.
    EXPECT_EQ(layer->GetStrokeCount(), 4) << "the stroke journaled before the refusal still arrives and cuts";
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessBracketTest, JournalOperationsOutsideABracketAreRefused)
{
    GR_Layer* layer = LayerWithLine();
    GR_VectorStroke* stroke = Strokes(layer).front();
    // Layer and stroke are both valid, so the only reason for these four refusals is that no
    // bracket is open.
    EXPECT_THROW(m_access.Insert(Line({0, 0}, {1, 1}), layer), std::logic_error);
    EXPECT_THROW(m_access.Copy(stroke, layer), std::logic_error);
    EXPECT_THROW(m_access.Move(stroke, layer), std::logic_error);
    EXPECT_THROW(m_access.Erase(stroke), std::logic_error);
    // A refused call must have no partial effect: the layer keeps its one stroke, and the path
    // store has not gained the path offered to Insert.
    EXPECT_EQ(layer->GetStrokeCount(), 1);
    EXPECT_EQ(m_drawing.GetPathStore().size(), 1u);
}

TEST_F(DrawingAccessBracketTest, PlanarReinsertionSharesTheStoredPathAndTakesTheRestFromTheData)
{
    GR_Layer* layer = LayerWithLine();
    GR_VectorStroke* old = Strokes(layer).front();
    // Kept to compare by address: the new stroke must use this very path object, not an equal copy
    // of it.
    const GR_BezierPath2d* stored = &old->GetPath();
    // The data's own path is not looked at: the new stroke has the old one's geometry.
    GR_StrokeData data = Styled(Line({50, 50}, {60, 70}, MakeColor(4)), GR_LineStyle::ThickLine, 3);
    data.m_endFlag = true;
    // Reinsertion is journaled like the other stroke insertions and is refused in the same way
    // outside a bracket.
    EXPECT_THROW(m_access.InsertPlanar(data, *old, layer), std::logic_error);

    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    GR_VectorStroke* again = m_access.InsertPlanar(data, *old, layer);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->GetPath(), stored);
    // For the moment two strokes use the path, yet the store still counts it once.
    EXPECT_EQ(m_drawing.GetPathStore().size(), 1u);
    // Before the bracket resolves the colours of the layer.
    EXPECT_EQ(again->GetColor(GR_VectorStroke::Side0).Get(), data.m_color[0].Get());
    // Erasing the old stroke must not take the shared path out of the store, because the new
    // stroke still uses it.
    m_access.Erase(old);
    m_access.EndOperations(true);

    ASSERT_EQ(Strokes(layer).size(), 1u);
    EXPECT_EQ(Strokes(layer).front(), again);
    // The points are those of the old stroke, (0,0) to (10,0), and not the (50,50) to (60,70)
    // given in the data. Line style and end flag do come from the data.
    EXPECT_EQ(again->GetPath(), MakePolylinePath({{0, 0}, {10, 0}}));
    EXPECT_EQ(again->GetLineStyle(), data.m_lineStyle);
    EXPECT_TRUE(again->GetEndFlag(GR_StrokeAccess::LastEnd));
    EXPECT_EQ(m_drawing.GetPathStore().size(), 1u);
}

TEST_F(DrawingAccessBracketTest, DroppingAnAccessWithAnOpenBracketLeavesTheDrawingAsItWas)
{
    GR_Layer* layer = LayerWithLine();
    GR_Layer* other = LayerWithLine();
    {
        // A second access on the same drawing, limited to this block so that its destructor runs
        // while its bracket is still open.
        GR_DrawingAccess access(&m_context);
        access.SetCurrentDrawing(&m_drawing);
        access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        access.Insert(Line({5, -5}, {5, 5}), layer);
        // Insertion, move and copy are all in the journal when the access is destroyed, and none
        // of them may reach the layers.
        access.Move(Strokes(other).front(), layer);
        access.Copy(Strokes(layer).front(), other);
    }
    EXPECT_EQ(layer->GetStrokeCount(), 1);
    EXPECT_EQ(other->GetStrokeCount(), 1);
    // Both layers hold the same line from (0,0) to (10,0) and share one stored path, hence 1 for
    // two strokes. The path of the abandoned insertion must not stay behind.
    EXPECT_EQ(m_drawing.GetPathStore().size(), 1u);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// EraseNodeAt on each kind of node: what it reports and what is left.
struct EraseNodeCase
{
    const char* name;
    unsigned index; // top-level node to erase
    bool result;
    int layersLeft;
    // Counts events, not layers: erasing a group gives one event for the whole subtree.
    int erasedEvents;
};

class DrawingAccessEraseNodeTest : public DrawingAccessBracketTest, public ::testing::WithParamInterface<EraseNodeCase>
{
};

TEST_P(DrawingAccessEraseNodeTest, ReportsWhatItDid)
{
    // [0,0] a layer with a line, [0,1] an empty layer, [0,2] a group holding two layers with lines.
    LayerWithLine();
    NewLayer();
    ASSERT_NE(m_access.CreateGroupNodeAt(Position({0, 2})), nullptr);
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    for (unsigned i = 0; i < 2; ++i) {
        // The nodes are created at {0, 2, 0} and {0, 2, 1}, inside the group. Each gets its line
        // in this same bracket, so neither is empty when it ends.
        GR_LayerNode* node = m_access.CreateLayerNodeAt(GR_Layer::GeneralLayer, Position({0, 2, i}));
        m_access.Insert(Styled(Line({0, 20.0 + i}, {10, 20.0 + i}), GR_LineStyle::HairLine), node->GetLayer());
    }
    m_access.EndOperations(true);
    // Two layers at the top and two in the group. The empty one at {0, 1} is still there, as the
    // bracket did not touch it.
    ASSERT_EQ(m_drawing.GetLayerCount(), 4);
    m_listener.m_events.clear();

    const EraseNodeCase& c = GetParam();
    EXPECT_EQ(m_access.EraseNodeAt(Position({0, c.index})), c.result);
    EXPECT_EQ(m_drawing.GetLayerCount(), c.layersLeft);
    EXPECT_EQ(m_listener.Count(Event::NodeErased), c.erasedEvents);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// A layer with strokes goes with one event, 4 - 1 = 3 left, and the group takes its two layers
// along, 4 - 2 = 2 left. The empty layer is not erased at all: the call returns false, as it does
// for a position without a node.
INSTANTIATE_TEST_SUITE_P(Nodes, DrawingAccessEraseNodeTest,
                         ::testing::Values(EraseNodeCase{"LayerWithStrokes", 0, true, 3, 1},
                                           EraseNodeCase{"LayerWithoutStrokes", 1, false, 4, 0},
                                           EraseNodeCase{"Group", 2, true, 2, 1},
                                           EraseNodeCase{"NoNode", 3, false, 4, 0}),
                         [](const ::testing::TestParamInfo<EraseNodeCase>& info) { return info.param.name; });

TEST_F(DrawingAccessBracketTest, EraseTextNodeAtReportsWhetherANodeWasThere)
{
    // Makes text nodes use the fake layer while this object lives, so it has to stay in scope
    // until the end of the test.
    const UT_Hook<GR_TextLayerFactory::Creator>::ScopedOverride text(
        GR_TextLayerFactory::CreatorHook(), [] { return std::unique_ptr<GR_TextLayerInterface>(new FakeTextLayer); });
    ASSERT_NE(m_access.CreateTextNodeAt(Position({0, 0})), nullptr);
    EXPECT_FALSE(m_access.EraseTextNodeAt(Position({0, 1})));
    EXPECT_TRUE(m_access.EraseTextNodeAt(Position({0, 0})));
    // Erasing the only text node removes the text root as well. The next call therefore also
    // checks that a missing root gives false.
    EXPECT_EQ(m_drawing.GetTextRootnode(), nullptr);
    EXPECT_FALSE(m_access.EraseTextNodeAt(Position({0, 0})));
}

TEST_F(DrawingAccessBracketTest, ErasingTheLastLayerOfAGroupRemovesTheGroupChildFirst)
{
    LayerWithLine();
    ASSERT_NE(m_access.CreateGroupNodeAt(Position({0, 1})), nullptr);
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    GR_LayerNode* inner = m_access.CreateLayerNodeAt(GR_Layer::GeneralLayer, Position({0, 1, 0}));
    m_access.Insert(Styled(Line({0, 20}, {10, 20}), GR_LineStyle::HairLine), inner->GetLayer());
    m_access.EndOperations(true);
    m_listener.m_events.clear();

    // Erasing the only layer of the group leaves the group empty, so the group has to go too, with
    // an event of its own.
    m_access.Erase(inner->GetLayer());
    ASSERT_EQ(m_listener.Count(Event::NodeErased), 2);
    std::vector<UT_NodePosition> erased;
    for (const Event& event : m_listener.m_events) {
        if (event.m_type == Event::NodeErased)
            erased.push_back(event.m_position);
    }
    // The child is reported first, at {0, 1, 0}, and then the group at {0, 1}. In the opposite
    // order the child's position would refer to a parent already reported gone.
    EXPECT_EQ(erased[0], Position({0, 1, 0}));
    EXPECT_EQ(erased[1], Position({0, 1}));
    EXPECT_EQ(m_drawing.GetRootnode()->CountImmediateChildren(), 1);
}

// Hears the events and, for each stroke deleted, its place in the creation order of the strokes it was given.
class DeletionRecorder : public RecordingListener
{
public:
    // The serials must be sorted in ascending order, since the index of a serial is taken as the
    // stroke's place in creation order.
    explicit DeletionRecorder(std::vector<uint64_t> serials) : m_serials(std::move(serials)) {}
    void StrokeDeleting(const GR_VectorStroke& stroke) override
    {
        // Records the place and not the serial itself, because two runs create different strokes
        // and only places can be compared between them. A stroke that was not given is recorded as
        // -1.
        const auto found = std::find(m_serials.begin(), m_serials.end(), stroke.GetSerial());
        m_deleted.push_back(found == m_serials.end() ? -1 : int(found - m_serials.begin()));
        // The stroke has left its layer and still has its path.
        m_pathsReadable = m_pathsReadable && stroke.GetPath().GetNumPoints() > 0;
    }

    std::vector<uint64_t> m_serials;
    std::vector<int> m_deleted;
    bool m_pathsReadable = true;
};

// A layer of crossing, coloured strokes (cut where they cross, so joints of several ends) above a layer that stays,
// erased as a whole or stroke by stroke in one bracket: the same events, the same deletions in the same order, the
// same drawing left.
TEST_F(DrawingAccessBracketTest, ErasingAWholeLayerDoesWhatErasingEachOfItsStrokesDoes)
{
    // Only the recorder added inside the lambda should listen during the two runs.
    m_access.RemoveListener(&m_listener);
    // Builds the same content in a fresh drawing for each run and returns what the recorder heard,
    // so the two ways of erasing start from equal conditions.
    auto eraseOnce = [this](bool whole) {
        GR_VectorDrawingObj drawing;
        m_access.SetCurrentDrawing(&drawing);
        GR_Layer* kept = AddLayerOnTop(drawing);
        GR_Layer* layer = AddLayerOnTop(drawing);
        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        m_access.Insert(Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine), kept);
        m_access.Insert(MakeStrokeData(MakeRectanglePath(0, 0, 20, 20), Color(10)), layer);
        m_access.Insert(MakeStrokeData(MakeRectanglePath(10, 10, 30, 30), Color(11)), layer);
        m_access.Insert(Styled(Line({-5, 15}, {35, 15}), GR_LineStyle::HairLine), layer);
        m_access.EndOperations(true);
        std::vector<uint64_t> serials;
        for (const GR_VectorStroke* stroke : layer->GetStrokes())
            serials.push_back(stroke->GetSerial());
        std::sort(serials.begin(), serials.end());
        // Three strokes were inserted, so more than three shows that the crossings really were
        // cut.
        EXPECT_GT(serials.size(), 3u);
        DeletionRecorder recorder(serials);
        m_access.AddListener(&recorder);
        if (whole) {
            m_access.Erase(layer);
        } else {
            m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
            // Walks a snapshot, so that erasing cannot disturb the list being iterated.
            for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
                m_access.Erase(stroke);
            m_access.EndOperations(true);
        }
        m_access.RemoveListener(&recorder);
        EXPECT_TRUE(recorder.m_pathsReadable);
        EXPECT_EQ(drawing.GetLayerCount(), 1);
        EXPECT_EQ(drawing.GetBottomLayer(), kept);
        EXPECT_EQ(kept->GetStrokeCount(), 1);
        // Only the path of the kept line is left, so the paths of the erased strokes have gone
        // from the store with them.
        EXPECT_EQ(drawing.GetPathStore().size(), 1u);
        // The local drawing is destroyed when the lambda returns, so the access is given the
        // fixture's drawing first.
        m_access.SetCurrentDrawing(&m_drawing);
        return std::make_pair(recorder.m_events, recorder.m_deleted);
    };
    const auto byStroke = eraseOnce(false);
    const auto whole = eraseOnce(true);
    EXPECT_EQ(whole.first, byStroke.first);
    EXPECT_EQ(whole.second, byStroke.second);
    ASSERT_EQ(whole.first.size(), 2u);
    EXPECT_EQ(whole.first[0].m_type, Event::LayerChanged);
    EXPECT_EQ(whole.first[1].m_type, Event::NodeErased);
}

TEST_F(DrawingAccessBracketTest, MoveNodeMovesAndAnnouncesButNeverIntoItsOwnSubtree)
{
    LayerWithLine();
    ASSERT_NE(m_access.CreateGroupNodeAt(Position({0, 1})), nullptr);
    ASSERT_NE(m_access.CreateLayerNodeAt(GR_Layer::GeneralLayer, Position({0, 1, 0})), nullptr);
    UT_Node* group = m_drawing.GetNodeAt(Position({0, 1}));
    m_listener.m_events.clear();

    // The target comes first and the source second. This asks for the group at {0, 1} to be put
    // inside its own child, which would cut it off from the tree.
    EXPECT_FALSE(m_access.MoveNode(Position({0, 1, 0, 0}), Position({0, 1})));
    EXPECT_EQ(m_drawing.GetNodeAt(Position({0, 1})), group);
    // Refused because there is no node at {0, 7} to move. Neither refusal may announce anything.
    EXPECT_FALSE(m_access.MoveNode(Position({0, 0}), Position({0, 7})));
    EXPECT_TRUE(m_listener.m_events.empty());

    EXPECT_TRUE(m_access.MoveNode(Position({0, 0}), Position({0, 1})));
    EXPECT_EQ(m_drawing.GetNodeAt(Position({0, 0})), group);
    ASSERT_EQ(m_listener.m_events.size(), 1u);
    EXPECT_EQ(m_listener.m_events[0].m_type, Event::NodeMoved);
    // The event carries the old position first and the new one second, the reverse of the order of
    // the arguments to MoveNode.
    EXPECT_EQ(m_listener.m_events[0].m_position, Position({0, 1}));
    EXPECT_EQ(m_listener.m_events[0].m_secondPosition, Position({0, 0}));
}

TEST_F(DrawingAccessBracketTest, CreateLayerFromDataReturnsNullWhenEveryStrokeIsDegenerate)
{
    LayerWithLine();
    // One line starts and ends at (1,1) and the other path has a single point, so neither gives a
    // stroke to draw.
    std::vector<GR_StrokeData*> data{new GR_StrokeData(Line({1, 1}, {1, 1})),
                                     new GR_StrokeData(MakeStrokeData(MakePolylinePath({{3, 3}})))};
    EXPECT_EQ(m_access.CreateLayerAbove(data, GR_Layer::PencilLayer, nullptr), nullptr);
    // The vector is emptied even though no layer results, so the caller is not left holding the
    // stroke pointers.
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(m_drawing.GetLayerCount(), 1);

    data = {new GR_StrokeData(Styled(Line({0, 5}, {10, 5}), GR_LineStyle::HairLine))};
    // The same call form with a usable stroke: the new layer goes below the given one and so
    // becomes the bottom layer.
    GR_Layer* under = m_access.CreateLayerUnder(data, GR_Layer::PenLayer, m_drawing.GetBottomLayer());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(m_drawing.GetBottomLayer(), under);
    EXPECT_EQ(under->GetLayerType(), GR_Layer::PenLayer);
    EXPECT_EQ(under->GetStrokeCount(), 1);
}

TEST_F(DrawingAccessBracketTest, ListenersHearEventsInTheOrderTheyWereAddedAndOnlyOnce)
{
    struct Ordered : GR_DrawingAccess::GR_Listener
    {
        Ordered(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
        void Notify(const GR_VectorDrawingObj&, const UT_Node&, const Event&) override { m_log.push_back(m_id); }
        std::vector<int>& m_log;
        int m_id;
    };
    std::vector<int> log;
    Ordered second(log, 2);
    Ordered first(log, 1);
    m_access.AddListener(&second);
    m_access.AddListener(&first);
    // Adding a listener again must neither notify it twice nor change its place. One event is to
    // give 2, 1 and not 2, 1, 2 or 1, 2.
    m_access.AddListener(&second);
    m_access.CreateGroupNodeAt(Position({0, 0}));
    m_access.RemoveListener(&first);
    m_access.RemoveListener(&second);
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST_F(DrawingAccessBracketTest, ABracketNeedsADrawingAndKeepsItWhileOpen)
{
    GR_VectorDrawingObj other;
    GR_DrawingAccess access(&m_context);
    // No drawing has been set on this access yet, so there is nothing a bracket could apply to.
    EXPECT_THROW(access.BeginOperations(GR_DrawingAccess::TopologicalResolution), std::logic_error);
    access.SetCurrentDrawing(&other);
    access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // The journal refers to the drawing it was opened on, so the change is refused and the access
    // stays with that drawing.
    EXPECT_THROW(access.SetCurrentDrawing(&m_drawing), std::logic_error);
    EXPECT_EQ(access.GetCurrentDrawing(), &other);
    access.EndOperations(true);
}

// A drawing whose content a paste replaced is deleted while an access still has it current: moving to the next one
// must not read it.
TEST_F(DrawingAccessBracketTest, MovingOnFromADeletedDrawingDoesNotReadIt)
{
    GR_DrawingAccess access(&m_context);
    auto gone = std::make_unique<GR_VectorDrawingObj>();
    access.SetCurrentDrawing(gone.get());
    // The access still holds the address of the deleted drawing. SetCurrentDrawing may replace
    // that address but must not follow it.
    gone.reset();
    access.SetCurrentDrawing(&m_drawing);
    EXPECT_EQ(access.GetCurrentDrawing(), &m_drawing);
    // An empty bracket shows that the access works on the new drawing after the change.
    access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    access.EndOperations(true);
}

} // namespace

// The document may delete the drawing it gave the access (a drop replacing a drawing's content) before it hands over
// the next one: changing drawings then must not read the one deleted.
TEST_F(DrawingAccessTest, ChangingDrawingsReadsNothingOfADrawingDeletedMeanwhile)
{
    GR_DrawingAccess access(&m_context);
    auto gone = std::make_unique<GR_VectorDrawingObj>();
    access.SetCurrentDrawing(gone.get());
    // Deleted while still current, with no bracket open, so the access has no pending edits that
    // would need the old drawing.
    gone.reset();
    GR_VectorDrawingObj next;
    access.SetCurrentDrawing(&next);
    EXPECT_EQ(access.GetCurrentDrawing(), &next);
}
