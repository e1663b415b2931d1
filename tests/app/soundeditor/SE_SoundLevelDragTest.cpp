#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "app/soundeditor/SE_SoundLevelDragOperations.h"
#include "app/soundeditor/SpanLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace SoundEditorTest {
namespace {

using SpanLayout::Span;
using Spans = std::vector<Span>;
using Bits = std::vector<std::uint32_t>;

TEST(SE_SpanLayout, TheArrangementThatMovesTheDraggedClipLeastWins)
{
    struct Case
    {
        char const* what;
        Span dragged;
        Spans wantOthers;
        Span wantDragged;
    };
    for (Case const& c : {
             // Index 1 pushes the second clip to 25 (weight 5); index 2 would move the dragged one (weight 5010).
             Case{"into the second", {15, 10}, {{0, 10}, {25, 10}}, {15, 10}},
             // Index 0 pushes both right (weight 16); index 1 would move the dragged clip by 7 (weight 7000).
             Case{"onto the first", {3, 10}, {{13, 10}, {23, 10}}, {3, 10}},
             Case{"into free space", {10, 10}, {{0, 10}, {20, 10}}, {10, 10}},
             Case{"over both", {5, 40}, {{45, 10}, {55, 10}}, {5, 40}},
         }) {
        Spans others{{0, 10}, {20, 10}};
        Span dragged = c.dragged;
        SpanLayout::ArrangeSpan(others, dragged);
        EXPECT_EQ(others, c.wantOthers) << c.what;
        EXPECT_EQ(dragged, c.wantDragged) << c.what;
    }
}

TEST(SE_SpanLayout, WeightsOfTheWorkedExamples)
{
    Spans const before{{0, 10}, {20, 10}};
    EXPECT_EQ(SpanLayout::CalcWeight({{0, 10}, {25, 10}}, {15, 10}, before, {15, 10}), 5);
    EXPECT_EQ(SpanLayout::CalcWeight({{0, 10}, {10, 10}}, {20, 10}, before, {15, 10}), 5010);
    EXPECT_EQ(SpanLayout::CalcWeight({{13, 10}, {23, 10}}, {3, 10}, before, {3, 10}), 16);
    EXPECT_EQ(SpanLayout::CalcWeight({{0, 10}, {20, 10}}, {10, 10}, before, {3, 10}), 7000);
    EXPECT_EQ(SpanLayout::CalcWeight(before, {5, 10}, before, {5, 10}), std::numeric_limits<std::int64_t>::max());
}

TEST(SE_SpanLayout, WeightsOfLongLevelsDoNotWrapAround)
{
    // Three million frames of a dragged move cost three thousand million: more than 32 bits hold.
    Spans const before{{0, 10}};
    std::int64_t const weight = SpanLayout::CalcWeight(before, {3000010, 10}, before, {10, 10});
    EXPECT_EQ(weight, std::int64_t(3000000) * 1000);
    // Dropped at the start of a clip of some 35 hours, the dragged clip stays where it is and pushes that clip on:
    // the other way round would move it past the long clip, which must cost more, not wrap around to less.
    Spans others{{0, 3000000}};
    Span dragged{0, 10};
    SpanLayout::ArrangeSpan(others, dragged);
    EXPECT_EQ(dragged, (Span{0, 10}));
    EXPECT_EQ(others, (Spans{{10, 3000000}}));
}

TEST(SE_SpanLayout, IntersectionsArePlacesWhereSpansMeetNotWhereTheyTouch)
{
    Spans const spans{{0, 10}, {20, 10}, {40, 10}};
    struct Case
    {
        Span span;
        int first, last;
    };
    for (Case const& c : {Case{{10, 10}, -1, -1}, Case{{9, 2}, 0, 0}, Case{{5, 40}, 0, 2}, Case{{25, 20}, 1, 2},
                          Case{{50, 5}, -1, -1}}) {
        int first = 7;
        int last = 7;
        EXPECT_EQ(SpanLayout::FindIntersection(spans, c.span, first, last), c.first != -1);
        EXPECT_EQ(first, c.first) << c.span.start << "+" << c.span.length;
        EXPECT_EQ(last, c.last) << c.span.start << "+" << c.span.length;
    }
}

TEST(SE_SpanLayout, SpansPushedBelowZeroComeBackToStartThere)
{
    Spans spans{{0, 10}, {12, 5}, {30, 10}};
    EXPECT_EQ(SpanLayout::PlaceSpansBefore(spans.begin(), spans.begin() + 2, 14), 15);
    EXPECT_EQ(spans, (Spans{{0, 10}, {10, 5}, {30, 10}}));
    EXPECT_EQ(SpanLayout::PlaceSpansBefore(spans.begin(), spans.begin() + 2, 40), 40);
    EXPECT_EQ(SpanLayout::PlaceSpansAfter(spans.begin(), spans.end(), 8), 8);
    EXPECT_EQ(spans, (Spans{{8, 10}, {18, 5}, {30, 10}}));
}

class SE_SoundLevelDragTest : public SoundEditorFixture
{
protected:
    SE_SoundLevelDragTest()
    {
        AddClip("sine4.wav", 0, 10, 0, 1);
        AddClip("sine4.wav", 20, 30, 0, 1);
        AddClip("sine4.wav", 40, 50, 0, 1);
        m_model.SetSelection(2);
        m_model.SetRange(1, 2);
        m_changes.Take();
    }
    std::vector<std::pair<long, long>> Shown(SE_SoundLevelDragOperation const& drag) const
    {
        std::vector<std::pair<long, long>> frames;
        for (long i = 0; i < static_cast<long>(m_model.GetNbOfBuffer()); ++i) {
            long start = 0;
            long stop = 0;
            drag.GetStartAndStopFrame(i, start, stop);
            frames.emplace_back(start, stop);
        }
        return frames;
    }
    std::vector<std::pair<long, long>> Frames() const
    {
        std::vector<std::pair<long, long>> frames;
        for (long i = 0; i < static_cast<long>(m_model.GetNbOfBuffer()); ++i)
            frames.emplace_back(m_model.GetStartFrame(i), m_model.GetStopFrame(i));
        return frames;
    }
    using Frames_t = std::vector<std::pair<long, long>>;
};

TEST_F(SE_SoundLevelDragTest, DraggingAClipPushesItsNeighboursAsideAndOnlyTheReleaseWrites)
{
    // The third clip, taken 3 frames into it, dragged so that it starts at 15: the second makes way.
    SE_SoundLevelDragClip drag(&m_model, 2, 43);
    drag.MouseDragged(18);
    EXPECT_EQ(Shown(drag), (Frames_t{{0, 10}, {25, 35}, {15, 25}}));
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {20, 30}, {40, 50}}));
    EXPECT_TRUE(m_changes.Take().empty());
    drag.MouseUp();
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {15, 25}, {25, 35}}));
    EXPECT_EQ(m_model.GetSelection(), 1);
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eSelection, SE_UpdateData::eClipFrames}));
}

