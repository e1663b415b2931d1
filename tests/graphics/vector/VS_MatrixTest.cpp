/*
 * Checks 4 x 4 matrix and vector arithmetic against results small enough to work out by hand.
 * Together the expectations fix one convention: points are row vectors, elements are stored row by
 * row, and the translation sits in elements 12 to 14. It follows that in a product the left matrix
 * acts first. Results that pass through trigonometry or inversion are compared within a tolerance.
 */
#include "graphics/vector/VS_Matrix.h"
#include "graphics/canvas/VS_ArrayType.h"
#include "graphics/canvas/VS_RGBA.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void MatrixExpectNear(const VS_Vector& actual, const VS_Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(VS_MatrixTest, CompositionsActAfterTheCurrentMap)
{
    VS_Matrix m = VS_Matrix::CreateIdentity();
    m.Translate(VS_Vector(1, 2, 3));
    m.Scale(2, 3, 4);
    // Translate first, then scale.
    EXPECT_EQ(m.TransformVector(VS_Vector(1, 1, 1)), VS_Vector(4, 9, 16));
    // The later scale also multiplies the translation already stored: 1 * 2, 2 * 3 and 3 * 4.
    EXPECT_EQ(m[12], 2.0f);
    EXPECT_EQ(m[13], 6.0f);
    EXPECT_EQ(m[14], 12.0f);

    VS_Matrix scale;
    scale.Scale(2, 2, 2);
    VS_Matrix move;
    move.Translate(VS_Vector(1, 0, 0));
    // Scaling first takes (1, 1) to (2, 2) and then moves it to (3, 2); moving first gives (2, 1),
    // which doubles to (4, 2).
    EXPECT_EQ((scale * move).TransformVector(VS_Vector(1, 1, 0)), VS_Vector(3, 2, 0));
    EXPECT_EQ((move * scale).TransformVector(VS_Vector(1, 1, 0)), VS_Vector(4, 2, 0));
    VS_Matrix product;
    product.MatrixMult(scale, move);
    EXPECT_EQ(product, scale * move);
    // The result would be wrong if elements were overwritten while later sums still had to read
    // them.
    product.MatrixMult(product, product); // an argument may be the target
    EXPECT_EQ(product, (scale * move) * (scale * move));
}

TEST(VS_MatrixTest, TransformDividesByTheProjectiveColumn)
{
    // Element 11 is row 2, column 3, so w becomes z + 1. The point (4, 6, 1) gets w = 2, and each
    // coordinate is halved.
    const float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1};
    const VS_Matrix perspective(elements);
    EXPECT_EQ(perspective.At(2, 3), 1.0f);
    EXPECT_EQ(perspective.TransformVector(VS_Vector(4, 6, 1)), VS_Vector(2, 3, 0.5f));
}

TEST(VS_MatrixTest, FloatingVectorsIgnoreTheTranslation)
{
    VS_Matrix m;
    m.Scale(2, 3, 1);
    m.Translate(VS_Vector(10, 20, 30));
    // With the translation the result would be (12, 23, 30); a direction takes only the scale.
    EXPECT_EQ(m.TransformFloatingVector(VS_Vector(1, 1, 0)), VS_Vector(2, 3, 0));
    double x = 0, y = 0;
    m.TransformFloatingVector2d(0.5, -1.0, &x, &y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, -3.0);
}

TEST(VS_MatrixTest, InverseUndoesAnAffineMap)
{
    VS_Matrix m;
    m.Scale(2, 4, 0.5f);
    m.Translate(VS_Vector(3, -1, 2));
    VS_Matrix inverse;
    ASSERT_TRUE(inverse.MatrixInverse(m));
    // Forward, the point goes to (1.5 * 2 + 3, -2 * 4 - 1, 7 * 0.5 + 2) = (6, -9, 5.5); the
    // inverse has to bring it back.
    MatrixExpectNear(inverse.TransformVector(m.TransformVector(VS_Vector(1.5f, -2, 7))), VS_Vector(1.5f, -2, 7));
    const VS_Matrix identity = m * inverse;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(identity[i], VS_Matrix()[i], 1e-6f) << i;
}

