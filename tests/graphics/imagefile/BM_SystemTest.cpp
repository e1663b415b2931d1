#include "ImageFileTestSupport.h"

#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

using namespace ImageFileTest;

namespace {

class ImageFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(BM_System::Initialize());
    }

    PL_FileSpec Spec(const QString& name) const { return SpecIn(m_folder, name); }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

// ---- round trips ----

struct RoundTripCase
{
    const char* m_extension;
    int m_tolerance;   // largest channel difference allowed
    bool m_keepsAlpha; // the format stores alpha
};

class RoundTrip : public ImageFiles, public testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(RoundTrip, SavedPictureLoadsBackWithItsPixels)
{
    const RoundTripCase& format = GetParam();
    const Rgba32Map picture = Picture(32, 24, format.m_keepsAlpha);
    const QString name = QStringLiteral("picture.") + format.m_extension;
    const bool saved = std::string(format.m_extension) == "tga"
                           ? BM_System::SaveTGAForVantle(Spec(name), picture)
                           : BM_System::Save(Spec(name), picture, format.m_extension, 0);
    ASSERT_TRUE(saved);
    const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(Spec(name), 32);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetWidth(), 32u);
    ASSERT_EQ(map->GetHeight(), 24u);
    EXPECT_LE(LargestDifference(picture, *map, format.m_keepsAlpha), format.m_tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         testing::Values(RoundTripCase{"png", 0, true}, RoundTripCase{"jpg", 12, false},
                                         RoundTripCase{"bmp", 0, false}, RoundTripCase{"tif", 0, true},
                                         RoundTripCase{"tga", 0, true}, RoundTripCase{"ppm", 0, false}),
                         [](const auto& info) { return std::string(info.param.m_extension); });

TEST_F(ImageFiles, StoredBitmapsRoundTripInMemory)
{
    const Rgba32Map picture = Picture(16, 8, true);
    BM_StoredBitmap stored("PNG");
    ASSERT_TRUE(BM_System::Store(picture, 100, stored));
    EXPECT_GT(stored.GetBufferSize(), 0u);
    const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(stored, 0);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(LargestDifference(picture, *map, true), 0);
}

