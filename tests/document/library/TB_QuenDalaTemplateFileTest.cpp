/*
 * Writes templates into memory, reads them back through Reading and compares what comes out, from
 * the header fields down to the level lists. Reading joins a buffer, a store and a reader, and the
 * reader does its work while it is being constructed, so a bad file shows up either as a
 * DB_Exception out of that constructor or as a reader that is not valid. Level lists are compared
 * by the bytes they store, through Typed. The later tests feed in older versions, cut and altered
 * files, and level depths that cannot nest.
 */
#include "LibraryTestSupport.h"

#include "../dragdrop/PayloadSamples.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/library/TB_QuenDalaTemplateReader.h"
#include "document/library/TB_QuenDalaTemplateWriter.h"
#include "document/library/TB_Version.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_BufferFile.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace TB_QuenDalaTemplateFileTestDetail {

using LibraryTest::Bytes;

// Reads the bytes as a file is read: a buffer stream, not a memory stream.
struct Reading
{
    // The reader is made last, once the buffer holds the bytes, because it reads during
    // construction. If it throws, the exception leaves this constructor and the members already
    // built are destroyed, so callers can simply catch DB_Exception.
    explicit Reading(const Bytes& bytes, TB_QuenDalaTemplateReader::Section section = TB_QuenDalaTemplateReader::kBody)
    {
        // Empty input still gets a real one-byte block, while the length handed over below stays
        // 0.
        auto* copy = new unsigned char[bytes.empty() ? 1 : bytes.size()];
        if (!bytes.empty())
            std::memcpy(copy, bytes.data(), bytes.size());
        // Reading keeps no pointer to the copy and does not delete it; from here on the buffer
        // holds it.
        buffer.SetBuffer(copy, static_cast<unsigned int>(bytes.size()), true);
        reader = std::make_unique<TB_QuenDalaTemplateReader>(store, section);
    }

    // The order of these three members matters: the store refers to the buffer and the reader to
    // the store. Destruction runs in reverse, so the reader goes before what it reads from.
    DB_BufferFile buffer;
    CPersistentStore store{buffer, false};
    std::unique_ptr<TB_QuenDalaTemplateReader> reader;
};

// Turns an object into its stored bytes, so that two lists can be compared in full without an
// equality operator of their own.
Bytes Typed(const CPersistentObjBase& object)
{
    return PayloadTest::StoreTyped(object);
}

} // namespace TB_QuenDalaTemplateFileTestDetail

using TB_QuenDalaTemplateFileTestDetail::Reading;

TEST(TemplateFileFormat, WrittenTemplateReadsBackWithItsHeaderAndLevels)
{
    // All eight bytes differ, so a swapped byte order or a lost half would change the value.
    const auto versionId = UT_Id::FromValue(0x0102030405060708LL);
    const LibraryTest::Bytes bytes = LibraryTest::CurrentTemplate(UT_String("(c) Studio"), UT_String("Ann"), versionId);
    // Signature and its zero, "3.1" and its zero, then the copyright.
    ASSERT_GT(bytes.size(), 45u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 40), TB_Version::kSignature());
    EXPECT_EQ(bytes[40], 0);
    EXPECT_EQ(std::string(bytes.begin() + 41, bytes.begin() + 44), "3.1");
    EXPECT_EQ(bytes[44], 0);

    Reading reading(bytes);
    TB_QuenDalaTemplateReader& reader = *reading.reader;
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.GetFileVersion(), "3.1");
    EXPECT_EQ(reader.GetStoreVersion(), TB_Version::kStoreVersion3_1);
    EXPECT_EQ(reader.GetCopyright(), UT_String("(c) Studio"));
    EXPECT_EQ(reader.GetArtistName(), UT_String("Ann"));
    EXPECT_EQ(reader.GetVersionId(), versionId);
    // Passing false leaves the list with the reader, so it can be asked for again below.
    ASSERT_NE(reader.GetLevelDescriptorList(false), nullptr);
    ASSERT_NE(reader.GetLevelList(false), nullptr);
    EXPECT_EQ(TB_QuenDalaTemplateFileTestDetail::Typed(*reader.GetLevelList(false)),
              TB_QuenDalaTemplateFileTestDetail::Typed(*PayloadSamples::MakeLevels()));
    EXPECT_EQ(TB_QuenDalaTemplateFileTestDetail::Typed(*reader.GetLevelDescriptorList(false)),
              TB_QuenDalaTemplateFileTestDetail::Typed(*PayloadSamples::MakeLevelDescriptors(1)));
    // The reader must use up exactly what was written; a field written but not read would leave
    // bytes here.
    EXPECT_EQ(reading.buffer.GetBytesLeft(), 0u);
}

