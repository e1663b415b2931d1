/*
 * Drives the header side of the timeline: a control that turns presses, moves and drops on rows
 * into selections and calls on the layer list, and two strips of picture buttons that run commands
 * on such a list. FakeLayerList writes calls down in m_calls and the window implementation counts
 * drags and accepted drops, and the tests read both back. A press returns the control that keeps
 * the mouse, and the moves and the release after it need that value. Lists are handed over as
 * plain pointers, so a list must outlast its use by the control.
 */
#include "app/timeline/support/FakeLayerList.h"
#include "app/timeline/support/TimelineCanvas.h"
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"

#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_PredefinedImages.h"
#include "app/timeline/TL_TimelineBars.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_BitmapQT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A drawing window back end that hands out real pictures and writes down the drags asked for.
class LayersViewTest_Implementation : public RecordingWindowImplementation
{
public:
    // Real pictures are needed because the button tests take their positions from the picture
    // widths.
    TL_BitmapImplementation* CreateBitmapImplementation(TL_BitmapImplementation::Predefined picture) override
    {
        return new TL_BitmapQT(picture);
    }
    // The drag object is handed over with this call. No real drag follows that could release it,
    // so it is deleted here.
    void StartDrag(TL_DragObject* object) override
    {
        ++m_drags;
        delete object;
    }
    void SetDragSupport(unsigned long kinds) override { m_support.push_back(kinds); }
    void AcceptDrop() override { ++m_accepted; }

    int m_drags = 0;
    int m_accepted = 0;
    std::vector<unsigned long> m_support;
};

// Five element rows of depth 1 in a layers control 200 pixels wide.
class LayersControlTest : public ::testing::Test
{
protected:
    static constexpr int kRow = 19;

    LayersControlTest()
        : m_implementation(new LayersViewTest_Implementation), m_window(m_implementation),
          m_list(FakeLayerList::Elements(5, 10)), m_control(nullptr)
    {
        m_control.SetBasicWindow(&m_window);
        m_control.SetSize(200, 5 * kRow);
        m_control.SetLayerList(m_list.get());
    }

    // Press and release in the middle of a row's name.
    void Click(int row, uint32_t keys = 0)
    {
        const auto flags = PL_Keyboard::Flags::FromBits(keys);
        // Row 2 is pressed at y = 2 * 19 + 9 = 47. Part of the selection change waits for the
        // release, so both halves are sent, with the control the press returned.
        TL_VisualControl* kept = m_control.OnLeftButtonDown(150, row * kRow + 9, flags);
        m_control.OnLeftButtonUp(150, row * kRow + 9, flags, kept);
    }
    std::string Selection() const
    {
        TL_Selection selection = m_list->GetSelection();
        std::string text;
        for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer())
            text += (text.empty() ? "" : " ") + std::to_string(row);
        return text;
    }
    void Select(std::initializer_list<int> rows)
    {
        TL_Selection selection;
        for (int row : rows)
            selection.AddLayer(row);
        m_list->SetSelection(selection);
    }

    // The order of these members matters: m_window is built from m_implementation, and m_control,
    // being last, is destroyed first, while the list and the window it was given still exist.
    LayersViewTest_Implementation* m_implementation;
    RecordingBasicWindow m_window;
    std::unique_ptr<FakeLayerList> m_list;
    TL_LayersControl m_control;
};

constexpr uint32_t kLayersShift = PL_Keyboard::s_shift;
constexpr uint32_t kLayersOption = PL_Keyboard::s_option;
constexpr uint32_t kLayersCommand = PL_Keyboard::s_command;

} // namespace

