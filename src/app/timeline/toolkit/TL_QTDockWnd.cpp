/*
 * Forwards each edit slot, and the update slot that goes with it, to the same command handler, so
 * the window keeps no edit state of its own. The handler pointer is stored at construction and
 * used without a null check, so it must be valid whenever a slot runs.
 */
#include "app/timeline/toolkit/TL_QTDockWnd.h"

#include "app/timeline/toolkit/TL_CommandHandlerQT.h"

TL_QTDockWnd::TL_QTDockWnd(TL_CommandHandlerQT* handler, QWidget* parent, const char* name)
    : QMainWindow(parent), m_handler(handler)
{
    setObjectName(QString::fromUtf8(name));
}

void TL_QTDockWnd::cut()
{
    m_handler->OnCut();
}

void TL_QTDockWnd::updateCut(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdateCut(cmdUI);
}

void TL_QTDockWnd::copy()
{
    m_handler->OnCopy();
}

void TL_QTDockWnd::updateCopy(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdateCopy(cmdUI);
}

void TL_QTDockWnd::paste()
{
    m_handler->OnPaste();
}

void TL_QTDockWnd::updatePaste(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdatePaste(cmdUI);
}

// Clear is the handler's delete command, and OnUpdateClear asks for the state of that same
// command.
void TL_QTDockWnd::OnClear()
{
    m_handler->OnDelete();
}

void TL_QTDockWnd::OnUpdateClear(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdateDelete(cmdUI);
}

void TL_QTDockWnd::OnEditCutSpecial()
{
    m_handler->OnCutSpecial();
    // Focus returns here after the command has finished, wherever it was left. The plain cut, copy
    // and paste slots leave the focus alone.
    setFocus();
}

void TL_QTDockWnd::OnUpdateEditCutSpecial(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdateCutSpecial(cmdUI);
}

void TL_QTDockWnd::OnEditPasteSpecial()
{
    m_handler->OnPasteSpecial();
    setFocus();
}

void TL_QTDockWnd::OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdatePasteSpecial(cmdUI);
}

void TL_QTDockWnd::OnEditPasteSpecialAgain()
{
    m_handler->OnPasteSpecialAgain();
    setFocus();
}

void TL_QTDockWnd::OnUpdateEditPasteSpecialAgain(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdatePasteSpecialAgain(cmdUI);
}

void TL_QTDockWnd::selectAll()
{
    m_handler->OnSelectAll();
}

void TL_QTDockWnd::deselect()
{
    m_handler->OnDeselectAll();
}

void TL_QTDockWnd::updateDeselect(GUT_CmdUI* cmdUI)
{
    m_handler->OnUpdateDeselectAll(cmdUI);
}
