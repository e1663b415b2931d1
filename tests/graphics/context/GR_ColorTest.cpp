/*
 * Checks a colour reference, which is a palette id together with a matrix that lays out a gradient
 * or texture, and a flag telling whether that matrix was set. The tests cover how layouts are
 * derived from boxes, points, textures and moves, when two references look the same, and how the
 * record is stored. Expected records are put together byte by byte with Double, Int64 and Append
 * and compared with what Store writes. Loading is tried with format versions 53 and 31, whose
 * records differ in layout.
 */
#include "graphics/context/GR_Color.h"

#include "../vector/PaletteTestSupport.h"
#include "../vector/StoreTestSupport.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

namespace {

// For matrices that come out of rounded arithmetic; where the numbers are exact, the tests compare
// with == instead.
void ExpectMatrixNear(const GR_Matrix2x3& actual, const GR_Matrix2x3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.m00, expected.m00, tolerance);
    EXPECT_NEAR(actual.m01, expected.m01, tolerance);
    EXPECT_NEAR(actual.m10, expected.m10, tolerance);
    EXPECT_NEAR(actual.m11, expected.m11, tolerance);
    EXPECT_NEAR(actual.m20, expected.m20, tolerance);
    EXPECT_NEAR(actual.m21, expected.m21, tolerance);
}

// The first pair is where the x axis goes, the second where the y axis goes and the third the
// origin. Matrix(0, 10, -10, 0, 10, 10) therefore takes (1, 0) to (10, 20).
GR_Matrix2x3 Matrix(double m00, double m01, double m10, double m11, double m20, double m21)
{
    return GR_Matrix2x3(GR_Vector2d(m00, m01), GR_Vector2d(m10, m11), GR_Point2d(m20, m21));
}

// The bit pattern is written as a 64-bit integer, so the comparison is exact and the byte order is
// that of Int64.
Bytes Double(double v)
{
    return Int64(std::bit_cast<std::int64_t>(v));
}

TEST(GR_ColorTest, ConstructionSetsTheMatrixOnlyWhenGiven)
{
    const GR_Color none;
    EXPECT_EQ(none.GetColorID(), CM_ColorId_t(-1));
    EXPECT_FALSE(none.IsMatrixInitialized());
    // The matrix can be read even when it was not set and is then the identity, so only the flag
    // tells a missing layout from an identity one.
    EXPECT_TRUE(none.GetMatrix()->IsIdentity());

    const GR_Color named(CM_ColorId_t(7));
    EXPECT_FALSE(named.IsMatrixInitialized());
    const GR_Color placed(CM_ColorId_t(7), Matrix(2, 0, 0, 2, 5, 5));
    EXPECT_TRUE(placed.IsMatrixInitialized());
    EXPECT_EQ(*placed.GetMatrix(), Matrix(2, 0, 0, 2, 5, 5));
}

TEST(GR_ColorTest, TexturesAreLaidOutAtTenUnitsPerPixel)
{
    TestPalettes palettes;
    const CM_Color* gradient = palettes.AddColor(8, CM_Color::kLinearGradient, CM_Rgba(1, 2, 3, 255));
    const GR_Color fromColour(gradient);
    EXPECT_EQ(fromColour.GetColorID(), CM_ColorId_t(8));
    EXPECT_FALSE(fromColour.IsMatrixInitialized());

    // Four by three pixels at ten units each give axes of 40 and 30. A texture thus brings its own
    // layout, unlike the gradient above, whose flag stays false.
    const CM_Texture texture(UT_String("bricks"), new BM_PixelMap<BM_PixelRgba32>(4, 3), false, 9);
    const GR_Color fromTexture(&texture);
    EXPECT_EQ(fromTexture.GetColorID(), CM_ColorId_t(9));
    EXPECT_TRUE(fromTexture.IsMatrixInitialized());
    EXPECT_EQ(*fromTexture.GetMatrix(), Matrix(40, 0, 0, 30, 0, 0));

    // The cast picks the constructor that takes a colour object; a null one gives the id -1.
    EXPECT_EQ(GR_Color(static_cast<const CM_BaseColorObj*>(nullptr)).GetColorID(), CM_ColorId_t(-1));
}

