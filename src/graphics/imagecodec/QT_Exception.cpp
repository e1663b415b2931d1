/*
 * Turns the stored result code into readable text on demand, when what() is called, and keeps that
 * text in the exception so that the returned pointer stays usable.
 */
#include "graphics/imagecodec/QT_Exception.h"

namespace {

// Codes without an entry give "unknown", which what() still completes with the number, as in
// "unknown(-1)".
const char* TextOfCode(int32_t code)
{
    switch (code) {
    case -39:
        return "End of file error";
    case -43:
        return "File not found error";
    case -50:
        return "Parameter error";
    case -108:
        return "Memory full error";
    case -109:
        return "NIL master pointer error";
    case -117:
        return "Block is locked error";
    case -157:
        return "Invalid pixel depth error";
    case -223:
        return "Invalid compression type";
    case -2008:
        return "Invalid media error";
    case -2009:
        return "Invalid track error";
    case -2010:
        return "Invalid movie error";
    case -2014:
        return "Invalid duration error";
    case -2015:
        return "Invalid time error";
    case -2048:
        return "No movie found";
    case -8961:
        return "No codec error";
    default:
        return "unknown";
    }
}

} // namespace

QT_Exception::~QT_Exception() = default;

const char* QT_Exception::what() const noexcept
{
    // Building the string may run out of memory, and an exception leaving a noexcept function
    // would end the program, so the fallback is a literal that needs no allocation.
    try {
        if (m_error == s_nilPointer)
            m_message = "NULL pointer exception";
        else
            m_message = std::string(TextOfCode(m_error)) + "(" + std::to_string(m_error) + ")";
        return m_message.c_str();
    } catch (...) {
        return "unknown";
    }
}
