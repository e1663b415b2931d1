#include "graphics/imagefile/BM_QDTBitmap.h"

#include "../color/ColorTestSupport.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/bitmap/BM_Util.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

std::type_info const& StoredType(BM_QDTBitmap const& holder)
{
    BM_Bitmap const& bitmap = *holder.GetBitmap();
    return typeid(bitmap);
}

class CountingHook : public BM_QDTBitmapHook
{
public:
    explicit CountingHook(int* calls) : m_calls(calls) {}
    void NotifyChange() override { ++*m_calls; }

private:
    int* m_calls;
};

template <class P> std::unique_ptr<BM_PixelMap<P>> FilledMap(unsigned width, unsigned height)
{
    auto map = std::make_unique<BM_PixelMap<P>>(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            map->SetPixelAt(int(x), int(y),
                            BM_PixelBgra32{std::uint8_t(10 * x + 1), std::uint8_t(20 * y + 2), std::uint8_t(30 + x + y),
                                           std::uint8_t(200 + x)});
    return map;
}

Bytes Header(std::uint32_t size, std::int32_t width, std::int32_t height, std::int32_t depth)
{
    return Concat({Le32(size), Le32(std::uint32_t(width)), Le32(std::uint32_t(height)), Le32(std::uint32_t(depth))});
}

TEST(BM_QDTBitmap, EmptyHolderStoresOnlyAZeroSize)
{
    BM_QDTBitmap const empty;
    EXPECT_EQ(StoredBody(empty), (Bytes{0, 0, 0, 0}));

    int calls = 0;
    BM_QDTBitmap holder(FilledMap<BM_PixelRgb24>(2, 2).release());
    holder.SetHook(std::make_unique<CountingHook>(&calls));
    EXPECT_EQ(LoadBody(holder, Bytes{0, 0, 0, 0}), 0u);
    EXPECT_EQ(holder.GetWidth(), 2u);
    EXPECT_EQ(calls, 0);
}

TEST(BM_QDTBitmap, Rgb24PictureStoresItsPaddedRows)
{
    auto map = FilledMap<BM_PixelRgb24>(2, 2);
    Bytes const rows(map->GetPixelBuffer(), map->GetPixelBuffer() + 16);
    BM_QDTBitmap const holder(*map);
    Bytes const body = StoredBody(holder);
    EXPECT_EQ(body.size(), 33u);
    EXPECT_EQ(body, Concat({Header(16, 2, 2, 24), rows, {0}}));

    // The same colours held as BGR24 are converted to RGB24 first.
    auto bgr = std::make_unique<BM_PixelMap<BM_PixelBgr24>>();
    BM_Util::Convert(*bgr, *map);
    EXPECT_EQ(StoredBody(BM_QDTBitmap(*bgr)), body);
}

TEST(BM_QDTBitmap, ThirtyTwoBitPicturesAreReadByFileVersion)
{
    auto const bgra = FilledMap<BM_PixelBgra32>(3, 1);
    BM_PixelMap<BM_PixelRgba32> rgba;
    BM_Util::Convert(rgba, *bgra);
    Bytes const rgbaBytes(rgba.GetPixelBuffer(), rgba.GetPixelBuffer() + 12);

    Bytes const body = StoredBody(BM_QDTBitmap(*bgra));
    EXPECT_EQ(body, Concat({Header(12, 3, 1, 32), rgbaBytes, {0}}));

    BM_QDTBitmap current;
    LoadBody(current, body, 53);
    ASSERT_NE(current.GetBitmap(), nullptr);
    EXPECT_EQ(StoredType(current), typeid(BM_PixelMap<BM_PixelRgba32>));
    BM_PixelMap<BM_PixelBgra32> back;
    ASSERT_TRUE(BM_Util::Convert(back, *current.GetBitmap()));
    EXPECT_EQ(Bytes(back.GetPixelBuffer(), back.GetPixelBuffer() + 12),
              Bytes(bgra->GetPixelBuffer(), bgra->GetPixelBuffer() + 12));

    BM_QDTBitmap old;
    LoadBody(old, body, 31);
    ASSERT_NE(old.GetBitmap(), nullptr);
    EXPECT_EQ(StoredType(old), typeid(BM_PixelMap<BM_PixelArgb32>));
    EXPECT_EQ(Bytes(old.GetBitmap()->GetPixelBuffer(), old.GetBitmap()->GetPixelBuffer() + 12), rgbaBytes);
}

TEST(BM_QDTBitmap, OlderDataHoldsTwentyFourBitPicturesInBgrOrder)
{
    Bytes const rows = {1, 2, 3, 4, 5, 6, 0, 0};
    BM_QDTBitmap holder;
    LoadBody(holder, Concat({Header(8, 2, 1, 24), rows, {0}}), 30);
    ASSERT_NE(holder.GetBitmap(), nullptr);
    EXPECT_EQ(StoredType(holder), typeid(BM_PixelMap<BM_PixelBgr24>));
    auto const& map = static_cast<BM_PixelMap<BM_PixelBgr24> const&>(*holder.GetBitmap());
    EXPECT_EQ(map.GetPixelAt(1, 0)->m_blue, 4);
    EXPECT_EQ(map.GetPixelAt(1, 0)->m_red, 6);
}

TEST(BM_QDTBitmap, GreyPicturesRecordWhetherTheyAreRunLengthCoded)
{
    auto grey = std::make_unique<BM_PixelMap<BM_PixelGray8>>(5, 3);
    *grey->GetPixelAt(2, 1) = BM_PixelGray8{77};
    Bytes const plainBody = StoredBody(BM_QDTBitmap(*grey));
    EXPECT_EQ(Bytes(plainBody.begin(), plainBody.begin() + 20), Concat({Header(24, 5, 3, 8), Le32(0)}));

    auto const compressed = BM_RLECompressedGray8Bitmap::Create(*grey);
    BM_QDTBitmap const holder(*compressed);
    Bytes const body = StoredBody(holder);
    Bytes const buffer(compressed->GetPixelBuffer(), compressed->GetPixelBuffer() + compressed->GetBufferSize());
    EXPECT_EQ(body, Concat({Header(compressed->GetBufferSize(), 5, 3, 8), Le32(1), buffer, {0}}));

    BM_QDTBitmap loaded;
    LoadBody(loaded, body);
    ASSERT_NE(loaded.GetBitmap(), nullptr);
    ASSERT_EQ(StoredType(loaded), typeid(BM_RLECompressedGray8Bitmap));
    BM_PixelMap<BM_PixelGray8> decompressed;
    BM_Util::Convert(decompressed, static_cast<BM_RLECompressedGray8Bitmap const&>(*loaded.GetBitmap()));
    EXPECT_EQ(decompressed.GetPixelAt(2, 1)->m_level, 77);

    BM_QDTBitmap plain;
    LoadBody(plain, plainBody);
    ASSERT_NE(plain.GetBitmap(), nullptr);
    EXPECT_EQ(StoredType(plain), typeid(BM_PixelMap<BM_PixelGray8>));
}

// Pictures of every depth come back with the bytes they were stored with.
TEST(BM_QDTBitmap, RoundTripOfEveryStoredDepth)
{
    std::unique_ptr<BM_Bitmap> const pictures[] = {
        FilledMap<BM_Pixel1>(13, 3),     FilledMap<BM_Pixel4>(5, 2),     FilledMap<BM_PixelGray8>(7, 2),
        FilledMap<BM_PixelArgb16>(3, 3), FilledMap<BM_PixelRgb24>(5, 4), FilledMap<BM_PixelRgba32>(4, 2),
    };
    for (auto const& picture : pictures) {
        BM_QDTBitmap loaded;
        Bytes const body = StoredBody(BM_QDTBitmap(*picture));
        EXPECT_EQ(LoadBody(loaded, body), 0u);
        ASSERT_NE(loaded.GetBitmap(), nullptr);
        EXPECT_EQ(loaded.GetPixelFormat(), picture->GetPixelFormat());
        EXPECT_EQ(loaded.GetWidth(), picture->GetWidth());
        EXPECT_EQ(loaded.GetHeight(), picture->GetHeight());
        EXPECT_EQ(StoredBody(loaded), body) << "format " << picture->GetPixelFormat();
    }
}

// Annotation records behind the rows are written after the converted rows, never read past the converted copy.
TEST(BM_QDTBitmap, PictureWithAnnotationRecordsStoresItsRowsAndRecords)
{
    auto map = FilledMap<BM_PixelBgr24>(2, 2);
    Bytes recordBytes(12, 0);
    auto* header = reinterpret_cast<BM_Bitmap::AnnotationData_t*>(recordBytes.data());
    header->setType(BM_Bitmap::AnnotationLowLevel);
    header->setSize(12);
    recordBytes[8] = 42;
    map->AppendAnnotation(header);
    ASSERT_EQ(map->GetBufferSize(), 28u);

    BM_QDTBitmap const holder(map.release());
    Bytes const body = StoredBody(holder);
    ASSERT_EQ(body.size(), 16u + 28u + 1u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), Le32(28));
    EXPECT_EQ(Bytes(body.end() - 13, body.end() - 1), recordBytes);

    BM_QDTBitmap loaded;
    LoadBody(loaded, body);
    EXPECT_EQ(loaded.GetWidth(), 2u);
    EXPECT_EQ(loaded.GetBitmap()->GetBufferSize(), 16u);
}

