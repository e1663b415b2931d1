#include "graphics/color/CM_Texture.h"

#include "ColorTestSupport.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A picture whose left half is opaque red and right half fully transparent.
BM_PixelMap<BM_PixelRgba32>* HalfTransparentPicture(unsigned width = 8, unsigned height = 8)
{
    auto* map = new BM_PixelMap<BM_PixelRgba32>(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            *map->GetPixelAt(x, y) = x < width / 2 ? BM_PixelRgba32{255, 0, 0, 255} : BM_PixelRgba32{0, 0, 255, 0};
    return map;
}

std::vector<std::uint8_t> PixelsOf(BM_Bitmap const& bitmap)
{
    return {bitmap.GetPixelBuffer(), bitmap.GetPixelBuffer() + bitmap.GetBufferSize()};
}

class CM_TextureTest : public ::testing::Test
{
protected:
    PL_FileSpec FileInFolder(char const* name) const { return PL_FileSpec(UT_String(m_folder.filePath(name))); }

    PL_FileSpec WritePicture(char const* name, QColor color) const
    {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(m_folder.filePath(name)));
        return FileInFolder(name);
    }

    QTemporaryDir m_folder;
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_handlerGuard{&m_messages};
};

TEST_F(CM_TextureTest, IsATextureAndNeverOpaque)
{
    auto* picture = new BM_PixelMap<BM_PixelRgba32>(2, 2);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x)
            *picture->GetPixelAt(x, y) = BM_PixelRgba32{1, 2, 3, 255};
    CM_Texture const texture(UT_String("wood"), picture, true, 1234);
    EXPECT_EQ(texture.GetKindOfColor(), CM_BaseColorObj::kTexture);
    EXPECT_FALSE(texture.IsOpaque());
    EXPECT_EQ(texture.GetColorID().Value(), 1234);
    EXPECT_EQ(texture.GetBitmap(), picture);
    EXPECT_TRUE(texture.IsTile());
}

TEST_F(CM_TextureTest, SwatchesAreThirtyTwoAndSixtyFourPixelsMadeOnce)
{
    CM_Texture const texture(UT_String("t"), HalfTransparentPicture(), false);
    PL_Bitmap const small = texture.GetDisplayBmp16x16();
    ASSERT_TRUE(small.IsValid());
    EXPECT_EQ(small.GetQPixmap()->width(), 32);
    EXPECT_EQ(small.GetQPixmap()->height(), 32);
    PL_Bitmap const large = texture.GetDisplayBmp64x64();
    ASSERT_TRUE(large.IsValid());
    EXPECT_EQ(large.GetQPixmap()->width(), 64);
    // Asking again hands out the same display bitmap.
    EXPECT_EQ(texture.GetDisplayBmp16x16().GetQPixmap(), small.GetQPixmap());

    auto const& shared = texture.GetCurrentVersion().GetSharedData();
    shared->FlushDisplayBmp();
    EXPECT_FALSE(shared->GetSmallDisplayBmp().IsValid());
    EXPECT_NE(texture.GetDisplayBmp16x16().GetQPixmap(), nullptr);
    EXPECT_NE(texture.GetDisplayBmp16x16().GetQPixmap(), small.GetQPixmap());
}

