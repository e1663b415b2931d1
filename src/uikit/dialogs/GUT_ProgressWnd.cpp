/*
 * Adapts Qt's progress dialog to UT_Progress and keeps it out of the way of messages. Both
 * constructors end in Setup, which enters the window in one static list and leaves it in the reset
 * state; the first value set from there starts the display. StepAside objects share a nesting
 * count and walk that list to hide and restore windows, while setVisible turns a show that comes
 * in between into a mark for later. Cancelling by button, Escape or close box ends in Qt's
 * cancelled flag, which the operation has to poll.
 */
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>

GUT_ProgressWnd::GUT_ProgressWnd(QWidget* parent, char const* name, bool modal, unsigned int flags)
    : QProgressDialog(parent, Qt::WindowFlags::fromInt(static_cast<int>(flags)))
{
    Setup(name, modal);
}

GUT_ProgressWnd::GUT_ProgressWnd(QString const& label, QString const& cancelText, int totalSteps, QWidget* parent,
                                 char const* name, bool modal, unsigned int flags)
    : QProgressDialog(label, cancelText, 0, totalSteps, parent, Qt::WindowFlags::fromInt(static_cast<int>(flags)))
{
    Setup(name, modal);
}

int GUT_ProgressWnd::s_asideDepth = 0;

GUT_ProgressWnd::~GUT_ProgressWnd()
{
    // A StepAside may end after this window is gone, so the window has to leave the list it walks.
    std::erase(LiveWindows(), this);
}

std::vector<GUT_ProgressWnd*>& GUT_ProgressWnd::LiveWindows()
{
    static std::vector<GUT_ProgressWnd*> s_windows;
    return s_windows;
}

GUT_ProgressWnd::StepAside::StepAside()
{
    // Only the outermost StepAside hides windows. With two nested, the depth runs 1, 2, 1, 0, and
    // the windows come back at 0.
    if (s_asideDepth++ > 0)
        return;
    for (GUT_ProgressWnd* window : LiveWindows()) {
        if (window->isVisible()) {
            window->m_showWhenBack = true;
            // Calls the base directly: the override would clear the mark just set, and the window
            // would not come back.
            window->QProgressDialog::setVisible(false);
        }
    }
}

GUT_ProgressWnd::StepAside::~StepAside()
{
    if (--s_asideDepth > 0)
        return;
    for (GUT_ProgressWnd* window : LiveWindows()) {
        if (window->m_showWhenBack) {
            window->m_showWhenBack = false;
            window->QProgressDialog::setVisible(true);
        }
    }
}

void GUT_ProgressWnd::setVisible(bool visible)
{
    // The dialog shows itself from a timer, which may fire in the event loop of a message's box.
    if (visible && s_asideDepth > 0) {
        m_showWhenBack = true;
        return;
    }
    // A hide also drops a pending show, so an operation that finishes while a message is up does
    // not bring its window back.
    if (!visible)
        m_showWhenBack = false;
    QProgressDialog::setVisible(visible);
}

void GUT_ProgressWnd::Setup(char const* name, bool modal)
{
    LiveWindows().push_back(this);
    setObjectName(QString::fromUtf8(name ? name : ""));
    setModal(modal);
    // Shown as soon as progress starts and events are processed.
    setMinimumDuration(0);
    // Nothing shows until the operation starts it.
    reset();
}

void GUT_ProgressWnd::SetRange(unsigned int first, unsigned int last, unsigned int step)
{
    m_rangeStart = first;
    m_step = step;
    // Qt's scale starts at 0, so positions are stored relative to first: SetRange(10, 50, 5) gives
    // a maximum of 40, and SetPos(30) then sets 20.
    setMaximum(static_cast<int>(last - first));
}

void GUT_ProgressWnd::NextStep()
{
    // After reset() the value is -1. Raising it to 0 first makes the first step of 5 land on 5,
    // not 4.
    setValue(std::max(value(), 0) + static_cast<int>(m_step));
}

bool GUT_ProgressWnd::Cancelled() const
{
    return wasCanceled();
}

void GUT_ProgressWnd::SetPos(unsigned int position)
{
    setValue(static_cast<int>(position - m_rangeStart));
}

void GUT_ProgressWnd::PeekAndPump()
{
    QApplication::processEvents();
}

void GUT_ProgressWnd::SetMsg(UT_String const& message)
{
    setLabelText(message.ToQString());
}

void GUT_ProgressWnd::Show()
{
    if (value() == -1) {
        setValue(0);
    }
}

void GUT_ProgressWnd::DisallowCancel()
{
    m_cancelAllowed = false;
    setCancelButton(nullptr);
}

QSize GUT_ProgressWnd::sizeHint() const
{
    return QProgressDialog::sizeHint() + QSize(64, 0);
}

void GUT_ProgressWnd::reject()
{
    if (m_cancelAllowed) {
        // Closing the dialog does not by itself mark the operation as cancelled; cancel() does,
        // and Cancelled() reads that mark.
        QDialog::reject();
        cancel();
    }
}

void GUT_ProgressWnd::closeEvent(QCloseEvent* event)
{
    if (!m_cancelAllowed) {
        event->ignore();
        return;
    }
    QProgressDialog::closeEvent(event);
    cancel();
}
