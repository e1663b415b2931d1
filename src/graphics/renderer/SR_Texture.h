#pragma once

#include "foundation/ids/UT_Id.h"
#include "graphics/renderer/SR_Colour.h"

#include <cstdint>
#include <list>
#include <memory>

class BM_Bitmap;
class BM_UncompressedBitmap;
class SR_TextureManager;

// What a cached texture was made from: a drawn picture by its identity and change count (never its address, which
// a later picture may reuse), or a palette texture by its colour id.
struct SR_TextureKey
{
    uint64_t owner = 0;
    uint32_t changeCount = 0;
    UT_Id id;

    static SR_TextureKey ForPicture(uint64_t identity, uint32_t changeCount)
    {
        return SR_TextureKey{identity, changeCount, UT_Id(0)};
    }
    static SR_TextureKey ForPalette(const UT_Id& colourId) { return SR_TextureKey{0, 0, colourId}; }
    friend bool operator==(const SR_TextureKey& a, const SR_TextureKey& b)
    {
        return a.owner == b.owner && a.changeCount == b.changeCount && a.id == b.id;
    }
};

// A bitmap as the bitmap shaders read it. Textures are made and cached by a manager; shaders hold a reference for
// their life and lock the texture while they shade a row, so that its memory is neither freed nor deleted then.
class SR_Texture
{
public:
    virtual ~SR_Texture();

    // Bytes released.
    virtual unsigned long FreeMemory() { return 0; }
    virtual unsigned long UsedMemory() const { return 0; }
    // The colour at (u, v) in [0, 1]^2, v = 0 at the top row.
    virtual void Sample(float u, float v, SR_ColourNonPreMul& out) const = 0;
    virtual bool MayContainsAlpha() const { return false; }

    static SR_Texture* CreateUnfiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tile,
                                        SR_TextureManager* manager);
    static SR_Texture* CreateFiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, float footprintU,
                                      float footprintV, bool tile, SR_TextureManager* manager);

    void Lock();
    void Unlock() { --m_lockCount; }
    void AddReference() { ++m_referenceCount; }
    void Release() { --m_referenceCount; }
    int GetLockCount() const { return m_lockCount; }
    int GetReferenceCount() const { return m_referenceCount; }

protected:
    explicit SR_Texture(SR_TextureManager* manager) : m_manager(manager) {}
    SR_TextureManager* GetManager() const { return m_manager; }

private:
    SR_TextureManager* m_manager;
    int32_t m_lockCount = 0;
    int32_t m_referenceCount = 0;
};

// Bilinear neighbours of (u, v) in a width x height grid, the weights being those of x0 and y0; the neighbours
// past an edge are clamped or, tiled, wrapped.
void SR_GetBilinearPoints(float u, float v, int width, int height, bool tile, int& x0, int& y0, int& x1, int& y1,
                          float& fx, float& fy);

// Caches textures across pictures, least recently used first, and frees resampled copies beyond its budget.
class SR_TextureManager
{
public:
    SR_TextureManager() = default;
    ~SR_TextureManager();
    SR_TextureManager(const SR_TextureManager&) = delete;
    SR_TextureManager& operator=(const SR_TextureManager&) = delete;

    void Add(SR_Texture* texture);
    void Use(SR_Texture* texture);
    // Frees unlocked textures' memory, least recently used first, until n more bytes fit. Always true: a
    // reservation that cannot be met still goes ahead.
    bool ReserveMemory(unsigned long n);
    // Saturates: the count may only ever err toward freeing more, never wrap to a small number.
    void AllocateMemory(unsigned long n) { m_used = n > ~0ul - m_used ? ~0ul : m_used + n; }
    void AdjustMemory(int budget);
    // Deletes the unreferenced textures that hold no memory.
    void ClearUnused();
    void Purge();

    unsigned long GetUsed() const { return m_used; }
    unsigned long GetBudget() const { return m_budget; }
    const std::list<SR_Texture*>& GetTextures() const { return m_textures; }

private:
    void FreeUnlocked(unsigned long target);
    void Forget(unsigned long bytes) { m_used = bytes > m_used ? 0 : m_used - bytes; }

    std::list<SR_Texture*> m_textures;
    unsigned long m_used = 0;
    unsigned long m_budget = 0;
};

class SR_TextureBitMap : public SR_Texture
{
public:
    bool MayContainsAlpha() const override;
    bool Same(const SR_TextureKey& key) const { return m_key == key; }
    // The latest bitmap of the key: a reused texture reads the picture it is handed now.
    void SetBitmap(const BM_Bitmap* bitmap) { m_bitmap = bitmap; }
    const BM_Bitmap* GetBitmap() const { return m_bitmap; }
    bool IsTiled() const { return m_tile; }
    int UtoX(float u) const;
    int VtoY(float v) const;

protected:
    SR_TextureBitMap(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tile, SR_TextureManager* manager)
        : SR_Texture(manager), m_bitmap(bitmap), m_tile(tile), m_key(key)
    {
    }

private:
    const BM_Bitmap* m_bitmap;
    bool m_tile;
    SR_TextureKey m_key;
};

// Reads the source's pixels directly, nearest pixel.
class SR_TextureUnfiltered : public SR_TextureBitMap
{
public:
    // Reads pixel (x, y) of a bitmap: colour channels on 0..255, alpha on 0..1.
    using Sampler = void (*)(const BM_UncompressedBitmap&, int x, int y, SR_ColourNonPreMul&);

    SR_TextureUnfiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tile, SR_TextureManager* manager);

    void Sample(float u, float v, SR_ColourNonPreMul& out) const override;
    unsigned long UsedMemory() const override;
    unsigned long FreeMemory() override;
    // The source itself when it is uncompressed with the full level range; otherwise a grey copy with its levels
    // stretched to the full range, made on first use. Null when the source cannot be read.
    const BM_UncompressedBitmap* GetUncompressedBitmap() const;

protected:
    // The sampler of the bitmap actually read: a grey copy is read as grey whatever the source's type.
    Sampler GetSampler() const;

private:
    Sampler m_sampler = nullptr;
    mutable std::unique_ptr<BM_UncompressedBitmap> m_greyCopy;
};

// Reads the source bilinearly: for textures seen at or above their own size.
class SR_TextureInterpolated : public SR_TextureUnfiltered
{
public:
    using SR_TextureUnfiltered::SR_TextureUnfiltered;

    void Sample(float u, float v, SR_ColourNonPreMul& out) const override;
};

// A copy resampled once to the size at which the texture is seen, then read bilinearly.
class SR_TextureFiltered : public SR_TextureBitMap
{
public:
    SR_TextureFiltered(const SR_TextureKey& key, const BM_Bitmap* bitmap, unsigned width, unsigned height, bool tile,
                       SR_TextureManager* manager, SR_TextureUnfiltered* source);
    ~SR_TextureFiltered() override;

    void Sample(float u, float v, SR_ColourNonPreMul& out) const override;
    unsigned long UsedMemory() const override;
    unsigned long FreeMemory() override;
    bool Same(const SR_TextureKey& key, unsigned width, unsigned height) const
    {
        return SR_TextureBitMap::Same(key) && width == m_width && height == m_height;
    }
    unsigned GetCopyWidth() const { return m_width; }
    unsigned GetCopyHeight() const { return m_height; }

private:
    bool ReCreateBitmap() const;

    SR_TextureUnfiltered* m_source;
    mutable std::unique_ptr<BM_UncompressedBitmap> m_copy;
    unsigned m_width;
    unsigned m_height;
};
