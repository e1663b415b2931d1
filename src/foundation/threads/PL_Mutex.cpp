#include "foundation/threads/PL_Mutex.h"

#include <stdexcept>

PL_Mutex::PL_Mutex()
{
    if (pthread_mutex_init(&m_mutex, nullptr) != 0) {
        throw std::runtime_error("can't create mutex");
    }
}

PL_Mutex::~PL_Mutex()
{
    pthread_mutex_destroy(&m_mutex);
}

int PL_Mutex::Lock()
{
    return pthread_mutex_lock(&m_mutex);
}

int PL_Mutex::Unlock()
{
    return pthread_mutex_unlock(&m_mutex);
}

bool PL_Mutex::TryLock()
{
    return pthread_mutex_trylock(&m_mutex) == 0;
}
