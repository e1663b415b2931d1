/*
 * Checks how BM_System::Load decodes TGA files handed to it as bytes in memory. LoadTga is the
 * common entry: loads at depth 32 are compared pixel by pixel, and loads at depth 0 show which
 * pixel format the file itself leads to. One parameterised suite lets ImageMagick write files and
 * takes its decoding as the reference, another builds small files byte by byte with pixels worked
 * out by hand. The remaining tests pass damaged or shortened files and a picture above Qt's
 * allocation limit, and expect a null result.
 */
#include "ImageFileTestSupport.h"

#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <vector>

using namespace ImageFileTest;

namespace {

// A null result means that the loader refused the bytes. Depth 32 has to give an Rgba32Map, while
// depth 0 leaves the choice of pixel format to the file.
std::unique_ptr<BM_Bitmap> LoadTga(const QByteArray& bytes, unsigned depth)
{
    BM_StoredBitmap stored("tga");
    stored.Allocate(static_cast<unsigned>(bytes.size()));
    stored.CopyBuffer(bytes.constData(), static_cast<unsigned>(bytes.size()));
    return BM_System::Load(stored, depth);
}

// The largest difference of any byte of two equally long pixel lists.
int LargestByteDifference(const QByteArray& expected, const QByteArray& actual)
{
    // The loop runs over the length of expected, so actual must be at least as long, and an empty
    // expected gives 0. Callers check the sizes first.
    int largest = 0;
    // The casts to uint8_t matter where char is signed: 0xFF against 0x00 would otherwise count as
    // a difference of 1 instead of 255.
    for (qsizetype i = 0; i < expected.size(); ++i)
        largest = std::max(largest, std::abs(int(uint8_t(expected[i])) - int(uint8_t(actual[i]))));
    return largest;
}

// The 18-byte header: ID length, colour map type, image type, first map
// index, map length, map entry bits, width, height, pixel bits, descriptor.
QByteArray TgaFileHeader(int idLength, int mapType, int imageType, int firstIndex, int mapLength, int mapBits,
                         int width, int height, int pixelBits, int descriptor)
{
    QByteArray header;
    // TGA stores 16-bit numbers low byte first, so a width of 2048 (0x0800) becomes the bytes
    // 0x00, 0x08.
    const auto add16 = [&header](int value) {
        header.append(char(value & 0xFF));
        header.append(char(value >> 8 & 0xFF));
    };
    header.append(char(idLength));
    header.append(char(mapType));
    header.append(char(imageType));
    add16(firstIndex);
    add16(mapLength);
    header.append(char(mapBits));
    // These two zero words are the X and Y origin, which no parameter sets. They must stay, since
    // width and height are expected at offsets 12 and 14.
    add16(0);
    add16(0);
    add16(width);
    add16(height);
    header.append(char(pixelBits));
    header.append(char(descriptor));
    return header;
}

// Taking int values lets callers write bytes above 127, such as 0x83, in a braced list without a
// narrowing error; the cast keeps the low eight bits.
QByteArray TgaFileBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

// Descriptor bit for rows stored from the top down. Without it the first row in the file is the
// bottom row of the picture.
constexpr int kTopLeft = 0x20;

// ---- files written by ImageMagick ----

// A picture of few colours (so it fits a colour map) in runs of three that
// start anew on each row, with alpha 0, 1, 8, 128, 254 and 255 when asked.
Rgba32Map RunsPicture(bool withAlpha)
{
    static const BM_PixelRgba32 kColours[] = {{200, 100, 50, 0}, {10, 20, 30, 1},    {255, 255, 255, 8},
                                              {0, 0, 0, 128},    {90, 180, 40, 254}, {33, 66, 250, 255}};
    Rgba32Map map(13, 7);
    for (uint32_t y = 0; y < map.GetHeight(); ++y)
        for (uint32_t x = 0; x < map.GetWidth(); ++x) {
            // The shift of two pixels per row makes the rows differ, so a flipped or mirrored
            // result can't pass as correct. Row 0 uses the colours 0,0,0,1,1,1,2,2,2,3,3,3,4 and
            // row 1 uses 0,1,1,1,2,2,2,3,3,3,4,4,4. The width of 13 is no multiple of 3, so runs
            // of different lengths occur at the row ends.
            BM_PixelRgba32 colour = kColours[(x + 2 * y) / 3 % std::size(kColours)];
            if (!withAlpha)
                colour.m_alpha = 255;
            *map.GetPixelAt(x, y) = colour;
        }
    return map;
}

// One file for ImageMagick to write, together with the header it must produce and the way the
// loader must treat it.
struct ForeignTgaCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* m_name;
    // Passed after the input file and before the output file, so they act on the picture already
    // read and on how it is written. A "-depth 5" here doesn't change how the raw 8-bit samples
    // are read.
    std::vector<const char*> m_options;
    bool m_pictureHasAlpha;
    // What the file must turn out to be, so that a change in ImageMagick
    // shows up as such: image type, pixel bits, descriptor.
    int m_imageType;
    // For colour-mapped files this is the size of an index, not of a map entry, hence 8 in those
    // cases.
    int m_pixelBits;
    // The low four bits count the alpha bits, 0x10 means right to left and 0x20 top to bottom.
    // 0x28 is therefore top to bottom with eight alpha bits.
    int m_descriptor;
    bool m_loadsWithAlpha; // the map type depth 0 gives
    // Largest difference allowed per byte. Five-bit level 3 is 3 * 255 / 31 = 24.7, which is 25
    // when rounded to nearest but 24 when rounded down, so those cases allow 1.
    int m_tolerance;       // five-bit channels: ImageMagick rounds them down
};

