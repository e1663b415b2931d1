/*
 * Commands here edit the clips on a sound level and their lip-sync data. Execute finds the level
 * afresh through the command's iterator, refuses if the edit cannot be made, applies it, notifies,
 * and returns the inverse. Import and removal undo each other, while a shift or a lip-sync edit
 * returns a command of its own type. Inverses that must save old data are built before the edit
 * destroys it, or take values recorded when the command was constructed.
 */
#include "document/commands/DC_SoundCommand.h"

#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// A lip-sync update about the sound level, when the command notifies.
void NotifyLipSync(bool notify, AS_DopeSheetNotifProxy* proxy, CDopeSheetObj* scene, AS_SoundLevel& level)
{
    // A missing scene suppresses the notification only; callers have already changed the level.
    if (notify && scene)
        proxy->NotifyLevel(nullptr, AS_DopeSheetUpdateData::kLipSyncChanged, *scene, &level);
}

} // namespace

UT_Command* DC_ImportSoundFile(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                               const PL_FileSpec& file, const AS_DopeSheetId& scene)
{
    AS_SoundLevel* level = iterator.GetCurrentSoundLevelPtr();
    const int frame = iterator.GetCurrentFrame();
    // Unlike the commands, this edits at once and reports failure as null rather than as a
    // refusal. An Import result of 0 means nothing was placed.
    if (!level || level->Import(file, frame) == 0)
        return nullptr;
    if (notify)
        animationSet->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, AS_DopeSheetUpdateData::kTimingChanged, iterator);
    // The removal gets the frame as a number of its own, so it does not depend on where its
    // iterator stands later.
    return new DC_RemoveSoundCommand(animationSet, notify, iterator, frame, scene);
}

// --- DC_ImportSoundCommand ---------------------------------------------------------------------------------------

DC_ImportSoundCommand::DC_ImportSoundCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, int frame, MMX_SoundData* sound,
                                             const MMX_SoundBufferDesc* description, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_frame(frame),
      m_hasDescription(description != nullptr)
{
    if (description)
        m_description = *description;
    // Without a sound, or without data in it, m_bytes stays empty, and Execute later refuses the
    // command.
    if (!sound)
        return;
    m_name = sound->GetName();
    unsigned long length = 0;
    if (const char* bytes = sound->GetSoundDataPtr(length))
        m_bytes.assign(bytes, bytes + length);
}

unsigned DC_ImportSoundCommand::GetSize() const
{
    // Counts the copied sound data on top of the object itself; the text of the name is not added.
    return static_cast<unsigned>(sizeof(*this) + m_bytes.size());
}

UT_Command* DC_ImportSoundCommand::GetReverseCommand() const
{
    // Follows the same choice as Execute: with a description the clip goes to its start frame. If
    // m_frame is 10 and the description starts at 24, the removal must look at 24.
    const int frame = m_hasDescription ? static_cast<int>(m_description.m_startFrame) : m_frame;
    return new DC_RemoveSoundCommand(GetAnimationSet(), IsNotify(), m_iterator, frame, GetSceneId());
}

UT_Command* DC_ImportSoundCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    AS_SoundFileManager* manager = AS_SoundFileManager::GetInstance();
    if (!level || m_bytes.empty() || !manager)
        return UT_Command::Refused();
    // The sound is created anew from the copied bytes on each run, so the command does not need
    // the original sound object to survive.
    UT_SharedPtr<MMX_SoundData> sound = manager->CreateWithPtr(m_name, m_bytes.data(), m_bytes.size());
    if (!sound)
        return UT_Command::Refused();
    // Held in a unique_ptr so that it is freed if the import below places nothing.
    std::unique_ptr<UT_Command> inverse(GetReverseCommand());
    // Import is given a copy, which keeps the recorded description as it was built.
    MMX_SoundBufferDesc description = m_description;
    const long placed = m_hasDescription ? level->Import(sound, description) : level->Import(sound, m_frame);
    if (placed == 0)
        return UT_Command::Refused();
    NotifyTimingChanged();
    return inverse.release();
}

