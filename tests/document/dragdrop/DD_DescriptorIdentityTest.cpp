// Descriptor identity: class names, the kind-of and compatibility tests against type objects and descriptors, and
// the three-letter compare codes.
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the expected class tree. The tests derive their expectations from these rows and not
// from the descriptors, so a new descriptor class needs a row here to be covered.
struct DescriptorClass
{
    // Serves both as the expected class name and as the key by which other rows name their base,
    // so the spelling must match exactly.
    const char* m_name;
    const DD_DragObjectType* m_type;
    // The direct base's name, empty for the root.
    const char* m_base;
    // Empty for the classes without a compare code (root and lists of any descriptors).
    const char* m_compareCode;
    // Makes a fresh, default-constructed descriptor that the caller owns.
    std::function<std::unique_ptr<DD_DragObjectDescriptor>()> m_make;
};

// Wraps the construction of T in a function of one common type, so that rows for different classes
// fit in the same table. T must be default-constructible.
template <class T> std::function<std::unique_ptr<DD_DragObjectDescriptor>()> Maker()
{
    return [] { return std::make_unique<T>(); };
}

// The compare code is reached through the level and the file branch separately. Anything else
// gives an empty string, including the level descriptor list, whose joined code has a test of its
// own below.
std::string CompareCodeOf(const DD_DragObjectDescriptor& descriptor)
{
    if (const auto* level = dynamic_cast<const DD_DragLevelDescriptor*>(&descriptor))
        return level->GetDragCompareInfo();
    if (const auto* file = dynamic_cast<const DD_DragFileDescriptor*>(&descriptor))
        return file->GetDragCompareInfo();
    return std::string();
}

// Every base named in a row needs its own row, or the walk up the tree would stop early. Compare
// codes are not unique: BMP stands for both the bitmap level and the image file, and MML for both
// the media link level and the plain file descriptor.
const std::vector<DescriptorClass>& Classes()
{
    // Built once on first use and never changed, so the row pointers that Find returns stay valid.
    static const std::vector<DescriptorClass> s_classes = {
        {"DD_DragObjectDescriptor", &DD_DragObjectDescriptor::s_pObjectType, "", "", Maker<DD_DragObjectDescriptor>()},
        {"DD_DragObjectDescriptorList", &DD_DragObjectDescriptorList::s_pObjectType, "DD_DragObjectDescriptor", "",
         Maker<DD_DragObjectDescriptorList>()},
        {"DD_DragLevelDescriptor", &DD_DragLevelDescriptor::s_pObjectType, "DD_DragObjectDescriptor", "LEV",
         Maker<DD_DragLevelDescriptor>()},
        {"DD_DragFileDescriptor", &DD_DragFileDescriptor::s_pObjectType, "DD_DragObjectDescriptor", "MML",
         Maker<DD_DragFileDescriptor>()},
        {"DD_DragLevelDescriptorList", &DD_DragLevelDescriptorList::s_pObjectType, "DD_DragObjectDescriptorList", "",
         Maker<DD_DragLevelDescriptorList>()},
        {"DD_DragVectorLevelDescriptor", &DD_DragVectorLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor", "VEC",
         Maker<DD_DragVectorLevelDescriptor>()},
        {"DD_DragBitmapLevelDescriptor", &DD_DragBitmapLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor", "BMP",
         Maker<DD_DragBitmapLevelDescriptor>()},
        {"DD_DragMediaLinkLevelDescriptor", &DD_DragMediaLinkLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor",
         "MML", Maker<DD_DragMediaLinkLevelDescriptor>()},
        {"DD_DragSoundLevelDescriptor", &DD_DragSoundLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor", "SND",
         Maker<DD_DragSoundLevelDescriptor>()},
        {"DD_DragCameraLevelDescriptor", &DD_DragCameraLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor", "CAM",
         Maker<DD_DragCameraLevelDescriptor>()},
        {"DD_DragPegLevelDescriptor", &DD_DragPegLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor", "PEG",
         Maker<DD_DragPegLevelDescriptor>()},
        {"DD_DragEffectLevelDescriptor", &DD_DragEffectLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor", "EFF",
         Maker<DD_DragEffectLevelDescriptor>()},
        {"DD_DragParamGroupLevelDescriptor", &DD_DragParamGroupLevelDescriptor::s_pObjectType, "DD_DragLevelDescriptor",
         "PRM", Maker<DD_DragParamGroupLevelDescriptor>()},
        {"DD_DragTemplateFileDescriptor", &DD_DragTemplateFileDescriptor::s_pObjectType, "DD_DragFileDescriptor", "QDT",
         Maker<DD_DragTemplateFileDescriptor>()},
        {"DD_DragImageFileDescriptor", &DD_DragImageFileDescriptor::s_pObjectType, "DD_DragFileDescriptor", "BMP",
         Maker<DD_DragImageFileDescriptor>()},
        {"DD_DragSoundFileDescriptor", &DD_DragSoundFileDescriptor::s_pObjectType, "DD_DragFileDescriptor", "SND",
         Maker<DD_DragSoundFileDescriptor>()},
        {"DD_DragMovieFileDescriptor", &DD_DragMovieFileDescriptor::s_pObjectType, "DD_DragFileDescriptor", "MOV",
         Maker<DD_DragMovieFileDescriptor>()},
        {"DD_DragCatalogFileDescriptor", &DD_DragCatalogFileDescriptor::s_pObjectType, "DD_DragFileDescriptor", "CAT",
         Maker<DD_DragCatalogFileDescriptor>()},
    };
    return s_classes;
}

