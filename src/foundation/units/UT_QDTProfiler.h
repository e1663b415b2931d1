#pragma once

#include <cstdint>
#include <string>

// A stopwatch that adds up the time between Start and Stop, in whole
// milliseconds.
class UT_QDTProfiler
{
public:
    UT_QDTProfiler() = default;

    void Start();
    // Adds the time since Start; does nothing while the watch is stopped.
    void Stop();
    void Reset();
    double GetElapsedTime() const { return m_elapsedSeconds; }

    // The elapsed seconds in the standard stream's default format.
    explicit operator std::string() const;

private:
    int64_t m_startMilliseconds = 0; // 0 while stopped
    double m_elapsedSeconds = 0.0;
};
