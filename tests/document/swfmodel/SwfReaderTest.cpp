// The SWF reader: compressed files, the bounds of the data and of each tag, and damaged input of every record
// reader, which must end in a clean failure.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSoundInfo.h"
#include "foundation/files/PL_FileSpec.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <sstream>

using Bytes = SwfTest::Bytes;
using SwfTest::Join;
using SwfTest::U32;

namespace {

Bytes Deflated(Bytes const& body)
{
    uLongf length = compressBound(static_cast<uLong>(body.size()));
    Bytes compressed(length);
    EXPECT_EQ(compress(compressed.data(), &length, body.data(), static_cast<uLong>(body.size())), Z_OK);
    compressed.resize(length);
    return compressed;
}

// "CWS", the version, a declared length and the deflated body.
Bytes CompressedBody(Bytes const& body, std::uint32_t declaredLength, std::uint8_t version = 7)
{
    return Join({{'C', 'W', 'S', version}, U32(declaredLength), Deflated(body)});
}

Bytes SomeMovie()
{
    return SwfTest::Movie(Join({SwfTest::TagHeader(9, 3), {1, 2, 3}, SwfTest::TagHeader(1, 0)}));
}

std::unique_ptr<flaRead> FromImage(Bytes const& bytes)
{
    return flaRead::FromFileImage(bytes.data(), bytes.size());
}

} // namespace

TEST(SwfReader, ACompressedFileReadsAsItsUncompressedForm)
{
    Bytes const movie = SomeMovie();
    Bytes body(movie.begin() + 8, movie.end());
    Bytes const file = CompressedBody(body, static_cast<std::uint32_t>(movie.size()), movie[3]);
    Bytes expected = movie;

    auto const fromImage = FromImage(file);
    ASSERT_EQ(fromImage->GetTotalLength(), expected.size());
    EXPECT_EQ(Bytes(fromImage->GetData(), fromImage->GetData() + fromImage->GetTotalLength()), expected);

    std::istringstream stream(std::string(file.begin(), file.end()));
    flaRead const fromStream(stream);
    EXPECT_EQ(Bytes(fromStream.GetData(), fromStream.GetData() + fromStream.GetTotalLength()), expected);

    // A tag body that begins with "C" is never taken for a compressed file.
    flaRead const body2(static_cast<int>(file.size()), file.data());
    EXPECT_EQ(body2.GetData()[0], 'C');
}

TEST(SwfReader, FilesAreReadByPathAndOnlyRegularFilesOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(SwfTest::WriteFile(folder.filePath("movie.swf"), SomeMovie()));
    auto const reader = flaRead::FromFile(PL_FileSpec(folder.filePath("movie.swf").toUtf8().constData()));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetTotalLength(), SomeMovie().size());
    EXPECT_EQ(flaRead::FromFile(PL_FileSpec(folder.path().toUtf8().constData())), nullptr);
    EXPECT_EQ(flaRead::FromFile(PL_FileSpec(folder.filePath("missing.swf").toUtf8().constData())), nullptr);
}

TEST(SwfReader, ByteReadsDropPendingBitsAndBitFieldsRestartOnAByte)
{
    Bytes const bytes{0xF0, 0x34, 0x12, 0x80};
    flaRead reader(4, bytes.data());
    EXPECT_EQ(reader.GetBits(3), 7u);
    EXPECT_EQ(reader.GetWord(), 0x1234);
    EXPECT_EQ(reader.GetBits(1), 1u);
    EXPECT_FALSE(reader.Failed());
}

TEST(SwfReader, ReadsStopAtTheTagEndAndAtTheDataEnd)
{
    // A tag of 3 bytes followed by another tag: reads of the first stop at its end.
    Bytes const bytes = Join({SwfTest::TagHeader(9, 3), {1, 2, 3}, SwfTest::TagHeader(1, 0)});
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    ASSERT_EQ(reader.GetTag(), 9);
    EXPECT_EQ(reader.GetWord(), 0x0201);
    EXPECT_EQ(reader.GetWord(), 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.GetPosition(), reader.GetTagEnd());
    reader.ClearFailure();
    EXPECT_EQ(reader.GetTag(), 1);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetTag(), 0); // past the data: End, and failed
    EXPECT_TRUE(reader.Failed());

    flaRead empty(0, nullptr);
    EXPECT_EQ(empty.GetDWord(), 0u);
    EXPECT_EQ(empty.GetBits(7), 0u);
    EXPECT_STREQ(empty.GetString(), "");
    EXPECT_TRUE(empty.Failed());
}

