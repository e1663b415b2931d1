/*
 * Checks the matrix that places a gradient or texture in a zone, given the zone's box and the
 * press and release points of a drag. A release at the press point counts as a click and gets a
 * placement derived from the box, the click or the picture's size, while a real drag sets the
 * direction and, for gradients and tiles, the scale too. ExpectFrame compares a matrix with its
 * expected axes and origin; the turned texture is instead checked by mapping the zone's corners
 * back. The last test goes through a context, where the colour is first looked up by its id in the
 * attached palettes.
 */
#include "app/drawtools/DT_GradientMatrix.h"
#include "foundation/strings/UT_String.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/color/GR_PaletteResolver.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/vector/GR_Box2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr double kEps = 1e-9;

GR_Box2d Box(double x0, double y0, double x1, double y1)
{
    GR_Box2d box;
    box.AddClosed(GR_Point2d(x0, y0));
    box.AddClosed(GR_Point2d(x1, y1));
    return box;
}

std::unique_ptr<CM_Color> MakeGradientTestColor(CM_Color::enColorType type)
{
    return std::make_unique<CM_Color>(UT_String("c"), type, 11, true);
}

std::unique_ptr<CM_Texture> MakeTexture(unsigned width, unsigned height, bool tile)
{
    return std::make_unique<CM_Texture>(UT_String("t"), new BM_PixelMap<BM_PixelRgba32>(width, height), tile);
}

void ExpectFrame(const GR_Matrix2x3& m, const GR_Vector2d& x, const GR_Vector2d& y, const GR_Point2d& origin,
                 const std::string& what)
{
    // The first two rows are the images of the X and Y unit vectors and the third is the origin,
    // so a point (u, v) lands at origin + u * x + v * y.
    EXPECT_NEAR(m.m00, x.x, kEps) << what;
    EXPECT_NEAR(m.m01, x.y, kEps) << what;
    EXPECT_NEAR(m.m10, y.x, kEps) << what;
    EXPECT_NEAR(m.m11, y.y, kEps) << what;
    EXPECT_NEAR(m.m20, origin.x, kEps) << what;
    EXPECT_NEAR(m.m21, origin.y, kEps) << what;
}

