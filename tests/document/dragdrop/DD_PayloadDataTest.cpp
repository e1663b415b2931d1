// The data objects of a payload: dragged level lists, levels, sequences, frames, byte stores, files and offsets, and
// the payload holder itself.
#include "PayloadSamples.h"
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_NativeDragObject.h"
#include "document/dragdrop/DD_PayloadOperators.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace PayloadTest;

namespace {

// Appends its name to a shared record when destroyed, to see what is deleted and in which order.
class Recorded : public DD_DragOffset
{
public:
    Recorded(std::vector<std::string>& record, std::string name) : m_record(record), m_name(std::move(name)) {}
    ~Recorded() override { m_record.push_back(m_name); }

private:
    // Held by reference and written to in the destructor, so the record must outlive the object.
    // The tests declare it before whatever owns the recorded objects.
    std::vector<std::string>& m_record;
    std::string m_name;
};

// Does for the descriptor what the class above does for data, so that one record can show the
// order of both.
class RecordedDescriptor : public DD_DragObjectDescriptor
{
public:
    explicit RecordedDescriptor(std::vector<std::string>& record) : m_record(record) {}
    ~RecordedDescriptor() override { m_record.push_back("descriptor"); }

private:
    std::vector<std::string>& m_record;
};

// A window-system payload that decodes a new offset each time it is asked.
class FakeNativeDrag : public DD_NativeDragObject
{
public:
    FakeNativeDrag(std::vector<std::string>& record, int& conversions) : m_record(record), m_conversions(conversions) {}
    ~FakeNativeDrag() override { m_record.push_back("native"); }
    // Hands the caller a new object on each call. The count rises even when nothing is given,
    // which lets a test tell a repeated request from a remembered result.
    CPersistentObjBase* ConvertNativeData() override
    {
        ++m_conversions;
        return m_giveNothing ? nullptr : new Recorded(m_record, "data");
    }
    bool m_giveNothing = false;

private:
    std::vector<std::string>& m_record;
    // Lives in the test because the payload owns this object and may delete it before the count is
    // checked.
    int& m_conversions;
};

// Builds a string as the payload stores it: a four-byte character count, lowest byte first, then
// two bytes per character. "A" becomes 01 00 00 00 41 00. The high byte is written as zero, so the
// text has to be plain ASCII.
Bytes Utf16(const char* text)
{
    Bytes bytes;
    const std::uint32_t count = static_cast<std::uint32_t>(std::strlen(text));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(count >> (8 * i)));
    for (const char* c = text; *c; ++c) {
        bytes.push_back(static_cast<unsigned char>(*c));
        bytes.push_back(0);
    }
    return bytes;
}

TEST(DD_DragLevelList, EmptyListWithNameAndSceneStoresCountNameAndScene)
{
    const DD_DragLevelList list(UT_String("A"), AS_DopeSheetId(7));
    // In order: type id 42 00, a count of zero levels, the name as its length 1 and the character
    // 41 00, then scene 7 in four bytes.
    EXPECT_EQ(ToHex(StoreTyped(list)), "42 00 00 00 00 00 01 00 00 00 41 00 07 00 00 00");
}

TEST(DD_DragLevelList, OlderVersionsReadNeitherNameNorSceneOrOnlyTheName)
{
    struct Case
    {
        int m_version;
        Bytes m_body;
        const char* m_name;
        int m_scene;
    };
    const Bytes count = FromHex("00 00 00 00");
    Bytes withName = count;
    const Bytes name = Utf16("Walk");
    withName.insert(withName.end(), name.begin(), name.end());
    // Each body extends the one before it, as the versions did: the count alone at 44, the name
    // added at 50, the scene added at 51. What a version lacks is expected as an empty name and
    // scene -1.
    Bytes withScene = withName;
    withScene.insert(withScene.end(), {7, 0, 0, 0});
    for (const Case& c : {Case{44, count, "", -1}, Case{50, withName, "Walk", -1}, Case{51, withScene, "Walk", 7}}) {
        Bytes bytes = FromHex("42 00");
        bytes.insert(bytes.end(), c.m_body.begin(), c.m_body.end());
        const auto loaded = LoadTyped(bytes, c.m_version);
        const auto* list = dynamic_cast<const DD_DragLevelList*>(loaded.get());
        ASSERT_NE(list, nullptr) << c.m_version;
        EXPECT_EQ(list->GetName(), UT_String(c.m_name));
        EXPECT_EQ(list->GetSceneId().GetId(), c.m_scene);
    }
}

