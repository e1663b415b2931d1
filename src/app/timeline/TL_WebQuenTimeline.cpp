/*
 * Keeps the timeline's ruler, rows and playback range in step with the scene, the shared current
 * cell and the playback settings, and plays the scene's sound along with the frames. It is
 * attached to these three as an observer, and changes run both ways: a setter updates the view
 * first and writes to the shared object only if the value differs, which stops a change from
 * echoing back. Playback sound is prepared by OnPlayForward, started by the next frame change and
 * dropped by OnStopPlayback. A second player, used while the current frame is dragged, is kept
 * between drags and rebuilt when the scene's sound may have changed.
 */
#include "app/timeline/TL_WebQuenTimeline.h"

#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/MMX_SoundTrackExporter.h"

#include <algorithm>

using TL_WebQuenTimelineData = AS_DopeSheetUpdateData;

TL_WebQuenTimeline::TL_WebQuenTimeline(TL_SplitterWindowImplementation* implementation) : TL_Timeline(implementation)
{
    // All three views get the same set, so a dragged object is accepted alike over layers, tracks
    // and extra tracks.
    TL_DDDragObjectTypes types = AcceptedDragObjectTypes();
    GetLayersView().SetDragObjectTypes(types);
    GetTracksView().SetDragObjectTypes(types);
    GetExtraTracksView().SetDragObjectTypes(types);
    SetLayerList(&m_internalLayerList);
}

TL_DDDragObjectTypes TL_WebQuenTimeline::AcceptedDragObjectTypes()
{
    TL_DDDragObjectTypes types;
    // Lists the addresses of the descriptors' static type objects: a new kind of draggable object
    // has to be added here before the views accept it.
    for (const DD_DragObjectType* type :
         {&DD_DragBitmapLevelDescriptor::s_pObjectType, &DD_DragVectorLevelDescriptor::s_pObjectType,
          &DD_DragCameraLevelDescriptor::s_pObjectType, &DD_DragPegLevelDescriptor::s_pObjectType,
          &DD_DragEffectLevelDescriptor::s_pObjectType, &DD_DragParamGroupLevelDescriptor::s_pObjectType,
          &DD_DragSoundLevelDescriptor::s_pObjectType, &DD_DragMediaLinkLevelDescriptor::s_pObjectType,
          &DD_DragTemplateFileDescriptor::s_pObjectType, &DD_DragSoundFileDescriptor::s_pObjectType,
          &DD_DragImageFileDescriptor::s_pObjectType, &DD_DragMovieFileDescriptor::s_pObjectType,
          &DD_DragLevelDescriptorList::s_pObjectType})
        types.AddObjectType(*type);
    return types;
}

void TL_WebQuenTimeline::OnSceneModeSwitch()
{
    CAnimationSetObj* project = m_internalLayerList.GetAnimationSet();
    if (!project)
        return;
    // Poses as a change of the current scene, so the switch runs through the same path as a real
    // one: rows, selection and solo mode are cleared and the views scroll to the top. The layer
    // list's own handler runs after that.
    AS_DopeSheetUpdateData data(TL_WebQuenTimelineData::kCurrentSceneChanged, TL_WebQuenTimelineData::kSceneCategory);
    data.m_dopeSheet = project->GetCurrentDopeSheet();
    OnUpdateDopeSheetObj(data);
    m_internalLayerList.OnSceneModeSwitch();
}

TL_WebQuenTimeline::~TL_WebQuenTimeline()
{
    // The players stop before the scene their tracks read from can go.
    m_playbackPlayer.reset();
    m_scrubPlayer.reset();
    // Covers the scene and the cell iterator only; the settings manager is detached separately,
    // here as in ConnectToDataSet.
    DetachObservers();
    if (m_settingsMgr)
        m_settingsMgr->DetachObserver(this);
}

