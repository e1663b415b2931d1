/*
 * Checks conversions between packed 32-bit colours and hue-based forms, along with the helpers for
 * picking contrasting greys and blending by alpha. Most tests walk a table of inputs and expected
 * results, and the failure message prints the input so that the failing row can be found. The
 * packed form keeps red in the lowest byte, green in the next and blue in the third, and results
 * come back with the top byte zero. Fractions become bytes by scaling with 255.996 and cutting, so
 * many expected values depend on truncation rather than rounding.
 */
#include "foundation/colorspace/UT_ColorSpace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct RgbToHsvCase
{
    uint32_t color;
    float hue, saturation, value;
};

TEST(RGBtoHSV, PrimariesGreysAndMixes)
{
    // Saturation is the spread divided by the maximum, so 0x0000007F is fully saturated (127 /
    // 127) although its value is only 127/255. Greys have no spread and expect hue 0 and
    // saturation 0, black included, where the maximum itself is zero.
    const RgbToHsvCase cases[] = {
        {0x000000FF, 0.0f, 1.0f, 1.0f},   // red
        {0x0000FF00, 120.0f, 1.0f, 1.0f}, // green
        {0x00FF0000, 240.0f, 1.0f, 1.0f}, // blue
        {0x00FF00FF, 300.0f, 1.0f, 1.0f}, // magenta: red wins the tie
        {0x0000FFFF, 60.0f, 1.0f, 1.0f},  // yellow: red wins the tie
        {0x00FFFF00, 180.0f, 1.0f, 1.0f}, // cyan: green wins the tie
        {0x00808080, 0.0f, 0.0f, 128.0f / 255.0f},
        {0x00000000, 0.0f, 0.0f, 0.0f},
        {0x00FFFFFF, 0.0f, 0.0f, 1.0f},
        {0x0000007F, 0.0f, 1.0f, 127.0f / 255.0f},
        {0xFF0000FF, 0.0f, 1.0f, 1.0f}, // the top byte is ignored
    };
    for (const RgbToHsvCase& c : cases) {
        HSV hsv;
        RGBtoHSV(c.color, hsv);
        // EXPECT_FLOAT_EQ allows a few units in the last place, which thirds and 255ths need.
        EXPECT_FLOAT_EQ(hsv.hue, c.hue) << std::hex << c.color;
        EXPECT_FLOAT_EQ(hsv.saturation, c.saturation) << std::hex << c.color;
        EXPECT_FLOAT_EQ(hsv.value, c.value) << std::hex << c.color;
    }
}

struct HsvToRgbCase
{
    HSV hsv;
    uint32_t expected;
};

TEST(HSVtoRGB, SextantsAndOutOfRangeHues)
{
    // Only a hue of exactly 360 wraps. Hues further out, such as 420 or -60, give black instead of
    // being brought into range, and so do NaN and 1e30, which cannot be turned into a sextant
    // number. Value, by contrast, is held between black and white.
    const HsvToRgbCase cases[] = {
        {{0.0f, 1.0f, 1.0f}, 0x000000FF},   {{360.0f, 1.0f, 1.0f}, 0x000000FF}, // sextant 6 wraps to red
        {{120.0f, 1.0f, 1.0f}, 0x0000FF00}, {{240.0f, 1.0f, 1.0f}, 0x00FF0000},
        {{300.0f, 1.0f, 1.0f}, 0x00FF00FF}, {{60.0f, 1.0f, 1.0f}, 0x0000FFFF},
        {{30.0f, 1.0f, 1.0f}, 0x00007FFF}, // half of 255.996 is cut to 127
        {{0.0f, 0.0f, 1.0f}, 0x00FFFFFF},   {{0.0f, 0.0f, 0.0f}, 0x00000000},
        {{420.0f, 1.0f, 1.0f}, 0x00000000}, {{-60.0f, 1.0f, 1.0f}, 0x00000000},
        {{1e30f, 1.0f, 1.0f}, 0x00000000},  {{std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f}, 0x00000000},
        {{0.0f, 0.0f, 1.5f}, 0x00FFFFFF}, // out-of-range value held at white
        {{0.0f, 0.0f, -0.5f}, 0x00000000},
    };
    for (const HsvToRgbCase& c : cases) {
        // A start value that no row expects, with its top byte set: a call that left the output
        // alone or kept the old top byte would fail.
        uint32_t color = 0xDEADBEEF;
        HSVtoRGB(c.hsv, color);
        EXPECT_EQ(color, c.expected) << c.hsv.hue << " " << c.hsv.saturation << " " << c.hsv.value;
    }
}

