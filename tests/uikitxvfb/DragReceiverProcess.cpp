#include "DragReceiverProcess.h"

#include "DropTargetWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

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
    if (!QTest::qWaitForWindowExposed(&window, 30000))
        return 1;
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    std::printf("ready %d %d %d %d\n", origin.x(), origin.y(), window.width(), window.height());
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!window.HasDrop() && waited.elapsed() < 50000)
        QTest::qWait(20);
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
