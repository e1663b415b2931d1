#pragma once

#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_Shader.h"

#include <cstdint>

class BM_Bitmap;

// Fills shapes with a bitmap. One copy of the bitmap covers the unit square of texture space; the caller's model
// matrix places that square and the caller clips the drawing to the filled region. The bitmap is uploaded once per
// canvas into a recorded image, built lazily and dropped whenever the textures must be made again.
class VS_TextureShader : public VS_Shader
{
public:
    // Keeps the pointer: the bitmap must outlive the shader, or be handed over with SetBitmap before it goes.
    explicit VS_TextureShader(BM_Bitmap const* bitmap = nullptr);
    ~VS_TextureShader() override;

    void Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min, VS_Vector const& max,
              unsigned char mask) override;
    // The whole texture tiles that cover min..max, so a stencil covers every tile drawn.
    bool GetStencilRegion(VS_Vector const& min, VS_Vector const& max, VS_Vector& regionMin,
                          VS_Vector& regionMax) const override;
    int UsedMemory() const override { return 100; }
    // Marked dirty, the bitmap's pixels have changed and may be gone: the shader uploads nothing until SetBitmap
    // or SetDirty(false). (FlushTexture only drops the upload; the next draw makes it again.)
    void SetDirty(bool dirty) override;
    // Colour changes do not touch a bitmap.
    void SetColorDirty(bool /*dirty*/) override {}
    void FlushTexture() override;
    void LoadTexture(VS_Canvas* canvas) override;

    // true repeats the picture over the filled area, false draws one copy in the unit square.
    virtual void SetTile(bool tile) { m_tile = tile; }
    bool GetTile() const { return m_tile; }

    BM_Bitmap const* GetBitmap() const { return m_bitmap; }
    // Points the shader at other pixels (null: nothing to draw) and drops the image built from the old ones, so the
    // shader never reads a bitmap that its owner has replaced and freed.
    virtual void SetBitmap(BM_Bitmap const* bitmap);
    // The image uploaded from the bitmap, empty until LoadTexture.
    VS_Shader* GetBuiltImage() const { return m_image.Get(); }

protected:
    void DropImage();
    // A transform's tint lies half transparent over the texture's square, as the texture cannot be recoloured.
    static void ShadeWithTransform(VS_Canvas* canvas, VS_ColorTransform* transform, VS_Vector const& min,
                                   VS_Vector const& max);

private:
    BM_Bitmap const* m_bitmap;
    uint32_t m_tile = 1;
    SmPtr<VS_Shader> m_image;
    bool m_sourceChanged = false;
};
