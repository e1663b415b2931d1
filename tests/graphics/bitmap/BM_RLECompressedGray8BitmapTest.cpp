/*
 * Tests run-length compression of 8-bit grey rows at three levels: a single length, a single row
 * and a whole bitmap. A row becomes alternating counts of zero bytes and of literal bytes, zeros
 * first, with the literals placed behind their count. Rle::Create joins the compressed rows of a
 * map and indexes where each begins, the buffer constructor rebuilds that index from the bytes and
 * the size, and Rle::Convert expands the rows into a map. Malformed buffers have to end in an
 * exception, since lengths read from them decide how far is read and written.
 */
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/bitmap/BitmapTestTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using RLECompressedGray8BitmapBytes = std::vector<uint8_t>;
using Rle = BM_RLECompressedGray8Bitmap;
using GreyMap = BM_PixelMap<BM_PixelGray8>;

// Copies the whole buffer, including records behind the rows. The braces pick the iterator-range
// constructor, because pointers do not convert to uint8_t.
RLECompressedGray8BitmapBytes BufferOf(const BM_Bitmap& bitmap)
{
    return {bitmap.GetPixelBuffer(), bitmap.GetPixelBuffer() + bitmap.GetBufferSize()};
}

// Rows are copied whole without a check against the width, so none may be longer than the padded
// row. Bytes that a shorter row leaves out stay zero.
GreyMap MapOfRows(uint32_t width, const std::vector<RLECompressedGray8BitmapBytes>& rows)
{
    GreyMap map(width, uint32_t(rows.size()));
    for (uint32_t y = 0; y < rows.size(); ++y)
        std::copy(rows[y].begin(), rows[y].end(), reinterpret_cast<uint8_t*>(map.GetPixelAt(0, y)));
    return map;
}

// A picture with zero runs, short literal runs and literal runs longer than
// one length byte can hold.
GreyMap SamplePicture(uint32_t width, uint32_t height)
{
    GreyMap map(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Blocks are 7 pixels wide in row 0 and 41 wider in each further row, and one block in
            // three is zero. In row 4 they are 171 wide, so at width 601 the literals from x = 171
            // to 512 form a run of 342, past the 239 that one length byte holds.
            const bool zero = (x / (7 + y * 41)) % 3 == 0;
            // The value runs from 1 to 255 and is never 0, so a literal run is not broken by
            // accident.
            map.SetPixelAt(x, y, BM_PixelGray8{uint8_t(zero ? 0 : 1 + (x * 7 + y) % 255)});
        }
    return map;
}

void ExpectSamePixels(const GreyMap& a, const GreyMap& b)
{
    // ASSERT stops the helper before it reads rows that the other map may not have. It returns
    // only from this function, and the calling test goes on.
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (uint32_t y = 0; y < a.GetHeight(); ++y)
        EXPECT_EQ(RowBytes(a, y), RowBytes(b, y)) << "row " << y;
}

struct LengthCase
{
    Rle::Method method;
    unsigned value;
    RLECompressedGray8BitmapBytes encoded;
};