TEST_F(ImageFiles, UpperCaseExtensionFindsTheWriter)
{
    BM_PixelMap<BM_PixelRgb24> picture;
    BM_Util::Convert(static_cast<BM_Bitmap&>(picture), Picture(16, 16, false));
    BM_StoredBitmap stored("JPG");
    ASSERT_TRUE(BM_System::Store(picture, 80, stored));
    EXPECT_EQ(static_cast<unsigned char>(stored.GetBuffer()[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(stored.GetBuffer()[stored.GetBufferSize() - 1]), 0xD9);
}

TEST_F(ImageFiles, OneBitMapsAreWrittenWithOneAsWhite)
{
    BM_PixelMap<BM_Pixel1> bits(9, 2);
    bits.GetPixelBuffer()[0] = 0x80; // pixel (0, 0)
    ASSERT_TRUE(BM_System::Save(Spec("bits.png"), bits, "png", 0));
    const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(Spec("bits.png"), 24);
    const auto* map = dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(loaded.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_green, 255);
    EXPECT_EQ(map->GetPixelAt(1, 0)->m_green, 0);
}

struct DepthCase
{
    const char* m_name;
    bool m_fileHasAlpha;
    unsigned m_requested;
    bool m_expectRgba32;
};

class LoadDepth : public ImageFiles, public testing::WithParamInterface<DepthCase>
{
};

TEST_P(LoadDepth, RequestedDepthOrTheFileChoosesTheMapType)
{
    const DepthCase& depth = GetParam();
    const Rgba32Map picture = Picture(4, 4, depth.m_fileHasAlpha);
    BM_PixelMap<BM_PixelRgb24> opaque;
    BM_Util::Convert(static_cast<BM_Bitmap&>(opaque), picture);
    const BM_Bitmap& written = depth.m_fileHasAlpha ? static_cast<const BM_Bitmap&>(picture) : opaque;
    ASSERT_TRUE(BM_System::Save(Spec("depth.png"), written, "png", 0));
    const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(Spec("depth.png"), depth.m_requested);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(dynamic_cast<const Rgba32Map*>(loaded.get()) != nullptr, depth.m_expectRgba32);
    EXPECT_EQ(dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(loaded.get()) != nullptr, !depth.m_expectRgba32);
}

INSTANTIATE_TEST_SUITE_P(Depths, LoadDepth,
                         testing::Values(DepthCase{"AlphaNatural", true, 0, true},
                                         DepthCase{"AlphaAsked24", true, 24, false},
                                         DepthCase{"OpaqueNatural", false, 0, false},
                                         DepthCase{"OpaqueAsked32", false, 32, true}),
                         [](const auto& info) { return std::string(info.param.m_name); });

TEST_F(ImageFiles, ScannedPicturesTakeTheReverseDepth)
{
    QImage shallow(3, 2, QImage::Format_RGB888);
    shallow.fill(qRgb(10, 20, 30));
    const auto fromShallow = BM_System::LoadForTWAIN(&shallow);
    const auto* rgba = dynamic_cast<const Rgba32Map*>(fromShallow.get());
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->GetPixelAt(2, 1)->m_blue, 30);
    QImage deep(3, 2, QImage::Format_ARGB32);
    deep.fill(qRgba(10, 20, 30, 40));
    EXPECT_NE(dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(BM_System::LoadForTWAIN(&deep).get()), nullptr);
    EXPECT_EQ(BM_System::LoadForTWAIN(nullptr), nullptr);
}

// ---- TGA writer ----

TEST_F(ImageFiles, TgaHeaderDeclaresSizeDepthAndAlphaThenRowsBottomUp)
{
    BM_PixelMap<BM_PixelBgra32> picture(2, 1);
    *picture.GetPixelAt(0, 0) = {1, 2, 3, 4};
    *picture.GetPixelAt(1, 0) = {5, 6, 7, 8};
    ASSERT_TRUE(BM_System::SaveTGAForVantle(Spec("two.tga"), picture));
    const QByteArray bytes = ReadAll(Path("two.tga"));
    ASSERT_EQ(bytes.size(), 18 + 8);
    EXPECT_EQ(bytes.left(18), QByteArray::fromHex("000002000000000000000000020001002008"));
    EXPECT_EQ(bytes.mid(18), QByteArray::fromHex("0102030405060708"));
    ASSERT_TRUE(BM_System::Save(Spec("saved.tga"), picture, "TGA", 0));
    EXPECT_EQ(ReadAll(Path("saved.tga")), bytes);

    BM_PixelMap<BM_PixelBgra32> tall(1, 2);
    *tall.GetPixelAt(0, 0) = {1, 1, 1, 1};
    *tall.GetPixelAt(0, 1) = {2, 2, 2, 2};
    ASSERT_TRUE(BM_System::SaveTGAForVantle(Spec("tall.tga"), tall));
    EXPECT_EQ(ReadAll(Path("tall.tga")).mid(18), QByteArray::fromHex("0202020201010101"));
}

TEST_F(ImageFiles, TgaWriterRefusesSidesOver65535AndMakesNoFile)
{
    const BM_PixelMap<BM_PixelBgra32> wide(65536, 1);
    EXPECT_FALSE(BM_System::SaveTGAForVantle(Spec("wide.tga"), wide));
    EXPECT_FALSE(QFileInfo::exists(Path("wide.tga")));
    const BM_PixelMap<BM_PixelBgra32> widest(65535, 1);
    EXPECT_TRUE(BM_System::SaveTGAForVantle(Spec("widest.tga"), widest));
}

TEST_F(ImageFiles, TgaWriterRefusesBitmapsItCannotReadAsColour)
{
    const BM_PixelMap<BM_PixelGray8> grey(4, 4);
    const auto compressed = BM_RLECompressedGray8Bitmap::Create(grey);
    EXPECT_FALSE(BM_System::SaveTGAForVantle(Spec("grey.tga"), *compressed));
    EXPECT_FALSE(QFileInfo::exists(Path("grey.tga")));
}

TEST_F(ImageFiles, WriteFailuresAreReported)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full to fail writes";
    const Rgba32Map picture = Picture(64, 64, true);
    EXPECT_FALSE(BM_System::SaveTGAForVantle(PL_FileSpec("/dev/full"), picture));
    EXPECT_FALSE(BM_System::Save(PL_FileSpec("/dev/full"), picture, "bmp", 0));
}

