#pragma once

#include "foundation/units/UT_ValueWithUnits.h"

struct UT_DimensionUnits
{
    enum Units : int
    {
        ePixels = 0,
        eCentimeters = 1,
        eInches = 2,
    };
};

// The factors between the units of this kind.
const UT_UnitConversionTable<3>& UT_DimensionConversionTable();

// A length on paper or screen: 100 pixels to the centimetre and 250 pixels to the
// inch, as the image sizes were always counted; between centimetres and inches
// the true 2.54 holds, as for coordinates.
class UT_Dimension
    : public UT_DimensionUnits,
      public UT_ValueWithUnits<UT_DimensionUnits::Units, UT_DimensionUnits::ePixels, 3, &UT_DimensionConversionTable>
{
public:
    static constexpr double s_pixelsPerCentimeter = 100.0;
};
