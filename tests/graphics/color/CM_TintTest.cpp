#include "graphics/color/CM_TintBlendFunc.h"
#include "graphics/color/CM_TintOffsetFunc.h"

#include "PaletteDocumentDouble.h"
#include "graphics/color/CM_Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct BlendCase
{
    CM_Rgba tint;
    std::int32_t percent;
    CM_Rgba color;
    CM_Rgba expected;
};

class CM_TintBlend : public ::testing::TestWithParam<BlendCase>
{
};

TEST_P(CM_TintBlend, BlendsEveryChannelTowardTheTint)
{
    BlendCase const& c = GetParam();
    EXPECT_EQ(CM_TintBlendFunc(c.tint, c.percent, false).Blend(c.color), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CM_TintBlend,
    ::testing::Values(
        // Half of two opaque colours: red and blue truncated separately, alpha stays opaque.
        BlendCase{CM_Rgba(255, 0, 0, 255), 50, CM_Rgba(0, 0, 255, 255), CM_Rgba(127, 0, 127, 255)},
        BlendCase{CM_Rgba(255, 0, 0, 255), 0, CM_Rgba(10, 20, 30, 40), CM_Rgba(10, 20, 30, 40)},
        BlendCase{CM_Rgba(1, 2, 3, 4), 100, CM_Rgba(10, 20, 30, 40), CM_Rgba(1, 2, 3, 4)},
        BlendCase{CM_Rgba(255, 255, 255, 0), 50, CM_Rgba(0, 0, 0, 255), CM_Rgba(127, 127, 127, 127)},
        BlendCase{CM_Rgba(200, 100, 0, 255), 33, CM_Rgba(100, 100, 100, 255), CM_Rgba(133, 100, 67, 255)},
        BlendCase{CM_Rgba(255, 0, 0, 255), 150, CM_Rgba(0, 0, 255, 255), CM_Rgba(255, 0, 0, 255)}));

struct OffsetCase
{
    char const* what;
    CM_TintOffsetParam param;
    CM_Rgba color;
    CM_Rgba expected;
};

class CM_TintOffset : public ::testing::TestWithParam<OffsetCase>
{
};

TEST_P(CM_TintOffset, MovesTheColourByTheScaledOffsets)
{
    OffsetCase const& c = GetParam();
    CM_Rgba color = c.color;
    CM_TintOffsetFunc(c.param, false).GetRgbaColor(color);
    EXPECT_EQ(color, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CM_TintOffset,
    ::testing::Values(
        OffsetCase{"red offset at half strength", CM_TintOffsetParam::RgbOffsets(100, 0, 0, 0, 0.5f),
                   CM_Rgba(200, 0, 0, 255), CM_Rgba(250, 0, 0, 255)},
        OffsetCase{"red held at 255", CM_TintOffsetParam::RgbOffsets(100, 0, 0, 0, 0.5f), CM_Rgba(220, 0, 0, 255),
                   CM_Rgba(255, 0, 0, 255)},
        OffsetCase{"every channel, truncated toward zero", CM_TintOffsetParam::RgbOffsets(-3, 3, -300, -5, 0.5f),
                   CM_Rgba(10, 10, 10, 10), CM_Rgba(8, 11, 0, 7)},
        OffsetCase{"alpha held at 0", CM_TintOffsetParam::RgbOffsets(0, 0, 0, -300, 1.0f), CM_Rgba(1, 2, 3, 200),
                   CM_Rgba(1, 2, 3, 0)},
        OffsetCase{"hue past a full turn wraps by 360", CM_TintOffsetParam::HsvOffsets(370.0f, 0.0f, 0.0f, 0, 1.0f),
                   CM_Rgba(255, 0, 0, 255), CM_Rgba(255, 42, 0, 255)},
        OffsetCase{"hue below zero wraps by 360", CM_TintOffsetParam::HsvOffsets(-380.0f, 0.0f, 0.0f, 0, 1.0f),
                   CM_Rgba(255, 0, 0, 255), CM_Rgba(255, 0, 85, 255)},
        OffsetCase{"a full turn gives the same hue", CM_TintOffsetParam::HsvOffsets(360.0f, 0.0f, 0.0f, 0, 1.0f),
                   CM_Rgba(255, 0, 0, 255), CM_Rgba(255, 0, 0, 255)},
        OffsetCase{"hue offset in whole degrees", CM_TintOffsetParam::HsvOffsets(20.9f, 0.0f, 0.0f, 0, 0.5f),
                   CM_Rgba(255, 0, 0, 255), CM_Rgba(255, 42, 0, 255)},
        OffsetCase{"saturation held at 0 gives grey", CM_TintOffsetParam::HsvOffsets(0.0f, -2.0f, 0.0f, 0, 1.0f),
                   CM_Rgba(255, 0, 0, 255), CM_Rgba(255, 255, 255, 255)},
        OffsetCase{"value halved, alpha moved", CM_TintOffsetParam::HsvOffsets(0.0f, 0.0f, -0.5f, -55, 1.0f),
                   CM_Rgba(255, 0, 0, 255), CM_Rgba(127, 0, 0, 200)},
        OffsetCase{"value held at 1", CM_TintOffsetParam::HsvOffsets(0.0f, 0.0f, 5.0f, 0, 1.0f),
                   CM_Rgba(128, 0, 0, 255), CM_Rgba(255, 0, 0, 255)}));

TEST(CM_TintOffsetFunc, ComputeValueHoldsTheSumToTheRange)
{
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<int>(255, 10, -10.5f), 0);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<int>(255, 10, 2.9f), 12);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<int>(255, 10, -2.9f), 7);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<int>(255, 10, 1e30f), 255);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<int>(255, 10, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<float>(1.0f, 0.5f, 0.25f), 0.75f);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<float>(1.0f, 0.5f, 0.75f), 1.0f);
    EXPECT_EQ(CM_TintOffsetFunc::ComputeValue<float>(1.0f, 0.5f, -0.75f), 0.0f);
}

