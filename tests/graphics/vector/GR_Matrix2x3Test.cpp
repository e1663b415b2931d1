/*
 * Checks affine maps by sending points through them: the order in which steps are composed, the
 * difference between points and vectors, the byte-wise comparison, and inversion including the
 * singular case. Member calls such as Translate and ShearX append a step that acts after those
 * already in the matrix, which matches a product whose left factor acts first.
 */
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void Matrix2x3ExpectNear(const GR_Point2d& actual, const GR_Point2d& expected)
{
    // The tolerance absorbs rounding: the cosine of the double nearest to pi / 2 is tiny but not
    // zero.
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

TEST(GR_Matrix2x3Test, RotateQuarterTurnIsCounterClockwiseAndTranslateActsAfterIt)
{
    GR_Matrix2x3 m = GR_Matrix2x3::CreateRotate(std::numbers::pi / 2);
    Matrix2x3ExpectNear(m.Transform(GR_Point2d(1, 0)), {0, 1});
    m.Translate({5, 7});
    Matrix2x3ExpectNear(m.Transform(GR_Point2d(1, 0)), {5, 8});
    // A vector ignores the translation.
    const GR_Vector2d v = m.Transform(GR_Vector2d(1, 0));
    EXPECT_NEAR(v.x, 0.0, 1e-12);
    EXPECT_NEAR(v.y, 1.0, 1e-12);
}

TEST(GR_Matrix2x3Test, ProductAppliesTheLeftMatrixFirst)
{
    const GR_Matrix2x3 scale = GR_Matrix2x3::CreateScale({2, 3});
    const GR_Matrix2x3 move = GR_Matrix2x3::CreateTranslate({1, 1});
    // Scaling first gives (2, 3) and then (3, 4); moving first gives (2, 2) and then (4, 6).
    EXPECT_EQ((scale * move).Transform(GR_Point2d(1, 1)), GR_Point2d(3, 4));
    EXPECT_EQ((move * scale).Transform(GR_Point2d(1, 1)), GR_Point2d(4, 6));
    GR_Matrix2x3 m = scale;
    m *= move;
    EXPECT_EQ(m, scale * move);
    m.Multiply(m, m); // aliasing arguments read the old values
    EXPECT_EQ(m, (scale * move) * (scale * move));
}

TEST(GR_Matrix2x3Test, ShearsMoveOneCoordinateByTheOther)
{
    EXPECT_EQ(GR_Matrix2x3::CreateShearX(2).Transform(GR_Point2d(1, 3)), GR_Point2d(7, 3));
    EXPECT_EQ(GR_Matrix2x3::CreateShearY(2).Transform(GR_Point2d(3, 1)), GR_Point2d(3, 7));
    GR_Matrix2x3 m;
    m.ShearX(1);
    m.ShearY(1);
    // ShearX turns (1, 1) into (2, 1), then ShearY adds the new x to y, giving (2, 3).
    EXPECT_EQ(m.Transform(GR_Point2d(1, 1)), GR_Point2d(2, 3));
    m.Scale({2, 2});
    m.Rotate(0.0);
    EXPECT_EQ(m.Transform(GR_Point2d(1, 1)), GR_Point2d(4, 6));
}

TEST(GR_Matrix2x3Test, IdentityIsByteWiseSoNegativeZeroTranslationDiffers)
{
    GR_Matrix2x3 m;
    EXPECT_TRUE(m.IsIdentity());
    // -0.0 equals 0.0 numerically, so only a comparison of bytes can tell this matrix from the
    // identity.
    m.m20 = -0.0;
    EXPECT_FALSE(m.IsIdentity());
    EXPECT_NE(m, GR_Matrix2x3());
    m.Identity();
    EXPECT_TRUE(m.IsIdentity());
}

TEST(GR_Matrix2x3Test, InverseUndoesTheMapAndSingularLeavesTargetUntouched)
{
    const GR_Matrix2x3 m({2, 1}, {1, 3}, {4, -2});
    EXPECT_EQ(m.Determinant(), 5.0);
    GR_Matrix2x3 inverse;
    ASSERT_TRUE(inverse.MatrixInverse(m));
    Matrix2x3ExpectNear(inverse.Transform(m.Transform(GR_Point2d(1.5, -7))), {1.5, -7});
    Matrix2x3ExpectNear((m * inverse).Transform(GR_Point2d(3, 9)), {3, 9});

    // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
    const GR_Matrix2x3 singular({1, 2}, {2, 4}, {1, 1});
    GR_Matrix2x3 target = m;
    EXPECT_FALSE(target.MatrixInverse(singular));
    EXPECT_EQ(target, m);
    // Inverting in place reads the matrix before writing it.
    GR_Matrix2x3 self = m;
    ASSERT_TRUE(self.MatrixInverse(self));
    EXPECT_EQ(self, inverse);
}

} // namespace
