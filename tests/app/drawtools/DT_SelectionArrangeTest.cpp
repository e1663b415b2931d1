// Grouping, stacking and merging the selection of a drawing.

#include "app/drawtools/DT_SelectionUtil.h"

#include "app/drawtools/support/SelectionUtilFixture.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Adds what the tests below share on top of the drawing fixture. They compare strings from
// Stack(), which read from the bottom up: spaces part the layers, + joins fills of one layer and
// brackets enclose a group, so "21+25 [22]" is a layer of two fills below a group of one layer.
class DT_SelectionArrangeTest : public SelectionUtilFixture
{
protected:
    // Layers of one zone each, painted 21, 22, ... from the bottom up, side by side.
    std::vector<GR_Layer*> AddLayers(int count)
    {
        std::vector<GR_Layer*> layers;
        // A step of 30 for zones 20 wide leaves gaps of 10, so neighbouring layers do not overlap.
        // The colour follows the index: index 2 shows up as 23.
        for (int i = 0; i < count; ++i)
            layers.push_back(AddZone(nullptr, 30.0 * i, 0.0, 20.0, 21 + i));
        return layers;
    }

    // Counts layers alone; selected text is held in a separate list. The cast lets a const method
    // call Selection(), and only the size is read.
    std::size_t Selected() const { return const_cast<DT_SelectionArrangeTest*>(this)->Selection().GetLayers().size(); }
};

using SelectionArrangeCommand = void (*)(DT_VectorToolContext&, DT_Selection&);

struct SelectionArrangeCase
{
    const char* name;
    SelectionArrangeCommand command;
    int layers;
    // Indices into the result of AddLayers, counted from 0 at the bottom.
    std::vector<int> selected;
    const char* expected;
};

} // namespace

TEST_F(DT_SelectionArrangeTest, StackingCommandsMoveWholeLayersAndUndoInOneStep)
{
    // A one-step command treats adjacent selected layers as a run and moves the run past one
    // unselected neighbour: with 21 and 22 selected, going up gives 23 21 22 24. A run with no
    // neighbour left in that direction stays, as 21 and 22 do in the last row while 24 still
    // passes 23.
    const std::vector<SelectionArrangeCase> cases = {
        {"front of three", &DT_SelectionUtil::SendToFront, 3, {0}, "22 23 21"},
        {"front keeps order", &DT_SelectionUtil::SendToFront, 4, {0, 2}, "22 24 21 23"},
        {"back of three", &DT_SelectionUtil::SendToBack, 3, {2}, "23 21 22"},
        {"back keeps order", &DT_SelectionUtil::SendToBack, 4, {1, 3}, "22 24 21 23"},
        {"up one", &DT_SelectionUtil::UpOneLayer, 3, {0}, "22 21 23"},
        {"up a run of two", &DT_SelectionUtil::UpOneLayer, 4, {0, 1}, "23 21 22 24"},
        {"up two runs", &DT_SelectionUtil::UpOneLayer, 4, {0, 2}, "22 21 24 23"},
        {"up at the top", &DT_SelectionUtil::UpOneLayer, 3, {2}, "21 22 23"},
        {"down one", &DT_SelectionUtil::DownOneLayer, 3, {2}, "21 23 22"},
        {"down a run of two", &DT_SelectionUtil::DownOneLayer, 4, {2, 3}, "21 23 24 22"},
        {"down at the bottom", &DT_SelectionUtil::DownOneLayer, 3, {0}, "21 22 23"},
        {"down, bottom run stays", &DT_SelectionUtil::DownOneLayer, 4, {0, 1, 3}, "21 22 24 23"},
    };
    for (const SelectionArrangeCase& each : cases) {
        SCOPED_TRACE(each.name);
        // The rows share one fixture, so drawing, history and selection are emptied first. Without
        // the cleared history, the count of one undo step below would include earlier rows.
        Access().Clear();
        History().ClearAll();
        Holder().Clear();
        const std::vector<GR_Layer*> layers = AddLayers(each.layers);
        const std::string before = Stack();
        for (int index : each.selected)
            Selection().AddToSelection(*layers.at(index));
        each.command(Context(), Holder());
        EXPECT_EQ(Stack(), each.expected);
        // Moved layers are replaced by copies, so the selection has to pass to the copies. The
        // pointers in the local vector are not used after the command.
        EXPECT_EQ(Selected(), each.selected.size());
        EXPECT_TRUE(CurrentDrawingIsSound());
        // Even a layer already at the top (bottom) is replaced by its copy in place: one step all the same.
        EXPECT_EQ(UndoCount(), 1u);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Stack(), before);
    }
}

