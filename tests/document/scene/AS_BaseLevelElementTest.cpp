/*
 * Checks the placement properties of a level element: that they survive storing, loading and
 * cloning, and that they combine into the right matrix. One helper fills the properties with
 * telling values and another compares two elements, which the storing and cloning tests share. The
 * matrix tests send points through GetMatrix() and compare where they land, or compare the whole
 * matrix with the one SP_Utils composes.
 */
#include "SceneTestSupport.h"

#include "document/motion/SP_Utils.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstring>

namespace {

// The values differ from each other and from a new element's, so a property that is left out or
// swapped with another shows up. The two scales stay 0.5 and 2 although proportional scaling is
// switched on after them; the matrix test below counts on that.
void SetEveryProperty(AS_BaseLevelElement& element)
{
    element.SetOffset({1.5f, -2.0f, 3.25f});
    element.SetRotationPivot({4.0f, 5.0f, 0.0f});
    element.SetScalePivot({-6.0f, 7.0f, 0.0f});
    element.SetFourthPoint({8.0f, 9.0f, 10.0f});
    element.SetRotation(370.0);
    element.SetScaleNS(0.5);
    element.SetScaleEW(2.0);
    element.SetElementType(AS_BaseLevelElement::kElementType2);
    element.SetProportionalScaling(true);
}

// Compares exactly, without tolerance: storing and cloning must not round a value.
void ExpectSameProperties(const AS_BaseLevelElement& a, const AS_BaseLevelElement& b)
{
    EXPECT_EQ(a.GetOffset(), b.GetOffset());
    EXPECT_EQ(a.GetRotationPivot(), b.GetRotationPivot());
    EXPECT_EQ(a.GetScalePivot(), b.GetScalePivot());
    EXPECT_EQ(a.GetFourthPoint(), b.GetFourthPoint());
    EXPECT_EQ(a.GetRotation(), b.GetRotation());
    EXPECT_EQ(a.GetScaleNS(), b.GetScaleNS());
    EXPECT_EQ(a.GetScaleEW(), b.GetScaleEW());
    EXPECT_EQ(a.GetElementType(), b.GetElementType());
    EXPECT_EQ(a.IsProportionalScaling(), b.IsProportionalScaling());
}

TEST(Element, PropertiesReadBackEqualWithTheIgnoredNumberWrittenAsZero)
{
    std::unique_ptr<AS_VectorGraphicLevelObj> element(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
    SetEveryProperty(*element);
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    element->PropertyStore(writer);
    std::vector<unsigned char> const bytes = BytesOf(stream);
    // Four points of three floats, the ignored i32, three doubles, the type and the flag.
    ASSERT_EQ(bytes.size(), 4u * 12 + 4 + 3 * 8 + 4 + 1);
    // The four points take 4 * 12 = 48 bytes, so the ignored number begins at byte 48. The whole
    // record is 48 + 4 + 24 + 4 + 1 = 81 bytes.
    EXPECT_EQ(std::memcmp(bytes.data() + 48, "\0\0\0\0", 4), 0);

    AS_VectorGraphicLevelObj loaded;
    CPersistentStore reader(stream, true);
    loaded.PropertyLoad(reader);
    ExpectSameProperties(*element, loaded);
    // Loading consumes exactly what was stored. A leftover byte would put whatever follows in a
    // larger stream out of step.
    EXPECT_EQ(stream.GetBytesLeft(), 0u);

    // Only the final byte, the proportional flag, is missing. Even so the load must throw instead
    // of passing off a partly read element as complete.
    std::unique_ptr<DB_MemFile> cut = StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.end() - 1));
    CPersistentStore cutReader(*cut, true);
    AS_VectorGraphicLevelObj partial;
    EXPECT_ANY_THROW(partial.PropertyLoad(cutReader));
}

