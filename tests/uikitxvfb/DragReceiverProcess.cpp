/*
 * Shows a drop target and reports over standard output what a drag does to it. Run() stays in the
 * Qt event loop until the window holds a drop or the input notifier sees the standard input end.
 */
#include "DragReceiverProcess.h"

#include "DropTargetWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace DragReceiverProcess {

bool IsAsked()
{
    return qEnvironmentVariableIsSet(kVariable);
}

int Run()
{
    DropTargetWindow window;
    window.move(700, 120);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    std::printf("ready %d %d %d %d\n", origin.x(), origin.y(), window.width(), window.height());
    // Output to a pipe is block-buffered, so without the flush the line could stay here while the
    // reader waits for it.
    std::fflush(stdout);
    // The test program closes the standard input when it gives up; until then every move of the drag over the
    // window is reported, and the drop ends the wait.
    bool inputClosed = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            inputClosed = true;
            // An ended input stays readable, so the notifier would keep firing.
            input.setEnabled(false);
        }
    });
    int reported = 0;
    while (!window.HasDrop() && !inputClosed) {
        // Sleeps until events arrive. One pass may handle several moves: a count going from 2 to 5
        // prints only "over 5".
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (window.DragOverCount() != reported) {
            reported = window.DragOverCount();
            std::printf("over %d\n", reported);
            std::fflush(stdout);
        }
    }
    if (!window.HasDrop()) {
        std::printf("nothing\n");
        return 0;
    }
    const DD_DropMode& mode = window.GetDropMode();
    std::printf("dropped %s %s\n", window.GetDroppedName().utf8().c_str(),
                mode.m_copy   ? "copy"
                : mode.m_move ? "move"
                              : "link");
    std::fflush(stdout);
    return 0;
}

} // namespace DragReceiverProcess
