#include "foundation/units/UT_QDTProfiler.h"

#include <chrono>
#include <sstream>

namespace {

int64_t NowMilliseconds()
{
    // A steady clock, so that changing the wall clock never makes time run
    // backwards; offset by one so that a reading is never the "stopped" 0.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

} // namespace

void UT_QDTProfiler::Start()
{
    m_startMilliseconds = NowMilliseconds();
}

void UT_QDTProfiler::Stop()
{
    if (m_startMilliseconds == 0)
        return;
    m_elapsedSeconds += static_cast<double>(NowMilliseconds() - m_startMilliseconds) / 1000.0;
    m_startMilliseconds = 0;
}

void UT_QDTProfiler::Reset()
{
    m_startMilliseconds = 0;
    m_elapsedSeconds = 0.0;
}

UT_QDTProfiler::operator std::string() const
{
    std::ostringstream text;
    text << m_elapsedSeconds;
    return text.str();
}
