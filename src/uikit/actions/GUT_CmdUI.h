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
    // The target cannot do the command with what there is now, and another one further along the chain of command
    // may (a paste of data the target does not read): the command goes on to that one.
    void PassOn() { m_passedOn = true; }

    bool IsEnabled() const { return m_enabled; }
    bool IsOn() const { return m_on; }
    bool IsChecked() const { return m_check; }
    UT_String const& GetText() const { return m_text; }
    bool IsPassedOn() const { return m_passedOn; }

private:
    UT_String m_text;
    bool m_enabled = false;
    bool m_on = false;
    bool m_check = false;
    bool m_passedOn = false;
};

Q_DECLARE_METATYPE(GUT_CmdUI*)
