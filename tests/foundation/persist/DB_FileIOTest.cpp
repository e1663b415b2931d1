/*
 * Tests the file layer from header bytes up to whole object trees on disk. Header builds expected
 * headers by hand, and these are compared with what DB_FileIO writes or fed to its parser. The
 * DataFiles fixture gives each test its own temporary folder, a sample tree to store and a
 * matching check for the loaded copy. On that base the tests round-trip files, damage them byte by
 * byte, and provoke open, read and write failures. The last tests cover how file references and
 * relative paths are laid out in a stream.
 */
#include "foundation/persist/DB_FileIO.h"

#include "PersistTestBytes.h"
#include "PersistTestTypes.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/streams/DB_File.h"
#include "foundation/strings/UT_LoadString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Lays out a header: signature and zero byte, version text and zero byte, the type as four bytes
// with the lowest first, then the system byte. For "53" that is 25 + 3 + 4 + 1 = 33 bytes. A
// negative systemByte leaves the last one out, which gives 32.
Bytes Header(std::string const& version, std::int32_t type, int systemByte)
{
    std::string const signature = "QuenDalaTechnologiesInc ";
    Bytes bytes(signature.begin(), signature.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), version.begin(), version.end());
    bytes.push_back(0);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(type) >> shift));
    if (systemByte >= 0)
        bytes.push_back(static_cast<std::uint8_t>(systemByte));
    return bytes;
}

