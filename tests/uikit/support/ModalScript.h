#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// Answers the modal windows a test opens, one step per window in the order they appear: a timer watches for a new
// active modal widget and hands it to the next step. Steps that are left over show as Pending().
class ModalScript
{
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }

    std::size_t Pending() const { return m_steps.size() - m_next; }

    // Clicks the button of the window whose text (shortcut marks left out) is the one given.
    static void Click(QWidget* window, QString const& text)
    {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->text().remove(QLatin1Char('&')) == text && button->isVisible()) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        window->close();
    }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_current || !modal->isVisible()) {
            return;
        }
        m_current = modal;
        if (m_next == m_steps.size()) {
            ADD_FAILURE() << "an unexpected window opened: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        // Runs after this timer slot returns, so a step may open a nested modal loop of its own.
        Step step = m_steps[m_next++];
        QTimer::singleShot(0, modal, [step, modal] { step(modal); });
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_current;
    QTimer m_timer;
};
