// The values of the SWF object model's records: bit counts, patches, point geometry, matrix and colour-transform
// arithmetic, the palette's keys and ids.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaBoundingBox.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaPoint.h"
#include "document/swfmodel/flaQDData.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSoundInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>

using Bytes = SwfTest::Bytes;

namespace {

// Adds up the bits a flaDump reports and remembers the item of the latest report. The tests hold
// the sum against the bits they wrote, padding included, to show that the size accounting follows
// the buffer.
class CountingCallback : public flaDump::SizeCallback
{
public:
    void ReportBits(std::uint32_t item, std::uint32_t bits) override
    {
        lastItem = item;
        total += bits;
    }
    // Wider than a single report, so that long runs of writes can be summed.
    std::uint64_t total = 0;
    std::uint32_t lastItem = 0;
};

} // namespace

// The sign bit is not counted: 16 is 10000 and gives 5. Zero still takes one bit, and negative
// values give 0, so a caller with signed fields has to pass a magnitude and add the sign itself.
TEST(SwfWriterValues, BitNumberIsTheBitsOfANonNegativeValue)
{
    struct Row
    {
        std::int32_t value;
        int bits;
    };
    for (Row const row : {Row{0, 1}, Row{1, 1}, Row{2, 2}, Row{16, 5}, Row{255, 8}, Row{256, 9}, Row{0x7FFFFFFF, 31},
                          Row{-1, 0}, Row{std::numeric_limits<std::int32_t>::min(), 0}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(flaDump::GetBitNumber(row.value), row.bits);
    }
}

TEST(SwfWriterValues, PatchRewritesExactlyItsBytesUncountedAndKeepsThePosition)
{
    CountingCallback callback;
    flaDump writer(550, &callback);
    writer.SetCurrentItem(3);
    // Writes the tag header with a placeholder length and returns where that length sits, for
    // FixData to fill in later.
    std::int32_t const lengthPosition = writer.BeginLongTag(2);
    for (std::uint8_t byte = 1; byte <= 10; ++byte)
        writer.DataU8(byte);
    writer.Bits(1, 3); // a pending bit stays pending across the patch
    // Read after the three bits were written, so any change across the patch could come only from
    // FixData.
    std::uint64_t const reported = callback.total;
    std::int32_t const end = writer.GetCurrentPosition();

    std::uint32_t const length = 10;
    // A successful patch answers 1.
    EXPECT_EQ(writer.FixData(lengthPosition, &length, 32, 32, false), 1);
    EXPECT_EQ(callback.total, reported);
    EXPECT_EQ(writer.GetCurrentPosition(), end);
    EXPECT_EQ(callback.lastItem, 3u);
    // Completes the byte begun before the patch: 001 followed by 00001 gives 00100001.
    writer.Bits(1, 5);
    Bytes const expected{0xBF, 0x00, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0b00100001};
    EXPECT_EQ(writer.GetBuffer(), expected);
    // 136 bits: the 6-byte header, whose length was counted when the placeholder was written, ten
    // data bytes, and one byte of 3 + 5 packed bits.
    EXPECT_EQ(callback.total, 6u * 8 + 10 * 8 + 8);
}

TEST(SwfWriterValues, PatchesThatCannotBeMadeWriteNothing)
{
    flaDump writer(550);
    writer.DataU32(0xAABBCCDD);
    std::uint32_t const value = 1;
    // Refused for its last argument alone; position 0 and 32 bits would fit the four bytes.
    EXPECT_EQ(writer.FixData(0, &value, 32, 32, true), 0);
    // Four bytes from position 1 would run past the end of the buffer, and the next call starts
    // before its beginning. Neither may write even the part that would fit.
    EXPECT_EQ(writer.FixData(1, &value, 32, 32, false), 0);
    EXPECT_EQ(writer.FixData(-1, &value, 32, 32, false), 0);
    EXPECT_EQ(writer.GetBuffer(), (Bytes{0xDD, 0xCC, 0xBB, 0xAA}));
}

TEST(SwfWriterValues, ChunksAndStringsAreCountedByTheirBits)
{
    CountingCallback callback;
    flaDump writer(550, &callback);
    // Leaves one bit pending, so the chunk that follows must first pad to a byte. The seven pad
    // bits are counted as well, which makes the 8 in the total below.
    writer.Bits(1, 1);
    writer.ChunkDump("abc", 3);
    // The terminating zero is written and counted, so "xy" takes three bytes.
    writer.StringPrint("xy");
    // A null chunk adds neither bytes nor bits, whatever length comes with it.
    writer.ChunkDump(nullptr, 100);
    EXPECT_EQ(callback.total, 8u + 3 * 8 + 3 * 8);
    EXPECT_EQ(writer.GetBuffer(), (Bytes{0x80, 'a', 'b', 'c', 'x', 'y', 0}));
}

// The writer against the plainest reading of its contract: packed fields bit by bit, most significant first;
// unpacked whole fields byte-aligned and little-endian; a pad completes the pending byte. A seeded run of mixed
// writes, with the bits reported to the size callback, byte for byte.
class BitByBitWriter
{
public:
    // Width 3 and value 1 push 0, 0, 1. A width of 0 pushes nothing, and 32 shifts by at most 31,
    // which is still defined.
    void Packed(std::uint32_t value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit)
            Push((value >> bit) & 1u);
    }
    // Does nothing when the last byte is already full or no byte has been written.
    void Pad()
    {
        while (m_pending != 0)
            Push(0);
    }
    // Aligns first, then sends the low byte first: 0x1234 in two bytes becomes 0x34, 0x12.
    void Whole(std::uint32_t value, int bytes)
    {
        Pad();
        for (int byte = 0; byte < bytes; ++byte)
            Packed((value >> (8 * byte)) & 0xFFu, 8);
    }
    Bytes const& Written() const { return m_bytes; }

private:
    // A new byte is opened before it is touched, so back() is valid even for the very first bit.
    // Bits fill a byte from the top: the first lands in bit 7, the eighth in bit 0, after which
    // the count wraps to 0.
    void Push(std::uint32_t bit)
    {
        if (m_pending == 0)
            m_bytes.push_back(0);
        m_bytes.back() = static_cast<std::uint8_t>(m_bytes.back() | (bit << (7 - m_pending)));
        m_pending = (m_pending + 1) % 8;
    }
    Bytes m_bytes;
    // Bits used in the last byte, 0 to 7; 0 means aligned.
    int m_pending = 0;
};

