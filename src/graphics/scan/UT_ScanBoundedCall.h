#pragma once

#include <chrono>
#include <functional>

// Calls into a scanner driver that may never return (a device unplugged in
// the middle of a close, a driver that waits for hardware that is gone) are
// made on a thread of their own, and the caller waits a bounded time for
// them. A call that overruns is given up on: its thread is left to finish by
// itself, and until it does the scanner service must not be shut down under
// it. The waits block the calling thread without spinning.
class UT_ScanBoundedCall
{
public:
    // Runs call on its own thread; true when it returned within timeout.
    // Anything call captures must stay valid until it returns, which after a
    // false result may be much later. What it captures is destroyed on that
    // thread once it returns, before it stops counting as running.
    static bool Run(std::function<void()> call, std::chrono::milliseconds timeout);

    // Given-up calls that are still running.
    static int AbandonedCallsRunning();
    // Blocks until no given-up call is running (for an orderly end of tests).
    static void WaitForAbandonedCalls();

    // For work that a caller ran on a thread of its own and gave up waiting
    // for: counted as running until Finished is called for it.
    static void NoteAbandoned();
    static void NoteAbandonedFinished();
};
