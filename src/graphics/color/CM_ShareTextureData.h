#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/UT_ShareBase.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/platform/PL_Bitmap.h"

#include <optional>

class BM_Bitmap;
class PL_FileSpec;

// The picture of a texture, shared by every texture value that shows it (the styles of a texture, textures of
// copied palettes). It owns the stored picture, two swatches made from it on request, and from construction to
// destruction one entry in the canvas-object cache: the texture shader the rendering back end made for the picture.
// A missing picture (a file that could not be read) registers an empty shader, so the texture draws nothing.
//
// Stored as the body of BM_QDTBitmap.
class CM_ShareTextureData : public CPersistentObjBase, public UT_ShareBase
{
public:
    static constexpr unsigned int s_smallSwatchSize = 32;
    static constexpr unsigned int s_largeSwatchSize = 64;

    // No picture and no shader: the state before Load.
    CM_ShareTextureData();
    // Takes ownership of the bitmap.
    explicit CM_ShareTextureData(BM_Bitmap* bitmap);
    // The picture read from an image file. A file that cannot be read is reported to the user and leaves the
    // picture missing.
    explicit CM_ShareTextureData(PL_FileSpec const& file);
    ~CM_ShareTextureData() override;

    // Replaces the picture and makes a new shader for it, which takes over the tiling last set.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    BM_QDTBitmap const& GetQDTBitmap() const { return m_bitmap; }
    // Null when the picture is missing.
    BM_Bitmap const* GetBitmap() const { return m_bitmap.GetBitmap(); }
    VS_CanvasObjId GetCanvasObjId() const { return m_canvasObjId; }

    // A copy of the bitmap in place of the picture, seen by every value that shares this data.
    void ChangePicture(BM_Bitmap const& bitmap);

    // Tiles or stretches the picture in the shader, when the cache holds one.
    void SetTile(bool tile);

    // Makes both swatches when neither is made yet and there is a picture.
    void InitDisplayBmp();
    // Both swatches are made again on the next request.
    void FlushDisplayBmp();
    // The 32 x 32 and 64 x 64 swatches; empty until made.
    PL_Bitmap const& GetSmallDisplayBmp() const { return m_smallDisplayBmp; }
    PL_Bitmap const& GetLargeDisplayBmp() const { return m_largeDisplayBmp; }

    // The picture resampled to width x height and laid over white, so that transparent parts show white. Empty
    // without a picture.
    PL_Bitmap GetThumbnail(unsigned int width, unsigned int height) const;
    // Draws each pixel of the map over white into the display bitmap, at the same place.
    static void ApplyAlpha(PL_Bitmap const& display, BM_PixelMap<BM_PixelBgra32> const& map);

private:
    // Drops the shader of the old picture (which points at it) and registers one for the current picture.
    void ReplaceShader();

    BM_QDTBitmap m_bitmap;
    PL_Bitmap m_smallDisplayBmp;
    PL_Bitmap m_largeDisplayBmp;
    VS_CanvasObjId m_canvasObjId;
    // The tiling last asked for, handed on to the shader of a new picture.
    std::optional<bool> m_tile;
};
