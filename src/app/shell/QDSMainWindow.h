#pragma once

#include <QMainWindow>

// The main window: the menu bar, the status bar and the workspace that holds the editor windows and panels.
// Closing it is quitting: it closes only when the open project may close.
class QDSMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit QDSMainWindow(QWidget* parent = nullptr);
    ~QDSMainWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};
