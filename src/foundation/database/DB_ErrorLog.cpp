/*
 * Collects messages in order and turns them into one text, shown on request or by the destructor
 * when the flag is set. Composing and showing leave the messages in place, so both can be
 * repeated.
 */
#include "foundation/database/DB_ErrorLog.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"

DB_ErrorLog::DB_ErrorLog() = default;

DB_ErrorLog::~DB_ErrorLog()
{
    if (!m_showOnDestruction || m_messages.empty())
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        DisplayErrorMessages(m_heading);
    } catch (...) {
        // A destructor cannot report that the report failed.
    }
}

void DB_ErrorLog::AddErrorMessage(UT_String const& message)
{
    m_messages.push_back(message);
}

void DB_ErrorLog::AddErrorMessage(DB_Exception const& exception)
{
    m_messages.push_back(exception.GetMessage());
}

UT_String DB_ErrorLog::ComposeErrorText(UT_String const& heading) const
{
    UT_String text;
    // An empty heading adds no blank lines, so the text then starts with the first message.
    if (!heading.empty()) {
        text += heading;
        text += u"\n\n";
    }
    std::size_t shown = 0;
    for (UT_String const& message : m_messages) {
        text += message;
        text += u'\n';
        if (++shown == s_maxShownMessages) {
            text += UT_LoadString("IDS_DB_MORE_ERRORS\0DB_Strings");
            text += u'\n';
            break;
        }
    }
    return text;
}

void DB_ErrorLog::DisplayErrorMessages(UT_String const& heading) const
{
    if (m_messages.empty())
        return;
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), ComposeErrorText(heading));
}
