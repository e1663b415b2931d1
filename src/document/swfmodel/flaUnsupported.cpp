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
