/*
 * Reads small pictures with known pixels back through textures and bitmap shaders, and checks
 * which texture object the manager hands out and how much memory it counts. A typical test builds
 * a picture, asks a static create function for a texture under a key, samples it at u and v from 0
 * to 1, then lowers the budget or purges the manager. CreateUnfiltered samples the nearest pixel;
 * CreateFiltered chooses bilinear reading or a resampled copy from the footprint, the share of the
 * texture that one screen pixel spans. Textures are reference counted, and a repeated key can
 * return an existing one.
 */
#include "graphics/renderer/SR_Texture.h"
#include "graphics/bitmap/BM_PixelArgb16.h"
#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgra16.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/renderer/SR_Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// A width x 1 map whose pixel x is red x * 10, green 100, blue 200, opaque.
std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> Ramp(unsigned width, unsigned height = 1)
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(width, height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // Rows are found through the row byte size and not through width * 4, so padding at
            // the end of a row does no harm.
            uint8_t* p = map->GetPixelBuffer() + y * map->GetRowByteSize() + 4 * x;
            // The red value fits a byte up to x = 25; the widest ramp used here has 16 columns and
            // ends at 150.
            p[0] = uint8_t(x * 10);
            p[1] = 100;
            p[2] = 200;
            p[3] = 255;
        }
    }
    return map;
}

SR_ColourNonPreMul SampleAt(const SR_Texture& texture, float u, float v)
{
    SR_ColourNonPreMul out;
    texture.Sample(u, v, out);
    return out;
}

// Several tests use this same key. They do not disturb one another because each has a manager of
// its own.
const SR_TextureKey kKey = SR_TextureKey::ForPalette(UT_Id(7));

} // namespace

TEST(SR_Texture, NearestSamplingReadsTheEdgesAtZeroAndOne)
{
    SR_TextureManager manager;
    const auto ramp = Ramp(8);
    SR_Texture* texture = SR_Texture::CreateUnfiltered(kKey, ramp.get(), false, &manager);
    EXPECT_FLOAT_EQ(SampleAt(*texture, 0.0f, 0.0f).red, 0);
    // A coordinate of 1 must stay on the last pixel, 7, which holds 70, instead of running one
    // past it. At 0.5 the pixel is 0.5 * 8 = 4, which holds 40.
    EXPECT_FLOAT_EQ(SampleAt(*texture, 1.0f, 1.0f).red, 70);
    EXPECT_FLOAT_EQ(SampleAt(*texture, 0.5f, 0.0f).red, 40);
    EXPECT_FLOAT_EQ(SampleAt(*texture, 0.5f, 0.0f).blue, 200);
    EXPECT_FLOAT_EQ(SampleAt(*texture, 0.5f, 0.0f).alpha, 1);
    // The answer is true although the ramp writes alpha 255 into every pixel.
    EXPECT_TRUE(static_cast<SR_TextureBitMap*>(texture)->MayContainsAlpha());
    // The same key reuses the texture with the bitmap handed now.
    const auto other = Ramp(2);
    EXPECT_EQ(SR_Texture::CreateUnfiltered(kKey, other.get(), false, &manager), texture);
    // Each create call takes a reference, also when it returns an existing texture, so a caller
    // owes one Release per call.
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    // The value 10 is the last pixel of the two-pixel ramp; the old eight-pixel ramp would have
    // given 70.
    EXPECT_FLOAT_EQ(SampleAt(*texture, 1.0f, 0.0f).red, 10);
}