TEST(HSVtoRGB, EveryOpaqueByteSurvivesARoundTripThroughHsv)
{
    // The 255.996 scale turns c / 255 back into c for every byte, so greys and
    // pure channels come back exactly.
    for (uint32_t c = 0; c < 256; ++c) {
        // For each byte, the grey of that level and then pure red, green and blue.
        for (uint32_t color : {c | c << 8 | c << 16, c, c << 8, c << 16}) {
            HSV hsv;
            RGBtoHSV(color, hsv);
            uint32_t back = 0;
            HSVtoRGB(hsv, back);
            EXPECT_EQ(back, color) << std::hex << color;
        }
    }
}

struct RgbToHlsCase
{
    uint32_t color;
    float hue, saturation, lightness;
};

TEST(RGBtoHLS, LightnessIsMidpointAndSaturationDependsOnIt)
{
    // Extremes of lightness have no spread, so white and black expect saturation 0.
    const RgbToHlsCase cases[] = {
        {0x000000FF, 0.0f, 1.0f, 0.5f},
        {0x0000FF00, 120.0f, 1.0f, 0.5f},
        {0x00FF0000, 240.0f, 1.0f, 0.5f},
        {0x00FFFFFF, 0.0f, 0.0f, 1.0f},
        {0x00000000, 0.0f, 0.0f, 0.0f},
        // Dark red: max 0.5, min 0 -> lightness 0.25, saturation d / (max + min) = 1.
        {0x0000007F, 0.0f, 1.0f, 127.0f / 255.0f * 0.5f},
        // Pink: max 1, min 0.5 -> lightness 0.75, saturation d / (2 - (max + min)).
        {0x007F7FFF, 0.0f, (1.0f - 127.0f / 255.0f) / (2.0f - (1.0f + 127.0f / 255.0f)),
         (1.0f + 127.0f / 255.0f) * 0.5f},
    };
    for (const RgbToHlsCase& c : cases) {
        HLS hls;
        RGBtoHLS(c.color, hls);
        EXPECT_FLOAT_EQ(hls.hue, c.hue) << std::hex << c.color;
        EXPECT_FLOAT_EQ(hls.saturation, c.saturation) << std::hex << c.color;
        EXPECT_FLOAT_EQ(hls.lightness, c.lightness) << std::hex << c.color;
    }
}

