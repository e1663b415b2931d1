/*
 * Checks the byte layout the store writes and that reading gives the values back. Most tests write
 * through the fixture's store, compare the stream with literal bytes, then rewind it and read with
 * a fresh store, so that nothing but the bytes connects the two sides. Shared objects go through a
 * table kept by the store: a first meeting writes the object, a later one only its index, and a
 * reader must number objects in the same order. Older string formats and streams that need
 * particular bytes are filled in by hand.
 */
#include "foundation/persist/CPersistentStore.h"

#include "PersistTestBytes.h"
#include "PersistTestTypes.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PersistentStore : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterPersistTestTypes(); }

    // Declared before the store, which is built on it; members are constructed in this order and
    // destroyed in reverse.
    DB_MemFile m_stream;
    CPersistentStore m_store{m_stream, true};

    // Starts reading the stream from its first byte with a fresh store of the given version.
    std::unique_ptr<CPersistentStore> Reader(int version = CPersistentStore::kCurrentFileVersion)
    {
        // Goes back to the start but keeps the contents. Readers share this one stream and its
        // position, so making a new one also moves any reader still in use.
        m_stream.Reset();
        auto reader = std::make_unique<CPersistentStore>(m_stream, true);
        // Set before the reader is handed out, because the version decides how strings are
        // decoded.
        reader->SetFileVersion(version);
        return reader;
    }
};