TEST(VS_MatrixTest, InverseNeedsAPivotFromAnotherRow)
{
    // A zero on the diagonal: the decomposition must swap rows.
    const float elements[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const VS_Matrix swap(elements);
    VS_Matrix inverse;
    ASSERT_TRUE(inverse.MatrixInverse(swap));
    // The map exchanges x and y and then adds (5, 6, 7), so (1, 2, 3) goes to (7, 7, 10) before it
    // returns.
    MatrixExpectNear(inverse.TransformVector(swap.TransformVector(VS_Vector(1, 2, 3))), VS_Vector(1, 2, 3));
}

TEST(VS_MatrixTest, SingularMatrixLeavesTheTargetUntouched)
{
    VS_Matrix singular;
    singular.Scale(1, 0, 1); // the y column is zero
    const float zeroRow[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    VS_Matrix target;
    // The target starts as something other than the identity, so a failed inversion that reset it
    // or left it half filled would show.
    target.Translate(VS_Vector(1, 2, 3));
    const VS_Matrix before = target;
    EXPECT_FALSE(target.MatrixInverse(singular));
    EXPECT_FALSE(target.MatrixInverse(VS_Matrix(zeroRow)));
    EXPECT_EQ(target, before);
}

TEST(VS_MatrixTest, CanvasColoursArePackedBytes)
{
    const VS_RGBA red(255, 0, 0);
    EXPECT_EQ(red.a, 255);
    VS_ArrayType<VS_RGBA> colours = {red, VS_RGBA(0, 0, 255, 128)};
    // A colour takes four bytes in the order red, green, blue, alpha, so bytes 6 and 7 are the
    // blue and alpha of the second element.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(colours.data())[6], 255);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(colours.data())[7], 128);
}

TEST(VS_MatrixTest, BuildersFillTheDocumentedElements)
{
    const float pi = 3.14159265f;
    // One matrix serves for all the builders because they replace its contents instead of
    // composing with them.
    VS_Matrix m;
    m.RotateZMatrix(pi / 6);
    // A clockwise turn for positive angles in a y-up frame.
    MatrixExpectNear(m.TransformVector(VS_Vector(1, 0, 0)), VS_Vector(std::cos(pi / 6), -std::sin(pi / 6), 0));
    m.RotateXMatrix(pi / 2);
    MatrixExpectNear(m.TransformVector(VS_Vector(0, 1, 0)), VS_Vector(0, 0, -1));
    m.RotateYMatrix(pi / 2);
    MatrixExpectNear(m.TransformVector(VS_Vector(1, 0, 0)), VS_Vector(0, 0, 1));
    // The y axis itself is tilted by the angle: at a quarter turn it lands on the x axis, where a
    // shear by the tangent would blow up.
    m.SkewingXMatrix(pi / 2);
    MatrixExpectNear(m.TransformVector(VS_Vector(0, 1, 0)), VS_Vector(1, 0, 0));

    // The box of x 0 to 200, y 0 to 100 and depth 1 to 3 becomes the cube from -1 to 1. The view
    // runs along minus z, so depth 3 is z = -3 and lands on 1.
    m.OrthoMatrix(0, 200, 100, 0, 1, 3);
    MatrixExpectNear(m.TransformVector(VS_Vector(200, 100, -3)), VS_Vector(1, 1, 1));
    MatrixExpectNear(m.TransformVector(VS_Vector(0, 0, -1)), VS_Vector(-1, -1, -1));
    m.FrustumMatrix(-1, 1, 1, -1, 1, 10);
    // This element makes w = -z. A point on the near plane has w = 1 and keeps its x and y; on the
    // far plane w is 10, and z comes out as 10 / 10 = 1.
    EXPECT_EQ(m[11], -1.0f);
    MatrixExpectNear(m.TransformVector(VS_Vector(1, 1, -1)), VS_Vector(1, 1, -1));
    MatrixExpectNear(m.TransformVector(VS_Vector(0, 0, -10)), VS_Vector(0, 0, 1));

    m.TranslateMatrix(1, 2, 3);
    EXPECT_EQ(m.GetTranslation(), VS_Vector(1, 2, 3));
    m.ScaleMatrix(2, 3, 4);
    EXPECT_EQ(m.GetScaling(), VS_Vector(2, 3, 4));
    VS_Matrix t;
    t.MatrixTranspose(VS_Matrix::CreateTranslate(VS_Vector(5, 6, 7)));
    // Transposing moves the translation from the last row to the last column, elements 3, 7 and
    // 11.
    EXPECT_EQ(t[3], 5.0f);
    EXPECT_EQ(t[11], 7.0f);
    m.ZeroMatrix();
    EXPECT_TRUE(m.IsSingular());
    // With every element zero w is 0 for any point, which leaves nothing to divide by.
    EXPECT_TRUE(m.TransformVectorWouldFail(VS_Vector(1, 2, 3)));
    EXPECT_FALSE(VS_Matrix().IsSingular());
}

TEST(VS_MatrixTest, ALookAtAlongMinusZIsATranslation)
{
    VS_Matrix view;
    // The eye at z = 10 looks at z = 9 with y up, so the axes already agree and only the eye's
    // position is left to subtract.
    view.ViewMatrix(VS_Vector(0, 0, 10), VS_Vector(0, 0, 9), VS_Vector(0, 1, 0), 0);
    VS_Matrix expected = VS_Matrix::CreateTranslate(VS_Vector(0, 0, -10));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view[i], expected[i], 1e-6f) << i;
    // A roll turns the picture around the line of sight.
    view.ViewMatrix(VS_Vector(0, 0, 10), VS_Vector(0, 0, 9), VS_Vector(0, 1, 0), 3.14159265f / 2);
    // The point lies one unit to the right of the eye; a quarter roll carries it from (1, 0, 0) to
    // (0, 1, 0) in view space.
    MatrixExpectNear(view.TransformVector(VS_Vector(1, 0, 10)), VS_Vector(0, 1, 0));
}

TEST(VS_MatrixTest, ScalingAndRotationComeBackFromAComposedMatrix)
{
    VS_Matrix m;
    m.ScaleMatrix(2, 3, 1);
    // The turn acts after the scale, so row 0 keeps the length 2 and row 1 the length 3 whatever
    // the angle is.
    m.RotateZ(0.5f);
    VS_Vector scale;
    float angle = 0;
    m.GetScalingAndRotation(scale, angle);
    EXPECT_NEAR(angle, 0.5f, 1e-6f);
    MatrixExpectNear(scale, VS_Vector(2, 3, 1));
    // A mirrored x axis comes back as a negative x scale.
    m.ScaleMatrix(-2, 3, 1);
    // The same matrix could be read as a half turn with y mirrored; the expected answer is the
    // reading with angle 0.
    m.GetScalingAndRotation(scale, angle);
    MatrixExpectNear(scale, VS_Vector(-2, 3, 1));
    EXPECT_EQ(angle, 0.0f);
}

TEST(VS_MatrixTest, VectorArithmetic)
{
    const VS_Vector a(1, 2, 3);
    const VS_Vector b(4, 5, 6);
    EXPECT_EQ(a + b, VS_Vector(5, 7, 9));
    EXPECT_EQ(b - a, VS_Vector(3, 3, 3));
    EXPECT_EQ(-a, VS_Vector(-1, -2, -3));
    EXPECT_EQ(a * 2, VS_Vector(2, 4, 6));
    // Division by zero gives the zero vector, not infinities.
    EXPECT_EQ(a / 0, VS_Vector());
    EXPECT_EQ(a * 0, VS_Vector());
    EXPECT_EQ(DotProduct(a, b), 32.0f);
    EXPECT_EQ(CrossProduct(VS_Vector(1, 0, 0), VS_Vector(0, 1, 0)), VS_Vector(0, 0, 1));
    EXPECT_EQ(VS_Vector(3, 4, 0).Magnitude(), 5.0f);
    // A zero vector has no direction and stays zero instead of being divided by its length.
    EXPECT_EQ(VS_Vector().Normalize(), VS_Vector());
    // Only x decides: y and z are larger on the left and must not matter.
    EXPECT_TRUE(VS_Vector::LessX()(VS_Vector(1, 9, 9), VS_Vector(2, 0, 0)));
    double x = 0;
    double y = 0;
    VS_Matrix::CreateTranslate(VS_Vector(1, 1, 0)).TransformVector2D(2, 3, &x, &y);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
}

} // namespace
