/*
 * Pins the memory layout and buffer rules of the BM_PixelMap template over its pixel types: padded
 * rows, pixels addressed down to single bits, records kept behind the rows, ownership, and sizes
 * that must be refused. Where many formats are covered, WithPixelType turns a run-time format
 * number into a pixel type for the lambda and returns whether it found one. Maps over foreign
 * memory take a final flag: with false the map borrows the bytes, so the vector in the test has to
 * outlive it. Results are mostly compared as raw bytes, which fixes the layout and not just the
 * values read back.
 */
#include "graphics/bitmap/BM_PixelMap.h"

#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/bitmap/BitmapTestTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using PixelMapBytes = std::vector<uint8_t>;

// unpacked is the row's size in whole bytes before padding, rowByteSize the size after rounding up
// to a multiple of four.
struct RowSizeCase
{
    uint16_t format;
    uint32_t width;
    uint32_t unpacked;
    uint32_t rowByteSize;
};

TEST(BM_PixelMap, RowsArePaddedToFourBytesFromTheBitsPerPixel)
{
    // In each row the low byte of the format equals the bits per pixel. For 0x0101 at width 33, 33
    // bits round up to 5 bytes and then pad to 8; for 0x1818 at width 5, 15 bytes pad to 16.
    const RowSizeCase cases[] = {
        {0x2120, 3, 12, 12}, {0x2320, 1, 4, 4},   {0x2020, 2, 8, 8},   {0x2520, 5, 20, 20}, {0x2420, 7, 28, 28},
        {0x4140, 3, 24, 24}, {0x1818, 5, 15, 16}, {0x1918, 4, 12, 12}, {0x2018, 1, 3, 4},   {0x1210, 3, 6, 8},
        {0x1310, 2, 4, 4},   {0x0808, 5, 5, 8},   {0x0008, 4, 4, 4},   {0x0404, 3, 2, 4},   {0x0404, 9, 5, 8},
        {0x0202, 5, 2, 4},   {0x0101, 9, 2, 4},   {0x0101, 33, 5, 8},  {0x0008, 0, 0, 0},
    };
    for (const RowSizeCase& c : cases) {
        // The lambda's argument serves only for its type, which selects the map to instantiate.
        const bool found = WithPixelType(c.format, AllPixelTypes{}, [&](auto pixel) {
            using Map = BM_PixelMap<decltype(pixel)>;
            EXPECT_EQ(Map::GetUnpackedRowByteSize(c.width), c.unpacked) << c.format << " width " << c.width;
            const Map map(c.width, 2);
            EXPECT_EQ(map.GetRowByteSize(), c.rowByteSize) << c.format << " width " << c.width;
            EXPECT_EQ(map.GetBufferSize(), 2 * c.rowByteSize);
            EXPECT_EQ(map.GetPixelFormat(), c.format);
        });
        // A format that matches no type would skip the lambda and its checks, so without this line
        // the case would pass untested.
        EXPECT_TRUE(found);
    }
}

TEST(BM_PixelMap, PixelsAreAddressedByRowByteSizeAndBits)
{
    const BM_PixelMap<BM_PixelRgb24> rgb(5, 2);
    EXPECT_EQ(rgb.GetBufferSize(), 32u);
    // One padded row of 16 bytes plus 4 pixels of 3 bytes gives offset 28.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(rgb.GetPixelAt(4, 1)), rgb.GetPixelBuffer() + 28);
    EXPECT_EQ(PixelMapBytes(rgb.GetPixelBuffer(), rgb.GetPixelBuffer() + 32), PixelMapBytes(32, 0));

    const BM_PixelMap<BM_Pixel1> bits(9, 1);
    // A pixel smaller than a byte is addressed by the byte that holds it: bit 8 lies in byte 1,
    // and so does the third nibble below.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(bits.GetPixelAt(8, 0)), bits.GetPixelBuffer() + 1);
    const BM_PixelMap<BM_Pixel4> nibbles(3, 1);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(nibbles.GetPixelAt(2, 0)), nibbles.GetPixelBuffer() + 1);
}

