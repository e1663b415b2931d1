#pragma once

#include <locale.h>

// Numbers in the C locale's form (a dot before the decimals, no grouping), whatever locale the application took
// from its environment. Everything written to or read from a file, a string table, the settings or the clipboard
// takes this form: under a locale with a decimal comma, printf would write "0,1000" and strtod would stop at the dot.
//
// While an object lives, the C library's formatting and reading functions (printf, strtod, sscanf) of the thread that
// made it use the C locale; the thread's previous locale comes back when it goes. Other threads are not touched.
class UT_CNumericLocale
{
public:
    UT_CNumericLocale();
    ~UT_CNumericLocale();
    UT_CNumericLocale(UT_CNumericLocale const&) = delete;
    UT_CNumericLocale& operator=(UT_CNumericLocale const&) = delete;

    // The C locale as an object, for the *_l functions (strtod_l, strtol_l); made once, never freed.
    static locale_t Handle();

private:
    locale_t m_previous;
};
