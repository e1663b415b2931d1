#pragma once

#include "foundation/colorspace/HLS.h"
#include "foundation/colorspace/HSV.h"

#include <cstdint>

// Conversions between packed colours and the hue-based models, for single
// colours (tints, swatches, highlights). A packed colour is 0x00BBGGRR: red in
// the low byte; the top byte is 0 on output.
//
// The arithmetic is single precision throughout, as the results of stored
// tints depend on it: a channel byte c reads as c / 255, and a channel f in
// 0..1 is written back as the whole part of f * 255.99609375 (so 1.0 gives 255).
// Channels that come out of range (from hues, saturations or values outside
// their ranges) are held to 0..1 first.

void RGBtoHSV(uint32_t color, HSV& hsv);
// Hues from -60 (exclusive) up to 420 (exclusive) turn; others give black.
void HSVtoRGB(const HSV& hsv, uint32_t& color);
void RGBtoHLS(uint32_t color, HLS& hls);
void HLStoRGB(const HLS& hls, uint32_t& color);

// One channel of the HLS to RGB conversion, for a hue moved by up to one turn
// out of 0..360.
float ComputeValue(float m1, float m2, float hue);

// Two greys that stand out from the given colour: for a dark or light colour
// its brightness mirrored and a second grey 0.4 away; for a middle one black
// and white.
void ExtractTwoGrayIntensity(uint32_t color, uint32_t& first, uint32_t& second);

// Lays a translucent colour, given by its channels, over an opaque packed one.
// Each product is cut to a whole number separately.
void BlendColor(const uint32_t& destination, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, uint32_t& result);
