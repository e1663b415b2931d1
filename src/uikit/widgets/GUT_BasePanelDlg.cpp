/*
 * Passes a field's loss of focus to the panel's virtual handler, guarded by a flag against nested
 * calls.
 */
#include "uikit/widgets/GUT_BasePanelDlg.h"

#include <QScopedValueRollback>

GUT_BasePanelDlg::GUT_BasePanelDlg(QWidget* parent, char const* name) : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name ? name : ""));
}

void GUT_BasePanelDlg::OnLineEditLostFocus()
{
    if (m_inLostFocus) {
        return;
    }
    // Restores the flag on leaving the scope, even by an exception.
    QScopedValueRollback<bool> const inLostFocus(m_inLostFocus, true);
    OnEditLostFocus();
}
