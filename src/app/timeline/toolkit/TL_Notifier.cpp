#include "app/timeline/toolkit/TL_Notifier.h"

#include "app/timeline/toolkit/TL_Listener.h"

#include <algorithm>

void TL_Notifier::AddListener(TL_Listener& listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end())
        m_listeners.push_back(&listener);
}

void TL_Notifier::RemoveListener(TL_Listener& listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void TL_Notifier::NotifyListeners(int code)
{
    // A listener may remove another (or itself) while it is told: the snapshot keeps the loop valid, and the check
    // against the live list skips whoever left.
    const std::vector<TL_Listener*> snapshot = m_listeners;
    for (TL_Listener* listener : snapshot) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->OnNotified(this, code);
    }
}