TEST_F(DT_SelectionArrangeTest, APartlySelectedLayerKeepsTheRestInPlace)
{
    // Of the two fills in this layer only 21 gets selected. The command splits it off: 25 keeps
    // the old place at the bottom, and 21 passes 22 as a layer of its own.
    GR_Layer* first = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    AddZone(first, 100.0, 0.0, 20.0, 25);
    AddZone(nullptr, 30.0, 0.0, 20.0, 22);
    AddZone(nullptr, 60.0, 0.0, 20.0, 23);
    ASSERT_EQ(Stack(), "21+25 22 23");
    SelectZone(*first, 21);
    DT_SelectionUtil::UpOneLayer(Context(), Holder());
    EXPECT_EQ(Stack(), "25 22 21 23");
    // Asserted because the next line dereferences the first selected layer. That layer must hold
    // 21 alone: the selection follows the part that moved, not the remainder.
    ASSERT_EQ(Selected(), 1u);
    EXPECT_EQ(LayerFills(*Selection().GetLayers().begin()->first), "21");
    EXPECT_EQ(LastUndoLabel(), UT_String("Bring Forward"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "21+25 22 23");
}

TEST_F(DT_SelectionArrangeTest, GroupsMoveWholeToTheBackInTheirOrder)
{
    UT_Node* low = AddGroup();
    AddZone(nullptr, 0.0, 0.0, 20.0, 21, GR_Layer::RectangleLayer, low);
    AddZone(nullptr, 30.0, 0.0, 20.0, 22);
    UT_Node* high = AddGroup();
    GR_Layer* inHigh = AddZone(nullptr, 60.0, 0.0, 20.0, 23, GR_Layer::RectangleLayer, high);
    ASSERT_EQ(Stack(), "[21] 22 [23]");
    // One group is selected by its node, the other through a layer inside it. Either way the group
    // itself moves, so the brackets survive.
    Selection().AddToSelection(*low);
    Selection().AddToSelection(*inHigh);
    DT_SelectionUtil::SendToBack(Context(), Holder());
    EXPECT_EQ(Stack(), "[21] [23] 22");
    EXPECT_EQ(Selected(), 2u);
    DT_SelectionUtil::SendToFront(Context(), Holder());
    EXPECT_EQ(Stack(), "22 [21] [23]");
    // The second command worked on the selection the first one left, and one undo takes back the
    // second alone.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "[21] [23] 22");
}

TEST_F(DT_SelectionArrangeTest, TextMovesOneStepAsOneUndoStep)
{
    GR_TextLayer* first = AddTextAt(1.0);
    AddTextAt(2.0);
    AddTextAt(3.0);
    ASSERT_NE(first, nullptr);
    Selection().AddToSelection(*first);
    DT_SelectionUtil::UpOneLayer(Context(), Holder());
    EXPECT_EQ(TextOrder(), "2 1 3");
    EXPECT_EQ(UndoCount(), 1u);
    ASSERT_EQ(Selection().GetTextLayers().size(), 1u);
    EXPECT_EQ(Selection().GetTextLayers().front(), TextLayers().at(1));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TextOrder(), "1 2 3");
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(TextOrder(), "2 1 3");

    Holder().Clear();
    // The text is looked up by its current position: in "2 1 3" index 2 is text 3, and one step
    // down takes it past 1.
    Selection().AddToSelection(*TextLayers().at(2));
    DT_SelectionUtil::DownOneLayer(Context(), Holder());
    EXPECT_EQ(TextOrder(), "2 3 1");
}

