/*
 * Gathers addresses of doubles, then overwrites each value with its rank divided by 256: 7.5, 2
 * and 3 become 2/256, 0 and 1/256.
 */
#include "document/flash/FL_ValueCompactor.h"

#include <algorithm>

void FL_ValueCompactor::AddValues(double* first, double* last)
{
    if (last <= first)
        return;
    ReserveMore(static_cast<int>(last - first));
    for (double* value = first; value != last; ++value)
        m_values.push_back(value);
}

void FL_ValueCompactor::ReserveMore(int count)
{
    if (count > 0)
        m_values.reserve(m_values.size() + static_cast<std::size_t>(count));
}

void FL_ValueCompactor::Compact()
{
    // Only the pointers are sorted; the caller's values stay where they are.
    std::sort(m_values.begin(), m_values.end(), [](double const* a, double const* b) { return *a < *b; });
    for (std::size_t k = 0; k < m_values.size(); ++k)
        *m_values[k] = static_cast<double>(k) / 256.0;
}
