#pragma once

// The functions of a peg or camera the function editor can show, as its curve picker lists them.
enum enSPFunctionType : int
{
    eSPNoFunction = 0,
    eSPScaleNS = 1,
    eSPScaleEW = 2,
    eSPRotationAngle = 3,
    eSPSkewingAngle = 4,
    eSPVelocity = 5,
    eSPFieldOfView = 6,
    eSPMotionPath = 7,
    eSPPivotPath = 8,
};
