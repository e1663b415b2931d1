#include "document/swfmodel/flaUnsupported.h"

#include <algorithm>

void flaUnsupported::AddUnsupportedElement(UnsupportedElement element)
{
    if (!UnsupportedElementAlreadyInserted(element))
        m_elements.push_back(element);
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
