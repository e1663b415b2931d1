/*
 * Stores the finished rows of the software renderer in memory, either in a caller's pixel map or
 * in a Qt image the canvas owns. SetRenderTarget picks a channel layout by the target's format
 * code and keeps it in the canvas, where FillBitmap and Compose read it to place samples.
 * BeginDraw paints the background, then Compose receives the rows by number. The QImage canvas
 * reuses all of this by laying a pixel map over its image and making that map the target. A canvas
 * without a target accepts the same calls and writes nothing.
 */
#include "graphics/renderer/SR_BitMapCanvas.h"

#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgr24.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelGbar32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_PixelRgba64.h"
#include "graphics/renderer/SR_Sampling.h"

#include <QImage>
#include <QtGlobal>

#include <bit>

namespace {

// Where a pixel format keeps its channels: sample indices within a pixel, in bytes or (16-bit formats) in samples.
struct ChannelLayout
{
    uint16_t formatCode;
    int red;
    int green;
    int blue;
    int alpha;
    int bitsPerChannel;
};

// Real sample indices run from 0 to 3, so this value can't be mistaken for a channel position.
constexpr int kNoAlpha = SR_BitMapCanvasBitmap::s_noAlpha;

constexpr ChannelLayout kLayouts[] = {
    {BM_PixelRgb24::s_formatCode, 0, 1, 2, kNoAlpha, 8}, {BM_PixelBgr24::s_formatCode, 2, 1, 0, kNoAlpha, 8},
    {BM_PixelRgba32::s_formatCode, 0, 1, 2, 3, 8},       {BM_PixelBgra32::s_formatCode, 2, 1, 0, 3, 8},
    {BM_PixelRgba64::s_formatCode, 0, 1, 2, 3, 16},      {BM_PixelArgb32::s_formatCode, 1, 2, 3, 0, 8},
    {BM_PixelGbar32::s_formatCode, 3, 0, 1, 2, 8},
};

// Only a pixel map of the format's own type may be written: another bitmap class of the same format code lays its
// pixels out differently. Answers its row byte size, 0 for any other bitmap.
template <class P> uint32_t RowBytesIfPixelMapOf(const BM_UncompressedBitmap& bitmap)
{
    // The pointer cast yields null for a bitmap of another class, which becomes 0 and so drops out
    // of the sum in RowBytesOfPixelMap.
    const auto map = dynamic_cast<const BM_PixelMap<P>*>(&bitmap);
    return map ? map->GetRowByteSize() : 0;
}

// At most one of the types matches.
template <class... P> uint32_t RowBytesOfPixelMap(const BM_UncompressedBitmap& bitmap)
{
    return (RowBytesIfPixelMapOf<P>(bitmap) + ...);
}

// A map of a writable format with no pixels still counts as writable.
template <class... P> bool IsPixelMapOf(const BM_UncompressedBitmap& bitmap)
{
    return (... || (dynamic_cast<const BM_PixelMap<P>*>(&bitmap) != nullptr));
}

#define QD_WRITABLE_PIXELS                                                                                             \
    BM_PixelRgb24, BM_PixelBgr24, BM_PixelRgba32, BM_PixelBgra32, BM_PixelRgba64, BM_PixelArgb32, BM_PixelGbar32

uint32_t RowByteSize(const BM_UncompressedBitmap& bitmap)
{
    return RowBytesOfPixelMap<QD_WRITABLE_PIXELS>(bitmap);
}

bool IsWritablePixelMap(const BM_UncompressedBitmap& bitmap)
{
    return IsPixelMapOf<QD_WRITABLE_PIXELS>(bitmap);
}

#undef QD_WRITABLE_PIXELS

// Stretches an 8-bit background channel to the sample's range: 0 stays 0, 255 becomes the sample
// maximum and 51 becomes a fifth of it. The product is formed in int before the division, so small
// values aren't lost to rounding.
template <class T> T BackgroundSample(uint8_t value)
{
    if constexpr (sizeof(T) == 1)
        return T(value);
    else
        return T(int(value) * SR_SampleMax<T>() / 255);
}

// The step counts samples, not bytes: 4 steps of SR_Sample16 move 8 bytes, 4 steps of uint8_t move
// 4. Rows are found through rowBytes instead, so padding at the end of a row is skipped and keeps
// its content.
template <class T>
void FillRows(unsigned char* pixels, uint32_t rowBytes, unsigned width, unsigned height, int step,
              const ChannelLayout& layout, const VS_RGBA& background)
{
    for (unsigned y = 0; y < height; ++y) {
        T* row = reinterpret_cast<T*>(pixels + size_t(y) * rowBytes);
        for (unsigned x = 0; x < width; ++x) {
            T* pixel = row + size_t(x) * step;
            pixel[layout.red] = BackgroundSample<T>(background.r);
            pixel[layout.green] = BackgroundSample<T>(background.g);
            pixel[layout.blue] = BackgroundSample<T>(background.b);
            if (layout.alpha != kNoAlpha)
                pixel[layout.alpha] = BackgroundSample<T>(background.a);
        }
    }
}

} // namespace