TEST(SR_Texture, EachPixelFormatIsReadInItsOwnByteOrder)
{
    SR_TextureManager manager;
    BM_PixelMap<BM_PixelArgb32> argb(1, 1);
    // Alpha comes first in memory. It is scaled to 0..1 on reading, so 128 becomes about 0.502,
    // while the colours keep their 0..255 range.
    const uint8_t argbBytes[] = {128, 10, 20, 30};
    std::copy(std::begin(argbBytes), std::end(argbBytes), argb.GetPixelBuffer());
    const SR_ColourNonPreMul a =
        SampleAt(*SR_Texture::CreateUnfiltered({1, 0, UT_Id(0)}, &argb, false, &manager), 0, 0);
    EXPECT_FLOAT_EQ(a.red, 10);
    EXPECT_FLOAT_EQ(a.green, 20);
    EXPECT_FLOAT_EQ(a.blue, 30);
    EXPECT_NEAR(a.alpha, 128 / 255.0f, 1e-6);

    BM_PixelMap<BM_PixelRgb24> rgb(1, 1);
    rgb.GetPixelBuffer()[0] = 1;
    rgb.GetPixelBuffer()[2] = 3;
    const SR_ColourNonPreMul b = SampleAt(*SR_Texture::CreateUnfiltered({2, 0, UT_Id(0)}, &rgb, false, &manager), 0, 0);
    EXPECT_FLOAT_EQ(b.red, 1);
    EXPECT_FLOAT_EQ(b.blue, 3);
    // A format without alpha reads as opaque.
    EXPECT_FLOAT_EQ(b.alpha, 1);

    for (uint16_t alphaBit : {0, 1}) {
        BM_PixelMap<BM_PixelBgra16> small(1, 1);
        // The lowest bit of the word is alpha and the other fifteen are colour. Five set bits read
        // as 31 * 8 = 248, not 255, because the missing low bits are left at zero.
        small.GetPixelAt(0, 0)->SetWord(uint16_t(0xfffe | alphaBit));
        const SR_ColourNonPreMul c =
            SampleAt(*SR_Texture::CreateUnfiltered({3u + alphaBit, 0, UT_Id(0)}, &small, false, &manager), 0, 0);
        EXPECT_FLOAT_EQ(c.red, 248);
        EXPECT_FLOAT_EQ(c.blue, 248);
        EXPECT_FLOAT_EQ(c.alpha, alphaBit);
    }
    BM_PixelMap<BM_PixelArgb16> argb16(1, 1);
    // All bits are set, so only the widening to 248 and the alpha bit are checked here, not the
    // order of the channels.
    argb16.GetPixelAt(0, 0)->SetWord(0xffff);
    const SR_ColourNonPreMul d =
        SampleAt(*SR_Texture::CreateUnfiltered({5, 0, UT_Id(0)}, &argb16, false, &manager), 0, 0);
    EXPECT_FLOAT_EQ(d.green, 248);
    EXPECT_FLOAT_EQ(d.alpha, 1);
    manager.Purge();
}

TEST(SR_Texture, BilinearNeighboursClampOrWrapAtTheEdges)
{
    int x0, y0, x1, y1;
    float fx, fy;
    // Pixel centres lie at half steps: u = 0 on 4 columns gives 0 * 4 - 0.5 = -0.5, so the left
    // neighbour is column -1 with a blend factor of 0.5. Clamping turns -1 into 0, wrapping turns
    // it into 3.
    SR_GetBilinearPoints(0.0f, 0.5f, 4, 2, false, x0, y0, x1, y1, fx, fy);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 0);
    EXPECT_FLOAT_EQ(fx, 0.5f);
    SR_GetBilinearPoints(0.0f, 0.5f, 4, 2, true, x0, y0, x1, y1, fx, fy);
    EXPECT_EQ(x0, 3);
    EXPECT_EQ(x1, 0);
    // Here u gives 4 - 0.5 = 3.5, so the right neighbour is column 4, which wraps to 0. Likewise v
    // gives 2 - 0.5 = 1.5, and row 2 wraps to 0.
    SR_GetBilinearPoints(1.0f, 1.0f, 4, 2, true, x0, y0, x1, y1, fx, fy);
    EXPECT_EQ(x0, 3);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);

    SR_TextureManager manager;
    const auto ramp = Ramp(4);
    // A footprint of 0.25 on 4 columns is exactly one texel per screen pixel, so no shrinking is
    // needed and the bilinear kind is chosen.
    SR_Texture* tiled = SR_Texture::CreateFiltered(kKey, ramp.get(), 0.25f, 1.0f, true, &manager);
    EXPECT_NE(dynamic_cast<SR_TextureInterpolated*>(tiled), nullptr);
    // At the left edge a tiled texture blends the first and the last columns.
    EXPECT_FLOAT_EQ(SampleAt(*tiled, 0.0f, 0.5f).red, 15);
    // 0.375 * 4 - 0.5 = 1, the exact centre of column 1, so its value 10 comes back unblended. The
    // edge value above is (0 + 30) / 2 = 15.
    EXPECT_FLOAT_EQ(SampleAt(*tiled, 0.375f, 0.5f).red, 10);
}

