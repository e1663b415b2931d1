/*
 * Implements one texture value: a tile flag and a counted reference to picture data that other
 * values may share. Getters pass through to that data and answer null, an empty bitmap or 0
 * without it. Tiling and a new bitmap act on the shared data and so reach all its holders, whereas
 * a new file gives this value data of its own.
 */
#include "graphics/color/CM_TextureData.h"

#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

CM_TextureData::CM_TextureData(BM_Bitmap* bitmap, bool tile)
    : m_sharedData(new CM_ShareTextureData(bitmap)), m_tile(tile)
{
    m_sharedData->SetTile(tile);
}

CM_TextureData::CM_TextureData(PL_FileSpec const& file, bool tile)
    : m_sharedData(new CM_ShareTextureData(file)), m_tile(tile)
{
    m_sharedData->SetTile(tile);
}

BM_Bitmap const* CM_TextureData::GetBitmap() const
{
    return m_sharedData ? m_sharedData->GetBitmap() : nullptr;
}

PL_Bitmap CM_TextureData::GetDisplayBmp16x16() const
{
    if (!m_sharedData)
        return PL_Bitmap();
    // Swatches are made on the first request, even from this const method, since they belong to
    // the shared data. The small one is 32 x 32.
    m_sharedData->InitDisplayBmp();
    return m_sharedData->GetSmallDisplayBmp();
}

PL_Bitmap CM_TextureData::GetDisplayBmp64x64() const
{
    if (!m_sharedData)
        return PL_Bitmap();
    m_sharedData->InitDisplayBmp();
    return m_sharedData->GetLargeDisplayBmp();
}

PL_Bitmap CM_TextureData::GetThumbnail(unsigned int width, unsigned int height) const
{
    return m_sharedData ? m_sharedData->GetThumbnail(width, height) : PL_Bitmap();
}

VS_CanvasObjId CM_TextureData::GetCanvasId() const
{
    return m_sharedData ? m_sharedData->GetCanvasObjId() : 0;
}

void CM_TextureData::SetTiling(bool tile)
{
    m_tile = tile;
    if (m_sharedData)
        m_sharedData->SetTile(tile);
}

bool CM_TextureData::ChangeTexture(PL_FileSpec const& file)
{
    // The file is read into separate data first, so an unreadable one, already reported by that
    // constructor, leaves the present picture in place.
    UT_SharedPtr<CM_ShareTextureData> const replacement(new CM_ShareTextureData(file));
    if (!replacement->GetBitmap())
        return false;
    m_sharedData = replacement;
    return true;
}

void CM_TextureData::ChangeTexture(BM_Bitmap const& bitmap)
{
    if (m_sharedData)
        m_sharedData->ChangePicture(bitmap);
    else
        m_sharedData = new CM_ShareTextureData(bitmap.Duplicate().release());
}

CPersistentStore& operator<<(CPersistentStore& store, CM_TextureData const& value)
{
    store << value.m_tile;
    store.StoreRegisteredObj(value.m_sharedData.Get());
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, CM_TextureData& value)
{
    // Both parts are read into locals and assigned only after the check, so a throw leaves the
    // value as it was.
    bool tile = false;
    store >> tile;
    // Every operation on a texture goes through its picture: a value without one cannot be used.
    auto* const sharedData = store.GetRegisterObjList().LoadRegisteredObjAs<CM_ShareTextureData>(store);
    if (!sharedData)
        throw DB_Exception(store.UnexpectedDataMessage());
    value.m_tile = tile;
    value.m_sharedData = sharedData;
    return store;
}
