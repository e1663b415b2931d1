#pragma once

#include <clocale>
#include <locale.h>

// Makes the calling thread format and read numbers in the C locale until the scope ends, whatever locale the
// application has set: the recogniser's texts and files never depend on the user's locale.
class LS_CLocaleScope
{
public:
    LS_CLocaleScope();
    ~LS_CLocaleScope();
    LS_CLocaleScope(LS_CLocaleScope const&) = delete;
    LS_CLocaleScope& operator=(LS_CLocaleScope const&) = delete;

    // The C locale itself, for the *_l functions.
    static locale_t CLocale();

private:
    locale_t m_previous;
};
