#pragma once

#include "document/commands/DC_IteratorCommand.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <vector>

class AS_DopeSheetSoundCell;
class AS_SoundLevel;
class MMX_SoundData;
class PL_FileSpec;

// The edits of sound levels: sounds placed, removed and moved in time, and the lip-sync of one sound clip. Each acts
// on the sound level of its iterator's current column, at the iterator's current frame unless it keeps a frame of
// its own, and refuses (changing nothing) when that column holds no sound level. Undo needs no snapshot: a removal
// keeps the sound's bytes, lip-sync edits keep the values they replace.

// Places the sound file at the iterator's current frame of its sound level; the removal that undoes it, or null when
// there is no sound level or the file could not be placed.
UT_Command* DC_ImportSoundFile(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                               const PL_FileSpec& file, const AS_DopeSheetId& scene);

// Places a sound from the bytes it copied when built: where the description says when one was given, else at the
// frame. The sound's bytes weigh in the command's size, so that the undo history's size limit bounds them.
class DC_ImportSoundCommand : public DC_IteratorCommand
{
public:
    // The sound's bytes are copied; description may be null.
    DC_ImportSoundCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator, int frame,
                          MMX_SoundData* sound, const MMX_SoundBufferDesc* description, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override;
    UT_Command* GetReverseCommand() const;

private:
    int m_frame;
    UT_String m_name;
    std::vector<unsigned char> m_bytes;
    MMX_SoundBufferDesc m_description;
    bool m_hasDescription;
};

// Removes the whole clip that covers the frame; refused when no clip covers it.
class DC_RemoveSoundCommand : public DC_IteratorCommand
{
public:
    DC_RemoveSoundCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator, int frame,
                          const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override { return 4; }
    UT_Command* GetReverseCommand() const;

private:
    int m_frame;
};

// Moves every clip that starts within [first, last] by offset frames, and stops every sound player; refused when no
// clip starts there. Its undo moves back exactly the clips it moved, found by the start frames they moved to, so
// that a clip it did not move stays where it is even when it starts within the span the moved clips went to.
class DC_ShiftSoundCommand : public DC_IteratorCommand
{
public:
    DC_ShiftSoundCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator, long offset,
                         long first, long last, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override;

private:
    // The clips that start at these frames, and no others.
    DC_ShiftSoundCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator, long offset,
                         long first, long last, std::vector<long> starts, const AS_DopeSheetId& scene);
    std::vector<long> ClipsToMove(const AS_SoundLevel& level) const;

    long m_offset;
    long m_first;
    long m_last;
    bool m_byStarts = false;
    std::vector<long> m_starts;
};

// Switches the lip-sync mode of the clip at the current frame; switching on computes lip-sync for a clip that has
// none yet.
class DC_ShowHideLipSyncCommand : public DC_IteratorCommand
{
public:
    DC_ShowHideLipSyncCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator, bool show,
                              const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override { return sizeof(*this); }

private:
    bool m_show;
};

// Sets the mouth-drawing name at the current frame.
class DC_SetLipSyncNameCommand : public DC_IteratorCommand
{
public:
    DC_SetLipSyncNameCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                             const UT_String& previousName, const UT_String& name, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override;
    UT_Command* GetReverseCommand() const;

private:
    UT_String m_previousName;
    UT_String m_name;
};

// Sets the phoneme at the current frame and, with validate, marks the clip's lip-sync valid. Its undo puts the
// phoneme back and marks the lip-sync valid again only when it was valid before.
class DC_SetLipSyncUserInfoCommand : public DC_IteratorCommand
{
public:
    DC_SetLipSyncUserInfoCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                 int phoneme, bool validate, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override { return 4; }

private:
    int m_phoneme;
    bool m_validate;
    int m_previousPhoneme;
    bool m_previousValid;
};

// Recomputes the lip-sync of the clip at the current frame. It records the clip's phonemes, names and validity when
// built; its undo, built the same way, puts them back, and redo puts back what the recomputation made, so the
// analysis runs once.
class DC_RecomputeLipSyncCommand : public DC_IteratorCommand
{
public:
    DC_RecomputeLipSyncCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                               const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    unsigned GetSize() const override;

private:
    void Restore(AS_DopeSheetSoundCell& cell) const;

    bool m_recompute = true;
    // The clip's frame count when recorded, and its lip-sync entries (a clip may hold fewer than its frames).
    std::size_t m_frames = 0;
    std::vector<std::uint8_t> m_phonemes;
    std::vector<UT_String> m_names;
    bool m_valid = false;
};
