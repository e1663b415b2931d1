// The controller's sound and lip-sync commands: sounds placed, removed and played in sound cells, the sound level
// editor, and the mouths of a sound clip shown, recomputed, chosen by hand and mapped onto drawings.
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DialogSupport.h"
#include "app/dopesheet/DS_DopeSheetGrid.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_SelectedLevels.h"
#include "app/dopesheet/DS_SoundEditing.h"
#include "document/commands/DC_SoundCommand.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_MediaSoundPlayer.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/GUT_MessageHandler.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <memory>

namespace DS_DopeSheetViewImplSoundParts {

CAnimationSetObj* Project()
{
    return CAnimationSetObj::s_pAS;
}

AS_DopeSheetId SceneId()
{
    const CDopeSheetObj* scene = Project() ? Project()->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

// Null is an ordinary answer here, and the commands below test for it and do nothing then.
AS_SoundLevel* CurrentSoundLevel()
{
    return AS_GlobalCellIteratorObservable.GetCurrentSoundLevelPtr();
}

int CurrentFrame()
{
    return AS_GlobalCellIteratorObservable.GetCurrentFrame();
}

// Files an inverse on the undo list under the label's text; nothing for none.
void FileUndo(UT_Command* inverse, const char* labelKey)
{
    // Ownership is taken before anything is tested, so the inverse is freed rather than lost when
    // there is no project. A null is accepted too, which lets callers pass the result of Execute
    // straight in.
    std::unique_ptr<UT_Command> owned(inverse);
    if (owned && Project())
        Project()->GetUndoRedoManager()->AddUndo(std::move(owned), DS_DialogSupport::LoadText(labelKey));
}

} // namespace DS_DopeSheetViewImplSoundParts

// Judged by the name alone, so a cell whose sound has an empty name counts as holding none.
bool DS_DopeSheetViewImpl::CellContainsSound() const
{
    return !GetSelectedSoundName().empty();
}

UT_String DS_DopeSheetViewImpl::GetSelectedSoundName() const
{
    UT_String name;
    const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    // When the lookup fails a fresh empty string is returned instead of name, so anything
    // GetCellName may have written on the way is dropped.
    if (!level || !level->GetCellName(DS_DopeSheetViewImplSoundParts::CurrentFrame(), name))
        return UT_String();
    return name;
}

// Selects in the grid from the current frame. If both flags are set, fromStart wins, because it is
// tested first.
void DS_DopeSheetViewImpl::SelectCurrentSound(bool fromStart, bool toEnd)
{
    if (!m_grid || !DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        return;
    const int frame = DS_DopeSheetViewImplSoundParts::CurrentFrame();
    const int column = AS_GlobalCellIteratorObservable.GetCurrentLevelIdx(AS_COVisIdx::kExposureGroup).GetIndex();
    // The -1 takes the place of the frame that is left open. At frame 12 in column 3 the calls are
    // (12, -1, 3) with fromStart, (-1, 12, 3) with toEnd, and (12, 3) with neither.
    if (fromStart)
        m_grid->SelectSoundAt(frame, -1, column);
    else if (toEnd)
        m_grid->SelectSoundAt(-1, frame, column);
    else
        m_grid->SelectSoundAt(frame, column);
}

// Works on the sound at the current frame, so the import methods call it after the new sound is in
// its cell. The buffer stays null when thumbnails are off or the column holds no sound level, and
// the method then returns before any progress window appears.
void DS_DopeSheetViewImpl::ComputeWaveFormAtCurrentFrame()
{
    const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    MMX_SoundBuffer* buffer =
        m_showThumbnails && level ? level->GetBufferAt(DS_DopeSheetViewImplSoundParts::CurrentFrame()) : nullptr;
    if (!buffer)
        return;
    GUT_ProgressWnd progress(m_view, "Waveform", true, 0);
    progress.SetMsg(DS_DialogSupport::LoadText("IDS_COMPUTE_WAVEFORM"));
    progress.Show();
    buffer->ComputeWaveForm(&progress);
    // The views drew the new cells before their waveform existed: they draw them again with it.
    if (CAnimationSetObj* project = DS_DopeSheetViewImplSoundParts::Project())
        project->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kCellAnnotationChanged,
                                                        AS_GlobalCellIteratorObservable);
}

// Places a sound from disk. A null inverse is taken as a file that cannot be used and is reported
// to the user; otherwise the step is filed first and the waveform computed after it.
void DS_DopeSheetViewImpl::ImportSound(const PL_FileSpec& file)
{
    if (!DS_DopeSheetViewImplSoundParts::Project() || !DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        return;
    UT_Command* inverse =
        DC_ImportSoundFile(DS_DopeSheetViewImplSoundParts::Project(), true, AS_GlobalCellIteratorObservable, file,
                           DS_DopeSheetViewImplSoundParts::SceneId());
    if (!inverse) {
        // The sheet asked for the sound: its answer stands over the sheet, not over whatever window is behind.
        GUT_MessageHandler::ParentScope const overTheSheet(m_view ? m_view->window() : nullptr);
        UT_MessageBox(
            UT_MessageHandler::kError, UT_String(),
            UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_INVALID_FORMAT"), "MMX_Strings"), file.GetName()));
        return;
    }
    DS_DopeSheetViewImplSoundParts::FileUndo(inverse, "IDS_IMPORT_SOUND");
    ComputeWaveFormAtCurrentFrame();
}

// Places a sound that is already loaded, looked up by its name. An unknown name ends the command
// without a message, unlike a bad file in the other overload.
void DS_DopeSheetViewImpl::ImportSound(const UT_String& name)
{
    MMX_SoundBuffer* buffer = MMX_SoundBuffer::GetSoundBuffer(name);
    if (!buffer || !DS_DopeSheetViewImplSoundParts::Project() || !DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        return;
    DC_ImportSoundCommand command(DS_DopeSheetViewImplSoundParts::Project(), true, AS_GlobalCellIteratorObservable,
                                  DS_DopeSheetViewImplSoundParts::CurrentFrame(), buffer->GetSoundData().Get(), nullptr,
                                  DS_DopeSheetViewImplSoundParts::SceneId());
    // Execute may give no inverse, and FileUndo accepts that. The command itself is a local and
    // ends with this method, while the inverse lives on in the undo list.
    DS_DopeSheetViewImplSoundParts::FileUndo(command.Execute(), "IDS_IMPORT_SOUND");
    ComputeWaveFormAtCurrentFrame();
}

void DS_DopeSheetViewImpl::RemoveSound()
{
    if (DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        Run(new DC_RemoveSoundCommand(DS_DopeSheetViewImplSoundParts::Project(), true, AS_GlobalCellIteratorObservable,
                                      DS_DopeSheetViewImplSoundParts::CurrentFrame(),
                                      DS_DopeSheetViewImplSoundParts::SceneId()),
            "IDS_REMOVE_SOUND");
}

// Runs the level editor, then offers to bring the mouths up to date, then tells the views. The
// level pointer is fetched before the edit and used again after it, so the edit has to keep that
// same level object alive.
void DS_DopeSheetViewImpl::EditSound()
{
    AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    if (!level || !DS_DopeSheetViewImplSoundParts::Project() || !DS_SoundEditing::CanEditSoundLevel())
        return;
    unsigned long colour = 0;
    if (const PR_UserColorSettings* settings = DS_DopeSheetViewImplSoundParts::Project()->GetTimelineSettings()) {
        const PR_UserColorSettings::ColumnSettings column = settings->GetSettingForLevelObj(*level);
        // Packs the column colour with red in the lowest byte, green in the next and blue above
        // it. Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. The casts widen green
        // and blue before the shift. Without settings the value stays 0, which is black.
        colour = column.red | (unsigned long)(column.green) << 8 | (unsigned long)(column.blue) << 16;
    }
    UT_Command* edit = DS_SoundEditing::EditSoundLevelHook().Get()(
        DS_DopeSheetViewImplSoundParts::Project(), AS_GlobalCellIteratorObservable,
        DS_DopeSheetViewImplSoundParts::SceneId(), colour, m_view);
    // No command from the editor means there is nothing to run, so the lip-sync question and the
    // notification are skipped as well.
    if (!edit)
        return;
    Run(edit, "IDS_EDIT_SOUND");
    // Checked after the edit has run, because the question concerns the sound as it now is. The
    // box appears just when the check fails, and the mouths are recomputed only if its answer is
    // 1.
    if (!level->CheckLipSync() &&
        UT_MessageBox(UT_MessageHandler::kInformation, UT_String(), DS_DialogSupport::LoadText("IDS_DS_LIP_RECOMPUTE"),
                      UT_String("Yes"), UT_String("No")) == 1)
        level->UpdateLipSync();
    // Sent whatever the answer was, since the edit alone may have changed the timing, and sent
    // last so that the views redraw with any recomputed mouths.
    DS_DopeSheetViewImplSoundParts::Project()->GetDopeSheetNotifProxy()->NotifyTiming(
        nullptr, AS_DopeSheetUpdateData::kTimingChanged, AS_CellIterator(AS_GlobalCellIteratorObservable));
}

// Tells whether the mouths are shown at the current frame; a column without a sound level gives
// false.
bool DS_DopeSheetViewImpl::IsLipSyncActive() const
{
    const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    return level && level->InLipSyncMode(DS_DopeSheetViewImplSoundParts::CurrentFrame());
}

// Separate from being shown: this asks the level whether the lip-sync data at the current frame is
// valid, and it too gives false without a sound level.
bool DS_DopeSheetViewImpl::IsLipSyncValid() const
{
    const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    return level && level->IsLipSyncValid(DS_DopeSheetViewImplSoundParts::CurrentFrame());
}

void DS_DopeSheetViewImpl::ActiveLipSync()
{
    if (!DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        return;
    // The command is a toggle, so the present state is read once, before anything runs, and
    // decides both the new state and the undo label. With mouths showing, show is false and the
    // step is named as hiding them.
    const bool show = !IsLipSyncActive();
    Run(new DC_ShowHideLipSyncCommand(DS_DopeSheetViewImplSoundParts::Project(), true, AS_GlobalCellIteratorObservable,
                                      show, DS_DopeSheetViewImplSoundParts::SceneId()),
        show ? "IDS_SHOW_LIPSYNC" : "IDS_HIDE_LIPSYNC");
}

void DS_DopeSheetViewImpl::RecomputeLipSync()
{
    if (DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        Run(new DC_RecomputeLipSyncCommand(DS_DopeSheetViewImplSoundParts::Project(), true,
                                           AS_GlobalCellIteratorObservable, DS_DopeSheetViewImplSoundParts::SceneId()),
            "IDS_RECOMPUTE_LIPSYNC");
}

void DS_DopeSheetViewImpl::SetUserLipSync(int mouth)
{
    const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    // Choosing the mouth the frame already has does nothing, which keeps empty steps off the undo
    // list: with mouth 3 at this frame, picking 3 returns here and picking 4 goes on.
    if (!level || level->GetLipSyncInfo(DS_DopeSheetViewImplSoundParts::CurrentFrame()) == mouth)
        return;
    Run(new DC_SetLipSyncUserInfoCommand(DS_DopeSheetViewImplSoundParts::Project(), true,
                                         AS_GlobalCellIteratorObservable, mouth, false,
                                         DS_DopeSheetViewImplSoundParts::SceneId()),
        "IDS_RENAME_CELL");
}

void DS_DopeSheetViewImpl::ApplyLipSyncMapping()
{
    if (!DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        return;
    // A null mapping means there is nothing to apply, and then no step is made.
    if (UT_Command* mapping = DS_SoundEditing::MakeLipSyncMapping(DS_DopeSheetViewImplSoundParts::Project(),
                                                                  AS_GlobalCellIteratorObservable,
                                                                  DS_DopeSheetViewImplSoundParts::SceneId(), m_view))
        Run(mapping, "IDS_DS_APPLY_LIP");
}

// Plays the clip found at the top frame of the selection. The flag has no name because its value
// plays no part. If the top frame has no sound nothing is played, even when a later selected frame
// has one.
void DS_DopeSheetViewImpl::OnPlaySound(bool)
{
    const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel();
    const int top = AS_GlobalCellIteratorObservable.GetTopFrame();
    const AS_DopeSheetSoundCell* cell = level ? level->GetSoundCellAt(top) : nullptr;
    MMX_SoundBuffer* buffer = cell ? cell->GetSoundBuffer() : nullptr;
    if (!buffer)
        return;
    const int start = int(cell->GetStartFrame());
    const int bottom = AS_GlobalCellIteratorObservable.GetBottomFrame();
    // Frames are counted from the start of the clip, not of the sheet. A selection of a single
    // frame gives -1 in place of an end, so one selected cell sets no end of its own.
    const int end = top == bottom ? -1 : bottom - start;
    const int rate = AS_SoundLevel::GetFrameRate();
    // The last argument is the offset into the clip in seconds. For a clip starting at frame 10, a
    // selection from 22 to 34 and a rate of 24, end is 24 and the offset is 12 / 24 = 0.5. The
    // division is done in floating point because whole numbers would give 0 here.
    MMX_SoundPlayer::PlayerStart(buffer, end, rate, float(top - start) / float(rate));
}

// With the flag set every player is stopped, whichever column it belongs to. Otherwise just the
// buffers of the current column are stopped, and without a sound level the list stays empty and
// the loop does nothing.
void DS_DopeSheetViewImpl::StopSound(bool all)
{
    if (all) {
        MMX_SoundPlayer::PlayerStopAll();
        return;
    }
    std::vector<MMX_SoundBuffer*> buffers;
    if (const AS_SoundLevel* level = DS_DopeSheetViewImplSoundParts::CurrentSoundLevel())
        level->GetBuffers(buffers);
    for (MMX_SoundBuffer* buffer : buffers)
        if (buffer)
            MMX_SoundPlayer::PlayerStop(buffer);
}

// Searches the selected frames of the selected levels for a buffer that is being played, so a
// sound playing elsewhere in the sheet does not count.
bool DS_DopeSheetViewImpl::IsSoundPlaying() const
{
    const AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
    const int top = cells.GetTopFrame();
    const int bottom = cells.GetBottomFrame();
    bool playing = false;
    DS_DopeSheetViewImplParts::ForEachSelectedLevel(cells, [&](AS_DopeSheetLevelObj& level) {
        const auto* sound = dynamic_cast<const AS_SoundLevel*>(&level);
        // The cast gives null for levels of other kinds, and testing sound first skips them.
        // Testing playing here means the search stops at the first hit and no later frame or level
        // can set the answer back to false.
        for (int frame = top; sound && !playing && frame <= bottom; ++frame) {
            MMX_SoundBuffer* buffer = sound->GetBufferAt(frame);
            playing = buffer && MMX_SoundPlayer::PlayerIsPlaying(buffer);
        }
        return !playing;
    });
    return playing;
}

// The earlier player is stopped first, so the controller holds at most one at a time. That happens
// even when there is no project and nothing new starts.
void DS_DopeSheetViewImpl::PlayMediaSoundPlayer()
{
    StopMediaSoundPlayer();
    if (!DS_DopeSheetViewImplSoundParts::Project())
        return;
    m_mediaSoundPlayer = std::make_unique<MMX_MediaSoundPlayer>(AS_CellIterator(AS_GlobalCellIteratorObservable));
    m_mediaSoundPlayer->PlayMedia(DS_DopeSheetViewImplSoundParts::Project()->GetFrameRate());
}

void DS_DopeSheetViewImpl::StopMediaSoundPlayer()
{
    if (!m_mediaSoundPlayer)
        return;
    // The media is stopped while the player still exists, and then the player is released. The
    // empty pointer makes a second call harmless, which the play method relies on when nothing has
    // been started.
    m_mediaSoundPlayer->StopMedia();
    m_mediaSoundPlayer.reset();
}
