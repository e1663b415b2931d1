// JPEG bitmaps of imported movies to textures: the framings SWF writers use (shared tables, the erroneous leading
// marker pair, a doubled start of image, tables and image glued into one stream), JPEGs of independent encoders,
// alpha planes and their premultiplication, and damaged data.
#include "document/flash/support/ImportMovieSupport.h"
#include "document/media/SoundTestFiles.h"
#include "document/swfmodel/SwfTestSupport.h"

#include "document/flash/FL_FlashImportBitmap.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/strings/UT_String.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using ImportJpegBytes = SwfTest::Bytes;

// Both sides are multiples of 16, so JPEG's 8 × 8 blocks, or 16 × 16 units with halved chroma,
// fill the picture exactly and no padded edge adds loss. The last valid pixel is (63, 47).
constexpr int kImportJpegWidth = 64;
constexpr int kImportJpegHeight = 48;
constexpr std::uint16_t kImportJpegId = 7;

// A smooth picture: JPEG at quality 90 keeps it well above 35 dB.
QImage ImportJpegSource()
{
    // Each channel stays within a byte: red ends at 40 + 3 × 63 = 229, green at 30 + 4 × 47 = 218,
    // and blue falls to 200 - 126 - 47 = 27. A picture wider than 72 or taller than 57 pixels
    // would wrap a channel and put a hard edge into the smooth ramp, which JPEG keeps badly.
    QImage image(kImportJpegWidth, kImportJpegHeight, QImage::Format_RGB888);
    for (int y = 0; y < kImportJpegHeight; ++y)
        for (int x = 0; x < kImportJpegWidth; ++x)
            image.setPixel(x, y, qRgb(40 + 3 * x, 30 + 4 * y, 200 - 2 * x - y));
    return image;
}

// JPEG bytes of the source by an encoder: "ours" (the image library), "cjpeg" or "ffmpeg".
ImportJpegBytes ImportJpegEncode(QString const& encoder)
{
    // The result is empty when the encoder fails or leaves no readable file, so a caller has to
    // check the size before cutting the bytes up.
    QImage const source = ImportJpegSource();
    if (encoder == "ours") {
        BM_PixelMap<BM_PixelRgb24> map(kImportJpegWidth, kImportJpegHeight);
        // Rows are copied one at a time because the two pictures may pad their scan lines
        // differently. The copy relies on both storing three bytes per pixel in the same channel
        // order.
        for (int y = 0; y < kImportJpegHeight; ++y)
            std::memcpy(map.GetPixelAt(0, static_cast<unsigned>(y)), source.constScanLine(y), 3 * kImportJpegWidth);
        BM_StoredBitmap stored("jpg");
        if (!BM_System::Store(map, 90, stored))
            return {};
        auto const* bytes = reinterpret_cast<std::uint8_t const*>(stored.GetBuffer());
        return ImportJpegBytes(bytes, bytes + stored.GetBufferSize());
    }
    // The folder and both files disappear when this object goes out of scope, so the JPEG is read
    // into memory before returning.
    QTemporaryDir folder;
    QString const ppm = folder.filePath("source.ppm");
    QString const jpg = folder.filePath("out.jpg");
    // PPM is lossless, which leaves the JPEG encoder as the sole source of error in the
    // comparison.
    source.save(ppm, "PPM");
    if (encoder == "cjpeg")
        RunTool("cjpeg", {"-quality", "90", "-outfile", jpg, ppm});
    else
        RunTool("ffmpeg", {"-v", "error", "-y", "-i", ppm, "-q:v", "2", jpg});
    QFile file(jpg);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray const data = file.readAll();
    return ImportJpegBytes(data.begin(), data.end());
}

// The JPEG cut into its tables (quantisation and Huffman segments between their own start and end of image) and
// the image (everything else), as DefineBits writers split it.
std::pair<ImportJpegBytes, ImportJpegBytes> ImportJpegSplit(ImportJpegBytes const& jpeg)
{
    // Walks the segments after the start of image and sends each one to one of two streams.
    // Lengths are taken as they stand, so the input must be a complete, well-formed JPEG.
    ImportJpegBytes tables{0xFF, 0xD8};
    ImportJpegBytes image{0xFF, 0xD8};
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        std::uint8_t const code = jpeg[at + 1];
        // A segment's length is big-endian and counts its own two bytes but not the marker. With
        // at = 20 and length bytes 00 43 (67), the segment ends at 20 + 2 + 67 = 89, where the
        // next marker starts.
        std::size_t const end = at + 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        ImportJpegBytes& into = code == 0xDB || code == 0xC4 ? tables : image;
        // Entropy-coded data follows the start of scan without a length, so the walk can't go on
        // past it. The whole rest is copied, which also gives the image stream its end of image.
        if (code == 0xDA) {
            image.insert(image.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
            break;
        }
        into.insert(into.end(), jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(end));
        at = end;
    }
    tables.insert(tables.end(), {0xFF, 0xD9});
    return {tables, image};
}

