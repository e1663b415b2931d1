/*
 * Picks a drawing path by the bitmap's exact type and draws it tile by tile. Grey pictures, plain
 * or run-length compressed, go through a local grey map whose levels are stretched, and are cut by
 * the source bitmap's tile list; colour pictures are cut as a whole. For each tile, the block and
 * its borders are copied into a map of the texture's size, uploaded as a new texture and handed to
 * the canvas with texture and picture coordinates. An OpenGL context must be current throughout.
 */
#include "render/opengl/VS_BitmapRenderGL.h"

#include "foundation/preferences/PR_Preferences.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/bitmap/BM_Util.h"
#include "render/opengl/VS_BitmapTiling.h"
#include "render/opengl/VS_CanvasGL.h"
#include "render/opengl/VS_CanvasTextureObjGL.h"

#include <GL/gl.h>

#include <typeinfo>

namespace {

using GreyMap = BM_PixelMap<BM_PixelGray8>;

// OpenGL guarantees textures of 64 pixels a side; a smaller answer is a failed query.
constexpr GLint kSmallestMaxTextureSize = 64;
constexpr GLint kConservativeTextureSize = 256;

// How a tile of each layout goes to OpenGL, converted first where OpenGL has no matching pixel order.
template <class P> struct TextureUpload;

template <> struct TextureUpload<BM_PixelRgb24>
{
    static void Send(const BM_PixelMap<BM_PixelRgb24>& map) { Image(map, GL_RGB, GL_RGB); }
    // Rows are read as exactly the map's width, each starting on a multiple of four bytes: an RGB
    // row of 5 pixels holds 15 bytes and the next begins at byte 16. glTexImage2D copies the
    // pixels before it returns, so a converted map may be destroyed right after.
    static void Image(const BM_Bitmap& map, GLint internal, GLenum format)
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(map.GetWidth()),
                     static_cast<GLsizei>(map.GetHeight()), 0, format, GL_UNSIGNED_BYTE,
                     const_cast<BM_Bitmap&>(map).GetPixelBuffer());
    }
};

template <> struct TextureUpload<BM_PixelBgr24>
{
    static void Send(const BM_PixelMap<BM_PixelBgr24>& map)
    {
        BM_PixelMap<BM_PixelRgb24> converted;
        BM_Util::Convert(converted, map);
        TextureUpload<BM_PixelRgb24>::Image(converted, GL_RGB, GL_RGB);
    }
};

template <> struct TextureUpload<BM_PixelRgba32>
{
    static void Send(const BM_PixelMap<BM_PixelRgba32>& map)
    {
        TextureUpload<BM_PixelRgb24>::Image(map, GL_RGBA, GL_RGBA);
    }
};

template <> struct TextureUpload<BM_PixelBgra32>
{
    static void Send(const BM_PixelMap<BM_PixelBgra32>& map)
    {
        BM_PixelMap<BM_PixelRgba32> converted;
        BM_Util::Convert(converted, map);
        TextureUpload<BM_PixelRgb24>::Image(converted, GL_RGBA, GL_RGBA);
    }
};

// GL_ALPHA4 asks for four bits a texel, so OpenGL may keep as few as 16 grey levels. Under
// GL_REPLACE, which VS_CanvasGL::RenderVertices sets, an alpha texture replaces the alpha and
// leaves the vertex colour.
template <> struct TextureUpload<BM_PixelGray8>
{
    // The grey level becomes the alpha of the vertex colour.
    static void Send(const GreyMap& map) { TextureUpload<BM_PixelRgb24>::Image(map, GL_ALPHA4, GL_ALPHA); }
};

// Recovers the pixel type from the map type, so that MakeTexture can choose its TextureUpload; a
// map type other than BM_PixelMap does not compile.
template <class Map> struct PixelOf;
template <class P> struct PixelOf<BM_PixelMap<P>>
{
    using Type = P;
};

// Stretches a grey picture's levels between its darkest and brightest annotations to the full range.
void StretchLevels(GreyMap& map, const BM_Bitmap& annotated)
{
    const BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel> darkest(annotated, 0);
    const BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationHighLevel> brightest(annotated, 255);
    // Annotations of 50 and 200 turn level 50 into 0 and 200 into 255. The pair 0 and 255 would
    // change nothing, so that pass over the pixels is skipped.
    if (darkest.GetValue() != 0 || brightest.GetValue() != 255)
        BM_Util::AdjustMinMaxScale(&map, darkest.GetValue(), brightest.GetValue(), 0, 255);
}