class ForeignTga : public testing::TestWithParam<ForeignTgaCase>
{
protected:
    // GoogleTest creates a new fixture object for each test, so every case gets its own folder,
    // which is deleted with the fixture.
    QTemporaryDir m_folder;
};

// Writes the picture as raw RGBA, has ImageMagick turn it into a TGA, then decodes that TGA both
// with ImageMagick and with the loader. The reference is the decoded TGA rather than the source
// picture, because a depth of five bits loses detail on writing.
TEST_P(ForeignTga, LoadsAsImageMagickDecodesIt)
{
    QD_REQUIRE_IMAGEMAGICK();
    const ForeignTgaCase& tga = GetParam();
    ASSERT_TRUE(m_folder.isValid());
    const QString raw = m_folder.filePath("picture.rgba");
    const QString file = m_folder.filePath("picture.tga");
    ASSERT_TRUE(WriteAll(raw, RgbaBytes(RunsPicture(tga.m_pictureHasAlpha))));
    // Raw RGBA has no header, so size and depth must be given before the input name.
    QStringList arguments{"-size", "13x7", "-depth", "8", "rgba:" + raw};
    // The raw input has four channels in either case; switching alpha off after reading makes
    // ImageMagick write pixels without an alpha channel.
    if (!tga.m_pictureHasAlpha)
        arguments << "-alpha"
                  << "off";
    for (const char* option : tga.m_options)
        arguments << QString::fromLatin1(option);
    RunImageMagick(kConvert, arguments << file);
    const QByteArray bytes = ReadAll(file);
    // The header must be complete before its bytes 2, 16 and 17 are read below.
    ASSERT_GE(bytes.size(), 18);
    ASSERT_EQ(uint8_t(bytes[2]), tga.m_imageType);
    ASSERT_EQ(uint8_t(bytes[16]), tga.m_pixelBits);
    ASSERT_EQ(uint8_t(bytes[17]), tga.m_descriptor);
    // ImageMagick keeps the origin as an orientation, which -auto-orient applies.
    const QByteArray expected = RunImageMagick(kConvert, {file, "-auto-orient", "-depth", "8", "rgba:-"});
    // Guards the comparison below: with an empty reference the largest difference would be 0 and
    // the test would pass without comparing anything.
    ASSERT_EQ(expected.size(), 13 * 7 * 4);

    const std::unique_ptr<BM_Bitmap> loaded = LoadTga(bytes, 32);
    // The cast gives null both when the load was refused and when the map has another pixel type,
    // so one check covers both.
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetWidth(), 13u);
    ASSERT_EQ(map->GetHeight(), 7u);
    EXPECT_LE(LargestByteDifference(expected, RgbaBytes(*map)), tga.m_tolerance);

    // The second load asks for no depth, to check that the format follows from the file: 32-bit
    // pixels when it carries alpha, 24-bit otherwise.
    const std::unique_ptr<BM_Bitmap> natural = LoadTga(bytes, 0);
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->GetPixelFormat(),
              tga.m_loadsWithAlpha ? BM_PixelRgba32::s_formatCode : BM_PixelRgb24::s_formatCode);
}