void TL_WebQuenTimeline::DetachObservers()
{
    if (!m_animationSet)
        return;
    if (m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    if (m_cellIteratorObservable)
        m_cellIteratorObservable->DetachObserver(this);
}

void TL_WebQuenTimeline::ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator,
                                          SPO_SettingsMgr* settings)
{
    // Connecting the project that is already shown changes nothing, so the observer is not
    // attached twice.
    if (project == m_internalLayerList.GetAnimationSet())
        return;
    // Works on the members of the old project, so it has to run before they are overwritten below.
    DetachObservers();
    if (project) {
        project->GetDopeSheetNotifProxy()->AttachObserver(this);
        if (iterator)
            iterator->AttachObserver(this);
    }
    SetVisible(project != nullptr);
    m_animationSet = project;
    // Without a project neither the iterator nor the settings are kept, so the later null tests on
    // them also cover the disconnected state.
    m_cellIteratorObservable = project ? iterator : nullptr;
    if (m_settingsMgr)
        m_settingsMgr->DetachObserver(this);
    m_settingsMgr = project ? settings : nullptr;
    if (m_settingsMgr) {
        m_settingsMgr->AttachObserver(this);
        // The frame comes from the iterator itself, so this only moves the marker and notifies
        // nobody. The free-range switch and the range are then taken over from the settings in the
        // same way.
        SetCurrentFrame(CurrentFrame(), true);
        SetPlaybackFreeRange(m_settingsMgr->IsPlaybackFreeRange(), true);
        AdjustPlaybackRange(true);
    }
    // The layer list is connected before it is handed to the views again, so they get the rows of
    // the new project.
    m_internalLayerList.ConnectToDataSet(project, m_cellIteratorObservable, m_settingsMgr);
    SetLayerList(&m_internalLayerList);
    ScrollViewsToTop();
    Update();
}

int TL_WebQuenTimeline::GetFrameRate() const
{
    // Without a project, 24 frames per second is assumed, so the sound arithmetic never gets a
    // rate of 0 from here.
    return m_animationSet ? m_animationSet->GetFrameRate() : 24;
}

int TL_WebQuenTimeline::CurrentFrame() const
{
    return m_cellIteratorObservable ? m_cellIteratorObservable->GetCurrentFrame() : 0;
}

void TL_WebQuenTimeline::ScrollViewsToTop()
{
    GetLayersView().SetYScrollPosition(0, false);
    GetTracksView().SetYScrollPosition(0, false);
    GetExtraTracksView().SetYScrollPosition(0, false);
}

// --- playback range: the settings hold it per scene, the ruler mirrors it ---

void TL_WebQuenTimeline::SetPlaybackStartFrame(int frame, bool redraw)
{
    TL_Timeline::SetPlaybackStartFrame(frame, redraw);
    // Stops the round trip: when the settings report a new start, OnUpdateSPSettings calls this
    // with their own value, the two are equal and nothing is sent again. The end frame and the
    // free-range switch work the same way.
    if (!m_settingsMgr || m_settingsMgr->GetPlaybackStartFrame() == frame)
        return;
    m_settingsMgr->SetPlaybackStartFrame(frame);
    m_settingsMgr->UpdateAllObserver(this, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kPlaybackStartChanged});
}

void TL_WebQuenTimeline::SetPlaybackEndFrame(int frame, bool redraw)
{
    TL_Timeline::SetPlaybackEndFrame(frame, redraw);
    if (!m_settingsMgr || m_settingsMgr->GetPlaybackEndFrame() == frame)
        return;
    m_settingsMgr->SetPlaybackEndFrame(frame);
    m_settingsMgr->UpdateAllObserver(this, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kPlaybackEndChanged});
}

void TL_WebQuenTimeline::SetPlaybackFreeRange(bool free, bool redraw)
{
    TL_Timeline::SetPlaybackFreeRange(free, redraw);
    if (!m_settingsMgr || m_settingsMgr->IsPlaybackFreeRange() == free)
        return;
    m_settingsMgr->SetPlaybackFreeRange(free);
    m_settingsMgr->UpdateAllObserver(this, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kPlaybackFreeRangeSwitched});
}

