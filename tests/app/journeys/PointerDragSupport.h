#pragma once

// A drag with the virtual display's own pointer, for the journeys whose drags start a real system drag: those run in
// Qt's nested loop, which synthesised events cannot drive.
#include "JourneyApp.h"

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace pointer_drag_support {

// The script that moves the pointer of the drag under way.
inline std::unique_ptr<QProcess>& PointerScript()
{
    static std::unique_ptr<QProcess> script;
    return script;
}

// xdotool presses over the start; a script then moves the pointer in steps to the end, wiggles there so that the drop
// target sees the pointer over it, and lets go. The caller waits for the drop with AwaitTheDrop.
inline void DragWithThePointer(QPoint from, QPoint to)
{
    auto const number = [](int value) { return QString::number(value); };
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"mousemove", number(from.x()), number(from.y())}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"mousedown", "1"}), 0);
    JourneyApp::Wait(150);
    QString script = QStringLiteral("sleep 0.3");
    for (int step = 1; step <= 6; ++step) {
        QPoint const at = from + (to - from) * step / 6;
        script += QStringLiteral("; xdotool mousemove %1 %2; sleep 0.15").arg(at.x()).arg(at.y());
    }
    for (int wiggle = 1; wiggle <= 3; ++wiggle)
        script += QStringLiteral("; xdotool mousemove %1 %2; sleep 0.2").arg(to.x() + wiggle).arg(to.y());
    script += QStringLiteral("; xdotool mouseup 1");
    PointerScript() = std::make_unique<QProcess>();
    PointerScript()->start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    ASSERT_TRUE(PointerScript()->waitForStarted(-1));
}

// The drag runs in Qt's nested loop while the pointer moves; it is over once the script has let go and the program
// has seen the button go up, however long the machine takes.
inline bool AwaitTheDrop()
{
    std::unique_ptr<QProcess>& script = PointerScript();
    bool const over = JourneyApp::Settle(
        [&] {
            return (!script || script->state() == QProcess::NotRunning) &&
                   QGuiApplication::mouseButtons() == Qt::NoButton;
        },
        120000);
    script.reset();
    return over;
}

} // namespace pointer_drag_support
