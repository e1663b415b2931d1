/*
 * Drags time windows, clip edges and envelope points with mouse positions computed from times, and
 * compares the preview a drag holds with the model it will change. A drag is built at the press,
 * updates its preview in MouseDragged and writes to the model in MouseUp, so the tests read the
 * model before and after the release. The recorded changes show which kind of notice a release
 * sent, or that it sent none.
 */
#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_SoundBufferDragOperation.h"
#include "app/soundeditor/SE_SoundLevelDlgData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SoundEditorTest {
namespace {

using Bits = std::vector<std::uint32_t>;
using DragType = SE_SoundBufferDragStartStopTime::Drag_Type;

// At full zoom a second is 960 pixels of the wave view, a frame 40.
int SE_SoundBufferDragTest_X(float seconds)
{
    // Rounded, since a float product that fell just short of a whole number would lose a pixel
    // when truncated. 1.5 s gives 1440 and -0.3 s gives -288.
    return static_cast<int>(std::lround(seconds * 960.0f));
}

class SE_SoundBufferDragTest : public SoundEditorFixture
{
protected:
    // Clip 0 plays 1.0 .. 2.5 s of a 4-s sound over frames 0..36; clip 1 starts at frame 60.
    SE_SoundBufferDragTest()
    {
        // The 36 frames match the 1.5 s played: 960 / 40 makes 24 frames a second.
        AddClip("sine4.wav", 0, 36, 1.0f, 2.5f);
        AddClip("sine4.wav", 60, 80, 0, 1);
        m_model.SetSelection(0);
        m_model.SetRange(1, 2);
        // Setting up the model may record changes too; they are dropped here so that a later Take
        // shows what the drag caused.
        m_changes.Take();
    }
    static UT_Point At(float seconds, int y = 0) { return UT_Point(SE_SoundBufferDragTest_X(seconds), y); }
};

TEST_F(SE_SoundBufferDragTest, AWindowDraggedPastEitherEndOfTheSoundStopsThere)
{
    SE_SoundBufferDragStartStopTime drag(&m_model, 0, At(1.0f), DragType::eWindow);
    // The mouse moved 1.3 s left, which would start the window at -0.3 s; it is held at 0 and
    // keeps its length of 1.5 s.
    drag.MouseDragged(At(-0.3f));
    EXPECT_FLOAT_EQ(drag.GetCurrentStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(drag.GetCurrentStopTime(), 1.5f);
    drag.MouseDragged(At(2.7f)); // would end at 4.2 s
    EXPECT_FLOAT_EQ(drag.GetCurrentStartTime(), 2.5f);
    EXPECT_FLOAT_EQ(drag.GetCurrentStopTime(), 4.0f);
    EXPECT_FLOAT_EQ(m_model.GetStartTime(0), 1.0f);
    EXPECT_TRUE(m_changes.Take().empty());
    drag.MouseUp();
    EXPECT_FLOAT_EQ(m_model.GetStartTime(0), 2.5f);
    EXPECT_FLOAT_EQ(m_model.GetStopTime(0), 4.0f);
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eTimeWindow});
}

TEST_F(SE_SoundBufferDragTest, AStartOrStopDragIsDecidedByTheFirstMovementForGood)
{
    struct Case
    {
        float first;
        DragType want;
        float wantStart, wantStop;
    };
    // Each case moves the mouse first, then back to 0.2 s left of the press.
    for (Case const& c :
         {Case{0.25f, DragType::eStopTime, 1.0f, 2.3f}, Case{-0.25f, DragType::eStartTime, 0.8f, 2.5f}}) {
        SE_SoundBufferDragStartStopTime drag(&m_model, 0, At(1.5f), DragType::eStartOrStopTime);
        drag.MouseDragged(At(1.5f));
        EXPECT_EQ(drag.GetDragType(), DragType::eStartOrStopTime);
        drag.MouseDragged(At(1.5f + c.first));
        EXPECT_EQ(drag.GetDragType(), c.want);
        // This is 0.2 s left of the press in both cases, so the stop goes from 2.5 to 2.3 or the
        // start from 1.0 to 0.8. The first case now moves against its first direction and must
        // still drag the stop.
        drag.MouseDragged(At(1.3f));
        EXPECT_EQ(drag.GetDragType(), c.want);
        EXPECT_NEAR(drag.GetCurrentStartTime(), c.wantStart, 1e-3) << c.first;
        EXPECT_NEAR(drag.GetCurrentStopTime(), c.wantStop, 1e-3) << c.first;
    }
}

