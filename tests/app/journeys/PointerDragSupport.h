#pragma once

// A drag with the virtual display's own pointer, for the journeys whose drags start a real system drag: those run in
// Qt's nested loop, which synthesised events cannot drive.
#include "JourneyApp.h"

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pointer_drag_support {

// xdotool presses over the start; a detached script then moves the pointer in steps to the end, wiggles there so that
// the drop target sees the pointer over it, and lets go. The caller waits for the drag to end (about 2.5 seconds).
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
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script}));
}

} // namespace pointer_drag_support
