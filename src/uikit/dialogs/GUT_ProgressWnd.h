#pragma once

#include "foundation/messages/UT_Progress.h"

#include <QProgressDialog>

#include <cstdint>
#include <vector>

// The progress window of long operations (exports, imports, copying a project folder), driven through UT_Progress.
// It shows as soon as progress starts. An operation that must not be interrupted calls DisallowCancel first; from
// then on neither the close box nor Escape cancels it.
//
// A message raised during the operation must be on top and answerable: while a StepAside lives (the message handler
// makes one around every message) every progress window is hidden, and one that was about to show waits; they show
// again when the last StepAside goes.
class GUT_ProgressWnd : public QProgressDialog, public UT_Progress
{
    Q_OBJECT

public:
    class StepAside
    {
    public:
        StepAside();
        ~StepAside();
        StepAside(StepAside const&) = delete;
        StepAside& operator=(StepAside const&) = delete;
    };

    GUT_ProgressWnd(QWidget* parent, char const* name, bool modal, unsigned int flags);
    GUT_ProgressWnd(QString const& label, QString const& cancelText, int totalSteps, QWidget* parent, char const* name,
                    bool modal, unsigned int flags);
    ~GUT_ProgressWnd() override;

    void SetRange(unsigned int first, unsigned int last, unsigned int step) override;
    void NextStep() override;
    bool Cancelled() const override;
    void SetPos(unsigned int position) override;
    void PeekAndPump() override;
    void SetMsg(UT_String const& message) override;

    // Starts the display when progress has not started; otherwise nothing.
    void Show();
    void DisallowCancel();

    QSize sizeHint() const override;
    void setVisible(bool visible) override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Setup(char const* name, bool modal);

    static std::vector<GUT_ProgressWnd*>& LiveWindows();

    std::uint32_t m_rangeStart = 0;
    std::uint32_t m_step = 1;
    bool m_cancelAllowed = true;
    // Shown, or about to show, when a StepAside began: shown again when the last one ends.
    bool m_showWhenBack = false;
    static int s_asideDepth;
};
