/*
 * Renders a drawing into an off-screen canvas at kSupersampling times the wanted size, then
 * shrinks the result into a QImage that becomes the pixmap's content. The shrinking step writes
 * through a pixel map laid over the QImage's own memory, so the reduced picture needs no further
 * copy before the conversion.
 */
#include "app/dopesheet/CThumbnail.h"

#include "document/scene/MMX_RenderUtil.h"
#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

#include <QImage>

#include <bit>
#include <memory>

namespace CThumbnailPixels {

// A pixel map over a 32-bit ARGB image's own pixels: Qt keeps each pixel as one native word 0xAARRGGBB.
std::unique_ptr<BM_UncompressedBitmap> MapOver(QImage& image)
{
    const auto height = static_cast<unsigned>(image.height());
    const auto rowBytes = static_cast<unsigned>(image.bytesPerLine());
    unsigned char* pixels = image.bits();
    const auto width = static_cast<unsigned>(image.width());
    // The word 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine and as A, R, G,
    // B on a big-endian one, so the pixel type must follow the byte order.
    if constexpr (std::endian::native == std::endian::little)
        return std::make_unique<BM_PixelMap<BM_PixelBgra32>>(pixels, width, height, rowBytes, false);
    else
        return std::make_unique<BM_PixelMap<BM_PixelArgb32>>(pixels, width, height, rowBytes, false);
}

} // namespace CThumbnailPixels

unsigned long CThumbnail::ToBgr(const QColor& colour)
{
    // Red goes in the low byte: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped.
    return static_cast<unsigned long>(colour.red()) | (static_cast<unsigned long>(colour.green()) << 8) |
           (static_cast<unsigned long>(colour.blue()) << 16);
}

void CThumbnail::CreateThumbnail(SR_BitMapCanvasQImage* canvas, SR_BitMapRenderer* renderer,
                                 AS_DopeSheetDrawingObj* drawing, unsigned long background, int width, int height,
                                 const CM_PaletteList* palettes)
{
    const int bigWidth = width * kSupersampling;
    const int bigHeight = height * kSupersampling;
    // An early return here or below leaves the pixmap with the content it had before the call.
    if (canvas == nullptr || width <= 0 || height <= 0 ||
        !canvas->Create(static_cast<unsigned>(bigWidth), static_cast<unsigned>(bigHeight), 32))
        return;
    canvas->SetWindowPos(0, 0, static_cast<unsigned>(bigWidth), static_cast<unsigned>(bigHeight));
    // Unpacks in the order ToBgr packs, red from the low byte.
    const VS_RGBA opaque(static_cast<uint8_t>(background & 0xFF), static_cast<uint8_t>((background >> 8) & 0xFF),
                         static_cast<uint8_t>((background >> 16) & 0xFF), 255);
    MMX_RenderUtil::RenderDrawing(drawing, palettes, canvas, opaque, renderer);

    QImage reduced(width, height, QImage::Format_ARGB32);
    if (reduced.isNull() || canvas->GetRenderTarget() == nullptr)
        return;
    // The map only points into the image, so reduced must outlive it.
    const std::unique_ptr<BM_UncompressedBitmap> target = CThumbnailPixels::MapOver(reduced);
    BM_Util::FastResize(*canvas->GetRenderTarget(), static_cast<unsigned>(width), static_cast<unsigned>(height),
                        *target);
    convertFromImage(reduced);
}