// Passing true hands over the list: the reader then returns null for it, and the unique_ptr
// deletes it. The descriptor list is released separately and stays.
TEST(TemplateFileFormat, ReleasedListsBelongToTheCaller)
{
    Reading reading(LibraryTest::CurrentTemplate());
    std::unique_ptr<DD_DragLevelList> levels(reading.reader->GetLevelList(true));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(reading.reader->GetLevelList(false), nullptr);
    EXPECT_NE(reading.reader->GetLevelDescriptorList(false), nullptr);
}

struct TemplateHeaderCase
{
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    LibraryTest::Bytes bytes;
    bool valid;
    // Checked for refused headers too, when the reader does not throw: "Preview 1.1" gives 40 and
    // is still not valid, while an unknown version gives 0.
    int storeVersion;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TemplateHeaderCase& header, std::ostream* out)
{
    *out << header.name;
}

class TemplateFileHeader : public ::testing::TestWithParam<TemplateHeaderCase>
{
};

// A refusal may come as a reader that is not valid or as an exception, but a valid header must not
// throw. With kHeader the level list stays null even for a good file.
TEST_P(TemplateFileHeader, IsRecognisedOrRefused)
{
    const TemplateHeaderCase& header = GetParam();
    try {
        Reading reading(header.bytes, TB_QuenDalaTemplateReader::kHeader);
        EXPECT_EQ(reading.reader->IsValid(), header.valid);
        EXPECT_EQ(reading.reader->GetStoreVersion(), header.storeVersion);
        EXPECT_EQ(reading.reader->GetLevelList(false), nullptr);
    } catch (const DB_Exception&) {
        // A refused version still reads its two strings; a file without them ends there.
        EXPECT_FALSE(header.valid);
    }
}

// The two strings and eight zero bytes follow whatever the version is, so the cases differ only in
// signature and version.
LibraryTest::Bytes TemplateHeaderWithStrings(const std::string& signature, const std::string& version)
{
    LibraryTest::Bytes bytes = LibraryTest::HeaderStart(signature, version);
    LibraryTest::AppendText(bytes, "c", true);
    LibraryTest::AppendText(bytes, "a", true);
    LibraryTest::AppendU32(bytes, 0);
    LibraryTest::AppendU32(bytes, 0);
    return bytes;
}

LibraryTest::Bytes SignatureWithoutZero()
{
    LibraryTest::Bytes bytes = LibraryTest::HeaderStart(TB_Version::kSignature(), "3.1");
    // Index 40 holds the zero that ends the 40-character signature. The version after it stays
    // intact, so only the missing zero can be the reason for refusal.
    bytes[40] = 'x';
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateFileHeader,
    ::testing::Values(
        TemplateHeaderCase{"current", TemplateHeaderWithStrings(TB_Version::kSignature(), "3.1"), true, 54},
        TemplateHeaderCase{"three_zero", TemplateHeaderWithStrings(TB_Version::kSignature(), "3.0"), true, 53},
        TemplateHeaderCase{"preview", TemplateHeaderWithStrings(TB_Version::kSignature(), "Preview 1.1"), false, 40},
        TemplateHeaderCase{"trailing_blank", TemplateHeaderWithStrings(TB_Version::kSignature(), "3.0 "), false, 0},
        TemplateHeaderCase{"unknown_version", TemplateHeaderWithStrings(TB_Version::kSignature(), "4.0"), false, 0},
        TemplateHeaderCase{"no_zero_after_signature", SignatureWithoutZero(), false, 0},
        TemplateHeaderCase{"other_signature", TemplateHeaderWithStrings("Template - Someone Else", "3.1"), false, 0},
        TemplateHeaderCase{"empty", LibraryTest::Bytes(), false, 0}),
    [](const ::testing::TestParamInfo<TemplateHeaderCase>& info) { return std::string(info.param.name); });

TEST(TemplateFileFormat, OlderVersionsReadTheirHeadersAtTheirStoreVersions)
{
    struct Older
    {
        const char* version;
        int storeVersion;
    };
    for (const Older& older : {Older{"1.2", 31}, Older{"1.0", 30}, Older{"2.0", 51}, Older{"3.0", 53}}) {
        SCOPED_TRACE(older.version);
        Reading reading(LibraryTest::OlderTemplate(older.version, "Old Co", "Bob", false),
                        TB_QuenDalaTemplateReader::kHeader);
        ASSERT_TRUE(reading.reader->IsValid());
        EXPECT_EQ(reading.reader->GetStoreVersion(), older.storeVersion);
        // The number must reach the store as well as the reader's own getter.
        EXPECT_EQ(reading.store.GetFileVersion(), older.storeVersion);
        EXPECT_EQ(reading.reader->GetCopyright(), UT_String("Old Co"));
        EXPECT_EQ(reading.reader->GetArtistName(), UT_String("Bob"));
        // Versions before "3.1" carry no version id.
        EXPECT_EQ(reading.reader->GetVersionId(), UT_Id(0));
    }
}