TEST(BM_PixelMap, SubbytePixelsAreSetInTheirOwnBits)
{
    BM_PixelMap<BM_Pixel1> bits(9, 1);
    bits.SetPixelAt(8u, 0u, BM_Pixel1{1});
    bits.SetPixelAt(1u, 0u, BM_Pixel1{1});
    // Pixel 0 sits in the highest bit, so x = 1 is 0x40 of the first byte and x = 8 is 0x80 of the
    // second.
    EXPECT_EQ(RowBytes(bits, 0), (PixelMapBytes{0x40, 0x80}));
    // Writing 0 must clear the bit, which merely OR-ing the value in would not do.
    bits.SetPixelAt(1u, 0u, BM_Pixel1{0});
    EXPECT_EQ(RowBytes(bits, 0), (PixelMapBytes{0x00, 0x80}));

    BM_PixelMap<BM_Pixel2> pairs(4, 1);
    pairs.SetPixelAt(1u, 0u, BM_Pixel2{3});
    pairs.SetPixelAt(3u, 0u, BM_Pixel2{1});
    // Two bits per pixel from the top: 3 at x = 1 is 3 << 4 = 0x30, and 1 at x = 3 is 0x01,
    // together 0x31.
    EXPECT_EQ(RowBytes(pairs, 0), (PixelMapBytes{0x31}));

    BM_PixelMap<BM_Pixel4> nibbles(3, 1);
    nibbles.SetPixelAt(0u, 0u, BM_Pixel4{0xA});
    nibbles.SetPixelAt(1u, 0u, BM_Pixel4{0x5});
    nibbles.SetPixelAt(2u, 0u, BM_Pixel4{0x3});
    EXPECT_EQ(RowBytes(nibbles, 0), (PixelMapBytes{0xA5, 0x30}));
}

TEST(BM_PixelMap, EmptySizeHasNoBuffer)
{
    EXPECT_EQ(BM_PixelMap<BM_PixelGray8>(0, 7).GetPixelBuffer(), nullptr);
    EXPECT_EQ(BM_PixelMap<BM_PixelGray8>(7, 0).GetBufferSize(), 0u);
}

TEST(BM_PixelMap, ForeignMemoryTakesItsRowByteSize)
{
    PixelMapBytes memory(192, 0);
    // Three rows of 64 bytes make 192. With no separate buffer size given, nothing is left over
    // for records, so the annotation range is empty.
    const BM_PixelMap<BM_PixelGray8> map(memory.data(), 10, 3, 64, false);
    EXPECT_EQ(map.GetPixelDataSize(), 192u);
    EXPECT_EQ(map.GetBufferSize(), 192u);
    EXPECT_EQ(map.AnnotationBegin(), map.AnnotationEnd());
    EXPECT_FALSE(map.OwnsBuffer());

    // Without a row size the map assumes padded rows: 10 rounds up to 12, and three rows take 36
    // of the 192 bytes.
    const BM_PixelMap<BM_PixelGray8> packed(memory.data(), 10, 3, false);
    EXPECT_EQ(packed.GetRowByteSize(), 12u);
    EXPECT_EQ(packed.GetBufferSize(), 36u);
}

TEST(BM_PixelMap, BufferSizeBeyondTheRowsHoldsRecords)
{
    // Two rows of 40 bytes, then one 12-byte record at offset 80.
    PixelMapBytes memory(92, 0);
    const PixelMapBytes record = {1, 0, 0, 0, 12, 0, 0, 0, 77, 0, 0, 0};
    std::copy(record.begin(), record.end(), memory.begin() + 80);
    // The explicit buffer size of 92 is what tells the map that 12 bytes follow its 80 bytes of
    // rows.
    const BM_PixelMap<BM_PixelGray8> map(memory.data(), 10, 2, 40, 92, false);

    EXPECT_EQ(map.GetPixelDataSize(), 80u);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(map.AnnotationBegin()), memory.data() + 80);
    EXPECT_EQ((BM_PixelValueAnnotation<unsigned char, BM_Bitmap::AnnotationLowLevel>(map, 0).GetValue()), 77);
}

