#pragma once

#include "uikit/widgets/UI_ColorPickerService.h"

#include <QPointer>

class QColor;
class QColorDialog;

// The picker used until the colour editor installs its own: a modeless Qt colour dialog whose every colour change
// goes to the listener as a solid colour.
class UI_ColorDialogPicker : public UI_ColorPickerService
{
public:
    UI_ColorDialogPicker();
    ~UI_ColorDialogPicker() override;

    void SetListener(CUI_ColorPickerListener* listener, CM_Color const& color, bool allowGradient) override;
    void SetListener(CUI_ColorPickerListener* listener, bool allowGradient) override;
    CUI_ColorPickerListener* GetListener() const override { return m_listener; }
    void Show() override;
    void Hide() override;

    CUI_ColorPickerListener* Listener() const { return m_listener; }
    // The dialog, made on first need.
    QColorDialog* Dialog();

private:
    void Report(QColor const& color);

    QPointer<QColorDialog> m_dialog;
    CUI_ColorPickerListener* m_listener = nullptr;
};