// The length must not exceed the size of bytes, or the end iterator runs past the data.
Bytes Prefix(Bytes const& bytes, std::size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

TEST(FileHeader, VersionFiftyThreeProjectHeaderIsThirtyThreeBytes)
{
    DB_MemFile stream;
    CPersistentStore store(stream, false);
    DB_FileIO::WriteHeader(store, DB_FileIO::eProjectFile);
    // Written out in full instead of through Header, so a mistake in that helper cannot hide one
    // in WriteHeader. No version was set on the store, so this also fixes 53 as the default.
    Bytes const expected = {'Q', 'u', 'e', 'n', 'D', 'a', 'l', 'a',  'T', 'e', 'c',  'h',  'n',  'o',  'l',  'o', 'g',
                            'i', 'e', 's', 'I', 'n', 'c', ' ', 0x00, '5', '3', 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(ContentOf(stream), expected);

    DB_MemFile drawing;
    CPersistentStore drawingStore(drawing, false);
    drawingStore.SetFileVersion(52);
    DB_FileIO::WriteHeader(drawingStore, DB_FileIO::eVectorDrawingFile);
    EXPECT_EQ(ContentOf(drawing), Header("52", 1, 1));
}

struct HeaderCase
{
    char const* name;
    Bytes header;
    DB_FileIO::FileType expectedType;
    bool accepted;
    int version;        // file version after reading, when accepted
    bool isMac;         // system flag, when accepted
    std::uint32_t used; // bytes the header takes, when accepted
};

// Runs one HeaderCase per test. For a rejected case only the exception is checked, so its last
// three fields are mere fillers.
class ParseHeader : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(ParseHeader, AcceptsOnlyOurSignatureTypeAndVersions)
{
    HeaderCase const& c = GetParam();
    DB_MemFile stream;
    // The extra byte shows whether the parser stops in time: if it took a system byte for version
    // 31, it would swallow 0xEE and end at 33 instead of 32.
    Fill(stream, Concat({c.header, Bytes{0xEE}})); // a body byte follows
    CPersistentStore store(stream, false);
    if (!c.accepted) {
        EXPECT_THROW(DB_FileIO::ParseHeader(store, c.expectedType), DB_Exception);
        return;
    }
    DB_FileIO::ParseHeader(store, c.expectedType);
    EXPECT_EQ(store.GetFileVersion(), c.version);
    EXPECT_EQ(store.IsSystemMac(), c.isMac);
    EXPECT_EQ(stream.GetPos(), c.used);
}

// Versions 30 and 31 carry no system byte and count as Mac. "0053" reads as 53 and takes two bytes
// more, hence 35. VersionTextWithoutEnd keeps the 25 signature bytes and then never ends the
// version text; Truncated stops after two of the four type bytes. The name of each case becomes
// part of the test name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Headers, ParseHeader,
    ::testing::Values(
        HeaderCase{"Project53", Header("53", 0, 1), DB_FileIO::eProjectFile, true, 53, true, 33},
        HeaderCase{"Drawing52", Header("52", 1, 1), DB_FileIO::eVectorDrawingFile, true, 52, true, 33},
        HeaderCase{"Catalog51NotMac", Header("51", 3, 0), DB_FileIO::eTemplateCatalogFile, true, 51, false, 33},
        HeaderCase{"Version31HasNoSystemByte", Header("31", 0, -1), DB_FileIO::eProjectFile, true, 31, true, 32},
        HeaderCase{"Version30", Header("30", 1, -1), DB_FileIO::eVectorDrawingFile, true, 30, true, 32},
        HeaderCase{"WrongType", Header("52", 1, 1), DB_FileIO::eProjectFile, false, 0, false, 0},
        HeaderCase{"Version50", Header("50", 0, 1), DB_FileIO::eProjectFile, false, 0, false, 0},
        HeaderCase{"Version54", Header("54", 0, 1), DB_FileIO::eProjectFile, false, 0, false, 0},
        HeaderCase{"NoDigits", Header("x", 0, 1), DB_FileIO::eProjectFile, false, 0, false, 0},
        HeaderCase{"LeadingZeros", Header("0053", 0, 1), DB_FileIO::eProjectFile, true, 53, true, 35},
        HeaderCase{"VersionTextWithoutEnd", Concat({Prefix(Header("5", 0, 1), 25), Bytes(100, '5')}),
                   DB_FileIO::eProjectFile, false, 0, false, 0},
        HeaderCase{"OtherSignature", Concat({Bytes{'Q'}, Header("53", 0, 1)}), DB_FileIO::eProjectFile, false, 0, false,
                   0},
        HeaderCase{"SignatureWithoutEnd", Bytes(1000, 'Q'), DB_FileIO::eProjectFile, false, 0, false, 0},
        HeaderCase{"Truncated", Prefix(Header("53", 0, 1), 30), DB_FileIO::eProjectFile, false, 0, false, 0}),
    [](auto const& info) { return std::string(info.param.name); });

// Every test gets a new fixture object and with it a new, empty folder, so tests may reuse file
// names.
class DataFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterPersistTestTypes(); }

    PL_FileSpec File(char const* name) const { return PL_FileSpec(UT_String(m_folder.filePath(name))); }

    // Builds a tree with the cases that are hard to store: one leaf held twice by the root and
    // once by the child, an empty shared pointer, a name outside ASCII, and a child held by base
    // class pointer.
    static std::unique_ptr<TestNode> SampleTree()
    {
        auto root = std::make_unique<TestNode>();
        root->m_id = 1;
        root->m_ratio = 0.25;
        UT_SharedPtr<TestLeaf> const shared(new TestLeaf(7, UT_String(u"sh\u00E4red")));
        root->m_leaves = {shared, shared, UT_SharedPtr<TestLeaf>()};
        root->m_labels = {{3, UT_String("three")}};
        root->m_weights = {1.5f, -2.0f};
        auto child = std::make_unique<TestNode>();
        child->m_id = 2;
        child->m_leaves = {shared};
        // The node's destructor deletes its children, so ownership passes from the unique_ptr to
        // the vector here.
        root->m_children.push_back(child.release());
        return root;
    }

    // Checks identity as well as values: the leaf stored three times must come back as one object.
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    static void ExpectSampleTree(TestNode const& root)
    {
        EXPECT_EQ(root.m_id, 1);
        // Exact comparison is fine, since 0.25, 1.5 and -2.0 have exact binary forms.
        EXPECT_EQ(root.m_ratio, 0.25);
        ASSERT_EQ(root.m_leaves.size(), 3u);
        ASSERT_TRUE(root.m_leaves[0]);
        EXPECT_EQ(root.m_leaves[0]->m_name, UT_String(u"sh\u00E4red"));
        EXPECT_EQ(root.m_leaves[0], root.m_leaves[1]);
        EXPECT_FALSE(root.m_leaves[2]);
        EXPECT_EQ(root.m_labels.at(3), UT_String("three"));
        EXPECT_EQ(root.m_weights, (std::list<float>{1.5f, -2.0f}));
        ASSERT_EQ(root.m_children.size(), 1u);
        auto const* child = dynamic_cast<TestNode const*>(root.m_children[0]);
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->m_leaves.size(), 1u);
        EXPECT_EQ(child->m_leaves[0], root.m_leaves[0]);
    }

    // Gives an empty result when the file cannot be opened, so callers check the size before they
    // index.
    static Bytes ReadAll(PL_FileSpec const& spec)
    {
        std::ifstream in(spec.GetUTF8Path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Replaces the old content. The stream closes on return, so the bytes are in the file before a
    // caller loads it.
    static void WriteAll(PL_FileSpec const& spec, Bytes const& bytes)
    {
        std::ofstream out(spec.GetUTF8Path(), std::ios::binary);
        out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    QTemporaryDir m_folder;
};

// DataFiles already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FileVersions : public DataFiles, public ::testing::WithParamInterface<int>
{
};

TEST_P(FileVersions, TaggedFileRoundTrips)
{
    PL_FileSpec const spec = File("tree.qdd");
    auto const tree = SampleTree();
    DB_FileIO::StoreTaggedFile(spec, tree.get(), DB_FileIO::eVectorDrawingFile, nullptr, GetParam());
    Bytes const bytes = ReadAll(spec);
    Bytes const header = Header(std::to_string(GetParam()), 1, 1);
    // Guards the accesses to bytes 33 and 34 below.
    ASSERT_GE(bytes.size(), header.size() + 2);
    EXPECT_EQ(Prefix(bytes, 33), header);
    // The tag follows the 33 header bytes directly, low byte first: 0xF002 becomes 0x02, 0xF0.
    EXPECT_EQ(bytes[33], 0x02); // TestNode's type id
    EXPECT_EQ(bytes[34], 0xF0);

    TestNode loaded;
    DB_FileIO::LoadTaggedFile(spec, &loaded, DB_FileIO::eVectorDrawingFile, nullptr);
    ExpectSampleTree(loaded);
}

INSTANTIATE_TEST_SUITE_P(Written, FileVersions, ::testing::Values(52, 53));

TEST_F(DataFiles, EveryFileOperationRoundTrips)
{
    auto const tree = SampleTree();
    PL_FileSpec const project = File("p.qdp");
    DB_FileIO::StoreFile(project, tree.get(), DB_FileIO::eProjectFile, nullptr);
    TestNode body;
    // Nothing in this call names a class to create: the caller supplies an object of the right
    // one. LoadDynamicFile below makes the object itself and hands it to the caller.
    DB_FileIO::LoadFile(project, &body, DB_FileIO::eProjectFile, nullptr);
    ExpectSampleTree(body);

    PL_FileSpec const catalog = File("c.qdc");
    DB_FileIO::StoreDynamicFile(catalog, tree.get(), DB_FileIO::eTemplateCatalogFile);
    std::unique_ptr<CPersistentObjBase> loaded(DB_FileIO::LoadDynamicFile(catalog, DB_FileIO::eTemplateCatalogFile));
    auto const* node = dynamic_cast<TestNode const*>(loaded.get());
    ASSERT_NE(node, nullptr);
    ExpectSampleTree(*node);

    // The file is intact, but its header holds the catalog type.
    EXPECT_THROW(DB_FileIO::LoadDynamicFile(catalog, DB_FileIO::eProjectFile), DB_Exception);
    EXPECT_THROW(DB_FileIO::LoadFile(File("missing.qdp"), &body, DB_FileIO::eProjectFile, nullptr), DB_Exception);
    EXPECT_THROW(DB_FileIO::StoreFile(File("no/such/folder.qdp"), tree.get(), DB_FileIO::eProjectFile, nullptr),
                 DB_Exception);
}

// Every shorter file, and every file with one byte changed, must either load or throw DB_Exception.
TEST_F(DataFiles, TruncatedOrCorruptedFilesThrowDataErrors)
{
    PL_FileSpec const spec = File("tree.qdd");
    auto const tree = SampleTree();
    DB_FileIO::StoreTaggedFile(spec, tree.get(), DB_FileIO::eVectorDrawingFile, nullptr, 52);
    Bytes const good = ReadAll(spec);
    PL_FileSpec const damaged = File("damaged.qdd");

    // Covers each proper prefix, from the empty file to the one that lacks just the last byte.
    // None of them may load.
    for (std::size_t length = 0; length < good.size(); ++length) {
        WriteAll(damaged, Prefix(good, length));
        TestNode node;
        EXPECT_THROW(DB_FileIO::LoadTaggedFile(damaged, &node, DB_FileIO::eVectorDrawingFile, nullptr), DB_Exception)
            << "length " << length;
    }
    // A changed byte may be harmless, such as one inside a number, so loading is accepted as well.
    // An exception of another type is not caught here and fails the test. The values also turn
    // stored counts into zero or very large ones.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            Bytes bytes = good;
            bytes[at] = value;
            WriteAll(damaged, bytes);
            // Made anew each round. Its destructor also runs after a load that broke off halfway,
            // so the child list must be fit for deletion at that point.
            TestNode node;
            try {
                DB_FileIO::LoadTaggedFile(damaged, &node, DB_FileIO::eVectorDrawingFile, nullptr);
            } catch (DB_Exception const&) {
            }
        }
    }
}