TEST_F(SE_SoundBufferDragTest, EdgeTimeDragsUseTheModelsClamps)
{
    SE_SoundBufferDragStartStopTime start(&m_model, 0, At(1.0f), DragType::eStartTime);
    start.MouseDragged(At(-1.0f));
    EXPECT_EQ(start.GetCurrentStartTime(), 0.0f);
    start.MouseDragged(At(3.0f)); // past the stop: refused, the model's start stands
    EXPECT_EQ(start.GetCurrentStartTime(), 1.0f);
    // The preview equals the model's start again, so the release has nothing to report.
    start.MouseUp();
    EXPECT_TRUE(m_changes.Take().empty());

    SE_SoundBufferDragStartStopTime stop(&m_model, 0, At(2.5f), DragType::eStopTime);
    stop.MouseDragged(At(9.0f));
    EXPECT_FLOAT_EQ(stop.GetCurrentStopTime(), 4.0f);
    EXPECT_FLOAT_EQ(stop.GetCurrentStartTime(), 1.0f);
    stop.MouseUp();
    EXPECT_FLOAT_EQ(m_model.GetStopTime(0), 4.0f);
}

TEST_F(SE_SoundBufferDragTest, TheStopFrameFollowsTheMouseUpToTheNextClip)
{
    SE_SoundBufferDragStopFrame drag(&m_model, 0);
    EXPECT_EQ(drag.GetCurrentStopFrame(), 36);
    // The mouse counts from half a frame to its right: 1470 + 20 px is 13.25 frames after the start time.
    drag.MouseDragged(UT_Point(1470, 0));
    // The start time 1.0 s lies at pixel 960: (1470 + 20 - 960) / 40 = 13.25, cut down to 13.
    EXPECT_EQ(drag.GetCurrentStopFrame(), 13);
    drag.MouseDragged(At(9.0f));
    EXPECT_EQ(drag.GetCurrentStopFrame(), 60);
    // Left of the clip's start the count would be negative; the stop is held at 1 so that one
    // frame is left.
    drag.MouseDragged(At(0.0f));
    EXPECT_EQ(drag.GetCurrentStopFrame(), 1);
    EXPECT_EQ(m_model.GetStopFrame(0), 36);
    drag.MouseDragged(UT_Point(1470, 0));
    drag.MouseUp();
    EXPECT_EQ(m_model.GetStopFrame(0), 13);
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eClipFrames});
}

class SE_EnvelopeDragTest : public SE_SoundBufferDragTest
{
protected:
    // The loops rectangle: rows 100 to 200, the left channel's band 100..146, the right one's 154..200.
    static constexpr UT_Rect s_loops{0, 100, 4000, 200};

    MMX_EnvelopeDesc Envelope() const
    {
        MMX_EnvelopeDesc envelope;
        m_model.GetEnvelope(0, envelope);
        return envelope;
    }
};

