/*
 * Forwards the splitter's calls to its platform half, which TL_Window holds and deletes.
 */
#include "app/timeline/toolkit/TL_SplitterWindow.h"

#include "app/timeline/toolkit/TL_SplitterWindowImplementation.h"

TL_SplitterWindow::TL_SplitterWindow(TL_SplitterWindowImplementation* implementation) : TL_Window(implementation) {}

TL_SplitterWindowImplementation* TL_SplitterWindow::GetSplitterImplementation() const
{
    // The cast holds because the constructor takes only a splitter implementation;
    // SetImplementation must be given one too.
    return static_cast<TL_SplitterWindowImplementation*>(m_Implementation);
}

void TL_SplitterWindow::SetVisible(bool visible)
{
    GetSplitterImplementation()->SetVisible(visible);
}

void TL_SplitterWindow::ShowBasicWindow(int index, bool show)
{
    GetSplitterImplementation()->ShowBasicWindow(index, show);
}