TEST(DT_GradientMatrixTest, PlacementsOfGradientsAndTextures)
{
    const auto solid = MakeGradientTestColor(CM_Color::kSolid);
    const auto linear = MakeGradientTestColor(CM_Color::kLinearGradient);
    const auto radial = MakeGradientTestColor(CM_Color::kRadialGradient);
    const auto tiled = MakeTexture(32, 16, true);
    const auto stretched = MakeTexture(32, 16, false);
    const GR_Box2d zone = Box(0, 0, 10, 4);

    struct Case
    {
        const char* what;
        const CM_BaseColorObj* color;
        GR_Point2d press;
        GR_Point2d release;
        // The expected images of the unit axes and of the origin. Except in the stretched rows, Y
        // is X turned a quarter to the left at the same length: (3, 4) goes with (-4, 3).
        GR_Vector2d x;
        GR_Vector2d y;
        GR_Point2d origin;
    };
    // In a radial click each axis component runs from the click to the farther side of the zone:
    // at (1, 1) that is 10 - 1 = 9 and 4 - 1 = 3, at (8.5, 3.5) it is -8.5 and -3.5. The tiled
    // click gives ten units per pixel, 32 * 10 by 16 * 10, centred on (0, 0). The solid row has a
    // real drag, yet keeps the default layout.
    const Case cases[] = {
        // The default layouts of the box: along the middle line, or the inscribed ellipse.
        {"solid", solid.get(), GR_Point2d(1, 1), GR_Point2d(5, 1), {10, 0}, {0, 10}, {0, 2}},
        {"linear click", linear.get(), GR_Point2d(3, 3), GR_Point2d(3, 3), {10, 0}, {0, 10}, {0, 2}},
        {"linear drag", linear.get(), GR_Point2d(0, 0), GR_Point2d(10, 0), {10, 0}, {0, 10}, {0, 0}},
        {"linear slanted drag", linear.get(), GR_Point2d(1, 2), GR_Point2d(4, 6), {3, 4}, {-4, 3}, {1, 2}},
        {"radial drag", radial.get(), GR_Point2d(2, 2), GR_Point2d(2, 5), {0, 3}, {-3, 0}, {2, 2}},
        {"radial click near the min corner", radial.get(), GR_Point2d(1, 1), GR_Point2d(1, 1), {9, 3}, {-3, 9}, {1, 1}},
        {"radial click in the middle", radial.get(), GR_Point2d(5, 2), GR_Point2d(5, 2), {5, 2}, {-2, 5}, {5, 2}},
        {"radial click near the max corner",
         radial.get(),
         GR_Point2d(8.5, 3.5),
         GR_Point2d(8.5, 3.5),
         {-8.5, -3.5},
         {3.5, -8.5},
         {8.5, 3.5}},
        {"tiled click", tiled.get(), GR_Point2d(0, 0), GR_Point2d(0, 0), {320, 0}, {0, 160}, {-160, -80}},
        {"tiled drag", tiled.get(), GR_Point2d(1, 1), GR_Point2d(1, 3), {0, 2}, {-2, 0}, {1, 1}},
        {"stretched click", stretched.get(), GR_Point2d(3, 3), GR_Point2d(3, 3), {10, 0}, {0, 4}, {0, 0}},
        // Turned a quarter: the X axis runs up the box's height, the Y axis leftwards over its width.
        {"stretched quarter turn", stretched.get(), GR_Point2d(5, 2), GR_Point2d(5, 9), {0, 4}, {-10, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        const GR_Matrix2x3 m = DT_GradientMatrix::ComputeGradientMatrix(c.color, zone, c.press, c.release);
        ExpectFrame(m, c.x, c.y, c.origin, c.what);
    }

    // Distances to the sides are compared as whole numbers: 5.4 and 5.1 tie, and a tie goes to the max side.
    const GR_Point2d click(5.4, 2.3);
    // Unrounded, the min sides would win, 5.4 against 5.1 and 2.3 against 2.2. As whole numbers
    // both pairs tie, at 5 and at 2, so both axes go to the max side. Rounding only chooses the
    // side: the axis itself keeps its fractions, (5.1, 2.2).
    ExpectFrame(DT_GradientMatrix::ComputeGradientMatrix(radial.get(), Box(0, 0, 10.5, 4.5), click, click),
                {10.5 - 5.4, 4.5 - 2.3}, {-(4.5 - 2.3), 10.5 - 5.4}, click, "radial click near a tie");
}

TEST(DT_GradientMatrixTest, StretchedPictureCoversTheZoneAtAnyTurn)
{
    const auto stretched = MakeTexture(8, 8, false);
    const GR_Box2d zone = Box(-3, 1, 7, 5);
    const GR_Matrix2x3 m =
        DT_GradientMatrix::ComputeGradientMatrix(stretched.get(), zone, GR_Point2d(0, 0), GR_Point2d(3, 1));
    GR_Matrix2x3 inverse;
    // An ASSERT, because the corner checks below mean nothing without a valid inverse.
    ASSERT_TRUE(inverse.MatrixInverse(m));
    // Both start at the opposite end of the unit range, so the corners themselves have to bring
    // them to 0 and 1.
    double lowest = 1.0;
    double highest = 0.0;
    for (const GR_Point2d& corner : {GR_Point2d(-3, 1), GR_Point2d(7, 5), GR_Point2d(-3, 5), GR_Point2d(7, 1)}) {
        // The inverse takes a zone corner to picture coordinates. If all four land within the unit
        // square, the picture covers the whole zone.
        const GR_Point2d unit = inverse.Transform(corner);
        for (double v : {unit.x, unit.y}) {
            EXPECT_GE(v, -kEps);
            EXPECT_LE(v, 1.0 + kEps);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_NEAR(lowest, 0.0, kEps) << "no larger than it needs to be";
    EXPECT_NEAR(highest, 1.0, kEps);
    // A stretched picture takes only its angle from the drag; its size comes from the zone.
    EXPECT_NEAR(std::atan2(m.m01, m.m00), std::atan2(1.0, 3.0), kEps) << "turned to the drag";
}

TEST(DT_GradientMatrixTest, OtherKindsAndMissingColoursGetFixedPlacements)
{
    const GR_Box2d zone = Box(0, 0, 10, 4);
    EXPECT_TRUE(
        DT_GradientMatrix::ComputeGradientMatrix(nullptr, zone, GR_Point2d(0, 0), GR_Point2d(4, 4)).IsIdentity());

    // A colour type the placement does not know keeps the default layout of the box.
    const auto unknown = MakeGradientTestColor(static_cast<CM_Color::enColorType>(7));
    // The number 7 must stay outside the types the classification handles, or this test would no
    // longer reach the fallback.
    EXPECT_EQ(DT_GradientMatrix::ClassifyColor(unknown.get()), DT_GradientMatrix::kOther);
    ExpectFrame(DT_GradientMatrix::ComputeGradientMatrix(unknown.get(), zone, GR_Point2d(0, 0), GR_Point2d(4, 4)),
                {10, 0}, {0, 10}, {0, 2}, "unknown colour type");

    // A tile whose picture is missing still gets an invertible placement.
    const auto blank = std::make_unique<CM_Texture>(UT_String("t"), static_cast<BM_Bitmap*>(nullptr), true);
    const GR_Matrix2x3 m =
        DT_GradientMatrix::ComputeGradientMatrix(blank.get(), zone, GR_Point2d(0, 0), GR_Point2d(0, 0));
    // A determinant of 0 would flatten the plane to a line or a point, and the placement could not
    // be inverted to find picture coordinates.
    EXPECT_NE(m.Determinant(), 0.0);
}

class OnePalette : public GR_PaletteResolver
{
public:
    explicit OnePalette(const CM_BaseColorObj& color) : m_color(color) {}
    const CM_BaseColorObj* FindColor(const CM_ColorId_t& id) const override
    {
        return id == m_color.GetColorID() ? &m_color : nullptr;
    }

private:
    // Held by reference, so the colour has to outlive the palette; the test below declares it
    // first for that reason.
    const CM_BaseColorObj& m_color;
};

TEST(DT_GradientMatrixTest, ColourIdIsResolvedThroughTheContextsPalettes)
{
    const auto linear = MakeGradientTestColor(CM_Color::kLinearGradient);
    const OnePalette palettes(*linear);
    CGraphicOps ops(nullptr);
    ops.AttachPalettes(&palettes);
    // The contour stays empty because a linear drag needs no box: press and release alone give the
    // axis (2, 0) and the origin (1, 1).
    const GR_Contour zone;
    ExpectFrame(
        DT_GradientMatrix::ComputeGradientMatrix(ops, linear->GetColorID(), &zone, GR_Point2d(1, 1), GR_Point2d(3, 1)),
        {2, 0}, {0, 2}, {1, 1}, "a linear gradient of the palettes");
    // An unknown id ends like a null colour, with the identity and not with an error.
    EXPECT_TRUE(
        DT_GradientMatrix::ComputeGradientMatrix(ops, CM_ColorId_t(99), &zone, GR_Point2d(1, 1), GR_Point2d(3, 1))
            .IsIdentity())
        << "an id no palette holds";
    // A missing contour is refused even though this colour and drag would not need its box,
    // whereas an empty contour is accepted above.
    EXPECT_THROW(DT_GradientMatrix::ComputeGradientMatrix(ops, linear->GetColorID(), nullptr, GR_Point2d(0, 0),
                                                          GR_Point2d(1, 0)),
                 std::invalid_argument);
}

} // namespace
