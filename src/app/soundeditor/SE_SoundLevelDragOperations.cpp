/*
 * Turns mouse movement on the level strip into provisional clip frames and hands the outcome to
 * the model on release. The two edge drags keep one number and let the model's clamping functions
 * decide it, while the whole-clip drag keeps a span list that it rebuilds and arranges at each
 * movement. In each drag GetStartAndStopFrame and MouseUp work from the same provisional state.
 */
#include "app/soundeditor/SE_SoundLevelDragOperations.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"

#include <map>

namespace {

void SE_SoundLevelDragOperations_ModelFrames(SE_SoundLevelDlgData const& model, long clip, long& start, long& stop)
{
    start = model.GetStartFrame(clip);
    stop = model.GetStopFrame(clip);
}

} // namespace

SE_SoundLevelDragStartFrame::SE_SoundLevelDragStartFrame(SE_SoundLevelDlgData* model, long clip, long frame)
    : SE_SoundLevelDragOperation(model, clip, frame), m_currentStart(frame)
{
}

void SE_SoundLevelDragStartFrame::MouseDragged(long frame)
{
    m_currentStart = m_model->ClipStartFrame(static_cast<int>(m_clip), frame);
}

void SE_SoundLevelDragStartFrame::MouseUp()
{
    m_model->SetStartFrame(static_cast<int>(m_clip), m_currentStart);
}

void SE_SoundLevelDragStartFrame::GetStartAndStopFrame(long clip, long& start, long& stop) const
{
    SE_SoundLevelDragOperations_ModelFrames(*m_model, clip, start, stop);
    if (clip == m_clip)
        start = m_currentStart;
}

SE_SoundLevelDragStopFrame::SE_SoundLevelDragStopFrame(SE_SoundLevelDlgData* model, long clip, long frame)
    : SE_SoundLevelDragOperation(model, clip, frame), m_currentStop(frame)
{
}

void SE_SoundLevelDragStopFrame::MouseDragged(long frame)
{
    m_currentStop = m_model->ClipStopFrame(static_cast<int>(m_clip), frame);
}

void SE_SoundLevelDragStopFrame::MouseUp()
{
    m_model->SetStopFrame(static_cast<int>(m_clip), m_currentStop);
}

void SE_SoundLevelDragStopFrame::GetStartAndStopFrame(long clip, long& start, long& stop) const
{
    SE_SoundLevelDragOperations_ModelFrames(*m_model, clip, start, stop);
    if (clip == m_clip)
        stop = m_currentStop;
}

SE_SoundLevelDragClip::SE_SoundLevelDragClip(SE_SoundLevelDlgData* model, long clip, long frame)
    : SE_SoundLevelDragOperation(model, clip, frame), m_grabOffset(frame - model->GetStartFrame(clip))
{
    // Fills the spans at once, so that GetStartAndStopFrame can answer before the first movement.
    InitSpanList(model->GetStartFrame(clip));
}

void SE_SoundLevelDragClip::InitSpanList(long start)
{
    long const count = static_cast<long>(m_model->GetNbOfBuffer());
    m_spans.clear();
    m_spans.reserve(static_cast<std::size_t>(count));
    for (long k = 0; k < count; ++k) {
        long clipStart = 0;
        long clipStop = 0;
        SE_SoundLevelDragOperations_ModelFrames(*m_model, k, clipStart, clipStop);
        SpanLayout::Span const span{static_cast<std::int32_t>(clipStart),
                                    static_cast<std::int32_t>(clipStop - clipStart)};
        if (k == m_clip)
            m_span = {static_cast<std::int32_t>(start), span.length};
        else
            m_spans.push_back(span);
    }
}

void SE_SoundLevelDragClip::MouseDragged(long frame)
{
    // The offset keeps the gripped point under the mouse: a clip starting at 10 and gripped at 14
    // has offset 4, so frame 20 puts its start at 16. Starting again from the model's frames lets
    // pushed clips return when the mouse moves back.
    InitSpanList(frame - m_grabOffset);
    if (m_span.start < 0)
        m_span.start = 0;
    SpanLayout::ArrangeSpan(m_spans, m_span);
}

void SE_SoundLevelDragClip::MouseUp()
{
    std::map<int, long> moves;
    long const count = static_cast<long>(m_model->GetNbOfBuffer());
    for (long k = 0; k < count; ++k) {
        long start = 0;
        long stop = 0;
        GetStartAndStopFrame(k, start, stop);
        // Only clips whose provisional start differs from the model's go into the map; the others
        // are not submitted.
        if (start != m_model->GetStartFrame(k))
            moves[static_cast<int>(k)] = start;
    }
    m_model->MoveSounds(moves);
}

void SE_SoundLevelDragClip::GetStartAndStopFrame(long clip, long& start, long& stop) const
{
    // m_spans leaves out the dragged clip, so later indexes shift down by one: with clip 2
    // dragged, clip 3 is at m_spans[2].
    SpanLayout::Span const& span =
        clip == m_clip ? m_span : m_spans.at(static_cast<std::size_t>(clip > m_clip ? clip - 1 : clip));
    start = span.start;
    stop = span.End();
}
