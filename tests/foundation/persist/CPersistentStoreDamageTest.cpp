// Damaged streams: stored counts, lengths, indices and nesting that do not fit the data.

#include "foundation/persist/CPersistentStore.h"

#include "PersistTestBytes.h"
#include "PersistTestTypes.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class DamagedStream : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. Reading typed objects looks classes up by
    // their stored id, so the test types have to be registered before any stream is read.
    static void SetUpTestSuite() { RegisterPersistTestTypes(); }
};

// One damaged input and the read that has to refuse it. The version belongs to the case because it
// decides how strings are laid out.
struct CountCase
{
    char const* name;
    int version;
    Bytes bytes;
    std::function<void(CPersistentStore&)> read;
};

// A count larger than the bytes left is refused before anything is allocated for it: the error is the store's own
// (unexpected data), not the stream's end of data, which would only come after allocating.
TEST_F(DamagedStream, LoadRejectsCountLargerThanStream)
{
    Bytes const huge = {0xFF, 0xFF, 0xFF, 0xFF};
    // Beside the huge counts, two rows sit just past the limit. Two string units need 4 bytes
    // where 2 are left, and five 32-bit integers need 20 where 16 are left. A check that compared
    // the count with the bytes left, ignoring the element size, would let both through. The memory
    // stream row begins with its type id, 0x0258 in little-endian order, so its length is the
    // damaged value.
    CountCase const cases[] = {
        {"string", 53, Concat({huge, Bytes(10, 'a')}),
         [](CPersistentStore& s) {
             UT_String v;
             s >> v;
         }},
        {"string of exactly one unit too many",
         53,
         {0x02, 0x00, 0x00, 0x00, 0x41, 0x00},
         [](CPersistentStore& s) {
             UT_String v;
             s >> v;
         }},
        {"byte string", 31, Concat({huge, Bytes(10, 'a')}),
         [](CPersistentStore& s) {
             UT_String v;
             s >> v;
         }},
        {"vector", 53, Concat({huge, Bytes(16, 0)}),
         [](CPersistentStore& s) {
             std::vector<std::int32_t> v;
             s >> v;
         }},
        {"vector of five ints in sixteen bytes", 53, Concat({{0x05, 0x00, 0x00, 0x00}, Bytes(16, 0)}),
         [](CPersistentStore& s) {
             std::vector<std::int32_t> v;
             s >> v;
         }},
        {"vector of strings", 53, Concat({huge, Bytes(16, 0)}),
         [](CPersistentStore& s) {
             std::vector<UT_String> v;
             s >> v;
         }},
        {"list", 53, Concat({huge, Bytes(16, 0)}),
         [](CPersistentStore& s) {
             std::list<double> v;
             s >> v;
         }},
        {"map", 53, Concat({huge, Bytes(16, 0)}),
         [](CPersistentStore& s) {
             std::map<std::int32_t, UT_String> v;
             s >> v;
         }},
        {"typed objects", 53, Concat({huge, Bytes(16, 0)}),
         [](CPersistentStore& s) {
             std::vector<TestNode*> v;
             DB_LoadDynamicVector(s, v);
         }},
        {"memory stream", 53, Concat({{0x58, 0x02}, huge, Bytes(16, 0)}),
         [](CPersistentStore& s) { std::unique_ptr<CPersistentObjBase>(s.LoadDynamic()); }},
        {"alias record",
         53,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00},
         [](CPersistentStore& s) {
             PL_FileSpec::SavableID v;
             s >> v;
         }},
    };
    for (CountCase const& c : cases) {
        DB_MemFile stream;
        Fill(stream, c.bytes);
        CPersistentStore store(stream, true);
        // Must come before the read, since the version 31 row is meant to take the path for
        // eight-bit strings.
        store.SetFileVersion(c.version);
        // A plain try block is used because the message has to be compared, not only the type:
        // running out of data would also end in an error, but the wrong one.
        try {
            c.read(store);
            ADD_FAILURE() << c.name << ": no error";
        } catch (DB_Exception const& error) {
            EXPECT_EQ(error.GetMessage(), store.UnexpectedDataMessage()) << c.name;
        }
    }
}

