#include "foundation/threads/PL_Thread.h"

#include <chrono>
#include <pthread.h>

PL_Thread::PL_Thread() = default;

PL_Thread::~PL_Thread()
{
    Wait();
}

void PL_Thread::Wait()
{
    if (!m_thread.joinable()) {
        return;
    }
    // A thread that deletes its own object cannot wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

void PL_Thread::Start()
{
    if (m_thread.joinable()) {
        return;
    }
    m_thread = std::thread(&PL_Thread::RunThread, this);
}

void PL_Thread::RunThread()
{
    Run();
}

void PL_Thread::Snooze(unsigned long milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PL_Thread::Exit()
{
    pthread_exit(nullptr);
}

int PL_Thread::GetCurrentThread()
{
    return 0;
}
