#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class UI_CarbonToolBar;

// Lets the user choose the items of a window tool bar: the items it may hold (the standard ones first, then its
// allowed elements) on the left, the items it shows on the right, in order; "Defaults" puts back the default set.
// Answers the chosen names; the tool bar applies and stores them.
class UI_CustomizeToolBarDialog : public QDialog
{
    Q_OBJECT

public:
    UI_CustomizeToolBarDialog(UI_CarbonToolBar const& toolBar, QWidget* parent);

    std::vector<std::string> ItemNames() const;

    QListWidget* AllowedList() const { return m_allowed; }
    QListWidget* ShownList() const { return m_shown; }

public slots:
    void AddItem();
    void RemoveItem();
    void UseDefaults();

private:
    void Fill(QListWidget* list, std::vector<std::string> const& names);

    UI_CarbonToolBar const& m_toolBar;
    QListWidget* m_allowed;
    QListWidget* m_shown;
};
