/*
 * Drives a TL_TracksControl with presses, moves, releases and drag events and checks what it asks
 * of its layer list and its window. The fixture joins the control to a fake list, a mapper and a
 * recording window back end; the fake list logs calls as text and the back end counts drags and
 * accepted drops. Expected rows and frames follow from the pixel coordinates, the cell width and
 * the row height. The old-selection preference and the current frame are global, so the fixture
 * sets both before a test starts. The last two tests build a control of their own to check cell
 * width and painting.
 */
#include "app/timeline/support/FakeLayerList.h"
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"

#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A back end that carries a drag object while a test says so and writes down the drag feedback asked for.
class TracksControlWindowImplementation : public RecordingWindowImplementation
{
public:
    // Both getters answer from m_dragObject, so a drop mode is offered exactly while an object is
    // being dragged.
    TL_DragObject* GetDragObject() const override { return m_dragObject; }
    const DD_DropMode* GetDropMode() const override { return m_dragObject ? &m_dropMode : nullptr; }
    void SetDragSupport(unsigned long kinds) override { m_dragSupport.push_back(kinds); }
    // The object passed in belongs to this method. No real drag runs here, so the call is counted
    // and the object freed at once; it must not be used afterwards.
    void StartDrag(TL_DragObject* object) override
    {
        ++m_drags;
        delete object;
    }
    void AcceptDrop() override { ++m_accepted; }

    // Not owned: tests point it at an object on their own stack, so it must not be deleted. Null
    // means that no drag is under way.
    TL_DragObject* m_dragObject = nullptr;
    DD_DropMode m_dropMode;
    // One entry per call, in order, so comparing the whole vector also catches a repeated or extra
    // call.
    std::vector<unsigned long> m_dragSupport;
    int m_drags = 0;
    int m_accepted = 0;
};

// Four element rows over frames 0 .. 19 and a peg over 0 .. 9 (duration 10), in cells 10 pixels wide.
class TracksControlTest : public ::testing::Test
{
protected:
    // A point (x, y) falls in cell x / 10 and row y / 19: (55, 24) is cell 5 of row 1.
    static constexpr int kCell = 10;
    static constexpr int kRow = 19;

    // The width of 200 holds exactly 20 cells, so x = 200 is the first pixel outside. The height
    // holds the four elements and the peg, which is added last and becomes row 4.
    TracksControlTest()
        : m_implementation(new TracksControlWindowImplementation), m_window(m_implementation),
          m_list(FakeLayerList::Elements(4, 20)), m_control(nullptr, kCell)
    {
        m_list->AddPeg("peg", 1, 0, 10, 10);
        m_control.SetBasicWindow(&m_window);
        m_control.SetMapper(&m_mapper);
        m_control.SetLayerList(m_list.get());
        m_control.SetSize(200, 5 * kRow);
        // Has to be read before the next line overwrites it. The destructor puts the value back,
        // so that other tests in the process find the preference as it was.
        m_keptOldSelection = PR_Preferences::GetInstance()->m_oldTimelineSelection;
        PR_Preferences::GetInstance()->m_oldTimelineSelection = false;
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
    }
    ~TracksControlTest() override { PR_Preferences::GetInstance()->m_oldTimelineSelection = m_keptOldSelection; }

