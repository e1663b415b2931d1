/*
 * Checks the colour transforms that wash out, highlight, blend or replace colours, and the scoped
 * setter that installs one on a context. Transforms defined by saturation and value are tested
 * through HSV: FromHSV makes the input bytes, the transform runs, and ToHSV turns the result back
 * for comparison within a tolerance. The others are compared byte for byte. Two tests cover state
 * that lasts between calls: the colour remembered inside a transform and the transform currently
 * set on a context.
 */
#include "foundation/colorspace/UT_ColorSpace.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_GraphicOpsBlendColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorHiliteColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorWashColorTransform.h"
#include "graphics/context/GR_GraphicOpsConstantColorTransform.h"
#include "graphics/context/GR_GraphicOpsHiliteColorTransform.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

HSV ToHSV(VS_RGBA c)
{
    HSV hsv;
    // Red goes in the low byte, then green, then blue. Alpha is left out because HSV has no place
    // for it.
    RGBtoHSV(static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16, hsv);
    return hsv;
}

// The reverse of ToHSV, with alpha passed in separately. Each channel is cut to a byte, so a round
// trip is only approximate.
VS_RGBA FromHSV(float hue, float saturation, float value, uint8_t alpha)
{
    uint32_t packed = 0;
    HSVtoRGB(HSV{hue, saturation, value}, packed);
    return VS_RGBA(static_cast<uint8_t>(packed & 255), static_cast<uint8_t>(packed >> 8 & 255),
                   static_cast<uint8_t>(packed >> 16 & 255), alpha);
}

// One colour given by hue, saturation and value, and what a transform must make of its saturation, value and alpha.
struct GraphicOpsColorTransformFamilyHsvCase
{
    const char* name;
    // Shared, so several cases can use one transform; its answers must not depend on which case
    // ran before.
    std::shared_ptr<GR_GraphicOpsColorTransform> transform;
    float saturation;
    float value;
    uint8_t alpha;
    float expectedSaturation;
    float expectedValue;
    uint8_t expectedAlpha;
};

class ColourTransformHsv : public ::testing::TestWithParam<GraphicOpsColorTransformFamilyHsvCase>
{
};

TEST_P(ColourTransformHsv, MovesSaturationValueAndAlphaAsTheTransformSays)
{
    const GraphicOpsColorTransformFamilyHsvCase& c = GetParam();
    const VS_RGBA out = c.transform->ApplyColorTransform(FromHSV(200.0f, c.saturation, c.value, c.alpha));
    const HSV hsv = ToHSV(out);
    // Byte rounding on the way in and out.
    EXPECT_NEAR(hsv.saturation, c.expectedSaturation, 0.02f);
    EXPECT_NEAR(hsv.value, c.expectedValue, 0.01f);
    EXPECT_EQ(out.a, c.expectedAlpha);
    // Near grey the hue is badly defined once the channels are bytes, so it is checked only for
    // colours with clear saturation.
    if (c.expectedSaturation > 0.1f) {
        EXPECT_NEAR(hsv.hue, 200.0f, 2.0f);
    }
}

// With 0.3, saturation 0.6 is scaled by 0.7 to 0.42 and value 0.5 rises to 0.8. Value 0.95 would
// pass the limit and ends at 0.9.
const auto kWash = std::make_shared<GR_GraphicOpsWashColorTransform>(0.3f);
// With 0.5, saturation goes half way to 1, from 0.5 to 0.75, but the nearly grey 0.05 stays. Value
// 0.9 comes down to the same 0.75 that 0.5 rises to, and alpha 0 goes half way to 255, cut to 127.
const auto kHilite = std::make_shared<GR_GraphicOpsHiliteColorTransform>(0.5f);

