#include "document/dragdrop/DD_RunSequence.h"

#include "foundation/persist/CPersistentStore.h"

#include <stdexcept>

void DD_RunSequence::Add(long gap, long length)
{
    m_integers.push_back(static_cast<std::int32_t>(gap));
    m_integers.push_back(static_cast<std::int32_t>(length));
}

void DD_RunSequence::Get(unsigned int index, long& start, long& length) const
{
    if (index >= Count())
        throw std::out_of_range("DD_RunSequence::Get");
    const std::size_t lengthAt = 2 * std::size_t{index} + 1;
    // Summed in 64 bits: the stored integers are arbitrary, their sum may pass 32 bits.
    long sum = 0;
    for (std::size_t i = 0; i < lengthAt; ++i)
        sum += m_integers[i];
    start = sum;
    length = m_integers[lengthAt];
}

void DD_RunSequence::Store(CPersistentStore& store) const
{
    store << m_integers;
}

void DD_RunSequence::Load(CPersistentStore& store)
{
    // The count is written unsigned and meant signed: a negative one reads as a count far beyond the bytes left,
    // which the vector reader refuses before it allocates.
    store >> m_integers;
}
