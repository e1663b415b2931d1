#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>

// Who the application says it is to the scanner service.
struct UT_TWAINIdentity
{
    uint32_t m_id = 0;
    uint16_t m_majorNum = 0;
    uint16_t m_minorNum = 0;
    uint16_t m_language = 0; // 13: English as used in the United States
    uint16_t m_country = 0;  // 1: the United States
    UT_String m_info;
    uint16_t m_protocolMajor = 0;
    uint16_t m_protocolMinor = 0;
    uint32_t m_supportedGroups = 0; // 1 control, 2 image
    UT_String m_manufacturer;
    UT_String m_productFamily;
    UT_String m_productName;
};