TEST(SwfWriterValues, MixedWritesGiveTheBytesOfWritingBitByBit)
{
    // Raw engine output and remainders, without distributions, so the run is the same with every
    // standard library.
    std::mt19937 random(179);
    CountingCallback callback;
    flaDump writer(550, &callback);
    BitByBitWriter reference;
    std::uint64_t expectedBits = 0;
    for (int write = 0; write < 20000; ++write) {
        std::uint32_t const value = static_cast<std::uint32_t>(random());
        int const kind = static_cast<int>(random() % 8);
        if (kind < 5) { // shapes' fields: any width, widths out of range clamped
            // Widths run from -2 to 33, so both ends of the clamping are exercised.
            int const bits = static_cast<int>(random() % 36) - 2;
            int const used = std::clamp(bits, 0, 32);
            // Kind 0 gives 0 to -999, to show that a negative value is cut to its low bits; the
            // other kinds pass the full unsigned 32-bit range.
            std::int64_t const signedValue = kind == 0 ? -static_cast<std::int64_t>(value % 1000) : value;
            writer.Bits(signedValue, bits);
            // A width of 32 has its own mask because shifting a 32-bit one by 32 is undefined.
            // With width 3, -1 becomes 111.
            reference.Packed(static_cast<std::uint32_t>(signedValue) & (used == 32 ? ~0u : (1u << used) - 1u), used);
            expectedBits += static_cast<std::uint64_t>(used);
        } else if (kind == 5) {
            writer.Bit(value & 1u);
            reference.Packed(value & 1u, 1);
            ++expectedBits;
        } else if (kind == 6) {
            int const bytes = 1 << (random() % 3);
            if (bytes == 1)
                writer.DataU8(static_cast<std::uint8_t>(value));
            else if (bytes == 2)
                writer.DataU16(static_cast<std::uint16_t>(value));
            else
                writer.DataU32(value);
            // Padding is counted too, so the total modulo 8 equals the bits in the pending byte:
            // after 13 bits, 3 more are needed. Computed before the total moves on.
            int const pad = (8 - static_cast<int>(expectedBits % 8)) % 8;
            reference.Whole(value, bytes);
            expectedBits += static_cast<std::uint64_t>(pad + 8 * bytes);
        } else {
            expectedBits += (8 - expectedBits % 8) % 8;
            writer.PadLastByte();
            reference.Pad();
        }
        // Checked after every write, so a miscount is reported at the write that caused it; the
        // bytes are compared once, at the end.
        ASSERT_EQ(callback.total, expectedBits) << "write " << write;
    }
    writer.PadLastByte();
    reference.Pad();
    EXPECT_EQ(writer.GetBuffer(), reference.Written());
}