TEST(DD_DragLevelList, StoredObjectThatIsNoLevelBecomesAnEmptyEntry)
{
    // One entry: a dragged file (71) where a level belongs, then the name and scene.
    const Bytes bytes = FromHex("42 00 01 00 00 00 00 47 00 2a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                "ff ff ff ff");
    const auto loaded = LoadTyped(bytes);
    const auto* list = dynamic_cast<const DD_DragLevelList*>(loaded.get());
    ASSERT_NE(list, nullptr);
    // The entry keeps its place with a null level, so the count is still 1 and code that walks the
    // levels has to test each pointer. The file is read to its end, or the name and scene behind
    // it would be misread.
    ASSERT_EQ(list->CountLevel(), 1u);
    EXPECT_EQ(list->GetLevel(0), nullptr);
}

TEST(DD_DragFrame, WithoutDataIsTheFlagThenBothStrings)
{
    const DD_DragFrame frame(nullptr, false, UT_String("A"), UT_Id(5), UT_Id(0), UT_Id(0), UT_String(""));
    // The flag 01 says that no data follows. Then come the label "A" and an annotation of length
    // zero; the drawing id 5 is not in the bytes at this version.
    EXPECT_EQ(ToHex(StoreTyped(frame)), "33 00 01 01 00 00 00 41 00 00 00 00 00");
}

TEST(DD_DragFrame, WithDataIsTheFlagTheByteStoreThenBothStrings)
{
    // The frame is told to own the byte store, which in turn takes over the array, so the test
    // deletes neither.
    auto* data = new DD_DragDataStore(new unsigned char[2]{0xAB, 0xCD}, 2);
    const DD_DragFrame frame(data, true, UT_String("A"), UT_Id(5), UT_Id(0), UT_Id(0), UT_String("n"));
    // The flag 00 announces data, and the byte store follows with its own type id 32 00 and length
    // 2 before the two strings.
    EXPECT_EQ(ToHex(StoreTyped(frame)), "33 00 00 32 00 02 00 00 00 ab cd 01 00 00 00 41 00 01 00 00 00 6e 00");
}

// Which ids a frame keeps through a write and read at one version: none at 53 and before, all three
// from our version 54 on, and the other writers' layouts from 10001 on.
TEST(DD_DragFrame, KeepsTheIdsTheVersionCarries)
{
    struct Case
    {
        int m_version;
        bool m_drawingId;
        bool m_templateIds;
    };
    const UT_Id drawing = UT_Id::FromValue(0x1122334455667788);
    const UT_Id templ = UT_Id::FromValue(0x0102);
    const UT_Id templVersion = UT_Id::FromValue(0x0304);
    for (const Case& c :
         {Case{45, false, false}, Case{53, false, false}, Case{54, true, true}, Case{10001, false, false},
          Case{10002, true, false}, Case{10003, true, false}, Case{10004, true, true}, Case{10005, true, true}}) {
        SCOPED_TRACE(c.m_version);
        const DD_DragFrame frame(nullptr, false, UT_String("A"), drawing, templ, templVersion, UT_String("n"));
        const Bytes bytes = StoreTyped(frame, c.m_version);
        // Type id 2, flag 1 and two strings of one character at 4 + 2 bytes each make 15. Version
        // 54 adds three ids of 8 bytes for 39, while version 10002 adds the drawing id alone for
        // 23.
        EXPECT_EQ(bytes.size(), 2u + 1 + 6 + 6 + (c.m_drawingId ? 8 : 0) + (c.m_templateIds ? 16 : 0));
        const auto loaded = LoadTyped(bytes, c.m_version);
        const auto* copy = dynamic_cast<const DD_DragFrame*>(loaded.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetLabel(), UT_String("A"));
        EXPECT_EQ(copy->GetAnnotation(), UT_String("n"));
        // Compared with the written id and not with 0, because a frame that has been given no
        // drawing id starts with a new one of its own.
        EXPECT_EQ(copy->GetDrawingId() == drawing, c.m_drawingId);
        EXPECT_EQ(copy->GetTemplateId(), c.m_templateIds ? templ : UT_Id(0));
        EXPECT_EQ(copy->GetTemplateVersionId(), c.m_templateIds ? templVersion : UT_Id(0));
    }
}

TEST(DD_DragFrame, ReadAtAVersionWithIdsTheStreamMustCarryThem)
{
    const DD_DragFrame frame(nullptr, false, UT_String("A"), UT_Id(5), UT_Id(6), UT_Id(7), UT_String(""));
    EXPECT_THROW(LoadTyped(StoreTyped(frame, 53), 10002), DB_Exception);
    EXPECT_THROW(LoadTyped(StoreTyped(frame, 10002), 10004), DB_Exception);
}

TEST(DD_DragFrame, EmptyFrameHasANewDrawingIdAndNoTemplate)
{
    const DD_DragFrame first;
    const DD_DragFrame second;
    // Two frames are compared because the id itself is not predictable; what matters is that empty
    // frames do not share one.
    EXPECT_NE(first.GetDrawingId(), second.GetDrawingId());
    EXPECT_EQ(first.GetTemplateId(), UT_Id(0));
    EXPECT_EQ(first.GetTemplateVersionId(), UT_Id(0));
    EXPECT_EQ(first.GetDataFrame(), nullptr);
}

TEST(DD_DragFrame, ReleasedDataIsNoLongerDeletedByTheFrame)
{
    std::vector<std::string> record;
    auto* data = new Recorded(record, "data");
    {
        DD_DragFrame frame(data, true, UT_String("A"), UT_Id(1), UT_Id(0), UT_Id(0), UT_String(""));
        // Releasing returns the pointer and clears it in the frame, so the frame's destructor at
        // the end of the block has nothing left to delete.
        EXPECT_EQ(frame.ReleaseDataFrame(), data);
        EXPECT_EQ(frame.GetDataFrame(), nullptr);
    }
    // Checked before the delete below, which adds its own entry to the record.
    EXPECT_TRUE(record.empty());
    delete data;
}

TEST(DD_DragLevel, NullSequenceAddedAsOwnedIsNotOwned)
{
    std::vector<std::string> record;
    {
        DD_DragLevel level;
        level.AddSequence(0, nullptr, true);
        level.AddSequence(1, new Recorded(record, "owned"), true);
        // The null still takes index 0, so the sequence added at 1 keeps its index and callers can
        // meet a null sequence.
        ASSERT_EQ(level.CountSequences(), 2u);
        EXPECT_EQ(level.GetSequence(0), nullptr);
    }
    EXPECT_EQ(record, (std::vector<std::string>{"owned"}));
}

TEST(DD_DragLevel, PropertiesItDoesNotOwnAreNeverDeleted)
{
    std::vector<std::string> record;
    Recorded a(record, "A");
    {
        DD_DragLevel level;
        // The object is on the stack, so the false flag is essential: a delete by the level would
        // be undefined behaviour.
        level.SetProperties(&a, false);
        level.SetProperties(new Recorded(record, "B"), true);
        EXPECT_TRUE(record.empty());
        // Replacing owned properties deletes them at once, so B is gone here and a pointer to it
        // kept by a caller would dangle. C lasts until the level is destroyed.
        level.SetProperties(new Recorded(record, "C"), true);
        EXPECT_EQ(record, (std::vector<std::string>{"B"}));
    }
    EXPECT_EQ(record, (std::vector<std::string>{"B", "C"}));
}

TEST(DD_DragLevel, ReleasedPropertiesGoToTheCaller)
{
    std::vector<std::string> record;
    auto* properties = new Recorded(record, "P");
    {
        DD_DragLevel level;
        level.SetProperties(properties, true);
        // Ownership passes to the caller and the level forgets the pointer. The empty record after
        // the block shows that the level did not delete it as well.
        EXPECT_EQ(level.ReleaseProperties(), properties);
        EXPECT_EQ(level.GetProperties(), nullptr);
    }
    EXPECT_TRUE(record.empty());
    delete properties;
}

TEST(DD_DragSequence, EntryTakenOutByClearingItsFlagSurvivesTheList)
{
    std::vector<std::string> record;
    auto* kept = new Recorded(record, "kept");
    {
        DD_DragSequence sequence;
        sequence.AddFrame(new Recorded(record, "first"), true);
        sequence.AddFrame(kept, true);
        sequence.AddFrame(new Recorded(record, "last"), true);
        // Clearing the flag returns the entry so that the caller can take it over. Index 1 is the
        // middle entry; its neighbours are still owned and are deleted in list order.
        EXPECT_EQ(sequence.ChangeFrameOwnership(1, false), kept);
    }
    EXPECT_EQ(record, (std::vector<std::string>{"first", "last"}));
    delete kept;
}

TEST(DD_DragObjectDataList, KeepsWhateverClassWasStored)
{
    DD_DragObjectDataList list;
    list.AddData(new DD_DragFile(UT_Id(3), UT_String("f")), true);
    // A null entry is stored and read back as null, which keeps the entries behind it at their
    // index.
    list.AddData(nullptr, false);
    list.AddData(PayloadSamples::MakeLevels().release(), true);
    const auto loaded = LoadTyped(StoreTyped(list));
    const auto* copy = dynamic_cast<const DD_DragObjectDataList*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->CountData(), 3u);
    // The casts show that each entry comes back as the class it was stored as, so a reader has to
    // check the class before using an entry.
    EXPECT_NE(dynamic_cast<const DD_DragFile*>(copy->GetData(0)), nullptr);
    EXPECT_EQ(copy->GetData(1), nullptr);
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(copy->GetData(2));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->CountLevel(), 3u);
    EXPECT_EQ(levels->GetName(), UT_String("Walk"));
}