TEST_F(LayersControlTest, ClicksCommandShiftOptionAndTheirReleases)
{
    struct Case
    {
        std::vector<int> before;
        int row;
        uint32_t keys;
        const char* after;
    };
    // A plain press on one of several selected rows narrows the selection at the release, since
    // the press may also begin a drag of the group. Shift rebuilds the selection from its first
    // row to the pressed one: rows 1, 2 and 3 with a press on row 0 give "1 0", and 2 and 3 drop
    // out.
    const std::vector<Case> cases = {
        {{}, 2, 0, "2"},
        {{1, 3}, 3, 0, "3"},                 // a selected row alone after its release
        {{1}, 4, kLayersCommand, "1 4"},     // added, and its own release keeps it
        {{1, 4}, 1, kLayersCommand, "4"},    // one of several leaves at the release
        {{4}, 4, kLayersCommand, "4"},       // the only one stays
        {{1}, 3, kLayersShift, "1 2 3"},     // from the first selected row
        {{1, 2, 3}, 0, kLayersShift, "1 0"}, // the anchor stays first
        {{}, 2, kLayersShift, "2"},          //
        {{}, 2, kLayersOption, "2"},         // with its children
    };
    for (const Case& c : cases) {
        TL_Selection selection;
        for (int row : c.before)
            selection.AddLayer(row);
        m_list->SetSelection(selection);
        m_list->m_calls.clear();
        Click(c.row, c.keys);
        EXPECT_EQ(Selection(), c.after) << &c - cases.data();
    }
    // m_calls is emptied before each click, so what is left here comes from the last case, the one
    // with the option key.
    EXPECT_EQ(m_list->CallsStartingWith("SetSelectionWithChilds").size(), 1u);
}

TEST_F(LayersControlTest, APressOutsideTheRowsEmptiesTheSelection)
{
    Select({1, 2});
    // Five rows of 19 pixels end at y = 94, so 98 lies below them.
    EXPECT_EQ(m_control.OnLeftButtonDown(50, 5 * kRow + 3, PL_Keyboard::Flags()), nullptr);
    EXPECT_EQ(Selection(), "");
}

TEST_F(LayersControlTest, ADragStartsAfterFivePixelsOnlyForACompleteSelection)
{
    Select({1, 2});
    TL_VisualControl* kept = m_control.OnLeftButtonDown(100, kRow + 9, PL_Keyboard::Flags());
    ASSERT_EQ(kept, &m_control);
    // Four pixels on both axes start nothing, although the diagonal is about 5.7 pixels: each axis
    // is measured on its own, and five pixels on one of them are enough.
    m_control.OnMouseMove(104, kRow + 13, PL_Keyboard::Flags(), kept);
    EXPECT_EQ(m_implementation->m_drags, 0);
    m_control.OnMouseMove(105, kRow + 9, PL_Keyboard::Flags(), kept);
    EXPECT_EQ(m_implementation->m_drags, 1);
    EXPECT_EQ(m_list->CallsStartingWith("CreateSelectionDragObject"),
              (std::vector<std::string>{"CreateSelectionDragObject 1 1"}));
    EXPECT_EQ(m_implementation->m_support, (std::vector<unsigned long>{0}));

    m_list->m_selectionComplete = false;
    m_control.OnMouseMove(150, kRow + 9, PL_Keyboard::Flags(), kept);
    EXPECT_EQ(m_implementation->m_drags, 1) << "an effect's parameters without the effect stay put";
    EXPECT_EQ(Selection(), "1 2") << "a press on a selected row keeps the group for the drag";
}

