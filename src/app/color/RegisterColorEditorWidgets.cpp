/*
 * Registers a creator for three widget classes with the shared widget factory, each under its own
 * class name. A form can then ask for one by that string, so the registration has to run before
 * such a form is built.
 */
#include "app/color/RegisterColorEditorWidgets.h"

#include "app/color/CUI_ColorDlg.h"
#include "app/color/CUI_ColorListBox.h"
#include "app/color/FXUI_ColorTransform.h"
#include "uikit/widgets/UI_WidgetFactory.h"

void RegisterColorEditorWidgets()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CUI_ColorListBox"),
        [](QWidget* parent, char const* name) -> QWidget* { return new CUI_ColorListBox(parent, name); });
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CUI_ColorDlg"),
        [](QWidget* parent, char const* name) -> QWidget* { return new CUI_ColorDlg(parent, name); });
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("FXUI_ColorTransform"),
        [](QWidget* parent, char const* name) -> QWidget* { return new FXUI_ColorTransform(parent, name); });
}
