/*
 * Gathers message texts in m_messages through HandleMessage until GetMessages joins them into one
 * string.
 */
#include "foundation/messages/UT_CollectingMessageHandler.h"

#include <algorithm>

int UT_CollectingMessageHandler::HandleMessage(MessageType, UT_String const&, UT_String const& text,
                                               UT_String const& button1, UT_String const&, UT_String const&)
{
    // A text for the first button marks a question; a plain message gets 1, as if its default
    // button had been chosen.
    if (!button1.empty())
        return 0;
    if (std::find(m_messages.begin(), m_messages.end(), text) == m_messages.end())
        m_messages.push_back(text);
    return 1;
}

bool UT_CollectingMessageHandler::GetMessages(UT_String& out) const
{
    for (UT_String const& message : m_messages) {
        out += message;
        out += u"\n";
    }
    return !out.empty();
}
