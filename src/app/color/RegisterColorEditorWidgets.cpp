#include "app/color/RegisterColorEditorWidgets.h"

#include "app/color/CUI_ColorListBox.h"
#include "uikit/widgets/UI_WidgetFactory.h"

void RegisterColorEditorWidgets()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CUI_ColorListBox"),
        [](QWidget* parent, char const* name) -> QWidget* { return new CUI_ColorListBox(parent, name); });
}