TEST_F(ImageFiles, SaveWithoutAWriterForTheExtensionMakesNoFile)
{
    EXPECT_FALSE(BM_System::Save(Spec("picture.xyz"), Picture(4, 4, false), "xyz", 0));
    EXPECT_FALSE(QFileInfo::exists(Path("picture.xyz")));
}

TEST_F(ImageFiles, MissingFileLoadsAsNull)
{
    EXPECT_EQ(BM_System::Load(Spec("missing.png"), 0), nullptr);
}

// ---- TGA files as other programs write them ----

TEST_F(ImageFiles, TgaWithoutClosingSignatureLoads)
{
    // 24-bit, top-left origin, 2 x 1: red then blue.
    const QByteArray bytes = QByteArray::fromHex("000002000000000000000000020001001820") +
                             QByteArray::fromHex("0000ff") + QByteArray::fromHex("ff0000");
    ASSERT_TRUE(WriteAll(Path("plain.tga"), bytes));
    const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(Spec("plain.tga"), 24);
    const auto* map = dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(loaded.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_red, 255);
    EXPECT_EQ(map->GetPixelAt(1, 0)->m_blue, 255);
}

// ---- damaged files ----

struct SystemDamageCase
{
    const char* m_name;
    const char* m_extension;
    enum Kind
    {
        kCutTo10Bytes,
        kCutInHalf,
        kLastByteMissing,
        kSignatureOverwritten,
        kSizeFieldsHuge,
    } m_kind;
};

class DamagedFile : public ImageFiles, public testing::WithParamInterface<SystemDamageCase>
{
protected:
    QByteArray WrittenFile(const char* extension)
    {
        const QString name = QStringLiteral("whole.") + extension;
        const Rgba32Map picture = Picture(40, 30, true);
        const bool saved = std::string(extension) == "tga" ? BM_System::SaveTGAForVantle(Spec(name), picture)
                                                           : BM_System::Save(Spec(name), picture, extension, 0);
        EXPECT_TRUE(saved);
        return ReadAll(Path(name));
    }
};

