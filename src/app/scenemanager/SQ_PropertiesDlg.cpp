/*
 * Loads the form and passes the name and colour straight to and from its widgets, which are the
 * only place the values are held. A caller therefore sets them before running the dialog and reads
 * them before it is destroyed.
 */
#include "app/scenemanager/SQ_PropertiesDlg.h"

#include "uikit/settings/PR_DialogWidgets.h"
#include "uikit/widgets/UI_ColorLabel.h"

#include <QLineEdit>

#include <stdexcept>

SQ_PropertiesDlg::SQ_PropertiesDlg(QWidget* parent, char const* name) : UI_DialogController(parent, name)
{
    LoadDialog(s_formPath, parent, true);
    m_backgroundColorPixmap = PR_FindWidget<UI_ColorLabel>(Dialog(), "m_backgroundColorPixmap");
    m_nameEdit = PR_FindWidget<QLineEdit>(Dialog(), "m_nameEdit");
    // Checked once here, so that the accessors can use both pointers without testing them.
    if (!m_backgroundColorPixmap || !m_nameEdit)
        throw std::runtime_error(std::string(s_formPath) + " lacks its colour button or its name field");
    InstallOKCancelButtons(UT_String(u"m_OKCancelButtons"));
}

UT_String SQ_PropertiesDlg::GetName() const
{
    return UT_String(m_nameEdit->text());
}

void SQ_PropertiesDlg::SetName(UT_String const& name)
{
    m_nameEdit->setText(name.ToQString());
}

QColor SQ_PropertiesDlg::GetBackgroundColor() const
{
    return m_backgroundColorPixmap->GetColor();
}

void SQ_PropertiesDlg::SetBackgroundColor(QColor const& color)
{
    m_backgroundColorPixmap->SetColor(color);
}