TEST(DD_DragDataStore, EmptyStoreIsFourZeroBytesAndLoadingItTakesTheReadersVersion)
{
    DD_DragDataStore empty;
    EXPECT_EQ(ToHex(StoreTyped(empty)), "32 00 00 00 00 00");
    // The bytes hold a length but no version. The content takes the 40 that the reading stream was
    // set to.
    const auto loaded = LoadTyped(FromHex("32 00 00 00 00 00"), 40);
    const auto* copy = dynamic_cast<const DD_DragDataStore*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStoreSize(), 0u);
    EXPECT_EQ(copy->GetStore().GetFileVersion(), 40);
}

TEST(DD_DragDataStore, ArrayOfThreeBytesIsTakenOverAndCloned)
{
    // The store takes over the array, so it must come from new[] and must not be deleted by the
    // caller.
    DD_DragDataStore store(new unsigned char[3]{1, 2, 3}, 3);
    EXPECT_EQ(store.GetStoreSize(), 3u);
    EXPECT_EQ(Bytes(store.GetBuffer(), store.GetBuffer() + 3), (Bytes{1, 2, 3}));
    const auto clone = store.CloneStoreBuffer();
    EXPECT_EQ(Bytes(clone.get(), clone.get() + 3), (Bytes{1, 2, 3}));
    // The clone read the whole content: nothing is left to read until the store restarts.
    unsigned char byte = 0;
    EXPECT_THROW(store.GetStore() >> byte, DB_Exception);
    // Moves reading back to the first byte. Without it the next read would throw as the one above
    // does.
    store.RestartStore();
    store.GetStore() >> byte;
    EXPECT_EQ(byte, 1);
}

