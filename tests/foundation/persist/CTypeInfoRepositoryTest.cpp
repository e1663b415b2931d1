/*
 * Checks how persistent classes are tied to 16-bit type ids and how an id stands in a stream. The
 * fixture registers the test classes once for the suite, then one more class under an id already
 * taken. The tests mark or store objects through a CPersistentStore over a DB_MemFile, compare the
 * bytes, and rewind the stream where they read an id back.
 */
#include "foundation/persist/CTypeInfoRepository.h"

#include "PersistTestBytes.h"
#include "PersistTestTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Claims the id of TestLeaf: the first registration of an id must stay.
class TestLateComer : public TestLeaf
{
};

} // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// that encloses its template.
template <> inline constexpr std::uint16_t DB_TypeId<TestLateComer> = DB_TypeId<TestLeaf>;

namespace {

class TypeRegistry : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterPersistTestTypes();
        // Must come after RegisterPersistTestTypes, so that 0xF001 already belongs to TestLeaf.
        // Being static, it outlives this function.
        static CPersistentType<TestLateComer> const s_lateComerType("TestLeaf");
    }
};

TEST_F(TypeRegistry, FoundationRegistersMemoryStreamsUnderSixHundred)
{
    std::uint16_t id = 0;
    ASSERT_TRUE(CTypeInfoRepository::GetTypeId(typeid(DB_MemFile), id));
    EXPECT_EQ(id, 600);
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    DB_MemFile const memFile;
    EXPECT_TRUE(CTypeInfoRepository::MarkInstance(store, &memFile));
    // 600 is 0x0258, written low byte first.
    EXPECT_EQ(ContentOf(stream), (Bytes{0x58, 0x02}));
}

TEST_F(TypeRegistry, TheDynamicClassDecidesTheId)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    TestNode const node;
    CPersistentObjBase const& asBase = node;
    EXPECT_TRUE(CTypeInfoRepository::MarkInstance(store, &asBase));
    TestUnregistered const unregistered;
    EXPECT_FALSE(CTypeInfoRepository::MarkInstance(store, &unregistered));
    EXPECT_EQ(ContentOf(stream), (Bytes{0x02, 0xF0})); // nothing for the unregistered class

    TestLeaf leaf;
    TestNode other;
    stream.Reset();
    EXPECT_FALSE(CTypeInfoRepository::VerifyInstance(store, &leaf)); // the stored id is TestNode's
    // The failed check has read the id too, so the stream needs another rewind.
    stream.Reset();
    EXPECT_TRUE(CTypeInfoRepository::VerifyInstance(store, &other));
}

TEST_F(TypeRegistry, FirstRegistrationOfAnIdStays)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    TestLateComer const lateComer;
    store.StoreObject(&lateComer); // the late class is known, under the id it claimed
    // Id 0xF001, then four bytes for the value 0 and four for the length of the empty name.
    EXPECT_EQ(ContentOf(stream), (Bytes{0x01, 0xF0, 0, 0, 0, 0, 0, 0, 0, 0}));
    stream.Reset();
    std::unique_ptr<CPersistentObjBase> loaded(store.LoadDynamic());
    CPersistentObjBase const& made = *loaded;
    EXPECT_EQ(typeid(made), typeid(TestLeaf)); // but the id still makes the first class
}

} // namespace