TEST(CM_TintFunctions, PaletteIsTintedColourByColourAndTexturesAreSkipped)
{
    CM_Palette before(UT_String("p"), UT_String("s"), nullptr);
    auto gradient = std::make_unique<CM_Color>(UT_String("sky"), CM_Color::kLinearGradient, 5, true);
    gradient->AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 0, 255, 255)));
    gradient->AddColorMarker(CM_GradientData(0.4, CM_Rgba(0, 0, 0, 255)));
    gradient->AddColorMarker(CM_GradientData(1.0, CM_Rgba(255, 255, 255, 255)));
    before.AddColor(std::move(gradient));
    before.AddColor(MakeTexture("cloth", {1, 2, 3, 255}, 6));
    CM_Palette tinted;
    tinted.Copy(before);

    CM_TintBlendFunc const blend(CM_Rgba(255, 0, 0, 255), 50, false);
    for (std::size_t i = 0; i < before.GetColorCount(); ++i)
        blend(before.GetColor(i), tinted.GetColor(i));
    // Applied again from the untouched colours: no compounding.
    for (std::size_t i = 0; i < before.GetColorCount(); ++i)
        blend(before.GetColor(i), tinted.GetColor(i));

    auto const& sky = dynamic_cast<CM_Color const&>(*tinted.GetColor(0));
    auto const& original = dynamic_cast<CM_Color const&>(*before.GetColor(0));
    ASSERT_EQ(sky.GetCurrentVersion().size(), 3u);
    EXPECT_EQ(sky.GetColorType(), CM_Color::kLinearGradient);
    CM_Rgba const expected[] = {CM_Rgba(127, 0, 127, 255), CM_Rgba(127, 0, 0, 255), CM_Rgba(254, 127, 127, 255)};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sky.GetCurrentVersion()[i].m_color, expected[i]) << i;
        EXPECT_EQ(sky.GetCurrentVersion()[i].m_position, original.GetCurrentVersion()[i].m_position);
        EXPECT_EQ(sky.GetCurrentVersion()[i].m_markerId, original.GetCurrentVersion()[i].m_markerId);
    }
    EXPECT_EQ(dynamic_cast<CM_Texture const&>(*tinted.GetColor(1)).IsTile(), true);
}

TEST(CM_TintFunctions, SourceWithMoreMarkersTintsOnlyTheDestinationsMarkers)
{
    auto source = std::make_unique<CM_Color>(UT_String("a"), CM_Color::kLinearGradient, 5, true);
    source->AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 0, 0, 255)));
    source->AddColorMarker(CM_GradientData(0.5, CM_Rgba(0, 0, 0, 255)));
    source->AddColorMarker(CM_GradientData(1.0, CM_Rgba(0, 0, 0, 255)));
    auto destination = MakeSolid("b", CM_Rgba(9, 9, 9, 255), 6);
    CM_TintOffsetFunc(CM_TintOffsetParam::RgbOffsets(10, 20, 30, 0, 1.0f), false)(source.get(), destination.get());
    ASSERT_EQ(destination->GetCurrentVersion().size(), 2u);
    EXPECT_EQ(destination->GetCurrentVersion()[0].m_color, CM_Rgba(10, 20, 30, 255));
    EXPECT_EQ(destination->GetCurrentVersion()[1].m_color, CM_Rgba(10, 20, 30, 255));
    EXPECT_EQ(destination->GetCurrentVersion()[1].m_position, 1.0);
}

} // namespace
