/*
 * Loads TIFF files with alpha through BM_System::Load and compares the pixels with the picture the
 * files were made from. The TiffFiles tests let ImageMagick write a generated picture into a
 * temporary folder and read the result back as bytes; they are skipped where ImageMagick is not
 * installed. For undamaged files LayoutOf first confirms the tags, so that a case cannot pass on a
 * file of another layout. The plain TEST cases take their bytes from DirectoryFirstTiff instead,
 * which fixes where each byte lies, and cut or decode those.
 */
#include "ImageFileTestSupport.h"

#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace ImageFileTest;

namespace {

// Neither side is a multiple of the 16-pixel tiles or the 4-row strips used below: the last tile
// column and tile row hold 5 picture pixels each, and the last strip holds a single row.
constexpr uint32_t kWidth = 37;
constexpr uint32_t kHeight = 21;

// The bytes go in by way of memory, with "tif" naming the format. The tests expect an Rgba32Map
// for depth 0 and a map of BM_PixelRgb24 for depth 24.
std::unique_ptr<BM_Bitmap> LoadTiff(const QByteArray& bytes, unsigned depth)
{
    BM_StoredBitmap stored("tif");
    stored.Allocate(static_cast<unsigned>(bytes.size()));
    stored.CopyBuffer(bytes.constData(), static_cast<unsigned>(bytes.size()));
    return BM_System::Load(stored, depth);
}

// Colours at alpha 0, 1, 8 and 255, and at levels in between; grey when asked.
Rgba32Map StraightAlphaPicture(bool grey)
{
    static const uint8_t kAlphas[] = {0, 1, 8, 255, 77, 254};
    Rgba32Map map(kWidth, kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            BM_PixelRgba32 pixel{200, 100, 50, kAlphas[(x + y) % std::size(kAlphas)]};
            // Every fifth pixel of a row gets its own colour, so swapped rows or columns show. At
            // (2, 1) the sum is 5 and the pixel becomes 14, 246, 2 with alpha 255. Red reaches at
            // most 252 and green stays at 75 or more; blue goes up to 720 and wraps at 256.
            if ((x + 3 * y) % 5 == 0)
                pixel = {uint8_t(x * 7), uint8_t(255 - y * 9), uint8_t(x * y), pixel.m_alpha};
            if (grey)
                pixel.m_green = pixel.m_blue = pixel.m_red;
            *map.GetPixelAt(x, y) = pixel;
        }
    return map;
}

// The tags of the first directory of a little-endian TIFF file that tell its
// layout, so that each fixture shows it is what its case says.
struct TiffLayout
{
    // -1 means the tag was not found. The two fields that start at 1 have the value TIFF
    // prescribes when their tag is left out.
    int m_photometric = -1;
    int m_planarConfig = 1;
    int m_bitsPerSample = 1;
    int m_extraSample = -1;
    bool m_tiled = false;
};

TiffLayout LayoutOf(const QByteArray& file)
{
    const auto* data = reinterpret_cast<const uint8_t*>(file.constData());
    // Goes from the highest byte down, since the file is little-endian: the bytes 02 01 give 1,
    // then 1 * 256 + 2 = 258.
    const auto read = [&](size_t offset, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | data[offset + size_t(i)];
        return value;
    };
    TiffLayout layout;
    // An empty result of a failed conversion also ends here, and its m_extraSample of -1 then
    // fails the caller's assertion.
    if (file.size() < 8 || file.left(2) != "II")
        return layout;
    const uint32_t directory = read(4, 4);
    const uint32_t entries = read(directory, 2);
    for (uint32_t i = 0; i < entries; ++i) {
        // A directory is a 2-byte count followed by entries of 12 bytes: tag at 0, type at 2,
        // count at 4, and value or offset at 8.
        const size_t entry = directory + 2 + 12 * i;
        const uint32_t count = read(entry + 4, 4);
        // Short values: in the entry when up to two fit, else at the offset it holds.
        const uint32_t first = read(count <= 2 ? entry + 8 : read(entry + 8, 4), 2);
        switch (read(entry, 2)) {
        case 258:
            layout.m_bitsPerSample = int(first);
            break;
        case 262:
            layout.m_photometric = int(first);
            break;
        case 284:
            layout.m_planarConfig = int(first);
            break;
        // The tile width itself does not matter; that the tag is there tells tiles from strips.
        case 322:
            layout.m_tiled = true;
            break;
        case 338:
            layout.m_extraSample = int(first);
            break;
        }
    }
    return layout;
}

class TiffFiles : public testing::Test
{
protected:
    // The picture as ImageMagick writes it with the options given.
    QByteArray Written(const Rgba32Map& picture, const QStringList& options)
    {
        EXPECT_TRUE(m_folder.isValid());
        const QString raw = m_folder.filePath("picture.rgba");
        const QString file = m_folder.filePath("picture.tif");
        EXPECT_TRUE(WriteAll(raw, RgbaBytes(picture)));
        // Raw RGBA has no header, so size and depth must stand before the input name. The case's
        // options follow the input and therefore act on the picture already read: "-depth 16"
        // changes what is written, not how the raw bytes are understood.
        RunImageMagick(kConvert, QStringList{"-size", QStringLiteral("%1x%2").arg(kWidth).arg(kHeight), "-depth", "8",
                                             "rgba:" + raw} +
                                     options + QStringList{file});
        return ReadAll(file);
    }

