/*
 * Pins down how SP_Utils turns translation, rotation, skew, scale and two pivots into a matrix and
 * back again. The helpers at the top bundle one set of components and compose the forward or the
 * inverse matrix from it. The tests then compare matrices element by element, or send single
 * points through them. Angles are in degrees, and a default VS_Matrix serves as the identity
 * throughout. The last test runs the same composition through a CGraphicOps to recover the change
 * a drag made.
 */
#include "document/motion/SP_Utils.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_NullRendererAdaptor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fields stand in the order of the compose arguments, because the tests fill them by position.
// Swapping two vectors here would still compile and would silently exchange their roles.
struct Placement
{
    VS_Vector translation;
    double rotation;
    double skew;
    VS_Vector scale;
    VS_Vector scalingPivot;
    VS_Vector rotationPivot;
};

VS_Matrix Standard(const Placement& p)
{
    VS_Matrix m;
    SP_Utils::ComposeStandardMatrix(m, p.translation, p.rotation, p.skew, p.scale, p.scalingPivot, p.rotationPivot);
    return m;
}

VS_Matrix Inverse(const Placement& p)
{
    VS_Matrix m;
    SP_Utils::ComposeStandardMatrixInverse(m, p.translation, p.rotation, p.skew, p.scale, p.scalingPivot,
                                           p.rotationPivot);
    return m;
}