TEST(GR_ColorTest, PlainAndGradientColoursOfAPaletteColour)
{
    CM_Color gradient(UT_String("g"), CM_Color::kLinearGradient, 3, true);
    gradient.AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 0, 0, 255)));
    gradient.AddColorMarker(CM_GradientData(1.0, CM_Rgba(200, 100, 50, 255)));
    const GR_Color reference(CM_ColorId_t(3));
    // Without a position the marker at 0.0 answers, and 1.0 gives the last marker. A null palette
    // colour gives opaque black.
    EXPECT_EQ(reference.GetColor(&gradient), CM_Rgba(0, 0, 0, 255));
    EXPECT_EQ(reference.GetColor(&gradient, 1.0f), CM_Rgba(200, 100, 50, 255));
    EXPECT_EQ(reference.GetColor(nullptr), CM_Rgba(0, 0, 0, 255));
}

TEST(GR_ColorTest, DefaultLayoutsOfABox)
{
    GR_Box2d box;
    box.AddClosed(GR_Point2d(0, 0));
    box.AddClosed(GR_Point2d(100, 50));
    // A radial gradient is centred in the box with half the width and half the height as its axes:
    // 50 and 25 around (50, 25).
    EXPECT_EQ(GR_Color::GetDefaultMatrix(box, CM_Color::kRadialGradient), Matrix(50, 0, 0, 25, 50, 25));
    // A linear gradient starts in the middle of the left edge and uses the width, 100, for both
    // axes. Solid colours get the same layout.
    EXPECT_EQ(GR_Color::GetDefaultMatrix(box, CM_Color::kLinearGradient), Matrix(100, 0, 0, 100, 0, 25));
    EXPECT_EQ(GR_Color::GetDefaultMatrix(box, CM_Color::kSolid), Matrix(100, 0, 0, 100, 0, 25));
}

TEST(GR_ColorTest, TwoPointLayoutMapsTheUnitAxisOntoThePoints)
{
    // The points are 10 apart along y, so the x axis becomes (0, 10), the y axis is the
    // perpendicular of the same length, (-10, 0), and the origin goes to the first point.
    const GR_Matrix2x3 up = GR_Color::CalculateMatrixFrom2Point(GR_Point2d(10, 10), GR_Point2d(10, 20));
    ExpectMatrixNear(up, Matrix(0, 10, -10, 0, 10, 10));
    const GR_Point2d end = up.Transform(GR_Point2d(1, 0));
    EXPECT_NEAR(end.x, 10, 1e-12);
    EXPECT_NEAR(end.y, 20, 1e-12);

    // Equal points, of either zero sign: the zero matrix at the start point.
    EXPECT_EQ(GR_Color::CalculateMatrixFrom2Point(GR_Point2d(3, 4), GR_Point2d(3, 4)), Matrix(0, 0, 0, 0, 3, 4));
    // Here the points differ only in the sign of a zero, which == treats as equal, so no direction
    // may be derived from them.
    const GR_Matrix2x3 signedZero = GR_Color::CalculateMatrixFrom2Point(GR_Point2d(0.0, 0.0), GR_Point2d(-0.0, 0.0));
    EXPECT_EQ(signedZero.m20, 0.0);
    EXPECT_EQ(signedZero.m00, 0.0);
}

TEST(GR_ColorTest, MovedCopiesComposeTheirLayoutWithTheMove)
{
    const GR_Matrix2x3 move = GR_Matrix2x3::CreateTranslate(GR_Vector2d(5, -5));
    // With no source there is no id and no layout to combine, so the move itself becomes the
    // matrix and counts as set.
    const UT_SharedPtr<GR_Color> fromNothing = GR_Color::CopyMovedVersion(nullptr, move);
    EXPECT_EQ(fromNothing->GetColorID(), CM_ColorId_t(-1));
    EXPECT_EQ(*fromNothing->GetMatrix(), move);
    EXPECT_TRUE(fromNothing->IsMatrixInitialized());

    const GR_Color source(CM_ColorId_t(4), Matrix(2, 0, 0, 2, 1, 1));
    const UT_SharedPtr<GR_Color> moved = GR_Color::CopyMovedVersion(&source, move);
    EXPECT_EQ(moved->GetColorID(), CM_ColorId_t(4));
    // The layout applies first and the move second: (1, 1) + (5, -5) = (6, -4). In the other order
    // the scale would act on the move too and give (11, -9).
    EXPECT_EQ(*moved->GetMatrix(), Matrix(2, 0, 0, 2, 6, -4));
    // The returned pointer must be the only owner, or the copy would outlive it.
    EXPECT_EQ(moved->GetRefCount(), 1);

    const GR_Color unplaced(CM_ColorId_t(4));
    // A source whose matrix was never set still yields a copy with the flag set, since the move is
    // now part of its layout.
    EXPECT_TRUE(GR_Color::CopyMovedVersion(&unplaced, move)->IsMatrixInitialized());
}