template <class P> bool DrawColorLayout(VS_CanvasGL& canvas, const BM_Bitmap& bitmap)
{
    // The exact type is compared, so a class derived from the map does not match and the cast
    // below is exact. False means that nothing was drawn and the next layout may be tried.
    if (typeid(bitmap) != typeid(BM_PixelMap<P>))
        return false;
    VS_BitmapRenderGL<BM_PixelMap<P>, false>(static_cast<const BM_PixelMap<P>&>(bitmap)).Render(canvas);
    return true;
}

} // namespace

uint32_t Sg_GetOpenGLMaxTextureSize()
{
    static GLint s_maxSize = 0;
    // Zero marks a size not read yet. The result is kept for the process, so a context must be
    // current at the first call and a later change of the preference has no effect. A failed query
    // leaves 0, which becomes 64; an answer of 16384 becomes 256 with the preference on.
    if (s_maxSize == 0) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        if (size < kSmallestMaxTextureSize)
            size = kSmallestMaxTextureSize;
        if (PR_Preferences::GetInstance()->m_conservativeTextureManagement && size > kConservativeTextureSize)
            size = kConservativeTextureSize;
        s_maxSize = size;
    }
    return static_cast<uint32_t>(s_maxSize);
}

template <class Map, bool Grey>
void VS_BitmapRenderGL<Map, Grey>::RenderWithTileInfo(VS_CanvasGL& canvas, const BM_Bitmap& bitmap)
{
    // Positions in the list are applied to the bound map, so both bitmaps must show the same
    // picture at the same size.
    const VS_BitmapTiling tiling(m_map.GetWidth(), m_map.GetHeight(), Sg_GetOpenGLMaxTextureSize());
    for (const VS_BitmapTile& tile : tiling.TileList(bitmap))
        RenderTile(canvas, tile);
}

template <class Map, bool Grey> void VS_BitmapRenderGL<Map, Grey>::RenderArea(VS_CanvasGL& canvas)
{
    const VS_BitmapTiling tiling(m_map.GetWidth(), m_map.GetHeight(), Sg_GetOpenGLMaxTextureSize());
    for (const VS_BitmapTile& tile : tiling.Area())
        RenderTile(canvas, tile);
}

template <class Map, bool Grey>
void VS_BitmapRenderGL<Map, Grey>::RenderAreaWithOverlap(VS_CanvasGL& canvas, uint32_t x, uint32_t y, uint32_t width,
                                                         uint32_t height)
{
    // This test comes before the subtractions below, which are unsigned: x = 120 in a picture 100
    // wide would wrap to a huge width.
    if (x >= m_map.GetWidth() || y >= m_map.GetHeight())
        return;
    const VS_BitmapTiling tiling(m_map.GetWidth(), m_map.GetHeight(), Sg_GetOpenGLMaxTextureSize());
    // The block as a one-tile list would cut it: clipped to the picture, split where its borders do not fit.
    std::vector<VS_BitmapTile> tiles;
    tiling.Block(x, y, std::min(width, m_map.GetWidth() - x), std::min(height, m_map.GetHeight() - y), tiles);
    for (const VS_BitmapTile& tile : tiles)
        RenderTile(canvas, tile);
}