// Only the pointers are stored, so the strings must outlive the tests. Literals do.
std::vector<const char*> Options(std::initializer_list<const char*> options)
{
    return options;
}

// At namespace scope because a test case keeps its c_str() pointer, which must stay valid until
// the tests have run.
const std::string kLongComment(300, 'c'); // the ID field holds 255 bytes of it

// The values after the options are: picture has alpha, image type, pixel bits, descriptor, loads
// with alpha, tolerance. A run-length type is the plain type plus 8, so 1, 2 and 3 (colour-mapped,
// true-colour, grey) become 9, 10 and 11.
INSTANTIATE_TEST_SUITE_P(
    Types, ForeignTga,
    testing::Values(
        ForeignTgaCase{"TrueColour24", {}, false, 2, 24, 0, false, 0},
        ForeignTgaCase{"TrueColour32", {}, true, 2, 32, 8, true, 0},
        ForeignTgaCase{"TrueColour16", Options({"-depth", "5"}), false, 2, 16, 0, false, 1},
        ForeignTgaCase{"TrueColour16Alpha", Options({"-depth", "5"}), true, 2, 16, 1, true, 1},
        ForeignTgaCase{"TrueColour24Rle", Options({"-compress", "RLE"}), false, 10, 24, 0, false, 0},
        ForeignTgaCase{"TrueColour32Rle", Options({"-compress", "RLE"}), true, 10, 32, 8, true, 0},
        ForeignTgaCase{"TrueColour16Rle", Options({"-depth", "5", "-compress", "RLE"}), false, 10, 16, 0, false, 1},
        ForeignTgaCase{"ColourMapped", Options({"-type", "Palette"}), false, 1, 8, 0, false, 0},
        ForeignTgaCase{"ColourMappedRle", Options({"-type", "Palette", "-compress", "RLE"}), false, 9, 8, 0, false, 0},
        ForeignTgaCase{"Grey", Options({"-type", "Grayscale"}), false, 3, 8, 0, false, 0},
        ForeignTgaCase{"GreyRle", Options({"-type", "Grayscale", "-compress", "RLE"}), false, 11, 8, 0, false, 0},
        ForeignTgaCase{"TopLeft", Options({"-orient", "TopLeft"}), true, 2, 32, 0x28, true, 0},
        ForeignTgaCase{"TopRight", Options({"-orient", "TopRight"}), false, 2, 24, 0x30, false, 0},
        ForeignTgaCase{"BottomRightRle", Options({"-orient", "BottomRight", "-compress", "RLE"}), true, 10, 32, 0x18,
                       true, 0},
        ForeignTgaCase{"IdField255", Options({"-set", "comment", kLongComment.c_str()}), false, 2, 24, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.m_name); });

// ---- hand-built files ----

struct BuiltTgaCase
{
    const char* m_name;
    QByteArray m_bytes;
    int m_width;
    int m_height;
    QByteArray m_expected; // RGBA, top row first
    bool m_loadsWithAlpha;
};

class BuiltTga : public testing::TestWithParam<BuiltTgaCase>
{
};

// Unlike the ImageMagick comparison this one allows no tolerance, so it also fixes how five-bit
// levels are rounded.
TEST_P(BuiltTga, LoadsWithTheRightPixels)
{
    const BuiltTgaCase& tga = GetParam();
    const std::unique_ptr<BM_Bitmap> loaded = LoadTga(tga.m_bytes, 32);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetWidth(), uint32_t(tga.m_width));
    ASSERT_EQ(map->GetHeight(), uint32_t(tga.m_height));
    // Compared as spaced hex so that a failure prints readable bytes.
    EXPECT_EQ(RgbaBytes(*map).toHex(' '), tga.m_expected.toHex(' '));
    const std::unique_ptr<BM_Bitmap> natural = LoadTga(tga.m_bytes, 0);
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(natural->GetPixelFormat(),
              tga.m_loadsWithAlpha ? BM_PixelRgba32::s_formatCode : BM_PixelRgb24::s_formatCode);
}

