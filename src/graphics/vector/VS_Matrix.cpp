/*
 * Builds rotation, skew, projection and view matrices, composes rotations and skews onto a current
 * map, and reads scale, angle and singularity back. The builders reset the matrix before writing
 * the elements that differ, so nothing of the earlier map survives. The in-place operations build
 * a temporary and hand it to MatrixMult as the right factor.
 */
#include "graphics/vector/VS_Matrix.h"

#include <cmath>

namespace {

VS_Matrix Rotation(float angle)
{
    VS_Matrix m;
    m.RotateZMatrix(angle);
    return m;
}

bool SameSign(float a, float b)
{
    return (a < 0.0f && b < 0.0f) || (a > 0.0f && b > 0.0f);
}

// Not the negation of SameSign: both are false when either value is zero, which lets
// GetScalingAndRotation fall through to the other pair of elements.
bool OppositeSigns(float a, float b)
{
    return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f);
}

} // namespace

void VS_Matrix::RotateXMatrix(float angle)
{
    IdentityMatrix();
    m_elements[5] = m_elements[10] = std::cos(angle);
    m_elements[9] = std::sin(angle);
    m_elements[6] = -std::sin(angle);
}

void VS_Matrix::RotateYMatrix(float angle)
{
    IdentityMatrix();
    m_elements[0] = m_elements[10] = std::cos(angle);
    m_elements[2] = std::sin(angle);
    m_elements[8] = -std::sin(angle);
}

void VS_Matrix::RotateZMatrix(float angle)
{
    IdentityMatrix();
    m_elements[0] = m_elements[5] = std::cos(angle);
    m_elements[4] = std::sin(angle);
    m_elements[1] = -std::sin(angle);
}

// The y axis goes to (sin, cos), so it tilts but keeps its length: heights shrink by cos(angle),
// unlike a shear by the tangent.
void VS_Matrix::SkewingXMatrix(float angle)
{
    IdentityMatrix();
    m_elements[4] = std::sin(angle);
    m_elements[5] = std::cos(angle);
}

void VS_Matrix::SkewingYMatrix(float angle)
{
    IdentityMatrix();
    m_elements[0] = std::cos(angle);
    m_elements[1] = std::sin(angle);
}

// Maps the box to -1..1 on each axis: x = left gives -1, x = right gives 1. The view looks down
// -z, so z = -nearPlane gives -1. Paired bounds must differ.
void VS_Matrix::OrthoMatrix(float left, float right, float top, float bottom, float nearPlane, float farPlane)
{
    ZeroMatrix();
    m_elements[0] = 2.0f / (right - left);
    m_elements[5] = 2.0f / (top - bottom);
    m_elements[10] = -2.0f / (farPlane - nearPlane);
    m_elements[12] = -(right + left) / (right - left);
    m_elements[13] = -(top + bottom) / (top - bottom);
    m_elements[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m_elements[15] = 1.0f;
}

void VS_Matrix::FrustumMatrix(float left, float right, float top, float bottom, float nearPlane, float farPlane)
{
    ZeroMatrix();
    m_elements[0] = 2.0f * nearPlane / (right - left);
    m_elements[5] = 2.0f * nearPlane / (top - bottom);
    m_elements[8] = (right + left) / (right - left);
    m_elements[9] = (top + bottom) / (top - bottom);
    m_elements[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    // w becomes -z, so the division by w makes distant points smaller.
    m_elements[11] = -1.0f;
    m_elements[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
}

void VS_Matrix::ViewMatrix(const VS_Vector& eye, const VS_Vector& target, const VS_Vector& up, float roll)
{
    const VS_Vector forward = (target - eye).Normalize();
    const VS_Vector side = CrossProduct(forward, up).Normalize();
    const VS_Vector upward = CrossProduct(side, forward).Normalize();
    IdentityMatrix();
    const VS_Vector columns[3] = {side, upward, -forward};
    for (int column = 0; column < 3; ++column) {
        m_elements[column] = columns[column].x;
        m_elements[4 + column] = columns[column].y;
        m_elements[8 + column] = columns[column].z;
    }
    // The translation is still zero here, so this is the eye merely rotated; its negation then
    // sends the eye to the origin.
    const VS_Vector t = TransformVector(eye);
    m_elements[12] = -t.x;
    m_elements[13] = -t.y;
    m_elements[14] = -t.z;
    if (roll != 0.0f)
        MatrixMult(*this, Rotation(-roll));
}

void VS_Matrix::MatrixTranspose(const VS_Matrix& m)
{
    // Filled apart from m_elements, so m may be this matrix.
    float transposed[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            transposed[4 * column + row] = m.m_elements[4 * row + column];
    }
    std::memcpy(m_elements, transposed, sizeof m_elements);
}

void VS_Matrix::RotateZ(float angle)
{
    MatrixMult(*this, Rotation(angle));
}

void VS_Matrix::SkewX(float angle)
{
    VS_Matrix skew;
    skew.SkewingXMatrix(angle);
    MatrixMult(*this, skew);
}

void VS_Matrix::SkewY(float angle)
{
    VS_Matrix skew;
    skew.SkewingYMatrix(angle);
    MatrixMult(*this, skew);
}

void VS_Matrix::GetScalingAndRotation(VS_Vector& scale, float& angle) const
{
    const float* e = m_elements;
    angle = std::atan2(e[4], e[5]);
    scale.y = std::sqrt(e[4] * e[4] + e[5] * e[5]);
    const float sx = std::sqrt(e[0] * e[0] + e[1] * e[1]);
    scale.z = 1.0f;
    // Mirroring is charged to x, as scale.y is a length: scaling by (1, -1) reads as angle pi with
    // scale (-1, 1). At quarter turns e[0] and e[5] vanish, and e[1] and e[4] decide; a pure
    // rotation gives those opposite signs.
    if (SameSign(e[0], e[5]))
        scale.x = sx;
    else if (OppositeSigns(e[0], e[5]) || SameSign(e[1], e[4]))
        scale.x = -sx;
    else
        scale.x = sx;
}

bool VS_Matrix::IsSingular() const
{
    // DecomposeLU overwrites its input, hence the copy.
    double lu[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            lu[row][column] = m_elements[4 * row + column];
    }
    int pivots[4];
    return !VS_MatrixDetail::DecomposeLU(lu, pivots);
}