TEST(BM_RLELength, ValuesHaveKnownEncodingsAndDecodeBack)
{
    // A byte below 0xF0 ends the number and is added as it stands; one from 0xF0 up is a marker
    // with a 4-bit n. Linear markers add n x 240: 0xF4 0x28 is 960 + 40 = 1000. Exponential
    // markers add 240 << n: 0xF2 0x28 is also 960 + 40. A multiple of 240 still needs its final
    // 0x00.
    const LengthCase cases[] = {
        {Rle::Method::Linear, 0, {0x00}},
        {Rle::Method::Linear, 239, {0xEF}},
        {Rle::Method::Linear, 240, {0xF1, 0x00}},
        {Rle::Method::Linear, 1000, {0xF4, 0x28}},
        {Rle::Method::Linear, 3600, {0xFF, 0x00}},
        {Rle::Method::Linear, 10000, {0xFF, 0xFF, 0xFB, 0xA0}},
        {Rle::Method::Exponential, 1000, {0xF2, 0x28}},
        {Rle::Method::Exponential, 240, {0xF0, 0x00}},
        {Rle::Method::Exponential, 10000000, {0xFF, 0xFD, 0xF9, 0xF7, 0xF6, 0xF1, 0xA0}},
    };
    for (const LengthCase& c : cases) {
        // The byte already present shows that encoding appends to the vector and does not replace
        // its contents.
        RLECompressedGray8BitmapBytes out = {0x77};
        Sg_EncodeLength(c.value, out, c.method);
        EXPECT_EQ(RLECompressedGray8BitmapBytes(out.begin() + 1, out.end()), c.encoded) << c.value;

        RLECompressedGray8BitmapBytes input = c.encoded;
        // The extra byte is a valid length by itself, so a decoder that reads on past the number
        // moves the position too far.
        input.push_back(0x55);
        const unsigned char* position = input.data();
        EXPECT_EQ(Sg_DecodeLength(position, input.data() + input.size(), c.method), c.value);
        EXPECT_EQ(position, input.data() + c.encoded.size()) << "stops right after the number";
    }
}

TEST(BM_RLELength, MarkerScaleDependsOnMethod)
{
    const RLECompressedGray8BitmapBytes input = {0xF0, 0x05};
    const unsigned char* position = input.data();
    // The marker has n = 0, which is 240 << 0 = 240 in one method and 0 x 240 = 0 in the other.
    EXPECT_EQ(Sg_DecodeLength(position, input.data() + 2, Rle::Method::Exponential), 245u);
    position = input.data();
    EXPECT_EQ(Sg_DecodeLength(position, input.data() + 2, Rle::Method::Linear), 5u);
}

TEST(BM_RLELength, CutOffOrOversizedNumbersAreRefused)
{
    // Both bytes are markers, so the input ends before the byte that would finish the number.
    const RLECompressedGray8BitmapBytes cutOff = {0xF3, 0xF4};
    const unsigned char* position = cutOff.data();
    EXPECT_THROW(Sg_DecodeLength(position, cutOff.data() + cutOff.size(), Rle::Method::Linear), std::runtime_error);

    const RLECompressedGray8BitmapBytes oversized(600, 0xFF); // 600 x 2^15 x 240 passes 32 bits long before the end
    position = oversized.data();
    EXPECT_THROW(Sg_DecodeLength(position, oversized.data() + oversized.size(), Rle::Method::Exponential),
                 std::runtime_error);
}

struct RowCase
{
    RLECompressedGray8BitmapBytes row;
    RLECompressedGray8BitmapBytes compressed;
};

TEST(BM_RLERow, RowsCompressToAlternatingRunsAndBack)
{
    // The first row reads as 2 zeros, 2 literals (5, 7), 3 zeros, 1 literal (9). A row that starts
    // with a literal opens with a zero count of 0, since the decoder tells the runs apart by their
    // order alone. Trailing zeros need no literal count after them. In the last row 240 is a
    // literal and stays one raw byte, although as a length it would be a marker.
    const RowCase cases[] = {
        {{0, 0, 5, 7, 0, 0, 0, 9}, {2, 2, 5, 7, 3, 1, 9}},
        {{5, 0, 0, 0}, {0, 1, 5, 3}},
        {{0, 0, 0, 0}, {4}},
        {{1, 2, 3, 4}, {0, 4, 1, 2, 3, 4}},
        {{0, 240, 0}, {1, 1, 240, 1}},
    };
    for (const RowCase& c : cases) {
        RLECompressedGray8BitmapBytes compressed;
        Sg_RleEncode(unsigned(c.row.size()), c.row.data(), compressed);
        EXPECT_EQ(compressed, c.compressed);

        // The filler makes sure that decoding writes the zeros as well and does not count on a
        // cleared line.
        std::vector<unsigned char> line(c.row.size(), 0xEE);
        const unsigned char* end = Sg_RleDecode(unsigned(c.row.size()), line.begin(), c.compressed.data(),
                                                c.compressed.data() + c.compressed.size());
        EXPECT_EQ(line, c.row);
        // The returned pointer is where the next row would begin.
        EXPECT_EQ(end, c.compressed.data() + c.compressed.size());
    }
    RLECompressedGray8BitmapBytes nothing;
    const unsigned char one = 1;
    // A count of zero or a null row appends nothing, not even a length.
    Sg_RleEncode(0, &one, nothing);
    Sg_RleEncode(4, nullptr, nothing);
    EXPECT_TRUE(nothing.empty());
}

