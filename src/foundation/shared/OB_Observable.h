#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

// A list of observers of one interface I, told about changes through I's
// member M, which takes the update data D (a const type). Observers are called
// in the order in which they were attached, except the sender of the change.
//
// Observers may attach and detach observers of the same list while a
// notification runs:
// - an observer detached during the walk is not called afterwards by that walk
//   (it may already be destroyed), and its entry is only compacted away once
//   the outermost walk has finished;
// - an observer attached during the walk is not called by that walk, only by
//   later notifications.
// The observable itself must outlive its notifications.
template <class I, class D, void (I::*M)(D&)> class OB_Observable
{
public:
    struct OB_ObserverAdapter
    {
        I* observer; // null once detached during a running notification
    };

    OB_Observable() = default;
    OB_Observable(const OB_Observable&) = delete;
    OB_Observable& operator=(const OB_Observable&) = delete;
    // The observers are neither told nor deleted.
    virtual ~OB_Observable() = default;

    // Appends without looking for the observer first: attaching twice means
    // two calls per update.
    void AttachObserver(I* observer)
    {
        if (!observer)
            throw std::invalid_argument("OB_Observable::AttachObserver: null observer");
        m_observers.push_back(OB_ObserverAdapter{observer});
    }

    // Removes the first entry that holds the observer; nothing when none does.
    void DetachObserver(I* observer)
    {
        if (!observer)
            return;
        for (std::size_t i = 0; i < m_observers.size(); ++i) {
            if (m_observers[i].observer != observer)
                continue;
            if (m_notifyDepth > 0) {
                m_observers[i].observer = nullptr;
                m_hasDetachedEntries = true;
            } else {
                m_observers.erase(m_observers.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    // Calls M(data) on every observer but the sender (compared by address); a
    // null sender excludes nobody.
    virtual void UpdateAllObserver(I* sender, D& data)
    {
        // Entries are visited by index, as the vector may grow (and move) when
        // an observer attaches another one during the call.
        const std::size_t count = m_observers.size();
        ++m_notifyDepth;
        try {
            for (std::size_t i = 0; i < count; ++i) {
                I* observer = m_observers[i].observer;
                if (observer && observer != sender)
                    (observer->*M)(data);
            }
        } catch (...) {
            EndNotification();
            throw;
        }
        EndNotification();
    }

private:
    void EndNotification()
    {
        if (--m_notifyDepth > 0 || !m_hasDetachedEntries)
            return;
        std::erase_if(m_observers, [](const OB_ObserverAdapter& entry) { return entry.observer == nullptr; });
        m_hasDetachedEntries = false;
    }

    std::vector<OB_ObserverAdapter> m_observers;
    int m_notifyDepth = 0;
    bool m_hasDetachedEntries = false;
};
