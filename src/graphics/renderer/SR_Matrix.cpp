/*
 * A 4 x 4 matrix of doubles acting on row vectors: the point stands on the left and the
 * translation sits in the last row, so in a product the left factor applies first. Points pass
 * through Transform, which divides by the fourth component and so serves perspective as well as
 * affine maps. Inversion factors a copy into triangular parts, then solves for one column of the
 * inverse at a time; a singular matrix is reported by returning false.
 */
#include "graphics/renderer/SR_Matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSize = 4;
// A row whose largest element is below this is taken as zero: the matrix is singular.
constexpr double kTiny = 1e-18;

} // namespace

SR_Matrix::SR_Matrix() : SR_Matrix(Scale, 1.0, 1.0, 1.0) {}

SR_Matrix::SR_Matrix(MODE mode, double a, double b, double c) : m_elements{}
{
    if (mode == Scale) {
        m_elements[0][0] = a;
        m_elements[1][1] = b;
        m_elements[2][2] = c;
        m_elements[3][3] = 1.0;
    } else {
        for (int i = 0; i < kSize; ++i)
            m_elements[i][i] = 1.0;
        m_elements[3][0] = a;
        m_elements[3][1] = b;
        m_elements[3][2] = c;
    }
}

SR_Matrix::SR_Matrix(const VS_Matrix& m)
{
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            m_elements[r][c] = m.At(r, c);
}

void SR_Matrix::MatrixMult(const SR_Matrix& a, const SR_Matrix& b)
{
    // The product is built apart because a or b may be this very matrix, as in Translate; writing
    // in place would spoil elements still to be read.
    SR_Matrix product(Scale, 0.0, 0.0, 0.0);
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            double sum = 0.0;
            for (int k = 0; k < kSize; ++k)
                sum += a.m_elements[r][k] * b.m_elements[k][c];
            product.m_elements[r][c] = sum;
        }
    }
    *this = product;
}

void SR_Matrix::MatrixMult(const VS_Matrix& a, const VS_Matrix& b)
{
    MatrixMult(SR_Matrix(a), SR_Matrix(b));
}

void SR_Matrix::Translate(const SR_Vector3D& t)
{
    // Multiplying on the right applies the shift after the existing map: a scale of 2 followed by
    // Translate by 3 takes x = 1 to 5.
    MatrixMult(*this, SR_Matrix(Translation, t.x, t.y, t.z));
}

SR_Vector3D SR_Matrix::Transform(const SR_Vector3D& p) const
{
    double out[kSize];
    for (int c = 0; c < kSize; ++c)
        out[c] = p.x * m_elements[0][c] + p.y * m_elements[1][c] + p.z * m_elements[2][c] + m_elements[3][c];
    return SR_Vector3D{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

GR_Point2d SR_Matrix::Transform2D(double x, double y) const
{
    const SR_Vector3D p = Transform(SR_Vector3D{x, y, 0.0});
    return GR_Point2d(p.x, p.y);
}

GR_Point2d SR_Matrix::TransformOrigin() const
{
    // For the origin the sums in Transform shrink to the last row, so nothing needs multiplying.
    return GR_Point2d(m_elements[3][0] / m_elements[3][3], m_elements[3][1] / m_elements[3][3]);
}

SR_Vector3D SR_Matrix::TransformFloatingVector(const SR_Vector3D& v) const
{
    // Subtracting the image of the origin removes the translation: with scale 2 and offset 5, x =
    // 3 gives 11 - 5 = 6.
    return Transform(v) - Transform(SR_Vector3D{});
}

// Factors the matrix in place: U fills the diagonal and above, L lies below, its diagonal of ones
// not stored. index[j] records the row exchanged with row j, and parity changes sign with each
// exchange. After a false return the elements may be partly rewritten.
bool SR_Matrix::LUDecomposition(int* index, double* parity)
{
    double scale[kSize];
    *parity = 1.0;
    for (int i = 0; i < kSize; ++i) {
        double largest = 0.0;
        for (int j = 0; j < kSize; ++j)
            largest = std::max(largest, std::fabs(m_elements[i][j]));
        if (largest < kTiny)
            return false;
        scale[i] = 1.0 / largest;
    }
    for (int j = 0; j < kSize; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = m_elements[i][j];
            for (int k = 0; k < i; ++k)
                sum -= m_elements[i][k] * m_elements[k][j];
            m_elements[i][j] = sum;
        }
        double largest = 0.0;
        int pivot = j;
        for (int i = j; i < kSize; ++i) {
            double sum = m_elements[i][j];
            for (int k = 0; k < j; ++k)
                sum -= m_elements[i][k] * m_elements[k][j];
            m_elements[i][j] = sum;
            // Pivots are weighed against their row's size: 10 in a row whose largest element is
            // 1000 counts 0.01 and loses to 1 in a row whose largest is 1.
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate >= largest) {
                largest = candidate;
                pivot = i;
            }
        }
        if (pivot != j) {
            std::swap(m_elements[pivot], m_elements[j]);
            *parity = -*parity;
            // The displaced row takes its scale along; the scale of row j is not read again.
            scale[pivot] = scale[j];
        }
        index[j] = pivot;
        if (m_elements[j][j] == 0.0)
            return false;
        for (int i = j + 1; i < kSize; ++i)
            m_elements[i][j] /= m_elements[j][j];
    }
    return true;
}

void SR_Matrix::BackwardSubsitution(const int* index, double* b) const
{
    int firstNonZero = -1;
    for (int i = 0; i < kSize; ++i) {
        const int row = index[i];
        double sum = b[row];
        // Repeats on b the row exchange made while factoring, one step at a time.
        b[row] = b[i];
        // Leading zeros of b add nothing, so the sums begin at its first non-zero entry.
        if (firstNonZero >= 0) {
            for (int j = firstNonZero; j < i; ++j)
                sum -= m_elements[i][j] * b[j];
        } else if (sum != 0.0) {
            firstNonZero = i;
        }
        b[i] = sum;
    }
    // Solves upward from the last row, which has a single unknown. The divisors are non-zero once
    // LUDecomposition has returned true.
    for (int i = kSize - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < kSize; ++j)
            sum -= m_elements[i][j] * b[j];
        b[i] = sum / m_elements[i][i];
    }
}

bool SR_Matrix::MatrixInverse(const SR_Matrix& m)
{
    SR_Matrix decomposed = m;
    int index[kSize];
    double parity = 1.0;
    // Failure returns before this matrix is written, so it keeps its old contents. The copy also
    // lets m be this matrix.
    if (!decomposed.LUDecomposition(index, &parity))
        return false;
    for (int column = 0; column < kSize; ++column) {
        double unit[kSize] = {};
        unit[column] = 1.0;
        // Solving for a unit vector yields the column of the inverse with the same number.
        decomposed.BackwardSubsitution(index, unit);
        for (int row = 0; row < kSize; ++row)
            m_elements[row][column] = unit[row];
    }
    return true;
}