TEST_F(DT_SelectionArrangeTest, ALayerAndATextAtTheSamePlaceBothGoToTheFront)
{
    GR_Layer* bottom = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    AddZone(nullptr, 30.0, 0.0, 20.0, 22);
    GR_TextLayer* text = AddTextAt(1.0);
    AddTextAt(2.0);
    // Layers and texts are stacked separately, and both objects have index 0 in their own order,
    // so an index alone does not tell them apart. One command moves both and records a single undo
    // step.
    Selection().AddToSelection(*bottom);
    Selection().AddToSelection(*text);
    DT_SelectionUtil::SendToFront(Context(), Holder());
    EXPECT_EQ(Stack(), "22 21");
    EXPECT_EQ(TextOrder(), "2 1");
    EXPECT_EQ(Selected(), 1u);
    EXPECT_EQ(Selection().GetTextLayers().size(), 1u);
    EXPECT_EQ(UndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "21 22");
    EXPECT_EQ(TextOrder(), "1 2");
}

TEST_F(DT_SelectionArrangeTest, NothingHappensOnALockedOrBitmapDrawingOrWithoutSelection)
{
    const std::vector<SelectionArrangeCommand> commands = {&DT_SelectionUtil::SendToFront,
                                                           &DT_SelectionUtil::SendToBack, &DT_SelectionUtil::UpOneLayer,
                                                           &DT_SelectionUtil::DownOneLayer};
    const std::vector<GR_Layer*> layers = AddLayers(3);
    for (SelectionArrangeCommand command : commands) {
        Holder().Clear();
        command(Context(), Holder());
        EXPECT_EQ(Stack(), "21 22 23");
    }
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    for (SelectionArrangeCommand command : commands) {
        // Layers 0 and 2 would expose an ignored lock with each command: to the front or one up
        // would give 22 21 23, to the back or one down 21 23 22. The pointers can be reused in the
        // next round because no layer gets replaced.
        Selection().AddToSelection(*layers[0]);
        Selection().AddToSelection(*layers[2]);
        command(Context(), Holder());
        EXPECT_EQ(Stack(), "21 22 23");
    }
    // The lock comes off before the switch to the scan, so the checks that follow depend on the
    // bitmap drawing and not on the lock.
    Manager().GetDopeSheetDrawingObj()->LockDrawing(false);
    EXPECT_EQ(UndoCount(), 0u);

    GoTo(Scan(), 0);
    for (SelectionArrangeCommand command : commands)
        command(Context(), Holder());
    DT_SelectionUtil::MergeSelectionIntoOneLayer(Context(), Holder());
    DT_SelectionUtil::MergeSelectionIntoNLayer(Context(), Holder());
    EXPECT_EQ(UndoCount(), 0u);
}

// --- Group and ungroup -----------------------------------------------------------------------------------------------

TEST_F(DT_SelectionArrangeTest, TwoContoursOfOneLayerGoIntoANewGroupAndTheRestStays)
{
    GR_Layer* layer = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    AddZone(layer, 30.0, 0.0, 20.0, 22);
    AddZone(layer, 60.0, 0.0, 20.0, 23);
    AddZone(nullptr, 0.0, 40.0, 20.0, 24);
    Selection().AddToSelection(*layer);
    // This is a reference into the selection itself: erasing a contour deselects it and leaves the
    // layer partly selected. The result of FindLayer is dereferenced unchecked, which relies on
    // the layer having just been added.
    DT_DrawingSelection::ContourSet& contours = Selection().FindLayer(layer)->second.first;
    // erase returns the iterator after the removed contour; stepping on from the erased one would
    // be undefined.
    for (auto it = contours.begin(); it != contours.end();)
        it = (*it)->GetInsideColor()->GetColorID().Value() == 23 ? contours.erase(it) : std::next(it);
    ASSERT_EQ(Selection().CountPrimaryObjects(), 2u);

    EXPECT_TRUE(DT_SelectionUtil::Group(Context(), Holder()));
    // The unselected 23 stays in the old layer, and the new group lands directly above it, still
    // below 24.
    EXPECT_EQ(Stack(), "23 [21+22] 24");
    EXPECT_EQ(LastUndoLabel(), UT_String("Group"));
    EXPECT_TRUE(Selection().DetermineIfHasGroups());
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "21+22+23 24");
}

