#pragma once

#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/color/CM_ColorVersion.h"
#include "graphics/color/CM_TextureData.h"

class BM_Bitmap;
class PL_FileSpec;

// A palette colour that paints with a picture: one CM_TextureData per palette style. Never counted as opaque.
// Stored as the body of CM_ColorVersion.
class CM_Texture : public CM_ColorVersion<CM_TextureData>
{
public:
    // No versions: the state before Load.
    CM_Texture() = default;
    // One version over the bitmap, which the texture takes over; the texture keeps the given id.
    CM_Texture(UT_String const& name, BM_Bitmap* bitmap, bool tile, long long id);
    // One version over the bitmap, with a newly generated id.
    CM_Texture(UT_String const& name, BM_Bitmap* bitmap, bool tile);
    // One version read from the image file, with a newly generated id (the picture is missing, and the user told,
    // when the file cannot be read).
    CM_Texture(UT_String const& name, PL_FileSpec const& file, bool tile);

    int GetKindOfColor() const override { return kTexture; }
    bool IsOpaque() const override { return false; }

    // Of the current version.
    BM_Bitmap const* GetBitmap() const { return GetCurrentVersion().GetBitmap(); }
    PL_Bitmap GetDisplayBmp16x16() const { return GetCurrentVersion().GetDisplayBmp16x16(); }
    PL_Bitmap GetDisplayBmp64x64() const { return GetCurrentVersion().GetDisplayBmp64x64(); }
    VS_CanvasObjId GetCanvasObjId() const { return GetCurrentVersion().GetCanvasId(); }
    bool IsTile() const { return GetCurrentVersion().IsTile(); }

    bool ChangeTexture(PL_FileSpec const& file) { return GetCurrentWritableVersion().ChangeTexture(file); }
    void SetTiling(bool tile) { GetCurrentWritableVersion().SetTiling(tile); }
    // The current version becomes a copy of other's current version (sharing its picture).
    void ModifyColor(CM_Texture const& other) { ModifyCurrentVersion(other.GetCurrentVersion()); }
};