// The name of each case becomes part of its test name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    GR_GraphicOpsColorTransformFamily, ColourTransformHsv,
    ::testing::Values(
        GraphicOpsColorTransformFamilyHsvCase{"WashRaisesValue", kWash, 0.6f, 0.5f, 77, 0.42f, 0.8f, 77},
        GraphicOpsColorTransformFamilyHsvCase{"WashHoldsValueAtNineTenths", kWash, 0.6f, 0.95f, 255, 0.42f, 0.9f, 255},
        GraphicOpsColorTransformFamilyHsvCase{"HiliteKeepsGreysGrey", kHilite, 0.05f, 0.5f, 255, 0.05f, 0.75f, 255},
        GraphicOpsColorTransformFamilyHsvCase{"HiliteSaturates", kHilite, 0.5f, 0.5f, 255, 0.75f, 0.75f, 255},
        GraphicOpsColorTransformFamilyHsvCase{"HiliteDarkensBrightColours", kHilite, 0.5f, 0.9f, 0, 0.75f, 0.75f, 127},
        GraphicOpsColorTransformFamilyHsvCase{"HiliteAmountIsHeldToOne",
                                              std::make_shared<GR_GraphicOpsHiliteColorTransform>(1.5f), 0.5f, 0.5f,
                                              255, 1.0f, 1.0f, 255},
        GraphicOpsColorTransformFamilyHsvCase{"NegativeHiliteAmountIsZero",
                                              std::make_shared<GR_GraphicOpsHiliteColorTransform>(-1.0f), 0.5f, 0.5f,
                                              255, 0.5f, 0.5f, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GR_GraphicOpsColorTransformFamily, BlendGoesHalfWayToGreyByDefault)
{
    GR_GraphicOpsBlendColorTransform blend;
    // Black rises to 64 and white falls to 191, each about half way to mid grey, with alpha
    // untouched.
    EXPECT_EQ(blend.ApplyColorTransform(VS_RGBA(0, 0, 0, 10)), VS_RGBA(64, 64, 64, 10));
    EXPECT_EQ(blend.ApplyColorTransform(VS_RGBA(255, 255, 255, 255)), VS_RGBA(191, 191, 191, 255));
    // The factor is the share kept of the incoming colour. At 0 only the blend colour is left,
    // while alpha still comes from the input.
    blend.SetBlendParameters(0.0f, VS_RGBA(255, 0, 200, 0));
    EXPECT_EQ(blend.ApplyColorTransform(VS_RGBA(1, 2, 3, 4)), VS_RGBA(255, 0, 200, 4));
    EXPECT_FALSE(blend.IsIdentityColorTransform());
}

TEST(GR_GraphicOpsColorTransformFamily, ColourWashTintsEverythingButKeepsTransparency)
{
    GR_GraphicOpsColorWashColorTransform wash(0.0f, 0x000000FF); // pure red, unwashed
    // The tint's value is held at 0.9 like any washed colour.
    EXPECT_EQ(wash.ApplyColorTransform(VS_RGBA(0, 255, 0, 40)), FromHSV(0.0f, 1.0f, 0.9f, 40));
    // A dark grey gives the same red as the bright green above, so nothing of the input but its
    // alpha reaches the result.
    EXPECT_EQ(wash.ApplyColorTransform(VS_RGBA(9, 9, 9, 255)), FromHSV(0.0f, 1.0f, 0.9f, 255));
    // Makes sure the expected colour built by the helper is itself pure red.
    EXPECT_EQ(FromHSV(0.0f, 1.0f, 0.9f, 255).g, 0);
}

TEST(GR_GraphicOpsColorTransformFamily, ColourHiliteHighlightsOneColourIdAndWashesTheOthers)
{
    // The id to highlight, then the highlight amount, then the wash amount for the other ids.
    GR_GraphicOpsColorHiliteColorTransform transform(CM_ColorId_t(5), 0.5f, 0.3f);
    EXPECT_TRUE(transform.NeedColorId());
    const VS_RGBA colour = FromHSV(200.0f, 0.5f, 0.5f, 255);
    const HSV hilited = ToHSV(transform.ApplyColorTransform(CM_ColorId_t(5), colour));
    EXPECT_NEAR(hilited.saturation, 0.75f, 0.02f);
    EXPECT_NEAR(hilited.value, 0.75f, 0.01f);
    // Id 6 is washed: saturation 0.5 * 0.7 = 0.35 and value 0.5 + 0.3 = 0.8.
    const HSV washed = ToHSV(transform.ApplyColorTransform(CM_ColorId_t(6), colour));
    EXPECT_NEAR(washed.saturation, 0.35f, 0.02f);
    EXPECT_NEAR(washed.value, 0.8f, 0.01f);
    // Without an id only the multipliers and offsets apply.
    EXPECT_EQ(transform.ApplyColorTransform(colour), colour);
}

TEST(GR_GraphicOpsColorTransformFamily, ConstantReplacesEveryColourAlphaIncluded)
{
    GR_GraphicOpsConstantColorTransform constant(VS_RGBA(1, 2, 3, 4));
    EXPECT_EQ(constant.ApplyColorTransform(VS_RGBA(200, 100, 50, 255)), VS_RGBA(1, 2, 3, 4));
    EXPECT_EQ(constant.GetColor(0x00FFFFFF), VS_RGBA(1, 2, 3, 4));
    const VS_RGBA in[2] = {VS_RGBA(9, 9, 9, 9), VS_RGBA(8, 8, 8, 8)};
    VS_RGBA out[2];
    // The input is a half-open range, and the output needs room for as many colours.
    constant.ApplyColorTransform(in, in + 2, out);
    EXPECT_EQ(out[1], VS_RGBA(1, 2, 3, 4));
}

TEST(GR_GraphicOpsColorTransformFamily, TheOneColourCacheAnswersRepeatsWithoutRecomputing)
{
    GR_GraphicNormalColorTransform transform;
    transform.m_multipliers[0] = 2.0f;
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(10, 0, 0, 255)), VS_RGBA(20, 0, 0, 255));
    // A change of the public multipliers is not seen while the same colour comes again: the cache answers.
    transform.m_multipliers[0] = 3.0f;
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(10, 0, 0, 255)), VS_RGBA(20, 0, 0, 255));
    // A different input misses the cache and takes its single place, so the 10 that follows is
    // computed again with the new factor and gives 30, not the old 20.
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(11, 0, 0, 255)), VS_RGBA(33, 0, 0, 255));
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(10, 0, 0, 255)), VS_RGBA(30, 0, 0, 255));
}

TEST(GR_GraphicOpsColorTransformFamily, TheAutoSetterPutsThePreviousTransformBack)
{
    CGraphicOps context(nullptr);
    // The transform the context starts with, kept to compare against after the setter has gone.
    GR_GraphicOpsColorTransform* const identity = context.GetColorTransform();
    GR_GraphicOpsWashColorTransform wash(0.3f);
    GR_GraphicOpsBlendColorTransform blend;
    {
        GR_ColorTransformAutoSetter setter(context, &wash);
        EXPECT_EQ(context.GetColorTransform(), &wash);
        // Set changes the current transform but not the saved one, so the end of the scope brings
        // back the first transform and not the wash.
        setter.Set(&blend);
        EXPECT_EQ(context.GetColorTransform(), &blend);
    }
    EXPECT_EQ(context.GetColorTransform(), identity);
    {
        context.SetColorTransform(&wash);
        GR_ColorTransformAutoSetter nothingSaved(context);
    }
    EXPECT_EQ(context.GetColorTransform(), &wash) << "a setter given only the context restores nothing";
    // The context is declared first and destroyed last. Clearing the transform keeps it from
    // holding a pointer to the wash, which goes before it.
    context.SetColorTransform(nullptr);
}

} // namespace