TEST_F(DataFiles, FileStreamReadsBackWhatItWrote)
{
    PL_FileSpec const spec = File("raw.bin");
    DB_File file;
    ASSERT_TRUE(file.CreateForOutput(spec));
    EXPECT_EQ(file.GetStreamName(), UT_String("raw.bin"));
    Bytes big(200000);
    // The pattern repeats only after 256 bytes, so most shifted or lost blocks would show.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    std::uint8_t const small[] = {1, 2, 3};
    file.Write(small, 3);
    file.Write(big.data(), big.size()); // larger than the stream's buffer
    file.Write(small, 3);
    // Goes from writing to reading, starting at the first byte.
    file.Reset();
    Bytes back(3 + big.size() + 3);
    // A short read first, so that the large one starts in the middle of the small block.
    file.Read(back.data(), 2);
    file.Read(back.data() + 2, back.size() - 2);
    EXPECT_EQ(Bytes(back.begin() + 3, back.end() - 3), big);
    EXPECT_EQ(file.GetBytesLeft(), 0u);
    std::uint8_t extra = 0;
    try {
        file.Read(&extra, 1);
        FAIL() << "read past the end";
    } catch (DB_Exception const& error) {
        // The damaged file named, as the user sees it wherever the message reaches them.
        EXPECT_EQ(error.GetMessage(), UT_String("The file \"") + spec.GetDisplayFilePath() +
                                          UT_String("\" ends before all of its data could be read."));
    }
    file.Close();
    // 3 + 200000 + 3 = 200006 bytes on disk.
    EXPECT_EQ(ReadAll(spec).size(), back.size());
    EXPECT_FALSE(file.OpenForInput(File("missing")));
    EXPECT_EQ(file.GetStreamSpec(), spec); // a failed open keeps the last spec
    // Only regular files are read: a folder or a device has no length to check stored counts against.
    EXPECT_FALSE(file.OpenForInput(PL_FileSpec(UT_String(m_folder.path()))));
    EXPECT_FALSE(file.OpenForInput(PL_FileSpec(UT_String("/dev/zero"))));
}

