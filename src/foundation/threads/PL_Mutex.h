#pragma once

#include <pthread.h>

// A plain, non-recursive lock for the few places that hand work to a second
// thread (sound streaming and scrubbing). Locking it twice from one thread is
// not supported.
class PL_Mutex
{
public:
    // Throws std::runtime_error("can't create mutex") when the system refuses.
    PL_Mutex();
    ~PL_Mutex();

    PL_Mutex(PL_Mutex const&) = delete;
    PL_Mutex& operator=(PL_Mutex const&) = delete;

    // Both return the system's error number, 0 on success.
    int Lock();
    int Unlock();

    // Takes the mutex only when it is free; true when taken.
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
};