    // Press and release at the centre of a cell; answers what the press kept.
    TL_VisualControl* Click(int row, int cell, uint32_t keys = 0)
    {
        const auto flags = PL_Keyboard::Flags::FromBits(keys);
        // The centre of a cell is five pixels from its edges, clear of the two-pixel zone in which
        // a bar's end is grabbed. Click(1, 5) presses at (55, 28).
        const int x = cell * kCell + kCell / 2;
        const int y = row * kRow + kRow / 2;
        TL_VisualControl* kept = m_control.OnLeftButtonDown(x, y, flags);
        // The release is handed whatever the press returned, which may be null when the press did
        // not keep the mouse.
        m_control.OnLeftButtonUp(x, y, flags, kept);
        return kept;
    }
    // The selection as "row:start+count" entries, "row" alone for a whole row.
    std::string Selection() const
    {
        // The walk is done on a local copy because the selection itself remembers which row it has
        // reached, and GetCells answers for that row.
        TL_Selection selection = m_list->GetSelection();
        std::string text;
        // Rows come out in the order the selection holds them, not sorted, and a negative row ends
        // the walk. Six cells from cell 3 of row 2 read "2:3+6"; an empty selection gives an empty
        // string.
        for (int row = selection.GetFirstLayer(); row >= 0; row = selection.GetNextLayer()) {
            const TL_CellsSelection cells = selection.GetCells();
            text += (text.empty() ? "" : " ") + std::to_string(row);
            if (cells.IsCell())
                text += ":" + std::to_string(cells.GetStartCell()) + "+" + std::to_string(cells.GetNumberOfCells());
        }
        return text;
    }

    // The order of these members matters. The back end pointer is set before m_window is built
    // from it, and m_control comes after the window, list and mapper it is given, so it is
    // destroyed before them.
    TracksControlWindowImplementation* m_implementation;
    RecordingBasicWindow m_window;
    std::unique_ptr<FakeLayerList> m_list;
    TL_TimelineMapper m_mapper;
    TL_TracksControl m_control;
    bool m_keptOldSelection = false;
};

constexpr uint32_t kTracksShift = PL_Keyboard::s_shift;
constexpr uint32_t kTracksAlt = PL_Keyboard::s_option;
constexpr uint32_t kTracksCommand = PL_Keyboard::s_command;

} // namespace

// Alt swaps the mode that the preference sets: with the old selection off a plain click takes one
// cell and Alt the whole layer, and with it on the two are reversed.
TEST_F(TracksControlTest, ClicksSelectCellsOrLayersByAltAndThePreference)
{
    struct Case
    {
        bool oldSelection;
        uint32_t keys;
        const char* selection;
    };
    for (const Case& c : std::vector<Case>{
             {false, 0, "1:5+1"}, {false, kTracksAlt, "1"}, {true, 0, "1"}, {true, kTracksAlt, "1:5+1"}}) {
        PR_Preferences::GetInstance()->m_oldTimelineSelection = c.oldSelection;
        // Selection and frame are put back in each round, so that the row found selected and frame
        // 5 can only come from this round's click.
        m_list->SetSelection(TL_Selection());
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        Click(1, 5, c.keys);
        EXPECT_EQ(Selection(), c.selection) << c.oldSelection << " " << c.keys;
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 5) << "the current frame moves to the click";
        EXPECT_TRUE(m_list->GetLayer(1)->IsSelected());
    }
}

TEST_F(TracksControlTest, AClickInsideASelectedRangeLeavesTheReleasedCell)
{
    // Covers cells 3 to 8, so the press on cell 5 lands inside. A press there must not yet narrow
    // the range, since a drag may follow; the release without a move reduces it to the one cell.
    m_list->SetSelection(TL_Selection(2, TL_CellsSelection(3, 6)));
    EXPECT_EQ(Click(2, 5), &m_control) << "the press keeps the mouse for a drag";
    EXPECT_EQ(Selection(), "2:5+1");
    EXPECT_EQ(m_implementation->m_drags, 0);
}

TEST_F(TracksControlTest, ShiftExtendsTheCellRangeFromTheAnchor)
{
    EXPECT_EQ(Click(0, 2, kTracksShift), &m_control) << "no anchor yet: a plain click";
    EXPECT_EQ(Selection(), "0:2+1");
    // Rows 0 to 2 and cells 2 to 6 are taken, five cells in each row. The press returns null, so
    // extending a range does not keep the mouse for a drag.
    EXPECT_EQ(Click(2, 6, kTracksShift), nullptr);
    EXPECT_EQ(Selection(), "0:2+5 1:2+5 2:2+5");
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 2) << "the current frame stays at the anchor";
}

