#pragma once

#include "app/soundeditor/SE_SoundLevelDragOperation.h"
#include "app/soundeditor/SpanLayout.h"

#include <vector>

// Drags the first frame of a clip, held between its neighbours.
class SE_SoundLevelDragStartFrame : public SE_SoundLevelDragOperation
{
public:
    SE_SoundLevelDragStartFrame(SE_SoundLevelDlgData* model, long clip, long frame);

    void MouseDragged(long frame) override;
    void MouseUp() override;
    void GetStartAndStopFrame(long clip, long& start, long& stop) const override;

private:
    long m_currentStart;
};

// Drags the stop frame of a clip, held between its neighbours.
class SE_SoundLevelDragStopFrame : public SE_SoundLevelDragOperation
{
public:
    SE_SoundLevelDragStopFrame(SE_SoundLevelDlgData* model, long clip, long frame);

    void MouseDragged(long frame) override;
    void MouseUp() override;
    void GetStartAndStopFrame(long clip, long& start, long& stop) const override;

private:
    long m_currentStop;
};

// Moves a whole clip; the clips it runs into make way for it.
class SE_SoundLevelDragClip : public SE_SoundLevelDragOperation
{
public:
    SE_SoundLevelDragClip(SE_SoundLevelDlgData* model, long clip, long frame);

    void MouseDragged(long frame) override;
    void MouseUp() override;
    void GetStartAndStopFrame(long clip, long& start, long& stop) const override;

    // The other clips' spans as the model has them, and the dragged clip's span at `start`.
    void InitSpanList(long start);

private:
    // Where the mouse took hold of the clip, in frames from its start.
    long m_grabOffset;
    std::vector<SpanLayout::Span> m_spans;
    SpanLayout::Span m_span;
};
