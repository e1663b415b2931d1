#include "graphics/scan/UT_ScanBoundedCall.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::mutex s_abandonedMutex;
std::condition_variable s_abandonedChanged;
int s_abandonedRunning = 0;

// What the caller and the call's thread share: the caller may be long gone
// when the call returns.
struct CallState
{
    std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_done = false;
    bool m_abandoned = false;
};

} // namespace

bool UT_ScanBoundedCall::Run(std::function<void()> call, std::chrono::milliseconds timeout)
{
    auto state = std::make_shared<CallState>();
    // Shared, so that the call is still at hand when no thread can be made.
    auto shared = std::make_shared<std::function<void()>>(std::move(call));
    auto body = [state, shared] {
        (*shared)();
        // What the call holds (a device it keeps open) is let go while the call still counts as running.
        *shared = nullptr;
        std::lock_guard lock(state->m_mutex);
        state->m_done = true;
        if (state->m_abandoned)
            NoteAbandonedFinished();
        state->m_returned.notify_all();
    };
    std::thread thread;
    try {
        thread = std::thread(body);
    } catch (std::system_error const&) {
        // No thread to be had: the call is still better made than skipped,
        // which would leave the device held.
        (*shared)();
        *shared = nullptr;
        return true;
    }

    std::unique_lock lock(state->m_mutex);
    if (state->m_returned.wait_for(lock, timeout, [&] { return state->m_done; })) {
        lock.unlock();
        thread.join();
        return true;
    }
    state->m_abandoned = true;
    NoteAbandoned();
    lock.unlock();
    thread.detach();
    return false;
}

int UT_ScanBoundedCall::AbandonedCallsRunning()
{
    std::lock_guard lock(s_abandonedMutex);
    return s_abandonedRunning;
}

void UT_ScanBoundedCall::WaitForAbandonedCalls()
{
    std::unique_lock lock(s_abandonedMutex);
    s_abandonedChanged.wait(lock, [] { return s_abandonedRunning == 0; });
}

void UT_ScanBoundedCall::NoteAbandoned()
{
    std::lock_guard lock(s_abandonedMutex);
    ++s_abandonedRunning;
}

void UT_ScanBoundedCall::NoteAbandonedFinished()
{
    std::lock_guard lock(s_abandonedMutex);
    --s_abandonedRunning;
    s_abandonedChanged.notify_all();
}