void TL_WebQuenTimeline::AdjustPlaybackRange(bool redraw)
{
    if (!m_settingsMgr)
        return;
    // Only the second call redraws, so taking over both ends costs one redraw at most. Both values
    // come from the settings, so neither setter writes back.
    SetPlaybackStartFrame(m_settingsMgr->GetPlaybackStartFrame(), false);
    SetPlaybackEndFrame(m_settingsMgr->GetPlaybackEndFrame(), redraw);
}

void TL_WebQuenTimeline::SetCurrentFrame(int frame, bool redraw)
{
    TL_Timeline::SetCurrentFrame(frame, redraw);
    // A frame equal to the iterator's only moves the marker. Past this point the frame is really
    // new: the iterator takes it, the other observers are told and the sound follows.
    if (!m_cellIteratorObservable || frame == m_cellIteratorObservable->GetCurrentFrame())
        return;
    m_cellIteratorObservable->SetCurrentFrame(frame);
    m_cellIteratorObservable->UpdateAllObserver(this, AS_CellIteratorObserverData{0, -1});
    FrameChange();
}

// --- observers ---

bool TL_WebQuenTimeline::KeepsSelection(const AS_DopeSheetUpdateData& data, const CDopeSheetObj* currentScene)
{
    // Tells whether the user's selection still makes sense after a change. Anything not listed
    // gives false, so a new category drops the selection until it is added here.
    switch (data.m_category) {
    case TL_WebQuenTimelineData::kSceneCategory:
        if (data.m_kind == TL_WebQuenTimelineData::kCurrentSceneChanged)
            return false;
        // Deleting some other scene keeps the selection; deleting the one on display does not.
        return !(data.m_kind == TL_WebQuenTimelineData::kSceneAboutToBeDeleted && data.m_dopeSheet == currentScene);
    case TL_WebQuenTimelineData::kLevelCategory:
        // Of the level changes only a removal keeps the selection. Added or created levels give
        // false, which the caller passes on to the layer list's update.
        return data.m_kind == TL_WebQuenTimelineData::kLevelsRemoved;
    case TL_WebQuenTimelineData::kDrawingCategory:
    case TL_WebQuenTimelineData::kCompositionOrderCategory:
    case TL_WebQuenTimelineData::kScenePlanningCategory:
    case TL_WebQuenTimelineData::kProjectSettingsCategory:
    case TL_WebQuenTimelineData::kPreferencesCategory:
    case TL_WebQuenTimelineData::kEffectCategory:
        return true;
    case TL_WebQuenTimelineData::kTimingCategory:
        // An annotation leaves the cells where they are; other timing changes do not keep the
        // selection.
        return data.m_kind == TL_WebQuenTimelineData::kCellAnnotationChanged;
    default:
        return false;
    }
}

