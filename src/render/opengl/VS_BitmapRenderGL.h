#pragma once

#include <cstdint>

class BM_Bitmap;
class VS_CanvasGL;
class VS_CanvasTextureObj;
class VS_CanvasTextureObjGL;
struct VS_BitmapTile;

// Draws a bitmap on the OpenGL canvas as textured rectangles over the normalised square of the picture (see
// VS_BitmapTiling for the cut). Map is the pixel map type drawn; Grey is true for the grey layout, which becomes an
// alpha texture in the vertex colour and may carry a tile list. Built on the stack for one drawing.
template <class Map, bool Grey> class VS_BitmapRenderGL
{
public:
    explicit VS_BitmapRenderGL(const Map& map) : m_map(map) {}

    void Render(VS_CanvasGL& canvas) { RenderArea(canvas); }
    // The tiles listed by the tile list of bitmap (pixels are read from the bound map), or the whole map.
    void RenderWithTileInfo(VS_CanvasGL& canvas, const BM_Bitmap& bitmap);
    void RenderArea(VS_CanvasGL& canvas);
    void RenderAreaWithOverlap(VS_CanvasGL& canvas, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    // Uploads a pixel map as a new texture; the caller owns it.
    static VS_CanvasTextureObjGL* MakeTexture(const Map& map, VS_CanvasGL& canvas);
    static void RenderOneTile(VS_CanvasGL& canvas, const VS_CanvasTextureObj* texture, float s0, float t0, float s1,
                              float t1, float x0, float y0, float x1, float y1);

private:
    void RenderTile(VS_CanvasGL& canvas, const VS_BitmapTile& tile);

    const Map& m_map;
};

// The largest texture side used, read from OpenGL once per process (256 at most with the
// "conservativeTextureManagement" preference on).
uint32_t Sg_GetOpenGLMaxTextureSize();

// Draws any bitmap the OpenGL canvas knows, by its exact type; other bitmaps draw nothing.
void VS_DrawBitmapGL(VS_CanvasGL& canvas, const BM_Bitmap& bitmap);
