#pragma once

#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"
#include "graphics/vector/VS_Matrix.h"

struct SR_Vector3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    void CrossProduct(const SR_Vector3D& a, const SR_Vector3D& b)
    {
        *this = SR_Vector3D{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    friend SR_Vector3D operator-(const SR_Vector3D& a, const SR_Vector3D& b)
    {
        return SR_Vector3D{a.x - b.x, a.y - b.y, a.z - b.z};
    }
};

// The software renderer's 4 x 4 matrix in doubles: row-major, applied to row vectors (p' = p * M), the translation
// in the last row. In a product A * B, A applies first.
class SR_Matrix
{
public:
    enum MODE
    {
        Scale = 0,
        Translation = 1,
    };

    SR_Matrix();
    SR_Matrix(MODE mode, double a, double b, double c);
    explicit SR_Matrix(const VS_Matrix& m);

    double& At(int row, int column) { return m_elements[row][column]; }
    double At(int row, int column) const { return m_elements[row][column]; }

    void MatrixMult(const SR_Matrix& a, const SR_Matrix& b);
    void MatrixMult(const VS_Matrix& a, const VS_Matrix& b);
    void Translate(const SR_Vector3D& t);

    // (x, y, z, 1) * M divided by its fourth component.
    SR_Vector3D Transform(const SR_Vector3D& p) const;
    GR_Point2d Transform2D(double x, double y) const;
    GR_Point2d Transform2D(const GR_Vector2d& v) const { return Transform2D(v.x, v.y); }
    GR_Point2d TransformOrigin() const;
    // The image of a direction: the projected point minus the projected origin.
    SR_Vector3D TransformFloatingVector(const SR_Vector3D& v) const;

    // Crout's decomposition with implicit partial pivoting, in place. False for a singular matrix.
    bool LUDecomposition(int* index, double* parity);
    // Solves (decomposed this) x = b in place.
    void BackwardSubsitution(const int* index, double* b) const;
    // This becomes the inverse of m; on failure it is left alone and the answer is false.
    bool MatrixInverse(const SR_Matrix& m);

private:
    double m_elements[4][4];
};