TEST(DD_DragDataStore, ContentIsReadUnderTheVersionOfTheStreamThatCarriedIt)
{
    const auto original = PayloadSamples::MakeDataStore();
    const auto loaded = LoadTyped(StoreTyped(*original, 31), 31);
    auto* copy = dynamic_cast<DD_DragDataStore*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    // The content is a stream of its own and may hold fields that depend on the version. Reading
    // it under any other version than the carrying stream's could misplace them.
    EXPECT_EQ(copy->GetStore().GetFileVersion(), 31);
    int value = 0;
    copy->GetStore() >> value;
    EXPECT_EQ(value, 7);
}

TEST(DD_DragDataStore, LoadAppendsToTheContentAlreadyThere)
{
    DD_DragDataStore store(new unsigned char[1]{9}, 1);
    const Bytes body = FromHex("32 00 02 00 00 00 05 06");
    DB_MemFile stream;
    stream.Write(body.data(), body.size());
    CPersistentStore reader(stream, true);
    // Reads into an object that already exists, type id included, instead of creating one as
    // LoadTyped does. The one byte held before stays in front of the two loaded.
    reader >> store;
    EXPECT_EQ(Bytes(store.GetBuffer(), store.GetBuffer() + store.GetStoreSize()), (Bytes{9, 5, 6}));
}

