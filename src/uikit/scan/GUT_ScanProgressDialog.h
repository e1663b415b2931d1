#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

// Shows how far the pages of a scan have come, with a button that stops the
// scan. It blocks the application's other windows while it is up, without an
// event loop of its own: the scan's loop runs it.
class GUT_ScanProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GUT_ScanProgressDialog(std::function<void()> onCancel, QWidget* parent = nullptr);

    // Rows of page received; rowsTotal -1 when the page height is not known.
    void SetProgress(int page, int rowsDone, int rowsTotal);

protected:
    // Closing the window (Escape, the title bar) stops the scan too.
    void reject() override;

private:
    std::function<void()> m_onCancel;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
};