TEST_F(CM_TextureTest, SwatchShowsTransparentPartsAsWhite)
{
    CM_Texture const texture(UT_String("t"), HalfTransparentPicture(), false);
    QImage const swatch = texture.GetDisplayBmp64x64().GetQPixmap()->toImage();
    EXPECT_EQ(swatch.pixelColor(5, 30).rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(swatch.pixelColor(60, 30).rgb(), QColor(255, 255, 255).rgb());
}

TEST_F(CM_TextureTest, EmptyPictureGetsNoSwatches)
{
    CM_Texture const texture(UT_String("t"), new BM_PixelMap<BM_PixelRgba32>(), false);
    EXPECT_FALSE(texture.GetDisplayBmp16x16().IsValid());
    EXPECT_FALSE(texture.GetDisplayBmp64x64().IsValid());
}

TEST_F(CM_TextureTest, VersionsSharingOnePictureStoreItOnceAndShareItAgain)
{
    CM_Texture texture(UT_String("shared"), HalfTransparentPicture(), true, 99);
    texture.AddCurrent();
    texture.AddCurrent();
    texture.SetCurrent(1);
    texture.SetTiling(false);

    Bytes const body = StoredBody(texture);
    Bytes const pictureBody = StoredBody(texture.GetCurrentVersion().GetSharedData()->GetQDTBitmap());
    // Current index and count; the first value carries the picture as a new shared object (flag, type id, body),
    // the other two refer back to it (flag, index); then the name "shared" and the id.
    std::size_t const firstValue = 1 + 2 + 2 + pictureBody.size();
    std::size_t const laterValue = 1 + 2 + 4;
    EXPECT_EQ(body.size(), 4 + 4 + firstValue + 2 * laterValue + (4 + 2 * 6) + 8);
    EXPECT_EQ(std::search(body.begin(), body.end(), pictureBody.begin(), pictureBody.end()) - body.begin(), 4 + 4 + 5);

    CM_Texture loaded;
    EXPECT_EQ(LoadBody(loaded, body), 0u);
    ASSERT_EQ(loaded.Size(), 3u);
    EXPECT_EQ(loaded.GetVersionIndex(), 1u);
    EXPECT_FALSE(loaded.IsTile());
    EXPECT_EQ(loaded.GetName(), UT_String("shared"));
    EXPECT_EQ(loaded.GetColorID().Value(), 99);
    UT_SharedPtr<CM_ShareTextureData> const first = loaded.GetCurrentVersion().GetSharedData();
    for (std::uint32_t style = 0; style < 3; ++style) {
        loaded.SetCurrent(style);
        EXPECT_EQ(loaded.GetCurrentVersion().GetSharedData(), first) << "style " << style;
    }
    EXPECT_EQ(PixelsOf(*loaded.GetBitmap()), PixelsOf(*texture.GetBitmap()));
    EXPECT_NE(loaded.GetCanvasObjId(), texture.GetCanvasObjId());
}

TEST_F(CM_TextureTest, TextureReadFromAFileHoldsItsPicture)
{
    CM_Texture const texture(UT_String("file"), WritePicture("green.png", QColor(0, 255, 0)), true);
    ASSERT_NE(texture.GetBitmap(), nullptr);
    EXPECT_EQ(texture.GetBitmap()->GetWidth(), 4u);
    EXPECT_EQ(texture.GetBitmap()->GetHeight(), 2u);
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

// A file that cannot be read is reported; the texture's picture stays missing, so that nothing made up is saved in
// its place.
TEST_F(CM_TextureTest, UnreadableFileIsReportedAndLeavesThePictureMissing)
{
    QFile broken(m_folder.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    CM_Texture const texture(UT_String("broken"), FileInFolder("broken.png"), false);
    EXPECT_EQ(texture.GetBitmap(), nullptr);
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kWarning);
    EXPECT_NE(m_messages.GetMessages()[0].text.ToQString().indexOf("broken.png"), -1);
    EXPECT_FALSE(texture.GetDisplayBmp64x64().IsValid());

    // Stored as a missing picture and read back as one.
    CM_Texture loaded;
    LoadBody(loaded, StoredBody(texture));
    EXPECT_EQ(loaded.GetBitmap(), nullptr);
}

TEST_F(CM_TextureTest, ChangeTextureFromAnUnreadableFileKeepsThePicture)
{
    CM_Texture texture(UT_String("t"), HalfTransparentPicture(), false);
    BM_Bitmap const* const before = texture.GetBitmap();
    EXPECT_FALSE(texture.ChangeTexture(FileInFolder("absent.png")));
    EXPECT_EQ(texture.GetBitmap(), before);
    EXPECT_EQ(m_messages.GetMessages().size(), 1u);
}

// Textures that share a picture (copied palettes) keep it when one of them takes a new file.
TEST_F(CM_TextureTest, ChangeTextureFromAFileReplacesOnlyThisValue)
{
    CM_Texture original(UT_String("o"), HalfTransparentPicture(), false);
    CM_Texture copy(UT_String("c"), new BM_PixelMap<BM_PixelRgba32>(1, 1), false);
    copy.CopyAllVersion(original);
    ASSERT_EQ(copy.GetBitmap(), original.GetBitmap());

    EXPECT_TRUE(copy.ChangeTexture(WritePicture("blue.png", QColor(0, 0, 255))));
    EXPECT_EQ(copy.GetBitmap()->GetWidth(), 4u);
    EXPECT_EQ(original.GetBitmap()->GetWidth(), 8u);
}

TEST_F(CM_TextureTest, ChangeTextureWithABitmapIsSeenByEverySharingValue)
{
    RecordingFramework framework;
    CM_Texture original(UT_String("o"), HalfTransparentPicture(), true);
    CM_Texture copy(UT_String("c"), new BM_PixelMap<BM_PixelRgba32>(1, 1), false);
    copy.CopyAllVersion(original);
    PL_Bitmap const oldSwatch = original.GetDisplayBmp16x16();

    BM_PixelMap<BM_PixelRgba32> const replacement(3, 5);
    copy.GetCurrentWritableVersion().ChangeTexture(replacement);
    EXPECT_EQ(original.GetBitmap()->GetHeight(), 5u);
    EXPECT_NE(original.GetDisplayBmp16x16().GetQPixmap(), oldSwatch.GetQPixmap());
    // The shader of the old picture went with it; the new one draws the new picture with the same tiling.
    RecordingShader const* shader = RecordingFramework::CachedShader(original.GetCanvasObjId());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->m_target, original.GetBitmap());
    EXPECT_TRUE(shader->m_tile);
}

TEST_F(CM_TextureTest, PictureRegistersATextureShaderForItsWholeLife)
{
    RecordingFramework framework;
    VS_CanvasObjId id = 0;
    {
        CM_Texture texture(UT_String("t"), HalfTransparentPicture(), true);
        id = texture.GetCanvasObjId();
        RecordingShader const* shader = RecordingFramework::CachedShader(id);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->m_target, texture.GetBitmap());
        EXPECT_TRUE(shader->m_tile);
        texture.SetTiling(false);
        EXPECT_FALSE(shader->m_tile);
        EXPECT_FALSE(texture.IsTile());

        // Another texture that shares the picture shares its shader and its tiling.
        CM_Texture sharing(UT_String("s"), new BM_PixelMap<BM_PixelRgba32>(1, 1), false);
        sharing.ModifyColor(texture);
        EXPECT_EQ(sharing.GetCanvasObjId(), id);
        // The picture the sharing texture had before was its own: it went, and its shader with it.
        EXPECT_EQ(framework.m_liveShaders, 1);
    }
    EXPECT_EQ(framework.m_liveShaders, 0);
    EXPECT_FALSE(VS_CanvasObjManager::Instance()->GetCanvasObj(id, 0.0f, 2.0f).IsValid());
}

