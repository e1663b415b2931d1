#pragma once

#include "foundation/strings/UT_String.h"

// A progress sink for a long task on the main thread. The task sets the
// message, then the range (0 to its number of units, step 1), advances with
// SetPos or NextStep as units complete, and polls Cancelled between units,
// stopping when it turns true. PeekAndPump keeps the interface alive.
class UT_Progress
{
public:
    virtual ~UT_Progress() = default;

    // The task runs from min to max; each NextStep advances by step.
    virtual void SetRange(unsigned int min, unsigned int max, unsigned int step) = 0;
    virtual void NextStep() = 0;
    // True once the user asked to cancel.
    virtual bool Cancelled() const = 0;
    // A position between min and max.
    virtual void SetPos(unsigned int position) = 0;
    // Lets the user interface handle pending events.
    virtual void PeekAndPump() = 0;
    // Replaces the text shown with the progress.
    virtual void SetMsg(UT_String const& message) = 0;
};
