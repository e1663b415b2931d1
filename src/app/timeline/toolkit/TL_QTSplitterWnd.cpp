/*
 * Hides one pane at a time and remembers its index, with -1 standing for none. While an index is
 * stored, HideColumn does nothing, so ShowColumn must run before another pane can be hidden.
 */
#include "app/timeline/toolkit/TL_QTSplitterWnd.h"

TL_QTSplitterWnd::TL_QTSplitterWnd(QWidget* parent, TL_CommandHandlerQT* handler)
    : QSplitter(parent), m_handler(handler)
{
}

QWidget* TL_QTSplitterWnd::getChildWidget(int index) const
{
    // Qt's splitter handles are children too: the panes are counted by the splitter itself.
    if (index < 0 || index >= count())
        return nullptr;
    return widget(index);
}

void TL_QTSplitterWnd::ShowColumn()
{
    if (m_hiddenColumn == -1)
        return;
    if (QWidget* pane = getChildWidget(m_hiddenColumn))
        pane->show();
    // Without this reset the next HideColumn would return at once.
    m_hiddenColumn = -1;
}

void TL_QTSplitterWnd::HideColumn(int index)
{
    if (m_hiddenColumn != -1)
        return;
    m_hiddenColumn = index;
    if (QWidget* pane = getChildWidget(index))
        pane->hide();
}
