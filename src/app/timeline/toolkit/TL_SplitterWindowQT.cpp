/*
 * Collects the drawing windows' back ends until CreateNativeWindow builds the splitter and adds
 * their widgets in the order they were made. From then on the visibility calls reach the native
 * splitter; a pane hidden earlier is remembered and applied at creation.
 */
#include "app/timeline/toolkit/TL_SplitterWindowQT.h"

#include "app/timeline/toolkit/TL_BasicWindowQT.h"
#include "app/timeline/toolkit/TL_QTSplitterWnd.h"
#include "app/timeline/toolkit/TL_QTWindowWidget.h"

void TL_SplitterWindowQT::CreateNativeWindow()
{
    if (m_splitter)
        return;
    m_splitter = new TL_QTSplitterWnd(m_parent, m_handler);
    m_splitter->setMinimumSize(kMinimumPaneWidth, 10);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setLineWidth(2);
    for (size_t i = 0; i < m_windows.size(); ++i) {
        m_windows[i]->CreateQTWindow(m_splitter, static_cast<int>(i));
        if (TL_QTWindowWidget* widget = m_windows[i]->GetWidget()) {
            widget->setMinimumSize(kMinimumPaneWidth, 0);
            m_splitter->addWidget(widget);
        }
    }
    if (m_hiddenPane != -1)
        m_splitter->HideColumn(m_hiddenPane);
    // The first pane keeps its width when the splitter grows or shrinks; the other takes the change.
    for (int i = 0; i < m_splitter->count(); ++i)
        m_splitter->setStretchFactor(i, i == 0 ? 0 : 1);
}

TL_QTSplitterWnd* TL_SplitterWindowQT::GetSplitter() const
{
    return m_splitter;
}

void* TL_SplitterWindowQT::GetNativeWindow()
{
    // The void* must carry a QWidget address, the type SetParentNativeWindow casts such a pointer
    // back to.
    return static_cast<QWidget*>(m_splitter.data());
}

TL_BasicWindowImplementation* TL_SplitterWindowQT::CreateBasicWindowImplementation()
{
    auto* window = new TL_BasicWindowQT();
    // The list only borrows the pointer: the drawing window that receives it owns it and must
    // outlive the walk in CreateNativeWindow.
    m_windows.push_back(window);
    return window;
}

void TL_SplitterWindowQT::SetVisible(bool visible)
{
    if (m_splitter)
        m_splitter->setVisible(visible);
}

void TL_SplitterWindowQT::ShowBasicWindow(int index, bool show)
{
    // Recorded before the splitter test, so a call made too early still counts at creation; -1
    // means no hidden pane.
    m_hiddenPane = show ? -1 : index;
    if (!m_splitter)
        return;
    if (show)
        m_splitter->ShowColumn();
    else
        m_splitter->HideColumn(index);
}