TEST(Element, CloneDataCopiesEveryProperty)
{
    std::unique_ptr<AS_VectorGraphicLevelObj> source(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
    std::unique_ptr<AS_VectorGraphicLevelObj> target(AS_VectorGraphicLevelObj::BuildLevel(UT_String("B"), 2002));
    SetEveryProperty(*source);
    // The target is handed over as a plain pointer and stays owned by its unique_ptr.
    source->CloneData(target.get());
    ExpectSameProperties(*source, *target);
}

// BuildLevel() gives an element ready for use at scale 1. The default constructor leaves the
// scales at 0, to be filled by PropertyLoad().
TEST(Element, NewElementHasUnitScaleAndOneBuiltForLoadingHasNone)
{
    std::unique_ptr<AS_VectorGraphicLevelObj> element(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
    EXPECT_EQ(element->GetScaleNS(), 1.0);
    EXPECT_EQ(element->GetScaleEW(), 1.0);
    AS_VectorGraphicLevelObj forLoading;
    EXPECT_EQ(forLoading.GetScaleNS(), 0.0);
    // Nothing has been drawn on the element yet, so its box is empty and not a point at the
    // origin.
    EXPECT_TRUE(element->GetTransformedBBox(0, VS_Matrix()).IsEmpty());
}

// Where the element's matrix puts a point of its drawing.
VS_Vector Placed(AS_BaseLevelElement& element, VS_Vector point)
{
    VS_Matrix matrix;
    // Any frame would do, as the element's own properties do not change over time.
    element.GetMatrix(matrix, 0.0);
    return matrix.TransformVector(point);
}

void ExpectNear(const VS_Vector& actual, const VS_Vector& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << name;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << name;
}

// scaleEW stretches x and scaleNS stretches y. Scale about (1, 1): (2, 2) is (1, 1) from the
// pivot, becomes (2, 3) and lands on (3, 4). Turn about (2, 3): (3, 3) is (1, 0) away, turns to
// (0, -1) and lands on (2, 2). All three steps: (1, 0) doubles to (2, 0), turns to (0, -2) and
// moves by (100, 50) to (100, 48).
TEST(Element, MatrixScalesAboutTheScalePivotTurnsAboutTheRotationPivotThenMoves)
{
    struct Case
    {
        const char* name;
        C3DPoint offset;
        double rotation;
        double scaleEW;
        double scaleNS;
        C3DPoint scalePivot;
        C3DPoint rotationPivot;
        VS_Vector point;
        VS_Vector placed;
    } const cases[] = {
        {"identity", {0, 0, 0}, 0, 1, 1, {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}},
        {"offset in three axes", {10, -20, 30}, 0, 1, 1, {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {13, -16, 30}},
        {"pivots alone move nothing", {0, 0, 0}, 0, 1, 1, {5, 6, 7}, {-8, 9, 1}, {3, 4, 0}, {3, 4, 0}},
        // x' = x cos a + y sin a, y' = -x sin a + y cos a.
        {"quarter turn about the origin", {0, 0, 0}, 90, 1, 1, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {"quarter turn keeps its pivot", {0, 0, 0}, 90, 1, 1, {0, 0, 0}, {2, 3, 0}, {2, 3, 0}, {2, 3, 0}},
        {"quarter turn about a pivot", {0, 0, 0}, 90, 1, 1, {0, 0, 0}, {2, 3, 0}, {3, 3, 0}, {2, 2, 0}},
        {"scale keeps its pivot", {0, 0, 0}, 0, 2, 3, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}},
        {"scale about a pivot", {0, 0, 0}, 0, 2, 3, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}, {3, 4, 0}},
        {"scale, turn and move", {100, 50, 0}, 90, 2, 2, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {100, 48, 0}},
        // The pivots take no part in depth: only the offset moves along the front-back axis.
        {"pivot depth is not used", {0, 0, 5}, 90, 2, 2, {0, 0, 9}, {0, 0, -9}, {0, 0, 0}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        // A new element for each case, so no property carries over from the one before.
        std::unique_ptr<AS_VectorGraphicLevelObj> element(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
        element->SetOffset(c.offset);
        element->SetRotation(c.rotation);
        element->SetScaleEW(c.scaleEW);
        element->SetScaleNS(c.scaleNS);
        element->SetScalePivot(c.scalePivot);
        element->SetRotationPivot(c.rotationPivot);
        ExpectNear(Placed(*element, c.point), c.placed, c.name);
    }
}

TEST(Element, MatrixIsTheStandardMatrixOfItsProperties)
{
    std::unique_ptr<AS_VectorGraphicLevelObj> element(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
    SetEveryProperty(*element);
    VS_Matrix matrix;
    element->GetMatrix(matrix, 17.0);
    VS_Matrix expected;
    // The scale vector is (EW, NS, 1), so depth is not scaled. The element's fourth point, (8, 9,
    // 10), is not among the arguments: it has no part in the matrix.
    SP_Utils::ComposeStandardMatrix(expected, VS_Vector(1.5f, -2.0f, 3.25f), 10.0, 0.0, VS_Vector(2.0f, 0.5f, 1.0f),
                                    VS_Vector(-6.0f, 7.0f, 0.0f), VS_Vector(4.0f, 5.0f, 0.0f));
    EXPECT_EQ(matrix, expected) << "rotation 370 is rotation 10";
    VS_Matrix atAnotherFrame;
    element->GetMatrix(atAnotherFrame, 0.0);
    EXPECT_EQ(atAnotherFrame, matrix) << "element properties do not change over time";
}

// Angles a full turn apart place points alike. A scale of exactly 0, of either sign, counts as
// 0.001, because a true zero would flatten the drawing and leave a matrix without an inverse.
TEST(Element, MatrixOfEquivalentAnglesAndOfAZeroScale)
{
    struct Case
    {
        const char* name;
        double rotation;
        double scaleEW;
        double scaleNS;
        double sameRotation;
        double sameScaleEW;
        double sameScaleNS;
    } const cases[] = {
        {"370 is 10", 370, 1, 1, 10, 1, 1},
        {"-10 is 350", -10, 1, 1, 350, 1, 1},
        {"720 is 0", 720, 1, 1, 0, 1, 1},
        {"a scale of 0 is 0.001", 0, 0, 2, 0, 0.001, 2},
        {"a scale of -0 is 0.001", 0, 3, -0.0, 0, 3, 0.001},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AS_VectorGraphicLevelObj> a(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
        std::unique_ptr<AS_VectorGraphicLevelObj> b(AS_VectorGraphicLevelObj::BuildLevel(UT_String("B"), 2002));
        a->SetRotation(c.rotation);
        a->SetScaleEW(c.scaleEW);
        a->SetScaleNS(c.scaleNS);
        b->SetRotation(c.sameRotation);
        b->SetScaleEW(c.sameScaleEW);
        b->SetScaleNS(c.sameScaleNS);
        // Three points that do not lie on one line settle a flat placement completely, so agreeing
        // on them means agreeing everywhere in the plane.
        for (const VS_Vector& point : {VS_Vector(1, 0, 0), VS_Vector(0, 1, 0), VS_Vector(-3, 7, 0)})
            ExpectNear(Placed(*a, point), Placed(*b, point), c.name);
        VS_Matrix matrix;
        a->GetMatrix(matrix, 0.0);
        VS_Matrix inverse;
        EXPECT_TRUE(inverse.MatrixInverse(matrix)) << c.name << ": a placed element can always be picked back";
    }
}

} // namespace