// Puts the little-endian character id in front of the body and counts its two bytes in the tag
// length: a body of 100 bytes makes a tag of length 102.
ImportJpegBytes ImportJpegTag(int code, ImportJpegBytes const& body)
{
    return SwfTest::Join({SwfTest::TagHeader(code, static_cast<std::uint32_t>(body.size() + 2)),
                          ImportJpegBytes{kImportJpegId & 0xFF, kImportJpegId >> 8}, body});
}

ImportJpegBytes ImportJpegDeflate(ImportJpegBytes const& plain)
{
    // The length goes in as the room available and comes out as the bytes written. compressBound
    // covers the worst case, and the resize below cuts off the unused tail.
    uLongf length = compressBound(static_cast<uLong>(plain.size()));
    ImportJpegBytes out(length);
    compress(out.data(), &length, plain.data(), static_cast<uLong>(plain.size()));
    out.resize(length);
    return out;
}

// The framings of one JPEG as movie tags.
ImportJpegBytes ImportJpegFraming(std::string const& framing, ImportJpegBytes const& jpeg)
{
    // Splits for each framing, though just two of them use the parts. A name that matches none of
    // the comparisons below falls through to JPEG3.
    auto const [tables, image] = ImportJpegSplit(jpeg);
    // The tables tag carries no character id, so its header is written directly instead of through
    // ImportJpegTag.
    if (framing == "DefineBits with JPEGTables")
        return SwfTest::Join(
            {SwfTest::TagHeader(8, static_cast<std::uint32_t>(tables.size())), tables, ImportJpegTag(6, image)});
    // The tag 6 body is a complete JPEG here, but the empty tables tag still has to be there: the
    // damaged cases expect nothing from the same body without it.
    if (framing == "DefineBits with empty JPEGTables")
        return SwfTest::Join({SwfTest::TagHeader(8, 0), ImportJpegTag(6, jpeg)});
    if (framing == "JPEG2")
        return ImportJpegTag(21, jpeg);
    if (framing == "JPEG2 with the erroneous header")
        return ImportJpegTag(21, SwfTest::Join({ImportJpegBytes{0xFF, 0xD9, 0xFF, 0xD8}, jpeg}));
    if (framing == "JPEG2 with a doubled start of image")
        return ImportJpegTag(21, SwfTest::Join({ImportJpegBytes{0xFF, 0xD8}, jpeg}));
    // The end of image that closes the tables meets the start of image of the picture, so the
    // stray pair lies in the middle of the stream instead of at its front.
    if (framing == "JPEG2 of tables and image in one stream")
        return ImportJpegTag(21, SwfTest::Join({tables, image}));
    // JPEG3 with an opaque alpha plane.
    ImportJpegBytes const alpha = ImportJpegDeflate(ImportJpegBytes(kImportJpegWidth * kImportJpegHeight, 255));
    // The 32-bit number is the JPEG's length, which is the offset from the JPEG's first byte to
    // the deflated alpha plane.
    return ImportJpegTag(35, SwfTest::Join({SwfTest::U32(static_cast<std::uint32_t>(jpeg.size())), jpeg, alpha}));
}

// Brings whatever pixel type the decoder chose to four bytes per pixel, so that tests can read
// alpha as byte 3.
std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> ImportJpegRgba(BM_Bitmap const& bitmap)
{
    auto rgba = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
    BM_Util::Convert(*rgba, bitmap);
    return rgba;
}

// Null means either that the movie could not be read or that its bitmap gave nothing; a test that
// must tell the two apart reads the movie itself. The returned bitmap outlives the movie, which is
// local.
std::unique_ptr<BM_Bitmap> ImportJpegFromMovie(ImportJpegBytes const& tags)
{
    ImportJpegBytes const movie = SwfTest::Movie(tags);
    flaMovie read;
    if (!read.ReadMovieFromBuffer(movie.data(), static_cast<int>(movie.size()), nullptr))
        return nullptr;
    return FL_FlashImportBitmap::ImportJpeg(read, kImportJpegId);
}

} // namespace