TEST(BM_QDTBitmap, AssignOfTheHeldBitmapKeepsItAndStillNotifies)
{
    int calls = 0;
    auto* bitmap = FilledMap<BM_PixelRgb24>(2, 2).release();
    BM_QDTBitmap holder(bitmap);
    holder.SetHook(std::make_unique<CountingHook>(&calls));
    holder.Assign(bitmap);
    EXPECT_EQ(holder.GetBitmap(), bitmap);
    EXPECT_EQ(calls, 1);
    holder.Assign(nullptr);
    EXPECT_EQ(holder.GetBitmap(), nullptr);
    EXPECT_EQ(holder.GetSize(), 0u);
    EXPECT_EQ(calls, 2);
}

TEST(BM_QDTBitmap, EveryPictureChangeNotifiesTheHook)
{
    int calls = 0;
    BM_QDTBitmap holder;
    holder.NotifyChange(); // no hook: nothing happens
    holder.SetHook(std::make_unique<CountingHook>(&calls));
    auto const picture = FilledMap<BM_PixelRgba32>(2, 2);
    holder.Initialize(*picture);
    holder.PutBuffer(*picture);
    LoadBody(holder, StoredBody(BM_QDTBitmap(*picture)));
    EXPECT_EQ(calls, 3);
}

TEST(BM_QDTBitmap, PutBufferKeepsTheHeldClassAndTakesTheNewSize)
{
    BM_QDTBitmap holder(FilledMap<BM_PixelBgr24>(2, 2).release());
    holder.PutBuffer(*FilledMap<BM_PixelRgba32>(4, 4));
    ASSERT_NE(holder.GetBitmap(), nullptr);
    EXPECT_EQ(StoredType(holder), typeid(BM_PixelMap<BM_PixelBgr24>));
    EXPECT_EQ(holder.GetWidth(), 4u);
    EXPECT_EQ(holder.GetHeight(), 4u);

    BM_PixelMap<BM_PixelRgba32> out;
    holder.GetBuffer(out);
    EXPECT_EQ(out.GetWidth(), 4u);

    BM_QDTBitmap empty;
    empty.PutBuffer(*FilledMap<BM_PixelRgba32>(3, 1));
    EXPECT_EQ(StoredType(empty), typeid(BM_PixelMap<BM_PixelRgba32>));
}

