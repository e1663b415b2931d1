#pragma once

#include "graphics/scan/PL_Sane.h"
#include "graphics/scan/UT_ScanDevice.h"
#include "graphics/scan/UT_ScanOptions.h"

// The settings of an open scanner that a user chooses before a scan, read
// from and written to the driver's named options. Only options the driver
// marks active, readable and settable by software are touched; what the
// driver says about sizes and lists is bounded before it is used.
class UT_ScanDeviceSettings
{
public:
    // The scanner's present settings with what it allows for each.
    static UT_ScanOptions Read(PL_Sane& sane, SANE_Handle handle);
    // Sets the scanner to options; a value the driver refuses leaves its own.
    static void Apply(PL_Sane& sane, SANE_Handle handle, UT_ScanOptions const& options);
    // True when the scanner feeds sheets (a sheet-fed scanner, or its
    // document feeder chosen as source): a scan then takes pages until the
    // feeder is empty.
    static bool IsFeeder(PL_Sane& sane, SANE_Handle handle, UT_ScanDevice const& device);
};
