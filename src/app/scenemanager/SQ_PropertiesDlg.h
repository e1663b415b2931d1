/*
 * Declares a dialog that carries a name and a colour between its caller and the form; storing them
 * in the scene is left to the caller.
 */
#pragma once

#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <QColor>

class CDopeSheetObj;
class QLineEdit;
class QWidget;
class UI_ColorLabel;

// A scene's name and background colour, as the scene manager asks for them.
class SQ_PropertiesDlg : public UI_DialogController
{
    Q_OBJECT

public:
    static constexpr char s_formPath[] = "forms/SQ_PropertiesDlg.ui";

    SQ_PropertiesDlg(QWidget* parent, char const* name);

    UT_String GetName() const;
    void SetName(UT_String const& name);
    QColor GetBackgroundColor() const;
    void SetBackgroundColor(QColor const& color);
    void SetDope(CDopeSheetObj* scene) { m_dope = scene; }
    CDopeSheetObj* GetDope() const { return m_dope; }

private:
    UI_ColorLabel* m_backgroundColorPixmap = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    // Not owned and not used by the dialog itself: it is held for the caller, and null until
    // SetDope.
    CDopeSheetObj* m_dope = nullptr;
};