TEST(BM_QDTBitmap, ImageFileRoundTrip)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PL_FileSpec const file(UT_String(folder.filePath(QStringLiteral("picture.tga"))));

    EXPECT_FALSE(BM_QDTBitmap().Save(file));
    EXPECT_FALSE(file.IsFile());

    auto const picture = FilledMap<BM_PixelRgba32>(3, 2);
    ASSERT_TRUE(BM_QDTBitmap(*picture).Save(file));

    int calls = 0;
    BM_QDTBitmap loaded;
    loaded.SetHook(std::make_unique<CountingHook>(&calls));
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(calls, 1);
    BM_PixelMap<BM_PixelRgba32> back;
    loaded.GetBuffer(back);
    ASSERT_EQ(back.GetWidth(), 3u);
    EXPECT_EQ(Bytes(back.GetPixelBuffer(), back.GetPixelBuffer() + back.GetBufferSize()),
              Bytes(picture->GetPixelBuffer(), picture->GetPixelBuffer() + picture->GetBufferSize()));

    PL_FileSpec const missing(UT_String(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(loaded.Load(missing));
    EXPECT_EQ(loaded.GetWidth(), 3u);
    EXPECT_EQ(calls, 1);
}

struct DamagedPicture
{
    char const* name;
    Bytes body;
};

class DamagedStoredPicture : public ::testing::TestWithParam<DamagedPicture>
{
};

// Sizes that do not fit the stored bytes are refused before any map is built over them, and the held picture stays.
TEST_P(DamagedStoredPicture, LoadThrowsAndKeepsThePicture)
{
    BM_QDTBitmap holder(FilledMap<BM_PixelRgb24>(2, 2).release());
    EXPECT_THROW(LoadBody(holder, GetParam().body), DB_Exception);
    ASSERT_NE(holder.GetBitmap(), nullptr);
    EXPECT_EQ(holder.GetWidth(), 2u);
    EXPECT_EQ(holder.GetPixelDepth(), 24);
}

INSTANTIATE_TEST_SUITE_P(
    BM_QDTBitmap, DamagedStoredPicture,
    ::testing::Values(
        // Two rows of 8 bytes claimed, 12 stored.
        DamagedPicture{"HeightPastStoredBytes", Concat({Header(12, 2, 2, 24), Bytes(12, 7), {0}})},
        DamagedPicture{"WidthPastStoredBytes", Concat({Header(16, 100, 2, 32), Bytes(16, 7), {0}})},
        DamagedPicture{"HugeWidthAndHeight", Concat({Header(16, 0x7FFFFFFF, 0x7FFFFFFF, 64), Bytes(16, 7), {0}})},
        DamagedPicture{"NegativeWidth", Concat({Header(16, -2, 2, 24), Bytes(16, 7), {0}})},
        DamagedPicture{"NegativeHeight", Concat({Header(16, 2, -2, 24), Bytes(16, 7), {0}})},
        DamagedPicture{"BytesWithoutHeight", Concat({Header(16, 0x40000000, 0, 32), Bytes(16, 7), {0}})},
        DamagedPicture{"BytesWithoutWidth", Concat({Header(16, 0, 4, 32), Bytes(16, 7), {0}})},
        DamagedPicture{"UnknownDepth", Concat({Header(16, 2, 2, 12), Bytes(16, 7), {0}})},
        DamagedPicture{"UnknownRunLengthFlag", Concat({Header(16, 2, 2, 8), Le32(2), Bytes(16, 7), {0}})},
        DamagedPicture{"RunLengthRowsPastBuffer", Concat({Header(2, 4, 2, 8), Le32(1), Bytes{0, 2}, {0}})},
        // Rows of width 0 cost nothing to index but a row index entry each: more rows than bytes is refused.
        DamagedPicture{"RunLengthHeightPastBytes", Concat({Header(4, 0, 0x7FFFFFFF, 8), Le32(1), Bytes(4, 0), {0}})},
        DamagedPicture{"SizePastStream", Concat({Header(0x100000, 2, 2, 24), Bytes(16, 7), {0}})},
        DamagedPicture{"MissingTrailingFlag", Concat({Header(16, 2, 2, 24), Bytes(16, 7)})}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(BM_QDTBitmap, EveryTruncationOfABodyThrows)
{
    Bytes const body = StoredBody(BM_QDTBitmap(*FilledMap<BM_PixelRgba32>(3, 2)));
    for (std::size_t length = 1; length < body.size(); ++length) {
        BM_QDTBitmap holder;
        EXPECT_THROW(LoadBody(holder, Bytes(body.begin(), body.begin() + length)), DB_Exception)
            << "cut to " << length << " bytes";
    }
}

} // namespace