TEST(BM_PixelMap, TypedSetPixelWritesExactlyOnePixel)
{
    // The 0xEE filler reveals a write that strays into a neighbouring pixel.
    PixelMapBytes memory(32, 0xEE);
    BM_PixelMap<BM_PixelRgb24> rgb(memory.data(), 2, 1, 32, false);
    rgb.SetPixelAt(1u, 0u, BM_PixelRgb24{1, 2, 3});
    EXPECT_EQ(PixelMapBytes(memory.begin(), memory.begin() + 8),
              (PixelMapBytes{0xEE, 0xEE, 0xEE, 1, 2, 3, 0xEE, 0xEE}));

    PixelMapBytes wideMemory(32, 0xEE);
    BM_PixelMap<BM_PixelRgba64> wide(wideMemory.data(), 2, 1, 32, false);
    // Green and blue are not set, and the zeros expected between red and alpha rely on the pixel's
    // constructor clearing them.
    BM_PixelRgba64 pixel;
    pixel.SetRed(0x0102);
    pixel.SetAlpha(0x0708);
    wide.SetPixelAt(1u, 0u, pixel);
    EXPECT_EQ(PixelMapBytes(wideMemory.begin() + 8, wideMemory.begin() + 18),
              (PixelMapBytes{2, 1, 0, 0, 0, 0, 8, 7, 0xEE, 0xEE}));
}

struct ColourCase
{
    uint16_t format;
    PixelMapBytes expected; // the pixel's bytes after SetPixelAt with the colour below
};

TEST(BM_PixelMap, ColourIsStoredInEachPixelType)
{
    // The channels all differ, so swapped ones show up in the bytes.
    const BM_PixelBgra32 colour{/*blue*/ 0x20, /*green*/ 0x40, /*red*/ 0xFF, /*alpha*/ 1};
    // Narrow formats keep the top bits of a channel: with five bits 0xFF, 0x40 and 0x20 become 31,
    // 8 and 4. Format 0x0808 keeps 3, 2 and 1 from two, three and three bits. Format 0x0008
    // expects 0xFF, which equals the largest channel, where a mean would give 117.
    const ColourCase cases[] = {
        {0x2120, {0x20, 0x40, 0xFF, 1}},
        {0x2320, {0xFF, 0x40, 0x20, 1}},
        {0x2020, {1, 0xFF, 0x40, 0x20}},
        {0x2520, {0x40, 0x20, 1, 0xFF}},
        {0x1818, {0xFF, 0x40, 0x20}},
        {0x1918, {0x20, 0x40, 0xFF}},
        // each channel shifted left by 7, little-endian: 0xFF -> 0x7F80
        {0x4140, {0x80, 0x7F, 0x00, 0x20, 0x00, 0x10, 0x80, 0x00}},
        // any alpha but 0 sets the alpha bit here
        {0x1210, HostWord(uint16_t(31 << 11 | 8 << 6 | 4 << 1 | 1))},
        {0x1310, HostWord(uint16_t(0x8000 | 31 << 10 | 8 << 5 | 4))},
        {0x0808, {uint8_t(3 | 2 << 2 | 1 << 5)}},
        {0x0008, {0xFF}},
        // red is the largest: hue 0 + 128 * (0x40 - 0x20) / (3 * 0xDF) = 6
        {0x2420, {6, 223, 0xFF, 1}},
        {0x2018, {6, 223, 0xFF}},
        {0x0101, {0x80}},
    };
    for (const ColourCase& c : cases) {
        const bool found = WithPixelType(c.format, AllPixelTypes{}, [&](auto pixel) {
            using P = decltype(pixel);
            BM_PixelMap<P> map(2, 1);
            map.SetPixelAt(0, 0, colour);
            const auto* bytes = reinterpret_cast<const uint8_t*>(map.GetPixelAt(0, 0));
            // The length of the expected bytes decides how much is compared. For 0x0101 that is
            // one byte shared by both pixels, so 0x80 also shows that pixel 1 stayed clear.
            EXPECT_EQ(PixelMapBytes(bytes, bytes + c.expected.size()), c.expected) << "format " << c.format;
        });
        EXPECT_TRUE(found);
    }
}

