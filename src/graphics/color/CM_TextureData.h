#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/color/CM_ShareTextureData.h"
#include "graphics/platform/PL_Bitmap.h"

#include <cstdint>

class BM_Bitmap;
class PL_FileSpec;

// One version of a texture: the shared picture and whether the picture repeats over the filled area (tile) or is
// stretched across it. Copies share the picture.
//
// Stored as the tile flag (one byte), then the picture as a shared object of the stream: written in full the first
// time the stream meets it and by back-reference afterwards, so that shared pictures are stored once and shared
// again after loading.
class CM_TextureData
{
public:
    // No picture: the state before Load.
    CM_TextureData() = default;
    // A new picture that takes ownership of the bitmap.
    CM_TextureData(BM_Bitmap* bitmap, bool tile);
    // A new picture read from an image file (missing, and reported, when the file cannot be read).
    CM_TextureData(PL_FileSpec const& file, bool tile);

    // Null when the picture is missing.
    BM_Bitmap const* GetBitmap() const;
    // The 32 x 32 and 64 x 64 swatches, made on first request; empty without a picture.
    PL_Bitmap GetDisplayBmp16x16() const;
    PL_Bitmap GetDisplayBmp64x64() const;
    PL_Bitmap GetThumbnail(unsigned int width, unsigned int height) const;
    VS_CanvasObjId GetCanvasId() const;
    UT_SharedPtr<CM_ShareTextureData> const& GetSharedData() const { return m_sharedData; }

    bool IsTile() const { return m_tile; }
    // Also switches the shader, and with it every value that shares the picture.
    void SetTiling(bool tile);

    // A new picture read from the file in place of this value's; other values that shared the old picture keep it.
    // The tiling is not handed to the new shader: callers follow with SetTiling. A file that cannot be read is
    // reported and changes nothing; the result is then false.
    bool ChangeTexture(PL_FileSpec const& file);
    // A copy of the bitmap in place of the shared picture, seen by every value that shares it.
    void ChangeTexture(BM_Bitmap const& bitmap);

    friend CPersistentStore& operator<<(CPersistentStore& store, CM_TextureData const& value);
    // A value whose picture is not a texture picture is damaged data.
    friend CPersistentStore& operator>>(CPersistentStore& store, CM_TextureData& value);

private:
    UT_SharedPtr<CM_ShareTextureData> m_sharedData;
    bool m_tile = false;
};

// The tile flag and at least a shared-object flag.
template <> struct DB_MinStoredSize<CM_TextureData>
{
    static constexpr std::uint64_t value = 3;
};