// --- DC_RemoveSoundCommand ---------------------------------------------------------------------------------------

DC_RemoveSoundCommand::DC_RemoveSoundCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator, int frame, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_frame(frame)
{
}

UT_Command* DC_RemoveSoundCommand::GetReverseCommand() const
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    // m_frame may lie anywhere inside the clip, and this finds where the clip begins. A negative
    // result means that no clip covers the frame; a missing level is treated the same way.
    const int start = level ? level->FindSoundStartFrame(m_frame) : -1;
    if (start < 0)
        return nullptr;
    MMX_SoundBufferDesc description;
    level->GetSoundDesc(m_frame, &description);
    // The shared pointer keeps the sound alive while the import command's constructor copies its
    // name and bytes.
    UT_SharedPtr<MMX_SoundData> sound = level->GetSoundData(start);
    return new DC_ImportSoundCommand(GetAnimationSet(), IsNotify(), m_iterator, start, sound.Get(), &description,
                                     GetSceneId());
}

UT_Command* DC_RemoveSoundCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    // Has to come before Remove, because it copies the sound out of the level. A null inverse also
    // serves as the test that there is a clip to remove.
    std::unique_ptr<UT_Command> inverse(GetReverseCommand());
    if (!level || !inverse)
        return UT_Command::Refused();
    level->Remove(level->FindSoundStartFrame(m_frame));
    NotifyTimingChanged();
    return inverse.release();
}

// --- DC_ShiftSoundCommand ----------------------------------------------------------------------------------------

DC_ShiftSoundCommand::DC_ShiftSoundCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                           long offset, long first, long last, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_offset(offset), m_first(first), m_last(last)
{
}

// In this form the list of starts alone selects the clips. The first and last frames are still
// carried along but no longer consulted.
DC_ShiftSoundCommand::DC_ShiftSoundCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                           long offset, long first, long last, std::vector<long> starts,
                                           const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_offset(offset), m_first(first), m_last(last),
      m_byStarts(true), m_starts(std::move(starts))
{
}

unsigned DC_ShiftSoundCommand::GetSize() const
{
    // A command built from a span has no list and reports 4. One with three starts reports 28
    // where long has 8 bytes.
    return static_cast<unsigned>(4 + m_starts.size() * sizeof(long));
}

std::vector<long> DC_ShiftSoundCommand::ClipsToMove(const AS_SoundLevel& level) const
{
    std::vector<long> starts;
    for (const AS_DopeSheetSoundCell& cell : level.GetCells()) {
        const auto start = static_cast<long>(cell.GetStartFrame());
        // Only the start frame counts, with both ends of the span included: for 10 to 20, a clip
        // starting at 20 is taken, but one that starts at 8 and runs past 10 is not.
        const bool listed = m_byStarts ? std::find(m_starts.begin(), m_starts.end(), start) != m_starts.end()
                                       : m_first <= start && start <= m_last;
        // Cells without a sound buffer are passed over, even when their start matches.
        if (cell.GetSoundBuffer() && listed)
            starts.push_back(start);
    }
    // Ascending order is what Execute relies on when it reverses the list for a positive offset.
    std::sort(starts.begin(), starts.end());
    return starts;
}

UT_Command* DC_ShiftSoundCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    if (!level)
        return UT_Command::Refused();
    std::vector<long> starts = ClipsToMove(*level);
    // A zero offset is refused too, as it would leave an undo step that does nothing.
    if (starts.empty() || m_offset == 0)
        return UT_Command::Refused();
    // Moving away from the clips still to move, so that no moved clip lands on the start of one not moved yet.
    if (m_offset > 0)
        std::reverse(starts.begin(), starts.end());
    // Take clips at 10 and 20 moved by 10. Going from the last, 20 moves to 30 and then 10 to 20.
    // Going from the first would put a clip on 20 while another still starts there, and the next
    // step could not tell them apart.
    std::vector<long> moved;
    for (const long start : starts) {
        level->MoveAllSoundCellAfterFrame(static_cast<int>(start), static_cast<int>(start), static_cast<int>(m_offset));
        moved.push_back(start + m_offset);
    }
    MMX_SoundPlayer::PlayerStopAll();
    NotifyTimingChanged();
    // Clips at 10 and 20 moved by 5 give an inverse with offset -5 and starts 25 and 15. Their
    // order does not matter, since ClipsToMove sorts again. A redo is selected by starts as well,
    // because it is built here in turn.
    return new DC_ShiftSoundCommand(GetAnimationSet(), IsNotify(), m_iterator, -m_offset, m_first + m_offset,
                                    m_last + m_offset, std::move(moved), GetSceneId());
}