TEST(SwfPointValues, DistancesAndAngles)
{
    flaPoint const p(3, 4);
    // A null point gives distance 0 instead of being dereferenced.
    EXPECT_FLOAT_EQ(p.GetDist(nullptr), 0);
    flaPoint const origin;
    EXPECT_FLOAT_EQ(p.GetDist(&origin), 5);
    // A vertical line: the horizontal distance; a horizontal one: the vertical distance; a slanted one.
    EXPECT_FLOAT_EQ(p.PointToLineDist(flaPoint(1, 0), flaPoint(1, 9)), 2);
    EXPECT_FLOAT_EQ(p.PointToLineDist(flaPoint(-5, 1), flaPoint(9, 1)), 3);
    // The line is y = x and the point is 2 above it, so the perpendicular distance is 2 / sqrt(2).
    EXPECT_NEAR(flaPoint(0, 2).PointToLineDist(flaPoint(0, 0), flaPoint(2, 2)), std::sqrt(2.0f), 1e-5f);

    float const pi = std::numbers::pi_v<float>;
    // The second argument is the vertex. The three results are the angle between the two
    // directions less pi: pi, 0 and pi / 2 give 0, -pi and -pi / 2.
    EXPECT_NEAR(flaPoint(-1, 0).GetAngle(flaPoint(1, 0), origin), 0, 1e-6f);  // opposite directions
    EXPECT_NEAR(flaPoint(2, 0).GetAngle(flaPoint(1, 0), origin), -pi, 1e-6f); // the same direction
    EXPECT_NEAR(flaPoint(0, 1).GetAngle(flaPoint(1, 0), origin), -pi / 2, 1e-6f);
    // With no direction to measure, fixed answers come back: 1 when the other point lies on the
    // vertex, 0 when this one does.
    EXPECT_FLOAT_EQ(p.GetAngle(origin, origin), 1);
    EXPECT_FLOAT_EQ(origin.GetAngle(p, origin), 0);
}

TEST(SwfMatrixValues, ProductAppliesTheFirstMatrixFirst)
{
    flaMatrix const scale(2, 0, 0, 3, 0, 0);
    flaMatrix const shift(1, 0, 0, 1, 10, 20);
    flaMatrix product;
    // Scaling (1, 1) gives (2, 3), and shifting that gives (12, 23). In the other order the shift
    // is scaled as well, which turns 10, 20 into 20, 60.
    product.Multiply(scale, shift);
    flaPoint const mapped = product.Transform(flaPoint(1, 1));
    EXPECT_FLOAT_EQ(mapped.x, 12);
    EXPECT_FLOAT_EQ(mapped.y, 23);
    product.Multiply(shift, scale);
    EXPECT_EQ(product, flaMatrix(2, 0, 0, 3, 20, 60));
    // Bytes, not values: the negative zero is another matrix.
    EXPECT_NE(flaMatrix(1, -0.0f, 0, 1, 0, 0), flaMatrix());
}

TEST(SwfMatrixValues, TermsBeyondTheFieldsAreClampedAndNonFiniteOnesRefused)
{
    // Clamped to 2^30 - 1: 31 bits with the sign, which the 5-bit count holds.
    Bytes const bytes = SwfTest::Written([](flaDump& w) { flaMatrix(1e12f, 0, 0, -1e12f, 1e9f, -1e9f).DumpInFile(w); });
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    // The raw record shows the integers as stored, before any conversion back to floats.
    MATRIX record;
    reader.GetMatrix(&record);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(record.scaleX, (1 << 30) - 1);
    EXPECT_EQ(record.scaleY, -((1 << 30) - 1));
    EXPECT_EQ(record.translateX, (1 << 30) - 1);
    EXPECT_EQ(record.translateY, -((1 << 30) - 1));

    // The matrix is checked before anything is written: the throw leaves the writer empty, not
    // holding half a record.
    for (float const bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        flaDump writer(550);
        EXPECT_THROW(flaMatrix(1, 0, 0, 1, bad, 0).DumpInFile(writer), std::invalid_argument);
        EXPECT_EQ(writer.GetSize(), 0u);
    }
}

TEST(SwfMatrixValues, ScaleIsLeftOutOnlyForExactIdentity)
{
    // 0.99999 truncates to 65535: the scale is written.
    Bytes const almost = SwfTest::Written([](flaDump& w) { flaMatrix(0.99999f, 0, 0, 1, 0, 0).DumpInFile(w); });
    // The top bit of the first byte says that scale terms follow.
    EXPECT_EQ(almost.front() & 0x80, 0x80);
    // 0x04 0x00 is two clear flags around the count 00010, then two 2-bit zeros and padding. Zero
    // takes one bit plus its sign, hence the count of 2.
    EXPECT_EQ(SwfTest::Written([](flaDump& w) { flaMatrix().DumpInFile(w); }), (Bytes{0x04, 0x00}));
}