TEST(SwfReader, MoreThanThirtyTwoBitsAreRefused)
{
    Bytes const bytes(8, 0xFF);
    flaRead reader(8, bytes.data());
    EXPECT_EQ(reader.GetBits(33), 0u);
    EXPECT_TRUE(reader.Failed());
    reader.ClearFailure();
    EXPECT_EQ(reader.GetBits(-1), 0u);
    EXPECT_TRUE(reader.Failed());
    reader.ClearFailure();
    EXPECT_EQ(reader.GetBits(32), 0xFFFFFFFFu);
    EXPECT_EQ(reader.GetSBits(32), -1);
    EXPECT_FALSE(reader.Failed());
}

TEST(SwfReader, AContainerNarrowsTheTagsInsideIt)
{
    // An outer tag of 4 bytes holding a tag that claims 10: the inner tag is cut at the outer end.
    Bytes const bytes = Join({SwfTest::TagHeader(39, 4), SwfTest::TagHeader(9, 10), {1, 2}, SwfTest::TagHeader(1, 0)});
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    ASSERT_EQ(reader.GetTag(), 39);
    std::size_t const outerEnd = reader.GetTagEnd();
    {
        flaRead::ContainerScope scope(reader);
        ASSERT_EQ(reader.GetTag(), 9);
        EXPECT_EQ(reader.GetTagEnd(), outerEnd);
        reader.SetPosition(reader.GetTagEnd());
        EXPECT_EQ(reader.GetTag(), 0);
    }
    EXPECT_EQ(reader.GetTagEnd(), outerEnd);
    reader.ClearFailure();
    reader.SetPosition(outerEnd);
    EXPECT_EQ(reader.GetTag(), 1);
}