TEST_F(CM_TextureTest, MissingPictureRegistersAnEmptyShader)
{
    RecordingFramework framework;
    CM_Texture const texture(UT_String("t"), FileInFolder("absent.png"), false);
    EXPECT_EQ(framework.m_textureRequests, 0);
    EXPECT_EQ(RecordingFramework::CachedShader(texture.GetCanvasObjId()), nullptr);
}

// Reading into an existing texture replaces its picture: the shader made for the old picture must not stay behind
// pointing at freed memory.
TEST_F(CM_TextureTest, LoadingIntoExistingPictureReplacesItsShader)
{
    RecordingFramework framework;
    CM_ShareTextureData data(HalfTransparentPicture());
    data.SetTile(true);
    LoadBody(data, StoredBody(CM_ShareTextureData(new BM_PixelMap<BM_PixelRgba32>(2, 3))));
    RecordingShader const* shader = RecordingFramework::CachedShader(data.GetCanvasObjId());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->m_target, data.GetBitmap());
    EXPECT_EQ(data.GetBitmap()->GetHeight(), 3u);
    EXPECT_TRUE(shader->m_tile);
    EXPECT_EQ(framework.m_liveShaders, 1);
}

class DamagedTexture : public CM_TextureTest
{
};

TEST_F(DamagedTexture, CurrentIndexPastTheVersionsThrows)
{
    CM_Texture const texture(UT_String("t"), HalfTransparentPicture(), false);
    Bytes body = StoredBody(texture);
    body[0] = 1; // current index 1 of one version
    CM_Texture loaded;
    EXPECT_THROW(LoadBody(loaded, body), DB_Exception);
}

TEST_F(DamagedTexture, ValueWhosePictureIsAnotherKindOfObjectThrows)
{
    CM_Color const notAPicture;
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        store << std::uint32_t(0) << std::uint32_t(1) << true;
        store.StoreRegisteredObj(&notAPicture);
        CM_BaseColorObj const& base = notAPicture;
        base.CM_BaseColorObj::Store(store);
    }
    Bytes const body(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    CM_Texture loaded;
    EXPECT_THROW(LoadBody(loaded, body), DB_Exception);
}

TEST_F(DamagedTexture, ValueWithoutAPictureThrows)
{
    Bytes const body = Concat({Le32(0), Le32(1), {1}, {0, 0}, Le32(0), StoredString(""), Le64(1)});
    CM_Texture loaded;
    EXPECT_THROW(LoadBody(loaded, body), DB_Exception);
}

TEST_F(DamagedTexture, EveryTruncationOfABodyThrows)
{
    CM_Texture texture(UT_String("t"), HalfTransparentPicture(2, 2), false);
    texture.AddCurrent();
    Bytes const body = StoredBody(texture);
    for (std::size_t length = 0; length < body.size(); ++length) {
        CM_Texture loaded;
        EXPECT_THROW(LoadBody(loaded, Bytes(body.begin(), body.begin() + length)), DB_Exception)
            << "cut to " << length << " bytes";
    }
}

} // namespace
