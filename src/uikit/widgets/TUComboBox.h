#pragma once

#include <QComboBox>

// A combo box that always has a line edit; without the editable flag the line edit takes no typing, so the box
// looks like an editable one but only offers its items.
class TUComboBox : public QComboBox
{
    Q_OBJECT

public:
    TUComboBox(QWidget* parent, char const* name);
    TUComboBox(bool editable, QWidget* parent, char const* name);

    // The line edit is made read-only before the box takes it when the box is not editable.
    void setLineEdit(QLineEdit* edit);

private:
    bool m_editable;
};