TEST_F(TracksControlTest, ShiftInLayerModeSelectsTheLayersBetween)
{
    PR_Preferences::GetInstance()->m_oldTimelineSelection = true;
    Click(3, 4);
    Click(1, 4, kTracksShift);
    // The layers are listed from the anchor, row 3, towards the clicked row, which is why the
    // order is falling.
    EXPECT_EQ(Selection(), "3 2 1");
}

TEST_F(TracksControlTest, CommandAddsALayerOnPressAndRemovesOneOfSeveralOnRelease)
{
    PR_Preferences::GetInstance()->m_oldTimelineSelection = true;
    Click(0, 4);
    // Row 2 is added on the press. The release of that same click must not treat it as a layer
    // that was already selected, or the click would undo itself.
    Click(2, 4, kTracksCommand);
    EXPECT_EQ(Selection(), "0 2") << "its own release keeps it";
    // Row 0 was selected before the press, so this release removes it. Removal waits for the
    // release and needs a second selected layer to remain.
    Click(0, 4, kTracksCommand);
    EXPECT_EQ(Selection(), "2");
    EXPECT_FALSE(m_list->GetLayer(0)->IsSelected());
    Click(2, 4, kTracksCommand);
    EXPECT_EQ(Selection(), "2") << "the only selected layer stays";
}

TEST_F(TracksControlTest, StretchesStartWithinTwoPixelsOfAnEdgeAndRunToTheRelease)
{
    // The moves turn pixels into frames: 155 gives frame 15, 5000 is held at the last frame, 19,
    // and the release at 165 gives 16. The release position counts, not that of the last move.
    const PL_Keyboard::Flags none;
    // The peg's bar ends at x = 100; its handle is there too, the end edge comes first.
    for (int x : {98, 102}) {
        m_list->m_calls.clear();
        ASSERT_EQ(m_control.OnLeftButtonDown(x, 4 * kRow + 5, none), &m_control) << x;
        m_control.OnMouseMove(155, 4 * kRow + 5, none, &m_control);
        m_control.OnMouseMove(5000, 4 * kRow + 5, none, &m_control);
        m_control.OnLeftButtonUp(165, 4 * kRow + 5, none, &m_control);
        // The prefix "D" picks up both the Drag and the Drop calls, so their order is checked as
        // well.
        EXPECT_EQ(m_list->CallsStartingWith("D"),
                  (std::vector<std::string>{"DragStretchSelectionFromEnd 15", "DragStretchSelectionFromEnd 19",
                                            "DropStretchSelectionFromEnd 16"}))
            << x;
    }
    m_list->m_calls.clear();
    m_control.OnLeftButtonDown(103, 4 * kRow + 5, none);
    m_control.OnMouseMove(150, 4 * kRow + 5, none, &m_control);
    EXPECT_TRUE(m_list->CallsStartingWith("DragStretch").empty()) << "3 pixels away is no edge";

    // A bar of no length cannot be stretched.
    m_list->Add(std::make_unique<TL_CameraLayer>(nullptr, UT_String("cam"), 1, true, false, false, true, 0, 0, 0, false,
                                                 0, UT_String(), false, false, m_list.get()));
    // Makes room for the camera in row 5. At the old height of 95 the press at y = 100 would miss
    // the row, and the check below would pass without testing the bar.
    m_control.SetSize(200, 6 * kRow);
    m_list->m_calls.clear();
    m_control.OnLeftButtonDown(1, 5 * kRow + 5, none);
    m_control.OnMouseMove(50, 5 * kRow + 5, none, &m_control);
    EXPECT_TRUE(m_list->CallsStartingWith("DragStretch").empty());
}

