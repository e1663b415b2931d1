/*
 * Turns a close of the window into the end of the program, provided the application first lets go
 * of its working document.
 */
#include "app/shell/QDSMainWindow.h"

#include "app/shell/QDSApplication.h"
#include "uikit/windows/UI_WindowState.h"

#include <QCloseEvent>

QDSMainWindow::QDSMainWindow(QWidget* parent) : QMainWindow(parent) {}

QDSMainWindow::~QDSMainWindow() = default;

void QDSMainWindow::closeEvent(QCloseEvent* event)
{
    QDSApplication* application = QDSApplication::Instance();
    if (application && !application->CloseWorkingDoc(true)) {
        // Qt keeps the window open when its close event is ignored.
        event->ignore();
        return;
    }
    // Reached only once closing is certain to proceed, so a refused close stores no window state.
    UI_WindowState::Get()->SaveState(UT_String(QDSApplication::s_mainWindowSection), this);
    QMainWindow::closeEvent(event);
    // The main window closing ends the program, as quitting does.
    if (application)
        QApplication::quit();
}
