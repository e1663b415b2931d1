/*
 * Checks that a stopwatch counts only spans closed by a stop after a start: a stop with nothing
 * running, whether never started or just reset, leaves the total at exactly zero.
 */
#include "foundation/units/UT_QDTProfiler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UT_QDTProfiler, StopWithoutStartAddsNothing)
{
    UT_QDTProfiler watch;
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedTime(), 0.0);
    EXPECT_EQ(static_cast<std::string>(watch), "0");
}

TEST(UT_QDTProfiler, ResetClearsElapsedTimeAndRunningWatch)
{
    UT_QDTProfiler watch;
    watch.Start();
    watch.Stop();
    // Two back-to-back calls may read the same clock value, so zero is accepted.
    EXPECT_GE(watch.GetElapsedTime(), 0.0);
    watch.Start();
    watch.Reset();
    watch.Stop(); // stopped by the reset: adds nothing
    EXPECT_EQ(watch.GetElapsedTime(), 0.0);
}

} // namespace
