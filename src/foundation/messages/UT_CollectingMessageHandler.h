#pragma once

#include "foundation/messages/UT_MessageHandler.h"

#include <vector>

// Installed while an importer runs: keeps each plain message's text once, in order of arrival, instead of showing
// it, and answers questions with the cancelling choice (0) without keeping them.
class UT_CollectingMessageHandler : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType type, UT_String const& caption, UT_String const& text, UT_String const& button1,
                      UT_String const& button2, UT_String const& button3) override;

    // Appends each collected text and "\n"; true when out is not empty afterwards.
    bool GetMessages(UT_String& out) const;

private:
    std::vector<UT_String> m_messages;
};