TEST_F(LayersControlTest, DropPlacesOverTheEdgesOfARowAndPastTheLastRow)
{
    struct Case
    {
        int y;
        const char* place;
        std::vector<int> lineModes;
    };
    // The recorded call names the row, then 1 for a drop onto it, then 1 for a drop behind it; -1
    // is the space below the last row. Two neighbours share the line between them: for a drop
    // before row 3, row 2 gets mode 2 and row 3 mode 0, and for one behind it rows 3 and 4 do.
    // Mode 1 is a row without a line.
    const std::vector<Case> cases = {
        {3 * kRow + 0, "TestMoveSelectionOnLayer 3 0 0", {1, 1, 2, 0, 1}},
        {3 * kRow + 3, "TestMoveSelectionOnLayer 3 0 0", {1, 1, 2, 0, 1}},
        {3 * kRow + 9, "TestMoveSelectionOnLayer 3 1 0", {1, 1, 1, 1, 1}},
        {3 * kRow + 15, "TestMoveSelectionOnLayer 3 0 1", {1, 1, 1, 2, 0}},
        {3 * kRow + 18, "TestMoveSelectionOnLayer 3 0 1", {1, 1, 1, 2, 0}},
        {400, "TestMoveSelectionOnLayer -1 1 0", {1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        // Neighbouring cases can share a drop place, and front() needs at least one recorded call,
        // so each case starts from a paused drag and an empty call list.
        m_control.OnPauseMouseOperation(nullptr);
        m_list->m_calls.clear();
        m_control.OnContinueMouseOperation(50, c.y, PL_Keyboard::Flags(), &m_control);
        EXPECT_EQ(m_list->CallsStartingWith("TestMove").front(), c.place) << c.y;
        std::vector<int> modes;
        for (int row = 0; row < 5; ++row)
            modes.push_back(m_list->GetLayer(row)->GetLineMode());
        EXPECT_EQ(modes, c.lineModes) << c.y;
        EXPECT_TRUE(m_control.IsDropAllowed());
    }
    m_list->m_calls.clear();
    // No pause follows the last case, so the place below the rows is still the target and the
    // release carries out that move. The drop row is then back at -1.
    m_control.OnLeftButtonUp(50, 400, PL_Keyboard::Flags(), &m_control);
    EXPECT_EQ(m_list->CallsStartingWith("MoveSelectionOnLayer"),
              (std::vector<std::string>{"MoveSelectionOnLayer -1 1 0"}));
    EXPECT_EQ(m_control.GetDropRow(), -1);
}

TEST_F(LayersControlTest, ARowMovedByItsOwnDropReportsTheDropTakenAndARefusedOneDoesNot)
{
    for (const bool allowed : {true, false}) {
        m_list->m_moveAllowed = allowed;
        m_implementation->m_accepted = 0;
        m_list->m_calls.clear();
        // The move over the row comes first because it asks the list whether the drop is allowed.
        // The release then moves the rows and accepts the drop, or does neither.
        m_control.OnContinueMouseOperation(50, 3 * kRow + 9, PL_Keyboard::Flags(), &m_control);
        m_control.OnLeftButtonUp(50, 3 * kRow + 9, PL_Keyboard::Flags(), &m_control);
        EXPECT_EQ(m_list->CallsStartingWith("MoveSelectionOnLayer").size(), allowed ? 1u : 0u) << allowed;
        EXPECT_EQ(m_implementation->m_accepted, allowed ? 1 : 0) << allowed;
    }
}

TEST_F(LayersControlTest, AfterARowThatOpensAGroupTheDropGoesBeforeItsFirstChild)
{
    FakeLayerList list;
    list.AddPeg("peg", 1, 0, 10, 10);
    list.AddElement("child", 2, 0, 10);
    m_control.SetLayerList(&list);
    // y = 16 is in the lower edge of row 0 and would otherwise mean a place behind it. Row 1 is a
    // child of that row, so the place becomes the one before row 1, at the child's depth of 2.
    m_control.OnContinueMouseOperation(50, 16, PL_Keyboard::Flags(), &m_control);
    EXPECT_EQ(list.CallsStartingWith("TestMove").front(), "TestMoveSelectionOnLayer 1 0 0");
    EXPECT_EQ(m_control.GetTargetDepth(), 2);
    // The local list is destroyed at the end of this test, before the fixture's control, so the
    // control is given m_list back first.
    m_control.OnPauseMouseOperation(nullptr);
    m_control.SetLayerList(m_list.get());
}

TEST_F(LayersControlTest, RowsDraggedOutAreDeletedOnlyWhenTheMoveWasTaken)
{
    m_implementation->m_capture = &m_control;
    // The value must be exactly 1 for the rows to be deleted: 3 contains the same bit and still
    // keeps them.
    for (const auto& [kinds, deleted] :
         std::vector<std::pair<unsigned long, bool>>{{0, false}, {2, false}, {3, false}, {1, true}}) {
        m_list->m_calls.clear();
        m_control.OnExternalDrop(kinds);
        EXPECT_EQ(m_list->CallsStartingWith("DeleteSelection").size(), deleted ? 1u : 0u) << kinds;
    }
    m_list->m_canDelete = false;
    m_list->m_calls.clear();
    m_control.OnExternalDrop(1);
    EXPECT_TRUE(m_list->CallsStartingWith("DeleteSelection").empty());
}

TEST(TimelineLayersView, TheBandsButtonsRunTheirCommandsAndTheSoloFadesWithoutASelection)
{
    auto* implementation = new LayersViewTest_Implementation;
    // The width is set before OnSizeChanged because the buttons on the right are placed from the
    // right edge.
    implementation->m_width = 400;
    TL_LayersView view;
    view.SetImplementation(static_cast<TL_WindowImplementation*>(implementation));
    auto list = FakeLayerList::Elements(3, 10);
    view.SetLayerList(list.get());
    view.OnSizeChanged();

    // The places below are sums of picture widths, so they follow the pictures. A width of 0 would
    // let neighbouring places fall together, which is why the test stops at the ASSERT in that
    // case.
    const auto width = [&view](TL_BitmapImplementation::Predefined picture) {
        return TL_PredefinedImage(&view, picture).GetWidth();
    };
    const int e = width(TL_BitmapImplementation::kEye);
    const int s = width(TL_BitmapImplementation::kSoloOn);
    const int a = width(TL_BitmapImplementation::kAdd);
    const int d = width(TL_BitmapImplementation::kDelete);
    const int p = width(TL_BitmapImplementation::kAddPeg);
    const int n = width(TL_BitmapImplementation::kScene);
    const int c = width(TL_BitmapImplementation::kContext);
    ASSERT_GT(std::min({e, s, a, d, p, n, c}), 0) << "the pictures come from the bundle";
    using B = TL_LayersView::Button;
    struct Case
    {
        int x;
        B button;
        const char* call;
    };
    // The left buttons add up from the left and the last two count back from 400. Several cases
    // sit on a border: the delete button starts at e + s + a + 33, so adding d - 1 gives its last
    // column. The context menu starts at 400 - c - 1, which leaves column 399 to no button.
    const std::vector<Case> cases = {
        {10, B::kShowHideAll, "ShowAll 0"},
        {e + s + 30, B::kAddElement, "AddElement"},
        {e + s + a + 33 + d - 1, B::kDelete, "DeleteSelection"},
        {e + s + a + d + 43, B::kAddPeg, "AddPegElement"},
        {e + s + a + d + p + 46, B::kAddPegReparent, "AddPegReparent"},
        {e + s + a + d + 2 * p + 46, B::kNone, nullptr},
        {400 - c - n - 4, B::kScenes, nullptr},
        {400 - c - 1, B::kContextMenu, nullptr},
        {400 - 1, B::kNone, nullptr},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(view.ButtonAt(k.x), k.button) << k.x;
        if (!k.call)
            continue;
        list->m_calls.clear();
        view.OnLeftButtonDown(k.x, 11, PL_Keyboard::Flags());
        EXPECT_EQ(list->m_calls, (std::vector<std::string>{k.call})) << k.x;
    }

    list->SetSelection(TL_Selection(1));
    view.OnLeftButtonDown(e + s + a + d + 2 * p + 50, 11, PL_Keyboard::Flags());
    EXPECT_EQ(list->GetSelection().GetNumberOfLayers(), 0) << "between buttons the selection empties";

    TimelineCanvas faded(400, 23);
    // The band is painted once without and once with a selection, and just the s columns of the
    // solo button from e + 20 are compared.
    view.OnPaint(&faded.Toolbox(), UT_Rect(0, 0, 400, 23));
    list->m_calls.clear();
    view.OnLeftButtonDown(e + 20, 11, PL_Keyboard::Flags());
    EXPECT_TRUE(list->CallsStartingWith("SetSoloMode").empty()) << "solo needs a selection";
    list->SetSelection(TL_Selection(0));
    TimelineCanvas plain(400, 23);
    view.OnPaint(&plain.Toolbox(), UT_Rect(0, 0, 400, 23));
    EXPECT_NE(faded.Image().copy(e + 20, 0, s, 23), plain.Image().copy(e + 20, 0, s, 23));
    view.OnLeftButtonDown(e + 20, 11, PL_Keyboard::Flags());
    EXPECT_EQ(list->CallsStartingWith("SetSoloMode"), (std::vector<std::string>{"SetSoloMode 1"}));
}

TEST(TimelineLayersBar, ItsIconsRunTheirCommands)
{
    RecordingBasicWindow window(new LayersViewTest_Implementation);
    TL_LayersBar bar(nullptr);
    bar.SetBasicWindow(&window);
    EXPECT_EQ(bar.GetWidth(), 70);
    auto list = FakeLayerList::Elements(1, 1);
    bar.SetLayerList(list.get());
    const int reparent = TL_PredefinedImage(&window, TL_BitmapImplementation::kAddPegReparent).GetWidth();
    // The bar goes by x alone, so y = 100 and y = 0 both work. The first icon starts at 5 and the
    // second 10 pixels after the end of the first; x = 4 lies before both, so the third press adds
    // no call.
    bar.OnLeftButtonDown(5, 100, PL_Keyboard::Flags());
    bar.OnLeftButtonDown(5 + reparent + 10, 0, PL_Keyboard::Flags());
    bar.OnLeftButtonDown(4, 0, PL_Keyboard::Flags());
    EXPECT_EQ(list->m_calls, (std::vector<std::string>{"AddPegReparent", "AddPegElement"}));
}
