#pragma once

#include "foundation/threads/PL_Thread.h"

// A thread that calls one function with one argument. The argument is not
// owned: the caller keeps it alive until the thread has finished.
class PL_SimpleThread : public PL_Thread
{
public:
    using Function = void (*)(void*);

    PL_SimpleThread(Function function, void* argument);
    // Waits for a thread that still runs.
    ~PL_SimpleThread() override;

protected:
    void Run() override;

private:
    Function m_function;
    void* m_argument;
};
