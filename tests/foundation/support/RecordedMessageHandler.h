#pragma once

#include "foundation/messages/UT_MessageHandler.h"

#include <string>
#include <vector>

// A message handler that keeps the texts of the messages instead of showing them, and answers with the first
// button.
class RecordedMessageHandler : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        texts.push_back(text.utf8());
        return 1;
    }

    std::vector<std::string> texts;
};