// Also serves as a colour map of two 24-bit entries in some of the cases below, since map entries
// have the same byte order.
const QByteArray kTwoPixels = TgaFileBytes({3, 2, 1, 6, 5, 4});               // blue, green, red
// Red comes first here, and alpha is 255 because 24-bit pixels carry none.
const QByteArray kTwoPixelsRgba = TgaFileBytes({1, 2, 3, 255, 4, 5, 6, 255}); // as loaded

// A packet byte holds the pixel count less one in its low seven bits; the top bit marks a run. In
// PacketsCrossRowEnds 0x83 repeats one pixel four times, filling the first row of three and
// starting the second, and 0x01 brings two single pixels. ColourMapFirstIndex starts its map at 2,
// so indices 2 and 4 pick the first and third entry. In FiveBitLevels the bytes 0x70, 0x04 form
// 0x0470: red 1, green 3, blue 16, which load as 8, 25 and 132.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BuiltTga,
    testing::Values(
        BuiltTgaCase{"NoIdField", TgaFileHeader(0, 0, 2, 0, 0, 0, 2, 1, 24, kTopLeft) + kTwoPixels, 2, 1,
                     kTwoPixelsRgba, false},
        BuiltTgaCase{"IdFieldOf5", TgaFileHeader(5, 0, 2, 0, 0, 0, 2, 1, 24, kTopLeft) + "ident" + kTwoPixels, 2, 1,
                     kTwoPixelsRgba, false},
        BuiltTgaCase{"IdFieldOf255",
                     TgaFileHeader(255, 0, 2, 0, 0, 0, 2, 1, 24, kTopLeft) + QByteArray(255, 'i') + kTwoPixels, 2, 1,
                     kTwoPixelsRgba, false},
        // A colour map a true-colour picture does not use is skipped.
        BuiltTgaCase{"TrueColourWithColourMap",
                     TgaFileHeader(3, 1, 2, 0, 2, 24, 2, 1, 24, kTopLeft) + "abc" + TgaFileBytes({9, 9, 9, 8, 8, 8}) +
                         kTwoPixels,
                     2, 1, kTwoPixelsRgba, false},
        BuiltTgaCase{"TrueColourWithColourMapRle",
                     TgaFileHeader(0, 1, 10, 0, 2, 32, 2, 1, 24, kTopLeft) + TgaFileBytes({9, 9, 9, 9, 8, 8, 8, 8}) +
                         TgaFileBytes({1}) + kTwoPixels,
                     2, 1, kTwoPixelsRgba, false},
        // Runs and raw packets that run on from one row into the next.
        BuiltTgaCase{"PacketsCrossRowEnds",
                     TgaFileHeader(0, 0, 10, 0, 0, 0, 3, 2, 24, kTopLeft) +
                         TgaFileBytes({0x83, 3, 2, 1, 0x01, 6, 5, 4, 9, 8, 7}),
                     3, 2,
                     TgaFileBytes({1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}),
                     false},
        BuiltTgaCase{
            "PacketsCrossRowEndsBottomUp",
            TgaFileHeader(0, 0, 10, 0, 0, 0, 3, 2, 24, 0) + TgaFileBytes({0x01, 3, 2, 1, 6, 5, 4, 0x83, 9, 8, 7}), 3, 2,
            TgaFileBytes({7, 8, 9, 255, 7, 8, 9, 255, 7, 8, 9, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}), false},
        // Indices count from the first index of the map.
        BuiltTgaCase{"ColourMapFirstIndex",
                     TgaFileHeader(0, 1, 1, 2, 3, 24, 2, 1, 8, kTopLeft) +
                         TgaFileBytes({3, 2, 1, 0, 0, 0, 6, 5, 4, 2, 4}),
                     2, 1, kTwoPixelsRgba, false},
        BuiltTgaCase{"ColourMap16BitIndices",
                     TgaFileHeader(0, 1, 1, 0, 2, 24, 2, 1, 16, kTopLeft) + kTwoPixels + TgaFileBytes({0, 0, 1, 0}), 2,
                     1, kTwoPixelsRgba, false},
        BuiltTgaCase{"ColourMap32BitEntries",
                     TgaFileHeader(0, 1, 9, 0, 2, 32, 2, 1, 8, kTopLeft) +
                         TgaFileBytes({3, 2, 1, 0, 6, 5, 4, 99, 0x81, 1}),
                     2, 1, TgaFileBytes({4, 5, 6, 99, 4, 5, 6, 99}), true},
        BuiltTgaCase{"ColourMap16BitEntries",
                     TgaFileHeader(0, 1, 1, 0, 1, 16, 2, 1, 8, kTopLeft) + TgaFileBytes({0x1F, 0x7C, 0, 0}), 2, 1,
                     TgaFileBytes({255, 0, 255, 255, 255, 0, 255, 255}), false},
        BuiltTgaCase{"GreyWithAlpha",
                     TgaFileHeader(0, 0, 3, 0, 0, 0, 2, 1, 16, 8 | kTopLeft) + TgaFileBytes({100, 50, 200, 0}), 2, 1,
                     TgaFileBytes({100, 100, 100, 50, 200, 200, 200, 0}), true},
        // Five-bit levels 1, 3, 16 and 31 scale to the nearest 8-bit level;
        // the top bit is alpha only when the descriptor declares an alpha bit.
        BuiltTgaCase{"FiveBitLevels",
                     TgaFileHeader(0, 0, 2, 0, 0, 0, 2, 1, 16, kTopLeft) + TgaFileBytes({0x70, 0x04, 0xF0, 0x7F}), 2, 1,
                     TgaFileBytes({8, 25, 132, 255, 255, 255, 132, 255}), false},
        BuiltTgaCase{"SixteenBitAlpha",
                     TgaFileHeader(0, 0, 2, 0, 0, 0, 2, 1, 16, 1 | kTopLeft) + TgaFileBytes({0xFF, 0x7F, 0x00, 0x80}),
                     2, 1, TgaFileBytes({255, 255, 255, 0, 0, 0, 0, 255}), true},
        BuiltTgaCase{"FifteenBitsHaveNoAlpha",
                     TgaFileHeader(0, 0, 2, 0, 0, 0, 1, 1, 15, 1 | kTopLeft) + TgaFileBytes({0x00, 0x00}), 1, 1,
                     TgaFileBytes({0, 0, 0, 255}), false},
        // Files written with no alpha bits declared keep their alpha bytes, as
        // other programs read them.
        BuiltTgaCase{"ThirtyTwoBitsWithoutDeclaredAlpha",
                     TgaFileHeader(0, 0, 2, 0, 0, 0, 1, 1, 32, kTopLeft) + TgaFileBytes({3, 2, 1, 40}), 1, 1,
                     TgaFileBytes({1, 2, 3, 40}), true},
        BuiltTgaCase{"RightToLeft", TgaFileHeader(0, 0, 2, 0, 0, 0, 2, 1, 24, 0x10 | kTopLeft) + kTwoPixels, 2, 1,
                     TgaFileBytes({4, 5, 6, 255, 1, 2, 3, 255}), false},
        // Extension area and footer after the pixels are no part of the picture.
        BuiltTgaCase{"WithFooter",
                     TgaFileHeader(0, 0, 2, 0, 0, 0, 2, 1, 24, kTopLeft) + kTwoPixels + QByteArray(8, '\0') +
                         QByteArray("TRUEVISION-XFILE.", 18),
                     2, 1, kTwoPixelsRgba, false}),
    [](const auto& info) { return std::string(info.param.m_name); });