// Null when no row has the name, which also ends the walk in Ancestry.
const DescriptorClass* Find(const std::string& name)
{
    for (const auto& c : Classes()) {
        if (name == c.m_name)
            return &c;
    }
    return nullptr;
}

// The class and all of its bases up to the root, by name.
std::vector<std::string> Ancestry(const DescriptorClass& c)
{
    std::vector<std::string> names;
    // Starts with the class itself and follows the base names until one is empty. The level
    // descriptor list gives itself, then DD_DragObjectDescriptorList, then
    // DD_DragObjectDescriptor.
    for (const DescriptorClass* at = &c; at; at = *at->m_base ? Find(at->m_base) : nullptr)
        names.push_back(at->m_name);
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Asks the static type object and a live descriptor the same questions, since both carry the name
// and version. A default-constructed descriptor of any class also has the same default name.
TEST(DD_DescriptorIdentity, TypeObjectsAndObjectsAnswerTheClassNameAtVersionZero)
{
    for (const auto& c : Classes()) {
        const auto descriptor = c.m_make();
        EXPECT_EQ(c.m_type->GetClassName(), c.m_name);
        EXPECT_EQ(c.m_type->GetClassVersion(), 0);
        EXPECT_EQ(descriptor->GetClassName(), c.m_name);
        EXPECT_EQ(descriptor->GetClassVersion(), 0);
        EXPECT_EQ(descriptor->GetName(), UT_String("Toto")) << c.m_name;
        EXPECT_EQ(CompareCodeOf(*descriptor), c.m_compareCode) << c.m_name;
    }
    // Compares addresses: the accessor must return the static type object itself, not an equal
    // copy.
    EXPECT_EQ(&DD_DragObjectDescriptor::s_ObjectType(), &DD_DragObjectDescriptor::s_pObjectType);
}

// Every descriptor against every type object and every other descriptor: kind of itself only, compatible with its
// own class and each base up to the root, never with a subclass or a sibling.
TEST(DD_DescriptorIdentity, KindOfAndCompatibleWithFollowTheClassTree)
{
    // The 18 classes are paired in both directions, 324 pairs in all. The direction matters: a
    // vector level is compatible with the level descriptor, but the level descriptor is not
    // compatible with the vector level.
    for (const auto& subject : Classes()) {
        const auto descriptor = subject.m_make();
        const std::vector<std::string> ancestry = Ancestry(subject);
        for (const auto& other : Classes()) {
            SCOPED_TRACE(std::string(subject.m_name) + " against " + other.m_name);
            // One side is made a std::string so that the text is compared and not the two
            // pointers.
            const bool same = std::string(subject.m_name) == other.m_name;
            const bool compatible = Contains(ancestry, other.m_name);
            // Made afresh even when both rows are the same, so the kind test has to hold between
            // two separate objects of one class.
            const auto otherDescriptor = other.m_make();
            EXPECT_EQ(descriptor->IsKindOf(*other.m_type), same);
            EXPECT_EQ(descriptor->IsKindOf(*otherDescriptor), same);
            EXPECT_EQ(descriptor->IsCompatibleWith(*other.m_type), compatible);
            EXPECT_EQ(descriptor->IsCompatibleWith(*otherDescriptor), compatible);
        }
    }
}

// The type made here has the name of the level descriptor but version 7, where the real one has
// version 0. It must still match by name, both for the class itself and as the base of the bitmap
// level.
TEST(DD_DescriptorIdentity, AnyTypeObjectCarryingTheNameStandsForTheClassWhateverItsVersion)
{
    const DD_DragObjectType levelType("DD_DragLevelDescriptor", 7);
    const DD_DragBitmapLevelDescriptor bitmap;
    const DD_DragLevelDescriptor level;
    EXPECT_TRUE(bitmap.IsCompatibleWith(levelType));
    EXPECT_FALSE(bitmap.IsKindOf(levelType));
    EXPECT_TRUE(level.IsKindOf(levelType));
    EXPECT_TRUE(level.IsCompatibleWith(levelType));
    EXPECT_FALSE(level.IsCompatibleWith(DD_DragBitmapLevelDescriptor::s_pObjectType));
    // The name is one letter longer than that of the bitmap level's base, so a match on a common
    // beginning is not enough.
    EXPECT_FALSE(bitmap.IsKindOf(DD_DragObjectType("DD_DragLevelDescriptorX", 0)));
}

// An empty list gives an empty code. The codes then follow the order of adding, and the peg's
// different depth leaves no trace in the result.
TEST(DD_DescriptorIdentity, ListCompareCodeJoinsTheColumnsCodesInOrder)
{
    DD_DragLevelDescriptorList list;
    EXPECT_EQ(list.GetDragCompareInfo(), "");
    list.AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
    list.AddObjectDescriptor(new DD_DragSoundLevelDescriptor(1), true);
    list.AddObjectDescriptor(new DD_DragPegLevelDescriptor(2), true);
    EXPECT_EQ(list.GetDragCompareInfo(), "VECSNDPEG");
}

} // namespace
