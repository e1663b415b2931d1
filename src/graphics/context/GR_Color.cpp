/*
 * Keeps a palette colour id together with a matrix and a flag telling whether that matrix is a
 * chosen layout. The static helpers build matrices from a box or from two points, and Load uses
 * the second to convert old axis records. Only the id is held, so GetColor takes the palette
 * object from its caller, while LookTheSame resolves both ids through the drawing context.
 * Duplicate carries the flag over as it is; CopyMovedVersion ends with it set.
 */
#include "graphics/context/GR_Color.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cmath>

namespace {

// The last file version whose colour references hold the gradient axis instead of a matrix.
constexpr int kLastAxisVersion = 31;
// Model units per texture pixel.
constexpr double kTextureScale = 10.0;

// Exact comparison without a tolerance: layouts that differ only by rounding count as different.
bool SameCoefficients(const GR_Matrix2x3& a, const GR_Matrix2x3& b)
{
    return a.m00 == b.m00 && a.m01 == b.m01 && a.m10 == b.m10 && a.m11 == b.m11 && a.m20 == b.m20 && a.m21 == b.m21;
}

} // namespace

GR_Color::GR_Color() : m_colorId(-1) {}

GR_Color::GR_Color(const CM_ColorId_t& colorId) : m_colorId(colorId) {}

GR_Color::GR_Color(const CM_ColorId_t& colorId, const GR_Matrix2x3& matrix)
    : m_colorId(colorId), m_matrix(matrix), m_matrixSet(true)
{
}

GR_Color::GR_Color(const CM_BaseColorObj* color) : m_colorId(color ? color->GetColorID() : CM_ColorId_t(-1))
{
    const auto* texture = dynamic_cast<const CM_Texture*>(color);
    // The cast gives null for a null pointer as well as for a plain colour, so this one test
    // covers both and leaves the identity matrix unset.
    if (!texture || !texture->GetBitmap())
        return;
    const BM_Bitmap* picture = texture->GetBitmap();
    // A picture of 64 by 32 pixels gives a scale of 640 by 320 model units.
    m_matrix.Scale(GR_Vector2d(kTextureScale * picture->GetWidth(), kTextureScale * picture->GetHeight()));
    m_matrixSet = true;
}

GR_Color::~GR_Color() = default;

UT_SharedPtr<GR_Color> GR_Color::Duplicate() const
{
    UT_SharedPtr<GR_Color> copy(new GR_Color(m_colorId, m_matrix));
    // The constructor used above marks the matrix as set, so the flag has to be copied back
    // afterwards or an unchosen layout would turn into a chosen one.
    copy->m_matrixSet = m_matrixSet;
    return copy;
}

CM_Rgba GR_Color::GetColor(const CM_BaseColorObj* color) const
{
    const auto* plain = dynamic_cast<const CM_Color*>(color);
    return plain ? plain->GetColor() : CM_Rgba();
}

CM_Rgba GR_Color::GetColor(const CM_BaseColorObj* color, float position) const
{
    const auto* plain = dynamic_cast<const CM_Color*>(color);
    return plain ? plain->GetColor(position) : CM_Rgba();
}

bool GR_Color::LookTheSame(const GR_Color& other, const CGraphicOps& context) const
{
    const CM_BaseColorObj* mine = context.GetColor(m_colorId);
    const CM_BaseColorObj* theirs = context.GetColor(other.m_colorId);
    // When just one of the two ids resolves, the result is false whatever the ids and matrices
    // are.
    if (!mine || !theirs) // no palettes to tell: only the very same reference looks the same
        return m_colorId == other.m_colorId && SameCoefficients(m_matrix, other.m_matrix) && !mine && !theirs;
    if (mine->GetKindOfColor() != theirs->GetKindOfColor())
        return false;
    switch (mine->GetKindOfColor()) {
    case CM_BaseColorObj::kColor: {
        const auto* a = dynamic_cast<const CM_Color*>(mine);
        const auto* b = dynamic_cast<const CM_Color*>(theirs);
        // Ids are compared, not colour values: two palette entries with equal red, green and blue
        // still look different here.
        if (!a || !b || a->GetColorType() != b->GetColorType() || m_colorId != other.m_colorId)
            return false;
        return a->GetColorType() == CM_Color::kSolid || SameCoefficients(m_matrix, other.m_matrix);
    }
    case CM_BaseColorObj::kTexture:
        return m_colorId == other.m_colorId && SameCoefficients(m_matrix, other.m_matrix);
    default:
        return false;
    }
}