TEST(SR_Texture, FilteredCopiesAreResampledToTheSizeSeenAndFreedBelowTheBudget)
{
    SR_TextureManager manager;
    // A budget of 1 MiB leaves ample room, so the copies made below are not freed before the test
    // lowers it.
    manager.AdjustMemory(1 << 20);
    const auto ramp = Ramp(16, 16);
    // With a footprint of 4/16 the whole texture spans 1 / 0.25 = 4 screen pixels, so the copy is
    // 4 by 4.
    auto* quarter = dynamic_cast<SR_TextureFiltered*>(
        SR_Texture::CreateFiltered(kKey, ramp.get(), 4.0f / 16, 4.0f / 16, false, &manager));
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->GetCopyWidth(), 4u);
    EXPECT_EQ(quarter->GetCopyHeight(), 4u);
    // A footprint of 3 means the texture is smaller than a pixel. The copy size is kept at 1 at
    // least, never 0. The key is the same as before, yet a differently sized copy is a separate
    // texture.
    auto* dot =
        dynamic_cast<SR_TextureFiltered*>(SR_Texture::CreateFiltered(kKey, ramp.get(), 3.0f, 3.0f, false, &manager));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetCopyWidth(), 1u);

    SampleAt(*quarter, 0.5f, 0.5f);
    SampleAt(*dot, 0.5f, 0.5f);
    // Copies take four bytes per pixel: 4 * 4 * 4 = 64 for the first and 4 for the single pixel,
    // 68 together.
    EXPECT_EQ(manager.GetUsed(), 4u * 4 * 4 + 4);
    // A locked texture keeps its copy even when the budget drops to 0, while the unlocked one
    // loses its 4 bytes. After Unlock the same call frees the rest.
    quarter->Lock();
    manager.AdjustMemory(0);
    EXPECT_EQ(quarter->UsedMemory(), 64u);
    EXPECT_EQ(dot->UsedMemory(), 0u);
    quarter->Unlock();
    manager.AdjustMemory(0);
    EXPECT_EQ(manager.GetUsed(), 0u);
    // Still referenced: they stay.
    EXPECT_EQ(manager.GetTextures().size(), 3u);
    // ClearUnused removes only textures nobody refers to, so both references must be given back
    // first.
    quarter->Release();
    dot->Release();
    manager.ClearUnused();
    EXPECT_TRUE(manager.GetTextures().empty());
}

// A later picture at the address of a freed one, or a picture changed since, must not find the old texture.
TEST(SR_Texture, PicturesAreKeyedByIdentityAndChangeCountNotAddress)
{
    SR_TextureManager manager;
    const auto ramp = Ramp(2);
    auto picture = std::make_unique<BM_QDTBitmap>(*ramp);
    const SR_TextureKey before = SR_TextureKey::ForPicture(picture->GetIdentity(), picture->GetChangeCount());
    SR_Texture* first = SR_Texture::CreateUnfiltered(before, ramp.get(), false, &manager);
    // The change count is part of the key, so the same picture gives a different key from here on.
    picture->NotifyChange();
    const SR_TextureKey after = SR_TextureKey::ForPicture(picture->GetIdentity(), picture->GetChangeCount());
    EXPECT_NE(SR_Texture::CreateUnfiltered(after, ramp.get(), false, &manager), first);

    // The identity is saved before the picture is destroyed, because the next one may be allocated
    // at the same address and must still differ.
    const uint64_t oldIdentity = picture->GetIdentity();
    picture.reset();
    auto next = std::make_unique<BM_QDTBitmap>(*ramp);
    EXPECT_NE(next->GetIdentity(), oldIdentity);
    // Purge empties the manager even though neither texture was released.
    manager.Purge();
    EXPECT_TRUE(manager.GetTextures().empty());
}

