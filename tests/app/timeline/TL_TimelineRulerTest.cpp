/*
 * Checks the ruler, its current-frame marker, its range bar and the frame-to-cell mapper, by the
 * pixels they draw and by the codes they send. Drawing tests paint onto an image canvas and
 * compare it with a directly drawn picture or measure the ink in one row. Mouse tests use a strip
 * of 100 cells whose listener records notifications in order, and they pass the control returned
 * by a press on to the moves and the release. Positions are mostly written as cell times width
 * plus an offset, so the cell that is hit can be read from the code.
 */
#include "app/timeline/support/TimelineCanvas.h"
#include "app/timeline/toolkit/TimelineToolkitTestSupport.h"

#include "app/timeline/TL_DragSelector.h"
#include "app/timeline/TL_RangeBar.h"
#include "app/timeline/TL_Ruler.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/TL_TimelineRuler.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "foundation/units/UT_TimeUnits.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Has no alpha byte, so pixels are masked with 0xFFFFFF before they are compared with it.
constexpr QRgb kTimelineRulerWhite = 0xFFFFFF;

using TimelineRulerCanvas = TimelineCanvas;

// Restores plain frame numbering after a test that changed it.
class TimelineRulerNumbering
{
public:
    // The numbering system belongs to one shared instance, so the old value is saved before the
    // body replaces it. Otherwise the change would leak into later tests.
    explicit TimelineRulerNumbering(UT_TimeUnits::eTimeUnits system)
        : m_kept(UT_TimeUnits::GetInstance()->GetNumberingSystem())
    {
        UT_TimeUnits::GetInstance()->SetNumberingSystem(system);
    }
    // Puts back whatever system was in force before, even when the test leaves early on a fatal
    // check.
    ~TimelineRulerNumbering() { UT_TimeUnits::GetInstance()->SetNumberingSystem(m_kept); }

private:
    UT_TimeUnits::eTimeUnits m_kept;
};

struct RulerLabelCase
{
    UT_TimeUnits::eTimeUnits system;
    // Pairs of a cell counted from 0 and the text expected over it: cell 9 carries "10".
    std::vector<std::pair<int, const char*>> labels;
};

class TimelineRulerLabels : public ::testing::TestWithParam<RulerLabelCase>
{
};

class TimelineRulerListener : public TL_Listener
{
public:
    // Without a ruler the listener records codes and leaves m_frames empty.
    explicit TimelineRulerListener(const TL_TimelineRuler* ruler = nullptr) : m_ruler(ruler) {}
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier*, int code) override
    {
        m_codes.push_back(code);
        // The frame is read during the notification, which shows that the ruler already holds the
        // new value when it tells its listeners.
        if (m_ruler)
            m_frames.push_back(m_ruler->GetCurrentFrame());
    }
    std::vector<int> m_codes;
    std::vector<int> m_frames;

private:
    const TL_TimelineRuler* m_ruler;
};

// A timeline ruler of 100 cells 8 pixels wide in a recording window, one frame per cell.
struct TimelineRulerStrip
{
    // The width is set before the size; together they give 800 / 8 = 100 cells and a last cell of
    // 99.
    TimelineRulerStrip()
        : implementation(new RecordingWindowImplementation()), window(implementation), ruler(nullptr), listener(&ruler)
    {
        ruler.SetMapper(&mapper);
        ruler.SetBasicWindow(&window);
        ruler.SetCellWidth(8);
        ruler.SetSize(800, 23);
        ruler.AddListener(listener);
    }

    RecordingWindowImplementation* implementation;
    RecordingBasicWindow window;
    // The window and the mapper are declared before the ruler, which is given their addresses, so
    // they outlive it.
    TL_TimelineMapper mapper;
    TL_TimelineRuler ruler;
    TimelineRulerListener listener;
};

// The leftmost and rightmost columns of a row that are not white.
std::pair<int, int> TimelineRulerInk(const QImage& image, int row)
{
    // A row that is wholly white gives {-1, -1}.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, row) & 0xFFFFFF) != kTimelineRulerWhite) {
            if (first < 0)
                first = x;
            // Keeps moving right, so the result is the outer extent of the ink; gaps inside it are
            // not noticed.
            last = x;
        }
    }
    return {first, last};
}

} // namespace