TEST(DD_DragDataStore, ContentGrowingPastAFewBytesKeepsEveryByteInOrder)
{
    // Starts with 5 bytes and loads 10 more, so the content has to grow while keeping what it
    // holds.
    DD_DragDataStore store(new unsigned char[5]{1, 2, 3, 4, 5}, 5);
    const Bytes body = FromHex("32 00 0A 00 00 00 06 07 08 09 0A 0B 0C 0D 0E 0F");
    DB_MemFile stream;
    stream.Write(body.data(), body.size());
    CPersistentStore reader(stream, true);
    reader >> store;
    const Bytes expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(Bytes(store.GetBuffer(), store.GetBuffer() + store.GetStoreSize()), expected);
    // Read through the store, and written out again whole.
    Bytes read(expected.size());
    store.GetStore().LoadBuffer(read.data(), read.size());
    EXPECT_EQ(read, expected);
    // Written back as one block with the length 0f, the 15 bytes of both parts together.
    EXPECT_EQ(ToHex(StoreTyped(store)), "32 00 0f 00 00 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");
}

TEST(DD_DragDataStore, ReferenceIsTheRepeatARegisterListWrites)
{
    const auto reference = DD_DragDataStore::MakeReference(0x01020304u);
    // Two zero bytes as the flag, then the index in four bytes with the lowest first, so
    // 0x01020304 ends as 04 03 02 01.
    EXPECT_EQ(Bytes(reference->GetBuffer(), reference->GetBuffer() + reference->GetStoreSize()),
              (Bytes{0, 0, 4, 3, 2, 1}));
    std::uint32_t index = 0;
    // The index is handed back through the argument, and the return value says whether the six
    // bytes are a reference.
    EXPECT_TRUE(reference->IsReference(index));
    EXPECT_EQ(index, 0x01020304u);
    // A first occurrence (flag 1) is no reference.
    DD_DragDataStore first(new unsigned char[6]{1, 0, 4, 3, 2, 1}, 6);
    EXPECT_FALSE(first.IsReference(index));
}

