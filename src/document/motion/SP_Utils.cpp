/*
 * Builds and takes apart the standard matrices of translation, rotation, skew and scale about
 * pivots, and draws markers that keep their size on screen. ComposeStandardMatrix, its inverse and
 * ExtractComponents share one convention: a point is a row multiplied from the left, the x and y
 * axes sit in elements 0, 1 and 4, 5, and the translation is in 12 to 14. GetEquivalentTransform
 * combines them to turn a dragged matrix back into separate components. Changing the order or sign
 * of one factor means changing the others to match.
 */
#include "document/motion/SP_Utils.h"

#include "foundation/shared/UT_Hook.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Circle.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/CDRect.h"

#include <cmath>
#include <numbers>

namespace {

// The scale a matrix takes in place of an exact zero, so that standard matrices stay invertible.
constexpr float kSmallestScale = 0.001f;

// The remainder is taken in degrees, before the conversion to float, and keeps the sign: 450 gives
// the angle of 90 and -450 that of -90.
float Radians(double degrees)
{
    return static_cast<float>(std::fmod(degrees, 360.0) * std::numbers::pi / 180.0);
}

float NonZero(float scale)
{
    return scale == 0.0f ? kSmallestScale : scale;
}

VS_Matrix Translation(float x, float y, float z)
{
    VS_Matrix matrix;
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

VS_Matrix Scaling(float sx, float sy)
{
    VS_Matrix matrix;
    matrix[0] = sx;
    matrix[5] = sy;
    return matrix;
}

// x' = x·cos a + y·sin a, y' = -x·sin a + y·cos a.
VS_Matrix RotationZ(float angle)
{
    VS_Matrix matrix;
    matrix[0] = matrix[5] = std::cos(angle);
    matrix[4] = std::sin(angle);
    matrix[1] = -matrix[4];
    return matrix;
}

// x' = x + y·sin b, y' = y·cos b: the y axis leans by b and keeps its length.
VS_Matrix SkewX(float angle)
{
    VS_Matrix matrix;
    matrix[4] = std::sin(angle);
    matrix[5] = std::cos(angle);
    return matrix;
}

// Undoes SkewX: y = y' / cos b, and x = x' - y'·tan b, since y'·tan b is the y·sin b that was
// added. The cosine of the angle must not be zero.
VS_Matrix InverseSkewX(float angle)
{
    VS_Matrix matrix;
    matrix[4] = -std::tan(angle);
    matrix[5] = 1.0f / std::cos(angle);
    return matrix;
}

// Circles of the markers: 2^4 segments per quarter turn.
constexpr int kMarkerCircleDetail = 4;
constexpr int kAnchorSidePixels = 8;
constexpr int kPivotRadiusPixels = 5;

// Multiplies every factor onto the running product from the right, starting from the identity.
void Chain(VS_Matrix& out, std::initializer_list<VS_Matrix> factors)
{
    out.IdentityMatrix();
    for (const VS_Matrix& factor : factors) {
        VS_Matrix product;
        product.MatrixMult(out, factor);
        out = product;
    }
}

// d = angle (made positive) minus the incoming angle, folded into -180 .. 180.
double RelativeAngle(double angle, double incoming)
{
    // An angle of 350 against an incoming 10 gives 340, folded to -20: the short way round.
    double d = angle - std::fmod(incoming, 360.0);
    if (d < 0.0)
        d += 360.0;
    if (d > 180.0)
        d -= 360.0;
    return d;
}

} // namespace

UT_Hook<SP_Utils::ParentFinder>& SP_Utils::ParentFinderHook()
{
    // The hook is created on the first call and shared by all callers; its initial function
    // answers with a default ParentEntry.
    static UT_Hook<ParentFinder> s_hook(
        [](const AS_SPCompositionOrder& /*order*/, LevelId /*level*/) { return ParentEntry(); });
    return s_hook;
}

void SP_Utils::ComposeStandardMatrix(VS_Matrix& out, VS_Vector translation, double rotation, double skew,
                                     VS_Vector scale, VS_Vector scalingPivot, VS_Vector rotationPivot)
{
    const VS_Vector& p = scalingPivot;
    const VS_Vector& q = rotationPivot;
    // The first factor listed acts first on a point: scale about p, then skew and rotate about q,
    // then move back by q plus the translation. With p at x = 10, q at the origin and a scale of
    // 2, x = 15 goes to 5, 10 and then 20 before any skew, so its distance from p doubles. Only x
    // and y are scaled; the z of the scale is not read.
    Chain(out, {Translation(-p.x, -p.y, 0.0f), Scaling(NonZero(scale.x), NonZero(scale.y)),
                Translation(p.x - q.x, p.y - q.y, 0.0f), SkewX(Radians(skew)), RotationZ(Radians(rotation)),
                Translation(translation.x + q.x, translation.y + q.y, translation.z)});
}

void SP_Utils::ComposeStandardMatrixInverse(VS_Matrix& out, VS_Vector translation, double rotation, double skew,
                                            VS_Vector scale, VS_Vector scalingPivot, VS_Vector rotationPivot)
{
    const VS_Vector& p = scalingPivot;
    const VS_Vector& q = rotationPivot;
    // The same steps undone in reverse order. NonZero has to be applied here too: a scale of 0 was
    // composed as 0.001, so its inverse is 1000.
    Chain(out, {Translation(-(translation.x + q.x), -(translation.y + q.y), -translation.z),
                RotationZ(-Radians(rotation)), InverseSkewX(Radians(skew)), Translation(q.x - p.x, q.y - p.y, 0.0f),
                Scaling(1.0f / NonZero(scale.x), 1.0f / NonZero(scale.y)), Translation(p.x, p.y, 0.0f)});
}

void SP_Utils::ExtractComponents(const VS_Matrix& matrix, bool flipX, bool flipY, double& rotation, double& skew,
                                 VS_Vector& scale)
{
    // The outputs are cleared first, so a matrix with a collapsed x or y axis returns zero angles
    // and a zero scale.
    rotation = 0.0;
    skew = 0.0;
    scale = VS_Vector();
    double const m00 = matrix[0];
    double const m01 = matrix[1];
    double const m10 = matrix[4];
    double const m11 = matrix[5];
    double sx = std::sqrt(m00 * m00 + m01 * m01);
    if (sx == 0.0)
        return;
    if (flipX)
        sx = -sx;
    // For a scale, skew k and rotation r multiplied in that order, u is sy·sin k and w is sy·cos
    // k, which yields both the y scale and the skew. With x axis (0, -2) and y axis (3, 0), sx is
    // 2, u is 0 and w is 3: rotation 90, skew 0, scale (2, 3).
    double const u = (m00 * m10 + m01 * m11) / sx;
    double const w = (m00 * m11 - m01 * m10) / sx;
    double sy = std::sqrt(u * u + w * w);
    if (sy == 0.0)
        return;
    if (flipY)
        sy = -sy;
    // A matrix alone cannot tell a negative scale from a half turn, so the caller's flip flags
    // decide. A negative scale points its axis the opposite way, and the added half turn makes up
    // for it.
    double r = std::atan2(-m01, m00);
    if (flipX)
        r += std::numbers::pi;
    double k = std::atan2(u, w);
    if (flipY)
        k += std::numbers::pi;
    rotation = r * 180.0 / std::numbers::pi;
    skew = k * 180.0 / std::numbers::pi;
    scale = VS_Vector(static_cast<float>(sx), static_cast<float>(sy), 0.0f);
}

void SP_Utils::GetEquivalentTransform(CGraphicOps& ops, const VS_Matrix& model, const VS_Matrix& post,
                                      const VS_Vector& offset, const VS_Vector& scalingPivot,
                                      const VS_Vector& rotationPivot, bool flipX, bool flipY, const VS_Matrix& world,
                                      VS_Vector& translation, double& rotation, double& skew, VS_Vector& scale)
{
    // WorldToModel works with the model matrix held by ops, so the given model is put in place for
    // this one call and the former matrix is restored straight after.
    VS_Matrix const saved = ops.GetModelMatrix();
    ops.SetModelMatrix(model);
    VS_Matrix inModel;
    ops.WorldToModel(world, inModel);
    ops.SetModelMatrix(saved);

    VS_Matrix dragged;
    dragged.MatrixMult(inModel, post);
    double r = 0.0;
    double k = 0.0;
    VS_Vector s;
    ExtractComponents(dragged, flipX, flipY, r, k, s);
    if (r < 0.0)
        r += 360.0;
    if (k < 0.0)
        k += 360.0;
    // Rotation, skew and scale carry the present values in and the changes out, so the incoming
    // ones are read before being overwritten.
    double const incomingRotation = rotation;
    double const incomingSkew = skew;
    rotation = RelativeAngle(r, incomingRotation);
    skew = RelativeAngle(k, incomingSkew);
    VS_Vector const incomingScale = scale;
    // The scale comes back as a factor on the incoming one: 3 against 1.5 gives 2. The incoming x
    // and y must not be zero.
    scale = VS_Vector(s.x / incomingScale.x, s.y / incomingScale.y, 1.0f);

    VS_Matrix standard;
    // This uses the full angles and scale, not the relative ones just returned. With no
    // translation given, elements 12 and 13 hold just the displacement caused by the pivots;
    // taking that and the offset from the dragged position leaves the translation.
    ComposeStandardMatrix(standard, VS_Vector(), r, k, s, scalingPivot, rotationPivot);
    translation = VS_Vector(dragged[12] - standard[12] - offset.x, dragged[13] - standard[13] - offset.y,
                            dragged[14] - standard[14] - offset.z);
}

void SP_Utils::ScreenSizeToWorld(CGraphicOps& ops, const VS_Vector& point, int dx, int dy, VS_Vector& out)
{
    VU_Utils::ScreenSizeToWorld(ops, point, static_cast<float>(dx), static_cast<float>(dy), out);
}

void SP_Utils::OrthoScreenSizeToWorld(CGraphicOps& ops, int dx, int dy, VS_Vector& out)
{
    // Measured from the origin, the vector is the point.
    ScreenSizeToWorld(ops, VS_Vector(0.0f, 0.0f, 0.0f), dx, dy, out);
}

void SP_Utils::DrawFixedSizeFilledSquare(CGraphicOps& ops, const VS_Vector& centre, double angle, VS_RGBA color,
                                         double size)
{
    VU_Utils::DrawFixedSizeFilledSquare(ops, centre, static_cast<float>(angle), color, color, static_cast<float>(size));
}

void SP_Utils::DrawRectangle(CGraphicOps& ops, VS_Canvas* builder, const CDRect& rect, bool fill,
                             const VS_RGBA& fillColor, bool outline, const VS_RGBA& outlineColor)
{
    VU_Utils::DrawRectangle(ops, builder, rect, fill, fillColor, outline, outlineColor, 1.0f);
}

void SP_Utils::SetBBoxFromPoint(const VS_Matrix& toWorld, const VS_Matrix& fromWorld, CGraphicOps& ops,
                                const VS_Vector& point, CDRect& rect, double halfSize)
{
    VU_Utils::SetBBoxFromPoint(toWorld, fromWorld, ops, point, rect, static_cast<float>(halfSize));
}

void SP_Utils::DrawAnchor(CGraphicOps& ops, const VS_Vector& point)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    VS_Vector span;
    ScreenSizeToWorld(ops, point, kAnchorSidePixels, 0, span);
    const float side = span.x;
    // This is a third of the height of an equilateral triangle. With the tip at 2h above and the
    // base at h below, the centroid falls on the point: a side of 8 gives about 4.62 up and 2.31
    // down.
    const float h = side * std::sqrt(3.0f) / 6.0f;
    builder->AddColor(ops.ApplyColor(uint32_t{0}));
    builder->BeginTriangleStrip();
    builder->AddVertice(VS_Vector(point.x, point.y + 2.0f * h, point.z));
    builder->AddVertice(VS_Vector(point.x + side / 2.0f, point.y - h, point.z));
    builder->AddVertice(VS_Vector(point.x - side / 2.0f, point.y - h, point.z));
    builder->EndObject();
}

