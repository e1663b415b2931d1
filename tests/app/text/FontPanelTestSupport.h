#pragma once

#include "app/text/FUI_FontTabDlg.h"
#include "foundation/strings/UT_String.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QFile>

#include <memory>

// The property bar's text panel loaded from its form as the application loads it, finished and shown; null when
// the form cannot be read or builds no text panel.
inline std::unique_ptr<FUI_FontTabDlg> LoadShownFontPanel()
{
    QFile form(RM_GetResourcePath(UT_String("forms/FUI_FontDlgForm.ui")).ToQString());
    if (!form.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<FUI_FontTabDlg> panel(dynamic_cast<FUI_FontTabDlg*>(UI_WidgetFactory::GetInstance()->load(&form)));
    if (panel) {
        panel->FinishCreate();
        panel->show();
    }
    return panel;
}