template <class Map, bool Grey>
void VS_BitmapRenderGL<Map, Grey>::RenderTile(VS_CanvasGL& canvas, const VS_BitmapTile& tile)
{
    // With 256-pixel textures, the block at x = 254 of a picture 600 wide has width 254 and a
    // border on both sides: 256 columns are copied, starting at 253. The start cannot wrap below
    // zero, because a left or top border exists only where x or y is above 0.
    const uint32_t copyWidth = tile.left + tile.width + tile.right;
    const uint32_t copyHeight = tile.top + tile.height + tile.bottom;
    Map pixels(tile.textureWidth, tile.textureHeight);
    BM_Util::BitBlt(pixels, 0, 0, copyWidth, copyHeight, m_map, tile.x - tile.left, tile.y - tile.top);
    // Where the picture ends, the filter reads the block's last column and row once more.
    uint32_t filledWidth = copyWidth;
    if (tile.right == 0 && copyWidth < tile.textureWidth) {
        BM_Util::BitBlt(pixels, copyWidth, 0, 1, copyHeight, pixels, copyWidth - 1, 0);
        // Counts the added column, so that the row copy below also fills the corner texel. A block
        // that fills its texture has no room for either copy; clamping repeats its edge instead.
        ++filledWidth;
    }
    if (tile.bottom == 0 && copyHeight < tile.textureHeight)
        BM_Util::BitBlt(pixels, 0, copyHeight, filledWidth, 1, pixels, 0, copyHeight - 1);

    const auto tw = static_cast<float>(tile.textureWidth);
    const auto th = static_cast<float>(tile.textureHeight);
    const auto width = static_cast<float>(m_map.GetWidth());
    const auto height = static_cast<float>(m_map.GetHeight());
    VS_CanvasTextureObjGL* texture = MakeTexture(pixels, canvas);
    // Texture coordinates leave out the borders, which only the filter reads: the 254-pixel block
    // above spans 1/256 to 255/256. The last four values place the block in the picture's unit
    // square, here from 254/600 to 508/600.
    RenderOneTile(canvas, texture, static_cast<float>(tile.left) / tw, static_cast<float>(tile.top) / th,
                  static_cast<float>(tile.left + tile.width) / tw, static_cast<float>(tile.top + tile.height) / th,
                  static_cast<float>(tile.x) / width, static_cast<float>(tile.y) / height,
                  static_cast<float>(tile.x + tile.width) / width, static_cast<float>(tile.y + tile.height) / height);
}

template <class Map, bool Grey>
VS_CanvasTextureObjGL* VS_BitmapRenderGL<Map, Grey>::MakeTexture(const Map& map, VS_CanvasGL& canvas)
{
    // BeginTexture binds a new texture, the upload fills whichever texture is bound, and
    // EndTexture unbinds and wraps it, so the three steps must keep this order.
    canvas.BeginTexture();
    TextureUpload<typename PixelOf<Map>::Type>::Send(map);
    // Tiles carry their own borders: sampling never wraps to the opposite edge of the texture.
    return canvas.EndTexture(true);
}

template <class Map, bool Grey>
void VS_BitmapRenderGL<Map, Grey>::RenderOneTile(VS_CanvasGL& canvas, const VS_CanvasTextureObj* texture, float s0,
                                                 float t0, float s1, float t1, float x0, float y0, float x1, float y1)
{
    canvas.RenderOneTile(texture, s0, t0, s1, t1, x0, y0, x1, y1);
}

// The member templates are defined in this source file, so other sources can link only against the
// five instantiations listed here.
template class VS_BitmapRenderGL<BM_PixelMap<BM_PixelRgb24>, false>;
template class VS_BitmapRenderGL<BM_PixelMap<BM_PixelBgr24>, false>;
template class VS_BitmapRenderGL<BM_PixelMap<BM_PixelRgba32>, false>;
template class VS_BitmapRenderGL<BM_PixelMap<BM_PixelBgra32>, false>;
template class VS_BitmapRenderGL<GreyMap, true>;

void VS_DrawBitmapGL(VS_CanvasGL& canvas, const BM_Bitmap& bitmap)
{
    if (typeid(bitmap) == typeid(GreyMap) || typeid(bitmap) == typeid(BM_RLECompressedGray8Bitmap)) {
        GreyMap grey;
        if (typeid(bitmap) == typeid(GreyMap))
            grey = static_cast<const GreyMap&>(bitmap);
        else
            BM_Util::Convert(grey, static_cast<const BM_RLECompressedGray8Bitmap&>(bitmap));
        // The source bitmap is still needed beside the grey map: its annotations give the level
        // range here and the tile list below.
        StretchLevels(grey, bitmap);
        VS_BitmapRenderGL<GreyMap, true>(grey).RenderWithTileInfo(canvas, bitmap);
        return;
    }
    DrawColorLayout<BM_PixelRgb24>(canvas, bitmap) || DrawColorLayout<BM_PixelBgr24>(canvas, bitmap) ||
        DrawColorLayout<BM_PixelRgba32>(canvas, bitmap) || DrawColorLayout<BM_PixelBgra32>(canvas, bitmap);
}
