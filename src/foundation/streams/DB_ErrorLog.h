#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

class DB_Exception;

// The error messages of one load or save, shown to the user together in one message box at the end. The shared
// instance and the moment it is shown belong to the database manager: a save sets the heading and raises the
// show-on-destruction flag, only when the flag is still clear, so the first caller's heading wins.
class DB_ErrorLog
{
public:
    // Messages shown at most; a line telling that there were more follows them.
    static constexpr std::size_t kMaxShownMessages = 11;

    DB_ErrorLog();
    // Shows the messages under the heading when the flag is raised and there are any.
    ~DB_ErrorLog();
    DB_ErrorLog(DB_ErrorLog const&) = delete;
    DB_ErrorLog& operator=(DB_ErrorLog const&) = delete;

    void AddErrorMessage(UT_String const& message);
    void AddErrorMessage(DB_Exception const& error);
    bool IsEmpty() const { return m_messages.empty(); }
    // Drops the messages; heading and flag stay.
    void Clear() { m_messages.clear(); }
    std::vector<UT_String> const& GetMessages() const { return m_messages; }

    bool IsShownOnDestruction() const { return m_showOnDestruction; }
    void SetShownOnDestruction(bool show) { m_showOnDestruction = show; }
    UT_String const& GetHeading() const { return m_heading; }
    void SetHeading(UT_String const& heading) { m_heading = heading; }

    // Shows the messages in one error message box, oldest first, under the heading when it is not empty. Nothing
    // when there are none; the messages stay.
    void DisplayErrorMessages(UT_String const& heading) const;
    // The text DisplayErrorMessages shows.
    UT_String ComposeErrorText(UT_String const& heading) const;

private:
    std::vector<UT_String> m_messages;
    bool m_showOnDestruction = false;
    UT_String m_heading;
};
