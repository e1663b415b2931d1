/*
 * Draws a bitmap by recording it once into an image and replaying that image for each unit tile of
 * the requested area. Draw first calls LoadTexture, which records only when there is no image yet,
 * then replays it under a translated model matrix and last lays a colour transform's tint on top.
 * The image is a cache that a flush, a dirty mark or a new bitmap drops. A separate flag says that
 * the pixels have changed and blocks recording until it is cleared.
 */
#include "graphics/canvas/VS_TextureShader.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps a tile that only touches the region's edge from being counted as covering it.
constexpr float kRegionMargin = 0.0001f;

} // namespace

VS_TextureShader::VS_TextureShader(BM_Bitmap const* bitmap) : m_bitmap(bitmap) {}

VS_TextureShader::~VS_TextureShader() = default;

bool VS_TextureShader::GetStencilRegion(VS_Vector const& min, VS_Vector const& max, VS_Vector& regionMin,
                                        VS_Vector& regionMax) const
{
    // The corners may come in either order. For 0.2 to 1.5 the margin gives 0.1999 and 1.5001, and
    // rounding outwards gives the region 0 to 2.
    const float x0 = std::min(min.x, max.x) - kRegionMargin;
    const float y0 = std::min(min.y, max.y) - kRegionMargin;
    const float x1 = std::max(min.x, max.x) + kRegionMargin;
    const float y1 = std::max(min.y, max.y) + kRegionMargin;
    regionMin = VS_Vector(std::floor(x0), std::floor(y0), 0.0f);
    regionMax = VS_Vector(std::ceil(x1), std::ceil(y1), 0.0f);
    return true;
}

void VS_TextureShader::SetDirty(bool dirty)
{
    VS_Shader::SetDirty(dirty);
    m_sourceChanged = dirty;
    DropImage();
}

void VS_TextureShader::FlushTexture()
{
    // Calls the base directly: this class's own SetDirty would also mark the pixels as changed and
    // so stop the next draw from uploading them again.
    VS_Shader::SetDirty(true);
    DropImage();
}

void VS_TextureShader::SetBitmap(BM_Bitmap const* bitmap)
{
    m_bitmap = bitmap;
    m_sourceChanged = false;
    DropImage();
}

void VS_TextureShader::DropImage()
{
    m_image = SmPtr<VS_Shader>();
}

void VS_TextureShader::LoadTexture(VS_Canvas* canvas)
{
    // Pixels marked changed may already be freed: the owner makes a new shader or hands over the new pixels.
    if (m_image.IsValid() || !canvas || !m_bitmap || m_sourceChanged)
        return;
    // When recording cannot begin the image stays empty, so this draw shows no picture and the
    // next one tries again.
    if (!canvas->Begin(true))
        return;
    canvas->AddBitmap(*m_bitmap);
    m_image = SmPtr<VS_Shader>(canvas->End());
}

void VS_TextureShader::Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool /*cull*/, VS_Vector const& min,
                            VS_Vector const& max, unsigned char mask)
{
    if (!canvas)
        return;
    LoadTexture(canvas);
    if (VS_Shader* image = m_image.Get()) {
        VS_Vector regionMin;
        VS_Vector regionMax;
        GetStencilRegion(min, max, regionMin, regionMax);
        // The upper bounds are exclusive: a region from 0 to 2 draws columns 0 and 1. Without
        // tiling the region is ignored and only tile 0, 0 is drawn.
        const int x0 = m_tile ? static_cast<int>(regionMin.x) : 0;
        const int y0 = m_tile ? static_cast<int>(regionMin.y) : 0;
        const int x1 = m_tile ? static_cast<int>(regionMax.x) : 1;
        const int y1 = m_tile ? static_cast<int>(regionMax.y) : 1;
        for (int row = y0; row < y1; ++row) {
            for (int column = x0; column < x1; ++column) {
                canvas->PushMatrix();
                // Moves the image to the tile's centre: column 2, row 0 lands at 2.5, 0.5.
                canvas->AddModelMatrix(VS_Matrix::CreateTranslate(VS_Vector(column + 0.5f, row + 0.5f, 0.0f)));
                image->Draw(canvas, nullptr, false, min, max, mask);
                canvas->PopMatrix();
            }
        }
    }
    ShadeWithTransform(canvas, transform, min, max);
}

void VS_TextureShader::ShadeWithTransform(VS_Canvas* canvas, VS_ColorTransform* transform, VS_Vector const& min,
                                          VS_Vector const& max)
{
    if (!transform || !transform->ShadeTexture())
        return;
    // Mid grey at half alpha is what the transform recolours; the result covers min..max as one
    // quad.
    const VS_RGBA tint = transform->ApplyColorTransform(VS_RGBA(128, 128, 128, 128));
    canvas->BeginTriangleFan();
    canvas->AddColor(tint);
    canvas->AddVertice(min);
    canvas->AddVertice(VS_Vector(min.x, max.y, 0.0f));
    canvas->AddVertice(max);
    canvas->AddVertice(VS_Vector(max.x, min.y, 0.0f));
    canvas->EndObject();
}