TEST(SwfBoundingBoxValues, AnEmptyBoxTakesAllFourSidesFromItsFirstPoint)
{
    flaBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    // The limits of an empty box are inverted, the minimum far above the maximum.
    EXPECT_EQ(box.xmin, 999999999.0);
    EXPECT_EQ(box.xmax, -999999999.0);
    // One point must set minimum and maximum alike, leaving a box of zero size that no longer
    // counts as empty.
    box.Add(flaPoint(-2, 5));
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.xmin, -2);
    EXPECT_EQ(box.xmax, -2);
    EXPECT_EQ(box.ymin, 5);
    EXPECT_EQ(box.ymax, 5);
}

TEST(SwfColorTransformValues, FlagsEqualityAndComposition)
{
    // A reset transform keeps its terms, which no longer count.
    flaColorXForm reset(1, 2, 3, 4, 5, 6, 7, 8);
    reset.Reset();
    EXPECT_TRUE(flaColorXForm(256, 256, 256, 256, 0, 0, 0, 0).Equal(reset));
    // A single term one step off the identity is enough to make the two differ.
    EXPECT_FALSE(flaColorXForm(256, 256, 256, 255, 0, 0, 0, 0).Equal(reset));

    flaColorXForm first(128, 128, 128, 128, 0, 0, 0, 0);
    flaColorXForm second(128, 128, 128, 128, 0, 0, 0, 0);
    second.SetAdd({1, 2, 3, 4});
    first.SetAdd({9, 9, 9, 9});
    // The multiply terms agree, so only the add terms can tell these apart.
    EXPECT_FALSE(first.Equal(second));

    flaColorXForm outer(128, 128, 128, 128, 20, 20, 20, 20);
    // The argument is applied first: 128 * 128 / 256 is 64, and 10 * 128 / 256 + 20 is 25.
    outer.Compose(flaColorXForm(128, 128, 128, 128, 10, 10, 10, 10));
    EXPECT_TRUE(outer.Equal(flaColorXForm(64, 64, 64, 64, 25, 25, 25, 25)));

    flaColorXForm onReset;
    flaColorXForm const inner(100, 200, 300, 400, -1, -2, -3, -4);
    // Composing onto a transform with nothing set yields the argument unchanged.
    onReset.Compose(inner);
    EXPECT_TRUE(onReset.Equal(inner));

    // Saturation instead of wrapping.
    flaColorXForm loud(32000, 256, 256, 256, 32000, 0, 0, 0);
    loud.Compose(flaColorXForm(32000, 256, 256, 256, 32000, 0, 0, 0));
    // 32000 * 32000 / 256 is 4000000, far beyond 16 bits, so it stops at 32767.
    EXPECT_EQ(loud.GetMultiply()[flaColorXForm::kRed], 32767);
    EXPECT_EQ(loud.GetAdd()[flaColorXForm::kRed], 32767);
    flaColorXForm negative(256, 256, 256, 256, -32000, 0, 0, 0);
    negative.Compose(flaColorXForm(256, 256, 256, 256, -32000, 0, 0, 0));
    // -32000 twice is -64000, which stops at the lowest 16-bit value.
    EXPECT_EQ(negative.GetAdd()[flaColorXForm::kRed], -32768);
}

TEST(SwfSoundInfoValues, AnEnvelopeKeepsAtMostEightPoints)
{
    // Twelve points go in and the first eight stay, so the last one kept has position 7.
    std::vector<flaSoundInfo::EnvelopePoint> points(12);
    for (std::uint32_t index = 0; index < points.size(); ++index)
        points[index].position = index;
    flaSoundInfo info;
    info.SetEnvelope(points.data(), points.data() + points.size());
    EXPECT_EQ(info.GetEnvelopePointCount(), 8);
    EXPECT_EQ(info.GetEnvelopePoint(7).position, 7u);
}