// --- Lip-sync ----------------------------------------------------------------------------------------------------

DC_ShowHideLipSyncCommand::DC_ShowHideLipSyncCommand(CAnimationSetObj* animationSet, bool notify,
                                                     const AS_CellIterator& iterator, bool show,
                                                     const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_show(show)
{
}

UT_Command* DC_ShowHideLipSyncCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    // The level reports whether the mode could be set at this frame; a false result is refused
    // before anything is notified.
    if (!level || !level->SetActiveLipSync(m_iterator.GetCurrentFrame(), m_show))
        return UT_Command::Refused();
    NotifyLipSync(IsNotify(), GetNotifProxy(), GetScene(), *level);
    return new DC_ShowHideLipSyncCommand(GetAnimationSet(), IsNotify(), m_iterator, !m_show, GetSceneId());
}

// The previous name is taken on trust from the caller and is not read from the level, so it must
// be the name in force at the frame for undo to restore it.
DC_SetLipSyncNameCommand::DC_SetLipSyncNameCommand(CAnimationSetObj* animationSet, bool notify,
                                                   const AS_CellIterator& iterator, const UT_String& previousName,
                                                   const UT_String& name, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_previousName(previousName), m_name(name)
{
}

unsigned DC_SetLipSyncNameCommand::GetSize() const
{
    return static_cast<unsigned>(m_previousName.size() + m_name.size() + 6);
}

UT_Command* DC_SetLipSyncNameCommand::GetReverseCommand() const
{
    // Swaps the two names, so reversing twice gives back the original command.
    return new DC_SetLipSyncNameCommand(GetAnimationSet(), IsNotify(), m_iterator, m_name, m_previousName,
                                        GetSceneId());
}

UT_Command* DC_SetLipSyncNameCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    if (!level || !level->SetLipSyncName(m_iterator.GetCurrentFrame(), m_name))
        return UT_Command::Refused();
    NotifyLipSync(IsNotify(), GetNotifProxy(), GetScene(), *level);
    return GetReverseCommand();
}

// The previous values start out equal to the new ones, and stay so when the iterator has no sound
// level. Otherwise they are read here, at construction, so the command must be built before the
// frame's phoneme changes.
DC_SetLipSyncUserInfoCommand::DC_SetLipSyncUserInfoCommand(CAnimationSetObj* animationSet, bool notify,
                                                           const AS_CellIterator& iterator, int phoneme, bool validate,
                                                           const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene), m_phoneme(phoneme), m_validate(validate),
      m_previousPhoneme(phoneme), m_previousValid(validate)
{
    if (const AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr()) {
        m_previousPhoneme = level->GetLipSyncInfo(m_iterator.GetCurrentFrame());
        m_previousValid = level->IsLipSyncValid(m_iterator.GetCurrentFrame());
    }
}

// If the frame holds phoneme 2 and is valid, setting 5 returns a command that sets 2 and
// validates. That command's constructor reads 5 from the level, which is what a later redo needs.
UT_Command* DC_SetLipSyncUserInfoCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    const int frame = m_iterator.GetCurrentFrame();
    if (!level || !level->SetLipSyncInfo(frame, m_phoneme))
        return UT_Command::Refused();
    // Validation is only ever added here: with m_validate false, this step leaves the validity
    // alone.
    if (m_validate)
        level->ValidateLipSync(frame);
    NotifyLipSync(IsNotify(), GetNotifProxy(), GetScene(), *level);
    // Built after the change, the inverse records what redo must put back.
    return new DC_SetLipSyncUserInfoCommand(GetAnimationSet(), IsNotify(), m_iterator, m_previousPhoneme,
                                            m_previousValid, GetSceneId());
}

