// Level and file descriptors and descriptor lists: runs, the dragged rectangle, stored bodies, ownership and the
// descriptor a file extension gets.
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_FileFormatTable.h"
#include "document/dragdrop/DD_PayloadOperators.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/imagefile/BM_System.h"

#include <gtest/gtest.h>

#include <set>

using namespace PayloadTest;

namespace {

// Counts its destructions, to see which entries a list deletes.
class CountedDescriptor : public DD_DragVectorLevelDescriptor
{
public:
    // Takes the counter by reference, so that the count can still be read when the descriptor is
    // gone. The counter must therefore outlive every descriptor that uses it.
    explicit CountedDescriptor(int& deaths) : m_deaths(deaths) {}
    ~CountedDescriptor() override { ++m_deaths; }

private:
    int& m_deaths;
};

// The stored form is a two-byte id, the depth, the number of run integers and then the integers,
// each of these four bytes with the low byte first. One run counts as two integers, which is why
// the count reads 2 for the single run 5, 3.
TEST(DD_DragLevelDescriptor, StoresDepthAndRunIntegers)
{
    DD_DragVectorLevelDescriptor descriptor(1);
    descriptor.AddSequence(5, 3);
    EXPECT_EQ(ToHex(StoreTyped(descriptor)), "35 00 01 00 00 00 02 00 00 00 05 00 00 00 03 00 00 00");
    ASSERT_EQ(descriptor.CountSequences(), 1u);
    long start = 0;
    long length = 0;
    descriptor.GetSequence(0, start, length);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(length, 3);
}

// A run is given as a gap and a length, the gap being measured from the end of the run before. The
// second run therefore starts at 3 + 2 + 1 = 6.
TEST(DD_DragLevelDescriptor, RunStartsAddUpGapsAndLengthsBefore)
{
    DD_DragLevelDescriptor descriptor(1);
    descriptor.AddSequence(3, 2);
    descriptor.AddSequence(1, 4);
    long start = 0;
    long length = 0;
    descriptor.GetSequence(1, start, length);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(length, 4);
    // With two runs the valid indexes are 0 and 1; the first one past them throws and does not
    // return an empty run.
    EXPECT_THROW(descriptor.GetSequence(2, start, length), std::out_of_range);
}

// The stream announces three integers: 4, 2 and 9. The first two form the run, so the count of
// runs is 1, and the 9 is left over without making the load fail.
TEST(DD_DragLevelDescriptor, OddRunIntegerCountLoadsAndTheLastIntegerBelongsToNoRun)
{
    const auto loaded = LoadTyped(FromHex("3d 00  02 00 00 00  03 00 00 00  04 00 00 00 02 00 00 00 09 00 00 00"));
    const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(loaded.get());
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetDepth(), 2);
    EXPECT_EQ(descriptor->CountSequences(), 1u);
    // Stored back as read, the lone integer included.
    EXPECT_EQ(ToHex(StoreTyped(*descriptor)), "3d 00 02 00 00 00 03 00 00 00 04 00 00 00 02 00 00 00 09 00 00 00");
}

TEST(DD_DragLevelDescriptorList, RectangleOfNoEntriesIsAllZero)
{
    DD_DragLevelDescriptorList list;
    // Starts from nonzero values, so a call that wrote nothing would be noticed. The combined
    // value below is zero only if all four are.
    long values[4] = {9, 9, 9, 9};
    list.GetDragRectangle(values[0], values[1], values[2], values[3]);
    EXPECT_EQ(values[0] | values[1] | values[2] | values[3], 0);
}

