/*
 * Checks the base colour transform and the normal one, which scales and offsets each channel and
 * clamps the result to a byte. The same arithmetic is reached through single colours, ranges and
 * palette colours, while packed values are tried with default settings.
 */
#include "graphics/context/GR_GraphicOpsColorTransform.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(GR_GraphicOpsColorTransformTest, OnlyADefaultNormalTransformIsTheIdentity)
{
    GR_GraphicOpsColorTransform base;
    // The base class returns colours unchanged and still does not report itself as the identity,
    // so the flag cannot be inferred from the results.
    EXPECT_FALSE(base.IsIdentityColorTransform());
    EXPECT_TRUE(base.ShadeTextures());
    EXPECT_EQ(base.ApplyColorTransform(VS_RGBA(1, 2, 3, 4)), VS_RGBA(1, 2, 3, 4));

    GR_GraphicNormalColorTransform normal;
    EXPECT_TRUE(normal.IsIdentityColorTransform());
    EXPECT_FALSE(normal.ShadeTextures());
    // One offset, even on alpha alone, is enough to end the identity, so the answer follows the
    // current field values.
    normal.m_offsets[3] = 1.0f;
    EXPECT_FALSE(normal.IsIdentityColorTransform());
    EXPECT_TRUE(GR_GraphicNormalColorTransform::GetIdentity().IsIdentityColorTransform());
}

TEST(GR_GraphicOpsColorTransformTest, ChannelsAreScaledOffsetAndClamped)
{
    GR_GraphicNormalColorTransform transform;
    transform.m_multipliers[0] = 2.0f;
    transform.m_offsets[0] = 10.0f;
    transform.m_multipliers[1] = -1.0f;
    transform.m_multipliers[2] = 0.5f;
    // Red is 100 * 2 + 10 = 210, green -5 is raised to 0, and blue 127.5 is cut to 127. In the
    // next call red reaches 410 and is held at 255.
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(100, 5, 255, 255)), VS_RGBA(210, 0, 127, 255));
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(200, 0, 0, 7)), VS_RGBA(255, 0, 0, 7));
    // The cached colour does not leak into the next different one.
    EXPECT_EQ(transform.ApplyColorTransform(VS_RGBA(100, 5, 255, 255)), VS_RGBA(210, 0, 127, 255));

    const VS_RGBA in[2] = {VS_RGBA(100, 0, 0, 1), VS_RGBA(0, 0, 0, 2)};
    VS_RGBA out[2];
    transform.ApplyColorTransform(in, in + 2, out);
    EXPECT_EQ(out[0], VS_RGBA(210, 0, 0, 1));
    EXPECT_EQ(out[1], VS_RGBA(10, 0, 0, 2));
}

TEST(GR_GraphicOpsColorTransformTest, PackedValuesAreRedInTheLowByte)
{
    GR_GraphicNormalColorTransform transform;
    // The low byte 0x11 is red, and alpha comes out as 255 although the top byte is 0.
    EXPECT_EQ(transform.GetColor(0x00332211), VS_RGBA(0x11, 0x22, 0x33, 255));
    // With no palette to search, an id finds no object, and a null object gives opaque black.
    EXPECT_EQ(transform.GetColorObj(CM_ColorId_t(5)), nullptr);
    EXPECT_EQ(transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)), VS_RGBA(0, 0, 0, 255));
}

TEST(GR_GraphicOpsColorTransformTest, PaletteColoursPassThroughTexturesStayBlack)
{
    GR_GraphicNormalColorTransform transform;
    transform.m_offsets[0] = 50.0f;
    CM_Color color(UT_String("c"), CM_Color::kSolid, 3, true);
    color.AddColorMarker(CM_GradientData(0.0, CM_Rgba(10, 20, 30, 255)));
    // The offset applies to the palette colour: 10 + 50 = 60.
    EXPECT_EQ(transform.GetColor(&color), VS_RGBA(60, 20, 30, 255));
    const CM_Texture texture(UT_String("t"), new BM_PixelMap<BM_PixelRgba32>(1, 1), false, 4);
    // A texture has no single colour, so the answer is plain black, without the offset of 50.
    EXPECT_EQ(transform.GetColor(&texture), VS_RGBA(0, 0, 0, 255));
}

} // namespace