void TL_WebQuenTimeline::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    // The layer list handles the change first, as its rows are handed to the views further down.
    m_internalLayerList.OnUpdateDopeSheet(data);
    // While the range is not free it follows the settings, which may have changed along with the
    // scene.
    if (m_settingsMgr && !GetTracksView().IsPlaybackRangeFree())
        AdjustPlaybackRange(true);
    const CDopeSheetObj* current = m_cellIteratorObservable ? m_cellIteratorObservable->GetDopeSheet() : nullptr;
    // Used in two places below: a scene change that loses the selection clears the list, and added
    // or created levels pass the answer on.
    const bool keepSelection = KeepsSelection(data, current);
    const int kind = data.m_kind;
    // Changes that leave the rows as they are. Rebuilding for them would be wasted work, and
    // levels about to be removed are still there at this point, with a later notice for the
    // removal itself.
    const bool untouched = kind == TL_WebQuenTimelineData::kLevelsAboutToBeRemoved ||
                           (data.m_category == TL_WebQuenTimelineData::kScenePlanningCategory &&
                            (kind == 30 || kind == TL_WebQuenTimelineData::kPegUpdated ||
                             kind == TL_WebQuenTimelineData::kPivotChanged)) ||
                           (data.m_category == TL_WebQuenTimelineData::kEffectCategory &&
                            kind == TL_WebQuenTimelineData::kColorTransformUpdated);
    if (untouched) {
        // An updated peg keeps its rows but is still redrawn.
        if (data.m_category == TL_WebQuenTimelineData::kScenePlanningCategory &&
            kind == TL_WebQuenTimelineData::kPegUpdated)
            Update();
    } else {
        if (data.m_category == TL_WebQuenTimelineData::kSceneCategory && !keepSelection) {
            // Another scene: nothing of the old one's rows, selection or solo survives.
            m_internalLayerList.ClearInternalLayers();
            m_internalLayerList.SetSelection(TL_Selection());
            m_internalLayerList.SetSoloMode(false);
            m_internalLayerList.MarkForUpdate(false);
        }
        if (data.m_category == TL_WebQuenTimelineData::kLevelCategory &&
            (kind == TL_WebQuenTimelineData::kLevelsAdded || kind == TL_WebQuenTimelineData::kLevelsCreated))
            m_internalLayerList.Update(keepSelection);
        // Handing over the same list again makes the views take its current rows, so it has to
        // follow the clearing and updating above.
        SetLayerList(&m_internalLayerList);
        if (kind == TL_WebQuenTimelineData::kCurrentSceneChanged ||
            kind == TL_WebQuenTimelineData::kSceneAboutToBeDeleted || kind == TL_WebQuenTimelineData::kSceneDeleted)
            ScrollViewsToTop();
        Update();
    }
    const int category = data.m_category;
    // The changes that can alter what is heard: scenes, project settings, and levels or cells that
    // come, go, move or change visibility. Other categories leave the scrub player alone, since
    // collecting the sound walks the whole scene.
    if (category == TL_WebQuenTimelineData::kSceneCategory ||
        category == TL_WebQuenTimelineData::kProjectSettingsCategory ||
        (category == TL_WebQuenTimelineData::kLevelCategory &&
         (kind == TL_WebQuenTimelineData::kLevelsRemoved || kind == TL_WebQuenTimelineData::kLevelSceneVisibleSet ||
          kind == TL_WebQuenTimelineData::kLevelsAdded || kind == TL_WebQuenTimelineData::kLevelsCreated)) ||
        (category == TL_WebQuenTimelineData::kTimingCategory &&
         (kind == TL_WebQuenTimelineData::kTimingChanged || kind == TL_WebQuenTimelineData::kCellsRemoved))) {
        InvalidateScrubPlayer(true);
        m_internalLayerList.ComputeNewWaveforms();
    }
    // Brings the marker back to the iterator's frame, which the change may have moved.
    SetCurrentFrame(CurrentFrame(), false);
}

void TL_WebQuenTimeline::OnUpdateCellIterator(const AS_CellIteratorObserverData& data)
{
    // The layer list itself caused this notice, so only the marker is brought in line; no sound is
    // started or scrubbed for it.
    if (m_internalLayerList.IsNotifyingCellIterator()) {
        SetCurrentFrame(CurrentFrame(), false);
        return;
    }
    switch (data.m_code) {
    case 0:
    case 2:
    case 4:
    case 5:
        // SetCurrentFrame finds the iterator already at this frame and returns before its own
        // FrameChange, so the sound has to be triggered separately on the next line.
        SetCurrentFrame(CurrentFrame(), false);
        FrameChange();
        break;
    case 1:
        // A selection made in another view (a click in the exposure sheet) may move the current frame too.
        SetCurrentFrame(CurrentFrame(), false);
        break;
    case 3:
        // A tick of interactive playback: the marker follows the frame shown; the sound is what drives it.
        TL_Timeline::SetCurrentFrame(CurrentFrame(), true);
        FrameChange();
        break;
    default:
        break;
    }
}