TEST(SR_BitMapShader, UntiledIsTransparentOutsideAndTiledRepeats)
{
    SR_TextureManager manager;
    const auto ramp = Ramp(4);
    // Texture space = pixels / 4: the texture covers pixels 0..4.
    GR_Matrix2x3 modelToTexture;
    modelToTexture.m00 = 0.25;
    modelToTexture.m11 = 0.25;
    const SR_Matrix pixelToModel;
    // The two shaders use different keys, so the untiled and the tiled one do not share a texture.
    SR_BitMapShader untiled(modelToTexture, pixelToModel, kKey, ramp.get(), false, false, &manager);
    SR_BitMapShader tiled(modelToTexture, pixelToModel, SR_TextureKey::ForPalette(UT_Id(8)), ramp.get(), true, false,
                          &manager);
    EXPECT_FLOAT_EQ(untiled.GetFootprint().u, 0.25f);
    // The ramp itself is opaque, but an untiled picture leaves the area around it uncovered, so
    // the shader must report transparency.
    EXPECT_TRUE(untiled.IsTransparent());
    SR_Colour out;
    // Pixel 6.5 maps to u = 1.625, outside 0..1. Pixel 2.5 maps to 0.625 and so to column 2, which
    // holds 20; tiling brings 1.625 back to that same 0.625.
    untiled.Shade(GR_Point2d(6.5, 0.5), out);
    EXPECT_FLOAT_EQ(out.alpha, 0);
    untiled.Shade(GR_Point2d(2.5, 0.5), out);
    EXPECT_FLOAT_EQ(out.red, 20);
    EXPECT_FLOAT_EQ(out.alpha, 1);
    tiled.Shade(GR_Point2d(6.5, 0.5), out);
    EXPECT_FLOAT_EQ(out.red, 20);
    tiled.Lock();
    // Locking the shader locks the texture it uses.
    EXPECT_EQ(tiled.GetTexture()->GetLockCount(), 1);
    tiled.Unlock();
}

// Scanned drawings keep their black and white levels as annotations: the texture reads them stretched to 0..255.
TEST(SR_Texture, GreyLevelsAreStretchedAndRunLengthPicturesRead)
{
    BM_PixelMap<BM_PixelGray8> grey(3, 1);
    grey.GetPixelBuffer()[0] = 50;
    grey.GetPixelBuffer()[1] = 100;
    grey.GetPixelBuffer()[2] = 150;
    // The compressed copy is made before the levels are attached to the grey map, so it is read
    // unstretched and its middle pixel stays 100.
    const auto rle = BM_RLECompressedGray8Bitmap::Create(grey);
    BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel> low(grey, 50);
    BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationHighLevel> high(grey, 150);
    grey.AppendAnnotation(&low);
    grey.AppendAnnotation(&high);

    SR_TextureManager manager;
    SR_Texture* levelled = SR_Texture::CreateUnfiltered({1, 0, UT_Id(0)}, &grey, false, &manager);
    EXPECT_NEAR(SampleAt(*levelled, 0.0f, 0.0f).red, 0, 1.0f);
    // The stretch maps 50 to 0 and 150 to 255: (100 - 50) / 100 * 255 = 127.5. The tolerance of 1
    // allows for rounding to whole bytes.
    EXPECT_NEAR(SampleAt(*levelled, 0.5f, 0.0f).green, 127.5f, 1.0f);
    EXPECT_NEAR(SampleAt(*levelled, 1.0f, 0.0f).blue, 255, 1.0f);
    // The stretched pixels live in a copy owned by the texture, which is why an unfiltered texture
    // reports memory here.
    EXPECT_GT(levelled->UsedMemory(), 0u);

    SR_Texture* compressed = SR_Texture::CreateUnfiltered({2, 0, UT_Id(0)}, rle.get(), false, &manager);
    EXPECT_FLOAT_EQ(SampleAt(*compressed, 0.5f, 0.0f).red, 100);
    EXPECT_FLOAT_EQ(SampleAt(*compressed, 0.5f, 0.0f).alpha, 1);
    // The copies were never counted in: freeing them leaves the count at zero instead of wrapping.
    manager.AdjustMemory(0);
    EXPECT_EQ(manager.GetUsed(), 0u);
    manager.Purge();
}

