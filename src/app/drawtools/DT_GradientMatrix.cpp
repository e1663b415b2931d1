/*
 * Turns a press and a release point into the matrix that places a gradient or texture in a zone.
 * The overload taking a colour id resolves the colour and the zone's box, then hands over to the
 * one that does the work. That one classifies the colour and picks a helper by class, and the
 * helpers treat a click and a drag differently. Nothing is kept between calls, so the result
 * depends on the arguments alone.
 */
#include "app/drawtools/DT_GradientMatrix.h"

#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cmath>
#include <stdexcept>

namespace {

// A tile placed by a click shows each texture pixel as this many model units.
constexpr double kTileUnitsPerPixel = 10.0;

bool IsClick(const GR_Point2d& press, const GR_Point2d& release)
{
    // The comparison is exact, so the smallest movement already counts as a drag. The branches for
    // a drag rely on this: their axis has a length above zero.
    return press == release;
}

// The frame at `origin` whose X axis is d and Y axis d turned a quarter turn.
GR_Matrix2x3 FrameAlong(const GR_Point2d& origin, const GR_Vector2d& d)
{
    return GR_Color::CalculateMatrixFrom2Point(origin, origin + d);
}

// The box corner farther from the point on each axis, the distances compared as whole numbers; a tie goes to the
// max side.
GR_Point2d FarCorner(const GR_Box2d& box, const GR_Point2d& p)
{
    const auto farther = [](double point, double low, double high) {
        // For a box from 0 to 100, a point at 30 has distances 30 and 70 and gets 100; a point at
        // 70.4 has 70 and 29 after truncation and gets 0; a point at 50 ties and gets 100.
        return std::abs(std::trunc(point - low)) > std::abs(std::trunc(high - point)) ? low : high;
    };
    return GR_Point2d(farther(p.x, box.GetMin().x, box.GetMax().x), farther(p.y, box.GetMin().y, box.GetMax().y));
}

GR_Matrix2x3 RadialMatrix(const GR_Box2d& box, const GR_Point2d& press, const GR_Point2d& release)
{
    // A click has no radius of its own, so the far corner stands in for the release point and the
    // gradient reaches across the box from the press.
    const GR_Point2d rim = IsClick(press, release) ? FarCorner(box, press) : release;
    return FrameAlong(press, rim - press);
}

GR_Matrix2x3 TiledMatrix(const CM_Texture& texture, const GR_Point2d& press, const GR_Point2d& release)
{
    if (!IsClick(press, release))
        return FrameAlong(press, release - press);
    // A texture whose picture is missing is taken as one pixel, so the placement stays invertible.
    const BM_Bitmap* bitmap = texture.GetBitmap();
    const double width = bitmap && bitmap->GetWidth() > 0 ? bitmap->GetWidth() : 1.0;
    const double height = bitmap && bitmap->GetHeight() > 0 ? bitmap->GetHeight() : 1.0;
    const GR_Vector2d size(kTileUnitsPerPixel * width, kTileUnitsPerPixel * height);
    GR_Matrix2x3 matrix = GR_Matrix2x3::CreateScale(size);
    // The offset moves the tile by half its size so that its middle lies on the click. A 64 by 32
    // picture gives a size of 640 by 320, and a click at (1000, 1000) an offset of (680, 840).
    matrix.Translate(press - 0.5 * size - GR_Point2d());
    return matrix;
}

// The smallest rectangle turned to the drag direction that covers the zone box.
GR_Matrix2x3 StretchedMatrix(const GR_Box2d& box, const GR_Point2d& press, const GR_Point2d& release)
{
    GR_Vector2d u(1.0, 0.0);
    if (!IsClick(press, release)) {
        const GR_Vector2d d = release - press;
        // Scaling the drag to length one keeps its direction and drops its length, so a longer
        // drag the same way gives the same turn. The division needs the click test above.
        u = (1.0 / Length(d)) * d;
    }
    const GR_Matrix2x3 frame = GR_Color::CalculateMatrixFrom2Point(press, press + u);
    GR_Matrix2x3 inverse;
    inverse.MatrixInverse(frame);
    const GR_Point2d& lo = box.GetMin();
    const GR_Point2d& hi = box.GetMax();
    GR_Box2d covered;
    // The corners are measured in the turned frame, where the covering rectangle is an upright
    // box. For a box from (0, 0) to (100, 50) and a drag to the right from (10, 10), it runs from
    // (-10, -10) to (90, 40), which maps back to origin (0, 0) with axes (100, 0) and (0, 50).
    for (const GR_Point2d& corner : {hi, lo, GR_Point2d(hi.x, lo.y), GR_Point2d(lo.x, hi.y)})
        covered.AddClosed(inverse.Transform(corner));
    const GR_Point2d& min = covered.GetMin();
    const GR_Point2d& max = covered.GetMax();
    const GR_Point2d origin = frame.Transform(min);
    const GR_Point2d xEnd = frame.Transform(GR_Point2d(max.x, min.y));
    const GR_Point2d yEnd = frame.Transform(GR_Point2d(min.x, max.y));
    return GR_Matrix2x3(xEnd - origin, yEnd - origin, origin);
}

const CM_Color* AsColor(const CM_BaseColorObj* color)
{
    return color && color->GetKindOfColor() == CM_BaseColorObj::kColor ? static_cast<const CM_Color*>(color) : nullptr;
}

} // namespace

