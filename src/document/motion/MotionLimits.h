#pragma once

// The bounds within which the function editor keeps the values of motion functions.
namespace MotionLimits {

// Rotation, skew and scales of a peg.
inline constexpr double kPegValueLimit = 10000.0;
// A camera's field of view, in degrees.
inline constexpr double kMinFieldOfView = 10.0;
inline constexpr double kMaxFieldOfView = 150.0;
// A velocity function runs from the start of the path to its end, in percent.
inline constexpr double kVelocityStart = 0.0;
inline constexpr double kVelocityEnd = 100.0;

} // namespace MotionLimits
