#include "graphics/imagefile/BM_QDTBitmap.h"

#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/imagefile/BM_System.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <typeinfo>

namespace {

// Data of this version and later hold 24- and 32-bit pixels in RGB order, older data in BGR and ARGB order.
constexpr int kFirstVersionWithRgbPixels = 32;

// The held map can be written as it is only when it is of the stored class and its rows are laid out as a reader
// rebuilds them: packed to 4 bytes.
template <class P> bool IsStoredLayout(BM_Bitmap const& bitmap)
{
    if (typeid(bitmap) != typeid(BM_PixelMap<P>))
        return false;
    auto const& map = static_cast<BM_PixelMap<P> const&>(bitmap);
    return map.GetRowByteSize() == BM_PixelMap<P>::GetPackedRowByteSize(map.GetWidth(), 4);
}

template <class P> std::unique_ptr<BM_Bitmap> ConvertedForStore(BM_Bitmap const& bitmap)
{
    if (IsStoredLayout<P>(bitmap))
        return nullptr;
    auto map = std::make_unique<BM_PixelMap<P>>(bitmap.GetWidth(), bitmap.GetHeight());
    BM_Util::Convert(*map, bitmap);
    return map;
}

// The bytes of one stored row: its pixels packed to 4 bytes. Formed in 64 bits, as stored widths are not trusted.
std::uint64_t StoredRowByteSize(std::uint64_t width, std::uint64_t depth)
{
    return ((width * depth + 7) / 8 + 3) & ~std::uint64_t(3);
}

template <class P>
std::unique_ptr<BM_Bitmap> AdoptRows(std::unique_ptr<unsigned char[]>& buffer, std::uint32_t width,
                                     std::uint32_t height)
{
    // The map's buffer size is that of its rows; bytes stored behind them stay allocated but are not records. A
    // buffer handed over with ownership is the bitmap's from the call on, even when the call throws; the object's
    // memory is allocated before the buffer is let go, so nothing leaks either way.
    return std::unique_ptr<BM_Bitmap>(new BM_PixelMap<P>(buffer.release(), width, height, true));
}

// Bits per pixel of the sixteen pixel types.
bool IsPixelDepth(std::int32_t depth)
{
    switch (depth) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
    case 64:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void ThrowBitmapDamaged(CPersistentStore const& store)
{
    throw DB_Exception(store.UnexpectedDataMessage());
}

std::unique_ptr<BM_Bitmap> BuildStoredBitmap(CPersistentStore const& store, std::unique_ptr<unsigned char[]>& buffer,
                                             std::uint32_t size, std::uint32_t width, std::uint32_t height,
                                             std::int32_t depth, bool runLength)
{
    if (runLength) {
        // A row of a run-length bitmap takes at least one byte, and its row index is sized by the height: a height
        // beyond the bytes read cannot be real.
        if (height > size)
            ThrowBitmapDamaged(store);
        try {
            // Indexing the rows checks every run against its row and the buffer.
            return std::unique_ptr<BM_Bitmap>(
                new BM_RLECompressedGray8Bitmap(buffer.release(), size, width, height, true));
        } catch (std::runtime_error const&) {
            ThrowBitmapDamaged(store);
        } catch (std::logic_error const&) {
            ThrowBitmapDamaged(store);
        }
    }
    // The rows a map of this size addresses must all lie in the bytes that were read.
    std::uint64_t const rowByteSize = StoredRowByteSize(width, static_cast<std::uint64_t>(depth));
    if (rowByteSize > size || rowByteSize * height > size)
        ThrowBitmapDamaged(store);
    bool const rgbOrder = store.GetFileVersion() >= kFirstVersionWithRgbPixels;
    switch (depth) {
    case 1:
        return AdoptRows<BM_Pixel1>(buffer, width, height);
    case 2:
        return AdoptRows<BM_Pixel2>(buffer, width, height);
    case 4:
        return AdoptRows<BM_Pixel4>(buffer, width, height);
    case 8:
        return AdoptRows<BM_PixelGray8>(buffer, width, height);
    case 16:
        return AdoptRows<BM_PixelArgb16>(buffer, width, height);
    case 24:
        return rgbOrder ? AdoptRows<BM_PixelRgb24>(buffer, width, height)
                        : AdoptRows<BM_PixelBgr24>(buffer, width, height);
    case 32:
        return rgbOrder ? AdoptRows<BM_PixelRgba32>(buffer, width, height)
                        : AdoptRows<BM_PixelArgb32>(buffer, width, height);
    case 64:
        return AdoptRows<BM_PixelRgba64>(buffer, width, height);
    default:
        ThrowBitmapDamaged(store);
    }
}

} // namespace

BM_QDTBitmap::BM_QDTBitmap() = default;

BM_QDTBitmap::BM_QDTBitmap(BM_Bitmap const& bitmap) : m_bitmap(bitmap.Duplicate()) {}

BM_QDTBitmap::BM_QDTBitmap(BM_Bitmap* bitmap) : m_bitmap(bitmap) {}

BM_QDTBitmap::~BM_QDTBitmap() = default;

void BM_QDTBitmap::Initialize(BM_Bitmap const& bitmap)
{
    m_bitmap = bitmap.Duplicate();
    NotifyChange();
}

void BM_QDTBitmap::Assign(BM_Bitmap* bitmap)
{
    if (bitmap != m_bitmap.get())
        m_bitmap.reset(bitmap);
    NotifyChange();
}

void BM_QDTBitmap::PutBuffer(BM_Bitmap const& bitmap)
{
    if (m_bitmap)
        BM_Util::Convert(*m_bitmap, bitmap);
    else
        m_bitmap = bitmap.Duplicate();
    NotifyChange();
}

void BM_QDTBitmap::GetBuffer(BM_Bitmap& bitmap) const
{
    if (m_bitmap)
        BM_Util::Convert(bitmap, *m_bitmap);
}

std::uint32_t BM_QDTBitmap::GetSize() const
{
    return m_bitmap ? m_bitmap->GetBufferSize() : 0;
}

std::uint32_t BM_QDTBitmap::GetWidth() const
{
    return m_bitmap ? m_bitmap->GetWidth() : 0;
}

std::uint32_t BM_QDTBitmap::GetHeight() const
{
    return m_bitmap ? m_bitmap->GetHeight() : 0;
}

int BM_QDTBitmap::GetPixelDepth() const
{
    return GetPixelFormat() & 0xFF;
}

std::uint16_t BM_QDTBitmap::GetPixelFormat() const
{
    return m_bitmap ? m_bitmap->GetPixelFormat() : 0;
}

bool BM_QDTBitmap::Load(PL_FileSpec const& file)
{
    std::unique_ptr<BM_Bitmap> bitmap = BM_System::Load(file, 0);
    if (!bitmap)
        return false;
    m_bitmap = std::move(bitmap);
    NotifyChange();
    return true;
}

bool BM_QDTBitmap::Save(PL_FileSpec const& file) const
{
    if (!m_bitmap)
        return false;
    return BM_System::Save(file, *m_bitmap, "tga", 0);
}

void BM_QDTBitmap::Store(CPersistentStore& store) const
{
    if (GetSize() == 0) {
        store << std::uint32_t(0);
        return;
    }
    BM_Bitmap const& held = *m_bitmap;
    std::int32_t const depth = GetPixelDepth();
    std::unique_ptr<BM_Bitmap> converted;
    if (depth == 24)
        converted = ConvertedForStore<BM_PixelRgb24>(held);
    else if (depth == 32)
        converted = ConvertedForStore<BM_PixelRgba32>(held);

    // A converted picture is written as its rows followed by the held bitmap's annotation records, so that the
    // size says exactly how many bytes follow.
    std::uint32_t const recordBytes = held.GetBufferSize() - std::min(held.GetPixelDataSize(), held.GetBufferSize());
    std::uint64_t const size =
        converted ? std::uint64_t(converted->GetBufferSize()) + recordBytes : std::uint64_t(held.GetBufferSize());
    if (size > UINT32_MAX)
        throw DB_Exception("The picture is too large to be stored");

    store << static_cast<std::uint32_t>(size);
    store << static_cast<std::int32_t>(held.GetWidth()) << static_cast<std::int32_t>(held.GetHeight()) << depth;
    if (depth == 8)
        store << std::int32_t(typeid(held) == typeid(BM_RLECompressedGray8Bitmap) ? 1 : 0);
    if (converted) {
        store.StoreBuffer(converted->GetPixelBuffer(), converted->GetBufferSize());
        store.StoreBuffer(held.GetPixelBuffer() + (held.GetBufferSize() - recordBytes), recordBytes);
    } else {
        store.StoreBuffer(held.GetPixelBuffer(), held.GetBufferSize());
    }
    store << false;
}

void BM_QDTBitmap::Load(CPersistentStore& store)
{
    std::uint32_t size = 0;
    store >> size;
    if (size == 0)
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    store >> width >> height >> depth;
    std::int32_t runLength = 0;
    if (depth == 8)
        store >> runLength;
    // A picture without pixels is stored as size 0 alone, so stored bytes come with a width and a height.
    if (width <= 0 || height <= 0 || !IsPixelDepth(depth) || runLength < 0 || runLength > 1)
        ThrowBitmapDamaged(store);
    store.CheckBytesLeft(size);

    auto buffer = std::make_unique<unsigned char[]>(size);
    store.LoadBuffer(buffer.get(), size);
    std::unique_ptr<BM_Bitmap> bitmap = BuildStoredBitmap(store, buffer, size, static_cast<std::uint32_t>(width),
                                                          static_cast<std::uint32_t>(height), depth, runLength == 1);
    bool trailing = false;
    store >> trailing;
    m_bitmap = std::move(bitmap);
    NotifyChange();
}

uint64_t BM_QDTBitmap::NextIdentity()
{
    static std::atomic<uint64_t> s_lastIdentity{0};
    return ++s_lastIdentity;
}

void BM_QDTBitmap::NotifyChange()
{
    ++m_changeCount;
    if (m_hook)
        m_hook->NotifyChange();
}
