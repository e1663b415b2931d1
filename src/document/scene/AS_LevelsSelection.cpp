/*
 * Keeps the selected levels and their frame ranges in two parallel vectors, where entry i of one
 * belongs to entry i of the other, in the order of selection. Changes must touch both vectors
 * together. A cursor walks the levels by position, from -1 before the first to the level count
 * past the last, while the minimum, maximum, next and previous queries compare level numbers and
 * leave the cursor alone.
 */
#include "document/scene/AS_LevelsSelection.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

namespace {

// Bytes per stored entry: one 32-bit index, or a range's start and count. As 64-bit values they
// keep the count products from overflowing.
constexpr std::uint64_t kStoredIndexSize = 4;
constexpr std::uint64_t kStoredRangeSize = 8;

} // namespace

void AS_LevelsSelection::AddLevel(int level, const AS_FramesSelection& frames)
{
    // A level already selected keeps its first range; the new frames are dropped.
    if (IsLevelIncluded(level))
        return;
    m_levels.push_back(level);
    m_frames.push_back(frames);
}

void AS_LevelsSelection::RemoveLevel(int level)
{
    auto const found = getLevelIterator(level);
    if (found == m_levels.end())
        return;
    // The range goes first, because its position is computed from found, which erasing from
    // m_levels invalidates.
    m_frames.erase(m_frames.begin() + (found - m_levels.begin()));
    m_levels.erase(found);
}

void AS_LevelsSelection::Clear()
{
    m_levels.clear();
    m_frames.clear();
    m_cursor = -1;
}

bool AS_LevelsSelection::IsLevelIncluded(int level) const
{
    return getLevelIterator(level) != m_levels.end();
}

int AS_LevelsSelection::GotoFirstLevel()
{
    m_cursor = m_levels.empty() ? -1 : 0;
    return LevelAtCursor();
}

int AS_LevelsSelection::GotoLastLevel()
{
    m_cursor = GetNumberOfLevels() - 1;
    return LevelAtCursor();
}

int AS_LevelsSelection::GotoNextLevel()
{
    // Stops one past the last level, so a following GotoPreviousLevel lands on the last one: with
    // 3 levels the cursor goes 2, 3, 3, then back to 2.
    m_cursor = std::min(m_cursor + 1, GetNumberOfLevels());
    return LevelAtCursor();
}

int AS_LevelsSelection::GotoPreviousLevel()
{
    m_cursor = std::max(m_cursor - 1, -1);
    return LevelAtCursor();
}

bool AS_LevelsSelection::GotoLevel(int level)
{
    auto const found = getLevelIterator(level);
    // A level that is not selected leaves the cursor past the end, not where it was.
    m_cursor = static_cast<int>(found - m_levels.begin());
    return found != m_levels.end();
}

// Adds up the counts per level, so frames shared by levels count repeatedly: two levels with the
// same 10 frames give 20.
int AS_LevelsSelection::GetRange() const
{
    return std::accumulate(m_frames.begin(), m_frames.end(), 0,
                           [](int sum, const AS_FramesSelection& frames) { return sum + frames.GetNumberOfFrames(); });
}

int AS_LevelsSelection::GetMinFrame() const
{
    if (m_frames.empty())
        return -1;
    int frame = INT_MAX;
    for (const AS_FramesSelection& frames : m_frames)
        frame = std::min(frame, frames.GetMinFrame());
    return frame;
}

int AS_LevelsSelection::GetMaxFrame() const
{
    if (m_frames.empty())
        return -1;
    int frame = INT_MIN;
    for (const AS_FramesSelection& frames : m_frames)
        frame = std::max(frame, frames.GetMaxFrame());
    return frame;
}

int AS_LevelsSelection::GetMinLevel() const
{
    return m_levels.empty() ? -1 : *std::min_element(m_levels.begin(), m_levels.end());
}

int AS_LevelsSelection::GetMaxLevel() const
{
    return m_levels.empty() ? -1 : *std::max_element(m_levels.begin(), m_levels.end());
}

// Goes by level number, not selection order, and the given level need not be selected: with 5, 2,
// 9 selected, 2 gives 5, 6 gives 9 and 9 gives -1.
int AS_LevelsSelection::GetNextLevel(int level) const
{
    int next = -1;
    for (int selected : m_levels) {
        if (selected > level && (next == -1 || selected < next))
            next = selected;
    }
    return next;
}

int AS_LevelsSelection::GetPreviousLevel(int level) const
{
    int previous = -1;
    for (int selected : m_levels) {
        if (selected < level && selected > previous)
            previous = selected;
    }
    return previous;
}

AS_LevelsSelection::LevelIterator AS_LevelsSelection::getLevelIterator(int level)
{
    return std::find(m_levels.begin(), m_levels.end(), level);
}

AS_LevelsSelection::ConstLevelIterator AS_LevelsSelection::getLevelIterator(int level) const
{
    return std::find(m_levels.begin(), m_levels.end(), level);
}

CPersistentStore& operator<<(CPersistentStore& store, const AS_LevelsSelection& selection)
{
    store << static_cast<std::uint32_t>(selection.m_levels.size());
    for (int level : selection.m_levels)
        store << level;
    // The second count equals the first, but the reader expects it and compares the two.
    store << static_cast<std::uint32_t>(selection.m_frames.size());
    for (const AS_FramesSelection& frames : selection.m_frames)
        store << frames;
    return store << selection.m_cursor;
}

CPersistentStore& operator>>(CPersistentStore& store, AS_LevelsSelection& selection)
{
    std::uint32_t levelCount = 0;
    store >> levelCount;
    // Checked before the resize, so a damaged count is held against the bytes left before memory
    // is taken for it.
    store.CheckBytesLeft(levelCount * kStoredIndexSize);
    // Filled apart and moved over at the end, so a throw midway leaves the caller's selection as
    // it was.
    AS_LevelsSelection loaded;
    loaded.m_levels.resize(levelCount);
    for (int& level : loaded.m_levels)
        store >> level;
    std::uint32_t rangeCount = 0;
    store >> rangeCount;
    // Each level has its range, and no level is selected twice.
    if (rangeCount != levelCount)
        throw DB_Exception(store.UnexpectedDataMessage());
    store.CheckBytesLeft(rangeCount * kStoredRangeSize);
    loaded.m_frames.resize(rangeCount);
    for (AS_FramesSelection& frames : loaded.m_frames)
        store >> frames;
    store >> loaded.m_cursor;
    // Duplicates are looked for in a sorted copy, where equal levels are neighbours, so the loaded
    // order still matches the ranges. A cursor equal to the level count is valid, being the
    // past-the-end position.
    std::vector<int> sorted = loaded.m_levels;
    std::sort(sorted.begin(), sorted.end());
    if (loaded.m_cursor < -1 || loaded.m_cursor > loaded.GetNumberOfLevels() ||
        std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        throw DB_Exception(store.UnexpectedDataMessage());
    selection = std::move(loaded);
    return store;
}
