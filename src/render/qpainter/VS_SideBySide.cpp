#include "render/qpainter/VS_SideBySide.h"

#include <QImage>
#include <QPainter>
#include <QThreadPool>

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

int VS_SideBySide::Helpers()
{
    return Workers().maxThreadCount() - 1;
}

bool VS_SideBySide::PaintsAsItsImage(const QPainter& painter)
{
    const auto* image = dynamic_cast<const QImage*>(painter.device());
    return image && !image->isNull() && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0;
}

void VS_SideBySide::Run(int helpers, const std::function<void()>& work)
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