TEST_P(TimelineRulerLabels, LabelsStandOverTheirCellsWithATickAtEveryCellsEnd)
{
    // Must live until the ruler has drawn, because the label texts depend on the numbering system
    // in force at that moment.
    TimelineRulerNumbering numbering(GetParam().system);
    TL_TimelineMapper mapper;
    TL_Ruler ruler(nullptr);
    ruler.SetCellMapper(&mapper);
    ruler.SetSize(400, 23);
    // The ruler is given no cell width here, so this has to match the 8 pixels it starts with.
    constexpr int kCellWidth = 8;

    TimelineRulerCanvas drawn(400, 23);
    ruler.Draw(&drawn.Toolbox(), 0, 0, 0, 0, 400, 23);

    // What the ruler should show, drawn directly.
    TimelineRulerCanvas expected(400, 23);
    TL_GraphicToolbox& toolbox = expected.Toolbox();
    const unsigned long shadow = toolbox.GetShadowColor();
    for (const auto& [cell, text] : GetParam().labels) {
        int width = 0;
        int height = 0;
        toolbox.ComputeTextDimensions(10, UT_String(text), width, height, 0);
        // Centres the text on its cell: for cell 9 the centre is 9 * 8 + 4 = 76, and half the text
        // width is taken off.
        toolbox.DrawText(cell * kCellWidth + kCellWidth / 2 - width / 2, 1, 10, UT_String(text), shadow, 0);
    }
    // Ticks stand in the last pixel column of a cell, x = 7 for cell 0. The last pass, cell 50,
    // lands at 407, outside the 400 pixel image, and leaves no trace.
    for (int cell = 0; cell <= 400 / kCellWidth; ++cell)
        toolbox.DrawLine(cell * kCellWidth + kCellWidth - 1, 20, cell * kCellWidth + kCellWidth - 1, 17, shadow, 0);

    EXPECT_TRUE(drawn.Image() == expected.Image());
}

// Plain frames are labelled at each tenth frame, feet at each sixteenth: cell 15 is the 16th frame
// and reads "1:0".
INSTANTIATE_TEST_SUITE_P(Numbering, TimelineRulerLabels,
                         ::testing::Values(RulerLabelCase{UT_TimeUnits::eFrames,
                                                          {{9, "10"}, {19, "20"}, {29, "30"}, {39, "40"}, {49, "50"}}},
                                           RulerLabelCase{UT_TimeUnits::eFeetAndFrames,
                                                          {{15, "1:0"}, {31, "2:0"}, {47, "3:0"}}}));

TEST(TimelineRuler, DrawsOnlyTheCellsOfTheRepaintArea)
{
    TL_Ruler ruler(nullptr);
    ruler.SetSize(8000, 23);
    TimelineRulerCanvas canvas(400, 23);
    // The repaint area starts at x = 80 and is 80 wide, so it runs from 80 / 8 = cell 10 to 160 /
    // 8 = cell 20. The cell at the right edge is included, with its tick at 167.
    ruler.Draw(&canvas.Toolbox(), 0, 0, 80, 0, 80, 23);
    const QImage& image = canvas.Image();
    // Ticks of cells 10 to 20 only.
    EXPECT_EQ(TimelineRulerInk(image, 19), std::make_pair(10 * 8 + 7, 20 * 8 + 7));
}

TEST(TimelineMapper, FramesPerCellBelowOneCountAsOne)
{
    TL_TimelineMapper mapper;
    // With three frames to a cell, frame 7 is in cell 2, or 3 when rounded up. Cell 2 holds frames
    // 6 to 8: the reverse index gives its first frame and the mapped frame its last.
    mapper.SetFramesPerCell(3);
    EXPECT_EQ(mapper.GetMappedIndex(7), 2);
    EXPECT_EQ(mapper.GetMappedIndexCeil(7), 3);
    EXPECT_EQ(mapper.GetReverseMappedIndex(2), 6);
    EXPECT_EQ(mapper.GetMappedFrame(2), 8);
    // Zero and negative counts act as 1, which keeps the mapping free of a division by zero and
    // makes cell and frame equal.
    mapper.SetFramesPerCell(0);
    EXPECT_EQ(mapper.GetMappedIndex(7), 7);
    mapper.SetFramesPerCell(-4);
    EXPECT_EQ(mapper.GetMappedIndexCeil(7), 7);
}