TEST(BM_PixelMap, DuplicateIsAnOwnedCopyWithRecordsAsPixelData)
{
    PixelMapBytes memory(92, 5);
    const PixelMapBytes record = {2, 0, 0, 0, 12, 0, 0, 0, 200, 0, 0, 0};
    std::copy(record.begin(), record.end(), memory.begin() + 80);
    const BM_PixelMap<BM_PixelRgb24> map(memory.data(), 10, 2, 40, 92, false);

    const std::unique_ptr<BM_Bitmap> copy = map.Duplicate();
    // Duplicate returns the base class, and the cast proves that the copy kept its pixel type. The
    // check has to be an ASSERT because the lines below dereference the result.
    const auto* typed = dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetRowByteSize(), 40u);
    EXPECT_EQ(typed->GetBufferSize(), 92u);
    // The copy has all 92 bytes but counts them all as pixel data, so the record's bytes are there
    // while the annotation range is empty.
    EXPECT_EQ(typed->GetPixelDataSize(), 92u);
    EXPECT_EQ(typed->AnnotationBegin(), typed->AnnotationEnd());
    EXPECT_TRUE(typed->OwnsBuffer());
    EXPECT_EQ(typed->GetPixelAt(9, 1)->m_blue, 5);
}

TEST(BM_PixelMap, ReconstructEmptiesWithoutReleasingBorrowedMemory)
{
    PixelMapBytes memory(64, 9);
    BM_PixelMap<BM_PixelGray8> map(memory.data(), 8, 8, false);
    map.Reconstruct();
    EXPECT_EQ(map.GetWidth(), 0u);
    EXPECT_EQ(map.GetHeight(), 0u);
    EXPECT_EQ(map.GetBufferSize(), 0u);
    EXPECT_EQ(map.GetPixelBuffer(), nullptr);
    // An emptied map counts as owner again, even with a null buffer.
    EXPECT_TRUE(map.OwnsBuffer());
    EXPECT_EQ(memory, PixelMapBytes(64, 9));
}

TEST(BM_PixelMap, ReconstructWithNewSizeGivesZeroedOwnedRows)
{
    PixelMapBytes memory(64, 9);
    BM_PixelMap<BM_PixelBgr24> map(memory.data(), 4, 4, 16, false);
    // Five pixels of 3 bytes pad to 16, and three rows make 48. The old memory holds nines, so the
    // zeros read below can only come from a new buffer.
    map.Reconstruct(5, 3);
    EXPECT_EQ(map.GetRowByteSize(), 16u);
    EXPECT_EQ(map.GetBufferSize(), 48u);
    EXPECT_TRUE(map.OwnsBuffer());
    EXPECT_EQ(RowBytes(map, 2), PixelMapBytes(15, 0));
}

TEST(BM_PixelMap, ReconstructOverItsOwnBufferKeepsIt)
{
    BM_PixelMap<BM_PixelGray8> map(4, 4);
    map.SetPixelAt(3u, 3u, BM_PixelGray8{42});
    unsigned char* buffer = map.GetPixelBuffer();

    // The map is handed the buffer it already owns. Releasing the old buffer before taking the new
    // one would leave it pointing at freed memory.
    map.Reconstruct(buffer, 4, 4, true);
    // Passing false for its own buffer must not end the ownership, or nothing would free the
    // array.
    map.Reconstruct(buffer, 4, 4, 4, false);

    EXPECT_EQ(map.GetPixelBuffer(), buffer);
    EXPECT_TRUE(map.OwnsBuffer());
    EXPECT_EQ(map.GetPixelAt(3, 3)->m_level, 42);
}

