/*
 * Collects what an import could not carry over, in small vectors searched from the start, with
 * repeat counts only for elements.
 */
#include "document/swfmodel/flaUnsupported.h"

#include <algorithm>

void flaUnsupported::AddUnsupportedElement(UnsupportedElement element)
{
    auto const found = std::find(m_elements.begin(), m_elements.end(), element);
    if (found != m_elements.end()) {
        ++m_times[static_cast<std::size_t>(found - m_elements.begin())];
        return;
    }
    // Both vectors grow together, so an element's index also finds its count. The first report
    // stores 1 and the second makes it 2.
    m_elements.push_back(element);
    m_times.push_back(1);
}

int flaUnsupported::GetUnsupportedElementTimes(UnsupportedElement element) const
{
    auto const found = std::find(m_elements.begin(), m_elements.end(), element);
    return found == m_elements.end() ? 0 : m_times[static_cast<std::size_t>(found - m_elements.begin())];
}

bool flaUnsupported::UnsupportedElementAlreadyInserted(UnsupportedElement element) const
{
    return std::find(m_elements.begin(), m_elements.end(), element) != m_elements.end();
}

void flaUnsupported::AddDamage(Damage damage)
{
    if (std::find(m_damage.begin(), m_damage.end(), damage) == m_damage.end())
        m_damage.push_back(damage);
}
