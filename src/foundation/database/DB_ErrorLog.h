#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

class DB_Exception;

// The messages of one load or save, collected so that the user sees them together in one message box instead of one
// box per failed file. The box shows at most eleven messages, then a line saying that there were more.
class DB_ErrorLog
{
public:
    static constexpr std::size_t s_maxShownMessages = 11;

    DB_ErrorLog();
    // Shows the messages under the heading when the show-on-destruction flag is set.
    ~DB_ErrorLog();
    DB_ErrorLog(DB_ErrorLog const&) = delete;
    DB_ErrorLog& operator=(DB_ErrorLog const&) = delete;

    void AddErrorMessage(UT_String const& message);
    void AddErrorMessage(DB_Exception const& exception);
    bool IsEmpty() const { return m_messages.empty(); }
    // Drops the messages; heading and flag stay.
    void Clear() { m_messages.clear(); }
    std::vector<UT_String> const& GetMessages() const { return m_messages; }

    // Shows the collected messages as one error box; nothing when there are none. The messages stay.
    void DisplayErrorMessages(UT_String const& heading) const;
    // The box's text without showing it.
    UT_String ComposeErrorText(UT_String const& heading) const;

    // The first caller of a save that sets these wins: later callers leave a raised flag and its heading alone.
    bool IsShownOnDestruction() const { return m_showOnDestruction; }
    void SetShownOnDestruction(bool show) { m_showOnDestruction = show; }
    UT_String const& GetHeading() const { return m_heading; }
    void SetHeading(UT_String const& heading) { m_heading = heading; }

private:
    std::vector<UT_String> m_messages;
    bool m_showOnDestruction = false;
    UT_String m_heading;
};
