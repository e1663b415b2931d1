/*
 * Shows the drawing update records as checkable rows and, on acceptance, copies each row's tick
 * into its record's authorisation. The rows and the dialog hold references, so the record
 * collection must outlive the dialog and its records must stay in place while the rows exist.
 * Ticking, Select All and Clear All touch only the rows; the records change in Accept alone.
 */
#include "app/dopesheet/DS_ValidateDrawingsDlg.h"

#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/TB_TemplateNodeInterface.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <stdexcept>
#include <string>

namespace DS_ValidateDrawingsDlgTexts {

const QString kModified = QStringLiteral(" (Modified)");
const QString kNew = QStringLiteral(" (New)");

// The template's name and version as the library knows it now; empty and 0 when it is gone.
void TemplateOf(const UT_Id& id, QString& name, UT_Id& version)
{
    name.clear();
    version = UT_Id(0);
    const AS_MediaManager* media = AS_MediaManager::GetInstance();
    // The cast passes null through, so no manager, an unknown id and a node of another kind all
    // end in the one check below.
    const auto* node = media ? dynamic_cast<const TB_TemplateNodeInterface*>(media->FindTemplateNode(id)) : nullptr;
    if (!node)
        return;
    name = node->GetFullDisplayName().ToQString();
    version = node->GetVersionId();
}

} // namespace DS_ValidateDrawingsDlgTexts

// Compares the record with the template as it stands now. The first column marks a drawing changed
// since the template, the second a new drawing or a template whose version has moved on, so one
// row can carry both marks.
DS_ValidateDrawingsListItem::DS_ValidateDrawingsListItem(QTreeWidget* list, DD_DrawingUpdateInfo& info)
    : QTreeWidgetItem(list), m_info(info)
{
    namespace texts = DS_ValidateDrawingsDlgTexts;
    QString templateName;
    UT_Id templateVersion(0);
    texts::TemplateOf(info.m_templateId, templateName, templateVersion);
    setText(0, info.m_name.ToQString() + (info.m_changedSinceTemplate ? texts::kModified : QString()));
    QString status;
    // New takes precedence over a version difference. A template that is gone reads as version 0,
    // so a record holding another version shows as modified, with no template name after "in".
    if (info.m_isNew)
        status = texts::kNew;
    else if (!(info.m_templateVersionId == templateVersion))
        status = texts::kModified;
    setText(1, info.m_templateName.ToQString() + QStringLiteral(" in ") + templateName + status);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    // What the user changed, and what the template adds, wait for the user's say.
    SetChecked(!info.m_changedSinceTemplate && !info.m_isNew);
}

DS_ValidateDrawingsDlg::DS_ValidateDrawingsDlg(DD_DrawingUpdateInfoCol& infos, QWidget* parent)
    : UI_DialogController(nullptr, "Validate Drawings Dialog"), m_infos(infos)
{
    // The form must be loaded before the widgets are looked up in it, and the list must be found
    // before Populate fills it.
    LoadDialog("forms/DS_ValidateDrawingDlg.ui", parent, true);
    m_listView = FormWidget<QTreeWidget>("m_listView");
    m_clearAllButton = FormWidget<QPushButton>("m_clearAllButton");
    m_selectAllButton = FormWidget<QPushButton>("m_selectAllButton");
    m_updateColorsCheckBox = FormWidget<QCheckBox>("m_updateColorsCheckBox");
    Populate();
    connect(m_clearAllButton, &QPushButton::clicked, this, &DS_ValidateDrawingsDlg::OnClearAll);
    connect(m_selectAllButton, &QPushButton::clicked, this, &DS_ValidateDrawingsDlg::OnSelectAll);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

// The search fails both for a missing name and for a widget of another class. Throwing here means
// that a constructed dialog has all four widget pointers set, so the other methods use them
// unchecked.
template <class Widget> Widget* DS_ValidateDrawingsDlg::FormWidget(const char* name) const
{
    auto* widget = Dialog()->findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("The validate drawings form lacks its widget ") + name + ".");
    return widget;
}

void DS_ValidateDrawingsDlg::Populate()
{
    m_listView->clear();
    // The tree owns each row from its construction and deletes it on clear, so nothing is kept or
    // freed here.
    for (DD_DrawingUpdateInfo& info : m_infos.GetInfos())
        new DS_ValidateDrawingsListItem(m_listView, info);
}

// The colour choice is not written into the records; it is read straight from the check box, so
// the caller must ask while the form still exists.
bool DS_ValidateDrawingsDlg::GetUpdateColor() const
{
    return m_updateColorsCheckBox->isChecked();
}

DS_ValidateDrawingsListItem* DS_ValidateDrawingsDlg::GetItem(int row) const
{
    // A row out of range gives null, which the cast passes on.
    return dynamic_cast<DS_ValidateDrawingsListItem*>(m_listView->topLevelItem(row));
}

// Overrides the initial ticks too, including those left off for new or changed drawings.
void DS_ValidateDrawingsDlg::SetAllChecked(bool checked)
{
    for (int row = 0; row < m_listView->topLevelItemCount(); ++row)
        if (DS_ValidateDrawingsListItem* item = GetItem(row))
            item->SetChecked(checked);
}

void DS_ValidateDrawingsDlg::OnClearAll()
{
    SetAllChecked(false);
}

void DS_ValidateDrawingsDlg::OnSelectAll()
{
    SetAllChecked(true);
}

void DS_ValidateDrawingsDlg::Accept()
{
    // Unticked rows are written as 0, so a value from before is replaced. The records are filled
    // before the base class handles the acceptance.
    for (int row = 0; row < m_listView->topLevelItemCount(); ++row)
        if (DS_ValidateDrawingsListItem* item = GetItem(row))
            item->GetInfo().m_authorisation = item->IsChecked() ? 1 : 0;
    UI_DialogController::Accept();
}