TEST_F(SE_EnvelopeDragTest, APointIsAddedAtThePressAndTakesTheLevelOfItsBand)
{
    struct Case
    {
        bool left;
        int y;
        float wantLeft, wantRight;
    };
    // A band's top row is level 1 and its bottom row 0: for row 123 in the left band, (146 - 123)
    // / 46 = 0.5. Row 230 lies below the right band and is held at 0. The other channel keeps 1.
    for (Case const& c : {Case{true, 100, 1, 1}, Case{true, 146, 0, 1}, Case{true, 123, 0.5f, 1},
                          Case{false, 154, 1, 1}, Case{false, 200, 1, 0}, Case{false, 230, 1, 0}}) {
        // 1.5 s into the sound is 0.5 s into the clip.
        SE_SoundBufferDragEnvelopePoint drag(&m_model, 0, At(1.5f, 150), -1, c.left, s_loops);
        // The index -1 passed in asks for a new point. No case is released, so the envelope is
        // still empty for the next one and the new point gets index 0.
        ASSERT_EQ(drag.GetPointIndex(), 0);
        drag.MouseDragged(At(1.75f, c.y));
        MMX_EnvelopeDesc shown;
        ASSERT_TRUE(drag.GetCurrentEnvelope(shown));
        ASSERT_EQ(shown.m_points.size(), 1u);
        EXPECT_FLOAT_EQ(shown.m_points[0].m_time, 0.75f);
        EXPECT_FLOAT_EQ(shown.m_points[0].m_left, c.wantLeft) << c.y;
        EXPECT_FLOAT_EQ(shown.m_points[0].m_right, c.wantRight) << c.y;
        EXPECT_TRUE(Envelope().m_points.empty());
    }
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_EnvelopeDragTest, APointTakenFarFromTheRectangleIsRemovedAndComesBackWithTheMouse)
{
    MMX_EnvelopeDesc envelope;
    envelope.m_points = {{0.25f, 1, 1}, {0.5f, 0.5f, 0.5f}};
    m_model.SetEnvelope(0, envelope);
    m_changes.Take();

    SE_SoundBufferDragEnvelopePoint drag(&m_model, 0, At(1.5f, 120), 1, true, s_loops);
    drag.MouseDragged(At(1.5f, 59)); // 41 pixels above
    MMX_EnvelopeDesc shown;
    drag.GetCurrentEnvelope(shown);
    EXPECT_EQ(shown.m_points, (std::vector<MMX_EnvelopeDesc::TimeAndLevels>{{0.25f, 1, 1}}));
    drag.MouseDragged(At(1.5f, 60)); // 40 pixels above: still held, at the top of the band
    drag.GetCurrentEnvelope(shown);
    ASSERT_EQ(shown.m_points.size(), 2u);
    EXPECT_EQ(shown.m_points[1].m_left, 1.0f);
    drag.MouseDragged(At(1.5f, 241)); // 41 pixels below
    drag.GetCurrentEnvelope(shown);
    EXPECT_EQ(shown.m_points.size(), 1u);
    drag.MouseDragged(At(1.5f, 59));
    EXPECT_EQ(Envelope().m_points, envelope.m_points);
    // Released while the point is off, so the removal reaches the model's envelope.
    drag.MouseUp();
    EXPECT_EQ(Envelope().m_points, (std::vector<MMX_EnvelopeDesc::TimeAndLevels>{{0.25f, 1, 1}}));
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eEnvelope});
}

TEST_F(SE_EnvelopeDragTest, AClickOnAFullEnvelopeChangesNothing)
{
    MMX_EnvelopeDesc envelope;
    for (int i = 0; i < 8; ++i)
        envelope.m_points.push_back({0.1f * static_cast<float>(i), 1, 1});
    m_model.SetEnvelope(0, envelope);
    m_changes.Take();
    // Eight points fill the envelope, so the press 0.95 s into the clip adds none: the index stays
    // -1, and the move and release have no point to act on.
    SE_SoundBufferDragEnvelopePoint drag(&m_model, 0, At(1.95f, 120), -1, true, s_loops);
    EXPECT_EQ(drag.GetPointIndex(), -1);
    drag.MouseDragged(At(1.9f, 146));
    drag.MouseUp();
    EXPECT_EQ(Envelope().m_points, envelope.m_points);
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_EnvelopeDragTest, ADragDroppedWithoutReleaseLeavesTheClip)
{
    {
        SE_SoundBufferDragEnvelopePoint drag(&m_model, 0, At(1.5f, 120), -1, true, s_loops);
        drag.MouseDragged(At(1.7f, 140));
    }
    // The drag was destroyed at the end of the block without a MouseUp, and its preview must have
    // gone with it.
    EXPECT_TRUE(Envelope().m_points.empty());
    EXPECT_TRUE(m_changes.Take().empty());
}

} // namespace
} // namespace SoundEditorTest
