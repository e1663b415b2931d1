#pragma once

#include "uikit/dialogs/UI_DialogController.h"

#include <QTreeWidgetItem>

class DD_DrawingUpdateInfoCol;
struct DD_DrawingUpdateInfo;
class QCheckBox;
class QPushButton;
class QTreeWidget;

// One row of the validation list: a drawing an update from its template would change or add, with a box that
// authorises it.
class DS_ValidateDrawingsListItem : public QTreeWidgetItem
{
public:
    DS_ValidateDrawingsListItem(QTreeWidget* list, DD_DrawingUpdateInfo& info);

    DD_DrawingUpdateInfo& GetInfo() const { return m_info; }
    bool IsChecked() const { return checkState(0) == Qt::Checked; }
    void SetChecked(bool checked) { setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); }

private:
    DD_DrawingUpdateInfo& m_info;
};

// Before drawings are updated from the template they came from, the user sees which would change and picks those
// to update, and whether colours follow. Only OK writes the choice into the records; Cancel leaves them as made.
class DS_ValidateDrawingsDlg : public UI_DialogController
{
    Q_OBJECT

public:
    DS_ValidateDrawingsDlg(DD_DrawingUpdateInfoCol& infos, QWidget* parent);

    bool GetUpdateColor() const;
    QTreeWidget* GetListView() const { return m_listView; }
    DS_ValidateDrawingsListItem* GetItem(int row) const;

public slots:
    void OnClearAll();
    void OnSelectAll();

protected slots:
    void Accept() override;

private:
    void Populate();
    void SetAllChecked(bool checked);
    template <class Widget> Widget* FormWidget(const char* name) const;

    DD_DrawingUpdateInfoCol& m_infos;
    QTreeWidget* m_listView = nullptr;
    QPushButton* m_clearAllButton = nullptr;
    QPushButton* m_selectAllButton = nullptr;
    QCheckBox* m_updateColorsCheckBox = nullptr;
};
