#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>

// How code below the user interface tells the user something, asks a
// question or asks whether to save changes. The user interface installs a
// handler that shows alerts (UT_MsgHandlerSetter); importers install handlers
// that collect messages instead.
class UT_MessageHandler
{
public:
    // Values other than these show a plain message without an icon.
    enum MessageType : std::int32_t
    {
        kError = 0,
        kWarning = 1,
        kInformation = 2, // also a question with buttons such as Yes and No
    };

    // Answers of AskSaveChange.
    enum SaveChangeAnswer
    {
        kCancelClose = 0, // the document stays open
        kSaveChanges = 1,
        kDiscardChanges = 2,
    };

    virtual ~UT_MessageHandler();

    // Shows the message and returns the button chosen: 1 for button 1 (the
    // default), 0 for button 2 (cancel), 2 for button 3. A non-empty caption is
    // the headline above the text. Empty button texts mean no such button; with
    // none the message has one button, OK.
    virtual int HandleMessage(MessageType type, UT_String const& caption, UT_String const& text,
                              UT_String const& button1, UT_String const& button2, UT_String const& button3) = 0;

    // Asks whether to save a changed document (`quitting`: the application is
    // about to quit). A handler that cannot ask keeps the work: the base
    // version answers kCancelClose.
    virtual int AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message);

    // Shows a message with a choice not to show it again and sets the flag to
    // that choice. The base version offers no choice: it clears the flag and
    // shows the text through HandleMessage.
    virtual int HandleAnnoyingMessage(MessageType type, UT_String const& text, bool& dontShowAgain);
};