TEST_F(TracksControlTest, ADraggedSelectionIsDeletedOnlyWhenItsMoveWasTaken)
{
    m_list->SetSelection(TL_Selection(1));
    const PL_Keyboard::Flags none;
    ASSERT_EQ(m_control.OnLeftButtonDown(55, kRow + 5, none), &m_control);
    // Moving from cell 5 to cell 7 with the button held starts the drag, once.
    m_control.OnMouseMove(75, kRow + 5, none, &m_control);
    EXPECT_EQ(m_implementation->m_drags, 1);
    EXPECT_EQ(m_implementation->m_dragSupport, (std::vector<unsigned long>{1}));
    // The capture is set by hand here. OnExternalDrop deletes the selection only while this
    // control holds it, as the last check shows by taking it away.
    m_implementation->m_capture = &m_control;
    // Only the exact value 1 deletes. The value 3 contains the same bit and still deletes nothing,
    // so this is no bit test.
    for (const auto& [kinds, deleted] :
         std::vector<std::pair<unsigned long, bool>>{{0, false}, {2, false}, {3, false}, {1, true}}) {
        m_list->m_calls.clear();
        m_control.OnExternalDrop(kinds);
        EXPECT_EQ(m_list->CallsStartingWith("DeleteSelectionContent").size(), deleted ? 1u : 0u) << kinds;
    }
    m_implementation->m_capture = nullptr;
    m_list->m_calls.clear();
    m_control.OnExternalDrop(1);
    EXPECT_TRUE(m_list->CallsStartingWith("DeleteSelectionContent").empty()) << "not a drag of this control";
}

TEST_F(TracksControlTest, DragOverShowsTheFeedbackOfTheDropModeAndTheLastCellCounts)
{
    TL_DragObject object;
    m_implementation->m_dragObject = &object;
    struct Case
    {
        DD_DropMode mode;
        bool allowed;
        unsigned long support;
    };
    // The last two cases share a drop mode and differ only in whether the list allows the drop. A
    // refusal reports 0 and also clears the mark on the layer.
    for (const Case& c : std::vector<Case>{{DD_DropMode(false, true, false), true, 1},
                                           {DD_DropMode(false, false, true), true, 4},
                                           {DD_DropMode(true, false, false), true, 2},
                                           {DD_DropMode(true, false, false), false, 0}}) {
        // The mode is set on the list, while the one in the back end keeps its default, so the
        // feedback follows what the list answers.
        m_list->m_dropMode = c.mode;
        m_list->m_externalAllowed = c.allowed;
        m_list->m_calls.clear();
        m_implementation->m_dragSupport.clear();
        // x = 195 lies in cell 19, the last one, and y = 41 in row 2.
        m_control.OnContinueMouseOperation(195, 2 * kRow + 3, PL_Keyboard::Flags(), nullptr);
        EXPECT_EQ(m_list->CallsStartingWith("TestExternalMoveOnTrack"),
                  (std::vector<std::string>{"TestExternalMoveOnTrack 2 19 0"}));
        EXPECT_EQ(m_implementation->m_dragSupport, (std::vector<unsigned long>{c.support}));
        EXPECT_EQ(m_list->CallsStartingWith("Clear").size(), c.allowed ? 0u : 1u);
    }
    m_list->m_calls.clear();
    // Leaving the control has to remove the mark and do nothing else.
    m_control.OnPauseMouseOperation(nullptr);
    EXPECT_EQ(m_list->m_calls, (std::vector<std::string>{"ClearExternalMoveOnLayer"}));
}

TEST_F(TracksControlTest, DropsLandOnTheLastCellAndNeverBeyondTheListsLimit)
{
    TL_DragObject object;
    m_implementation->m_dragObject = &object;
    // The drag passes over the control before the drop, and its calls are wiped so that the
    // comparison sees those of the release alone.
    m_control.OnContinueMouseOperation(195, 2 * kRow + 3, PL_Keyboard::Flags(), nullptr);
    m_list->m_calls.clear();
    m_control.OnLeftButtonUp(195, 2 * kRow + 3, PL_Keyboard::Flags(), nullptr);
    // The order is part of the check: the move is made, the list is marked for update, and the
    // mark on the layer is cleared last.
    EXPECT_EQ(m_list->m_calls, (std::vector<std::string>{"ExternalMoveOnTrack 2 19 19 0", "MarkForUpdate 1",
                                                         "ClearExternalMoveOnLayer"}));
    EXPECT_EQ(m_implementation->m_accepted, 1);

    // One frame more than the list can hold. The release then moves nothing and accepts nothing,
    // but it still has to clear the mark on the layer.
    m_list->m_dragObjectFrames = m_list->m_maxFrames + 1;
    m_control.OnContinueMouseOperation(55, 2 * kRow + 3, PL_Keyboard::Flags(), nullptr);
    m_list->m_calls.clear();
    m_control.OnLeftButtonUp(55, 2 * kRow + 3, PL_Keyboard::Flags(), nullptr);
    EXPECT_EQ(m_list->m_calls, (std::vector<std::string>{"ClearExternalMoveOnLayer"}));
    EXPECT_EQ(m_implementation->m_accepted, 1) << "a refused drop is not reported taken";
}

