#pragma once

#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class MMX_SoundBufferDataIterator;

// What the two scene mixers share: the cells of a sound column, a reader per cell, the set of cells sounding, and
// the silencing and saturating mixing of 8-bit and 16-bit PCM.
//
// Scene frame f begins at output frame ceil(f × rate / frame rate), exact in 64-bit integers, so a cell always
// starts on its frame's first sample whichever way the stream got there. An element plays its own span
// (stop frame − start frame) starting `m_skip` frames into its cell.
class MMX_SoundMixer : public MMX_SoundDataIteratorInterface
{
public:
    ~MMX_SoundMixer() override;
    MMX_SoundMixer(const MMX_SoundMixer&) = delete;
    MMX_SoundMixer& operator=(const MMX_SoundMixer&) = delete;

    // The output frames up to the end of the last cell.
    unsigned long GetSampleCount() const override;

    int GetFrameRate() const { return m_frameRate; }
    // The first output frame of a scene frame.
    std::int64_t FrameStart(std::int64_t frame) const;

protected:
    // Throws std::invalid_argument for a frame rate of 0 or less, which has no frames to place cells on.
    MMX_SoundMixer(unsigned long rate, int bits, int channels, int frameRate);

    struct Cell
    {
        // The element's place in the column: the order of mixing and of reports.
        std::size_t serial = 0;
        // Offset + start frame and offset + stop frame of the element.
        std::int64_t start = 0;
        std::int64_t stop = 0;
        // Output frames of the cell's own stream before the element's first.
        std::uint64_t skip = 0;
        std::unique_ptr<MMX_SoundBufferDataIterator> reader;
        // Output frames left to the element while it sounds.
        std::uint64_t remaining = 0;
    };

    void AddCells(const AS_SoundCol& column);
    void AddCell(const AS_SoundColElem& element);

    // Takes the format, rewinds, and rebuilds every reader from the column.
    void BeginCells(unsigned long rate, int bits, int channels);
    void ResizeWorkBuffer(unsigned long frames);
    void ClearSoundBuffer(void* buffer, unsigned long frames) const;
    void MixSoundBuffer(void* target, const void* source, unsigned long frames) const;
    void ClearBufferList();

    // Starts the cell `offset` output frames into its element, for at most `remaining` frames; false when that lies
    // past its sound or the element is over.
    bool Activate(Cell& cell, std::uint64_t offset, std::uint64_t remaining);
    // The cell from its first frame for its whole span.
    bool ActivateFromStart(Cell& cell);
    // The cell as it sounds at `position`, which lies within its span.
    bool ActivateAt(Cell& cell, std::uint64_t position);
    // Mixes up to `frames` frames of every sounding cell into the target; the most any cell delivered.
    unsigned long MixActive(unsigned char* target, unsigned long frames);

    // Output frames from the stream's start.
    std::uint64_t m_position = 0;
    // Readers filed by offset + start frame; equal starts keep the column's order.
    std::multimap<std::int64_t, Cell> m_cells;
    // The cells sounding, by serial.
    std::map<std::size_t, Cell*> m_active;
    int m_frameRate = 0;
    AS_SoundCol m_column;
    int m_lastFrame = 0;

private:
    // Reports a cell that could not be read, once per cell.
    void ReportUnreadable(std::size_t serial, const AS_SoundColElem& element, int code);

    std::vector<unsigned char> m_workBuffer;
    std::set<std::size_t> m_reported;
};
