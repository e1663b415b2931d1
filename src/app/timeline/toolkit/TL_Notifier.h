#pragma once

#include <vector>

class TL_Listener;

// The timeline's change notification: listeners in the order they were added, told with a code.
class TL_Notifier
{
public:
    // The codes sent.
    enum Code : int
    {
        kChanged = 0,
        kAboutToPaint = 1,
        kSelectorMoved = 2,
        kSelectorDragStarted = 9898,
        kSelectorDragEnded = 9899,
    };

    TL_Notifier() = default;
    TL_Notifier(const TL_Notifier&) = delete;
    TL_Notifier& operator=(const TL_Notifier&) = delete;
    virtual ~TL_Notifier() = default;

    // A listener already listed is not added again.
    void AddListener(TL_Listener& listener);
    // Removes the first occurrence; an unknown listener changes nothing.
    void RemoveListener(TL_Listener& listener);
    // Tells every listener in order. A listener removed while the notification runs is not called any more; one
    // added meanwhile hears the next notification.
    void NotifyListeners(int code);

private:
    std::vector<TL_Listener*> m_listeners;
};