TEST(FlashImportBitmap, EveryEncoderAndFramingDecodesToTheSourceWithinTheJpegLoss)
{
    for (char const* encoder : {"ours", "cjpeg", "ffmpeg"}) {
        ImportJpegBytes const jpeg = ImportJpegEncode(encoder);
        // Stops at an encoder that produced nothing, before the splitter reads bytes that are not
        // there.
        ASSERT_GT(jpeg.size(), 100u) << encoder;
        for (char const* framing : {"DefineBits with JPEGTables", "DefineBits with empty JPEGTables", "JPEG2",
                                    "JPEG2 with the erroneous header", "JPEG2 with a doubled start of image",
                                    "JPEG2 of tables and image in one stream", "JPEG3"}) {
            std::unique_ptr<BM_Bitmap> const bitmap = ImportJpegFromMovie(ImportJpegFraming(framing, jpeg));
            ASSERT_NE(bitmap, nullptr) << encoder << ", " << framing;
            // By the usual definition with a peak of 255, 35 dB is a root mean square error of
            // about 4.5 levels.
            EXPECT_GE(ImportMovieSupport::Psnr(*bitmap, ImportJpegSource()), 35.0) << encoder << ", " << framing;
        }
    }
}

TEST(FlashImportBitmap, TheCleanedStreamLosesOnlyTheStrayMarkers)
{
    ImportJpegBytes const jpeg = ImportJpegEncode("ours");
    auto const [tables, image] = ImportJpegSplit(jpeg);
    ImportJpegBytes const glued = SwfTest::Join({tables, image});
    // The tables lose their end of image and the image its start, which leaves one start and one
    // end around all segments. Since the tables now come before the other segments, the result
    // need not equal the original JPEG, so it is built separately.
    ImportJpegBytes const expected = SwfTest::Join(
        {ImportJpegBytes(tables.begin(), tables.end() - 2), ImportJpegBytes(image.begin() + 2, image.end())});
    struct Case
    {
        char const* name;
        ImportJpegBytes input;
        ImportJpegBytes output;
    };
    for (Case const& c : {Case{"plain", jpeg, jpeg},
                          Case{"leading pair", SwfTest::Join({ImportJpegBytes{0xFF, 0xD9, 0xFF, 0xD8}, jpeg}), jpeg},
                          Case{"doubled start", SwfTest::Join({ImportJpegBytes{0xFF, 0xD8}, jpeg}), jpeg},
                          Case{"glued streams", glued, expected}}) {
        EXPECT_EQ(FL_CleanJpegStream(c.input.data(), c.input.size()), c.output) << c.name;
    }
}

TEST(FlashImportBitmap, PremultipliedColoursComeBackKeepingTheirHue)
{
    struct Case
    {
        std::array<std::uint8_t, 4> in;
        std::array<std::uint8_t, 4> out;
    };
    // Channels are scaled by 255 / alpha and truncated: 64 × 255 / 128 = 127.5 gives 127. In the
    // second case the colours exceed alpha 1, and clamping each one would give white; scaling by
    // the largest instead gives 200 → 255, 100 → 127 and 50 → 63, which keeps the ratios. Zero
    // alpha clears the colour and full alpha leaves it alone.
    for (Case const& c : {Case{{64, 32, 0, 128}, {127, 63, 0, 128}}, Case{{200, 100, 50, 1}, {255, 127, 63, 1}},
                          Case{{10, 20, 30, 255}, {10, 20, 30, 255}}, Case{{10, 20, 30, 0}, {0, 0, 0, 0}}}) {
        std::array<std::uint8_t, 4> pixel = c.in;
        FL_UnpremultiplyPixel(pixel.data());
        EXPECT_EQ(pixel, c.out) << int(c.in[0]) << " at alpha " << int(c.in[3]);
    }
}

// Alpha must cover every pixel exactly: a short plane would leave the last pixels' alpha undefined, so it counts as
// broken like one that does not inflate.
TEST(FlashImportBitmap, AnAlphaPlaneAppliesOnlyWhenItInflatesToOneBytePerPixel)
{
    ImportJpegBytes const jpeg = ImportJpegEncode("ours");
    std::size_t const pixels = kImportJpegWidth * kImportJpegHeight;
    struct Case
    {
        char const* name;
        ImportJpegBytes alpha;
        std::uint8_t expected;
    };
    // The exact plane holds 64 × 48 = 3072 bytes, and its neighbours miss that by one byte either
    // way. The bytes 0x55 are no zlib stream, since the low four bits of the first must be 8. A
    // rejected plane leaves the picture opaque at 255 rather than losing it.
    for (Case const& c : {Case{"exact", ImportJpegDeflate(ImportJpegBytes(pixels, 128)), 128},
                          Case{"short", ImportJpegDeflate(ImportJpegBytes(pixels - 1, 128)), 255},
                          Case{"long", ImportJpegDeflate(ImportJpegBytes(pixels + 1, 128)), 255},
                          Case{"not deflated", ImportJpegBytes(40, 0x55), 255}}) {
        std::unique_ptr<BM_Bitmap> const bitmap = FL_FlashImportBitmap::DecompressJpeg(
            jpeg.data(), static_cast<unsigned>(jpeg.size()), c.alpha.data(), static_cast<unsigned>(c.alpha.size()));
        ASSERT_NE(bitmap, nullptr) << c.name;
        auto const rgba = ImportJpegRgba(*bitmap);
        // The end of the last row is the very pixel that a plane one byte short would not reach.
        for (unsigned const y : {0u, kImportJpegHeight - 1u}) {
            auto const* last = reinterpret_cast<std::uint8_t const*>(rgba->GetPixelAt(kImportJpegWidth - 1, y));
            EXPECT_EQ(last[3], c.expected) << c.name;
        }
    }
}