// The two runs cover frames 4 to 5 and 1 to 2. The rectangle takes the earliest start, 1, and the
// latest end, 4 + 2 = 6, which is one past the last frame. Columns are entry positions, so three
// entries give 0 to 2.
TEST(DD_DragLevelDescriptorList, RectangleSpansTheRunsOfAllEntries)
{
    DD_DragLevelDescriptorList list;
    auto* first = new DD_DragVectorLevelDescriptor(1);
    first->AddSequence(4, 2);
    auto* second = new DD_DragSoundLevelDescriptor(1);
    second->AddSequence(1, 2);
    auto* third = new DD_DragVectorLevelDescriptor(1);
    list.AddObjectDescriptor(first, true);
    // Placed in the middle without runs, to show that an empty entry after the first does not cut
    // the rectangle short.
    list.AddObjectDescriptor(third, true);
    list.AddObjectDescriptor(second, true);
    long firstColumn = -1, firstFrame = -1, lastColumn = -1, endFrame = -1;
    list.GetDragRectangle(firstColumn, firstFrame, lastColumn, endFrame);
    EXPECT_EQ(firstColumn, 0);
    EXPECT_EQ(firstFrame, 1);
    EXPECT_EQ(lastColumn, 2);
    EXPECT_EQ(endFrame, 6);
}

// When the first entry has no runs, the frames stay at 0 to 0 and the second entry's run, which
// would end at 7, is not taken in. The column range still covers both entries.
TEST(DD_DragLevelDescriptorList, RectangleStopsAtAFirstEntryWithoutRuns)
{
    DD_DragLevelDescriptorList list;
    list.AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
    auto* second = new DD_DragVectorLevelDescriptor(1);
    second->AddSequence(2, 5);
    list.AddObjectDescriptor(second, true);
    long firstColumn = -1, firstFrame = -1, lastColumn = -1, endFrame = -1;
    list.GetDragRectangle(firstColumn, firstFrame, lastColumn, endFrame);
    EXPECT_EQ(firstColumn, 0);
    EXPECT_EQ(firstFrame, 0);
    EXPECT_EQ(lastColumn, 1);
    EXPECT_EQ(endFrame, 0);
}

TEST(DD_DragLevelDescriptorList, ColumnRunsSurviveTheRoundTrip)
{
    DD_DragLevelDescriptorList list;
    list.AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
    // These runs belong to the list itself and not to its entry. They use the same gap rule: the
    // second begins at 0 + 1 + 2 = 3 and counts 3.
    list.AddSequence(0, 1);
    list.AddSequence(2, 3);
    const auto loaded = LoadTyped(StoreTyped(list));
    const auto* copy = dynamic_cast<const DD_DragLevelDescriptorList*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    // Compares the raw integers, so the gaps must survive as stored and not only the starts worked
    // out from them.
    EXPECT_EQ(copy->GetColumnRuns().Integers(), list.GetColumnRuns().Integers());
    long start = 0;
    long count = 0;
    copy->GetSequence(1, start, count);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(count, 3);
}

// A plain object descriptor list accepts a template file descriptor, as the nested list test
// shows. The level descriptor list must refuse one while loading.
TEST(DD_DragLevelDescriptorList, EntryOfAnotherClassRefusesThePayload)
{
    // A level descriptor list holding a template file descriptor (57).
    EXPECT_THROW(LoadTyped(FromHex("38 00 01 00 00 00 39 00 00 00 00 00")), DB_Exception);
}

// Two bytes of id are followed by a four-byte count, with nothing after it.
TEST(DD_DragObjectDescriptorList, EmptyListIsItsIdAndAZeroCount)
{
    EXPECT_EQ(ToHex(StoreTyped(DD_DragObjectDescriptorList())), "44 00 00 00 00 00");
}

// An entry is stored as a typed object of its own, so a list inside a list comes back as its real
// class with its entries, and the outer order is kept.
TEST(DD_DragObjectDescriptorList, NestedListsLoadBackWithTheirStructure)
{
    DD_DragObjectDescriptorList outer;
    auto* levels = new DD_DragLevelDescriptorList();
    levels->AddObjectDescriptor(new DD_DragSoundLevelDescriptor(3), true);
    outer.AddObjectDescriptor(levels, true);
    outer.AddObjectDescriptor(new DD_DragTemplateFileDescriptor(), true);

    const auto loaded = LoadTyped(StoreTyped(outer));
    const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(loaded.get());
    ASSERT_NE(list, nullptr);
    // The cast above would also let a subclass through; the kind test holds for the exact class
    // alone.
    EXPECT_TRUE(list->IsKindOf(DD_DragObjectDescriptorList::s_pObjectType));
    ASSERT_EQ(list->CountObjectDescriptor(), 2u);
    const auto* inner = dynamic_cast<const DD_DragLevelDescriptorList*>(list->GetObjectDescriptor(0));
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->CountObjectDescriptor(), 1u);
    EXPECT_EQ(inner->GetDragCompareInfo(), "SND");
    EXPECT_EQ(dynamic_cast<const DD_DragLevelDescriptor*>(inner->GetObjectDescriptor(0))->GetDepth(), 3);
    EXPECT_TRUE(list->GetObjectDescriptor(1)->IsKindOf(DD_DragTemplateFileDescriptor::s_pObjectType));
}

