#pragma once

#include "foundation/messages/UT_Progress.h"

#include <QProgressDialog>

#include <cstdint>

// The progress window of long operations (exports, imports, copying a project folder), driven through UT_Progress.
// It shows as soon as progress starts. An operation that must not be interrupted calls DisallowCancel first; from
// then on neither the close box nor Escape cancels it.
class GUT_ProgressWnd : public QProgressDialog, public UT_Progress
{
    Q_OBJECT

public:
    GUT_ProgressWnd(QWidget* parent, char const* name, bool modal, unsigned int flags);
    GUT_ProgressWnd(QString const& label, QString const& cancelText, int totalSteps, QWidget* parent, char const* name,
                    bool modal, unsigned int flags);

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

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Setup(char const* name, bool modal);

    std::uint32_t m_rangeStart = 0;
    std::uint32_t m_step = 1;
    bool m_cancelAllowed = true;
};