TEST_F(SE_SoundLevelDragTest, EachMovementStartsAgainFromTheModel)
{
    SE_SoundLevelDragClip drag(&m_model, 2, 40);
    drag.MouseDragged(15);
    drag.MouseDragged(-8); // a start below 0 is raised to 0: the first clip makes way
    EXPECT_EQ(Shown(drag), (Frames_t{{10, 20}, {20, 30}, {0, 10}}));
    drag.MouseDragged(60); // free space: nobody else moves
    EXPECT_EQ(Shown(drag), (Frames_t{{0, 10}, {20, 30}, {60, 70}}));
    drag.MouseUp();
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {20, 30}, {60, 70}}));
}

TEST_F(SE_SoundLevelDragTest, ReleasingWhereTheDragBeganMovesNothing)
{
    SE_SoundLevelDragClip drag(&m_model, 1, 25);
    drag.MouseDragged(27);
    drag.MouseDragged(25);
    drag.MouseUp();
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {20, 30}, {40, 50}}));
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDragTest, EdgeDragsReportTheClampedFrameAndWriteIt)
{
    SE_SoundLevelDragStartFrame start(&m_model, 1, 20);
    start.MouseDragged(3); // held at the first clip's stop
    EXPECT_EQ(Shown(start), (Frames_t{{0, 10}, {10, 30}, {40, 50}}));
    start.MouseDragged(45); // held one frame before its own stop
    EXPECT_EQ(Shown(start), (Frames_t{{0, 10}, {29, 30}, {40, 50}}));
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {20, 30}, {40, 50}}));
    start.MouseUp();
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {29, 30}, {40, 50}}));
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eClipFrames});

    SE_SoundLevelDragStopFrame stop(&m_model, 0, 10);
    stop.MouseDragged(100); // held at the next clip's start
    EXPECT_EQ(Shown(stop), (Frames_t{{0, 29}, {29, 30}, {40, 50}}));
    stop.MouseUp();
    EXPECT_EQ(Frames(), (Frames_t{{0, 29}, {29, 30}, {40, 50}}));
}

TEST_F(SE_SoundLevelDragTest, ADragDroppedWithoutReleaseLeavesTheModel)
{
    {
        SE_SoundLevelDragClip drag(&m_model, 0, 5);
        drag.MouseDragged(30);
    }
    EXPECT_EQ(Frames(), (Frames_t{{0, 10}, {20, 30}, {40, 50}}));
    EXPECT_TRUE(m_changes.Take().empty());
}

} // namespace
} // namespace SoundEditorTest
