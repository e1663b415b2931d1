#pragma once

#include "foundation/strings/UT_String.h"

// One scanner as the scanner service lists it. The name is what opens it
// ("test:0", "net:host:backend:device"); the other texts are for people.
// An empty name stands for the default scanner.
struct UT_ScanDevice
{
    UT_String m_name;
    UT_String m_vendor;
    UT_String m_model;
    UT_String m_type;

    bool IsEmpty() const { return m_name.empty(); }
    bool operator==(UT_ScanDevice const&) const = default;
};