TEST(DD_DragObject, NativePayloadDecodesItsDataOnceAndAgainAfterARelease)
{
    std::vector<std::string> record;
    int conversions = 0;
    DD_DragObject payload(new FakeNativeDrag(record, conversions), new RecordedDescriptor(record));
    EXPECT_EQ(payload.GetDataVersion(), DD_DragObject::kCurrentDataVersion);
    CPersistentObjBase* first = payload.GetDragDataObject();
    EXPECT_NE(first, nullptr);
    // The second request returns the same object, so the pointer stays good between calls until it
    // is released or the payload goes.
    EXPECT_EQ(payload.GetDragDataObject(), first);
    EXPECT_EQ(conversions, 1);
    // A release gives the decoded object away but keeps the native one, so the next request
    // decodes again and returns an object separate from the released one.
    std::unique_ptr<CPersistentObjBase> released(payload.ReleaseDragDataObject());
    EXPECT_EQ(released.get(), first);
    EXPECT_NE(payload.GetDragDataObject(), nullptr);
    EXPECT_EQ(conversions, 2);
}

TEST(DD_DragObject, NativeObjectGivingNothingIsAskedAgain)
{
    std::vector<std::string> record;
    int conversions = 0;
    auto* native = new FakeNativeDrag(record, conversions);
    native->m_giveNothing = true;
    DD_DragObject payload(native, nullptr);
    // A null result is not remembered as an answer: each request asks the native object again,
    // which makes two conversions for two calls.
    EXPECT_EQ(payload.GetDragDataObject(), nullptr);
    EXPECT_EQ(payload.GetDragDataObject(), nullptr);
    EXPECT_EQ(conversions, 2);
}

TEST(DD_DragObject, PayloadWithoutDataOrNativeObjectReleasesNull)
{
    DD_DragObject payload;
    // Releasing from an empty payload is allowed and gives null, so callers have to check the
    // result.
    EXPECT_EQ(payload.ReleaseDragDataObject(), nullptr);
    EXPECT_EQ(payload.ReleaseDragObjectDescriptor(), nullptr);
}

TEST(DD_DragObject, DestructionDeletesDataThenDescriptorThenNativeObject)
{
    std::vector<std::string> record;
    int conversions = 0;
    {
        DD_DragObject payload(new FakeNativeDrag(record, conversions), new RecordedDescriptor(record));
        // Decodes the data so that there is something to delete; decoding happens on request, not
        // when the payload is built.
        payload.GetDragDataObject();
    }
    EXPECT_EQ(record, (std::vector<std::string>{"data", "descriptor", "native"}));
}

TEST(DD_DragObject, AfterBothReleasesOnlyTheNativeObjectIsDeleted)
{
    std::vector<std::string> record;
    int conversions = 0;
    // Declared outside the block so that the released objects are still alive when the record is
    // checked, and after the record so that they are destroyed before it.
    std::unique_ptr<CPersistentObjBase> data;
    std::unique_ptr<DD_DragObjectDescriptor> descriptor;
    {
        DD_DragObject payload(new FakeNativeDrag(record, conversions), new RecordedDescriptor(record));
        data.reset(payload.ReleaseDragDataObject());
        descriptor.reset(payload.ReleaseDragObjectDescriptor());
    }
    EXPECT_EQ(record, (std::vector<std::string>{"native"}));
}

TEST(DD_DragObject, BuiltFromObjectsKeepsThemAndTheGivenVersion)
{
    auto* data = new DD_DragOffset();
    auto* descriptor = new DD_DragObjectDescriptor();
    // Without a native object there is nothing to decode, and the payload returns the very
    // pointers it was given. Version 0 is kept as it is and not replaced by the current data
    // version.
    DD_DragObject payload(data, descriptor, 0);
    EXPECT_EQ(payload.GetDragDataObject(), data);
    EXPECT_EQ(payload.GetDragObjectDescriptor(), descriptor);
    EXPECT_EQ(payload.GetDataVersion(), 0);
}

} // namespace
