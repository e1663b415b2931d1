#include "SceneTestSupport.h"

#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "graphics/vector/VS_Matrix.h"

#include <cstring>

namespace {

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
    EXPECT_EQ(std::memcmp(bytes.data() + 48, "\0\0\0\0", 4), 0);

    AS_VectorGraphicLevelObj loaded;
    CPersistentStore reader(stream, true);
    loaded.PropertyLoad(reader);
    ExpectSameProperties(*element, loaded);
    EXPECT_EQ(stream.GetBytesLeft(), 0u);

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
    source->CloneData(target.get());
    ExpectSameProperties(*source, *target);
}

TEST(Element, NewElementHasUnitScaleAndOneBuiltForLoadingHasNone)
{
    std::unique_ptr<AS_VectorGraphicLevelObj> element(AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), 2001));
    EXPECT_EQ(element->GetScaleNS(), 1.0);
    EXPECT_EQ(element->GetScaleEW(), 1.0);
    AS_VectorGraphicLevelObj forLoading;
    EXPECT_EQ(forLoading.GetScaleNS(), 0.0);
    EXPECT_TRUE(element->GetTransformedBBox(0, VS_Matrix()).IsEmpty());
}

} // namespace