// ---- damaged files ----

// Each whole file loads; every shorter piece of it is refused.
TEST(TgaFile, EveryTruncationIsRefused)
{
    // Each file must end with the last byte its picture needs. With a footer or spare bytes, some
    // shorter pieces would still hold a whole picture and load. The five cover ID fields, colour
    // maps, run and raw packets, 16-bit grey with alpha and plain grey.
    const QByteArray files[] = {
        TgaFileHeader(3, 1, 1, 0, 2, 24, 2, 2, 8, kTopLeft) + "abc" + kTwoPixels + TgaFileBytes({0, 1, 1, 0}),
        TgaFileHeader(0, 0, 10, 0, 0, 0, 3, 2, 24, kTopLeft) + TgaFileBytes({0x83, 3, 2, 1, 0x01, 6, 5, 4, 9, 8, 7}),
        TgaFileHeader(2, 1, 9, 0, 2, 16, 3, 2, 8, 0) + "id" + TgaFileBytes({0, 0, 0xFF, 0xFF, 0x82, 1, 0x82, 0}),
        TgaFileHeader(0, 0, 11, 0, 0, 0, 4, 1, 16, 8) + TgaFileBytes({0x01, 1, 2, 3, 4, 0x81, 5, 6}),
        TgaFileHeader(0, 0, 3, 0, 0, 0, 2, 2, 8, 0) + TgaFileBytes({1, 2, 3, 4}),
    };
    for (const QByteArray& file : files) {
        // Shows first that the whole file is valid; otherwise the refusals below would prove
        // nothing about truncation.
        ASSERT_NE(LoadTga(file, 0), nullptr) << file.toHex().toStdString();
        // Starts at zero bytes, so the empty file and each cut within the header are tried as
        // well.
        for (qsizetype size = 0; size < file.size(); ++size)
            EXPECT_EQ(LoadTga(file.left(size), 0), nullptr) << size << " bytes of " << file.toHex().toStdString();
    }
}