    // Lives as long as one test and is deleted with its files afterwards. Until then picture.tif
    // remains, so a test can hand the same file to ImageMagick again.
    QTemporaryDir m_folder;
};

// One way of writing the picture: the options for ImageMagick, and the layout that LayoutOf must
// then report. m_grey selects the grey picture, so that writing it as grey loses no colour.
struct StraightAlphaCase
{
    const char* m_name;
    std::vector<const char*> m_options;
    bool m_grey;
    int m_photometric;
    int m_planarConfig;
    int m_bitsPerSample;
    bool m_tiled;
};

class StraightAlphaTiff : public TiffFiles, public testing::WithParamInterface<StraightAlphaCase>
{
};

TEST_P(StraightAlphaTiff, KeepsItsColourAtEveryAlpha)
{
    // Must stand in the test body itself, because GTEST_SKIP returns from the function it is in.
    QD_REQUIRE_IMAGEMAGICK();
    const StraightAlphaCase& tiff = GetParam();
    const Rgba32Map picture = StraightAlphaPicture(tiff.m_grey);
    QStringList options;
    for (const char* option : tiff.m_options)
        options << QString::fromLatin1(option);
    const QByteArray bytes = Written(picture, options);
    const TiffLayout layout = LayoutOf(bytes);
    // These checks come before the load: had ImageMagick passed over an option, say the tile size,
    // the case would otherwise test plain strips under a wrong name.
    ASSERT_EQ(layout.m_extraSample, 2) << "not unassociated alpha";
    ASSERT_EQ(layout.m_photometric, tiff.m_photometric);
    ASSERT_EQ(layout.m_planarConfig, tiff.m_planarConfig);
    ASSERT_EQ(layout.m_bitsPerSample, tiff.m_bitsPerSample);
    ASSERT_EQ(layout.m_tiled, tiff.m_tiled);

    const std::unique_ptr<BM_Bitmap> loaded = LoadTiff(bytes, 0);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    // LargestDifference walks the expected picture's size and reads the other map at the same
    // places, so the sizes have to agree first.
    ASSERT_EQ(map->GetWidth(), kWidth);
    ASSERT_EQ(map->GetHeight(), kHeight);
    // No tolerance, even at low alpha. Multiplying by alpha and dividing again would show: 200 at
    // alpha 1 is stored as 1 and comes back as 255, and at alpha 0 the colour is gone.
    EXPECT_EQ(LargestDifference(picture, *map, true), 0);
    // A second opinion on the same file: ImageMagick decodes it to raw RGBA, brought down to 8
    // bits for the 16-bit case.
    EXPECT_EQ(RgbaBytes(*map), RunImageMagick(kConvert, {m_folder.filePath("picture.tif"), "-depth", "8", "rgba:-"}));

    // At 24 bits alpha is dropped, not blended in: a pixel of 200, 100, 50 at alpha 8 must keep
    // just these values.
    const std::unique_ptr<BM_Bitmap> opaque = LoadTiff(bytes, 24);
    const auto* rgb = dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(opaque.get());
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(LargestDifference(picture, *rgb, false), 0);
}

// The vector copies the pointers out of the list; they point to string literals, which last for
// the whole run.
std::vector<const char*> TiffFileOptions(std::initializer_list<const char*> options)
{
    return options;
}

// After the options come m_grey, photometric, planar configuration, bits per sample and tiled. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StraightAlphaTiff,
    testing::Values(StraightAlphaCase{"Strip", TiffFileOptions({"-type", "TrueColorAlpha"}), false, 2, 1, 8, false},
                    StraightAlphaCase{"ManyStrips",
                                      TiffFileOptions({"-type", "TrueColorAlpha", "-define", "tiff:rows-per-strip=4"}),
                                      false, 2, 1, 8, false},
                    StraightAlphaCase{"Lzw", TiffFileOptions({"-type", "TrueColorAlpha", "-compress", "LZW"}), false, 2,
                                      1, 8, false},
                    StraightAlphaCase{"Zip", TiffFileOptions({"-type", "TrueColorAlpha", "-compress", "Zip"}), false, 2,
                                      1, 8, false},
                    StraightAlphaCase{"Planes", TiffFileOptions({"-type", "TrueColorAlpha", "-interlace", "plane"}),
                                      false, 2, 2, 8, false},
                    StraightAlphaCase{
                        "Tiles", TiffFileOptions({"-type", "TrueColorAlpha", "-define", "tiff:tile-geometry=16x16"}),
                        false, 2, 1, 8, true},
                    StraightAlphaCase{"TilesInPlanes",
                                      TiffFileOptions({"-type", "TrueColorAlpha", "-define", "tiff:tile-geometry=16x16",
                                                       "-interlace", "plane"}),
                                      false, 2, 2, 8, true},
                    StraightAlphaCase{"SixteenBits", TiffFileOptions({"-type", "TrueColorAlpha", "-depth", "16"}),
                                      false, 2, 1, 16, false},
                    StraightAlphaCase{"Grey", TiffFileOptions({"-type", "GrayscaleAlpha"}), true, 1, 1, 8, false}),
    [](const auto& info) { return std::string(info.param.m_name); });

