#pragma once

#include "document/scene/AS_FramesSelection.h"

#include <vector>

class CPersistentStore;

// Selected levels (visible indices, in the order they were added, none twice) with one frame range each, and a
// cursor into that list (-1: none; the list size: past the end).
//
// Stored (also in undo snapshots) as the level count (u32) and the indices (i32 each), the range count (u32) and
// the ranges, then the cursor (i32).
class AS_LevelsSelection
{
public:
    using LevelIterator = std::vector<int>::iterator;
    using ConstLevelIterator = std::vector<int>::const_iterator;

    // Selects the level with the empty range.
    void AddLevel(int level) { AddLevel(level, AS_FramesSelection()); }
    // Nothing when the level is selected already: its range stays. The cursor does not move.
    void AddLevel(int level, const AS_FramesSelection& frames);
    // The cursor keeps its value, so when it stood on the removed level it now designates the next one.
    void RemoveLevel(int level);
    void Clear();
    bool IsLevelIncluded(int level) const;
    int GetNumberOfLevels() const { return static_cast<int>(m_levels.size()); }

    // Cursor moves; each returns the level at the new cursor, or -1 outside the list.
    int GotoFirstLevel();
    int GotoLastLevel();
    int GotoNextLevel();
    int GotoPreviousLevel();
    // The cursor goes to the level, or past the end when it is not selected; whether it was found.
    bool GotoLevel(int level);
    int GetCursor() const { return m_cursor; }
    // Whether the cursor designates a level of the list.
    bool IsCursorInside() const { return m_cursor >= 0 && m_cursor < GetNumberOfLevels(); }
    // The range and level at the cursor, which must be inside the list.
    AS_FramesSelection& GetFrames() { return m_frames[static_cast<std::size_t>(m_cursor)]; }
    const AS_FramesSelection& GetFrames() const { return m_frames[static_cast<std::size_t>(m_cursor)]; }
    int GetCurrentLevel() const { return m_levels[static_cast<std::size_t>(m_cursor)]; }

    // The frames of all ranges together; 0 when nothing is selected.
    int GetRange() const;
    // Over all ranges (an empty range counts with its start); -1 when nothing is selected.
    int GetMinFrame() const;
    int GetMaxFrame() const;
    int GetMinLevel() const;
    int GetMaxLevel() const;
    // The nearest selected index above / below the given one, in index order; -1 when none.
    int GetNextLevel(int level) const;
    int GetPreviousLevel(int level) const;

    // The list position of the level, or the end.
    LevelIterator getLevelIterator(int level);
    ConstLevelIterator getLevelIterator(int level) const;
    const std::vector<int>& GetLevels() const { return m_levels; }
    const std::vector<AS_FramesSelection>& GetFrameRanges() const { return m_frames; }

    // Levels and ranges in list order; the cursor is not compared.
    friend bool operator==(const AS_LevelsSelection& a, const AS_LevelsSelection& b)
    {
        return a.m_levels == b.m_levels && a.m_frames == b.m_frames;
    }

    friend CPersistentStore& operator<<(CPersistentStore& store, const AS_LevelsSelection& selection);
    friend CPersistentStore& operator>>(CPersistentStore& store, AS_LevelsSelection& selection);

private:
    int LevelAtCursor() const { return IsCursorInside() ? GetCurrentLevel() : -1; }

    std::vector<int> m_levels;
    std::vector<AS_FramesSelection> m_frames;
    int m_cursor = -1;
};
