/*
 * Collects error texts in the order they arrive and joins them, one per line under an optional
 * heading, into a single error box. Showing them does not empty the log, so one displayed by hand
 * while its flag is raised appears again on destruction unless Clear runs first.
 */
#include "foundation/streams/DB_ErrorLog.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"

DB_ErrorLog::DB_ErrorLog() = default;

DB_ErrorLog::~DB_ErrorLog()
{
    if (m_showOnDestruction && !m_messages.empty())
        DisplayErrorMessages(m_heading);
}

void DB_ErrorLog::AddErrorMessage(UT_String const& message)
{
    m_messages.push_back(message);
}

void DB_ErrorLog::AddErrorMessage(DB_Exception const& error)
{
    // Only the text is kept, so the exception itself need not outlive this call.
    m_messages.push_back(error.GetMessage());
}

UT_String DB_ErrorLog::ComposeErrorText(UT_String const& heading) const
{
    UT_String text;
    if (!heading.empty())
        text = heading + u"\n\n";
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
        text += m_messages[i] + u"\n";
        if (i + 1 == kMaxShownMessages) {
            text += UT_LoadString("IDS_DB_MORE_ERRORS\0DB_Strings") + u"\n";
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