TEST(HLStoRGB, PrimariesGreysAndRoundTrips)
{
    struct Case
    {
        HLS hls;
        uint32_t expected;
    };
    // Fields are hue, saturation, lightness. With saturation 0 the hue has no effect: {200, 0,
    // 0.5} is grey, and 0.5 * 255.996 = 127.998 is cut to 0x7F. Lightness 1 is white even at full
    // saturation.
    const Case cases[] = {
        {{0.0f, 1.0f, 0.5f}, 0x000000FF}, {{120.0f, 1.0f, 0.5f}, 0x0000FF00}, {{240.0f, 1.0f, 0.5f}, 0x00FF0000},
        {{0.0f, 0.0f, 1.0f}, 0x00FFFFFF}, {{200.0f, 0.0f, 0.5f}, 0x007F7F7F}, {{0.0f, 1.0f, 1.0f}, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        uint32_t color = 0;
        HLStoRGB(c.hls, color);
        EXPECT_EQ(color, c.expected) << c.hls.hue << " " << c.hls.saturation << " " << c.hls.lightness;
    }
    // Mixed colours pass through several float steps before the cut, so a channel may land one
    // below its start. Channels are compared separately because one unit of blue is 65536 in the
    // packed number.
    for (uint32_t color : {0x00123456u, 0x00FF8000u, 0x0000FF80u, 0x008000FFu, 0x00102030u, 0x00F0E0D0u}) {
        HLS hls;
        RGBtoHLS(color, hls);
        uint32_t back = 0;
        HLStoRGB(hls, back);
        for (int shift : {0, 8, 16}) {
            const int expected = static_cast<int>((color >> shift) & 0xFF);
            const int actual = static_cast<int>((back >> shift) & 0xFF);
            EXPECT_NEAR(actual, expected, 1) << std::hex << color;
        }
    }
}

TEST(ComputeValue, RampsUpHoldsRampsDownAndWrapsOnce)
{
    struct Case
    {
        float hue, expected;
    };
    const float m1 = 0.2f;
    const float m2 = 0.8f;
    // The curve climbs from m1 to m2 over 0 to 60, stays there to 180, falls until 240 and then
    // rests at m1. At 30 that is 0.2 + 0.6 * 30 / 60 = 0.5, and at 210 it is 0.2 + 0.6 * 30 / 60
    // again. One turn is added or taken off first: 390 and -330 both become 30, and -120 becomes
    // 240.
    const Case cases[] = {
        {0.0f, 0.2f},   {30.0f, 0.5f},  {60.0f, 0.8f},  {179.0f, 0.8f},  {210.0f, 0.5f},
        {240.0f, 0.2f}, {359.0f, 0.2f}, {390.0f, 0.5f}, {-330.0f, 0.5f}, {-120.0f, 0.2f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ComputeValue(m1, m2, c.hue), c.expected) << c.hue;
}

TEST(ExtractTwoGrayIntensity, GreysStandOutFromTheColour)
{
    struct Case
    {
        uint32_t color, first, second;
    };
    const Case cases[] = {
        {0x00000000, 0x00FFFFFF, 0x00999999}, // black: white and grey 0.6 (153)
        {0x00808080, 0x00000000, 0x00FFFFFF}, // middle brightness: black and white
        {0x00FFFFFF, 0x00000000, 0x00666666}, // white: black and grey 0.4 (102)
        {0x000000FF, 0x00000000, 0x00666666}, // value 1 like white
        {0x00333333, 0x00CCCCCC, 0x00666666}, // 0.2: 0.8 and 0.4
    };
    for (const Case& c : cases) {
        // Neither output is expected to be 1 in any row, so both must be written.
        uint32_t first = 1;
        uint32_t second = 1;
        ExtractTwoGrayIntensity(c.color, first, second);
        EXPECT_EQ(first, c.first) << std::hex << c.color;
        EXPECT_EQ(second, c.second) << std::hex << c.color;
    }
}

TEST(BlendColor, AlphaWeighsSourceOverDestination)
{
    struct Case
    {
        uint32_t destination;
        uint8_t r, g, b, a;
        uint32_t expected;
    };
    // The source comes as separate r, g, b bytes, while the result holds blue highest, hence 0xAA,
    // 0xBB, 0xCC turning into 0x00CCBBAA. In the last row red is 255 * 128 / 255 = 128 (0x80) and
    // blue is 128 * 128 / 255 = 64.25, cut to 0x40.
    const Case cases[] = {
        {0x00102030, 0xAA, 0xBB, 0xCC, 0, 0x00102030},   // transparent: destination
        {0x00102030, 0xAA, 0xBB, 0xCC, 255, 0x00CCBBAA}, // opaque: source
        {0xFF102030, 0xAA, 0xBB, 0xCC, 255, 0x00CCBBAA}, // top byte cleared
        // Half: each product cut on its own, 255 * 127/255 = 127 and 255 * 128/255 = 128.
        {0x00FFFFFF, 0xFF, 0xFF, 0xFF, 128, 0x00FFFFFF},
        {0x00000000, 0xFF, 0x00, 0x80, 128, 0x00400080},
    };
    for (const Case& c : cases) {
        uint32_t result = 0x12345678;
        BlendColor(c.destination, c.r, c.g, c.b, c.a, result);
        EXPECT_EQ(result, c.expected) << std::hex << c.destination << " alpha " << int{c.a};
    }
}

TEST(BlendColor, ResultMayOverwriteDestination)
{
    uint32_t color = 0x00000000;
    // The same variable is read as destination and written as result.
    BlendColor(color, 0x11, 0x22, 0x33, 255, color);
    EXPECT_EQ(color, 0x00332211u);
}

} // namespace