struct DamagedTgaCase
{
    const char* m_name;
    QByteArray m_bytes;
};

class DamagedTga : public testing::TestWithParam<DamagedTgaCase>
{
};

// Tried with the file's own format and with 24 bits requested, since a refusal must not depend on
// the depth asked for.
TEST_P(DamagedTga, IsRefused)
{
    EXPECT_EQ(LoadTga(GetParam().m_bytes, 0), nullptr);
    EXPECT_EQ(LoadTga(GetParam().m_bytes, 24), nullptr);
}

// Several cases hold enough bytes, so that only the named damage can cause the refusal.
// RawPacketPastTheEnd brings all nine bytes for three pixels, but the picture has two.
// LastRunPastTheEnd has runs of 3 and 2 for four pixels, followed by 600 spare bytes.
// IndexBeforeTheMap has a map for indices 5 and 6 and uses 4. In the Huge cases 65535 x 65535
// pixels still fit an unsigned 32-bit count, but their size at four bytes each does not.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedTga,
    testing::Values(
        DamagedTgaCase{"RunPastTheEnd", TgaFileHeader(0, 0, 10, 0, 0, 0, 2, 2, 24, 0) + TgaFileBytes({0x84, 1, 2, 3})},
        DamagedTgaCase{"RawPacketPastTheEnd",
                       TgaFileHeader(0, 0, 10, 0, 0, 0, 2, 1, 24, 0) + TgaFileBytes({0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        DamagedTgaCase{"LastRunPastTheEnd", TgaFileHeader(0, 0, 11, 0, 0, 0, 2, 2, 8, 0) +
                                                TgaFileBytes({0x82, 7, 0x81, 8}) + QByteArray(600, '\0')},
        DamagedTgaCase{"IndexPastTheMap",
                       TgaFileHeader(0, 1, 1, 0, 2, 24, 2, 1, 8, 0) + kTwoPixels + TgaFileBytes({0, 2})},
        DamagedTgaCase{"IndexBeforeTheMap",
                       TgaFileHeader(0, 1, 1, 5, 2, 24, 2, 1, 8, 0) + kTwoPixels + TgaFileBytes({5, 4})},
        DamagedTgaCase{"RunOfAnIndexPastTheMap",
                       TgaFileHeader(0, 1, 9, 0, 2, 24, 2, 1, 8, 0) + kTwoPixels + TgaFileBytes({0x81, 200})},
        DamagedTgaCase{"ColourMapPastTheEnd",
                       TgaFileHeader(0, 1, 1, 0, 300, 24, 1, 1, 8, 0) + kTwoPixels + TgaFileBytes({0})},
        DamagedTgaCase{"IdFieldPastTheEnd", TgaFileHeader(200, 0, 2, 0, 0, 0, 1, 1, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"ColourMappedWithoutMap", TgaFileHeader(0, 0, 1, 0, 0, 0, 1, 1, 8, 0) + TgaFileBytes({0})},
        DamagedTgaCase{"EmptyColourMap", TgaFileHeader(0, 1, 1, 0, 0, 24, 1, 1, 8, 0) + TgaFileBytes({0})},
        DamagedTgaCase{"UnknownColourMapType", TgaFileHeader(0, 2, 2, 0, 0, 0, 1, 1, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"ColourMapOf12Bits", TgaFileHeader(0, 1, 1, 0, 1, 12, 1, 1, 8, 0) + TgaFileBytes({1, 2, 0})},
        DamagedTgaCase{"NoImageData", TgaFileHeader(0, 0, 0, 0, 0, 0, 1, 1, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"UnknownType", TgaFileHeader(0, 0, 4, 0, 0, 0, 1, 1, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"HuffmanType", TgaFileHeader(0, 1, 32, 0, 1, 24, 1, 1, 8, 0) + TgaFileBytes({1, 2, 3, 0})},
        DamagedTgaCase{"TrueColourOf8Bits", TgaFileHeader(0, 0, 2, 0, 0, 0, 1, 1, 8, 0) + TgaFileBytes({1})},
        DamagedTgaCase{"GreyOf24Bits", TgaFileHeader(0, 0, 3, 0, 0, 0, 1, 1, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"ZeroWidth", TgaFileHeader(0, 0, 2, 0, 0, 0, 0, 1, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"ZeroHeight", TgaFileHeader(0, 0, 2, 0, 0, 0, 1, 0, 24, 0) + TgaFileBytes({1, 2, 3})},
        DamagedTgaCase{"Huge", TgaFileHeader(0, 0, 2, 0, 0, 0, 65535, 65535, 32, 8) + QByteArray(4096, '\x7F')},
        DamagedTgaCase{"HugeRle", TgaFileHeader(0, 0, 10, 0, 0, 0, 65535, 65535, 32, 8) + QByteArray(4096, '\xFF')},
        DamagedTgaCase{"HugeGreyRle", TgaFileHeader(0, 0, 11, 0, 0, 0, 65535, 65535, 8, 0) + QByteArray(4096, '\xFF')},
        DamagedTgaCase{"HugeColourMapped", TgaFileHeader(0, 1, 9, 0, 65535, 32, 65535, 65535, 16, 0) +
                                               QByteArray(65535 * 4 + 4096, '\xFF')}),
    [](const auto& info) { return std::string(info.param.m_name); });

// A picture that the bytes could hold but the image library's allocation
// limit forbids is refused before its pixels are allocated.
TEST(TgaFile, PicturesAboveTheAllocationLimitAreRefused)
{
    // 2048 x 1024 grey in runs of 128: 16 K of file, 8 M of pixels.
    QByteArray file = TgaFileHeader(0, 0, 11, 0, 0, 0, 2048, 1024, 8, 0);
    // 0xFF is a run of 128 pixels, so 16384 packets of two bytes each cover the whole picture.
    for (int packet = 0; packet < 2048 * 1024 / 128; ++packet)
        file += TgaFileBytes({0xFF, 77});
    // The limit holds for the whole process, so it is saved here and put back before the second
    // load; otherwise later tests would run with the small one.
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes. The picture needs 6 at three bytes a pixel and 8 at four, so it
    // is above 4 either way.
    QImageReader::setAllocationLimit(4);
    // EXPECT rather than ASSERT, because an ASSERT that fails would leave the test before the old
    // limit is restored.
    EXPECT_EQ(LoadTga(file, 0), nullptr);
    QImageReader::setAllocationLimit(limit);
    // The same bytes load under the previous limit, which shows that the limit and not the file
    // caused the refusal.
    const std::unique_ptr<BM_Bitmap> loaded = LoadTga(file, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 2048u);
}

} // namespace