// A chain of TestNodes, each holding the next as its one child.
Bytes NestedNodes(int depth)
{
    Bytes bytes;
    for (int level = 1; level <= depth; ++level) {
        bytes.insert(bytes.end(), {0x02, 0xF0});     // type id
        // 4 + 8 + 12 zero bytes stand for the fields before the children. With the type id and the
        // child count, a level takes 30 bytes.
        bytes.insert(bytes.end(), 4 + 8 + 4 * 3, 0); // id, ratio, three empty containers
        // The child count is 1 on every level but the last, which closes the chain with 0. For
        // depth 2 the counts are 1, then 0.
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(level < depth ? 1 : 0), 0, 0, 0});
    }
    return bytes;
}

TEST_F(DamagedStream, NestingIsBoundedOnReading)
{
    // Tries the limit itself, one level more, and a chain so deep that following it by recursion
    // without a bound could exhaust the stack. That last input is 3,000,000 bytes long and
    // otherwise well formed, so nothing but the depth can be the reason for refusing it.
    for (int depth : {CPersistentStore::s_maxObjectDepth, CPersistentStore::s_maxObjectDepth + 1, 100000}) {
        DB_MemFile stream;
        Fill(stream, NestedNodes(depth));
        CPersistentStore store(stream, true);
        if (depth <= CPersistentStore::s_maxObjectDepth)
            EXPECT_NO_THROW(std::unique_ptr<CPersistentObjBase>(store.LoadDynamic())) << depth;
        else
            EXPECT_THROW(std::unique_ptr<CPersistentObjBase>(store.LoadDynamic()), DB_Exception) << depth;
    }
}

TEST_F(DamagedStream, ObjectsThatReachThemselvesThrowInsteadOfOverflowingTheStack)
{
    TestNode node;
    // The node is its own child, so storing it would descend without end; the depth limit has to
    // apply to writing as well.
    node.m_children.push_back(&node);
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    EXPECT_THROW(store.StoreObject(&node), DB_Exception);
    // Takes the node out of its own list before its destructor runs, so that the destructor does
    // not meet a pointer back to the object being destroyed.
    node.m_children.clear();
}