TEST(SwfPaletteValues, KeysAndIdTexts)
{
    // Only the low 16 bits of the first argument are kept. The flag is bit 16 and the second
    // argument starts at bit 17, which gives 0x72345.
    EXPECT_EQ(flaPalette::CreateFlashKey(0x12345, 3, true), 0x2345u | 1u << 16 | 3u << 17);
    // 0x7FFF fills the 15 bits above the flag exactly, so the largest index does not spill out of
    // the key.
    EXPECT_EQ(flaPalette::CreateFlashKey(7, 0x7FFF, false), 7u | 0x7FFFu << 17);
    EXPECT_EQ(SecretNameToId(""), 0);
    // Nine letters: the first byte is the first letter xor the ninth, the others letters two to eight.
    std::int64_t const id = SecretNameToId("ABCDEFGHI");
    // The ninth letter wraps round to the top byte: 0x41 xor 0x49 is 0x08, so the whole id is
    // 0x0842434445464748.
    EXPECT_EQ(static_cast<std::uint64_t>(id), std::uint64_t{'A' ^ 'I'} << 56 | std::uint64_t{'B'} << 48 |
                                                  std::uint64_t{'C'} << 40 | std::uint64_t{'D'} << 32 |
                                                  std::uint64_t{'E'} << 24 | std::uint64_t{'F'} << 16 |
                                                  std::uint64_t{'G'} << 8 | std::uint64_t{'H'});
}

TEST(SwfPaletteValues, ColoursGetRunningIndexesAndPaletteNamesAreShared)
{
    flaPalette palette;
    palette.AddColourIndex(1, 100, u"A", u"P");
    palette.AddColourIndex(2, 200, u"B", u"P");
    palette.AddColourIndex(3, 100, u"A again", u"Q");
    palette.AddColourIndex(1, 300, u"ignored", u"R");
    // Four calls leave two colours: the third reuses id 100 and the fourth repeats key 1.
    ASSERT_EQ(palette.GetColourCount(), 2u);
    EXPECT_EQ(palette.GetColourInformation(2)->index, 1u);
    // The same object, not an equal copy: keys with one id share one colour.
    EXPECT_EQ(palette.GetColourInformation(3), palette.GetColourInformation(1));
    EXPECT_EQ(palette.GetColourInformation(1)->colourId, 100);
    EXPECT_EQ(palette.GetColourInformation(4), nullptr);
    EXPECT_EQ(palette.GetPaletteCount(), 2u); // P and Q; a key already mapped adds nothing
}

TEST(SwfPaletteValues, APrivateTagWithAnyOtherIdentificationIsIgnored)
{
    flaQDData written;
    written.GetPaletteInformation()->AddColourIndex(1, 5, u"A", u"P");
    Bytes const good = SwfTest::Written([&](flaDump& w) { written.Dump(w); });
    for (std::size_t byte = 0; byte < 12; ++byte) {
        SCOPED_TRACE(byte);
        Bytes bad = good;
        // Skips the 6-byte long tag header to reach the 12 identification bytes. Flipping one bit
        // always changes the byte, and the header stays intact, so GetTag still recognises the tag
        // and the refusal must come from Read.
        bad[6 + byte] ^= 0x20;
        flaRead reader(static_cast<int>(bad.size()), bad.data());
        ASSERT_EQ(reader.GetTag(), flaQDData::kTagCode);
        flaQDData read;
        EXPECT_EQ(read.Read(reader), 0);
        EXPECT_EQ(read.GetExistingPaletteInformation(), nullptr);
    }
}

TEST(SwfPaletteValues, OnlyTheFirstPaletteOfAMovieIsKept)
{
    flaQDData first;
    first.GetPaletteInformation()->AddColourIndex(1, 5, u"A", u"P");
    flaQDData second;
    second.GetPaletteInformation()->AddColourIndex(1, 6, u"B", u"P");
    Bytes const bytes = SwfTest::Written([&](flaDump& w) {
        first.Dump(w);
        second.Dump(w);
    });
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    flaQDData read;
    for (int tag = 0; tag < 2; ++tag) {
        // The comma makes GetTag run first; GetTagEnd would otherwise answer for the previous tag.
        std::size_t const end = (reader.GetTag(), reader.GetTagEnd());
        read.Read(reader);
        // Moves to the next tag however much of this one Read consumed.
        reader.SetPosition(end);
    }
    // Both palettes map key 1, so the id tells which was kept: 5 from the first, not 6.
    EXPECT_EQ(read.GetExistingPaletteInformation()->GetColourInformation(1)->colourId, 5);

    // A tag that ends right after its identification answers 1.
    Bytes const bare = SwfTest::Join({{0xCC, 0xB6}, Bytes(kIdentification, kIdentification + 12)});
    // The two header bytes are a short tag header: the low six bits of 0xCC hold the length 12,
    // just the identification. The answer 1 sets this apart from a foreign tag, which gives 0.
    flaRead bareReader(static_cast<int>(bare.size()), bare.data());
    bareReader.GetTag();
    EXPECT_EQ(flaQDData().Read(bareReader), 1);
}