TEST(FlashImportBitmap, DamagedBitmapsGiveNoTextureAndNeverCrash)
{
    ImportJpegBytes const jpeg = ImportJpegEncode("ours");
    ImportJpegBytes const half(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    ImportJpegBytes const alpha = ImportJpegDeflate(ImportJpegBytes(kImportJpegWidth * kImportJpegHeight, 9));
    struct Case
    {
        char const* name;
        ImportJpegBytes tags;
    };
    // The offset case points beyond the tag's data, and the next one has two of the four offset
    // bytes. The garbage is all 0xFF, so no marker code ever follows; the empty case holds just
    // the character id.
    for (Case const& c :
         {Case{"truncated JPEG2", ImportJpegTag(21, half)},
          Case{"JPEG3 offset past the data", ImportJpegTag(35, SwfTest::Join({SwfTest::U32(100000), jpeg, alpha}))},
          Case{"JPEG3 truncated before its offset", ImportJpegTag(35, ImportJpegBytes{0x10, 0x00})},
          Case{"DefineBits without tables", ImportJpegTag(6, jpeg)},
          Case{"garbage", ImportJpegTag(21, ImportJpegBytes(64, 0xFF))}, Case{"empty", ImportJpegTag(21, {})}}) {
        EXPECT_EQ(ImportJpegFromMovie(c.tags), nullptr) << c.name;
        ImportJpegBytes const movieBytes = SwfTest::Movie(c.tags);
        flaMovie movie;
        // The movie itself must read, which shows that the null results come from the bitmap and
        // not from a refused movie.
        ASSERT_TRUE(movie.ReadMovieFromBuffer(movieBytes.data(), static_cast<int>(movieBytes.size()), nullptr));
        EXPECT_EQ(FL_FlashImportBitmap::ImportBitmap(movie, kImportJpegId, UT_String("0")), nullptr) << c.name;
    }
    // Every cut of a good JPEG3 decodes or gives nothing.
    ImportJpegBytes const whole =
        ImportJpegTag(35, SwfTest::Join({SwfTest::U32(static_cast<std::uint32_t>(jpeg.size())), jpeg, alpha}));
    // The first 6 bytes are the long tag header and the next 2 the id, so cuts start at 8. Each
    // cut gets a new header with its shortened length, which confines the damage to the bitmap: a
    // cut at 105 leaves 99 bytes, of which 2 are the id, 4 the offset and 93 JPEG data. Results
    // are ignored because either outcome is allowed.
    for (std::size_t cut = 8; cut < whole.size(); cut += 97)
        ImportJpegFromMovie(
            SwfTest::Join({SwfTest::TagHeader(35, static_cast<std::uint32_t>(cut - 6)),
                           ImportJpegBytes(whole.begin() + 6, whole.begin() + static_cast<long>(cut))}));
}

TEST(FlashImportBitmap, TexturesAreTiledWithANewIdOrPlainWithTheGivenOne)
{
    ImportJpegBytes const movieBytes = SwfTest::Movie(ImportJpegFraming("JPEG2", ImportJpegEncode("ours")));
    flaMovie movie;
    ASSERT_TRUE(movie.ReadMovieFromBuffer(movieBytes.data(), static_cast<int>(movieBytes.size()), nullptr));
    // Without an id argument the texture is tiled; passing one, as below, makes it plain and keeps
    // that id. The caller owns both results.
    std::unique_ptr<CM_Texture> const tiled(FL_FlashImportBitmap::ImportBitmap(movie, kImportJpegId, UT_String("3")));
    std::unique_ptr<CM_Texture> const kept(
        FL_FlashImportBitmap::ImportBitmap(movie, kImportJpegId, UT_String("Cloth"), 123456789LL));
    ASSERT_TRUE(tiled && kept);
    EXPECT_TRUE(tiled->IsTile());
    EXPECT_FALSE(kept->IsTile());
    EXPECT_EQ(kept->GetColorID().Value(), 123456789LL);
    EXPECT_EQ(kept->GetName(), UT_String("Cloth"));
    ASSERT_NE(kept->GetBitmap(), nullptr);
    EXPECT_EQ(kept->GetBitmap()->GetWidth(), unsigned{kImportJpegWidth});
}
