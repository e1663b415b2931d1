#pragma once

#include "app/timeline/TL_DragSelector.h"
#include "app/timeline/TL_RangeBar.h"
#include "app/timeline/TL_Ruler.h"
#include "app/timeline/toolkit/TL_Listener.h"

class TL_TimelineMapper;

// The ruler strip of the tracks view: the playback range bar, the frame ruler and the current-frame marker stacked
// on one strip, in that order of drawing. It routes the mouse to them, turns the cells they report into frames
// through the mapper and passes their codes on: 2 the marker moved, 9898 and 9899 its drag started and ended, 0 the
// playback range changed.
class TL_TimelineRuler : public TL_GenericVisualControl, public TL_Listener
{
public:
    // The strip is this many cells wide at every cell width.
    static constexpr int kCellCount = 100;

    explicit TL_TimelineRuler(TL_VisualControl* parent);

    void SetBasicWindow(TL_BasicWindow* window) override;
    // The children take the same size; the marker's last cell follows the width.
    void SetSize(int width, int height) override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    // The range bar where only its handle is under the point; the marker everywhere else.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier* notifier, int code) override;

    // Not owned: the tracks view keeps it.
    void SetMapper(TL_TimelineMapper* mapper);
    int GetCellWidth() const { return m_ruler.GetCellWidth(); }
    // Resizes the strip to the cells and applies the stored frames again. At least 1 pixel.
    void SetCellWidth(int cellWidth);
    // The width that shows the marker and both ends of the range.
    int GetMinimalWidth() const;

    void SetCurrentFrame(int frame, bool redraw);
    int GetCurrentFrame() const { return m_currentFrame; }
    void SetStartFrameRange(int frame);
    void SetEndFrameRange(int frame);
    int GetStartFrameRange() const { return m_startFrame; }
    int GetEndFrameRange() const { return m_endFrame; }
    // The first frame after the content: from there on the range bar is darker.
    void SetLastFrame(int frame);
    int GetLastFrame() const { return m_lastFrame; }
    bool IsPlaybackRangeFree() const { return !m_rangeBar.IsLocked(); }
    void SetPlaybackRangeFree(bool free) { m_rangeBar.SetLocked(!free); }

    TL_Ruler& GetRuler() { return m_ruler; }
    TL_CurrentFrameSelector& GetMarker() { return m_marker; }
    TL_RangeBar& GetRangeBar() { return m_rangeBar; }

private:
    int CellOfFrame(int frame) const;
    int FrameOfCell(int cell) const;

    TL_Ruler m_ruler;
    TL_CurrentFrameSelector m_marker;
    TL_RangeBar m_rangeBar;
    int m_currentFrame = 0;
    int m_startFrame = 0;
    int m_endFrame = 0;
    int m_lastFrame = 0;
};