// The second argument of AddObjectDescriptor says whether the list deletes the entry. All three
// ways are tried: owned, never owned, and owned but handed back before the list ends.
TEST(DD_DragObjectDescriptorList, DeletesOnlyEntriesItOwns)
{
    int deaths = 0;
    // Lives on the stack, so the list must not delete it. It is declared after the counter and so
    // is destroyed before it.
    CountedDescriptor kept(deaths);
    auto* released = new CountedDescriptor(deaths);
    {
        DD_DragObjectDescriptorList list;
        list.AddObjectDescriptor(new CountedDescriptor(deaths), true);
        list.AddObjectDescriptor(&kept, false);
        list.AddObjectDescriptor(released, true);
        // Clears ownership of the entry at index 2 and returns that entry, which makes the test
        // responsible for deleting it.
        EXPECT_EQ(list.ChangeOwnership(2, false), released);
    }
    // Only the first entry has died with the list. The other two are still alive here, which is
    // why the count is read before the delete below.
    EXPECT_EQ(deaths, 1);
    delete released;
}

// Reading with the operator fills an existing list, so the id in the stream has to be that list's
// own. The id stored here is the level descriptor list's, and the throw must leave the target with
// no entries.
TEST(DD_DragObjectDescriptorList, LoadIntoAListOfAnotherIdFailsAndLeavesItAsItWas)
{
    const Bytes bytes = StoreTyped(DD_DragLevelDescriptorList());
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    // The second argument opens the store for reading.
    CPersistentStore store(stream, true);
    DD_DragObjectDescriptorList list;
    EXPECT_THROW(store >> list, DB_Exception);
    EXPECT_EQ(list.CountObjectDescriptor(), 0u);
}

// These descriptors have no body: the stored form ends after the id. The ids are below 256, so the
// second byte is zero.
TEST(DD_DragFileDescriptor, IsItsTwoByteIdAlone)
{
    // Shared pointers are used because a braced list copies its elements, which unique pointers do
    // not allow.
    for (const auto& [descriptor, id] : std::vector<std::pair<std::shared_ptr<DD_DragObjectDescriptor>, int>>{
             {std::make_shared<DD_DragFileDescriptor>(), 69},
             {std::make_shared<DD_DragCatalogFileDescriptor>(), 74},
             {std::make_shared<DD_DragMovieFileDescriptor>(), 60}}) {
        const Bytes bytes = StoreTyped(*descriptor);
        EXPECT_EQ(bytes, (Bytes{static_cast<unsigned char>(id), 0}));
    }
}

// One extension and the class name of the descriptor it must give.
struct ExtensionCase
{
    const char* m_extension;
    const char* m_class; // empty: no descriptor
};

class DD_FileDescriptorForExtension : public ::testing::TestWithParam<ExtensionCase>
{
};

// The created descriptor belongs to the caller. A case without a class name expects null and
// returns early, before the class name would be asked of it.
TEST_P(DD_FileDescriptorForExtension, ComesFromTheFixedTable)
{
    const std::unique_ptr<DD_DragFileDescriptor> descriptor(
        DD_DragFileDescriptor::CreateFileDescriptor(UT_String(GetParam().m_extension)));
    if (*GetParam().m_class == '\0') {
        EXPECT_EQ(descriptor, nullptr);
        return;
    }
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->GetClassName(), GetParam().m_class);
}