TEST_F(PersistentStore, NumbersAreLittleEndianWithTheirOwnWidth)
{
    // The explicit types choose the overload and with it the width: 4 + 8 + 2 + 4 + 1 + 1 + 8
    // bytes, 28 in all. There is no padding between values and no type mark, so the reads must
    // name the same types in the same order.
    m_store << std::int32_t{1} << 1.0 << std::int16_t{-2} << 1.5f << true << static_cast<unsigned char>(0xAB)
            << 0x0102030405060708LL;
    Bytes const expected = {0x01, 0x00, 0x00, 0x00,                         // int32 1
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // double 1.0
                            0xFE, 0xFF,                                     // int16 -2
                            0x00, 0x00, 0xC0, 0x3F,                         // float 1.5
                            0x01,                                           // true
                            0xAB,                                           // byte
                            0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(ContentOf(m_stream), expected);

    auto reader = Reader();
    std::int32_t i = 0;
    double d = 0;
    std::int16_t s = 0;
    float f = 0;
    bool b = false;
    unsigned char c = 0;
    long long ll = 0;
    *reader >> i >> d >> s >> f >> b >> c >> ll;
    EXPECT_EQ(i, 1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 0xAB);
    EXPECT_EQ(ll, 0x0102030405060708LL);
}

TEST_F(PersistentStore, AnyNonZeroByteReadsAsTrue)
{
    Fill(m_stream, {0x00, 0x02, 0xFF});
    // Each value starts as the opposite of what is expected, so a read that left it alone would be
    // noticed.
    bool values[3] = {true, false, false};
    *Reader() >> values[0] >> values[1] >> values[2];
    EXPECT_FALSE(values[0]);
    EXPECT_TRUE(values[1]);
    EXPECT_TRUE(values[2]);
}

TEST_F(PersistentStore, StringsAreACountOfUnitsAndTheUnits)
{
    // The count is in 16-bit units, not characters or bytes. U+1F600 is one character but is
    // stored as the units D83D and DE00, so its count is 2 and its text takes 4 bytes.
    m_store << UT_String() << UT_String("abc") << UT_String(u"\U0001F600");
    Bytes const expected = {0x00, 0x00, 0x00, 0x00,                                     // empty
                            0x03, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00, // "abc"
                            0x02, 0x00, 0x00, 0x00, 0x3D, 0xD8, 0x00, 0xDE};            // a surrogate pair
    EXPECT_EQ(ContentOf(m_stream), expected);

    // Filled beforehand because a count of zero must clear the target, not merely skip it.
    UT_String empty("not empty"), abc, emoji;
    *Reader() >> empty >> abc >> emoji;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(abc, UT_String("abc"));
    EXPECT_EQ(emoji, UT_String(u"\U0001F600"));
}

struct ByteStringCase
{
    int version;
    Bytes stored;
    std::u16string expected;
};

// Combines the stream and reader of the fixture with a table of parameters, which TEST_P needs.
class OldStrings : public PersistentStore, public ::testing::WithParamInterface<ByteStringCase>
{
};

TEST_P(OldStrings, OldVersionsReadEightBitText)
{
    Fill(m_stream, GetParam().stored);
    UT_String text("was here");
    *Reader(GetParam().version) >> text;
    EXPECT_EQ(text, UT_String(GetParam().expected));
    // The reader has to consume every stored byte, including those after an embedded zero that do
    // not reach the text; otherwise whatever follows would be read from the wrong place.
    EXPECT_EQ(m_stream.GetPos(), m_stream.GetLength());
}

// The count is in bytes here: C3 A9 41 is a count of 3 but only two characters. The encoding does
// not change once and for good, since version 31 reads UTF-8 while both 30 and 40 read Mac Roman.
// In the row with the embedded zero, four bytes are consumed but only "A" is kept.
INSTANTIATE_TEST_SUITE_P(
    Versions, OldStrings,
    ::testing::Values(ByteStringCase{31, {0x03, 0x00, 0x00, 0x00, 0xC3, 0xA9, 0x41}, u"\u00E9A"}, // UTF-8
                      ByteStringCase{30, {0x01, 0x00, 0x00, 0x00, 0x8E}, u"\u00E9"},              // Mac Roman
                      ByteStringCase{40, {0x02, 0x00, 0x00, 0x00, 0xA5, 0x41}, u"\u2022A"},       // Mac Roman
                      ByteStringCase{31, {0x04, 0x00, 0x00, 0x00, 0x41, 0x00, 0x42, 0x43}, u"A"}, // cut at zero
                      ByteStringCase{30, {0x00, 0x00, 0x00, 0x00}, u""}));

TEST_F(PersistentStore, NullTerminatedTextsAndRawBuffers)
{
    // Neither form writes a count. The text is ended by its zero byte, and the raw buffer has no
    // end mark, so a reader must already know its size.
    m_store.WriteStringNull("sig");
    unsigned char const raw[] = {9, 8, 7};
    m_store.StoreBuffer(raw, sizeof raw);
    EXPECT_EQ(ContentOf(m_stream), (Bytes{'s', 'i', 'g', 0, 9, 8, 7}));

    auto reader = Reader();
    EXPECT_EQ(reader->ReadStringNull(), "sig");
    unsigned char back[3] = {};
    reader->LoadBuffer(back, sizeof back);
    EXPECT_EQ(Bytes(back, back + 3), (Bytes{9, 8, 7}));

    // Exactly as long as "sig" without its zero, so the terminator would be the fourth byte. The
    // read gives up after three and leaves the stream there.
    char buffer[3];
    auto bounded = Reader();
    EXPECT_FALSE(bounded->ReadStringNull(buffer, 3)); // no zero within 3 bytes
    EXPECT_EQ(m_stream.GetPos(), 3u);
}

TEST_F(PersistentStore, NestedContainersKeepTheirShape)
{
    std::vector<std::vector<std::int32_t>> const nested = {{1, 2}, {}};
    // Listed with 7 first, but the map iterates in key order, so -1 comes first in the stream. The
    // same contents therefore give the same bytes however the map was filled.
    std::map<std::int32_t, UT_String> const labels = {{7, UT_String("x")}, {-1, UT_String()}};
    m_store << nested << labels;
    Bytes const expected = {0x02, 0x00, 0x00, 0x00,                         // outer count
                            0x02, 0x00, 0x00, 0x00,                         // first inner count
                            0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, // 1, 2
                            0x00, 0x00, 0x00, 0x00,                         // second inner: empty
                            0x02, 0x00, 0x00, 0x00,                         // map count
                            0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, // -1 -> ""
                            0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x78, 0x00};
    EXPECT_EQ(ContentOf(m_stream), expected);

    std::vector<std::vector<std::int32_t>> nestedBack;
    std::map<std::int32_t, UT_String> labelsBack;
    *Reader() >> nestedBack >> labelsBack;
    EXPECT_EQ(nestedBack, nested);
    EXPECT_EQ(labelsBack, labels);
}

TEST_F(PersistentStore, VectorsAreResizedAndListsAppended)
{
    m_store << std::vector<std::int32_t>{1, 2, 3, 4, 5} << std::list<std::int32_t>{8, 9};
    // Longer than the stored vector, so reading must shrink it from 8 elements to 5 and replace
    // the old values. The list is treated differently: its own three elements stay and the stored
    // two follow them.
    std::vector<std::int32_t> vector(8, 42);
    std::list<std::int32_t> list = {1, 2, 3};
    *Reader() >> vector >> list;
    EXPECT_EQ(vector, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list, (std::list<std::int32_t>{1, 2, 3, 8, 9}));
}

TEST_F(PersistentStore, SharedObjectIsWrittenOnceThenByIndex)
{
    UT_SharedPtr<TestLeaf> const leaf(new TestLeaf(5, UT_String("a")));
    // The first write takes 14 bytes, each later one 6: a marker of 0 and the table index.
    // Numbering starts at 1.
    m_store << leaf << leaf << leaf;
    Bytes const expected = {0x01, 0x00,                                     // new object
                            0x01, 0xF0,                                     // its type id
                            0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // body: 5, "a"
                            0x61, 0x00,                                     //
                            0x00, 0x00, 0x01, 0x00, 0x00, 0x00,             // back-reference to index 1
                            0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(ContentOf(m_stream), expected);

    UT_SharedPtr<TestLeaf> first, second, third;
    {
        // The block ends the reader, and with it its table, before the references are counted. The
        // three left are the three pointers.
        auto reader = Reader();
        *reader >> first >> second >> third;
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_value, 5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    EXPECT_EQ(first->GetRefCount(), 3); // the reader let go of it
}

TEST_F(PersistentStore, NullAndUnknownBackReferencesReadAsNull)
{
    m_store << UT_SharedPtr<TestLeaf>();
    EXPECT_EQ(ContentOf(m_stream), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    // The stream now holds index 0, which means null, followed by index 9, which no entry of the
    // reader's table answers. A dangling index gives null here, not an exception.
    Fill(m_stream, {0x00, 0x00, 0x09, 0x00, 0x00, 0x00});
    // Both start non-null, so null has to be assigned for the checks to pass.
    UT_SharedPtr<TestLeaf> null(new TestLeaf), pastTheEnd(new TestLeaf);
    *Reader() >> null >> pastTheEnd;
    EXPECT_FALSE(null);
    EXPECT_FALSE(pastTheEnd);
}

TEST_F(PersistentStore, SharedObjectsInsideABodyAreNumberedFirst)
{
    auto node = std::make_unique<TestNode>();
    UT_SharedPtr<TestLeaf> const leaf(new TestLeaf(1, UT_String("leaf")));
    node->m_leaves = {leaf};
    // The node goes in through the table too: its leaf gets index 1, the node itself index 2.
    m_store.StoreRegisteredObj(node.get());
    // Leaf and node are both known by now, so this line and the next write only references, to 1
    // and to 2.
    m_store << leaf;
    m_store.StoreRegisteredObj(node.get());
    unsigned index = 0;
    ASSERT_TRUE(m_store.GetRegisterObjList().GetRegisteredIdStore(leaf.Get(), index));
    // An object enters the table only after its body is written, so what it contains is numbered
    // before it. The reader must do the same; if it numbered the node on meeting it, index 1 would
    // lead to the node and the leaf reference would go wrong.
    EXPECT_EQ(index, 1u);
    ASSERT_TRUE(m_store.GetRegisterObjList().GetRegisteredIdStore(node.get(), index));
    EXPECT_EQ(index, 2u);

    auto reader = Reader();
    std::unique_ptr<CPersistentObjBase> loaded(reader->LoadRegisteredObj());
    UT_SharedPtr<TestLeaf> leafBack;
    *reader >> leafBack;
    auto* nodeBack = dynamic_cast<TestNode*>(loaded.get());
    ASSERT_NE(nodeBack, nullptr);
    ASSERT_EQ(nodeBack->m_leaves.size(), 1u);
    EXPECT_EQ(nodeBack->m_leaves[0], leafBack);
    // The reference returns the same pointer again, not a second object. It is only compared,
    // because the unique_ptr above already owns it.
    EXPECT_EQ(reader->LoadRegisteredObj(), loaded.get());
}

TEST_F(PersistentStore, StoringAnUnregisteredClassThrowsAndWritesNothing)
{
    TestUnregistered object;
    // The missing type id has to be found out before the first byte goes out. Otherwise the stream
    // would keep a half-written object, which the length check below would show.
    EXPECT_THROW(m_store.StoreObject(&object), DB_Exception);
    EXPECT_THROW(m_store.StoreObject(nullptr), DB_Exception);
    EXPECT_EQ(m_stream.GetLength(), 0u);
}

TEST_F(PersistentStore, LoadObjectChecksTheStoredId)
{
    TestLeaf const leaf(3, UT_String("z"));
    leaf.StoreObject(m_store);
    TestLeaf back;
    // Loads into an existing object: the stored type id is read first and compared with the
    // object's own, then the body follows.
    back.LoadObject(*Reader());
    EXPECT_EQ(back.m_value, 3);

    // Reads the same bytes from the start, but finds the id of the leaf where its own should be.
    TestNode wrongClass;
    EXPECT_THROW(wrongClass.LoadObject(*Reader()), DB_Exception);
}

TEST_F(PersistentStore, UnknownTypeIdConsumesTwelveBytesAndThrows)
{
    // Reserved ids that are never registered, and one nobody uses.
    for (std::uint16_t id : {std::uint16_t{14}, std::uint16_t{204}, std::uint16_t{102}, std::uint16_t{0xF0FF}}) {
        // The id is stored low byte first: 204 becomes CC 00, and 0xF0FF becomes FF F0.
        Bytes bytes = {static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
        // Padded to 20 bytes so that stopping at 12, the two of the id and ten more, differs from
        // running to the end.
        bytes.resize(20, 0);
        DB_MemFile input;
        Fill(input, bytes);
        CPersistentStore reader(input, true);
        EXPECT_THROW(reader.LoadDynamic(), DB_Exception) << id;
        EXPECT_EQ(input.GetPos(), 12u) << id;
    }
}

TEST_F(PersistentStore, MemoryStreamTravelsAsTypedObject)
{
    // Type id 0x0258, length 3, then the three bytes of content.
    Fill(m_stream, {0x58, 0x02, 0x03, 0x00, 0x00, 0x00, 0x0A, 0x0B, 0x0C});
    // The reader is a temporary and is gone after this line, so the loaded object must not depend
    // on it.
    std::unique_ptr<CPersistentObjBase> loaded(Reader()->LoadDynamic());
    auto* memFile = dynamic_cast<DB_MemFile*>(loaded.get());
    ASSERT_NE(memFile, nullptr);
    EXPECT_EQ(ContentOf(*memFile), (Bytes{0x0A, 0x0B, 0x0C}));
    // The position is at the start, not behind the bytes just loaded, so the content can be read
    // at once. The capacity is exactly the stored length.
    EXPECT_EQ(memFile->GetPos(), 0u);
    EXPECT_EQ(memFile->GetCapacity(), 3u);
}

TEST_F(PersistentStore, EmptyMemoryStreamIsFourZeroBytes)
{
    DB_MemFile empty;
    // Writes the body alone, which for an empty stream is just its length. The type id belongs to
    // storing it as an object.
    empty.Store(m_store);
    EXPECT_EQ(ContentOf(m_stream), (Bytes{0, 0, 0, 0}));
    DB_MemFile back;
    // Given content first, so that loading an empty stream has to drop it, buffer included.
    Fill(back, {1, 2});
    back.Load(*Reader());
    EXPECT_EQ(back.GetLength(), 0u);
    EXPECT_EQ(back.GetBuffer(), nullptr);
}

TEST_F(PersistentStore, NestedStoreNumbersItsSharedObjectsOnItsOwn)
{
    UT_SharedPtr<TestLeaf> const leaf(new TestLeaf(1, UT_String()));
    // Set on the outer store only; the nested one is expected to take it over.
    m_store.SetFileVersion(52);
    m_store << leaf;
    {
        // Shares the stream of the outer store but starts an empty table of its own, which lasts
        // as long as this block.
        CPersistentStore nested(m_store);
        EXPECT_EQ(nested.GetFileVersion(), 52);
        EXPECT_TRUE(nested.IsStream1File());
        nested << leaf; // new in the nested table: written in full again
    }
    m_store << leaf; // known to the outer table
    // In full the leaf takes 12 bytes: marker 2, type id 2, value 4 and the count of its empty
    // name 4. That happens twice, and the last write is a reference of 6.
    EXPECT_EQ(m_stream.GetLength(), 12u + 12u + 6u);

    auto reader = Reader(52);
    UT_SharedPtr<TestLeaf> outer, inner, again;
    *reader >> outer;
    {
        // Reading has to nest at the same place as writing did. Otherwise the second leaf would
        // take index 2 in the outer table, and the numbering of both sides would drift apart.
        CPersistentStore nested(*reader);
        nested >> inner;
    }
    *reader >> again;
    // The leaf was written in full twice, so one original comes back as two separate objects;
    // sharing is kept only within one table.
    EXPECT_NE(outer, inner);
    EXPECT_EQ(outer, again);
}

TEST_F(PersistentStore, RewindStartsTheSharedTableAgain)
{
    UT_SharedPtr<TestLeaf> const leaf(new TestLeaf(1, UT_String()));
    m_store << leaf;
    // Forgets which objects were written. Without this the second write would be a reference and
    // the length 18 instead of 24.
    m_store.Rewind();
    m_store << leaf;
    EXPECT_EQ(m_stream.GetLength(), 24u); // written in full twice
}

TEST_F(PersistentStore, CopyObjectMakesADeepCopy)
{
    TestNode source;
    source.m_id = 9;
    source.m_leaves = {UT_SharedPtr<TestLeaf>(new TestLeaf(2, UT_String("l")))};
    source.m_children.push_back(new TestLeaf(3, UT_String("child")));
    // Filled in by the call with a newly made object, which the test has to take over and free.
    TestNode* copy = nullptr;
    DB_CopyObject(&source, copy, nullptr);
    std::unique_ptr<TestNode> owned(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_id, 9);
    ASSERT_EQ(copy->m_leaves.size(), 1u);
    // The copy has its own leaf with equal contents; sharing the pointer would let a change to one
    // node show up in the other.
    EXPECT_NE(copy->m_leaves[0], source.m_leaves[0]);
    EXPECT_EQ(copy->m_leaves[0]->m_name, UT_String("l"));
    ASSERT_EQ(copy->m_children.size(), 1u);
    // The children are held by base pointer, so the cast also checks that the copy kept the class
    // of the child.
    EXPECT_EQ(dynamic_cast<TestLeaf*>(copy->m_children[0])->m_value, 3);
}

} // namespace
