#pragma once

#include "foundation/messages/UT_MessageHandler.h"

// What everyone calls to reach the user through the installed handler. With
// no handler installed nothing is shown and the negative or cancelling answer
// comes back (0, or false).

// Button texts "Yes", "No", "OK", "Cancel", "Abort" and "Retry" (exactly so,
// case included) are replaced by their localised form; caption and text are
// passed as they are. Returns the handler's result: 1 first button, 0 second,
// 2 third.
int UT_MessageBox(UT_MessageHandler::MessageType type, UT_String const& caption, UT_String const& text,
                  UT_String const& button1 = UT_String(), UT_String const& button2 = UT_String(),
                  UT_String const& button3 = UT_String());

// 1 save, 2 don't save, 0 cancel (the document stays open).
int UT_AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message);

// Shows an information with the choice not to show it again; true when the
// user took that choice.
bool UT_AnnoyingMessage(UT_String const& text);

// Messages the user may suppress, by packed string id ("IDS_KEY\0Table").
// The answer is kept in the user preferences, section "AnnoyingMessage", one
// entry per key, 1 when suppressed.
void UT_AnnoyingInfoMessage(char const* id);
bool UT_ShouldShowThisAnnoyingMessage(char const* id);
void UT_DontShowThisAnnoyingMessageAgain(char const* id);
// Every suppressed message shows again.
void ShowMeAllAnnoyingMessageAgain();