void TL_WebQuenTimeline::OnUpdateSPSettings(const SPO_SettingsUpdateData& data)
{
    if (!m_settingsMgr)
        return;
    // The value is read back from the settings rather than from the notice, so the setter finds
    // both sides equal and sends nothing on.
    if (data.m_code == SPO_SettingsUpdateData::kPlaybackStartChanged)
        SetPlaybackStartFrame(m_settingsMgr->GetPlaybackStartFrame(), true);
    else if (data.m_code == SPO_SettingsUpdateData::kPlaybackEndChanged)
        SetPlaybackEndFrame(m_settingsMgr->GetPlaybackEndFrame(), true);
}

// --- sound ---

std::unique_ptr<MMX_AudioOutput> TL_WebQuenTimeline::MakeOutput() const
{
    // Without a maker the output is null, and the player is created with that.
    return m_outputMaker ? m_outputMaker() : nullptr;
}

bool TL_WebQuenTimeline::CollectSound(AS_SoundCol& column) const
{
    if (!m_cellIteratorObservable || !m_cellIteratorObservable->GetCompositionOrder())
        return false;
    // The walk moves its own iterator, so collecting sound never shifts the user's frame or
    // selection.
    AS_CellIterator walk(*m_cellIteratorObservable);
    // Every frame of every level, to the last frame of the longest sound: a visible full iteration spans the frames
    // that draw and, unless the user's selection is of whole levels, none of a scene of sound alone.
    walk.BeginFullIteration(true);
    MMX_SoundTrackExporter().BuildSoundTrackForOneScene(walk, 0, column);
    // A scene without sound gives false, and the callers then make no player at all.
    return !column.empty();
}

void TL_WebQuenTimeline::OnPlayForward()
{
    // A player left from an earlier run would play on beside the new one.
    OnStopPlayback();
    if (!m_soundPlayback)
        return;
    try {
        // Built aside and moved into the member only when complete, so a failure or a silent scene
        // leaves no half-filled column behind.
        auto column = std::make_unique<AS_SoundCol>();
        if (!CollectSound(*column))
            return;
        m_playbackColumn = std::move(column);
        // Nothing plays yet. The next FrameChange starts the sound, so it begins at the frame
        // shown at that moment.
        m_playbackPending = true;
    } catch (...) {
        // Playback runs without sound.
        m_playbackColumn.reset();
        m_playbackPending = false;
    }
}

void TL_WebQuenTimeline::OnStopPlayback()
{
    // Sound still waiting for its first frame is dropped too, so the next frame change starts nothing.
    m_playbackPending = false;
    m_playbackColumn.reset();
    m_playbackPlayer.reset();
}

int TL_WebQuenTimeline::PlaybackStopFrame() const
{
    const int end = m_settingsMgr ? m_settingsMgr->GetPlaybackEndFrame() : -1;
    // The settings hold the last frame played, while a stop frame is one past it: an end of 47
    // gives 48. Without a range the end of the collected sound is used, and 0 if there is none.
    return end >= 0 ? end + 1 : (m_playbackColumn ? m_playbackColumn->GetLastFrame() : 0);
}

void TL_WebQuenTimeline::StartPlaybackSound(int frame)
{
    // Cleared before anything can fail, or a failed start would be tried again on each frame. The
    // column is kept, as a jump back starts the sound again from it.
    m_playbackPending = false;
    m_playbackPlayer.reset();
    if (!m_playbackColumn)
        return;
    try {
        auto track = std::make_unique<MMX_SoundTrackDataIterator>(true, 22050, 16, 2, GetFrameRate());
        track->AddBuffers(*m_playbackColumn);
        // At least one frame is always left to play. Starting at 60 with an end frame of 47 gives
        // max(48, 61) = 61.
        m_playbackStopFrame = std::max(PlaybackStopFrame(), frame + 1);
        track->SetStopFrame(static_cast<unsigned long>(m_playbackStopFrame));
        // The player takes ownership of the track, but the position still has to be set after
        // that, so a plain pointer is kept. It is valid only as long as the player lives.
        MMX_SoundTrackDataIterator* const stream = track.get();
        m_playbackPlayer = MMX_SoundPlayer::CreateSoundPlayer(track.release(), MakeOutput());
        // Opening the stream put it at frame 0.
        stream->SeekToFrame(static_cast<unsigned long>(frame));
        // The player reports time since the start, so PlaybackSoundFrame needs this frame to turn
        // it into a scene frame.
        m_playbackStartFrame = frame;
        m_playbackPlayer->Play();
    } catch (...) {
        m_playbackPlayer.reset();
    }
}

