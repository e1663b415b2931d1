#pragma once

#include "graphics/vector/VS_Vector.h"

#include <cmath>
#include <cstring>
#include <utility>

// The 4x4 single-precision matrix of every canvas, view and recording. Points are row vectors [x y z 1]: a point
// maps to p * M followed by the division by w, so A * B applies A first. Element (row r, column c) is at index
// 4r + c; the translation is in elements 12 to 14, the projective column in 3, 7, 11 and 15.
class VS_Matrix
{
public:
    // The identity. (Every user sets a matrix before reading it; starting from the identity keeps a forgotten
    // initialisation harmless instead of reading indeterminate floats.)
    VS_Matrix() { IdentityMatrix(); }
    // 16 floats in element order.
    explicit VS_Matrix(const float* elements) { std::memcpy(m_elements, elements, sizeof m_elements); }

    float operator[](int index) const { return m_elements[index]; }
    float& operator[](int index) { return m_elements[index]; }
    float At(int row, int column) const { return m_elements[4 * row + column]; }

    // Exact comparison of the 64 bytes.
    bool operator==(const VS_Matrix& m) const { return std::memcmp(m_elements, m.m_elements, sizeof m_elements) == 0; }
    bool operator!=(const VS_Matrix& m) const { return !(*this == m); }

    static VS_Matrix CreateIdentity() { return VS_Matrix(); }
    static VS_Matrix CreateTranslate(const VS_Vector& t)
    {
        VS_Matrix m;
        m.TranslateMatrix(t);
        return m;
    }
    static VS_Matrix CreateScale(const VS_Vector& s)
    {
        VS_Matrix m;
        m.ScaleMatrix(s);
        return m;
    }
    void SetPredefinedWorld() { IdentityMatrix(); }
    // A view and a projection come from the views; these leave the matrix as it is.
    void SetPredefinedView() {}
    void SetPredefinedProjection() {}

    // Builders: each overwrites the whole matrix. Angles are in radians.
    void ZeroMatrix() { std::memset(m_elements, 0, sizeof m_elements); }
    void IdentityMatrix()
    {
        ZeroMatrix();
        m_elements[0] = m_elements[5] = m_elements[10] = m_elements[15] = 1.0f;
    }
    void TranslateMatrix(float x, float y, float z)
    {
        IdentityMatrix();
        m_elements[12] = x;
        m_elements[13] = y;
        m_elements[14] = z;
    }
    void TranslateMatrix(const VS_Vector& t) { TranslateMatrix(t.x, t.y, t.z); }
    void ScaleMatrix(float s) { ScaleMatrix(s, s, s); }
    void ScaleMatrix(float sx, float sy, float sz)
    {
        IdentityMatrix();
        m_elements[0] = sx;
        m_elements[5] = sy;
        m_elements[10] = sz;
    }
    void ScaleMatrix(const VS_Vector& s) { ScaleMatrix(s.x, s.y, s.z); }
    void RotateXMatrix(float angle);
    void RotateYMatrix(float angle);
    // A positive angle turns (1, 0, 0) towards (0, -1, 0): clockwise in a y-up frame.
    void RotateZMatrix(float angle);
    void SkewingXMatrix(float angle);
    void SkewingYMatrix(float angle);
    void OrthoMatrix(float left, float right, float top, float bottom, float nearPlane, float farPlane);
    void FrustumMatrix(float left, float right, float top, float bottom, float nearPlane, float farPlane);
    // Looks from eye at target with up as the upward direction, then rolls by roll around the line of sight.
    void ViewMatrix(const VS_Vector& eye, const VS_Vector& target, const VS_Vector& up, float roll);
    void MatrixTranspose(const VS_Matrix& m);

    // In-place compositions: this = this * T, so T acts after the current map.
    void Scale(float s) { Scale(s, s, s); }
    void RotateZ(float angle);
    void SkewX(float angle);
    void SkewY(float angle);
    void Translate(float x, float y, float z) { Translate(VS_Vector(x, y, z)); }