GR_Matrix2x3 GR_Color::GetDefaultMatrix(const GR_Box2d& box, const CM_Color::enColorType& type)
{
    const GR_Point2d& lo = box.GetMin();
    const GR_Point2d& hi = box.GetMax();
    const double width = hi.x - lo.x;
    const double height = hi.y - lo.y;
    GR_Matrix2x3 matrix;
    // For a box from (0, 0) to (100, 40) the scale is (50, 20) and the centre (50, 20), so the
    // unit point (1, 0) lands on the right edge at (100, 20).
    if (type == CM_Color::kRadialGradient) {
        matrix.Scale(GR_Vector2d(width / 2.0, height / 2.0));
        matrix.Translate(GR_Vector2d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0));
    } else {
        // The width scales both axes, so the gradient space is not stretched by the box height.
        // The box from (0, 0) to (100, 40) sends (0, 0) to (0, 20) and (1, 0) to (100, 20).
        matrix.Scale(GR_Vector2d(width, width));
        matrix.Translate(GR_Vector2d(lo.x, (lo.y + hi.y) / 2.0));
    }
    return matrix;
}

GR_Matrix2x3 GR_Color::CalculateMatrixFrom2Point(const GR_Point2d& start, const GR_Point2d& end)
{
    const GR_Vector2d d = end - start;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    // Both components zero, of either sign, give no direction: angle 0 rather than atan2's pi for -0.
    const double angle = (d.x == 0.0 && d.y == 0.0) ? 0.0 : std::atan2(d.y, d.x);
    // The order matters: translating before the rotation would swing the start point around the
    // origin. From (10, 20) to (13, 24) the length is 5, and (1, 0) goes to (5, 0), then (3, 4),
    // then (13, 24).
    GR_Matrix2x3 matrix = GR_Matrix2x3::CreateScale(GR_Vector2d(length, length));
    matrix.Rotate(angle);
    matrix.Translate(GR_Vector2d(start.x, start.y));
    return matrix;
}

UT_SharedPtr<GR_Color> GR_Color::CopyMovedVersion(const GR_Color* source, const GR_Matrix2x3& move)
{
    if (!source)
        return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t(-1), move));
    return UT_SharedPtr<GR_Color>(new GR_Color(source->m_colorId, source->m_matrix * move));
}

void GR_Color::Load(CPersistentStore& store)
{
    // Everything is read into locals first and the members are assigned together at the end, so a
    // read that throws leaves the object unchanged.
    bool matrixSet = false;
    GR_Matrix2x3 matrix;
    if (store.GetFileVersion() <= kLastAxisVersion) {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        store >> x1 >> y1 >> x2 >> y2;
        matrix = CalculateMatrixFrom2Point(GR_Point2d(x1, y1), GR_Point2d(x2, y2));
        // In old records four zero coordinates mean that no layout was chosen. Equal but non-zero
        // end points still count as set, although their matrix has scale 0.
        matrixSet = x1 != 0.0 || y1 != 0.0 || x2 != 0.0 || y2 != 0.0;
    } else {
        store >> matrixSet >> matrix.m00 >> matrix.m01 >> matrix.m10 >> matrix.m11 >> matrix.m20 >> matrix.m21;
    }
    CM_ColorId_t colorId(-1);
    store >> colorId;
    m_matrixSet = matrixSet;
    m_matrix = matrix;
    m_colorId = colorId;
}

void GR_Color::Store(CPersistentStore& store) const
{
    // The order must match the matrix branch of Load; the old axis form is read but not written.
    store << m_matrixSet << m_matrix.m00 << m_matrix.m01 << m_matrix.m10 << m_matrix.m11 << m_matrix.m20 << m_matrix.m21
          << m_colorId;
}