TEST_F(TracksControlTest, PressesOutsideTheRowsClearTheSelection)
{
    m_list->SetSelection(TL_Selection(1));
    // The points lie above the rows, below row 4, left of cell 0 and just right of cell 19, whose
    // last pixel is x = 199.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, -3}, {5, 5 * kRow + 1}, {-1, 5}, {200, 5}}) {
        m_list->SetSelection(TL_Selection(1));
        EXPECT_EQ(m_control.OnLeftButtonDown(x, y, PL_Keyboard::Flags()), nullptr);
        EXPECT_EQ(Selection(), "") << x << "," << y;
    }
}

TEST(TimelineTracksControl, AControlMadeWithCellWidthZeroTakesOne)
{
    auto list = FakeLayerList::Elements(2, 10);
    TL_TimelineMapper mapper;
    TL_TracksControl control(nullptr, 0);
    control.SetMapper(&mapper);
    control.SetLayerList(list.get());
    // A width of 0 is raised to 1 both by the constructor and by SetCellWidth.
    EXPECT_EQ(control.GetCellWidth(), 1);
    control.SetSize(100, 38);
    control.OnLeftButtonDown(5, 5, PL_Keyboard::Flags());
    EXPECT_EQ(list->GetSelection().GetNumberOfLayers(), 1);
    control.SetCellWidth(0);
    EXPECT_EQ(control.GetCellWidth(), 1);
    // SetCellWidth also sets the control's width, to ten frames of one pixel each, replacing the
    // 100 given to SetSize.
    EXPECT_EQ(control.GetWidth(), 10);
}

TEST(TimelineTracksControl, DrawsAlternatingRowsOwnBackgroundsAndTheRedFrameLine)
{
    auto list = FakeLayerList::Elements(3, 0);
    // The lowest byte is red: 0x203040 must come out as red 0x40, green 0x30 and blue 0x20.
    list->GetLayer(2)->GetTrack().SetBackgroundColor(0x203040);
    TL_TimelineMapper mapper;
    TL_TracksControl control(nullptr, 10);
    control.SetMapper(&mapper);
    control.SetLayerList(list.get());
    control.SetSize(100, 57);
    control.SetCurrentFrame(4, false);
    QImage image(100, 57, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The block ends the painter before the pixels are read. Inside it the toolbox is
        // destroyed first, ahead of the painter and widget it was given.
        QWidget widget;
        QPainter painter(&image);
        TL_GraphicToolbox toolbox(&painter, &widget);
        control.Draw(&toolbox, 0, 0, 0, 0, 100, 57);
    }
    // Drops the alpha byte, so that only the colour is compared.
    const auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    // The heights 5, 24 and 45 fall in rows 0, 1 and 2. Row 2 covers y = 38 to 56, so 56 is its
    // bottom line.
    EXPECT_EQ(at(3, 5), 0xFFFFFFu);
    EXPECT_EQ(at(3, 24), qRgb(0xED, 0xF3, 0xFE) & 0xFFFFFFu);
    EXPECT_EQ(at(3, 45), qRgb(0x40, 0x30, 0x20) & 0xFFFFFFu);
    EXPECT_NE(at(3, 56), qRgb(0x40, 0x30, 0x20) & 0xFFFFFFu) << "a line along the row's bottom";
    // Frame 4 covers x = 40 to 49, and the line runs near its middle.
    EXPECT_EQ(at(44, 10), qRgb(255, 0, 0) & 0xFFFFFFu) << "the current frame's line";
}