void SP_Utils::DrawPivotPoint(CGraphicOps& ops, const VS_Vector& point, VS_RGBA color, double /*unused*/,
                              bool filledOnly)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    builder->AddColor(color);
    VS_Matrix model;
    builder->GetModelMatrix(model);
    VS_Vector span;
    // The point goes through the model matrix only to measure the pixel size at its place; the
    // circles below receive it untransformed.
    ScreenSizeToWorld(ops, model.TransformVector(point), kPivotRadiusPixels, kPivotRadiusPixels, span);
    // The radius is the diagonal of the measured span, so it is longer than the 5 pixels of one
    // side: a span of (1, 1) gives about 1.41.
    const float radius = std::hypot(span.x, span.y);
    // The disc faces the viewer: its axis is the view's depth direction.
    const VS_Matrix& view = ops.GetViewMatrix();
    const VS_Vector axis(view[8], view[9], view[10]);
    const VU_Circle circle;
    if (filledOnly) {
        circle.BuildFilled(builder, point, axis, radius, kMarkerCircleDetail);
        return;
    }
    // The full marker is a ring with a dot at its centre, the ring's thickness and the dot's
    // radius both a third of the marker's radius.
    circle.BuildThick(builder, point, axis, radius, kMarkerCircleDetail, radius / 3.0f);
    circle.BuildFilled(builder, point, axis, radius / 3.0f, kMarkerCircleDetail);
}

int SP_Utils::KindPassedOn(int kind)
{
    // The kinds that begin with a separate translation are reduced to their plain counterpart, so
    // eTranslationThenFull is passed on as eFullMatrix. The remaining named kinds, and values not
    // listed, come back unchanged.
    switch (kind) {
    case eFullMatrix:
    case eTranslationThenFull:
        return eFullMatrix;
    case eTranslationRotation:
    case eTranslationThenRotation:
        return eTranslationRotation;
    case eInverseTranslationRotation:
        return eInverseTranslationRotation;
    case eTranslationOnly:
        return eTranslationOnly;
    default:
        return kind;
    }
}
