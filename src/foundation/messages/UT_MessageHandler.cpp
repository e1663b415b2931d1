/*
 * Supplies the fallback answers for handlers that implement HandleMessage alone.
 */
#include "foundation/messages/UT_MessageHandler.h"

UT_MessageHandler::~UT_MessageHandler() = default;

int UT_MessageHandler::AskSaveChange(bool, UT_String const&, UT_String const&)
{
    return kCancelClose;
}

int UT_MessageHandler::HandleAnnoyingMessage(MessageType type, UT_String const& text, bool& dontShowAgain)
{
    // The caller reads false whichever button HandleMessage returns.
    dontShowAgain = false;
    return HandleMessage(type, UT_String(), text, UT_String(), UT_String(), UT_String());
}
