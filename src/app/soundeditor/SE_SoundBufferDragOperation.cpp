/*
 * Turns mouse movements over the wave view into provisional values for one clip. Each operation
 * takes what it needs from the model when it is created, recalculates its own copy in MouseDragged
 * and hands that copy to the model in MouseUp. The GetCurrent getters let the strip draw the
 * provisional state in between; those an operation does not override read the model. The time,
 * frame and level sums depend on the model's zoom, so pixels become seconds through TimeAt or the
 * same division.
 */
#include "app/soundeditor/SE_SoundBufferDragOperation.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"

#include <algorithm>

float SE_SoundBufferDragOperation::GetCurrentStopTime() const
{
    return m_model->GetStopTime(m_clip);
}

float SE_SoundBufferDragOperation::GetCurrentStartTime() const
{
    return m_model->GetStartTime(m_clip);
}

long SE_SoundBufferDragOperation::GetCurrentStopFrame() const
{
    return m_model->GetStopFrame(m_clip);
}

bool SE_SoundBufferDragOperation::GetCurrentEnvelope(MMX_EnvelopeDesc& out) const
{
    return m_model->GetEnvelope(m_clip, out);
}

float SE_SoundBufferDragOperation::TimeAt(int x) const
{
    return static_cast<float>(x) / m_model->GetPixelPerSecond();
}

SE_SoundBufferDragStartStopTime::SE_SoundBufferDragStartStopTime(SE_SoundLevelDlgData* model, long clip,
                                                                 const UT_Point& press, Drag_Type type)
    : SE_SoundBufferDragOperation(model, clip), m_type(type), m_pressTime(TimeAt(press.x)),
      m_currentStart(model->GetStartTime(clip)), m_currentStop(model->GetStopTime(clip))
{
}

void SE_SoundBufferDragStartStopTime::MouseDragged(const UT_Point& point)
{
    // The movement is measured in seconds from the press, not from the previous mouse position. At
    // 12 pixels per second, a press at x 120 and a mouse at x 132 give 11 - 10 = 1 second.
    float const delta = TimeAt(point.x) - m_pressTime;
    // The first sideways movement settles the type for the rest of the drag; moving back past the
    // press does not switch to the other edge.
    if (m_type == eStartOrStopTime && delta != 0)
        m_type = delta < 0 ? eStartTime : eStopTime;
    // Both ends are reloaded so that the edge not being dragged keeps the model's value, and delta
    // is not added twice.
    m_currentStart = m_model->GetStartTime(m_clip);
    m_currentStop = m_model->GetStopTime(m_clip);
    switch (m_type) {
    case eStartTime:
        m_currentStart = m_model->ClipStartTime(m_clip, m_currentStart + delta);
        break;
    case eStopTime:
        m_currentStop = m_model->ClipStopTime(m_clip, m_currentStop + delta);
        break;
    // The window keeps its length at both ends of the sound. With a window of 2 to 5 in a sound of
    // 10 seconds, a delta of -3 gives 0 to 3 and a delta of 7 gives 7 to 10. When the duration is
    // not known, only the lower end is limited.
    case eWindow: {
        float const length = m_currentStop - m_currentStart;
        MMX_SoundData::SoundFormat format;
        bool const known = m_model->GetSoundFormat(m_clip, format);
        if (m_currentStart + delta < 0) {
            m_currentStart = 0;
            m_currentStop = length;
        } else if (known && m_currentStop + delta > format.duration) {
            m_currentStop = format.duration;
            m_currentStart = std::max(format.duration - length, 0.0f);
        } else {
            m_currentStart += delta;
            m_currentStop += delta;
        }
        break;
    }
    // Reached only while the mouse has not moved sideways, so the model's values stand.
    case eStartOrStopTime:
        break;
    }
}

void SE_SoundBufferDragStartStopTime::MouseUp()
{
    m_model->SetStartTimeStopTime(m_clip, m_currentStart, m_currentStop);
}

SE_SoundBufferDragStopFrame::SE_SoundBufferDragStopFrame(SE_SoundLevelDlgData* model, long clip)
    : SE_SoundBufferDragOperation(model, clip), m_currentStop(model->GetStopFrame(clip))
{
}