void ExpectMatrixNear(const VS_Matrix& actual, const VS_Matrix& expected, double tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

void ExpectPointNear(const VS_Vector& actual, const VS_Vector& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const VS_Vector kOne(1, 1, 1);

} // namespace

// A scale of zero would leave the matrix without an inverse, so it is composed as 0.001. The
// negative zero case shows that the sign is dropped too: both give exactly the matrix of +0.001.
TEST(SP_UtilsTest, ZeroScaleCountsAsOneThousandth)
{
    for (float zero : {0.0f, -0.0f}) {
        Placement const p{VS_Vector(), 0, 0, VS_Vector(zero, 2, 1), VS_Vector(), VS_Vector()};
        EXPECT_EQ(Standard(p), Standard({VS_Vector(), 0, 0, VS_Vector(0.001f, 2, 1), VS_Vector(), VS_Vector()}));
        // The inverse holds a factor of 1000 here, which magnifies float rounding, hence the
        // looser tolerance.
        ExpectMatrixNear(Standard(p) * Inverse(p), VS_Matrix(), 1e-4);
    }
}

TEST(SP_UtilsTest, AnglesWrapAroundFullTurns)
{
    auto turned = [](double angle) { return Standard({VS_Vector(), angle, 0, kOne, VS_Vector(), VS_Vector()}); };
    ExpectMatrixNear(turned(370), turned(10), 1e-6);
    ExpectMatrixNear(turned(-10), turned(350), 1e-6);
}

TEST(SP_UtilsTest, PivotsMatterOnlyForScaleRotationAndSkew)
{
    // With no turn, skew or scaling the pivots must cancel out, so only the translation (3, 4, 5)
    // remains although both pivots are set.
    Placement const plain{VS_Vector(3, 4, 5), 0, 0, kOne, VS_Vector(7, 8, 0), VS_Vector(-2, 6, 0)};
    VS_Matrix expected;
    expected.Translate(VS_Vector(3, 4, 5));
    ExpectMatrixNear(Standard(plain), expected, 1e-6);

    // Scaling by 2 about (1, 1) keeps that point in place and doubles distances from it: x = 2
    // goes to 1 + 2·(2 - 1) = 3.
    Placement const scaled{VS_Vector(), 0, 0, VS_Vector(2, 2, 1), VS_Vector(1, 1, 0), VS_Vector()};
    ExpectPointNear(Standard(scaled).TransformVector(VS_Vector(1, 1, 0)), VS_Vector(1, 1, 0), 1e-6);
    ExpectPointNear(Standard(scaled).TransformVector(VS_Vector(2, 1, 0)), VS_Vector(3, 1, 0), 1e-6);

    // The point (4, 4) lies at (1, 0) from the pivot. A turn of 90 takes that to (0, -1), hence
    // (3, 3).
    Placement const turned{VS_Vector(), 90, 0, kOne, VS_Vector(), VS_Vector(3, 4, 0)};
    ExpectPointNear(Standard(turned).TransformVector(VS_Vector(3, 4, 0)), VS_Vector(3, 4, 0), 1e-5);
    // x' = x·cos a + y·sin a, y' = -x·sin a + y·cos a about the pivot.
    ExpectPointNear(Standard(turned).TransformVector(VS_Vector(4, 4, 0)), VS_Vector(3, 3, 0), 1e-5);
}

TEST(SP_UtilsTest, InverseUndoesTheStandardMatrix)
{
    // The cases mix mirrored scales, an angle beyond two full turns (721 acts as 1), and scaling
    // and rotation pivots that differ or coincide.
    Placement const cases[] = {
        {VS_Vector(1, 2, 3), 30, 15, VS_Vector(2, 0.5f, 1), VS_Vector(1, -1, 0), VS_Vector(4, 2, 0)},
        {VS_Vector(-50, 10, 0), -135, -40, VS_Vector(-1.5f, 3, 1), VS_Vector(), VS_Vector(-3, 7, 0)},
        {VS_Vector(0, 0, -8), 721, 60, VS_Vector(0.25f, -0.75f, 1), VS_Vector(10, 10, 0), VS_Vector(10, 10, 0)},
    };
    for (const Placement& p : cases) {
        // Both orders are multiplied out, so the inverse has to hold from the left and from the
        // right.
        ExpectMatrixNear(Inverse(p) * Standard(p), VS_Matrix(), 1e-4);
        ExpectMatrixNear(Standard(p) * Inverse(p), VS_Matrix(), 1e-4);
    }
}

TEST(SP_UtilsTest, ExtractComponentsReadsRotationSkewAndScale)
{
    struct Case
    {
        bool flipX, flipY;
        double rotation, skew;
        VS_Vector scale;
    };
    // Translation and pivots are set to show that they do not disturb the extracted angles and
    // scales.
    VS_Matrix const m = Standard({VS_Vector(5, 6, 0), 30, 15, VS_Vector(2, 0.5f, 1), VS_Vector(1, 2, 0), kOne});
    // A flip negates one scale and makes up for it in the angles. Flipping x gives 30 + 180 = 210
    // and 15 - 180 = -165, so their sum stays 45; flipping y leaves the rotation and turns the
    // skew to 15 + 180 = 195. The z scale comes back as 0, not as the 1 put in.
    for (const Case& c :
         {Case{false, false, 30, 15, VS_Vector(2, 0.5f, 0)}, Case{true, false, 210, -165, VS_Vector(-2, 0.5f, 0)},
          Case{false, true, 30, 195, VS_Vector(2, -0.5f, 0)}}) {
        double rotation = 0.0;
        double skew = 0.0;
        VS_Vector scale;
        SP_Utils::ExtractComponents(m, c.flipX, c.flipY, rotation, skew, scale);
        EXPECT_NEAR(rotation, c.rotation, 1e-3);
        EXPECT_NEAR(skew, c.skew, 1e-3);
        ExpectPointNear(scale, c.scale, 1e-5);
    }
}

// Decomposing a standard matrix and composing its parts again gives the same linear part, flips or not.
TEST(SP_UtilsTest, MatricesRecomposeFromTheirDecomposition)
{
    for (double rotation : {-170.0, -45.0, 0.0, 33.0, 120.0}) {
        for (double skew : {-50.0, 0.0, 25.0}) {
            for (VS_Vector scale : {VS_Vector(1, 1, 1), VS_Vector(3, 0.2f, 1), VS_Vector(-2, 1.5f, 1)}) {
                VS_Matrix const m = Standard({VS_Vector(), rotation, skew, scale, VS_Vector(), VS_Vector()});
                for (bool flipX : {false, true}) {
                    double r = 0.0;
                    double k = 0.0;
                    VS_Vector s;
                    SP_Utils::ExtractComponents(m, flipX, false, r, k, s);
                    // The extracted z scale is 0 while m was built with 1, so matching sixteen
                    // elements also requires that both compose alike.
                    ExpectMatrixNear(Standard({VS_Vector(), r, k, s, VS_Vector(), VS_Vector()}), m, 1e-4);
                }
            }
        }
    }
}

TEST(SP_UtilsTest, DegenerateRowsDecomposeToZeros)
{
    VS_Matrix m;
    // The first row loses its length and with it its direction. The outputs start at 1 to show
    // that they are overwritten, and the y scale becomes 0 as well, although the second row is
    // still intact.
    m[0] = m[1] = 0.0f;
    double rotation = 1.0;
    double skew = 1.0;
    VS_Vector scale(1, 1, 1);
    SP_Utils::ExtractComponents(m, false, false, rotation, skew, scale);
    EXPECT_EQ(rotation, 0.0);
    EXPECT_EQ(skew, 0.0);
    EXPECT_EQ(scale, VS_Vector());
}

// Of these kinds just 2 and 5 change on the way up, to 1 and 0; the others are passed on as they
// are.
TEST(SP_UtilsTest, KindsPassedOnToTheParentsAbove)
{
    EXPECT_EQ(SP_Utils::KindPassedOn(0), 0);
    EXPECT_EQ(SP_Utils::KindPassedOn(1), 1);
    EXPECT_EQ(SP_Utils::KindPassedOn(2), 1);
    EXPECT_EQ(SP_Utils::KindPassedOn(3), 3);
    EXPECT_EQ(SP_Utils::KindPassedOn(4), 4);
    EXPECT_EQ(SP_Utils::KindPassedOn(5), 0);
    EXPECT_EQ(SP_Utils::KindPassedOn(6), 6);
}

// A drag that leaves the world matrix at the standard matrix of some components gives back those components,
// relative to the incoming ones, with the translation less the offset.
TEST(SP_UtilsTest, EquivalentTransformOfADrag)
{
    GR_NullRendererAdaptor renderer;
    CGraphicOps ops(&renderer);
    VS_Matrix const world =
        Standard({VS_Vector(7, -3, 2), 40, 10, VS_Vector(2, 3, 1), VS_Vector(1, 1, 0), VS_Vector(-2, 5, 0)});
    // Rotation, skew and scale go in as the incoming values and come out as what is left to apply
    // on top of them.
    VS_Vector translation;
    double rotation = 30.0;
    double skew = 370.0;
    VS_Vector scale(2, 1.5f, 1);
    SP_Utils::GetEquivalentTransform(ops, VS_Matrix(), VS_Matrix(), VS_Vector(1, 1, 1), VS_Vector(1, 1, 0),
                                     VS_Vector(-2, 5, 0), false, false, world, translation, rotation, skew, scale);
    // The offset (1, 1, 1) is taken from (7, -3, 2). Rotation is 40 - 30 = 10, skew is 10 - 370 =
    // -360, which wraps to 0, and scale is the quotient 2 / 2 and 3 / 1.5.
    ExpectPointNear(translation, VS_Vector(6, -4, 1), 1e-4);
    EXPECT_NEAR(rotation, 10.0, 1e-3);
    EXPECT_NEAR(skew, 0.0, 1e-3);
    ExpectPointNear(scale, VS_Vector(1, 2, 1), 1e-5);
    // The call must hand the context back with the model matrix it had before.
    EXPECT_EQ(ops.GetModelMatrix(), VS_Matrix());
}
