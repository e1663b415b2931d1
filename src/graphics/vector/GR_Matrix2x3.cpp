/*
 * Builds, combines, applies and inverts affine maps for row vectors. The Create functions make
 * single maps and Multiply does the composing; the appending methods reach it through operator*=,
 * so the order of their calls decides the result. ToCanvasMatrix narrows a map to floats.
 */
#include "graphics/vector/GR_Matrix2x3.h"

#include <cmath>
#include <cstring>

bool GR_Matrix2x3::operator==(const GR_Matrix2x3& m) const
{
    const double a[6] = {m00, m01, m10, m11, m20, m21};
    const double b[6] = {m.m00, m.m01, m.m10, m.m11, m.m20, m.m21};
    return std::memcmp(a, b, sizeof a) == 0;
}

bool GR_Matrix2x3::IsIdentity() const
{
    // The sign of a zero matters here: CreateRotate(0.0) has -0.0 in m10 and so does not count as
    // the identity.
    return *this == GR_Matrix2x3();
}

GR_Matrix2x3 GR_Matrix2x3::CreateTranslate(const GR_Vector2d& t)
{
    GR_Matrix2x3 m;
    m.m20 = t.x;
    m.m21 = t.y;
    return m;
}

GR_Matrix2x3 GR_Matrix2x3::CreateScale(const GR_Vector2d& s)
{
    return GR_Matrix2x3(GR_Vector2d(s.x, 0.0), GR_Vector2d(0.0, s.y));
}

GR_Matrix2x3 GR_Matrix2x3::CreateRotate(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    return GR_Matrix2x3(GR_Vector2d(c, s), GR_Vector2d(-s, c));
}

GR_Matrix2x3 GR_Matrix2x3::CreateShearX(double k)
{
    return GR_Matrix2x3(GR_Vector2d(1.0, 0.0), GR_Vector2d(k, 1.0));
}

GR_Matrix2x3 GR_Matrix2x3::CreateShearY(double k)
{
    return GR_Matrix2x3(GR_Vector2d(1.0, k), GR_Vector2d(0.0, 1.0));
}

void GR_Matrix2x3::Multiply(const GR_Matrix2x3& a, const GR_Matrix2x3& b)
{
    // Built aside so that an argument aliasing this matrix still reads its old values.
    GR_Matrix2x3 r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11;
    // The translation of a passes through the linear part of b before b's own is added: a move by
    // 3 followed by a scale of 2 gives m20 = 3 * 2 + 0 = 6.
    r.m20 = a.m20 * b.m00 + a.m21 * b.m10 + b.m20;
    r.m21 = a.m20 * b.m01 + a.m21 * b.m11 + b.m21;
    *this = r;
}

GR_Matrix2x3 GR_Matrix2x3::operator*(const GR_Matrix2x3& b) const
{
    GR_Matrix2x3 product;
    product.Multiply(*this, b);
    return product;
}

GR_Matrix2x3& GR_Matrix2x3::operator*=(const GR_Matrix2x3& b)
{
    Multiply(*this, b);
    return *this;
}

void GR_Matrix2x3::Translate(const GR_Vector2d& t)
{
    *this *= CreateTranslate(t);
}

void GR_Matrix2x3::Scale(const GR_Vector2d& s)
{
    *this *= CreateScale(s);
}

void GR_Matrix2x3::Rotate(double a)
{
    *this *= CreateRotate(a);
}

void GR_Matrix2x3::ShearX(double k)
{
    *this *= CreateShearX(k);
}

void GR_Matrix2x3::ShearY(double k)
{
    *this *= CreateShearY(k);
}

GR_Point2d GR_Matrix2x3::Transform(const GR_Point2d& p) const
{
    return GR_Point2d(p.x * m00 + p.y * m10 + m20, p.x * m01 + p.y * m11 + m21);
}

GR_Vector2d GR_Matrix2x3::Transform(const GR_Vector2d& v) const
{
    return GR_Vector2d(v.x * m00 + v.y * m10, v.x * m01 + v.y * m11);
}

bool GR_Matrix2x3::MatrixInverse(const GR_Matrix2x3& m)
{
    const double d = m.Determinant();
    // A NaN determinant passes this test and spreads into the result.
    if (d == 0.0)
        return false;
    const GR_Matrix2x3 source = m; // m may be this matrix
    m00 = source.m11 / d;
    m01 = -source.m01 / d;
    m10 = -source.m10 / d;
    m11 = source.m00 / d;
    // The new translation is the negated old one taken through the inverted linear part. For x' =
    // 2x + 6 and y' = 2y, d is 4 and m20 = (0 * 0 - 2 * 6) / 4 = -3, which matches x = 0.5x' - 3.
    m20 = (source.m10 * source.m21 - source.m11 * source.m20) / d;
    m21 = (source.m01 * source.m20 - source.m00 * source.m21) / d;
    return true;
}

VS_Matrix ToCanvasMatrix(const GR_Matrix2x3& m)
{
    VS_Matrix wide;
    // The elements are laid out in rows of four, so the translation goes into the fourth row, at
    // 12 and 13.
    wide[0] = static_cast<float>(m.m00);
    wide[1] = static_cast<float>(m.m01);
    wide[4] = static_cast<float>(m.m10);
    wide[5] = static_cast<float>(m.m11);
    wide[12] = static_cast<float>(m.m20);
    wide[13] = static_cast<float>(m.m21);
    return wide;
}
