#pragma once

#include "app/timeline/TL_Timeline.h"
#include "app/timeline/TL_WebQuenLayerList.h"
#include "app/timeline/toolkit/TL_DDDragObjectTypes.h"
#include "document/planning/SPO_SettingsObserverInterface.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"

#include <functional>
#include <memory>

class MMX_AudioOutput;
class MMX_SoundPlayer;
class AS_SoundCol;

class AS_CellIteratorObservable;
class CAnimationSetObj;
class CDopeSheetObj;
class DT_ScenePlanningToolManagerInterface;
class SPO_SettingsMgr;

// The timeline of the open project: the timeline frame over its own layer list, following the project's scene
// changes, the application's current frame and selection, and the playback range kept in the scene-planning
// settings.
class TL_WebQuenTimeline : public TL_Timeline,
                           public AS_CellIteratorObserverInterface,
                           public AS_DopeSheetObserverInterface,
                           public SPO_SettingsObserverInterface
{
public:
    explicit TL_WebQuenTimeline(TL_SplitterWindowImplementation* implementation);
    TL_WebQuenTimeline(const TL_WebQuenTimeline&) = delete;
    TL_WebQuenTimeline& operator=(const TL_WebQuenTimeline&) = delete;
    // Leaves every observable it joined, so none calls a window that is gone.
    ~TL_WebQuenTimeline() override;

    // A null project disconnects; the project already connected changes nothing.
    void ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator, SPO_SettingsMgr* settings);
    TL_WebQuenLayerList* GetInternalLayerList() { return &m_internalLayerList; }
    int GetFrameRate() const;

    void SetPlaybackStartFrame(int frame, bool redraw) override;
    void SetPlaybackEndFrame(int frame, bool redraw) override;
    void SetPlaybackFreeRange(bool free, bool redraw) override;
    void AdjustPlaybackRange(bool redraw) override;
    void SetCurrentFrame(int frame, bool redraw) override;

    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override;
    void OnUpdateSPSettings(const SPO_SettingsUpdateData& data) override;
    // The list's keyframe commands ask the manager which functions its chosen tool edits.
    void SetSPToolManager(DT_ScenePlanningToolManagerInterface* manager)
    {
        m_toolManager = manager;
        m_internalLayerList.SetSPToolManager(manager);
    }
    // The scene mode changed: the rows, selection and sound are taken anew from the current scene.
    void OnSceneModeSwitch();
    // The payload kinds the three panes accept on a drop.
    static TL_DDDragObjectTypes AcceptedDragObjectTypes();
    DT_ScenePlanningToolManagerInterface* GetSPToolManager() const { return m_toolManager; }

    void StartDragCurrentFrame() override;
    void StopDragCurrentFrame() override;

    // The scene's sound while interactive playback runs (off at start), and while the current-frame marker is
    // dragged (on at start; it needs the playback option too).
    void OnSoundPlayback() { m_soundPlayback = !m_soundPlayback; }
    void OnSoundScrubbing() { m_soundScrubbing = !m_soundScrubbing; }
    bool GetSoundPlayback() const { return m_soundPlayback; }
    bool GetSoundScrubbing() const { return m_soundScrubbing; }
    // The sound is prepared here and starts at the first frame playback shows, playing to the end of the playback
    // range; a jump back (a loop) starts it again from the frame shown.
    void OnPlayForward();
    // Backward playback is silent.
    void OnPlayBackward() {}
    void OnStopPlayback();
    // After every change of the current frame: drives the playback and the scrub players.
    void FrameChange();
    void UpdateScrubPlayer();
    void InvalidateScrubPlayer(bool rebuild);
    // The frame the playback's sound has reached, which interactive playback shows so that picture and sound stay
    // together: the end of the playback range + 1 once the sound has played out, -1 while no sound plays.
    int PlaybackSoundFrame() const;
    bool HasPlaybackPlayer() const { return m_playbackPlayer != nullptr; }
    bool IsPlaybackPending() const { return m_playbackPending; }
    bool HasScrubPlayer() const { return m_scrubPlayer != nullptr; }
    // Where the players play; without one, the output the application installed.
    using OutputMaker = std::function<std::unique_ptr<MMX_AudioOutput>()>;
    void SetOutputMaker(OutputMaker maker) { m_outputMaker = std::move(maker); }

    // Whether a scene change keeps the selection by level id (otherwise it is taken anew).
    static bool KeepsSelection(const AS_DopeSheetUpdateData& data, const CDopeSheetObj* currentScene);

private:
    void DetachObservers();
    void ScrollViewsToTop();
    int CurrentFrame() const;
    // The current scene's sound; false when it has none.
    bool CollectSound(AS_SoundCol& column) const;
    std::unique_ptr<MMX_AudioOutput> MakeOutput() const;
    // The playback's sound from the frame to the end of the playback range.
    void StartPlaybackSound(int frame);
    int PlaybackStopFrame() const;

    // Declared after the frame's panes, so it goes first and never calls them once they are gone.
    TL_WebQuenLayerList m_internalLayerList;
    CAnimationSetObj* m_animationSet = nullptr;
    AS_CellIteratorObservable* m_cellIteratorObservable = nullptr;
    SPO_SettingsMgr* m_settingsMgr = nullptr;
    DT_ScenePlanningToolManagerInterface* m_toolManager = nullptr;
    bool m_soundPlayback = false;
    bool m_soundScrubbing = true;
    bool m_playbackPending = false;
    bool m_scrubbingDrag = false;
    std::unique_ptr<MMX_SoundPlayer> m_playbackPlayer;
    std::unique_ptr<MMX_SoundPlayer> m_scrubPlayer;
    // The scene's sound while playback runs; each start of its player mixes it anew.
    std::unique_ptr<AS_SoundCol> m_playbackColumn;
    int m_playbackStartFrame = 0;
    int m_playbackStopFrame = 0;
    int m_playbackShownFrame = 0;
    OutputMaker m_outputMaker;
};
