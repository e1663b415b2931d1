#pragma once

#include "app/functioneditor/SUI_FECommon.h"
#include "foundation/strings/UT_String.h"

#include <QWidget>

class QButtonGroup;
class QToolButton;

// The function editor's tool bar: three exclusive tools (select, grabber, zoom) and five actions (grid, fit window,
// add key, delete key, lock in time). A click emits the button's tool number; the editor does the rest.
class CToolsDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CToolsDlg(QWidget* editor);

    // The button of a tool number, null for any other value.
    QToolButton* GetToolId(SUI_FECommon::enFEDTools_t tool) const;
    void ToggleButton(SUI_FECommon::enFEDTools_t tool, bool on);
    void EnableButton(SUI_FECommon::enFEDTools_t tool, bool enabled);
    void ShowButton(SUI_FECommon::enFEDTools_t tool, bool shown);
    // Recorded for the editor; the buttons stay as they are.
    void SetIs1DEditor(bool is1D) { m_bIs1DEditor = is1D; }
    bool Is1DEditor() const { return m_bIs1DEditor; }

signals:
    void ToolBtnClicked(SUI_FECommon::enFEDTools_t toolBtn);

private slots:
    void OnClickedBtnArrow() { emit ToolBtnClicked(SUI_FECommon::FED_SELECT); }
    void OnClickedBtnGrab() { emit ToolBtnClicked(SUI_FECommon::FED_GRABBER); }
    void OnClickedBtnZoom() { emit ToolBtnClicked(SUI_FECommon::FED_ZOOM); }
    void OnClickedBtnGrid() { emit ToolBtnClicked(SUI_FECommon::FED_GRID); }
    void OnClickedBtnFit() { emit ToolBtnClicked(SUI_FECommon::FED_FITWINDOW); }
    void OnClickedBtnAdd() { emit ToolBtnClicked(SUI_FECommon::FED_ADDPOINT); }
    void OnClickedBtnDelete() { emit ToolBtnClicked(SUI_FECommon::FED_DELETEPOINT); }
    void OnClickedBtnLock() { emit ToolBtnClicked(SUI_FECommon::FED_LOCKINTIME); }

private:
    void createToolsDlg();
    QToolButton* addButton(QWidget* parent, bool toggle, const UT_String& icon);

    bool m_bIs1DEditor = false;
    QWidget* m_pEditor;
    QToolButton* m_pSelect = nullptr;
    QToolButton* m_pGrabber = nullptr;
    QToolButton* m_pZoom = nullptr;
    QToolButton* m_pGrid = nullptr;
    QToolButton* m_pFit = nullptr;
    QToolButton* m_pAdd = nullptr;
    QToolButton* m_pDelete = nullptr;
    QToolButton* m_pLock = nullptr;
    QButtonGroup* m_pGroup = nullptr;
};
