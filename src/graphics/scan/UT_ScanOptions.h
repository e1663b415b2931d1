#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

// The settings a user picks before a scan, with what the scanner allows for
// each. A setting the scanner does not have is marked absent and left alone.
//
// Resolutions are in dots per inch. The scan area is in the unit the scanner
// measures it in: millimetres, or pixels when m_areaInPixels is set.
struct UT_ScanOptions
{
    // A value with its allowed interval; a non-empty m_choices lists the only
    // values allowed instead.
    struct Range
    {
        bool m_present = false;
        double m_value = 0;
        double m_minimum = 0;
        double m_maximum = 0;
        std::vector<double> m_choices;

        // The nearest allowed value.
        double Constrain(double value) const;
    };

    bool m_hasMode = false;
    std::vector<UT_String> m_modes;
    UT_String m_mode;

    // The paper source (flatbed, document feeder, ...).
    bool m_hasSource = false;
    std::vector<UT_String> m_sources;
    UT_String m_source;

    Range m_resolution;

    Range m_left;
    Range m_top;
    Range m_right;
    Range m_bottom;
    bool m_areaInPixels = false;

    bool HasArea() const { return m_left.m_present && m_top.m_present && m_right.m_present && m_bottom.m_present; }
};
