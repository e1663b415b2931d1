#pragma once

#include "graphics/canvas/VS_TextureShader.h"

#include <QImage>

// A texture fill of the painter canvas: the bitmap converted once into an image of its own, drawn as unit tiles (or
// one tile at (0, 0)-(1, 1) when it does not tile). Having its own copy it never reads the caller's bitmap after
// construction; SetBitmap converts the new pixels. It draws only on a painter canvas.
class VS_TextureShaderCG : public VS_TextureShader
{
public:
    explicit VS_TextureShaderCG(BM_Bitmap const* bitmap);
    ~VS_TextureShaderCG() override;

    // The bool and the mask are not used.
    void Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min, VS_Vector const& max,
              unsigned char mask) override;
    void SetBitmap(BM_Bitmap const* bitmap) override;

    // Null when the bitmap could not be converted (or there was none): the shader then draws nothing.
    const QImage& GetImage() const { return m_image; }

private:
    void MakeImage(BM_Bitmap const* bitmap);

    QImage m_image;
};

// The release function of the image's pixels: deletes the pixel map handed over as info.
void ReleasePixmapCallback(void* info);
