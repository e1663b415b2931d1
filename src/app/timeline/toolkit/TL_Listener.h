#pragma once

class TL_Notifier;

// Told of a notifier's changes. Override the form with the code to tell codes apart, or only the short form when any
// change means the same.
class TL_Listener
{
public:
    virtual ~TL_Listener() = default;
    virtual void OnNotified(TL_Notifier* notifier, int) { OnNotified(notifier); }
    virtual void OnNotified(TL_Notifier*) {}
};
