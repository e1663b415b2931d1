#pragma once

#include "app/timeline/toolkit/TL_DockWindowImplementation.h"

#include <QPointer>

class QWidget;
class TL_CommandHandlerQT;
class TL_QTDockWnd;

// The Qt back end of the timeline's main window.
class TL_DockWindowQT : public TL_DockWindowImplementation
{
public:
    // parent: the application's main window.
    TL_DockWindowQT(TL_CommandHandlerQT* handler, QWidget* parent);
    ~TL_DockWindowQT() override;

    // Makes the dock window, then the reference's native window as its central widget.
    void CreateNativeWindow() override;
    void* GetNativeWindow() override;
    // A dock window has no native parent.
    void SetParentNativeWindow(void*) override {}
    void SetReference(TL_WindowImplementation* reference) override { m_reference = reference; }
    void setCaption(UT_String& caption) override;

private:
    QWidget* m_parent;
    QPointer<TL_QTDockWnd> m_window;
    TL_WindowImplementation* m_reference = nullptr;
    TL_CommandHandlerQT* m_handler;
};
