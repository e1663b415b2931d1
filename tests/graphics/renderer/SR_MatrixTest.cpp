/*
 * Checks 4 by 4 matrix multiplication, inversion and conversion from a canvas matrix through small
 * cases with hand-computed results. Filled builds a matrix from a flat list, and ExpectIdentity
 * judges the product of a matrix and its inverse. Points are row vectors, so the left factor of a
 * product acts first.
 */
#include "graphics/renderer/SR_Matrix.h"

#include <gtest/gtest.h>

namespace {

// Values are read row by row: index 12 lands in At(3, 0), the first translation element.
SR_Matrix Filled(const double (&values)[16])
{
    SR_Matrix m;
    for (int i = 0; i < 16; ++i)
        m.At(i / 4, i % 4) = values[i];
    return m;
}

void ExpectIdentity(const SR_Matrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.At(r, c), r == c ? 1.0 : 0.0, 1e-12) << r << "," << c;
}

} // namespace

TEST(SR_Matrix, RowVectorsWithTheTranslationLast)
{
    SR_Matrix m;
    m.MatrixMult(SR_Matrix(SR_Matrix::Scale, 2, 3, 1), SR_Matrix(SR_Matrix::Translation, 10, 20, 0));
    // Scaling comes first: (1, 1) becomes (2, 3), then the translation gives (12, 23).
    const GR_Point2d p = m.Transform2D(1, 1);
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 23);
    EXPECT_DOUBLE_EQ(m.TransformOrigin().x, 10);
    const SR_Vector3D v = m.TransformFloatingVector(SR_Vector3D{1, 0, 0});
    EXPECT_DOUBLE_EQ(v.x, 2);
    EXPECT_DOUBLE_EQ(v.y, 0);
    m.Translate(SR_Vector3D{1, 1, 0});
    EXPECT_DOUBLE_EQ(m.Transform2D(0, 0).y, 21);

    SR_Vector3D cross;
    cross.CrossProduct(SR_Vector3D{1, 0, 0}, SR_Vector3D{0, 1, 0});
    EXPECT_DOUBLE_EQ(cross.z, 1);
}

TEST(SR_Matrix, TheInverseTimesTheMatrixIsTheIdentity)
{
    const double cases[][16] = {
        {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, -7, 0, 1},
        {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, // needs pivoting
        {4, 3, 2, 1, 3, 4, 3, 2, 2, 3, 4, 3, 1, 2, 3, 4},
        {0.001, 2, 0, 0.5, 1, 0, 3, 0, 0, 1, 0, 2, 1, 1, 1, 1},
    };
    for (const auto& values : cases) {
        const SR_Matrix m = Filled(values);
        SR_Matrix inverse;
        ASSERT_TRUE(inverse.MatrixInverse(m));
        SR_Matrix product;
        product.MatrixMult(m, inverse);
        ExpectIdentity(product);
    }
}

TEST(SR_Matrix, ASingularMatrixLeavesTheInverseAlone)
{
    // The second row is twice the first, so no inverse exists.
    const SR_Matrix singular = Filled({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
    const SR_Matrix zeroRow = Filled({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    for (const SR_Matrix& m : {singular, zeroRow}) {
        // Starting from a recognisable translation shows that a failed inversion writes nothing to
        // its target.
        SR_Matrix inverse(SR_Matrix::Translation, 7, 8, 9);
        EXPECT_FALSE(inverse.MatrixInverse(m));
        EXPECT_DOUBLE_EQ(inverse.At(3, 0), 7);
        EXPECT_DOUBLE_EQ(inverse.At(0, 0), 1);
    }
}

TEST(SR_Matrix, CanvasMatricesConvertElementByElement)
{
    VS_Matrix canvas;
    // Flat index 12 is row 3, column 0.
    canvas[12] = 4.5f;
    canvas[1] = 2.0f;
    const SR_Matrix m(canvas);
    EXPECT_DOUBLE_EQ(m.At(3, 0), 4.5);
    EXPECT_DOUBLE_EQ(m.At(0, 1), 2.0);
}
