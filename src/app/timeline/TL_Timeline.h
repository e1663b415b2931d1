#pragma once

#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_Listener.h"
#include "app/timeline/toolkit/TL_SplitterWindow.h"

class TL_LayerList;

// The timeline window: the layers pane, an extra tracks pane shown only while the user splits the track area, and
// the tracks pane, in splitter columns 0, 1 and 2. It keeps the three panes at one vertical scroll position and the
// two tracks panes at one current frame and playback range. Changes made in a pane go through the virtual setters,
// which the scene binding replaces to carry them into the scene first.
class TL_Timeline : public TL_SplitterWindow, public TL_Listener
{
public:
    explicit TL_Timeline(TL_SplitterWindowImplementation* implementation);
    ~TL_Timeline() override = default;

    void OnNotified(TL_Notifier* notifier, int code) override;
    virtual void SetPlaybackStartFrame(int frame, bool redraw);
    virtual void SetPlaybackEndFrame(int frame, bool redraw);
    virtual void SetPlaybackFreeRange(bool free, bool redraw);
    // After the range's free state changed, and when the list changed while the range is fitted.
    virtual void AdjustPlaybackRange(bool redraw) = 0;
    virtual void SetCurrentFrame(int frame, bool);
    // The current-frame marker was pressed and released.
    virtual void StartDragCurrentFrame() {}
    virtual void StopDragCurrentFrame() {}

    void SetLayerList(TL_LayerList* list);
    TL_LayerList* GetLayerList() const { return m_layerList; }
    TL_LayersView& GetLayersView() { return m_layersView; }
    TL_TracksView& GetTracksView() { return m_tracksView; }
    TL_TracksView& GetExtraTracksView() { return m_extraTracksView; }
    bool IsExtraViewShown() const { return m_extraViewShown; }
    void Update();
    void UpdateForContentSize();

private:
    void RepaintPanes(bool layers, bool tracks);
    void OnLayersViewChanged();
    void OnTracksViewChanged(int code);
    void OnExtraTracksViewChanged(int code);

    TL_LayersView m_layersView;
    TL_TracksView m_tracksView;
    TL_TracksView m_extraTracksView;
    bool m_extraViewShown = false;
    TL_LayerList* m_layerList = nullptr;
};
