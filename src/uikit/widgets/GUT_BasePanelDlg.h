#pragma once

#include <QWidget>

// The base of the panels the property bar shows as tabs. The property bar calls FinishCreate once the panel's form
// has made its children, Refresh whenever the panel must show the current state, and RefreshForFrameChange when the
// current frame moved.
class GUT_BasePanelDlg : public QWidget
{
    Q_OBJECT

public:
    GUT_BasePanelDlg(QWidget* parent, char const* name);

    virtual void FinishCreate() {}
    virtual void Refresh() = 0;
    virtual void RefreshForFrameChange() {}
    virtual void OnEditLostFocus() {}

public slots:
    // For the panels' forms to connect a field's loss of focus to. A second loss of focus that arrives while the
    // first is handled (the handler showed a message) is dropped, so the handler never runs inside itself.
    void OnLineEditLostFocus();

private:
    bool m_inLostFocus = false;
};
