#pragma once

#include <QSplitter>

class TL_CommandHandlerQT;

// The splitter of the timeline's panes. It hides one pane at most, by pane index.
class TL_QTSplitterWnd : public QSplitter
{
public:
    TL_QTSplitterWnd(QWidget* parent, TL_CommandHandlerQT* handler);

    // The pane at that index; null outside the panes.
    QWidget* getChildWidget(int index) const;
    // Shows the hidden pane again.
    void ShowColumn();
    // Nothing when a pane is hidden already.
    void HideColumn(int index);
    int GetHiddenColumn() const { return m_hiddenColumn; }
    TL_CommandHandlerQT* GetCommandHandler() const { return m_handler; }

private:
    TL_CommandHandlerQT* m_handler;
    int m_hiddenColumn = -1;
};
