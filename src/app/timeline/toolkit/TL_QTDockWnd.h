#pragma once

#include <QMainWindow>

class GUT_CmdUI;
class TL_CommandHandlerQT;
class TL_WindowImplementation;

// The timeline's main window. It receives the application's edit commands through the chain of command and hands
// them to the timeline's command handler.
class TL_QTDockWnd : public QMainWindow
{
    Q_OBJECT

public:
    TL_QTDockWnd(TL_CommandHandlerQT* handler, QWidget* parent, const char* name);

    void SetReference(TL_WindowImplementation* reference) { m_reference = reference; }
    TL_WindowImplementation* GetReference() const { return m_reference; }

public slots:
    void cut();
    void updateCut(GUT_CmdUI* cmdUI);
    void copy();
    void updateCopy(GUT_CmdUI* cmdUI);
    void paste();
    void updatePaste(GUT_CmdUI* cmdUI);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* cmdUI);
    void OnEditCutSpecial();
    void OnUpdateEditCutSpecial(GUT_CmdUI* cmdUI);
    void OnEditPasteSpecial();
    void OnUpdateEditPasteSpecial(GUT_CmdUI* cmdUI);
    void OnEditPasteSpecialAgain();
    void OnUpdateEditPasteSpecialAgain(GUT_CmdUI* cmdUI);
    void selectAll();
    void deselect();
    void updateDeselect(GUT_CmdUI* cmdUI);

private:
    TL_CommandHandlerQT* m_handler;
    TL_WindowImplementation* m_reference = nullptr;
};