// A colour picture carrying level annotations is read through a stretched grey copy: each of the three texture
// kinds reads the copy with the grey reader (never the colour reader chosen for the source), and freeing the copies,
// which were never counted in, leaves the used count at zero instead of wrapping.
TEST(SR_Texture, ColourPictureWithLevelsIsReadAsItsGreyCopyByEveryTextureKind)
{
    BM_PixelMap<BM_PixelBgra32> colour(4, 1);
    const unsigned char bytes[] = {50, 50, 50, 255, 50, 50, 50, 255, 150, 150, 150, 255, 150, 150, 150, 255};
    std::copy(std::begin(bytes), std::end(bytes), colour.GetPixelBuffer());
    BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel> low(colour, 50);
    BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationHighLevel> high(colour, 150);
    colour.AppendAnnotation(&low);
    colour.AppendAnnotation(&high);

    SR_TextureManager manager;
    manager.AdjustMemory(1 << 20);
    SR_Texture* nearest = SR_Texture::CreateUnfiltered({1, 0, UT_Id(0)}, &colour, false, &manager);
    // The footprint decides the kind: 1/4 on 4 columns is one texel per pixel and reads
    // bilinearly, while 1/2 asks for a copy two columns wide.
    SR_Texture* bilinear = SR_Texture::CreateFiltered({2, 0, UT_Id(0)}, &colour, 1.0f / 4, 1.0f, false, &manager);
    SR_Texture* resampled = SR_Texture::CreateFiltered({3, 0, UT_Id(0)}, &colour, 1.0f / 2, 1.0f, false, &manager);
    for (SR_Texture* texture : {nearest, bilinear, resampled}) {
        const SR_ColourNonPreMul left = SampleAt(*texture, 0.0f, 0.5f);
        const SR_ColourNonPreMul right = SampleAt(*texture, 1.0f, 0.5f);
        EXPECT_NEAR(left.red, 0, 1.0f);
        EXPECT_NEAR(right.green, 255, 1.0f);
        // Equal red and blue show that a grey value was read.
        EXPECT_FLOAT_EQ(left.red, left.blue);
        EXPECT_FLOAT_EQ(right.alpha, 1);
    }
    // Something has been counted in by now, so the zero checked further down is a real decrease.
    EXPECT_GT(manager.GetUsed(), 0u);
    for (SR_Texture* texture : {nearest, bilinear, resampled})
        texture->Release();
    manager.AdjustMemory(0);
    EXPECT_EQ(manager.GetUsed(), 0u);
    manager.Purge();
    EXPECT_EQ(manager.GetUsed(), 0u);
}

TEST(SR_TextureManager, UsedCountSaturatesInsteadOfWrapping)
{
    SR_TextureManager manager;
    // The first amount leaves room for 10 more bytes. Adding 100 with plain unsigned arithmetic
    // would wrap to 89 and make a full manager look almost empty.
    manager.AllocateMemory(~0ul - 10);
    manager.AllocateMemory(100);
    EXPECT_EQ(manager.GetUsed(), ~0ul);
}