namespace {

struct DamagedCase
{
    char const* name;
    Bytes bytes;
    // Reads the bytes as their reader would; checks that the failure is clean.
    std::function<void(Bytes const&)> check;
};

void ExpectInflationRefused(Bytes const& bytes)
{
    EXPECT_THROW(FromImage(bytes), flaRead::dekompressError);
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    EXPECT_THROW(flaRead reader(stream), flaRead::dekompressError);
}

// The body inflates as far as it goes, whatever the length field claims: the bytes are the movie's (or the first
// of them, for a body cut short), and the reader tells whether the body was cut.
std::function<void(Bytes const&)> ExpectReadAsFarAsItGoes(Bytes const& movie, bool cutShort)
{
    return [movie, cutShort](Bytes const& bytes) {
        auto const reader = FromImage(bytes);
        Bytes const read(reader->GetData(), reader->GetData() + reader->GetTotalLength());
        ASSERT_LE(read.size(), movie.size());
        EXPECT_GT(read.size(), 8u);
        EXPECT_EQ(Bytes(movie.begin() + 8, movie.begin() + std::ptrdiff_t(read.size())),
                  Bytes(read.begin() + 8, read.end()));
        EXPECT_EQ(read.size() < movie.size(), cutShort);
        EXPECT_EQ(reader->IsCutShort(), cutShort);
    };
}

Bytes EnvelopeOf(std::size_t points)
{
    Bytes body{1, 0, 0x08, static_cast<std::uint8_t>(points)};
    for (std::size_t index = 0; index < points; ++index)
        body = Join({body, U32(static_cast<std::uint32_t>(index)), {1, 0, 2, 0}});
    return Join({SwfTest::TagHeader(15, static_cast<std::uint32_t>(body.size())), body});
}

Bytes PaletteBlock(std::uint32_t keyCount, std::uint32_t colourCount, Bytes const& rest)
{
    Bytes const block = Join({U32(keyCount), U32(colourCount), rest});
    Bytes const body = Join({Bytes(kIdentification, kIdentification + 12),
                             {'P', 'A', 'L', '1'},
                             U32(static_cast<std::uint32_t>(block.size())),
                             block});
    return Join({SwfTest::TagHeader(flaQDData::kTagCode, static_cast<std::uint32_t>(body.size())), body});
}

flaPalette const* ReadPalette(Bytes const& bytes, flaQDData& data)
{
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    EXPECT_EQ(reader.GetTag(), flaQDData::kTagCode);
    data.Read(reader);
    return data.GetExistingPaletteInformation();
}

std::vector<DamagedCase> DamagedCases()
{
    Bytes const movie = SomeMovie();
    Bytes const body(movie.begin() + 8, movie.end());
    return {
        {"a truncated tag", Bytes{0xCD, 0x03, 0x02, 0x00, 0x07, 0x01},
         [](Bytes const& bytes) {
             flaRead reader(static_cast<int>(bytes.size()), bytes.data());
             ASSERT_EQ(reader.GetTag(), 15);
             EXPECT_EQ(reader.GetTagLength(), 4u);
             flaSoundInfo info;
             info.Read(reader);
             EXPECT_TRUE(reader.Failed());
             EXPECT_EQ(reader.GetPosition(), bytes.size());
         }},
        {"a tag length past the end", Join({SwfTest::TagHeader(8, 1000), Bytes(10, 7)}),
         [](Bytes const& bytes) {
             flaRead reader(static_cast<int>(bytes.size()), bytes.data());
             ASSERT_EQ(reader.GetTag(), 8);
             EXPECT_EQ(reader.GetTagLength(), 10u);
             Bytes rest(reader.GetBytesLeftInTag());
             reader.ReadRestOfTagData(rest.data());
             EXPECT_EQ(rest, Bytes(10, 7));
             EXPECT_EQ(reader.GetTag(), 0);
         }},
        {"a header cut inside its long length", Bytes{0xFF, 0x03, 0x10},
         [](Bytes const& bytes) {
             flaRead reader(static_cast<int>(bytes.size()), bytes.data());
             EXPECT_EQ(reader.GetTag(), 0);
             EXPECT_TRUE(reader.Failed());
         }},
        {"a compressed file declaring 4 GiB", Join({{'C', 'W', 'S', 6}, U32(0xFFFFFFFF), Bytes(12, 0)}),
         ExpectInflationRefused},
        {"a compressed file declaring less than its header", CompressedBody(body, 7), ExpectInflationRefused},
        {"a compressed body shorter than declared", CompressedBody(body, static_cast<std::uint32_t>(movie.size() + 1)),
         ExpectReadAsFarAsItGoes(movie, false)},
        {"a compressed body that claims 4 GB", CompressedBody(body, 0xFFFFFFFF), ExpectReadAsFarAsItGoes(movie, false)},
        {"a compressed body longer than declared", CompressedBody(body, static_cast<std::uint32_t>(movie.size() - 1)),
         [](Bytes const& bytes) {
             EXPECT_THROW(FromImage(bytes), flaRead::pastDeclaredLengthError);
             ExpectInflationRefused(bytes);
         }},
        {"a compressed body cut short",
         [&] {
             Bytes file = CompressedBody(body, static_cast<std::uint32_t>(movie.size()));
             file.resize(file.size() - 6);
             return file;
         }(),
         ExpectReadAsFarAsItGoes(movie, true)},
        {"a compressed body cut before it gives a byte",
         [&] {
             Bytes file = CompressedBody(body, 40);
             file.resize(9);
             return file;
         }(),
         ExpectInflationRefused},
        {"a compressed body that is not deflated", Join({{'C', 'W', 'S', 6}, U32(40), Bytes(32, 0x55)}),
         ExpectInflationRefused},
        {"an envelope of 255 points", EnvelopeOf(255),
         [](Bytes const& bytes) {
             flaRead reader(static_cast<int>(bytes.size()), bytes.data());
             ASSERT_EQ(reader.GetTag(), 15);
             flaSoundInfo info;
             info.Read(reader);
             EXPECT_FALSE(reader.Failed());
             EXPECT_EQ(info.GetEnvelopePointCount(), 8);
             EXPECT_EQ(info.GetEnvelopePoint(7).position, 7u);
             EXPECT_EQ(reader.GetBytesLeftInTag(), 0u);
         }},
        {"an envelope announcing more points than the tag holds", EnvelopeOf(3),
         [](Bytes bytes) {
             bytes[2 + 3] = 200;
             flaRead reader(static_cast<int>(bytes.size()), bytes.data());
             ASSERT_EQ(reader.GetTag(), 15);
             flaSoundInfo info;
             info.Read(reader);
             EXPECT_TRUE(reader.Failed());
             EXPECT_EQ(info.GetEnvelopePointCount(), 3);
         }},
        {"a palette with K = 0xFFFFFFFF", PaletteBlock(0xFFFFFFFF, 1, Join({U32(5), U32(0), U32(0)})),
         [](Bytes const& bytes) {
             flaQDData data;
             flaPalette const* const palette = ReadPalette(bytes, data);
             ASSERT_NE(palette, nullptr);
             EXPECT_EQ(palette->GetKeyCount(), 0u);
             EXPECT_EQ(palette->GetColourCount(), 0u);
         }},
        {"a palette with N = 0xFFFFFFFF", PaletteBlock(0, 0xFFFFFFFF, Bytes(16, 0)),
         [](Bytes const& bytes) {
             flaQDData data;
             EXPECT_EQ(ReadPalette(bytes, data)->GetColourCount(), 0u);
         }},
        {"a palette key past the colours and a slot no record filled",
         // Two colours, keys to index 1 (whose offset no record has), 2 (past N) and 0.
         PaletteBlock(3, 2,
                      Join({U32(1),
                            U32(1),
                            U32(2),
                            U32(2),
                            U32(3),
                            U32(0),
                            U32(0),
                            U32(999),
                            Bytes(8, 0),
                            {0, 0, 0, 0},
                            Bytes(8, 1),
                            {0, 0, 0, 0}})),
         [](Bytes const& bytes) {
             flaQDData data;
             flaPalette const* const palette = ReadPalette(bytes, data);
             ASSERT_NE(palette, nullptr);
             EXPECT_EQ(palette->GetColourInformation(1), nullptr);
             EXPECT_EQ(palette->GetColourInformation(2), nullptr);
             ASSERT_NE(palette->GetColourInformation(3), nullptr);
             EXPECT_EQ(palette->GetColourInformation(3)->colourId, 0);
             EXPECT_EQ(palette->GetColour(1), nullptr);
         }},
        {"a palette whose records are cut", PaletteBlock(1, 1, Join({U32(4), U32(0), U32(0), {1, 2, 3}})),
         [](Bytes bytes) {
             flaQDData data;
             flaPalette const* const palette = ReadPalette(bytes, data);
             ASSERT_NE(palette, nullptr);
             EXPECT_EQ(palette->GetColourInformation(4), nullptr);
         }},
    };
}

} // namespace

