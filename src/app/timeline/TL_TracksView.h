#pragma once

#include "app/timeline/TL_PortionVisualControl.h"
#include "app/timeline/TL_ScrollVisualControl.h"
#include "app/timeline/TL_TimelineBars.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/TL_TimelineRuler.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_ImageButton.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "app/timeline/toolkit/TL_Notifier.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"

#include <memory>

class TL_LayerList;

// The right-hand pane of the timeline: the frame ruler with the playback range and the current-frame marker on top,
// the scrolled track area below with the time-scale bar in its corner, and, for the main pane, the button that
// splits the track area. It keeps the ruler, the track area and the scroll position in step and tells its
// listeners (the timeline frame) of every change: code 1 before each paint, code 0 after a change, and the ruler's
// own codes as they come.
class TL_TracksView : public TL_BasicWindow, public TL_Notifier, public TL_Listener
{
public:
    explicit TL_TracksView(bool withSplitButton);
    ~TL_TracksView() override;

    using TL_BasicWindow::SetImplementation;
    virtual void SetImplementation(TL_BasicWindowImplementation* implementation);
    void OnSizeChanged() override;
    void OnPaint(TL_GraphicToolbox* toolbox, const UT_Rect& rect) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    void OnExternalDrop(unsigned long dropKinds) override;
    void FillMenu(TL_Menu& menu, int x, int y) override;
    void ExecuteMenuCommand(int id) override;
    void OnNotified(TL_Notifier* notifier, int code) override;

    void SetLayerList(TL_LayerList* list);
    void SetCurrentFrame(int frame, bool refresh);
    int GetCurrentFrame() const { return m_ruler.GetCurrentFrame(); }
    int GetStartFrameRange() const { return m_ruler.GetStartFrameRange(); }
    int GetEndFrameRange() const { return m_ruler.GetEndFrameRange(); }
    bool IsPlaybackRangeFree() const { return m_ruler.IsPlaybackRangeFree(); }
    void SetStartFrameRange(int frame, bool refresh);
    void SetEndFrameRange(int frame, bool refresh);
    void SetPlaybackRangeFree(bool free, bool refresh);
    void SetYScrollPosition(int y, bool refresh);
    int GetYScrollPosition() { return m_scroll.GetYScrollPosition(); }
    bool GetExtraTracksViewButtonState() const { return m_splitButton && m_splitButton->GetState(); }
    int GetNumberOfScaleSteps() const { return m_timeBar.GetNumberOfSteps(); }
    // 1 when the track area had to change its width.
    int UpdateControlsWidth();

    // The commands of the pane's menu.
    void ChangeCurrentFrame();
    void ChangePlaybackStartFrame();
    void ChangePlaybackEndFrame();
    void PlaybackRangeAutomaticFit();
    void PlaybackRangeFree();

    TL_TimelineRuler& GetRuler() { return m_ruler; }
    TL_PortionVisualControl& GetRulerViewport() { return m_rulerViewport; }
    TL_TracksControl& GetTracksControl() { return m_tracksControl; }
    TL_ScrollVisualControl& GetScrollControl() { return m_scroll; }
    TL_TimelineBar& GetTimelineBar() { return m_timeBar; }
    TL_ImageButton* GetSplitButton() const { return m_splitButton.get(); }
    const TL_SimpleMenuItem& GetFitItem() const { return m_fitItem; }
    const TL_SimpleMenuItem& GetFreeItem() const { return m_freeItem; }

    static TL_Bitmap m_otherViewBitmap;
    static TL_Bitmap m_otherViewBitmapMask;

private:
    // One cell past what fills the visible part, never wider than every frame the list can hold.
    int GetMaximumControlsWidth();
    void UpdateCellWidth();
    void OnScrolled();
    bool AskFrame(const char* caption, const char* label, int& frame);

    TL_TimelineMapper m_mapper;
    TL_TimelineRuler m_ruler;
    TL_PortionVisualControl m_rulerViewport;
    TL_TracksControl m_tracksControl;
    TL_ScrollVisualControl m_scroll;
    TL_TimelineBar m_timeBar;
    std::unique_ptr<TL_ImageButton> m_splitButton;
    TL_SimpleMenuItem m_changeCurrentFrameItem;
    TL_Menu m_playbackRangeMenu;
    TL_SimpleMenuItem m_fitItem;
    TL_SimpleMenuItem m_freeItem;
    TL_SimpleMenuItem m_changeStartItem;
    TL_SimpleMenuItem m_changeEndItem;
    TL_SimpleMenuItem m_waveformsItem;
    TL_SimpleMenuItem m_soundPlaybackItem;
    TL_SimpleMenuItem m_soundScrubbingItem;
    TL_LayerList* m_layerList = nullptr;
    int m_lastY = 0;
};