TEST_F(DT_SelectionArrangeTest, AnOldGroupMovesWholeIntoTheNewOneInStackingOrder)
{
    GR_Layer* plain = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    UT_Node* group = AddGroup();
    GR_Layer* inside = AddZone(nullptr, 30.0, 0.0, 20.0, 22, GR_Layer::RectangleLayer, group);
    AddZone(nullptr, 60.0, 0.0, 20.0, 23, GR_Layer::RectangleLayer, group);
    AddZone(nullptr, 90.0, 0.0, 20.0, 24);
    Selection().AddToSelection(*plain);
    // Only 22 of the old group is selected, yet 23 comes along, because an old group is nested
    // whole and not split. That makes three selected layers afterwards: 21, 22 and 23.
    Selection().AddToSelection(*inside);
    EXPECT_TRUE(DT_SelectionUtil::Group(Context(), Holder()));
    EXPECT_EQ(Stack(), "[21 [22 23]] 24");
    EXPECT_EQ(Selected(), 3u);
}

TEST_F(DT_SelectionArrangeTest, TextAloneIsNotGrouped)
{
    GR_TextLayer* first = AddTextAt(1.0);
    GR_TextLayer* second = AddTextAt(2.0);
    Selection().AddToSelection(*first);
    Selection().AddToSelection(*second);
    // A false result has to mean that nothing was done, so no undo step may be left behind.
    EXPECT_FALSE(DT_SelectionUtil::Group(Context(), Holder()));
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(TextOrder(), "1 2");
}