TEST(SwfReader, DamagedInputFailsCleanly)
{
    for (DamagedCase const& row : DamagedCases()) {
        SCOPED_TRACE(row.name);
        row.check(row.bytes);
    }
}

// A large compressed movie is inflated into one buffer of the size its header declares: the buffer never grows
// (growing by doubling held two copies at once, and up to twice the movie).
TEST(SwfReader, ALargeCompressedMovieInflatesIntoOneBufferOfItsDeclaredSize)
{
    constexpr std::uint32_t kTagBytes = 16u * 1024u * 1024u;
    Bytes const tag = Join({SwfTest::TagHeader(255, kTagBytes), Bytes(kTagBytes, 0), SwfTest::TagHeader(0, 0)});
    Bytes const movie = SwfTest::Movie(tag);
    Bytes const file = CompressedBody(Bytes(movie.begin() + 8, movie.end()), static_cast<std::uint32_t>(movie.size()));
    auto const reader = FromImage(file);
    ASSERT_EQ(reader->GetTotalLength(), movie.size());
    EXPECT_EQ(reader->GetCapacity(), movie.size());
    EXPECT_FALSE(reader->IsCutShort());
}

namespace {

// Deflate's bits: fields from their least significant bit, Huffman codes from their most significant one.
class DeflateBits
{
public:
    void Field(std::uint32_t value, int bits)
    {
        for (int bit = 0; bit < bits; ++bit)
            Put((value >> bit) & 1u);
    }
    void Code(std::uint32_t code, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit)
            Put((code >> bit) & 1u);
    }
    // Whole bytes, at a byte boundary: a group of codes that fills whole bytes, repeated.
    void Repeat(Bytes const& group, std::uint64_t times)
    {
        if (times == 0)
            return;
        ASSERT_EQ(m_used, 0);
        m_bytes.reserve(m_bytes.size() + group.size() * times);
        for (std::uint64_t time = 0; time < times; ++time)
            m_bytes.insert(m_bytes.end(), group.begin(), group.end());
    }
    Bytes Take() { return std::move(m_bytes); }

private:
    void Put(std::uint32_t bit)
    {
        if (m_used == 0)
            m_bytes.push_back(0);
        m_bytes.back() = static_cast<std::uint8_t>(m_bytes.back() | bit << m_used);
        m_used = (m_used + 1) % 8;
    }

