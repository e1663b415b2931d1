#pragma once

#include "foundation/strings/UT_String.h"

#include <exception>
#include <string>

// The error of the persistence layer: a failed read or write, a file that is not ours, stored data that does not
// fit what the reader expects. It carries one message text for the user.
class DB_Exception : public std::exception
{
public:
    // Each byte of the text becomes one code unit (the texts given this way are ASCII).
    explicit DB_Exception(char const* message);
    explicit DB_Exception(UT_String const& message);
    ~DB_Exception() override;

    UT_String const& GetMessage() const { return m_message; }
    // The message in the system's 8-bit encoding; valid as long as the exception lives.
    char const* what() const noexcept override;

private:
    UT_String m_message;
    std::string m_eightBitMessage;
};