// Letter case does not matter, but the whole extension must match: png is an image, while pn and
// pngx give nothing. The mov extension gives a sound descriptor and not a movie one.
INSTANTIATE_TEST_SUITE_P(Cases, DD_FileDescriptorForExtension,
                         ::testing::Values(ExtensionCase{"qdt", "DD_DragTemplateFileDescriptor"},
                                           ExtensionCase{"QdT", "DD_DragTemplateFileDescriptor"},
                                           ExtensionCase{"png", "DD_DragImageFileDescriptor"},
                                           ExtensionCase{"TGA", "DD_DragImageFileDescriptor"},
                                           ExtensionCase{"wav", "DD_DragSoundFileDescriptor"},
                                           ExtensionCase{"AIFF", "DD_DragSoundFileDescriptor"},
                                           ExtensionCase{"mov", "DD_DragSoundFileDescriptor"},
                                           ExtensionCase{"swf", "DD_DragMovieFileDescriptor"},
                                           ExtensionCase{"SWF", "DD_DragMovieFileDescriptor"}, ExtensionCase{"qdc", ""},
                                           ExtensionCase{"", ""}, ExtensionCase{"pngx", ""}, ExtensionCase{"pn", ""},
                                           // Formats some image plugins read, which the fixed table leaves out.
                                           ExtensionCase{"svg", ""}, ExtensionCase{"pdf", ""},
                                           ExtensionCase{"txt", ""}),
                         [](const auto& info) {
                             // Test names must be unique and not empty, so the empty extension
                             // gets a word of its own and the others get their index, as in qdt_0.
                             std::string name = info.param.m_extension;
                             return name.empty() ? std::string("empty") : name + "_" + std::to_string(info.index);
                         });

// A set refuses a second insertion of the same text, so an extension listed twice fails at its
// second entry, whatever kinds the two have.
TEST(DD_FileFormatTable, NoExtensionHasTwoKindsSoPrecedenceNeverDecides)
{
    std::set<std::string> seen;
    for (const auto& entry : DD_FileFormatTable::Entries())
        EXPECT_TRUE(seen.insert(entry.m_extension).second) << entry.m_extension;
}

// The table is fixed, but an image it names must be one our image readers decode on a machine set up as ours.
TEST(DD_FileFormatTable, EveryImageEntryIsReadByTheImageReaders)
{
    for (const auto& entry : DD_FileFormatTable::Entries()) {
        // Entries of other kinds are passed over, since the image readers are not expected to know
        // them.
        if (entry.m_kind == DD_FileFormatTable::eImage) {
            EXPECT_TRUE(BM_System::IsFormatSupported(UT_String(entry.m_extension))) << entry.m_extension;
        }
    }
}

// The plain file descriptor and the catalog descriptor give null, so a caller of
// CopyFileDescriptor has to be ready for that.
TEST(DD_DragFileDescriptor, CopyGivesTheSameKindForTheFourFileKindsOnly)
{
    const std::vector<std::pair<std::shared_ptr<DD_DragFileDescriptor>, bool>> cases = {
        {std::make_shared<DD_DragTemplateFileDescriptor>(), true},
        {std::make_shared<DD_DragMovieFileDescriptor>(), true},
        {std::make_shared<DD_DragSoundFileDescriptor>(), true},
        {std::make_shared<DD_DragImageFileDescriptor>(), true},
        {std::make_shared<DD_DragCatalogFileDescriptor>(), false},
        {std::make_shared<DD_DragFileDescriptor>(), false},
    };
    for (const auto& [original, copies] : cases) {
        // The copy is a new object owned by the caller.
        const std::unique_ptr<DD_DragFileDescriptor> copy(DD_DragFileDescriptor::CopyFileDescriptor(*original));
        if (!copies) {
            EXPECT_EQ(copy, nullptr) << original->GetClassName();
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), original.get());
        // The kind test accepts only the exact class, so a copy made as the plain file descriptor
        // would fail here.
        EXPECT_TRUE(copy->IsKindOf(*original));
    }
}

} // namespace