SR_BitMapCanvas::~SR_BitMapCanvas() = default;

// The size lives in the same fields that Create and SetSize write, so whichever ran last decides
// what GetWidth and GetHeight report.
void SR_BitMapCanvas::SetWindowPos(int x, int y, unsigned width, unsigned height)
{
    m_viewportX = x;
    m_viewportY = y;
    m_width = width;
    m_height = height;
}

void SR_BitMapCanvas::GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const
{
    x = m_viewportX;
    y = m_viewportY;
    width = m_width;
    height = m_height;
}

bool SR_BitMapCanvas::Create(unsigned width, unsigned height, unsigned depth)
{
    m_width = width;
    m_height = height;
    // The size and channel count are stored even when the depth is refused: a depth of 16 leaves 3
    // channels and returns false.
    m_channels = depth == 32 || depth == 64 ? 4 : 3;
    return depth == 24 || depth == 32 || depth == 64;
}

void SR_BitMapCanvas::SetSize(unsigned width, unsigned height, int channels)
{
    m_width = width;
    m_height = height;
    m_channels = channels;
}

SR_BitMapCanvasBitmap::~SR_BitMapCanvasBitmap() = default;

void SR_BitMapCanvasBitmap::SetDepthMode(bool depth, bool clipping)
{
    m_depthMode = depth;
    m_depthClipping = clipping;
}

// The canvas keeps a plain pointer and takes no ownership, so the target must live until it is
// replaced or cleared. Size and channel count are copied here, once, for the renderer to read.
bool SR_BitMapCanvasBitmap::SetRenderTarget(BM_UncompressedBitmap& target)
{
    // Cleared first, so that a refused bitmap leaves the canvas without a target instead of with
    // the previous one.
    m_target = nullptr;
    if (!IsWritablePixelMap(target))
        return false;
    for (const ChannelLayout& layout : kLayouts) {
        if (layout.formatCode != target.GetPixelFormat())
            continue;
        m_red = layout.red;
        m_green = layout.green;
        m_blue = layout.blue;
        m_alpha = layout.alpha;
        m_bitsPerChannel = layout.bitsPerChannel;
        m_target = &target;
        // The low byte of the format code holds the bits per pixel: 24 means three channels, and
        // the 32-bit and 64-bit formats both have four.
        const int bitsPerPixel = target.GetPixelFormat() & 0xff;
        SetSize(target.GetWidth(), target.GetHeight(), bitsPerPixel == 24 ? 3 : 4);
        return true;
    }
    return false;
}

bool SR_BitMapCanvasBitmap::BeginDraw(bool /*backBuffer*/, bool clear)
{
    // Counted and reported as a success even without a target; the rows that follow are then
    // dropped by Compose.
    CountDraw();
    if (m_target && clear)
        FillBitmap();
    return true;
}

