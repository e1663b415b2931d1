#pragma once

// The C library's number conventions (LC_NUMERIC) of a named locale for the life of the object, the previous ones
// back after: a test can write and read numbers as a user with a decimal comma would. Header only: the tests of every
// layer use it. The whole process changes, so a test that uses it must not run beside other threads that format
// numbers.

#include <clocale>
#include <cstdio>
#include <string>

class ScopedNumericLocale
{
public:
    explicit ScopedNumericLocale(char const* name) : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_set = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    ScopedNumericLocale(ScopedNumericLocale const&) = delete;
    ScopedNumericLocale& operator=(ScopedNumericLocale const&) = delete;

    // False when the locale is not installed (scripts/setup generates it).
    bool IsSet() const { return m_set; }

    // What printf itself writes for "%.4f" now, to show that the locale is in effect.
    static std::string PrintfOf(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f", value);
        return text;
    }

    // A locale with a decimal comma, the one the tests write numbers under.
    static constexpr char const* kDecimalComma = "de_DE.UTF-8";

private:
    std::string m_previous;
    bool m_set = false;
};
