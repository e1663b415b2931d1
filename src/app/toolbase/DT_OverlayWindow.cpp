#include "app/toolbase/DT_OverlayWindow.h"

#include <QWidget>

DT_OverlayWindow::DT_OverlayWindow(QWidget* widget) : m_widget(widget)
{
    if (UseQuartzExtreme())
        CreateOverlayWindow();
}

DT_OverlayWindow::~DT_OverlayWindow()
{
    DestroyOverlayWindow();
}

void DT_OverlayWindow::CreateOverlayWindow()
{
    if (!m_widget)
        return;
    auto* overlay = new QWidget(m_widget);
    overlay->setObjectName(QStringLiteral("DT_OverlayWindow"));
    // Clicks, moves and the wheel go through to the canvas underneath; only what is painted on it shows.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setAttribute(Qt::WA_NoSystemBackground);
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setGeometry(m_widget->rect());
    overlay->show();
    overlay->raise();
    m_overlay = overlay;
}

void DT_OverlayWindow::RecreateOverlayWindow()
{
    if (m_overlay && m_widget && m_overlay->size() == m_widget->size())
        return;
    DestroyOverlayWindow();
    CreateOverlayWindow();
}

void DT_OverlayWindow::DestroyOverlayWindow()
{
    // A canvas widget that went first took its children with it.
    delete m_overlay.data();
    m_overlay = nullptr;
}