TEST(TimelineRuler, ACellWidthBelowOneCountsAsOne)
{
    TimelineRulerStrip strip;
    strip.ruler.SetCellWidth(0);
    EXPECT_EQ(strip.ruler.GetCellWidth(), 1);
    // With one pixel to a cell, 100 pixels give a last cell of 99, and a press at x = 42 picks
    // frame 42.
    strip.ruler.SetSize(100, 23);
    EXPECT_EQ(strip.ruler.GetMarker().GetMaxCellIndex(), 99);
    EXPECT_NE(strip.ruler.OnLeftButtonDown(42, 5, PL_Keyboard::Flags()), nullptr);
    EXPECT_EQ(strip.ruler.GetCurrentFrame(), 42);
    TL_DragSelector selector(nullptr);
    selector.SetCellWidth(-3);
    EXPECT_EQ(selector.GetCellWidth(), 1);
    TL_RangeBar bar(nullptr);
    bar.SetCellWidth(0);
    EXPECT_EQ(bar.GetCellWidth(), 1);
    TimelineRulerCanvas canvas(100, 23);
    // Has no expectation after it: the point is that drawing with the corrected width runs to its
    // end.
    strip.ruler.Draw(&canvas.Toolbox(), 0, 0, 0, 0, 100, 23);
}

// The marker's expected shape: inset is the gap from the cell's left edge, width its extent in
// pixels. It is one pixel narrower than the cell up to a limit of 7, then centred: (30 - 1 - 7) /
// 2 = 11.
struct TimelineMarkerCase
{
    int cellWidth;
    int inset;
    int width;
};

class TimelineCurrentFrameMarker : public ::testing::TestWithParam<TimelineMarkerCase>
{
};

TEST_P(TimelineCurrentFrameMarker, WidthAndInsetFollowTheCellWidth)
{
    const TimelineMarkerCase& c = GetParam();
    TL_CurrentFrameSelector marker(nullptr);
    marker.SetSize(300, 23);
    marker.SetCellWidth(c.cellWidth);
    marker.SetCursorPosition(2, false);
    TimelineRulerCanvas canvas(300, 23);
    marker.Draw(&canvas.Toolbox(), 0, 0, 0, 0, 300, 23);
    const QImage& image = canvas.Image();
    // For cells 30 wide this is 2 * 30 + 11 = 71, so the ink in row 5 runs from 71 to 77.
    const int left = 2 * c.cellWidth + c.inset;
    EXPECT_EQ(TimelineRulerInk(image, 5), std::make_pair(left, left + c.width - 1));
    // Pure red inside, pointing down to the middle of the cell.
    EXPECT_EQ(image.pixel(left + 1, 5) & 0xFFFFFF, 0xFF0000u);
    // The tip in the bottom row: for cells 30 wide it is at 60 + 28 / 2 = 74, the middle of 71 to
    // 77.
    EXPECT_EQ(TimelineRulerInk(image, 22).first, 2 * c.cellWidth + (c.cellWidth - 2) / 2);
}

INSTANTIATE_TEST_SUITE_P(CellWidths, TimelineCurrentFrameMarker,
                         ::testing::Values(TimelineMarkerCase{5, 0, 4}, TimelineMarkerCase{8, 0, 7},
                                           TimelineMarkerCase{30, 11, 7}));

TEST(TimelineTimelineRuler, APressThatLeavesTheMarkerStillSendsDragStartThenMoved)
{
    TimelineRulerStrip strip;
    // Passing false keeps the call silent, so the recorded codes begin with the press.
    strip.ruler.SetCurrentFrame(4, false);

    EXPECT_EQ(strip.ruler.OnLeftButtonDown(4 * 8 + 3, 5, PL_Keyboard::Flags()), &strip.ruler.GetMarker());
    // 9898 opens a drag and 2 reports the marker's place. The 2 is sent although the press is on
    // cell 4, where the marker already stands.
    EXPECT_EQ(strip.listener.m_codes, (std::vector<int>{9898, 2}));
    EXPECT_EQ(strip.listener.m_frames.back(), 4);
    EXPECT_EQ(strip.implementation->m_captures, 1);

    strip.ruler.OnMouseMove(12 * 8, 5, PL_Keyboard::Flags(), &strip.ruler.GetMarker());
    // x = 101 is still in cell 12, as 96 was, so this move adds no code. The release then adds
    // 9899, which closes the drag.
    strip.ruler.OnMouseMove(12 * 8 + 5, 5, PL_Keyboard::Flags(), &strip.ruler.GetMarker());
    strip.ruler.OnLeftButtonUp(12 * 8 + 5, 5, PL_Keyboard::Flags(), &strip.ruler.GetMarker());
    EXPECT_EQ(strip.listener.m_codes, (std::vector<int>{9898, 2, 2, 9899})) << "no 2 while the cell stays";
    EXPECT_EQ(strip.ruler.GetCurrentFrame(), 12);
}