DC_RecomputeLipSyncCommand::DC_RecomputeLipSyncCommand(CAnimationSetObj* animationSet, bool notify,
                                                       const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, notify, iterator, scene)
{
    const AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    const AS_DopeSheetSoundCell* cell = level ? level->GetSoundCellAt(m_iterator.GetCurrentFrame()) : nullptr;
    // With no clip at the frame the record stays empty. Execute looks the clip up again and makes
    // its own refusal.
    if (!cell)
        return;
    // The stop frame is not counted: a clip from 24 to 36 has 12 frames.
    m_frames = cell->GetStopFrame() - cell->GetStartFrame();
    m_phonemes = cell->GetMouthCodes();
    m_names = cell->GetMouthNames();
    // Entries past the clip's end are dropped, and a shorter list keeps its length. For 12 frames,
    // 15 codes become 12 and 8 stay 8.
    m_phonemes.resize(std::min(m_phonemes.size(), m_frames));
    m_names.resize(std::min(m_names.size(), m_frames));
    m_valid = cell->LipSyncIsValid();
}

unsigned DC_RecomputeLipSyncCommand::GetSize() const
{
    // An estimate from the frame count, not from the stored lists: 12 frames report 28.
    return static_cast<unsigned>(m_frames * 2 + 4);
}

void DC_RecomputeLipSyncCommand::Restore(AS_DopeSheetSoundCell& cell) const
{
    // Frames beyond the recorded entries are left without lip-sync data.
    cell.ClearLipSync(false);
    // Entries are stored relative to the clip's start, so entry 3 of a clip that starts at 24 is
    // written to frame 27.
    const long start = cell.GetStartFrame();
    for (std::size_t i = 0; i < m_phonemes.size(); ++i)
        cell.SetLipSyncInfo(start + static_cast<long>(i), m_phonemes[i], true);
    for (std::size_t i = 0; i < m_names.size(); ++i)
        cell.SetLipSyncInfo(start + static_cast<long>(i), m_names[i]);
    // Marked valid last, once both lists are written, and only if the clip was valid when
    // recorded.
    if (m_valid)
        cell.ValidateLipSync();
}

UT_Command* DC_RecomputeLipSyncCommand::Execute()
{
    AS_SoundLevel* level = m_iterator.GetCurrentSoundLevelPtr();
    const int frame = m_iterator.GetCurrentFrame();
    AS_DopeSheetSoundCell* cell = level ? level->GetSoundCellAt(frame) : nullptr;
    if (!cell)
        return UT_Command::Refused();
    // The constructor records the clip as it is now, so this must run before either branch below
    // changes it.
    auto inverse =
        std::make_unique<DC_RecomputeLipSyncCommand>(GetAnimationSet(), IsNotify(), m_iterator, GetSceneId());
    // Makes the inverse write its record back instead of running the detection. Its own inverse is
    // made here too, so it holds the computed result and redo also goes through Restore.
    inverse->m_recompute = false;
    if (m_recompute) {
        // A detection cancelled leaves the cell as it was: nothing to undo, so nothing is recorded.
        const AS_DopeSheetSoundCell::LipSyncState before = cell->GetLipSyncState();
        // Besides a failed computation, one that ends in the same state is refused. The prepared
        // inverse is then freed by its unique_ptr.
        if (!level->ComputeLipSync(frame) || cell->GetLipSyncState() == before)
            return UT_Command::Refused();
    } else {
        Restore(*cell);
    }
    // Both branches meet here, so undo and redo notify just as the first run does.
    NotifyLipSync(IsNotify(), GetNotifProxy(), GetScene(), *level);
    return inverse.release();
}