// Files with associated alpha stay with the image library's reader, which
// divides the colours out again.
TEST_F(TiffFiles, AssociatedAlphaStillLoads)
{
    QD_REQUIRE_IMAGEMAGICK();
    const Rgba32Map picture = StraightAlphaPicture(false);
    const QByteArray bytes =
        Written(picture, {"-type", "TrueColorAlpha", "-depth", "8", "-define", "tiff:alpha=associated"});
    ASSERT_EQ(LayoutOf(bytes).m_extraSample, 1);
    const std::unique_ptr<BM_Bitmap> loaded = LoadTiff(bytes, 0);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetWidth(), kWidth);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const BM_PixelRgba32& expected = *picture.GetPixelAt(x, y);
            const BM_PixelRgba32& actual = *map->GetPixelAt(x, y);
            ASSERT_EQ(actual.m_alpha, expected.m_alpha) << x << "," << y;
            // Eight-bit colours multiplied by alpha cannot be restored exactly: 200 at alpha 8 is
            // stored as 6 and divides out to 191. Colour is therefore compared only where alpha is
            // 255 and nothing was rounded.
            if (expected.m_alpha == 255) {
                ASSERT_EQ(actual.m_red, expected.m_red) << x << "," << y;
            }
        }
}

TEST_F(TiffFiles, DamagedStraightAlphaFilesGiveNoWrongPixels)
{
    QD_REQUIRE_IMAGEMAGICK();
    for (const QStringList& options : {QStringList{"-type", "TrueColorAlpha", "-compress", "LZW"},
                                       QStringList{"-type", "TrueColorAlpha", "-define", "tiff:tile-geometry=16x16"}}) {
        const Rgba32Map picture = StraightAlphaPicture(false);
        const QByteArray whole = Written(picture, options);
        // Without this a loader that refused every file would pass the rest of the test.
        ASSERT_NE(LoadTiff(whole, 0), nullptr);
        // The last bytes may hold only tags that say nothing of the pixels;
        // a file cut there still gives the whole picture. Never a part of it.
        for (qsizetype size = 0; size < whole.size(); size += 7) {
            const std::unique_ptr<BM_Bitmap> loaded = LoadTiff(whole.left(size), 0);
            const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
            // Null is a proper answer to a cut file. A bitmap is accepted only if it has the full
            // size and every pixel right.
            if (loaded != nullptr) {
                ASSERT_NE(map, nullptr);
                ASSERT_EQ(map->GetWidth(), kWidth);
                ASSERT_EQ(map->GetHeight(), kHeight);
                EXPECT_EQ(LargestDifference(picture, *map, true), 0) << size << " of " << whole.size();
            }
        }
        // Changed bytes may leave a picture or not; either way nothing is
        // read or written outside a buffer.
        std::mt19937 random(7);
        // Each round starts from the whole file and changes up to four bytes. The fixed seed gives
        // the same sequence of random numbers in every run, so a failure can be repeated on the
        // same file.
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes = whole;
            for (int change = 0; change < 4; ++change)
                bytes[qsizetype(random() % uint32_t(bytes.size()))] = char(random());
            const std::unique_ptr<BM_Bitmap> loaded = LoadTiff(bytes, 0);
            if (loaded) {
                EXPECT_NE(loaded->GetPixelBuffer(), nullptr);
            }
        }
    }
}

