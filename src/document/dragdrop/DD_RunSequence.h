#pragma once

#include <cstdint>
#include <vector>

class CPersistentStore;

// Runs as a flat sequence of signed 32-bit integers read in pairs (gap, length): a run starts after the sum of every
// integer before its length. Level descriptors keep their frame runs in one, level descriptor lists their column
// runs. Stored as the integer count and the integers; an odd count is kept as read, the last integer belonging to no
// run.
class DD_RunSequence
{
public:
    void Add(long gap, long length);
    unsigned int Count() const { return static_cast<unsigned int>(m_integers.size() / 2); }
    // Throws std::out_of_range for an index at or above Count().
    void Get(unsigned int index, long& start, long& length) const;

    void Store(CPersistentStore& store) const;
    // Replaces the integers by the ones read; a negative count, or one the bytes left cannot hold, throws
    // DB_Exception.
    void Load(CPersistentStore& store);

    const std::vector<std::int32_t>& Integers() const { return m_integers; }

private:
    std::vector<std::int32_t> m_integers;
};
