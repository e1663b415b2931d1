#pragma once

#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <utility>
#include <vector>

class CPersistentStore;
class MMX_SoundBuffer;

// One cell of a sound level: a sound buffer that says which stretch of a sound plays over which scene frames, and
// the cell's lip-sync data (one mouth code and one mouth-drawing name per frame, a valid flag and the lip-sync mode
// in which the exposure sheet shows mouths instead of sound).
//
// A value: copying copies the buffer pointer, not the buffer. The sound level that holds the cell owns and deletes
// its buffer; Clone is the deep copy. A cell whose sound could not be found when it was read has no buffer: its
// frames read as 0, and it keeps the name and description it was read with, so that storing it again keeps its
// reference to the sound.
//
// Stored form: the sound name, the buffer description, in memory streams the sound's byte count and bytes, the
// flag count (i32, 2) with the valid flag and the lip-sync mode, the mouth codes (u32 count, one byte each) and the
// mouth-drawing names (u32 count, strings). A sequence of cells is a u32 count and the cells.
class AS_DopeSheetSoundCell
{
public:
    // Mouth codes: 1 to 7 the mouths A to G, 8 the rest mouth X; 0 is no entry and reads as 8.
    static constexpr int s_restMouth = 8;

    AS_DopeSheetSoundCell() = default;
    explicit AS_DopeSheetSoundCell(MMX_SoundBuffer* buffer) : m_buffer(buffer) {}

    MMX_SoundBuffer* GetSoundBuffer() const { return m_buffer; }
    UT_SharedPtr<MMX_SoundData> GetSoundData() const;
    // The name of the sound, also for a cell whose sound was not found.
    UT_String GetSoundName() const;
    // False without a buffer; copies the description when given somewhere to put it.
    bool GetProperties(MMX_SoundBufferDesc* desc) const;
    // Sets the description; lip-sync entries follow a moved sound start. False without a buffer.
    bool SetProperties(const MMX_SoundBufferDesc* desc);
    // 0 without a buffer.
    std::uint32_t GetStartFrame() const;
    std::uint32_t GetStopFrame() const;
    // Both shorten the cell by n frames (nothing for n <= 0), adjusting the sound times, and clear the valid flag.
    void TrimFrameAtEnd(long n);
    void TrimFrameAtStart(long n);
    // The target takes this cell's lip-sync data and a new buffer over the same sound; returns that buffer, which
    // the caller owns (null without a buffer here).
    MMX_SoundBuffer* Clone(AS_DopeSheetSoundCell& target) const;
    // A looping cell can only be edited whole.
    bool IsEditable() const;
    // The cell's share in the undo history's size accounting.
    int GetSize() const;

    // Lip-sync.
    bool LipSyncInfoExist() const { return !m_mouths.empty(); }
    bool LipSyncIsValid() const;
    void ValidateLipSync();
    void ClearLipSync(bool valid);
    bool InLipSyncMode() const { return m_lipSyncMode; }
    void SetLipSyncMode(bool on) { m_lipSyncMode = on; }
    // False (name empty) for a frame beyond the mouth codes.
    bool GetLipSyncInfo(long frame, int& mouth, UT_String& name) const;
    void SetLipSyncInfo(long frame, int mouth, bool clearValid);
    void SetLipSyncInfo(long frame, const UT_String& name);
    // Cuts both sequences to the cell's frame count.
    void ResizeLipSyncInfo();
    // Grows the mouth codes to one more than the frame count when they do not exceed it.
    void CompleteLipSyncInfo(bool clearValid);
    const std::vector<std::uint8_t>& GetMouthCodes() const { return m_mouths; }
    const std::vector<UT_String>& GetMouthNames() const { return m_names; }
    // The lip-sync data whole, to put back as it was.
    struct LipSyncState
    {
        std::vector<std::uint8_t> mouths;
        std::vector<UT_String> names;
        bool valid = false;
        bool operator==(const LipSyncState&) const = default;
    };
    LipSyncState GetLipSyncState() const { return {m_mouths, m_names, m_valid}; }
    void SetLipSyncState(LipSyncState state)
    {
        m_mouths = std::move(state.mouths);
        m_names = std::move(state.names);
        m_valid = state.valid;
    }

    // The exposure-sheet text of the cell at a frame: the sound name on the first frame (and on the first frame of
    // every further pass of a looping sound), then the frame number inside the sound counted from 1.
    UT_String GetExposureSymbole(unsigned long frame, int frameRate) const;

    // Ordered by start frame.
    bool operator<(const AS_DopeSheetSoundCell& other) const { return GetStartFrame() < other.GetStartFrame(); }

    friend CPersistentStore& operator<<(CPersistentStore& store, const AS_DopeSheetSoundCell& cell);
    friend CPersistentStore& operator>>(CPersistentStore& store, AS_DopeSheetSoundCell& cell);

private:
    // The lip-sync position of a frame; -1 outside the cell's frames.
    long PositionInCell(long frame) const;
    void DropLeadingEntries(std::size_t count);
    static int FrameRate();

    MMX_SoundBuffer* m_buffer = nullptr;
    std::vector<std::uint8_t> m_mouths;
    std::vector<UT_String> m_names;
    bool m_valid = false;
    bool m_lipSyncMode = false;
    // What a cell without a buffer keeps of what it was read with.
    UT_String m_missingName;
    MMX_SoundBufferDesc m_missingDesc;
};

CPersistentStore& operator<<(CPersistentStore& store, const std::vector<AS_DopeSheetSoundCell>& cells);
// Appends the cells read.
CPersistentStore& operator>>(CPersistentStore& store, std::vector<AS_DopeSheetSoundCell>& cells);
