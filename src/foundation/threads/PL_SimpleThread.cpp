#include "foundation/threads/PL_SimpleThread.h"

PL_SimpleThread::PL_SimpleThread(Function function, void* argument) : m_function(function), m_argument(argument) {}

PL_SimpleThread::~PL_SimpleThread()
{
    Wait();
}

void PL_SimpleThread::Run()
{
    if (m_function != nullptr) {
        m_function(m_argument);
    }
}
