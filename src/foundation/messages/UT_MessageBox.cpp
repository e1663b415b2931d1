/*
 * Passes messages and questions to the installed handler and keeps in the preferences which
 * messages the user has suppressed. UT_AnnoyingInfoMessage joins the two: it checks the
 * preference, loads and shows the text, and stores the suppression if the user chose it. The
 * handler is looked up on each call, so a guard that installs another takes effect from the next
 * message.
 */
#include "foundation/messages/UT_MessageBox.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"

#include <cstring>

namespace {

UT_String const& SuppressedSection()
{
    static UT_String const section("AnnoyingMessage");
    return section;
}

UT_String LocalisedButton(UT_String const& text)
{
    static char16_t const* const kStandardTexts[] = {u"Yes", u"No", u"OK", u"Cancel", u"Abort", u"Retry"};
    for (char16_t const* standard : kStandardTexts) {
        if (text == standard) {
            // The button text itself is the key for the lookup. An empty text matches none of the
            // standard ones and stays empty, which tells the handler that there is no such button.
            return UT_LoadString(text, nullptr);
        }
    }
    return text;
}

// The preference entry of a packed id: its key, the text before the NUL.
// Empty for a missing id; an empty entry would address the whole section.
UT_String SuppressionEntry(char const* id)
{
    // Ids that differ just in the table name after the NUL share one entry.
    return id == nullptr ? UT_String() : UT_String(id);
}

} // namespace

int UT_MessageBox(UT_MessageHandler::MessageType type, UT_String const& caption, UT_String const& text,
                  UT_String const& button1, UT_String const& button2, UT_String const& button3)
{
    UT_MessageHandler* handler = UT_GetMessageHandler();
    if (handler == nullptr) {
        return 0;
    }
    return handler->HandleMessage(type, caption, text, LocalisedButton(button1), LocalisedButton(button2),
                                  LocalisedButton(button3));
}

int UT_AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message)
{
    UT_MessageHandler* handler = UT_GetMessageHandler();
    // Cancelling keeps the document open, so changes are not dropped when nobody can be asked.
    return handler == nullptr ? UT_MessageHandler::kCancelClose
                              : handler->AskSaveChange(quitting, documentName, message);
}

bool UT_AnnoyingMessage(UT_String const& text)
{
    UT_MessageHandler* handler = UT_GetMessageHandler();
    if (handler == nullptr) {
        return false;
    }
    // Starts as false, so a handler that leaves the flag alone suppresses nothing.
    bool dontShowAgain = false;
    handler->HandleAnnoyingMessage(UT_MessageHandler::kInformation, text, dontShowAgain);
    return dontShowAgain;
}

void UT_AnnoyingInfoMessage(char const* id)
{
    // Null is tested first because UT_ShouldShowThisAnnoyingMessage answers true for it, and the
    // load below would then get a null id.
    if (id == nullptr || !UT_ShouldShowThisAnnoyingMessage(id)) {
        return;
    }
    if (UT_AnnoyingMessage(UT_LoadString(id))) {
        UT_DontShowThisAnnoyingMessageAgain(id);
    }
}

bool UT_ShouldShowThisAnnoyingMessage(char const* id)
{
    UT_String const entry = SuppressionEntry(id);
    if (entry.empty()) {
        return true;
    }
    // An entry holding anything but 0 suppresses the message; UT_DontShowThisAnnoyingMessageAgain
    // writes 1.
    return PR_Preferences::GetInstance()->LoadUserPref(SuppressedSection(), entry, 0) == 0;
}

void UT_DontShowThisAnnoyingMessageAgain(char const* id)
{
    UT_String const entry = SuppressionEntry(id);
    if (entry.empty()) {
        return;
    }
    PR_Preferences::GetInstance()->StoreUserPref(SuppressedSection(), entry, 1);
}

void ShowMeAllAnnoyingMessageAgain()
{
    // Giving no entry addresses the whole section, so one call clears the suppressions of all
    // keys.
    PR_Preferences::GetInstance()->DeleteUserPref(SuppressedSection());
}
