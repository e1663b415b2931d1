/*
 * Tells whether a character's placements share one matrix, and hands out the first.
 */
#include "document/swfmodel/flaMatrices.h"

#include <algorithm>

bool flaMatrices::Static() const
{
    if (m_entries.size() < 2)
        return true;
    flaMatrix const& first = *m_entries.front().first;
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [&first](std::pair<flaMatrix*, int> const& entry) { return *entry.first == first; });
}

flaMatrix const& flaMatrices::GetStaticMatrix() const
{
    // Being static, the identity outlives the call, so the returned reference stays valid.
    static flaMatrix const identity;
    return m_entries.empty() ? identity : *m_entries.front().first;
}
