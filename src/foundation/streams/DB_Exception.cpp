#include "foundation/streams/DB_Exception.h"

namespace {

UT_String WidenBytes(char const* text)
{
    UT_String result;
    if (text) {
        for (; *text; ++text)
            result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    }
    return result;
}

} // namespace

DB_Exception::DB_Exception(char const* message) : DB_Exception(WidenBytes(message)) {}

// The 8-bit form is made once here: what() must not throw, and each exception keeps its own text so that the
// pointer it returns cannot be overwritten by another exception.
DB_Exception::DB_Exception(UT_String const& message) : m_message(message), m_eightBitMessage(UT_W2S(message)) {}

DB_Exception::~DB_Exception() = default;

char const* DB_Exception::what() const noexcept
{
    return m_eightBitMessage.c_str();
}