// A map that gives one key twice drops the first shared object; a later back-reference still names it.
TEST_F(DamagedStream, BackReferenceToAnObjectItsFirstHolderDroppedStaysValid)
{
    // Marker 1 for a new object, type id 0xF001, the value 10 and an empty name: 12 bytes. The
    // second leaf differs only in its value, 20.
    Bytes const leaf10 = {0x01, 0x00, 0x01, 0xF0, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes const leaf20 = {0x01, 0x00, 0x01, 0xF0, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes const key1 = {0x01, 0x00, 0x00, 0x00};
    Bytes const key2 = {0x02, 0x00, 0x00, 0x00};
    DB_MemFile stream;
    // Type id 0xF003 and three entries. Key 1 gets the first leaf, table index 1; key 1 comes
    // again with the second leaf, index 2; key 2 refers back to index 1. By then the map has let
    // go of the first leaf, so the table must have kept it alive.
    Fill(stream, Concat({{0x03, 0xF0, 0x03, 0x00, 0x00, 0x00},
                         key1,
                         leaf10,
                         key1,
                         leaf20,
                         key2,
                         {0x00, 0x00, 0x01, 0x00, 0x00, 0x00}}));
    // Declared outside the block so that the map outlives the store. The count of references below
    // is only meaningful once the store and its table are gone.
    std::unique_ptr<CPersistentObjBase> loaded;
    {
        CPersistentStore store(stream, true);
        loaded.reset(store.LoadDynamic());
    }
    auto const* map = dynamic_cast<TestLeafMap*>(loaded.get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->m_leaves.size(), 2u);
    // The later entry for a repeated key wins.
    EXPECT_EQ(map->m_leaves.at(1)->m_value, 20);
    ASSERT_TRUE(map->m_leaves.at(2));
    EXPECT_EQ(map->m_leaves.at(2)->m_value, 10);
    // Only the map still holds the leaf; a higher count would mean that the table had leaked its
    // reference.
    EXPECT_EQ(map->m_leaves.at(2)->GetRefCount(), 1);
}

TEST_F(DamagedStream, BackReferenceToAnotherKindOfEntryThrows)
{
    int path = 0; // something other than a persistent object sharing the table, as stroke paths do
    DB_MemFile stream;
    // Marker 0 and index 1: a reference back to the first table entry, which the test fills by
    // hand.
    Fill(stream, {0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    CPersistentStore store(stream, true);
    EXPECT_EQ(store.GetRegisterObjList().RegisterLoad(&path), 1u);
    EXPECT_EQ(store.GetRegisterObjList().GetRegisteredObj<int>(1), &path);
    // The table remembers what kind of entry it holds, so asking for another kind gives null
    // instead of a pointer of the wrong type.
    EXPECT_EQ(store.GetRegisterObjList().GetRegisteredObj<TestLeaf>(1), nullptr);
    EXPECT_THROW(store.LoadRegisteredObj(), DB_Exception);
}

TEST_F(DamagedStream, SharedObjectOfAnotherClassReadsAsNull)
{
    DB_MemFile stream;
    // The first eight bytes are a complete new object: marker, type id 0x0258 and length 0. The
    // six after them refer back to it as index 1.
    Fill(stream, {0x01, 0x00, 0x58, 0x02, 0x00, 0x00, 0x00, 0x00, // a memory stream where a leaf should be
                  0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    CPersistentStore store(stream, true);
    // Starts non-null so that the check below can tell an assigned null from a pointer left alone.
    UT_SharedPtr<TestLeaf> leaf(new TestLeaf);
    UT_SharedPtr<DB_MemFile> memFile;
    // The mismatched object is still read to its end and entered in the table. Otherwise the
    // second read would start in the wrong place or find no entry 1.
    store >> leaf >> memFile;
    EXPECT_FALSE(leaf);
    EXPECT_TRUE(memFile); // a later reference of the right class still finds it
}

TEST(RegisterObjList, IndicesFollowRegistrationOnBothSides)
{
    DB_RegisterObjList list;
    TestLeaf a, b;
    // The same object seen through its base class; the lookup below must recognise it and give
    // index 1.
    CPersistentObjBase const* asBase = &a;
    EXPECT_EQ(list.RegisterStore(&a), 1u);
    EXPECT_EQ(list.RegisterStore(&b), 2u);
    EXPECT_EQ(list.RegisterStore(asBase), 2u); // known: the count less one, not its index
    unsigned index = 0;
    EXPECT_TRUE(list.GetRegisteredIdStore(asBase, index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(list.IsRegistered(&b));

    // Loading has its own numbering, which starts at 1 although the storing side is already in
    // use.
    EXPECT_EQ(list.RegisterLoad(&a), 1u);
    // On this side a repeat gets a new index, while the lookup by object still gives the first.
    EXPECT_EQ(list.RegisterLoad(&a), 2u);
    EXPECT_TRUE(list.GetRegisteredIdLoad(&a, index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(list.ReplaceRegisteredObject(2u, &b));
    // Only two entries exist, so replacing index 3 is refused and the table does not grow.
    EXPECT_FALSE(list.ReplaceRegisteredObject(3u, &b));
    EXPECT_EQ(list.GetRegisteredObj(2), static_cast<CPersistentObjBase*>(&b));
    EXPECT_EQ(list.GetRegisteredObj(3), nullptr);

    list.Clear();
    EXPECT_FALSE(list.IsRegistered(&a));
    // Null counts as registered even in an empty table.
    EXPECT_TRUE(list.IsRegistered(static_cast<TestLeaf*>(nullptr)));
    EXPECT_EQ(list.GetRegisteredObj(1), nullptr);
}

} // namespace
