/*
 * Switches the calling thread to one shared C locale and restores the saved one on destruction.
 */
#include "foundation/strings/UT_CNumericLocale.h"

UT_CNumericLocale::UT_CNumericLocale() : m_previous(uselocale(Handle())) {}

UT_CNumericLocale::~UT_CNumericLocale()
{
    uselocale(m_previous);
}

locale_t UT_CNumericLocale::Handle()
{
    static locale_t const s_cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return s_cLocale;
}
