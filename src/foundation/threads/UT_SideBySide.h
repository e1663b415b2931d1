#pragma once

#include <cstddef>
#include <functional>

// Worker threads for work that splits into parts sharing nothing they write (a fill's tiles, a repair's bands, the
// placement of many components of a layer).
namespace UT_SideBySide {

// How many workers can run beside the calling thread.
int Helpers();

// Runs the work on this thread and on as many workers besides, and returns once all have ended: a failure of any is
// thrown here.
void Run(int helpers, const std::function<void()>& work);

// Calls work(first, last) on runs of at most `run` consecutive indices below count, which together cover them all once:
// on this thread alone when fewer than `sideBySide` are asked for, else on workers besides, each taking the next run
// as it is free.
void ForEachRun(std::size_t count, std::size_t run, std::size_t sideBySide,
                const std::function<void(std::size_t first, std::size_t last)>& work);

} // namespace UT_SideBySide
