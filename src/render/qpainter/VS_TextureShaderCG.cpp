#include "render/qpainter/VS_TextureShaderCG.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/canvas/VS_ColorTransform.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QtEndian>

#include <memory>

namespace {

// The painter's non-premultiplied 32-bit image holds 0xAARRGGBB words, which on this byte order are the blue, green,
// red, alpha bytes of BM_PixelBgra32.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the texture's pixel map is laid out for little-endian words");
using ImagePixelMap = BM_PixelMap<BM_PixelBgra32>;

} // namespace

void ReleasePixmapCallback(void* info)
{
    delete static_cast<ImagePixelMap*>(info);
}

VS_TextureShaderCG::VS_TextureShaderCG(BM_Bitmap const* bitmap) : VS_TextureShader(bitmap)
{
    MakeImage(bitmap);
}

VS_TextureShaderCG::~VS_TextureShaderCG() = default;

void VS_TextureShaderCG::MakeImage(BM_Bitmap const* bitmap)
{
    m_image = QImage();
    if (!bitmap)
        return;
    auto pixels = std::make_unique<ImagePixelMap>();
    if (!BM_Util::Convert(*pixels, *bitmap) || pixels->GetWidth() == 0 || pixels->GetHeight() == 0)
        return;
    ImagePixelMap* owned = pixels.get();
    // The image owns the pixel map from here on and releases it with its last copy.
    m_image = QImage(owned->GetPixelBuffer(), static_cast<int>(owned->GetWidth()), static_cast<int>(owned->GetHeight()),
                     owned->GetRowByteSize(), QImage::Format_ARGB32, ReleasePixmapCallback, owned);
    if (!m_image.isNull())
        pixels.release();
}

void VS_TextureShaderCG::SetBitmap(BM_Bitmap const* bitmap)
{
    VS_TextureShader::SetBitmap(bitmap);
    MakeImage(bitmap);
}

void VS_TextureShaderCG::Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool /*cull*/, VS_Vector const& min,
                              VS_Vector const& max, unsigned char /*mask*/)
{
    if (!canvas || m_image.isNull())
        return;
    if (auto* painterCanvas = dynamic_cast<VS_CanvasCG*>(canvas)) {
        VS_Vector regionMin(0.0f, 0.0f, 0.0f);
        VS_Vector regionMax(1.0f, 1.0f, 0.0f);
        // Tiling covers the whole tiles around the region; otherwise one copy fills the unit square.
        if (GetTile())
            GetStencilRegion(min, max, regionMin, regionMax);
        const int x0 = static_cast<int>(regionMin.x);
        const int y0 = static_cast<int>(regionMin.y);
        const int x1 = static_cast<int>(regionMax.x);
        const int y1 = static_cast<int>(regionMax.y);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                canvas->PushMatrix();
                canvas->AddModelMatrix(
                    VS_Matrix::CreateTranslate(VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f)));
                painterCanvas->DrawTextureImage(m_image);
                canvas->PopMatrix();
            }
        }
    }
    ShadeWithTransform(canvas, transform, min, max);
}