TEST(BM_RLERow, RunsPastTheRowOrTheInputAreRefusedWithoutWritingOutside)
{
    const std::vector<RLECompressedGray8BitmapBytes> malformed = {
        {5},             // a zero run longer than the row
        {0, 5, 1, 2, 3}, // a literal run longer than the row
        {0, 3, 1, 2},    // a literal run cut off by the end of the input
        {1, 1, 7},       // the row stops before its bytes are all there
        {0xF4},          // a length cut off by the end of the input
        {},              // nothing at all
    };
    for (const RLECompressedGray8BitmapBytes& input : malformed) {
        // The line is exactly one row long, so a run that is not checked against the row would
        // write past the vector's storage.
        std::vector<unsigned char> line(4, 0xEE);
        EXPECT_THROW(Sg_RleDecode(4, line.begin(), input.data(), input.data() + input.size()), std::runtime_error)
            << testing::PrintToString(input);
    }
}

TEST(BM_RLECompressedGray8Bitmap, MapsCompressToKnownBytes)
{
    const auto zeros = Rle::Create(MapOfRows(4, {{0, 0, 0, 0}}));
    EXPECT_EQ(BufferOf(*zeros), (RLECompressedGray8BitmapBytes{4}));
    EXPECT_EQ(zeros->GetRowByteSize(), 4u);
    EXPECT_EQ(zeros->GetPixelFormat(), 0x0008);

    EXPECT_EQ(BufferOf(*Rle::Create(MapOfRows(4, {{1, 2, 3, 4}}))), (RLECompressedGray8BitmapBytes{0, 4, 1, 2, 3, 4}));
    // A new map is all zeros, so this row is a single run of 1000, written in the linear form.
    EXPECT_EQ(BufferOf(*Rle::Create(GreyMap(1000, 1))), (RLECompressedGray8BitmapBytes{0xF4, 0x28}));

    const auto twoRows = Rle::Create(MapOfRows(4, {{0, 0, 0, 0}, {5, 0, 0, 0}}));
    EXPECT_EQ(BufferOf(*twoRows), (RLECompressedGray8BitmapBytes{4, 0, 1, 5, 3}));
    // The index holds byte offsets: row 0 takes one byte, so row 1 starts at 1.
    EXPECT_EQ(twoRows->GetRowIndex(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(twoRows->GetPixelDataSize(), 5u);
}

TEST(BM_RLECompressedGray8Bitmap, RowPaddingIsCompressedButOnlyTheWidthComesBack)
{
    GreyMap map = MapOfRows(5, {{1, 2, 3, 4, 5}});
    // Width 5 pads to 8, so bytes 5 to 7 lie behind the pixels. They compress to one zero, the
    // literal 9 and one zero, the tail 1, 1, 9, 1 of the expected buffer.
    map.GetPixelBuffer()[6] = 9; // a padding byte
    const auto compressed = Rle::Create(map);
    EXPECT_EQ(compressed->GetRowByteSize(), 8u);
    EXPECT_EQ(BufferOf(*compressed), (RLECompressedGray8BitmapBytes{0, 5, 1, 2, 3, 4, 5, 1, 1, 9, 1}));

    GreyMap back;
    Rle::Convert(back, *compressed);
    EXPECT_EQ(RowBytes(back, 0), (RLECompressedGray8BitmapBytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(back.GetPixelBuffer()[6], 0);
}

TEST(BM_RLECompressedGray8Bitmap, DecompressingGivesBackThePictureAndTheBufferIndexesAlike)
{
    const GreyMap picture = SamplePicture(601, 9);
    const auto compressed = Rle::Create(picture);

    // The target starts with another size, which Convert has to replace.
    GreyMap back(3, 3);
    Rle::Convert(back, *compressed);
    ExpectSamePixels(back, picture);

    RLECompressedGray8BitmapBytes buffer = BufferOf(*compressed);
    // Only the bytes and the size are passed in, so the index has to come from walking the rows.
    // The bitmap borrows the buffer, which must stay alive as long as it does.
    const Rle rebuilt(buffer.data(), uint32_t(buffer.size()), 601, 9, false);
    EXPECT_EQ(rebuilt.GetRowIndex(), compressed->GetRowIndex());
    EXPECT_EQ(rebuilt.GetPixelDataSize(), buffer.size());

    std::vector<unsigned char> line;
    rebuilt.GetUncompressedLine(line, 4);
    // A line comes back at the padded row size, 601 rounded up to 604, so only its first 601 bytes
    // are pixels.
    ASSERT_EQ(line.size(), 604u);
    EXPECT_EQ(RLECompressedGray8BitmapBytes(line.begin(), line.begin() + 601), RowBytes(picture, 4));
}

TEST(BM_RLECompressedGray8Bitmap, LineOutsideTheBitmapIsZeros)
{
    const auto compressed = Rle::Create(SamplePicture(6, 2));
    for (int row : {-1, 2, 1000}) {
        // The line starts too short and filled, so it must be both resized to the padded 8 bytes
        // and cleared.
        std::vector<unsigned char> line(3, 0xEE);
        compressed->GetUncompressedLine(line, row);
        EXPECT_EQ(line, RLECompressedGray8BitmapBytes(8, 0)) << row;
    }
}

TEST(BM_RLECompressedGray8Bitmap, RecordsBehindTheRowsAreFoundAndCarriedIntoTheGreyMap)
{
    RLECompressedGray8BitmapBytes buffer = BufferOf(*Rle::Create(SamplePicture(10, 3)));
    const size_t rowsEnd = buffer.size();
    const RLECompressedGray8BitmapBytes record = {1, 0, 0, 0, 12, 0, 0, 0, 30, 0, 0, 0};
    // Nothing in the buffer marks where the rows end. That shows only once all three have been
    // walked, and what follows them is taken as records.
    buffer.insert(buffer.end(), record.begin(), record.end());

    const Rle compressed(buffer.data(), uint32_t(buffer.size()), 10, 3, false);
    EXPECT_EQ(compressed.GetPixelDataSize(), rowsEnd);
    using LowLevel = BM_PixelValueAnnotation<unsigned char, BM_Bitmap::AnnotationLowLevel>;
    EXPECT_EQ(LowLevel(compressed, 0).GetValue(), 30);

    GreyMap back;
    Rle::Convert(back, compressed);
    ExpectSamePixels(back, SamplePicture(10, 3));
    // The record must survive the conversion, although the rows in front of it change their
    // length.
    EXPECT_EQ(LowLevel(back, 0).GetValue(), 30);
}

// A decompressed map carries its records behind the rows; compressing it again
// must still take its rows by their row size, not by its buffer size.
TEST(BM_RLECompressedGray8Bitmap, RecompressingAMapWithRecordsKeepsItsPixels)
{
    GreyMap picture = SamplePicture(10, 3);
    using HighLevel = BM_PixelValueAnnotation<unsigned char, BM_Bitmap::AnnotationHighLevel>;
    const HighLevel high(picture, 240);
    // The buffer now exceeds 3 rows of 12 bytes, so dividing its size by the height would no
    // longer give the row size.
    picture.AppendAnnotation(&high);

    const auto again = Rle::Create(picture);
    GreyMap back;
    Rle::Convert(back, *again);
    ExpectSamePixels(back, SamplePicture(10, 3));
}

// Rows are compressed at the width rounded up to four bytes, which is what a
// copy or a bitmap read back from its buffer decodes with.
TEST(BM_RLECompressedGray8Bitmap, MapOverForeignRowsCompressesToASelfDescribingBuffer)
{
    const GreyMap picture = SamplePicture(10, 3);
    // Behind the ten pixels of each 64-byte row lies filler that must not reach the compressed
    // rows as pixels.
    RLECompressedGray8BitmapBytes memory(64 * 3, 0x99);
    for (uint32_t y = 0; y < 3; ++y)
        std::copy_n(reinterpret_cast<const uint8_t*>(picture.GetPixelAt(0, y)), 10, memory.begin() + 64 * y);
    const GreyMap wide(memory.data(), 10, 3, 64, false);
    // These rows are 10 bytes, less than the padded 12, and the last one ends with the memory.
    // Reading 12 bytes from it would run past the end.
    RLECompressedGray8BitmapBytes narrowMemory(30);
    for (uint32_t y = 0; y < 3; ++y)
        std::copy_n(reinterpret_cast<const uint8_t*>(picture.GetPixelAt(0, y)), 10, narrowMemory.begin() + 10 * y);
    const GreyMap narrow(narrowMemory.data(), 10, 3, 10, false);

    for (const GreyMap* source : {&wide, &narrow}) {
        const auto compressed = Rle::Create(*source);
        EXPECT_EQ(compressed->GetRowByteSize(), 12u);
        // The copy is what gets expanded, so this also covers decoding with the row size that the
        // duplicate works out or carries over.
        const std::unique_ptr<BM_Bitmap> copy = compressed->Duplicate();
        GreyMap back;
        Rle::Convert(back, dynamic_cast<const Rle&>(*copy));
        ExpectSamePixels(back, picture);
    }
}

TEST(BM_RLECompressedGray8Bitmap, DuplicateCopiesBufferAndIndex)
{
    // A bitmap with no buffer must be copied without reading through its null pointer.
    const Rle empty;
    const std::unique_ptr<BM_Bitmap> emptyCopy = empty.Duplicate();
    EXPECT_EQ(emptyCopy->GetPixelBuffer(), nullptr);
    EXPECT_EQ(emptyCopy->GetBufferSize(), 0u);

    const auto compressed = Rle::Create(SamplePicture(9, 4));
    const std::unique_ptr<BM_Bitmap> copy = compressed->Duplicate();
    const auto& typed = dynamic_cast<const Rle&>(*copy);
    EXPECT_NE(typed.GetPixelBuffer(), compressed->GetPixelBuffer());
    EXPECT_TRUE(typed.OwnsBuffer());
    EXPECT_EQ(BufferOf(typed), BufferOf(*compressed));
    // The index has to be equal as well, since it holds offsets into the buffer and stays valid
    // for a copy at another address.
    EXPECT_EQ(typed.GetRowIndex(), compressed->GetRowIndex());
}

TEST(BM_RLECompressedGray8Bitmap, ClearEmptiesTheBitmap)
{
    auto compressed = Rle::Create(SamplePicture(9, 4));
    compressed->Clear();
    EXPECT_EQ(compressed->GetPixelBuffer(), nullptr);
    EXPECT_EQ(compressed->GetWidth(), 0u);
    EXPECT_EQ(compressed->GetRowByteSize(), 0u);
    EXPECT_TRUE(compressed->GetRowIndex().empty());
    EXPECT_TRUE(compressed->OwnsBuffer());
}

TEST(BM_RLECompressedGray8Bitmap, EmptyMapCompressesToNoBuffer)
{
    const auto compressed = Rle::Create(GreyMap(0, 4));
    EXPECT_EQ(compressed->GetPixelBuffer(), nullptr);
    // With no width there is nothing to store, yet the height is kept and comes back through
    // Convert.
    EXPECT_EQ(compressed->GetHeight(), 4u);
    GreyMap back(2, 2);
    Rle::Convert(back, *compressed);
    EXPECT_EQ(back.GetWidth(), 0u);
    EXPECT_EQ(back.GetHeight(), 4u);
}

// Compressed rows handed in from outside (a stored bitmap read back): every
// truncation and every corruption must be refused when the bitmap is built.
TEST(BM_RLECompressedGray8Bitmap, TruncatedBuffersAreRefused)
{
    const RLECompressedGray8BitmapBytes buffer = BufferOf(*Rle::Create(SamplePicture(300, 5)));
    // The loop runs from the empty buffer to one byte short of the full one, so a cut inside a
    // length, inside a literal run and between two rows is covered.
    for (size_t length = 0; length < buffer.size(); ++length) {
        // A separate vector of just this length, so that reading on would leave its storage and
        // not quietly find the missing bytes.
        RLECompressedGray8BitmapBytes truncated(buffer.begin(), buffer.begin() + long(length));
        EXPECT_THROW(Rle(truncated.data(), uint32_t(length), 300, 5, false), std::runtime_error) << length;
    }
}

// what names the case in the trace of a failure.
struct CorruptCase
{
    const char* what;
    RLECompressedGray8BitmapBytes buffer;
    uint32_t width, height;
};

TEST(BM_RLECompressedGray8Bitmap, CorruptBuffersAreRefused)
{
    // Each row takes at least one byte, so a height above the buffer's length can be refused
    // before an index of that size is allocated. In the last case the single row is the byte 4,
    // and the six bytes behind it are too few for the record they begin.
    const CorruptCase cases[] = {
        {"zero run past the row", {5, 4}, 4, 2},
        {"literal run past the row", {0, 6, 1, 2, 3, 4, 5, 6}, 4, 1},
        {"literal run past the buffer", {0, 4, 1, 2}, 4, 1},
        {"more rows than bytes", {4, 4}, 4, 1000000},
        {"huge height over a tiny buffer", {4}, 4, 0xFFFFFFFFu},
        {"length past 32 bits", RLECompressedGray8BitmapBytes(2000, 0xFF), 4, 1},
        {"trailing record cut off", {4, 1, 0, 0, 0, 12, 0}, 4, 1},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.what);
        RLECompressedGray8BitmapBytes buffer = c.buffer;
        // Construction and conversion share one statement, so the test passes whichever of the two
        // throws.
        EXPECT_THROW(
            {
                const Rle bitmap(buffer.data(), uint32_t(buffer.size()), c.width, c.height, false);
                GreyMap back;
                Rle::Convert(back, bitmap);
            },
            std::runtime_error);
    }
}

TEST(BM_RLECompressedGray8Bitmap, WidthThatWouldWrapTheRowSizeIsRefused)
{
    RLECompressedGray8BitmapBytes buffer = {4};
    // Rounding this width up to a multiple of four gives 2^32, which is 0 in 32 bits.
    // std::length_error does not derive from std::runtime_error, so this case is told apart from a
    // malformed buffer.
    EXPECT_THROW(Rle(buffer.data(), 1, 0xFFFFFFFFu, 1, false), std::length_error);
}

TEST(BM_RLECompressedGray8Bitmap, AdoptedBufferIsReleasedWhenRefused)
{
    auto buffer = std::make_unique<unsigned char[]>(2);
    // A zero run of 9 does not fit the width of 4, so the constructor throws when it already holds
    // the array. After release() no one else can free it.
    buffer[0] = 9;
    EXPECT_THROW(Rle(buffer.release(), 2, 4, 1, true), std::runtime_error);
}

} // namespace
