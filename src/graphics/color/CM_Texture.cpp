/*
 * Builds a texture with a single version: the base takes the name and either the given id or a
 * request for a new one, then the picture and tiling follow.
 */
#include "graphics/color/CM_Texture.h"

CM_Texture::CM_Texture(UT_String const& name, BM_Bitmap* bitmap, bool tile, long long id)
    : CM_ColorVersion(name, id, true)
{
    AddNewVersion(CM_TextureData(bitmap, tile));
}

CM_Texture::CM_Texture(UT_String const& name, BM_Bitmap* bitmap, bool tile)
    : CM_ColorVersion(name, CM_kNoColorId, false)
{
    AddNewVersion(CM_TextureData(bitmap, tile));
}

CM_Texture::CM_Texture(UT_String const& name, PL_FileSpec const& file, bool tile)
    : CM_ColorVersion(name, CM_kNoColorId, false)
{
    AddNewVersion(CM_TextureData(file, tile));
}