TEST_F(DataFiles, WriteThatCannotReachTheDiskFailsTheSave)
{
    // /dev/full takes the open and refuses every write.
    PL_FileSpec const full(UT_String("/dev/full"));
    // Only finds out whether the device can be opened; where it can't, the test is skipped.
    if (std::FILE* probe = full.get_fs("wb"))
        std::fclose(probe);
    else
        GTEST_SKIP() << "no /dev/full";
    // So little data may fit in a buffer, in which case the error comes up only when the buffer is
    // flushed. The save must still throw.
    TestLeaf const leaf(1, UT_String("x"));
    EXPECT_THROW(DB_FileIO::StoreTaggedFile(full, &leaf, DB_FileIO::eVectorDrawingFile, nullptr), DB_Exception);
}

TEST(FileReference, AliasRecordLengthIsBigEndian)
{
    PL_FileSpec::SavableID record;
    Bytes content(300);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i);
    record.assign(content.data(), 300);
    DB_MemFile stream;
    CPersistentStore store(stream, false);
    store << record;
    Bytes const bytes = ContentOf(stream);
    ASSERT_EQ(bytes.size(), 304u);
    // 300 is 0x0000012C, stored high byte first, unlike the type ids and string lengths. With the
    // content this makes 304 bytes.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x00, 0x00, 0x01, 0x2C}));

    stream.Reset();
    PL_FileSpec::SavableID back;
    store >> back;
    EXPECT_EQ(back, record);

    DB_MemFile lying;
    // Claims 0x7FFFFFFF bytes of content where three follow.
    Fill(lying, {0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3});
    CPersistentStore reader(lying, false);
    EXPECT_THROW(reader >> back, DB_Exception);
}

TEST(FileReference, RelativePathIsItsCleanedText)
{
    DB_MemFile stream;
    CPersistentStore store(stream, false);
    store << UT_RelPath(UT_String("a/b")) << UT_String("a\\b:c");
    // A count of three characters, low byte first, then two bytes for each: 4 + 6 = 10.
    EXPECT_EQ(Prefix(ContentOf(stream), 10), (Bytes{0x03, 0x00, 0x00, 0x00, 'a', 0x00, '/', 0x00, 'b', 0x00}));
    stream.Reset();
    UT_RelPath first, second;
    // The second item was stored as a plain string. It reads back as a path because both share one
    // layout, and reading turns the backslash and the colon into slashes.
    store >> first >> second;
    EXPECT_EQ(first.ToString(), UT_String("a/b"));
    EXPECT_EQ(second.ToString(), UT_String("a/b/c"));
}

TEST_F(DataFiles, FileSpecTravelsAsItsAliasRecord)
{
    PL_FileSpec const target = File("target.txt");
    WriteAll(target, {1});
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store << target << File("does-not-exist");
    stream.Reset();
    // Starts with a path, so the last check shows that loading replaced it.
    PL_FileSpec back, missing(UT_String("/tmp"));
    store >> back >> missing;
    EXPECT_EQ(back, target);
    EXPECT_FALSE(missing.IsValid());
}

} // namespace