void SE_SoundBufferDragStopFrame::MouseDragged(const UT_Point& point)
{
    auto const rate = static_cast<float>(m_model->GetFrameRate());
    float const pixelsPerFrame = m_model->GetPixelPerFrame();
    // Half a frame is added because the cast to long below cuts off the fraction; together they
    // round to the nearest frame edge. With 20.25 pixels per frame, start frame 10 and start time
    // 0, x 50 gives frame 12 and x 51 gives frame 13.
    float const time = (static_cast<float>(point.x) + 0.5f * pixelsPerFrame) / m_model->GetPixelPerSecond();
    auto const frame =
        static_cast<long>(static_cast<float>(m_model->GetStartFrame(m_clip)) + rate * (time - GetCurrentStartTime()));
    m_currentStop = m_model->ClipStopFrame(static_cast<int>(m_clip), frame);
}

void SE_SoundBufferDragStopFrame::MouseUp()
{
    m_model->SetStopFrame(static_cast<int>(m_clip), m_currentStop);
}

SE_SoundBufferDragEnvelopePoint::SE_SoundBufferDragEnvelopePoint(SE_SoundLevelDlgData* model, long clip,
                                                                 const UT_Point& press, int pointIndex, bool left,
                                                                 const UT_Rect& loops)
    : SE_SoundBufferDragOperation(model, clip), m_left(left), m_pointIndex(pointIndex),
      m_pressTime(TimeAt(press.x) - model->GetStartTime(clip)), m_loops(loops)
{
    // The press time above counts from the clip's start time, since envelope points are timed from
    // the start of the window.
    model->GetEnvelope(clip, m_base);
    // AddPoint reports only success, so the new point's index is found by its exact time. If the
    // point could not be added, the index stays -1, and MouseDragged and MouseUp then do nothing.
    if (m_pointIndex == -1 && m_base.AddPoint(m_pressTime)) {
        auto const added =
            std::find_if(m_base.m_points.begin(), m_base.m_points.end(),
                         [this](MMX_EnvelopeDesc::TimeAndLevels const& p) { return p.m_time == m_pressTime; });
        m_pointIndex = added != m_base.m_points.end() ? static_cast<int>(added - m_base.m_points.begin()) : -1;
    }
    m_working = m_base;
}

void SE_SoundBufferDragEnvelopePoint::MouseDragged(const UT_Point& point)
{
    if (m_pointIndex == -1)
        return;
    // Starting from the base copy brings a removed point back and keeps its index valid for the
    // next movement.
    m_working = m_base;
    auto const index = static_cast<unsigned int>(m_pointIndex);
    if (point.y < m_loops.Top() - s_removeDistance || point.y > m_loops.Bottom() + s_removeDistance) {
        m_working.RemovePoint(index);
        return;
    }
    // Each channel has its own band, with 1 at the top and 0 at the bottom. For a rectangle from
    // 20 to 120 the centre is 70, the left band runs from 20 to 66 and the right from 74 to 120; y
    // 43 in the left band gives 1 - 23 / 46 = 0.5. The max keeps the divisor above zero in a very
    // low rectangle.
    int const centre = (m_loops.Top() + m_loops.Bottom()) / 2;
    int const bandTop = m_left ? m_loops.Top() : centre + s_bandGap;
    int const bandBottom = m_left ? centre - s_bandGap : m_loops.Bottom();
    float const level =
        1.0f - static_cast<float>(point.y - bandTop) / static_cast<float>(std::max(bandBottom - bandTop, 1));
    m_working.MovePoint(index, TimeAt(point.x) - m_model->GetStartTime(m_clip), level, m_left);
}

void SE_SoundBufferDragEnvelopePoint::MouseUp()
{
    // A point added by the press is in the working copy already, so it is written even if the
    // mouse did not move.
    if (m_pointIndex != -1)
        m_model->SetEnvelope(m_clip, m_working);
}

bool SE_SoundBufferDragEnvelopePoint::GetCurrentEnvelope(MMX_EnvelopeDesc& out) const
{
    out = m_working;
    return !out.m_points.empty();
}
