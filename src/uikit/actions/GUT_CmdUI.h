#pragma once

#include "foundation/strings/UT_String.h"

#include <QMetaType>

// The state of one command as its update slot reports it. A fresh one says: disabled, off, unchecked, text
// unchanged. Update slots only write it.
class GUT_CmdUI
{
public:
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // `on` is what tool-bar buttons show; the menu check mark appears only when the caller also asks for it.
    void SetCheck(bool on, bool menuCheck)
    {
        m_on = on;
        m_check = on && menuCheck;
    }
    // An empty text leaves the shown text as it is.
    void SetText(UT_String const& text) { m_text = text; }

    bool IsEnabled() const { return m_enabled; }
    bool IsOn() const { return m_on; }
    bool IsChecked() const { return m_check; }
    UT_String const& GetText() const { return m_text; }

private:
    UT_String m_text;
    bool m_enabled = false;
    bool m_on = false;
    bool m_check = false;
};

Q_DECLARE_METATYPE(GUT_CmdUI*)