void SR_BitMapCanvasBitmap::FillBitmap()
{
    // The format code is 0 because FillRows reads just the channel positions.
    const ChannelLayout layout{0, m_red, m_green, m_blue, m_alpha, m_bitsPerChannel};
    const uint32_t rowBytes = RowByteSize(*m_target);
    const VS_RGBA background = GetBackground();
    if (m_bitsPerChannel == 16)
        FillRows<SR_Sample16>(m_target->GetPixelBuffer(), rowBytes, m_target->GetWidth(), m_target->GetHeight(), 4,
                              layout, background);
    else
        FillRows<uint8_t>(m_target->GetPixelBuffer(), rowBytes, m_target->GetWidth(), m_target->GetHeight(),
                          m_alpha == kNoAlpha ? 3 : 4, layout, background);
}

void SR_BitMapCanvasBitmap::Compose(const SR_Options& options, int row, const SR_Sampling& sampling)
{
    // The sign is tested before the cast, since -1 as unsigned would be a huge row number. A
    // sampling wider than the target is refused whole, as its row would run into the next one or
    // past the buffer.
    if (!m_target || row < 0 || unsigned(row) >= m_target->GetHeight() ||
        unsigned(sampling.GetWidth()) > m_target->GetWidth())
        return;
    unsigned char* start = m_target->GetPixelBuffer() + size_t(row) * RowByteSize(*m_target);
    const int step = m_alpha == kNoAlpha ? 3 : 4;
    // Copy mode needs an alpha sample to write to, so three-channel targets are composed without
    // it whatever the option says.
    const bool copyMode = step == 4 && options.writeAlpha != 0;
    if (m_bitsPerChannel == 16)
        sampling.Compose(copyMode, reinterpret_cast<SR_Sample16*>(start), 4, m_red, m_green, m_blue, m_alpha);
    else
        sampling.Compose(copyMode, start, step, m_red, m_green, m_blue, m_alpha);
}

SR_BitMapCanvasQImage::SR_BitMapCanvasQImage() = default;

SR_BitMapCanvasQImage::~SR_BitMapCanvasQImage() = default;

namespace {

// QImage's ARGB32 keeps each pixel as one native 32-bit word 0xAARRGGBB: its bytes are alpha, red, green, blue
// only on a big-endian machine, and blue, green, red, alpha on a little-endian one.
std::unique_ptr<BM_UncompressedBitmap> MapOverImage(QImage& image)
{
    const auto height = unsigned(image.height());
    // Bytes per row come from the image's total: 100 by 50 pixels take 20000 bytes, so 400 per
    // row. A null image has height 0 and must not reach the division.
    const auto rowBytes = height == 0 ? 0u : unsigned(image.sizeInBytes() / image.height());
    unsigned char* pixels = image.bits();
    if constexpr (std::endian::native == std::endian::little)
        return std::make_unique<BM_PixelMap<BM_PixelBgra32>>(pixels, unsigned(image.width()), height, rowBytes, false);
    else
        return std::make_unique<BM_PixelMap<BM_PixelArgb32>>(pixels, unsigned(image.width()), height, rowBytes, false);
}

} // namespace

bool SR_BitMapCanvasQImage::Create(unsigned width, unsigned height, unsigned depth)
{
    // Taken down from the user to the owner: the target points at the map, and the map points into
    // the image's pixels. Any other order would leave a dangling pointer for a moment.
    ClearRenderTarget();
    m_pixelMap.reset();
    m_image.reset();
    if (depth == 24) {
        qWarning("Error: cannot create QImage with 24 bit depth.  Will use 32 bit depth instead");
        depth = 32;
    }
    // QImage takes int sizes, so larger values are turned away before the casts below could make
    // them negative.
    if (depth != 32 || width > unsigned(INT32_MAX) || height > unsigned(INT32_MAX))
        return false;
    auto image = std::make_unique<QImage>(int(width), int(height), QImage::Format_ARGB32);
    // Qt gives a null image for an empty size as well as for a failed allocation. With both sides
    // above zero it is a failure; a size of 0 goes on as an empty picture.
    if (image->isNull() && width != 0 && height != 0)
        return false;
    m_image = std::move(image);
    m_pixelMap = MapOverImage(*m_image);
    return SetRenderTarget(*m_pixelMap);
}
