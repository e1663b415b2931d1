#pragma once

#include <thread>

// A thread object: derive, implement Run, then call Start once. The object must
// outlive its thread: a derived class whose Run may still be running when it is
// destroyed calls Wait in its own destructor (the base one comes too late, the
// derived part is gone by then).
class PL_Thread
{
public:
    PL_Thread();
    virtual ~PL_Thread();

    PL_Thread(PL_Thread const&) = delete;
    PL_Thread& operator=(PL_Thread const&) = delete;

    // Starts the thread, which runs Run to its end. A second call while the
    // thread exists does nothing.
    virtual void Start();

    // Blocks until a started thread has finished; returns at once otherwise.
    void Wait();

    // Sleeps the calling thread for the given number of milliseconds.
    static void Snooze(unsigned long milliseconds);

    // Ends the calling thread at once; objects on its stack are unwound.
    [[noreturn]] static void Exit();

    // No caller relies on the value; kept for the interface.
    static int GetCurrentThread();

protected:
    // The thread's body.
    virtual void Run() = 0;

private:
    void RunThread();

    std::thread m_thread;
};