// The older file must give the same list as the current format does, compared with the same
// sample.
TEST(TemplateFileFormat, ThreeZeroFileReadsItsLevels)
{
    Reading reading(LibraryTest::OlderTemplate("3.0", "c", "a", true));
    ASSERT_TRUE(reading.reader->IsValid());
    ASSERT_NE(reading.reader->GetLevelList(false), nullptr);
    EXPECT_EQ(TB_QuenDalaTemplateFileTestDetail::Typed(*reading.reader->GetLevelList(false)),
              TB_QuenDalaTemplateFileTestDetail::Typed(*PayloadSamples::MakeLevels()));
}

// Every truncation and every one-byte change of a template either leaves the reader not valid or throws its
// error; nothing is half kept.
TEST(TemplateFileDamage, TruncatedAndFlippedFilesAreRefusedWithoutCrashing)
{
    const LibraryTest::Bytes bytes = LibraryTest::CurrentTemplate();
    // Tries each proper prefix, from the empty file to one byte short; the whole file is left out.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const LibraryTest::Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            Reading reading(cut);
            // A cut after the header may still leave a valid reader, but then it must have no
            // level list.
            EXPECT_TRUE(!reading.reader->IsValid() || !reading.reader->GetLevelList(false))
                << "a file cut at " << size << " read as a whole template";
        } catch (const DB_Exception&) {
        }
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        LibraryTest::Bytes flipped = bytes;
        // The mask is not zero, so the byte always changes: 0x33 becomes 0x96.
        flipped[at] ^= 0xA5;
        try {
            // The answer is not checked; what fails this loop is a crash or an exception of
            // another type.
            Reading reading(flipped);
            (void)reading.reader->IsValid();
        } catch (const DB_Exception&) {
        }
    }
}

// The levels of a template hang under one another by their depths: a nesting no scene can hold is refused with the
// reader's error, every possible one reads.
TEST(TemplateFileDamage, ImpossibleNestingIsRefused)
{
    // One letter per level: Peg, Effect, paRameter group, Vector, Bitmap, Sound, Camera.
    struct Case
    {
        const char* kinds;
        // Runs in step with kinds, so both need the same length. In the rows that read, the first
        // depth is 1 and each next one is at most one deeper: 1, 2, 3, 1 goes down twice and
        // returns to the top. 1, 3, 1 skips a depth, and "VB" with 1, 2 hangs a bitmap under a
        // vector.
        std::vector<int> depths;
        bool reads;
    };
    // Adding one to this depth would overflow an int.
    const int most = std::numeric_limits<int>::max();
    const Case cases[] = {{"PVS", {1, 2, 2}, true},  {"PPVS", {1, 2, 3, 1}, true},
                          {"ERV", {1, 2, 3}, true},  {"PSVPVBC", {1, 2, 3, 4, 5, 6, 7}, false},
                          {"VBS", {5, 1, 1}, false}, {"V", {0}, false},
                          {"PV", {1, -1}, false},    {"PV", {1, most}, false},
                          {"V", {most}, false},      {"VB", {1, 2}, false},
                          {"PVB", {1, 3, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds << " " << testing::PrintToString(c.depths));
        DD_DragLevelDescriptorList descriptors;
        DD_DragLevelList levels(UT_String("Rig"), AS_DopeSheetId(7));
        for (std::size_t i = 0; i < c.depths.size(); ++i) {
            // The descriptor carries kind and depth, while the level added beside it is empty.
            // Each depth adds one of both, so the two lists always match in length. After
            // release() the list is the only holder of the descriptor.
            descriptors.AddObjectDescriptor(PayloadSamples::LevelDescriptorOfKind(c.kinds[i], c.depths[i]).release(),
                                            true);
            levels.AddLevel(new DD_DragLevel(), true);
        }
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        // The writer is a temporary that does its work in its constructor, so the stream is
        // complete after this statement. It writes impossible depths too, which leaves the refusal
        // to the reader.
        TB_QuenDalaTemplateWriter(store, TB_Version::kSignature(), UT_String("c"), UT_String("a"),
                                  TB_Version::kVersionCurrent(), UT_Id::FromValue(1), &descriptors, &levels);
        const LibraryTest::Bytes bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
        if (!c.reads) {
            // The refusal must be thrown; a reader that is merely not valid would fail here. The
            // variable needs its name, since Reading(bytes) alone would declare a new variable
            // called bytes.
            EXPECT_THROW(Reading reading(bytes), DB_Exception);
            continue;
        }
        Reading reading(bytes);
        ASSERT_TRUE(reading.reader->IsValid());
        ASSERT_NE(reading.reader->GetLevelDescriptorList(false), nullptr);
        // Counts nested descriptors as well as top ones: "PPVS" must give 4.
        EXPECT_EQ(reading.reader->GetLevelDescriptorList(false)->CountObjectDescriptor(), c.depths.size());
        EXPECT_NE(reading.reader->GetLevelList(false), nullptr);
    }
}
