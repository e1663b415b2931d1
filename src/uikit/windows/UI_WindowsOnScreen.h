#pragma once

#include <QObject>

class QRect;
class QWidget;

// Keeps every window whole on the screen it opens on: as a dialog or a window is shown, its frame is made no larger
// than the screen's available area and moved inside it. Windows that fit are left where they are.
class UI_WindowsOnScreen : public QObject
{
    Q_OBJECT

public:
    // Watches the windows of the whole application from now on; once is enough.
    static void Install();
    // Fits one window now: its frame inside the available area of the screen under its centre.
    static void Fit(QWidget* window);
    // The frame, as placed inside the area: as large as the area at most, moved the least.
    static QRect FitInside(QRect const& frame, QRect const& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
