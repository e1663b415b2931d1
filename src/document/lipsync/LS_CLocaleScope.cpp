/*
 * Installs one shared C locale for the calling thread and restores the thread's previous locale on
 * destruction.
 */
#include "document/lipsync/LS_CLocaleScope.h"

LS_CLocaleScope::LS_CLocaleScope() : m_previous(uselocale(CLocale())) {}

LS_CLocaleScope::~LS_CLocaleScope()
{
    uselocale(m_previous);
}

locale_t LS_CLocaleScope::CLocale()
{
    static locale_t const s_cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return s_cLocale;
}