TEST_P(DamagedFile, LoadsAsNull)
{
    const SystemDamageCase& damage = GetParam();
    QByteArray bytes = WrittenFile(damage.m_extension);
    ASSERT_FALSE(bytes.isEmpty());
    switch (damage.m_kind) {
    case SystemDamageCase::kCutTo10Bytes:
        bytes.truncate(10);
        break;
    case SystemDamageCase::kCutInHalf:
        bytes.truncate(bytes.size() / 2);
        break;
    case SystemDamageCase::kLastByteMissing:
        bytes.chop(1);
        break;
    case SystemDamageCase::kSignatureOverwritten:
        bytes.replace(0, 4, QByteArray("\x01\x02\x03\x04", 4));
        break;
    case SystemDamageCase::kSizeFieldsHuge:
        // width and height of a BMP info header, of a TGA header
        if (std::string(damage.m_extension) == "bmp")
            bytes.replace(18, 8, QByteArray("\xff\xff\xff\x3f\xff\xff\xff\x3f", 8));
        else
            bytes.replace(12, 4, QByteArray("\xff\xff\xff\xff", 4));
        break;
    }
    const QString name = QStringLiteral("damaged.") + damage.m_extension;
    ASSERT_TRUE(WriteAll(Path(name), bytes));
    EXPECT_EQ(BM_System::Load(Spec(name), 0), nullptr);
    BM_StoredBitmap stored(damage.m_extension);
    stored.Allocate(static_cast<unsigned>(bytes.size()));
    stored.CopyBuffer(bytes.constData(), static_cast<unsigned>(bytes.size()));
    EXPECT_EQ(BM_System::Load(stored, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    testing::Values(SystemDamageCase{"PngCut", "png", SystemDamageCase::kCutTo10Bytes},
                    SystemDamageCase{"PngHalf", "png", SystemDamageCase::kCutInHalf},
                    SystemDamageCase{"PngSignature", "png", SystemDamageCase::kSignatureOverwritten},
                    SystemDamageCase{"JpegCut", "jpg", SystemDamageCase::kCutTo10Bytes},
                    SystemDamageCase{"JpegHalf", "jpg", SystemDamageCase::kCutInHalf},
                    SystemDamageCase{"JpegLastByte", "jpg", SystemDamageCase::kLastByteMissing},
                    SystemDamageCase{"JpegSignature", "jpg", SystemDamageCase::kSignatureOverwritten},
                    SystemDamageCase{"BmpCut", "bmp", SystemDamageCase::kCutTo10Bytes},
                    SystemDamageCase{"BmpHalf", "bmp", SystemDamageCase::kCutInHalf},
                    SystemDamageCase{"BmpLastByte", "bmp", SystemDamageCase::kLastByteMissing},
                    SystemDamageCase{"BmpSignature", "bmp", SystemDamageCase::kSignatureOverwritten},
                    SystemDamageCase{"BmpHugeSize", "bmp", SystemDamageCase::kSizeFieldsHuge},
                    SystemDamageCase{"TiffCut", "tif", SystemDamageCase::kCutTo10Bytes},
                    SystemDamageCase{"TiffHalf", "tif", SystemDamageCase::kCutInHalf},
                    SystemDamageCase{"TiffSignature", "tif", SystemDamageCase::kSignatureOverwritten},
                    SystemDamageCase{"TgaCut", "tga", SystemDamageCase::kCutTo10Bytes},
                    SystemDamageCase{"TgaHalf", "tga", SystemDamageCase::kCutInHalf},
                    SystemDamageCase{"TgaLastByte", "tga", SystemDamageCase::kLastByteMissing},
                    SystemDamageCase{"TgaHugeSize", "tga", SystemDamageCase::kSizeFieldsHuge},
                    SystemDamageCase{"PpmHalf", "ppm", SystemDamageCase::kCutInHalf},
                    SystemDamageCase{"PpmLastByte", "ppm", SystemDamageCase::kLastByteMissing}),
    [](const auto& info) { return std::string(info.param.m_name); });

// Bytes changed anywhere may or may not leave a readable picture; either way
// the reader must stay inside its buffers.
TEST_F(ImageFiles, ScrambledBytesNeverCrashTheReaders)
{
    std::mt19937 random(20240611);
    for (const char* extension : {"png", "jpg", "bmp", "tif", "tga", "ppm"}) {
        const QString name = QStringLiteral("whole.") + extension;
        const Rgba32Map picture = Picture(24, 16, true);
        ASSERT_TRUE(std::string(extension) == "tga" ? BM_System::SaveTGAForVantle(Spec(name), picture)
                                                    : BM_System::Save(Spec(name), picture, extension, 0));
        const QByteArray whole = ReadAll(Path(name));
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes = whole;
            for (int change = 0; change < 8; ++change)
                bytes[static_cast<qsizetype>(random() % bytes.size())] = static_cast<char>(random());
            BM_StoredBitmap stored(extension);
            stored.Allocate(static_cast<unsigned>(bytes.size()));
            stored.CopyBuffer(bytes.constData(), static_cast<unsigned>(bytes.size()));
            const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(stored, 0);
            if (loaded) {
                EXPECT_LE(uint64_t(loaded->GetWidth()) * loaded->GetHeight(), uint64_t(1) << 28) << extension;
            }
        }
    }
}

// ---- pictures from an independent program ----

struct ForeignCase
{
    const char* m_name;
    const char* m_target; // ImageMagick's output name, its format prefix included
    const char* m_extension;
    int m_tolerance;
    bool m_keepsAlpha;
};

class ForeignPicture : public ImageFiles, public testing::WithParamInterface<ForeignCase>
{
};

TEST_P(ForeignPicture, LoadsWithTheRightPixels)
{
    QD_REQUIRE_IMAGEMAGICK();
    const ForeignCase& format = GetParam();
    const Rgba32Map picture = Picture(20, 12, format.m_keepsAlpha);
    ASSERT_TRUE(WriteAll(Path("picture.rgba"), RgbaBytes(picture)));
    const QString output = Path(QStringLiteral("foreign.") + format.m_extension);
    RunImageMagick(kConvert, {"-size", "20x12", "-depth", "8", "rgba:" + Path("picture.rgba"),
                              QString::fromLatin1(format.m_target) + ":" + output});
    const std::unique_ptr<BM_Bitmap> loaded = BM_System::Load(PL_FileSpec(UT_String(output)), 32);
    const auto* map = dynamic_cast<const Rgba32Map*>(loaded.get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetWidth(), 20u);
    ASSERT_EQ(map->GetHeight(), 12u);
    EXPECT_LE(LargestDifference(picture, *map, format.m_keepsAlpha), format.m_tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    ImageMagick, ForeignPicture,
    testing::Values(ForeignCase{"Png", "png", "png", 0, true}, ForeignCase{"Jpeg", "jpg", "jpg", 12, false},
                    ForeignCase{"Bmp24", "bmp3", "bmp", 0, false}, ForeignCase{"Tiff", "tif", "tif", 0, true},
                    ForeignCase{"Gif", "gif", "gif", 0, false}, ForeignCase{"Ppm", "ppm", "ppm", 0, false}),
    [](const auto& info) { return std::string(info.param.m_name); });

// The image library cannot write GIF, and decodes a cut-off one as a picture
// with its lower part missing.
TEST_F(ImageFiles, TruncatedGifFromImageMagickLoadsAsNull)
{
    QD_REQUIRE_IMAGEMAGICK();
    ASSERT_TRUE(WriteAll(Path("picture.rgba"), RgbaBytes(Picture(40, 30, false))));
    RunImageMagick(kConvert, {"-size", "40x30", "-depth", "8", "rgba:" + Path("picture.rgba"), Path("whole.gif")});
    const QByteArray whole = ReadAll(Path("whole.gif"));
    ASSERT_NE(BM_System::Load(Spec("whole.gif"), 0), nullptr);
    for (const qsizetype size : {qsizetype(10), whole.size() / 2, whole.size() - 3}) {
        ASSERT_TRUE(WriteAll(Path("cut.gif"), whole.left(size)));
        EXPECT_EQ(BM_System::Load(Spec("cut.gif"), 0), nullptr) << size << " of " << whole.size() << " bytes";
    }
}

TEST_F(ImageFiles, OwnTgaFilesReadBackThroughImageMagick)
{
    QD_REQUIRE_IMAGEMAGICK();
    const Rgba32Map picture = Picture(20, 12, true);
    ASSERT_TRUE(BM_System::SaveTGAForVantle(Spec("ours.tga"), picture));
    const QByteArray description =
        RunImageMagick(kIdentify, {"-format", "%m %w %h %[channels] %z", Path("ours.tga")}).trimmed();
    EXPECT_EQ(description, "TGA 20 12 srgba 8");
    // The file says its first row is the bottom one; ImageMagick keeps that as
    // an orientation, which -auto-orient applies.
    const QByteArray pixels = RunImageMagick(kConvert, {Path("ours.tga"), "-auto-orient", "-depth", "8", "rgba:-"});
    EXPECT_EQ(pixels, RgbaBytes(picture));
}

// ---- formats, extensions and the import filter ----

TEST_F(ImageFiles, ExtensionsAreLookedUpExactlyInAnyCase)
{
    EXPECT_TRUE(BM_System::IsFormatSupported(UT_String("JPG")));
    EXPECT_TRUE(BM_System::IsFormatSupported(UT_String("png")));
    EXPECT_TRUE(BM_System::IsFormatSupported(UT_String("tga")));
    EXPECT_FALSE(BM_System::IsFormatSupported(UT_String("")));
    EXPECT_FALSE(BM_System::IsFormatSupported(UT_String("pg")));
    EXPECT_FALSE(BM_System::IsFormatSupported(UT_String("jpgx")));
}

TEST_F(ImageFiles, MimeTypeOnlyForAnExtensionAReaderListsExactly)
{
    std::string mime = "unchanged";
    EXPECT_FALSE(BM_System::GetMimeTypeFromExtension("pg", mime));
    EXPECT_FALSE(BM_System::GetMimeTypeFromExtension("", mime));
    EXPECT_EQ(mime, "unchanged");
    EXPECT_TRUE(BM_System::GetMimeTypeFromExtension("JPG", mime));
    EXPECT_EQ(mime, "image/jpeg");
    EXPECT_TRUE(BM_System::GetMimeTypeFromExtension("tga", mime));
    EXPECT_EQ(mime, "image/x-tga");
}

TEST_F(ImageFiles, ImportFilterListsTheReadableFormats)
{
    UT_String extension, filter;
    ASSERT_TRUE(BM_System::GetExtensionAndFilterForImport(extension, filter));
    EXPECT_EQ(extension, "bmp");
    const std::string text = filter.utf8();
    EXPECT_EQ(text.rfind("All supported images (", 0), 0u) << text;
    EXPECT_NE(text.find("*.png"), std::string::npos);
    EXPECT_NE(text.find("*.tga"), std::string::npos);
    EXPECT_NE(text.find(";;PNG image (*.png);;"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 15), ";;All files (*)") << text;
}

// ---- stored bitmaps ----

TEST(StoredBitmap, NullExtensionIsEmpty)
{
    BM_StoredBitmap stored(nullptr, 0x4A504547);
    EXPECT_EQ(stored.GetExtension(), "");
    EXPECT_EQ(stored.GetType(), 0x4A504547u);
    stored.SetExtension("jpg");
    stored.SetExtension(nullptr);
    EXPECT_EQ(stored.GetExtension(), "");
}

TEST(StoredBitmap, TruncateAndCopyStayWithinTheAllocation)
{
    BM_StoredBitmap stored("png");
    stored.Allocate(4);
    stored.CopyBuffer("abcdefgh", 8);
    EXPECT_EQ(std::string(stored.GetBuffer(), 4), "abcd");
    stored.Truncate(2);
    EXPECT_EQ(stored.GetBufferSize(), 2u);
    stored.Truncate(100);
    EXPECT_EQ(stored.GetBufferSize(), 4u);
    stored.Destroy();
    EXPECT_EQ(stored.GetBuffer(), nullptr);
    EXPECT_EQ(stored.GetBufferSize(), 0u);
}

TEST(StoredBitmap, AdoptsAGivenBuffer)
{
    BM_StoredBitmap stored("bmp");
    auto bytes = std::make_unique<char[]>(3);
    char* raw = bytes.release();
    stored.SetBuffer(raw, 3);
    EXPECT_EQ(stored.GetBuffer(), raw);
    EXPECT_EQ(stored.GetBufferSize(), 3u);
}

} // namespace