int TL_WebQuenTimeline::PlaybackSoundFrame() const
{
    // −1 means that no sound is playing, so it cannot be used to time the frames.
    if (!m_playbackPlayer)
        return -1;
    // A negative time is the player's sign that everything has been played.
    const float played = m_playbackPlayer->GetCurrentPlayTime();
    if (played < 0.0f)
        return m_playbackStopFrame; // played out
    // While the player plays, its position runs on the clock between the device's reports; the stop frame is told
    // only once the device has played everything, so that a late report cannot end the playback before the sound.
    const int frame = m_playbackStartFrame + static_cast<int>(played * static_cast<float>(GetFrameRate()));
    // Starting at 10 with 24 frames per second, 1.5 seconds give 10 + 36 = 46. With a stop frame
    // of 48, 2 seconds would give 58 and are held at 47.
    return std::min(frame, m_playbackStopFrame - 1);
}

void TL_WebQuenTimeline::FrameChange()
{
    const int frame = std::max(CurrentFrame(), 0);
    // A frame lower than the last one shown means playback jumped back, as when it loops; the
    // sound is started afresh from there. Otherwise a running player is left alone, and scrubbing
    // happens only during a drag with no playback sound.
    if (m_playbackPending || (m_playbackPlayer && frame < m_playbackShownFrame))
        StartPlaybackSound(frame);
    else if (m_scrubPlayer && m_scrubbingDrag && !m_playbackPlayer)
        m_scrubPlayer->DoFrameMode(frame, static_cast<float>(GetFrameRate()));
    // Stored after the comparison above, which needs the previous frame.
    m_playbackShownFrame = frame;
}

void TL_WebQuenTimeline::StartDragCurrentFrame()
{
    if (!m_soundPlayback || !m_soundScrubbing)
        return;
    // The player is built at the first drag if it does not exist yet. A scene without sound leaves
    // it null, and the drag goes on silently.
    UpdateScrubPlayer();
    if (!m_scrubPlayer)
        return;
    m_scrubbingDrag = true;
    // Frame mode has to be on before a frame can be played in it. The current frame is played at
    // once, so the drag is heard before the first move.
    m_scrubPlayer->StartFrameMode();
    m_scrubPlayer->DoFrameMode(CurrentFrame(), static_cast<float>(GetFrameRate()));
}

void TL_WebQuenTimeline::StopDragCurrentFrame()
{
    // Cleared even without a player, so later frame changes do not scrub.
    m_scrubbingDrag = false;
    if (m_scrubPlayer)
        m_scrubPlayer->StopFrameMode();
}

void TL_WebQuenTimeline::UpdateScrubPlayer()
{
    // An existing player is reused as it is, so a change in the sound must go through
    // InvalidateScrubPlayer first.
    if (m_scrubPlayer || !m_soundPlayback || !m_soundScrubbing)
        return;
    try {
        AS_SoundCol column;
        if (!CollectSound(column))
            return;
        auto track = std::make_unique<MMX_SoundTrackDataIterator>(true, 22050, 16, 2, GetFrameRate());
        track->AddBuffers(column);
        m_scrubPlayer = MMX_SoundPlayer::CreateSoundPlayer(track.release(), MakeOutput());
    } catch (...) {
        // A failure only costs the scrubbing sound; the next drag tries again.
        m_scrubPlayer.reset();
    }
}

void TL_WebQuenTimeline::InvalidateScrubPlayer(bool rebuild)
{
    m_scrubPlayer.reset();
    // The new player has not been put into frame mode, so a drag in progress goes on without sound
    // until the next one starts.
    m_scrubbingDrag = false;
    if (rebuild)
        UpdateScrubPlayer();
}
