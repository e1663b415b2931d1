#include "graphics/vector/VS_Matrix.h"
#include "graphics/canvas/VS_ArrayType.h"
#include "graphics/canvas/VS_RGBA.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const VS_Vector& actual, const VS_Vector& expected)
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
    EXPECT_EQ(m[12], 2.0f);
    EXPECT_EQ(m[13], 6.0f);
    EXPECT_EQ(m[14], 12.0f);

    VS_Matrix scale;
    scale.Scale(2, 2, 2);
    VS_Matrix move;
    move.Translate(VS_Vector(1, 0, 0));
    EXPECT_EQ((scale * move).TransformVector(VS_Vector(1, 1, 0)), VS_Vector(3, 2, 0));
    EXPECT_EQ((move * scale).TransformVector(VS_Vector(1, 1, 0)), VS_Vector(4, 2, 0));
    VS_Matrix product;
    product.MatrixMult(scale, move);
    EXPECT_EQ(product, scale * move);
    product.MatrixMult(product, product); // an argument may be the target
    EXPECT_EQ(product, (scale * move) * (scale * move));
}

TEST(VS_MatrixTest, TransformDividesByTheProjectiveColumn)
{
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
    ExpectNear(inverse.TransformVector(m.TransformVector(VS_Vector(1.5f, -2, 7))), VS_Vector(1.5f, -2, 7));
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
    ExpectNear(inverse.TransformVector(swap.TransformVector(VS_Vector(1, 2, 3))), VS_Vector(1, 2, 3));
}

TEST(VS_MatrixTest, SingularMatrixLeavesTheTargetUntouched)
{
    VS_Matrix singular;
    singular.Scale(1, 0, 1); // the y column is zero
    const float zeroRow[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    VS_Matrix target;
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
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(colours.data())[6], 255);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(colours.data())[7], 128);
}

} // namespace
