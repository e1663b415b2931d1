/*
 * Gathers messages in order of arrival, dropping repeats, and joins them one per line.
 */
#include "document/import/Import_MessageHandler.h"

#include <algorithm>

int Import_MessageHandler::HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const& button1,
                                         UT_String const&, UT_String const&)
{
    // A filled button1 marks a question: it gets 0 and its text is not kept.
    if (!button1.empty())
        return 0;
    if (std::find(m_messages.begin(), m_messages.end(), text) == m_messages.end())
        m_messages.push_back(text);
    return 1;
}

bool Import_MessageHandler::GetMessages(UT_String& out) const
{
    for (const UT_String& message : m_messages) {
        out += message;
        out += u"\n";
    }
    // Text already in out also gives true.
    return !out.empty();
}