TEST(GR_ColorTest, LookingTheSameDependsOnKindTypeAndLayout)
{
    // Declared before the context, which is given its address, so that it is destroyed after it.
    TestPalettes palettes;
    palettes.AddSolid(1, CM_Rgba(10, 10, 10, 255));
    palettes.AddSolid(2, CM_Rgba(10, 10, 10, 255));
    palettes.AddColor(3, CM_Color::kLinearGradient, CM_Rgba(1, 1, 1, 255));
    palettes.AddTexture(4,
                        std::make_unique<CM_Texture>(UT_String("t"), new BM_PixelMap<BM_PixelRgba32>(2, 2), false, 4));
    CGraphicOps context(nullptr);
    context.AttachPalettes(&palettes);

    const GR_Matrix2x3 a = Matrix(1, 0, 0, 1, 0, 0);
    const GR_Matrix2x3 b = Matrix(2, 0, 0, 2, 0, 0);
    // A solid colour looks the same in any layout, while gradients and textures also need equal
    // matrices. Different ids never match, even when the colours are equal, as with 1 and 2. Ids
    // 50 and 51 are in no palette.
    const struct
    {
        const char* name;
        long long firstId;
        GR_Matrix2x3 firstMatrix;
        long long secondId;
        GR_Matrix2x3 secondMatrix;
        bool same;
    } cases[] = {
        {"one solid colour, different layouts", 1, a, 1, b, true},
        {"two solid colours that look alike", 1, a, 2, a, false},
        {"one gradient, different layouts", 3, a, 3, b, false},
        {"one gradient, one layout", 3, a, 3, a, true},
        {"colour and texture", 1, a, 4, a, false},
        {"one texture, one layout", 4, b, 4, b, true},
        {"one texture, different layouts", 4, a, 4, b, false},
        {"two missing ids fall back to one colour but stay different", 50, a, 51, a, false},
        {"one missing id", 50, a, 50, b, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const GR_Color first(CM_ColorId_t::FromValue(test.firstId), test.firstMatrix);
        const GR_Color second(CM_ColorId_t::FromValue(test.secondId), test.secondMatrix);
        EXPECT_EQ(first.LookTheSame(second, context), test.same);
        // Asked both ways round, since the answer must not depend on which side is the receiver.
        EXPECT_EQ(second.LookTheSame(first, context), test.same);
    }

    CGraphicOps withoutPalettes(nullptr);
    EXPECT_TRUE(GR_Color(CM_ColorId_t(1), a).LookTheSame(GR_Color(CM_ColorId_t(1), a), withoutPalettes));
    // Without palettes the id cannot be resolved to a solid colour, so the layout counts: this
    // pair matched above and does not match here.
    EXPECT_FALSE(GR_Color(CM_ColorId_t(1), a).LookTheSame(GR_Color(CM_ColorId_t(1), b), withoutPalettes));
}

TEST(GR_ColorTest, RecordRoundTripsAsASharedObject)
{
    const UT_SharedPtr<GR_Color> original(new GR_Color(CM_ColorId_t(12), Matrix(1, 2, 3, 4, 5, 6)));
    const Bytes body = WrittenBytes(53, [&](CPersistentStore& s) { original->Store(s); });
    // The leading 1 is the flag for a set matrix. Six doubles and the id follow, so the body has 1
    // + 48 + 8 = 57 bytes.
    Bytes expected{1};
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
        Append(expected, Double(v));
    Append(expected, Int64(12));
    EXPECT_EQ(body, expected);
    EXPECT_EQ(body.size(), 57u);

    // Written twice into one stream: the second occurrence is a back-reference to the first.
    const Bytes stream = WrittenBytes(53, [&](CPersistentStore& s) { s << original << original; });
    UT_SharedPtr<GR_Color> first;
    UT_SharedPtr<GR_Color> second;
    ReadBytes(53, stream, [&](CPersistentStore& s) { s >> first >> second; });
    ASSERT_TRUE(first);
    // This compares the pointers: both must share one object, not hold two equal ones.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetColorID(), CM_ColorId_t(12));
    EXPECT_EQ(*first->GetMatrix(), *original->GetMatrix());
    EXPECT_TRUE(first->IsMatrixInitialized());
}

TEST(GR_ColorTest, OldRecordsHoldTheGradientAxis)
{
    // A version 31 record has no flag and no matrix, only the two end points of the axis and the
    // id: 4 * 8 + 8 = 40 bytes. Load has to work out the flag and the matrix from the points.
    struct Case
    {
        const char* name;
        double x1, y1, x2, y2;
        bool set;
        GR_Matrix2x3 matrix;
    };
    // Four zeros mean that no layout was set. The axis from (1, 2) to (4, 2) has length 3, hence a
    // scale of 3 with the origin at (1, 2). Equal points away from zero count as set, though both
    // axes collapse to nothing.
    const Case cases[] = {
        {"all zero", 0, 0, 0, 0, false, Matrix(0, 0, 0, 0, 0, 0)},
        {"axis to the right", 1, 2, 4, 2, true, Matrix(3, 0, 0, 3, 1, 2)},
        {"one point at the start", 5, 0, 5, 0, true, Matrix(0, 0, 0, 0, 5, 0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Bytes bytes;
        for (double v : {test.x1, test.y1, test.x2, test.y2})
            Append(bytes, Double(v));
        Append(bytes, Int64(33));
        EXPECT_EQ(bytes.size(), 40u);
        // A new colour starts with the identity, so the all-zero case also shows that Load
        // replaces the matrix.
        GR_Color read;
        ReadBytes(31, bytes, [&](CPersistentStore& s) { read.Load(s); });
        EXPECT_EQ(read.IsMatrixInitialized(), test.set);
        ExpectMatrixNear(*read.GetMatrix(), test.matrix);
        EXPECT_EQ(read.GetColorID(), CM_ColorId_t(33));
    }
}

TEST(GR_ColorTest, TruncatedRecordsThrow)
{
    const GR_Color original(CM_ColorId_t(12), Matrix(1, 2, 3, 4, 5, 6));
    // For version 31 the content does not matter, only the length, so 40 equal bytes serve as the
    // full record.
    for (const int version : {31, 53}) {
        const Bytes bytes =
            version == 53 ? WrittenBytes(53, [&](CPersistentStore& s) { original.Store(s); }) : Bytes(40, 1);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            GR_Color read;
            EXPECT_THROW(ReadBytes(version, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                                   [&](CPersistentStore& s) { read.Load(s); }),
                         DB_Exception)
                << version << " " << length;
            // The id is the last field in both layouts, so no cut record may change it. The matrix
            // is not checked here.
            EXPECT_EQ(read.GetColorID(), CM_ColorId_t(-1));
        }
    }
}

TEST(GR_ColorTest, SharedReferenceOfAnotherClassReadsAsNull)
{
    const UT_SharedPtr<GR_Color> placeholder(new GR_Color(CM_ColorId_t(3)));
    CM_Color stranger(UT_String("other"), CM_Color::kSolid, 99, true);
    const Bytes stream = WrittenBytes(53, [&](CPersistentStore& s) { s.StoreRegisteredObj(&stranger); });
    // This shares the placeholder, raising its count to 2. After loading, the pointer must be null
    // instead of pointing at an object of the wrong class, and the count of 1 shows that the old
    // reference was released.
    UT_SharedPtr<GR_Color> read = placeholder;
    ReadBytes(53, stream, [&](CPersistentStore& s) { s >> read; });
    EXPECT_FALSE(read);
    EXPECT_EQ(placeholder->GetRefCount(), 1);
}

} // namespace
