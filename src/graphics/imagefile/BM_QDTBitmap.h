#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/imagefile/BM_QDTBitmapHook.h"

#include <cstdint>
#include <memory>

class PL_FileSpec;

// The persistent holder of one picture: the picture of a bitmap drawing or of a texture. It writes the picture into
// data files (inside the body of its owner) and reads it back, and loads and saves it as an image file of its own.
// Every operation that changes the picture ends by telling the installed hook.
//
// Body in the data file:
//   size     unsigned 32-bit   the picture's buffer size; 0 for no picture, and then nothing follows
//   width    signed 32-bit
//   height   signed 32-bit
//   depth    signed 32-bit     bits per pixel
//   rle      signed 32-bit     only for depth 8: 1 for a run-length grey bitmap, else 0
//   pixels   size bytes        depth 24 as RGB24 rows, depth 32 as RGBA32 rows (BGR24 and ARGB32 in data of file
//                              version 31 and older), any other depth the picture's own buffer
//   flag     bool              written false, ignored on reading
class BM_QDTBitmap : public CPersistentObjBase
{
public:
    BM_QDTBitmap();
    // Holds a duplicate of the bitmap.
    explicit BM_QDTBitmap(BM_Bitmap const& bitmap);
    // Takes ownership of the bitmap, which may be null.
    explicit BM_QDTBitmap(BM_Bitmap* bitmap);
    BM_QDTBitmap(BM_QDTBitmap const&) = delete;
    BM_QDTBitmap& operator=(BM_QDTBitmap const&) = delete;
    ~BM_QDTBitmap() override;

    // Holds a duplicate of the bitmap in place of the picture.
    void Initialize(BM_Bitmap const& bitmap);
    // Takes ownership of the bitmap (which may be null) in place of the picture; handing back the held bitmap
    // keeps it.
    void Assign(BM_Bitmap* bitmap);
    // The held bitmap keeps its class and takes the given picture and size by conversion (a class that conversion
    // cannot fill stays as it is); without a held bitmap, a duplicate is held.
    void PutBuffer(BM_Bitmap const& bitmap);
    // Converts the held picture into the given bitmap; nothing without one.
    void GetBuffer(BM_Bitmap& bitmap) const;

    BM_Bitmap* GetBitmap() { return m_bitmap.get(); }
    BM_Bitmap const* GetBitmap() const { return m_bitmap.get(); }
    // 0 without a picture.
    std::uint32_t GetSize() const;
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    // Bits per pixel and the format code of the picture; 0 without one.
    int GetPixelDepth() const;
    std::uint16_t GetPixelFormat() const;

    // Reads an image file in place of the picture; false, the picture unchanged, when it cannot be read.
    bool Load(PL_FileSpec const& file);
    // Writes the picture as a TGA file; false without a picture or when writing fails.
    bool Save(PL_FileSpec const& file) const;

    // A damaged body throws DB_Exception and leaves the held picture as it was.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual void NotifyChange();
    // Caches of what was made from the picture key it by these two: the identity is unique in the process for the
    // picture's whole life (an address may be reused by a later picture), the change count grows with every change.
    uint64_t GetIdentity() const { return m_identity; }
    uint32_t GetChangeCount() const { return m_changeCount; }

    BM_QDTBitmapHook* GetHook() const { return m_hook.get(); }
    // Installs the hook (or none), deleting the one it replaces.
    void SetHook(std::unique_ptr<BM_QDTBitmapHook> hook) { m_hook = std::move(hook); }

private:
    std::unique_ptr<BM_Bitmap> m_bitmap;
    std::unique_ptr<BM_QDTBitmapHook> m_hook;
    uint64_t m_identity = NextIdentity();
    uint32_t m_changeCount = 0;

    static uint64_t NextIdentity();
};