TEST_F(DT_SelectionArrangeTest, UngroupDissolvesOneLevelInPlace)
{
    AddZone(nullptr, 0.0, 0.0, 20.0, 20);
    UT_Node* group = AddGroup();
    GR_Layer* inside = AddZone(nullptr, 0.0, 30.0, 20.0, 21, GR_Layer::RectangleLayer, group);
    UT_Node* sub = AddGroup(group);
    AddZone(nullptr, 30.0, 30.0, 20.0, 22, GR_Layer::RectangleLayer, sub);
    AddZone(nullptr, 60.0, 0.0, 20.0, 23);
    ASSERT_EQ(Stack(), "20 [21 [22]] 23");
    Selection().AddToSelection(*inside);
    // Only the outer brackets go; 22 keeps its own group. Both layers of the dissolved group end
    // up selected, although only 21 was before.
    EXPECT_TRUE(DT_SelectionUtil::Ungroup(Context(), Holder()));
    EXPECT_EQ(Stack(), "20 21 [22] 23");
    EXPECT_EQ(Selected(), 2u);
    EXPECT_EQ(LastUndoLabel(), UT_String("Ungroup"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "20 [21 [22]] 23");

    Holder().Clear();
    // The bottom layer, 20, lies in no group, so there is nothing to dissolve. The undo count is
    // compared with its value just before the call.
    Selection().AddToSelection(*Drawing().GetBottomLayer());
    const std::size_t undo = UndoCount();
    EXPECT_FALSE(DT_SelectionUtil::Ungroup(Context(), Holder()));
    EXPECT_EQ(UndoCount(), undo);
}

// --- Merge -----------------------------------------------------------------------------------------------------------

TEST_F(DT_SelectionArrangeTest, MergeToOneSplitsOverlappingFillsInOneLayerAboveTheSources)
{
    // The selected squares have side 20 and are shifted by 10 both ways, so they overlap. Of the
    // two unselected layers, 30 is stacked between them and 31 above.
    GR_Layer* low = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    AddZone(nullptr, 100.0, 0.0, 20.0, 30);
    GR_Layer* high = AddZone(nullptr, 10.0, 10.0, 20.0, 22);
    AddZone(nullptr, 200.0, 0.0, 20.0, 31);
    Selection().AddToSelection(*low);
    Selection().AddToSelection(*high);
    const int strokesBefore = DrawingTestSupport::CountStrokes(Drawing());
    DT_SelectionUtil::MergeSelectionIntoOneLayer(Context(), Holder());
    // The merged layer takes the place of the highest source, 22, so 30 ends below it and 31 stays
    // above.
    EXPECT_EQ(Stack(), "30 21+22 31");
    // The two squares cut each other where they cross.
    EXPECT_GT(DrawingTestSupport::CountStrokes(Drawing()), strokesBefore);
    GR_Layer* merged = Drawing().GetLayerAt(1u);
    ASSERT_NE(merged, nullptr);
    // Both sources are rectangle layers, and a shared type survives the merge; the test with mixed
    // types ends in GeneralLayer.
    EXPECT_EQ(merged->GetLayerType(), GR_Layer::RectangleLayer);
    ASSERT_EQ(Selected(), 1u);
    EXPECT_EQ(Selection().GetLayers().begin()->first, merged);
    EXPECT_EQ(LastUndoLabel(), UT_String("Merge into One Layer"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "21 30 22 31");
}

TEST_F(DT_SelectionArrangeTest, MergeToOneLeavesTheUnselectedPartsInTheirLayer)
{
    GR_Layer* partial = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    AddZone(partial, 100.0, 0.0, 20.0, 25);
    GR_Layer* whole = AddZone(nullptr, 40.0, 0.0, 20.0, 22);
    SelectZone(*partial, 21);
    Selection().AddToSelection(*whole);
    DT_SelectionUtil::MergeSelectionIntoOneLayer(Context(), Holder());
    // 25 stays at the bottom in what is left of its layer, and only 21 joins 22 above it.
    EXPECT_EQ(Stack(), "25 21+22");
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_SelectionArrangeTest, MergeToOneOfMixedTypesGivesTheGeneralType)
{
    GR_Layer* rectangle = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    GR_Layer* ellipse = AddZone(nullptr, 40.0, 0.0, 20.0, 22, GR_Layer::EllipseLayer);
    GR_TextLayer* text = AddTextAt(1.0);
    Selection().AddToSelection(*rectangle);
    Selection().AddToSelection(*ellipse);
    Selection().AddToSelection(*text);
    DT_SelectionUtil::MergeSelectionIntoOneLayer(Context(), Holder());
    ASSERT_EQ(Stack(), "21+22");
    EXPECT_EQ(Drawing().GetLayerAt(0u)->GetLayerType(), GR_Layer::GeneralLayer);
    // Text takes no part and ends deselected.
    EXPECT_EQ(TextOrder(), "1");
    EXPECT_TRUE(Selection().GetTextLayers().empty());
}

TEST_F(DT_SelectionArrangeTest, MergeToOneWithOnlyTextDoesNothing)
{
    AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    // Text takes no part in a merge, so a selection of text alone has to act like an empty one for
    // both commands.
    Selection().AddToSelection(*AddTextAt(1.0));
    DT_SelectionUtil::MergeSelectionIntoOneLayer(Context(), Holder());
    DT_SelectionUtil::MergeSelectionIntoNLayer(Context(), Holder());
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(Stack(), "21");
}

TEST_F(DT_SelectionArrangeTest, MergeToNPutsTheResultOnTopSelected)
{
    GR_Layer* low = AddZone(nullptr, 0.0, 0.0, 20.0, 21);
    GR_Layer* next = AddZone(nullptr, 40.0, 0.0, 20.0, 22);
    AddZone(nullptr, 100.0, 0.0, 20.0, 30);
    Selection().AddToSelection(*low);
    Selection().AddToSelection(*next);
    DT_SelectionUtil::MergeSelectionIntoNLayer(Context(), Holder());
    // The merge into one layer stops at the highest source and would give 21+22 30; this one goes
    // above the unselected 30 as well.
    EXPECT_EQ(Stack(), "30 21+22");
    ASSERT_EQ(Selected(), 1u);
    EXPECT_EQ(Selection().GetLayers().begin()->first, Drawing().GetTopLayer());
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_String("Merge Layers"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), "21 22 30");
}
