// The colour transform an exported level carries: multipliers in 1/256 units and offsets, truncated towards zero.
#include "document/flash/FL_Info.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct InfoTransformCase
{
    // Also serves as the suffix of the generated test name, so it must be unique and free of
    // spaces and punctuation.
    char const* name;
    float multiplier;
    float offset;
    std::int16_t multiplyTerm;
    std::int16_t addTerm;
};

class FL_InfoTransform : public ::testing::TestWithParam<InfoTransformCase>
{
};

} // namespace

TEST_P(FL_InfoTransform, TermsAreTruncatedTowardsZero)
{
    InfoTransformCase const& row = GetParam();
    // The case's values go into the first and last components and fixed ones into the middle, so a
    // mix-up between components shows.
    float const offsets[4] = {row.offset, 1, 2, row.offset};
    float const multipliers[4] = {row.multiplier, 1, 1, row.multiplier};
    // Offsets come before multipliers here, the reverse of the case table. Both are float arrays,
    // so the compiler would not notice a swap.
    FL_Info const info(offsets, multipliers, VS_Matrix(), nullptr, 3, 0);
    flaColorXForm const transform = info.GetFlaColorTransform();
    EXPECT_EQ(transform.GetMultiply(), (flaColorXForm::Terms{row.multiplyTerm, 256, 256, row.multiplyTerm}));
    EXPECT_EQ(transform.GetAdd(), (flaColorXForm::Terms{row.addTerm, 1, 2, row.addTerm}));
}

INSTANTIATE_TEST_SUITE_P(Terms, FL_InfoTransform,
                         ::testing::Values(InfoTransformCase{"identity", 1, 0, 256, 0},
                                           InfoTransformCase{"half", 0.5f, 0, 128, 0},
                                           InfoTransformCase{"negativeOffset", 1, -12.7f, 256, -12},
                                           InfoTransformCase{"positiveOffset", 1, 12.7f, 256, 12},
                                           InfoTransformCase{"justBelowOneStep", 0.0039f, 0, 0, 0},
                                           InfoTransformCase{"beyondSixteenBits", 1000, 1e6f, 32767, 32767},
                                           InfoTransformCase{"notANumber", std::numeric_limits<float>::quiet_NaN(),
                                                             std::numeric_limits<float>::quiet_NaN(), 0, 0}),
                         [](auto const& info) { return std::string(info.param.name); });

// Frame and mask count are given different values, as are the array entries, so that two getters
// reading each other's field would fail.
TEST(FL_Info, KeepsWhatTheLevelExportersRead)
{
    float const offsets[4] = {1, 2, 3, 4};
    float const multipliers[4] = {0.5f, 0.25f, 1, 1};
    VS_Matrix const matrix = VS_Matrix::CreateTranslate(VS_Vector(10, 20, 0));
    FL_Info const info(offsets, multipliers, matrix, nullptr, 7, 3);
    EXPECT_EQ(info.GetMatrix(), matrix);
    EXPECT_EQ(info.GetFrame(), 7);
    EXPECT_EQ(info.GetMaskCount(), 3);
    EXPECT_EQ(info.GetColorOffsets()[3], 4);
    EXPECT_EQ(info.GetColorMultipliers()[1], 0.25f);
}
