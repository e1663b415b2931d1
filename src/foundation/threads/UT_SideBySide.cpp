#include "foundation/threads/UT_SideBySide.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>

namespace {

// Kept for the program's life, never torn down at its exit.
QThreadPool& Workers()
{
    static QThreadPool* workers = new QThreadPool;
    return *workers;
}

} // namespace

int UT_SideBySide::Helpers()
{
    return Workers().maxThreadCount() - 1;
}

void UT_SideBySide::Run(int helpers, const std::function<void()>& work)
{
    std::latch done(helpers);
    std::exception_ptr failed;
    std::atomic_flag failing;
    for (int i = 0; i < helpers; ++i) {
        Workers().start([&] {
            try {
                work();
            } catch (...) {
                if (!failing.test_and_set())
                    failed = std::current_exception();
            }
            done.count_down();
        });
    }
    try {
        work();
    } catch (...) {
        done.wait();
        throw;
    }
    done.wait();
    if (failed)
        std::rethrow_exception(failed);
}

void UT_SideBySide::ForEachRun(std::size_t count, std::size_t run, std::size_t sideBySide,
                               const std::function<void(std::size_t first, std::size_t last)>& work)
{
    if (count == 0)
        return;
    run = std::max<std::size_t>(run, 1);
    const std::size_t runs = (count + run - 1) / run;
    const std::size_t helpers = std::min<std::size_t>(std::max(Helpers(), 0), runs - 1);
    if (count < sideBySide || helpers == 0) {
        work(0, count);
        return;
    }
    std::atomic<std::size_t> next = 0;
    Run(static_cast<int>(helpers), [&] {
        for (std::size_t first = next.fetch_add(run); first < count; first = next.fetch_add(run))
            work(first, std::min(count, first + run));
    });
}
