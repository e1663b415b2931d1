/*
 * Checks how a set of selected timeline rows, each with a cell range, is filled, walked, sorted
 * and tested, and how a list of rows uses such a set. The selection walks with a cursor kept
 * inside the object, so GetFirstLayer or GotoLayer has to run before GetNextLayer. The later tests
 * build rows through FakeLayerList and follow a selection or a drag into listeners, row ghosts and
 * the frame span of nested rows.
 */
#include "app/timeline/support/FakeLayerList.h"

#include "app/timeline/TL_Selection.h"
#include "app/timeline/toolkit/TL_Listener.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

// Takes the selection by value because walking moves its cursor; the caller's own position stays
// where it was.
std::vector<int> LayerListTest_Layers(TL_Selection selection)
{
    std::vector<int> layers;
    for (int layer = selection.GetFirstLayer(); layer >= 0; layer = selection.GetNextLayer())
        layers.push_back(layer);
    return layers;
}

class LayerListTest_Counter : public TL_Listener
{
public:
    void OnNotified(TL_Notifier*, int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

} // namespace

TEST(TimelineSelection, IteratesInTheOrderAddedAndEndsWithMinusOne)
{
    TL_Selection selection;
    EXPECT_EQ(selection.GetFirstLayer(), -1);
    EXPECT_EQ(selection.GetMinLayer(), INT_MAX);
    EXPECT_EQ(selection.GetMaxLayer(), INT_MIN);
    selection.AddLayer(5, TL_CellsSelection(3, 2));
    selection.AddLayer(2);
    selection.AddLayer(9, TL_CellsSelection(0, 4));
    // Row 5 is already there: this call neither moves it to the end nor replaces (3, 2) by (7, 7).
    selection.AddLayer(5, TL_CellsSelection(7, 7));
    EXPECT_EQ(LayerListTest_Layers(selection), (std::vector<int>{5, 2, 9}));
    // GotoLayer sets the cursor that GetCells reads and GetNextLayer advances, so the walk goes on
    // with 2 and 9 and stays at -1 when asked again past the end.
    ASSERT_TRUE(selection.GotoLayer(5));
    EXPECT_EQ(selection.GetCells(), TL_CellsSelection(3, 2)) << "a layer added twice keeps its first range";
    EXPECT_EQ(selection.GetNextLayer(), 2);
    EXPECT_EQ(selection.GetNextLayer(), 9);
    EXPECT_EQ(selection.GetNextLayer(), -1);
    EXPECT_EQ(selection.GetNextLayer(), -1);
    EXPECT_EQ(selection.GetMinLayer(), 2);
    EXPECT_EQ(selection.GetMaxLayer(), 9);
}

TEST(TimelineSelection, AscendOrderMovesEachRangeWithItsLayerAndKeepsTheCurrentLayer)
{
    TL_Selection selection(5, TL_CellsSelection(3, 2));
    selection.AddLayer(2);
    selection.AddLayer(9, TL_CellsSelection(0, 4));
    selection.SetCurrentSelectedLayer(9);
    selection.AscendOrder();
    EXPECT_EQ(LayerListTest_Layers(selection), (std::vector<int>{2, 5, 9}));
    // GetCellsAt takes a position, not a row number: position 0 now holds row 2, which was added
    // without a range.
    EXPECT_EQ(selection.GetCellsAt(0), TL_CellsSelection());
    EXPECT_EQ(selection.GetCellsAt(1), TL_CellsSelection(3, 2));
    EXPECT_EQ(selection.GetCellsAt(2), TL_CellsSelection(0, 4));
    EXPECT_EQ(selection.GetCurrentSelectedLayer(), 9);
}

TEST(TimelineSelection, CellInclusionWholeRowsRangesAndRemoval)
{
    TL_Selection selection(1);
    // A range is a start and a length, so (10, 3) covers frames 10, 11 and 12. Row 1 has no range
    // and counts as selected at frame 0 and frame 9999 alike.
    selection.AddLayer(4, TL_CellsSelection(10, 3));
    struct Case
    {
        int layer;
        int frame;
        bool included;
    };
    for (const Case& c : std::vector<Case>{
             {1, 0, true}, {1, 9999, true}, {4, 9, false}, {4, 10, true}, {4, 12, true}, {4, 13, false}, {2, 0, false}})
        EXPECT_EQ(selection.IsCellIncluded(c.layer, c.frame), c.included) << c.layer << " " << c.frame;
    EXPECT_TRUE(selection.HasCellSelected());
    TL_Selection copy = selection;
    copy.ClearCellsSelected();
    EXPECT_FALSE(copy.HasCellSelected());
    EXPECT_TRUE(copy.IsCellIncluded(4, 0)) << "rows stay selected as whole rows";
    selection.RemoveLayer(7);
    EXPECT_EQ(selection.GetNumberOfLayers(), 2);
    selection.RemoveLayer(1);
    EXPECT_EQ(LayerListTest_Layers(selection), (std::vector<int>{4}));
    EXPECT_EQ(TL_CellsSelection().GetFirstRange(), -1);
    EXPECT_EQ(TL_CellsSelection(6, 2).GetFirstRange(), 6);
    EXPECT_EQ(TL_CellsSelection(6, 2).GetNextRange(), -1);
}

TEST(TimelineLayerList, FramesSelectionRunsUpwardsAndStopsAtARowWithoutCells)
{
    // Row 1 takes no cell selection.
    class NoCellsLayer : public TL_ElementLayer
    {
    public:
        NoCellsLayer()
            : TL_ElementLayer(nullptr, nullptr, UT_String("fixed"), 1, true, false, false, true, 0, 5, 0, false, 0,
                              false, false, false, UT_String())
        {
        }
        bool DoCellsSelection() const override { return false; }
    };
    auto list = FakeLayerList::Elements(4, 20);
    // The corners are row 3 at frame 10 and row 1 at frame 4. The frames are put in order, which
    // gives (4, 7) because 10 - 4 + 1 = 7, while the rows keep the direction of the drag.
    list->SetFramesSelection(3, 10, 1, 4);
    TL_Selection selection = list->GetSelection();
    EXPECT_EQ(LayerListTest_Layers(selection), (std::vector<int>{3, 2, 1}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(selection.GetCellsAt(i), TL_CellsSelection(4, 7));
    EXPECT_EQ(selection.GetCurrentSelectedLayer(), 3);

    FakeLayerList stopped;
    stopped.AddElement("a", 1, 0, 20);
    stopped.Add(std::make_unique<NoCellsLayer>());
    stopped.AddElement("b", 1, 0, 20);
    // The walk goes from row 2 towards row 0. Row 1 refuses and ends it, so row 0 is left out
    // although it would take cells itself.
    stopped.SetFramesSelection(2, 3, 0, 3);
    EXPECT_EQ(LayerListTest_Layers(stopped.GetSelection()), (std::vector<int>{2}));
}

TEST(TimelineLayerList, IndicesSelectionListenersAndGhosts)
{
    auto list = FakeLayerList::EveryKind();
    TL_Layer& sound = *list->GetLayer(2);
    EXPECT_EQ(list->GetIndexForLayer(sound), 2);
    TL_MediaLayer stranger(nullptr, UT_String("x"), 1, true, false, false, true, 0, 1, 0, false, 0, UT_String(), false,
                           false);
    // For a row outside the list one lookup answers -1 and the other the row count, one past the
    // last index.
    EXPECT_EQ(list->GetIndexForLayer(stranger), -1);
    EXPECT_EQ(list->GetLayerIndex(stranger), list->GetNumberOfLayers());

    LayerListTest_Counter counter;
    list->AddSelectionListener(counter);
    list->AddSelectionListener(counter);
    list->NotifySelectionListeners();
    EXPECT_EQ(counter.m_codes, (std::vector<int>{0}));

    TL_Selection selection(0);
    selection.AddLayer(1);
    list->SetSelection(selection);
    // Without a cell range the whole bar becomes the ghost. Row 3 is outside the selection of rows
    // 0 and 1, so cancelling leaves its 10 frames.
    list->GetLayer(0)->DragBar(0, 4, TL_CellsSelection(), PL_Keyboard::Flags());
    list->GetLayer(3)->DragBar(0, 4, TL_CellsSelection(), PL_Keyboard::Flags());
    list->CancelGhostSelection();
    EXPECT_EQ(list->GetLayer(0)->GetGhostLength(), 0);
    EXPECT_EQ(list->GetLayer(3)->GetGhostLength(), 10) << "only selected rows lose their ghost";
}

TEST(TimelineLayerList, ChildRangesSpanTheRowAndItsDeeperFollowers)
{
    FakeLayerList list;
    list.AddPeg("peg", 1, 5, 0, 2); // no frames of its own
    list.AddElement("a", 2, 8, 4);  // 8 .. 11
    list.AddElement("b", 3, 3, 2);  // 3 .. 4
    list.AddElement("c", 2, 20, 0); // no frames: not counted
    list.AddElement("next", 1, 0, 100);
    // The followers count while they are deeper than depth 1, so "next" ends the search. The
    // earliest start is 3 and the latest end 8 + 4 - 1 = 11; the start at 20 belongs to a row
    // without frames.
    EXPECT_EQ(list.GetChildsStartFrame(0), 3);
    EXPECT_EQ(list.GetChildsEndFrame(0), 11);
    // Row 3 is "c", and its follower is not deeper. The start falls back to 0 and the end to the
    // row's own 20 + 0 - 1 = 19.
    EXPECT_EQ(list.GetChildsStartFrame(3), 0) << "nothing with frames";
    EXPECT_EQ(list.GetChildsEndFrame(3), 19) << "the row's own value counts without frames";
}
