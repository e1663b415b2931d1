#pragma once

#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/shared/UT_Hook.h"

class QWidget;

// The user interface's answer to the messages of the layers below: modal message boxes that stay above the floating
// tool windows, the save-changes question, and messages the user may ask not to see again.
class GUT_MessageHandler : public UT_MessageHandler
{
public:
    ~GUT_MessageHandler() override;

    // 1 for the first button (the default), 0 for the second (the cancel button, also Escape) and 2 for the third.
    // A title given without the titles before it is ignored; with no title the box has one OK button.
    int HandleMessage(MessageType type, UT_String const& caption, UT_String const& text, UT_String const& button1,
                      UT_String const& button2, UT_String const& button3) override;
    // Save, Don't Save, Cancel: 1, 2, 0.
    int AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message) override;
    // 1 when closed with OK, else 0; the flag tells whether the check box was ticked.
    int HandleAnnoyingMessage(MessageType type, UT_String const& text, bool& doNotShowAgain) override;

    // The application's main window, parent of the suppressible messages; the application object installs it.
    static UT_Hook<QWidget*>& MainWindowHook();

    // While one lives, messages stand over that window (a panel whose command failed) instead of on their own.
    class ParentScope
    {
    public:
        explicit ParentScope(QWidget* parent);
        ~ParentScope();
        ParentScope(ParentScope const&) = delete;
        ParentScope& operator=(ParentScope const&) = delete;

    private:
        QWidget* m_previous;
    };
};
