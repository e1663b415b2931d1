/*
 * Defines the shared separator in static storage, so menus can keep its address.
 */
#include "app/timeline/toolkit/TL_MenuSeparator.h"

const TL_MenuSeparator TL_MenuSeparator::m_globalInstance;