    // this = this * scale(sx, sy, sz): the scaling acts after the current map.
    void Scale(float sx, float sy, float sz)
    {
        for (int row = 0; row < 4; ++row) {
            m_elements[4 * row + 0] *= sx;
            m_elements[4 * row + 1] *= sy;
            m_elements[4 * row + 2] *= sz;
        }
    }
    // this = this * translation(t): the translation acts after the current map.
    void Translate(const VS_Vector& t)
    {
        const float offset[3] = {t.x, t.y, t.z};
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                m_elements[4 * row + column] += m_elements[4 * row + 3] * offset[column];
        }
    }

    // this = a * b; either argument may be this matrix.
    void MatrixMult(const VS_Matrix& a, const VS_Matrix& b)
    {
        float product[16];
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a.m_elements[4 * row + k] * b.m_elements[4 * k + column];
                product[4 * row + column] = sum;
            }
        }
        std::memcpy(m_elements, product, sizeof m_elements);
    }
    VS_Matrix operator*(const VS_Matrix& b) const
    {
        VS_Matrix product;
        product.MatrixMult(*this, b);
        return product;
    }

    // this = inverse of m, by LU decomposition with implicit partial pivoting. False, and this matrix unchanged,
    // when m is singular.
    bool MatrixInverse(const VS_Matrix& m);

    // The projective image of the point (x, y, z, 1); w is not tested, so a point on the plane w = 0 divides by
    // zero.
    VS_Vector TransformVector(const VS_Vector& v) const
    {
        const float* e = m_elements;
        const float w = v.x * e[3] + v.y * e[7] + v.z * e[11] + e[15];
        return VS_Vector((v.x * e[0] + v.y * e[4] + v.z * e[8] + e[12]) / w,
                         (v.x * e[1] + v.y * e[5] + v.z * e[9] + e[13]) / w,
                         (v.x * e[2] + v.y * e[6] + v.z * e[10] + e[14]) / w);
    }
    // Whether TransformVector would divide by zero for v.
    bool TransformVectorWouldFail(const VS_Vector& v) const
    {
        const float* e = m_elements;
        return v.x * e[3] + v.y * e[7] + v.z * e[11] + e[15] == 0.0f;
    }
    // TransformVector of (x, y, 0), for callers that keep double precision.
    void TransformVector2D(double x, double y, double* x2, double* y2) const
    {
        const VS_Vector image = TransformVector(VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));
        *x2 = image.x;
        *y2 = image.y;
    }
    VS_Vector GetTranslation() const { return VS_Vector(m_elements[12], m_elements[13], m_elements[14]); }
    VS_Vector GetScaling() const { return VS_Vector(m_elements[0], m_elements[5], m_elements[10]); }
    // The angle of the y axis (atan2(m4, m5)) and the lengths of the x and y axes; the x scale is negative when the
    // map mirrors. scale.z is 1.
    void GetScalingAndRotation(VS_Vector& scale, float& angle) const;
    bool IsSingular() const;

    // The image of a direction: the image of v minus the image of the origin, each divided by its own w.
    VS_Vector TransformFloatingVector(const VS_Vector& v) const
    {
        const float* e = m_elements;
        const VS_Vector image = TransformVector(v);
        return VS_Vector(image.x - e[12] / e[15], image.y - e[13] / e[15], image.z - e[14] / e[15]);
    }
    // The same for the direction (x, y, 0), kept in double precision.
    void TransformFloatingVector2d(double x, double y, double* x2, double* y2) const
    {
        const float* e = m_elements;
        const double w = x * e[3] + y * e[7] + e[15];
        *x2 = (x * e[0] + y * e[4] + e[12]) / w - static_cast<double>(e[12]) / e[15];
        *y2 = (x * e[1] + y * e[5] + e[13]) / w - static_cast<double>(e[13]) / e[15];
    }

private:
    float m_elements[16];
};

namespace VS_MatrixDetail {

// Crout decomposition in place, rows scaled implicitly by their largest element; the pivot of a column is the row
// with the largest scaled value, the last one on ties. False for a singular matrix.
inline bool DecomposeLU(double a[4][4], int pivots[4])
{
    double rowScale[4];
    for (int i = 0; i < 4; ++i) {
        double largest = 0.0;
        for (int j = 0; j < 4; ++j)
            largest = std::fmax(largest, std::fabs(a[i][j]));
        if (!(largest >= 1e-18))
            return false;
        rowScale[i] = 1.0 / largest;
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double largest = 0.0;
        int pivot = j;
        for (int i = j; i < 4; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double scaled = rowScale[i] * std::fabs(sum);
            if (largest <= scaled) {
                largest = scaled;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int k = 0; k < 4; ++k)
                std::swap(a[pivot][k], a[j][k]);
            rowScale[pivot] = rowScale[j];
        }
        pivots[j] = pivot;
        if (a[j][j] == 0.0)
            return false;
        for (int i = j + 1; i < 4; ++i)
            a[i][j] /= a[j][j];
    }
    return true;
}

// Solves LU x = b in place for one right-hand side.
inline void SubstituteLU(const double a[4][4], const int pivots[4], double b[4])
{
    int firstNonZero = -1;
    for (int i = 0; i < 4; ++i) {
        const int p = pivots[i];
        double sum = b[p];
        b[p] = b[i];
        if (firstNonZero >= 0) {
            for (int j = firstNonZero; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            firstNonZero = i;
        }
        b[i] = sum;
    }
    for (int i = 3; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < 4; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

} // namespace VS_MatrixDetail

inline bool VS_Matrix::MatrixInverse(const VS_Matrix& m)
{
    double lu[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            lu[row][column] = m.m_elements[4 * row + column];
    }
    int pivots[4];
    if (!VS_MatrixDetail::DecomposeLU(lu, pivots))
        return false;
    float inverse[16];
    for (int column = 0; column < 4; ++column) {
        double unit[4] = {0.0, 0.0, 0.0, 0.0};
        unit[column] = 1.0;
        VS_MatrixDetail::SubstituteLU(lu, pivots, unit);
        for (int row = 0; row < 4; ++row)
            inverse[4 * row + column] = static_cast<float>(unit[row]);
    }
    std::memcpy(m_elements, inverse, sizeof m_elements);
    return true;
}