DT_GradientMatrix::Placement DT_GradientMatrix::ClassifyColor(const CM_BaseColorObj* color)
{
    if (const CM_Color* solid = AsColor(color)) {
        switch (solid->GetColorType()) {
        case CM_Color::kSolid:
            return kSolid;
        case CM_Color::kLinearGradient:
            return kLinearGradient;
        case CM_Color::kRadialGradient:
            return kRadialGradient;
        }
        return kOther;
    }
    // The kind is tested before the cast, so the two texture results also tell the caller that the
    // object is a non-null CM_Texture.
    if (color && color->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return static_cast<const CM_Texture*>(color)->IsTile() ? kTiledTexture : kStretchedTexture;
    return kOther;
}

GR_Matrix2x3 DT_GradientMatrix::ComputeGradientMatrix(const CGraphicOps& ops, const CM_ColorId_t& colorId,
                                                      const GR_Contour* zone, const GR_Point2d& press,
                                                      const GR_Point2d& release)
{
    if (!zone)
        throw std::invalid_argument("DT_GradientMatrix: no zone to place the colour in");
    return ComputeGradientMatrix(ops.GetColor(colorId), zone->GetBox(), press, release);
}

GR_Matrix2x3 DT_GradientMatrix::ComputeGradientMatrix(const CM_BaseColorObj* color, const GR_Box2d& zoneBox,
                                                      const GR_Point2d& press, const GR_Point2d& release)
{
    switch (ClassifyColor(color)) {
    case kLinearGradient:
        if (IsClick(press, release))
            return GR_Color::GetDefaultMatrix(zoneBox, CM_Color::kLinearGradient);
        return FrameAlong(press, release - press);
    case kRadialGradient:
        return RadialMatrix(zoneBox, press, release);
    case kTiledTexture:
        // The cast and the dereference rest on ClassifyColor, which returns kTiledTexture for a
        // texture object and nothing else.
        return TiledMatrix(static_cast<const CM_Texture&>(*color), press, release);
    case kStretchedTexture:
        return StretchedMatrix(zoneBox, press, release);
    case kSolid:
    case kOther:
        break;
    }
    // Solid colours and colour types without a placement of their own ignore the gesture and take
    // the default for their type.
    if (const CM_Color* solid = AsColor(color))
        return GR_Color::GetDefaultMatrix(zoneBox, solid->GetColorType());
    return GR_Matrix2x3();
}
