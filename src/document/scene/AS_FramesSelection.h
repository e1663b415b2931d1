#pragma once

class CPersistentStore;

// One range of frames, seen through an interface of several ranges: a count of 0 is the empty range.
//
// Stored (also in undo snapshots) as the start (i32) and the count (i32).
class AS_FramesSelection
{
public:
    AS_FramesSelection() = default;
    AS_FramesSelection(int start, int count) : m_start(start), m_count(count) {}

    // Replaces the range.
    void AddRange(int start, int count)
    {
        m_start = start;
        m_count = count;
    }
    // The start, -1 for the empty range.
    int GetFirstRange() const { return m_count != 0 ? m_start : -1; }
    int GetLastRange() const { return m_start; }
    // There is never another range.
    int GetNextRange() const { return -1; }
    int GetPreviousRange() const { return -1; }
    int GetRangePos() const { return m_start; }
    int GetStartFrame() const { return m_start; }
    int GetMinFrame() const { return m_start; }
    int GetRangeDuration() const { return m_count; }
    int GetNumberOfFrames() const { return m_count; }
    int GetMaxFrame() const { return m_start + m_count - 1; }
    bool IsFrameIncluded(int frame) const { return m_start <= frame && frame < m_start + m_count; }
    // The start when the frame is in the range, else -1.
    int GotoRangeIncludingFrame(int frame) const { return IsFrameIncluded(frame) ? m_start : -1; }

    friend bool operator==(const AS_FramesSelection&, const AS_FramesSelection&) = default;

private:
    int m_start = 0;
    int m_count = 0;
};

CPersistentStore& operator<<(CPersistentStore& store, const AS_FramesSelection& frames);
CPersistentStore& operator>>(CPersistentStore& store, AS_FramesSelection& frames);