    Bytes m_bytes;
    int m_used = 0;
};

constexpr std::uint32_t kFixedLength258 = 0xC5;   // 8 bits, then 5 bits of distance code 0: one byte back
constexpr std::uint32_t kFixedLiteralZero = 0x30; // 8 bits

void CopyOf258(DeflateBits& bits)
{
    bits.Code(kFixedLength258, 8);
    bits.Code(0, 5);
}

// A zlib stream of that many zero bytes, written by hand in one block of deflate's fixed codes: a literal zero, then
// copies of 258 bytes from one byte back, then the zeros left as literals. A copy takes 13 bits, so that eight of them
// fill 13 whole bytes, made once and repeated: a movie of gigabytes is made in a moment and takes a few megabytes.
Bytes DeflatedZeros(std::uint64_t count)
{
    constexpr std::uint32_t kAdlerBase = 65521;
    DeflateBits bits;
    bits.Field(1, 1); // the last block
    bits.Field(1, 2); // fixed codes
    std::uint64_t left = count;
    if (left > 0) {
        bits.Code(kFixedLiteralZero, 8);
        --left;
    }
    // 3 + 8 + 13 bits: the next copy starts on a byte.
    if (left >= 258) {
        CopyOf258(bits);
        left -= 258;
    }
    DeflateBits eight;
    for (int copy = 0; copy < 8; ++copy)
        CopyOf258(eight);
    bits.Repeat(eight.Take(), left / (8 * 258));
    left %= 8 * 258;
    for (; left >= 258; left -= 258)
        CopyOf258(bits);
    for (; left > 0; --left)
        bits.Code(kFixedLiteralZero, 8);
    bits.Code(0, 7); // the end of the block
    // Over zeros the checksum's first sum stays 1 and its second one adds 1 per byte.
    std::uint32_t const adler = static_cast<std::uint32_t>(count % kAdlerBase) << 16 | 1u;
    return Join({{0x78, 0x01},
                 bits.Take(),
                 {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                  static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)}});
}

// A compressed movie declaring that many bytes whose body inflates to zeros (a frame of no size, no frames, the End
// tag, then padding), of the length given.
Bytes MovieOfZeros(std::uint32_t declared, std::uint64_t inflatedBody)
{
    return Join({{'C', 'W', 'S', 10}, U32(declared), DeflatedZeros(inflatedBody)});
}

// What inflation may hold beyond the movie's declared length: its step buffer and zlib's state.
constexpr std::size_t kInflationOverhead = 256 * 1024;

} // namespace

TEST(SwfReader, HandMadeZerosInflateToTheirLength)
{
    for (std::uint64_t count : {0u, 1u, 2u, 259u, 1000u, 2323u, 70000u}) {
        Bytes const file = MovieOfZeros(static_cast<std::uint32_t>(8 + count), count);
        auto const reader = FromImage(file);
        ASSERT_EQ(reader->GetTotalLength(), 8 + count) << count;
        EXPECT_FALSE(reader->IsCutShort()) << count;
        EXPECT_EQ(Bytes(reader->GetData() + 8, reader->GetData() + reader->GetTotalLength()), Bytes(count, 0));
    }
}

// A movie inflating to 255 MB, exactly what it declares, holds no more than that while it inflates; a bomb of 3 GB
// declaring the same is refused as damaged as soon as it runs past it, having held no more either.
TEST(SwfReader, InflationHoldsNoMoreThanTheDeclaredLength)
{
    constexpr std::uint32_t kDeclared = 255u * 1024u * 1024u;
    auto const movie = FromImage(MovieOfZeros(kDeclared, kDeclared - 8));
    EXPECT_EQ(movie->GetTotalLength(), kDeclared);
    EXPECT_FALSE(movie->IsCutShort());
    EXPECT_GE(movie->GetInflationPeak(), std::size_t{kDeclared});
    EXPECT_LE(movie->GetInflationPeak(), kDeclared + kInflationOverhead);

    Bytes const bomb = MovieOfZeros(kDeclared, 3ull * 1024u * 1024u * 1024u);
    try {
        FromImage(bomb);
        ADD_FAILURE() << "a body running past its declared length was read";
    } catch (flaRead::pastDeclaredLengthError const& error) {
        EXPECT_GE(error.GetInflationPeak(), std::size_t{kDeclared});
        EXPECT_LE(error.GetInflationPeak(), kDeclared + kInflationOverhead);
    }
}