TEST(BM_PixelMap, CopyConstructorAndAssignmentCopyPixelsAndRowSize)
{
    BM_PixelMap<BM_PixelArgb16> map(3, 2);
    BM_PixelArgb16 pixel;
    pixel.SetWord(0x8421);
    map.SetPixelAt(2u, 1u, pixel);

    const BM_PixelMap<BM_PixelArgb16> copy(map);
    // Starting at 1 by 1 makes the assignment replace an existing buffer of another size.
    BM_PixelMap<BM_PixelArgb16> assigned(1, 1);
    assigned = map;
    // The cast gives both list elements the same pointer-to-const type, without which the list's
    // type could not be deduced.
    for (const auto* m : {&copy, static_cast<const BM_PixelMap<BM_PixelArgb16>*>(&assigned)}) {
        EXPECT_NE(m->GetPixelBuffer(), map.GetPixelBuffer());
        EXPECT_EQ(m->GetRowByteSize(), 8u);
        EXPECT_EQ(m->GetPixelAt(2, 1)->GetWord(), 0x8421);
    }
}

// Sizes that would wrap round in 32 bits must be refused before anything is
// allocated or addressed.
TEST(BM_PixelMap, SizesPastFourGigabytesAreRefused)
{
    // 65536 x 65536 x 4 is 2^34, which is 0 in 32 bits. In the next line the row alone reaches
    // 2^32.
    EXPECT_THROW(BM_PixelMap<BM_PixelBgra32>(65536, 65536), std::length_error);
    EXPECT_THROW(BM_PixelMap<BM_PixelBgra32>(0x40000000, 1), std::length_error);
    EXPECT_THROW(BM_PixelMap<BM_PixelRgba64>::GetUnpackedRowByteSize(0xFFFFFFFFu), std::length_error);
    // At one byte per pixel this width still fits; it is the rounding up to a multiple of four
    // that reaches 2^32.
    EXPECT_THROW(BM_PixelMap<BM_PixelGray8>::GetPackedRowByteSize(0xFFFFFFFFu, 4), std::length_error);

    PixelMapBytes memory(16, 0);
    EXPECT_THROW(BM_PixelMap<BM_PixelGray8>(memory.data(), 0x10000, 0x10000, 0x10000, false), std::length_error);

    BM_PixelMap<BM_PixelRgb24> map(2, 2);
    const unsigned char* buffer = map.GetPixelBuffer();
    // A refused Reconstruct must leave the map as it was, with its buffer and size intact.
    EXPECT_THROW(map.Reconstruct(0x20000, 0x20000), std::length_error);
    EXPECT_EQ(map.GetPixelBuffer(), buffer);
    EXPECT_EQ(map.GetWidth(), 2u);
}

TEST(BM_PixelMap, RowsShorterThanTheirPixelsAreRefused)
{
    PixelMapBytes memory(64, 0);
    // Ten pixels of 4 bytes need 40, one more than the row offers. In the next line the rows fit,
    // but two of them need 20 bytes and the buffer has 19.
    EXPECT_THROW(BM_PixelMap<BM_PixelBgra32>(memory.data(), 10, 2, 39, false), std::invalid_argument);
    EXPECT_THROW(BM_PixelMap<BM_PixelGray8>(memory.data(), 10, 2, 10, 19, false), std::invalid_argument);

    BM_PixelMap<BM_PixelBgra32> map(1, 1);
    EXPECT_THROW(map.Reconstruct(memory.data(), 10, 2, 12, false), std::invalid_argument);
    EXPECT_EQ(map.GetWidth(), 1u);

    // Adopted memory is the map's from the call on, even when refused.
    auto adopted = std::make_unique<unsigned char[]>(8);
    // release() gives up the array before the constructor runs, so a leak here fails no assertion
    // and takes a leak checker to notice.
    EXPECT_THROW(BM_PixelMap<BM_PixelBgra32>(adopted.release(), 10, 2, 8, true), std::invalid_argument);
}

} // namespace
