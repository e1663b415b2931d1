#pragma once

#include "foundation/messages/UT_MessageHandler.h"

#include <vector>

// Installed while the built-in importer runs: collects its messages for the import's summary instead of showing
// them, and answers questions with the cancelling choice.
class Import_MessageHandler : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType type, UT_String const& caption, UT_String const& text, UT_String const& button1,
                      UT_String const& button2, UT_String const& button3) override;

    // Appends each collected text and "\n"; true when out is not empty afterwards.
    bool GetMessages(UT_String& out) const;

private:
    std::vector<UT_String> m_messages;
};
