#include "app/dopesheet/DS_ElementDialogs.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace DS_ElementDialogsParts {

bool NameClashes(const CDopeSheetObj* scene, const UT_String& name)
{
    return scene && scene->CheckLevelName(name);
}

} // namespace DS_ElementDialogsParts

// --- CAddLevelDlg ---

CAddLevelDlg::CAddLevelDlg(QWidget* parent) : UI_DialogController(nullptr, "Add Level Dialog")
{
    using DS_DialogSupport::FormWidget;
    LoadDialog("forms/DS_AddLevelDlg.ui", parent, true);
    m_typeComboBox = FormWidget<QComboBox>(Dialog(), "m_typeComboBox");
    m_nameEdit = FormWidget<QLineEdit>(Dialog(), "m_nameEdit");
    m_numberEdit = FormWidget<QSpinBox>(Dialog(), "m_numberEdit");
    m_nameEdit->setValidator(DS_DialogSupport::MakeElementNameValidator(m_nameEdit));
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void CAddLevelDlg::SetType(int type)
{
    m_typeComboBox->setCurrentIndex(type);
}

int CAddLevelDlg::GetType() const
{
    return m_typeComboBox->currentIndex();
}

void CAddLevelDlg::SetName(const UT_String& name)
{
    m_nameEdit->setText(name.ToQString());
}

UT_String CAddLevelDlg::GetName() const
{
    return UT_String(m_nameEdit->text());
}

void CAddLevelDlg::SetNumber(int number)
{
    m_numberEdit->setValue(number);
}

int CAddLevelDlg::GetNumber() const
{
    return m_numberEdit->value();
}

bool CAddLevelDlg::CheckLevelName(const UT_String& name) const
{
    return DS_ElementDialogsParts::NameClashes(m_scene, name);
}

void CAddLevelDlg::Accept()
{
    const UT_String name = DS_DialogSupport::TrimEdit(m_nameEdit);
    // The count goes first: it is refused whatever the name.
    if (m_numberEdit->value() >= 100)
        return DS_DialogSupport::ShowError("IDS_ELEMENT_FIELD_LIMIT");
    if (name.empty())
        return DS_DialogSupport::ShowError("IDS_ELEMENT_NAME_0");
    if (!ValidateQDSName(name))
        return DS_DialogSupport::ShowError("IDS_INVALID_CHAR");
    if (CheckLevelName(name))
        return DS_DialogSupport::ShowError("IDS_RENAME_ELEMENT_ERROR");
    UI_DialogController::Accept();
}

// --- CRenameDlg ---

CRenameDlg::CRenameDlg(const UT_String& caption, QWidget* parent) : UI_DialogController(nullptr, "Rename Dialog")
{
    LoadDialog("forms/DS_RenameDlg.ui", parent, true);
    Dialog()->setWindowTitle(caption.ToQString());
    m_nameEdit = DS_DialogSupport::FormWidget<QLineEdit>(Dialog(), "m_nameEdit");
    m_nameEdit->setValidator(DS_DialogSupport::MakeElementNameValidator(m_nameEdit));
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void CRenameDlg::SetName(const UT_String& name)
{
    m_oldName = name;
    m_nameEdit->setText(name.ToQString());
}

UT_String CRenameDlg::GetName() const
{
    return UT_String(m_nameEdit->text());
}

bool CRenameDlg::CheckLevelName(const UT_String& name) const
{
    return DS_ElementDialogsParts::NameClashes(m_scene, name);
}

void CRenameDlg::Accept()
{
    const UT_String name = DS_DialogSupport::TrimEdit(m_nameEdit);
    // The element itself holds its own name: other letter case is no clash.
    if (name.compare_nocase(m_oldName) != 0 && CheckLevelName(name))
        return DS_DialogSupport::ShowError("IDS_RENAME_ELEMENT_ERROR");
    if (!ValidateQDSName(name))
        return DS_DialogSupport::ShowError("IDS_INVALID_CHAR");
    if (name.empty())
        return DS_DialogSupport::ShowError("IDS_CELL_NAME_0");
    UI_DialogController::Accept();
}

// --- CRenameCellDlg ---

CRenameCellDlg::CRenameCellDlg(bool drawingCell, QWidget* parent) : UI_DialogController(nullptr, "Rename Cell Dialog")
{
    using DS_DialogSupport::FormWidget;
    LoadDialog("forms/DS_RenameCellDlg.ui", parent, true);
    m_nameLabel = FormWidget<QLabel>(Dialog(), "m_nameLabel");
    m_nameEdit = FormWidget<QLineEdit>(Dialog(), "m_nameEdit");
    m_nameEdit->setValidator(DS_DialogSupport::MakeElementNameValidator(m_nameEdit));
    if (!drawingCell) {
        Dialog()->setWindowTitle(DS_DialogSupport::LoadText("IDS_DS_RENAME_IMAGE_NO_DOT").ToQString());
        m_nameLabel->setText(DS_DialogSupport::LoadText("IDS_DS_IMAGE_NAME").ToQString());
    }
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void CRenameCellDlg::SetName(const UT_String& name)
{
    m_nameEdit->setText(name.ToQString());
}

UT_String CRenameCellDlg::GetName() const
{
    return UT_String(m_nameEdit->text());
}

void CRenameCellDlg::Accept()
{
    const UT_String name = DS_DialogSupport::TrimEdit(m_nameEdit);
    if (!ValidateQDSName(name))
        return DS_DialogSupport::ShowError("IDS_INVALID_CHAR");
    if (name.empty())
        return DS_DialogSupport::ShowError("IDS_CELL_NAME_0");
    UI_DialogController::Accept();
}

// --- DS_AnnotationDlg ---

DS_AnnotationDlg::DS_AnnotationDlg(QWidget* parent) : UI_DialogController(nullptr, "Annotation Dialog")
{
    LoadDialog("forms/DS_AnnotationDlg.ui", parent, true);
    m_annotationEdit = DS_DialogSupport::FormWidget<QTextEdit>(Dialog(), "m_annotationEdit");
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void DS_AnnotationDlg::SetAnnotation(const UT_String& text)
{
    m_annotationEdit->setPlainText(text.ToQString());
}

UT_String DS_AnnotationDlg::GetAnnotation() const
{
    return UT_String(m_annotationEdit->toPlainText());
}