TEST(TimelineTimelineRuler, TheMarkerStaysBetweenItsLimits)
{
    TimelineRulerStrip strip;
    strip.ruler.SetCurrentFrame(4, false);
    TL_CurrentFrameSelector& marker = strip.ruler.GetMarker();
    strip.ruler.OnLeftButtonDown(4 * 8, 5, PL_Keyboard::Flags());
    // Points outside the ruler are clamped to its cells: -50 gives frame 0, and 5000 / 8 = 625
    // gives 99.
    strip.ruler.OnMouseMove(-50, 5, PL_Keyboard::Flags(), &marker);
    EXPECT_EQ(strip.ruler.GetCurrentFrame(), 0);
    strip.ruler.OnMouseMove(5000, 5, PL_Keyboard::Flags(), &marker);
    EXPECT_EQ(strip.ruler.GetCurrentFrame(), 99);
    // A timer tick farther out clamps to 99 again. The marker has not moved, so the list still
    // ends with the codes of the press and the two moves.
    strip.ruler.OnMouseTimer(6000, 5, PL_Keyboard::Flags(), &marker);
    EXPECT_EQ(strip.listener.m_codes, (std::vector<int>{9898, 2, 2, 2}));
}

TEST(TimelineTimelineRuler, TheMarkerWinsOverAHandleOnItsCell)
{
    TimelineRulerStrip strip;
    // The range has to be free for this case, because a locked range bar takes no presses.
    strip.ruler.SetPlaybackRangeFree(true);
    strip.ruler.SetStartFrameRange(5);
    strip.ruler.SetEndFrameRange(5);
    strip.ruler.SetCurrentFrame(5, false);
    // x = 41 lies in cell 5, where both the marker and the start handle can be hit. x = 38 is in
    // cell 4, outside the marker but still on the handle.
    EXPECT_EQ(strip.ruler.OnLeftButtonDown(5 * 8 + 1, 5, PL_Keyboard::Flags()), &strip.ruler.GetMarker());
    // Left of the cell only the start handle lies under the point.
    EXPECT_EQ(strip.ruler.OnLeftButtonDown(5 * 8 - 2, 5, PL_Keyboard::Flags()), &strip.ruler.GetRangeBar());
}

TEST(TimelineTimelineRuler, HandlesStopAtEachOtherAndANegativeStartIsIgnored)
{
    TimelineRulerStrip strip;
    strip.ruler.SetPlaybackRangeFree(true);
    strip.ruler.SetStartFrameRange(2);
    strip.ruler.SetEndFrameRange(10);
    // Moves the marker well away from the handles, since it would win a press on a shared cell.
    strip.ruler.SetCurrentFrame(50, false);
    TL_RangeBar& bar = strip.ruler.GetRangeBar();

    ASSERT_EQ(strip.ruler.OnLeftButtonDown(2 * 8, 5, PL_Keyboard::Flags()), &bar);
    // Cell 15 is past the end at 10, so the start stops at 10 and the two handles meet there.
    strip.ruler.OnMouseMove(15 * 8, 5, PL_Keyboard::Flags(), &bar);
    strip.ruler.OnLeftButtonUp(15 * 8, 5, PL_Keyboard::Flags(), &bar);
    EXPECT_EQ(strip.ruler.GetStartFrameRange(), 10);
    EXPECT_EQ(strip.listener.m_codes, (std::vector<int>{0, 0})) << "the start tells every move";

    strip.ruler.SetStartFrameRange(5);
    // The end handle sits on the right edge of its cell: for cell 10 that is 11 * 8 = 88, and the
    // press is at 89.
    ASSERT_EQ(strip.ruler.OnLeftButtonDown(11 * 8 + 1, 5, PL_Keyboard::Flags()), &bar);
    // x = 8 is cell 1, before the start at 5, so the end stops at 5.
    strip.ruler.OnMouseMove(8, 5, PL_Keyboard::Flags(), &bar);
    EXPECT_EQ(strip.ruler.GetEndFrameRange(), 5);
    // Drops the codes sent so far, so the next check sees the release alone.
    strip.listener.m_codes.clear();
    strip.ruler.OnLeftButtonUp(5 * 8 + 4, 5, PL_Keyboard::Flags(), &bar);
    EXPECT_TRUE(strip.listener.m_codes.empty()) << "the end did not change";

    // A negative start is ignored, not clamped: the start stays at 5 instead of going to 0, and no
    // code is sent.
    bar.SetStartRangePos(-1);
    EXPECT_EQ(bar.GetMinCellIndex(), 5);
    EXPECT_TRUE(strip.listener.m_codes.empty());
}

