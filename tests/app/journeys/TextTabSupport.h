#pragma once

// Steps on the property window's Text tab.
#include "JourneyApp.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QString>

namespace text_tab_support {

// Picks the family in the Text tab's list, as a user does: the list opened, the family clicked.
inline void ChooseFamily(JourneyApp& app, QString const& name)
{
    auto* family = qobject_cast<QComboBox*>(JourneyApp::Find(QStringLiteral("m_fontCombo"), app.PropertyBar()));
    ASSERT_NE(family, nullptr);
    int const index = family->findText(name);
    ASSERT_GE(index, 0) << name.toStdString() << " is not listed";
    app.Click(family, family->rect().center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return family->view()->isVisible(); })) << "the family list does not open";
    QModelIndex const item = family->model()->index(index, 0);
    family->view()->scrollTo(item);
    app.Click(family->view()->viewport(), family->view()->visualRect(item).center());
    ASSERT_EQ(family->currentText(), name);
}

} // namespace text_tab_support
