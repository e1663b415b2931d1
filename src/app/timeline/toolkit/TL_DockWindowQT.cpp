/*
 * Builds the dock window on the first CreateNativeWindow and hosts the reference's widget in it,
 * so SetReference has to come before creation.
 */
#include "app/timeline/toolkit/TL_DockWindowQT.h"

#include "app/timeline/toolkit/TL_QTDockWnd.h"

TL_DockWindowQT::TL_DockWindowQT(TL_CommandHandlerQT* handler, QWidget* parent) : m_parent(parent), m_handler(handler)
{
}

TL_DockWindowQT::~TL_DockWindowQT()
{
    // The QPointer turns null if Qt has already deleted the window through its parent, so nothing
    // is deleted twice.
    delete m_window.data();
}

void TL_DockWindowQT::CreateNativeWindow()
{
    if (m_window)
        return;
    m_window = new TL_QTDockWnd(m_handler, m_parent, "timeline");
    m_window->SetReference(m_reference);
    if (!m_reference)
        return;
    m_reference->SetParentNativeWindow(m_window.data());
    m_reference->CreateNativeWindow();
    if (auto* central = static_cast<QWidget*>(m_reference->GetNativeWindow()))
        m_window->setCentralWidget(central);
}

void* TL_DockWindowQT::GetNativeWindow()
{
    // Goes through QWidget* because the void* is cast back to that type by its users.
    return static_cast<QWidget*>(m_window.data());
}

void TL_DockWindowQT::setCaption(UT_String& caption)
{
    if (m_window)
        m_window->setWindowTitle(caption.ToQString());
}