TEST(TimelineTimelineRuler, ALockedRangeBarDrawsNoHandlesAndIgnoresPresses)
{
    TL_RangeBar bar(nullptr);
    bar.SetSize(200, 23);
    bar.SetMinCellIndex(2);
    bar.SetMaxCellIndex(10);
    bar.SetLastCell(20);
    // A new bar starts locked. x = 16 is the left edge of cell 2, where the start handle would be,
    // yet neither the hit test nor the press responds.
    EXPECT_TRUE(bar.IsLocked());
    EXPECT_FALSE(bar.TestIfOverSelector(16, 5));
    EXPECT_EQ(bar.OnLeftButtonDown(16, 5, PL_Keyboard::Flags()), nullptr);

    TimelineRulerCanvas locked(200, 23);
    bar.Draw(&locked.Toolbox(), 0, 0, 0, 0, 200, 23);
    bar.SetLocked(false);
    // A second canvas, so the unlocked drawing is not mixed with the locked one.
    TimelineRulerCanvas free(200, 23);
    bar.Draw(&free.Toolbox(), 0, 0, 0, 0, 200, 23);
    // The end handle's diamond, on the right edge of cell 10, stands over the box's top.
    int blackLocked = 0;
    int blackFree = 0;
    // Below the bar's bottom edges, which are drawn in the dark shadow colour.
    for (int y = 1; y < 21; ++y) {
        // Column 88 is the right edge of cell 10, (10 + 1) * 8, where the end handle is centred.
        // Black there means that a handle was drawn.
        blackLocked += (locked.Pixel(88, y) == 0) ? 1 : 0;
        blackFree += (free.Pixel(88, y) == 0) ? 1 : 0;
    }
    EXPECT_EQ(blackLocked, 0);
    EXPECT_GT(blackFree, 0);

    TimelineRulerStrip strip;
    EXPECT_FALSE(strip.ruler.IsPlaybackRangeFree());
}

TEST(TimelineTimelineRuler, MinimalWidthReachesTheFarthestOfMarkerAndRange)
{
    TimelineRulerStrip strip;
    strip.ruler.SetCurrentFrame(40, false);
    strip.ruler.SetStartFrameRange(0);
    strip.ruler.SetEndFrameRange(10);
    // The marker's cell must fit whole: (40 + 1) * 8 = 328, more than the 88 needed for a range
    // ending at 10.
    EXPECT_EQ(strip.ruler.GetMinimalWidth(), 328);
}

TEST(TimelineTimelineRuler, ANewCellWidthGivesTheMarkerItsLastCellInThatWidth)
{
    TimelineRulerStrip strip;
    for (int cw : {16, 4}) {
        strip.ruler.SetCellWidth(cw);
        // The ruler stays 800 wide, so the last cell is 800 / 16 - 1 = 49 and then 800 / 4 - 1 =
        // 199. A limit kept from the old width would stop the marker at the wrong place.
        EXPECT_EQ(strip.ruler.GetMarker().GetMaxCellIndex(), strip.ruler.GetWidth() / cw - 1) << cw;
    }
}

TEST(TimelineTimelineRuler, AnEndClampedToWhereItWasTellsNobody)
{
    TimelineRulerStrip strip;
    strip.ruler.SetPlaybackRangeFree(true);
    strip.ruler.SetStartFrameRange(5);
    strip.ruler.SetEndFrameRange(5);
    TL_RangeBar& bar = strip.ruler.GetRangeBar();
    strip.listener.m_codes.clear();
    // Cell 1 is before the start, so the end is clamped back to 5, its old value, and nothing is
    // sent. Moving it to 7 is a real change and sends a single 0.
    bar.SetEndRangePos(1);
    EXPECT_EQ(bar.GetMaxCellIndex(), 5);
    EXPECT_TRUE(strip.listener.m_codes.empty());
    bar.SetEndRangePos(7);
    EXPECT_EQ(strip.listener.m_codes, (std::vector<int>{0}));
}
