#pragma once

#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"
#include "graphics/vector/VS_Matrix.h"

// An affine map of the plane applied to row vectors [x y 1]:
//   x' = x * m00 + y * m10 + m20
//   y' = x * m01 + y * m11 + m21
// (m00, m01) is the image of the x axis, (m10, m11) that of the y axis and (m20, m21) the translation. A product
// A * B applies A first, then B.
class GR_Matrix2x3
{
public:
    double m00 = 1.0;
    double m01 = 0.0;
    double m10 = 0.0;
    double m11 = 1.0;
    double m20 = 0.0;
    double m21 = 0.0;

    GR_Matrix2x3() = default;
    // Axis images u and v, no translation.
    GR_Matrix2x3(const GR_Vector2d& u, const GR_Vector2d& v) : m00(u.x), m01(u.y), m10(v.x), m11(v.y) {}
    GR_Matrix2x3(const GR_Vector2d& u, const GR_Vector2d& v, const GR_Point2d& t)
        : m00(u.x), m01(u.y), m10(v.x), m11(v.y), m20(t.x), m21(t.y)
    {
    }

    // Byte-wise comparison of the six doubles, so -0.0 differs from 0.0.
    bool operator==(const GR_Matrix2x3& m) const;
    bool operator!=(const GR_Matrix2x3& m) const { return !(*this == m); }
    bool IsIdentity() const;
    void Identity() { *this = GR_Matrix2x3(); }

    static GR_Matrix2x3 CreateTranslate(const GR_Vector2d& t);
    static GR_Matrix2x3 CreateScale(const GR_Vector2d& s);
    // Counter-clockwise by a radians in a y-up frame.
    static GR_Matrix2x3 CreateRotate(double a);
    // x' = x + k * y
    static GR_Matrix2x3 CreateShearX(double k);
    // y' = y + k * x
    static GR_Matrix2x3 CreateShearY(double k);

    // this = a * b (a first). Either argument may be this matrix itself.
    void Multiply(const GR_Matrix2x3& a, const GR_Matrix2x3& b);
    GR_Matrix2x3 operator*(const GR_Matrix2x3& b) const;
    GR_Matrix2x3& operator*=(const GR_Matrix2x3& b);

    // Each appends a map after the current one: this = this * Create...(argument).
    void Translate(const GR_Vector2d& t);
    void Scale(const GR_Vector2d& s);
    void Rotate(double a);
    void ShearX(double k);
    void ShearY(double k);

    GR_Point2d Transform(const GR_Point2d& p) const;
    // Without the translation.
    GR_Vector2d Transform(const GR_Vector2d& v) const;

    double Determinant() const { return m00 * m11 - m01 * m10; }
    // This becomes the inverse of m. No tolerance: only a determinant of exactly 0 fails, and then this matrix is
    // left as it was.
    bool MatrixInverse(const GR_Matrix2x3& m);
};

// The same map as a 4 × 4 canvas matrix acting in the plane (z and w untouched).
VS_Matrix ToCanvasMatrix(const GR_Matrix2x3& m);