// Two by two pixels of straight alpha, RGB (photometric 2) with four
// samples or grey (0: white is zero) with two, the directory before the
// pixels, so that a cut can fall inside the pixel data with the directory whole.
QByteArray DirectoryFirstTiff(uint32_t photometric, const QByteArray& pixels)
{
    // The length is given because the header contains a zero byte, at which a plain C string would
    // end.
    QByteArray file("II*\0", 4);
    const auto add = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.append(char(value >> (8 * i) & 0xFF));
    };
    add(8, 4);
    const uint32_t samples = photometric == 2 ? 4 : 2;
    constexpr int kEntries = 11;
    // 8 bytes of header, 2 of entry count, 11 * 12 of entries and 4 for the next directory's
    // offset: 146.
    constexpr uint32_t kBitsAt = 8 + 2 + kEntries * 12 + 4;
    // Two 16-bit values fit in the entry itself, four go behind the directory.
    const uint32_t bits = samples == 2 ? 8 | 8 << 16 : kBitsAt;
    const uint32_t pixelsAt = samples == 2 ? kBitsAt : kBitsAt + 8;
    add(kEntries, 2);
    // Tag, type (3 is 16-bit, 4 is 32-bit), count and value, in ascending order of tags as TIFF
    // demands. A 16-bit value can be written as four bytes, because little-endian order puts it
    // first.
    const uint32_t entries[kEntries][4] = {
        {256, 3, 1, 2},       {257, 3, 1, 2},           {258, 3, samples, bits},
        {259, 3, 1, 1},       {262, 3, 1, photometric}, {273, 4, 1, pixelsAt},
        {277, 3, 1, samples}, {278, 3, 1, 2},           {279, 4, 1, uint32_t(pixels.size())},
        {284, 3, 1, 1},       {338, 3, 1, 2},
    };
    for (const auto& entry : entries) {
        add(entry[0], 2);
        add(entry[1], 2);
        add(entry[2], 4);
        add(entry[3], 4);
    }
    // No further directory follows.
    add(0, 4);
    if (samples == 4) {
        for (int i = 0; i < 4; ++i)
            add(8, 2);
    }
    return file + pixels;
}

TEST(TiffFile, PixelDataCutShortIsRefused)
{
    const QByteArray pixels = QByteArray::fromHex("c8643200c8643201c8643208c86432ff");
    const QByteArray whole = DirectoryFirstTiff(2, pixels);
    const std::unique_ptr<BM_Bitmap> loaded = LoadTiff(whole, 0);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(RgbaBytes(*map), pixels);
    // The file is 154 + 16 = 170 bytes long and ends with the last pixel's alpha. Sizes from 154
    // up leave the directory whole and cut only pixels; even one byte too few must give no bitmap.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_EQ(LoadTiff(whole.left(size), 0), nullptr) << size << " of " << whole.size();
}

TEST(TiffFile, GreyWhereWhiteIsZero)
{
    const std::unique_ptr<BM_Bitmap> loaded =
        LoadTiff(DirectoryFirstTiff(0, QByteArray::fromHex("c80037010008ffff")), 0);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    // Grey is turned round, alpha is not: c8 with alpha 00 becomes 255 - 200 = 55, or 37 in hex,
    // still with alpha 00.
    EXPECT_EQ(RgbaBytes(*map).toHex(), "37373700c8c8c801ffffff08000000ff");
}

} // namespace
