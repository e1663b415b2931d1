#pragma once

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/renderer/SR_Colour.h"
#include "graphics/vector/VS_Matrix.h"

#include <cstdint>
#include <memory>

class BM_UncompressedBitmap;
class QImage;
class SR_Sampling;

// A 16-bit sample stored little-endian whatever the host, as the 64-bit pixel maps keep their words; held as bytes
// so that it needs no alignment over foreign memory.
struct SR_Sample16
{
    uint8_t low = 0;
    uint8_t high = 0;

    SR_Sample16() = default;
    explicit SR_Sample16(int value) : low(uint8_t(value & 0xff)), high(uint8_t((value >> 8) & 0xff)) {}
    explicit operator int() const { return int(int16_t(uint16_t(low | (high << 8)))); }
};

// The software canvas the software renderer draws into: it holds the picture's size, matrices and background and
// writes every sampled row into its pixels. It does not rasterise the canvas primitives itself.
class SR_BitMapCanvas : public VS_Canvas
{
public:
    SR_BitMapCanvas() = default;
    ~SR_BitMapCanvas() override;

    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override { m_projection = matrix; }
    void SetModelMatrixImpl(const VS_Matrix& matrix) override { m_model = matrix; }
    void GetProjectionMatrix(VS_Matrix& matrix) const override { matrix = m_projection; }
    void GetModelMatrix(VS_Matrix& matrix) const override { matrix = m_model; }
    void SetWindowPos(int x, int y, unsigned width, unsigned height) override;
    void GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const override;
    using VS_Canvas::Create;
    bool Create(unsigned width, unsigned height, unsigned depth) override;
    void SetBackground(const VS_RGBA& background) override { m_background = background; }
    VS_RGBA GetBackground() override { return m_background; }
    double GetZProjected() override { return 0.0; }

    // Writes one sampled row into the target.
    virtual void Compose(const SR_Options& options, int row, const SR_Sampling& sampling) = 0;
    // Whether Compose may write different rows on several threads at once: it touches nothing but its row.
    virtual bool ComposesRowsApart() const { return false; }

    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    int GetChannelCount() const { return m_channels; }

protected:
    void SetSize(unsigned width, unsigned height, int channels);

private:
    int32_t m_viewportX = 0;
    int32_t m_viewportY = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_channels = 3;
    VS_Matrix m_projection;
    VS_Matrix m_model;
    VS_RGBA m_background{0, 0, 0, 0};
};

// Renders into a pixel map of one of seven formats, each pixel composed byte by byte in the order its format names.
class SR_BitMapCanvasBitmap : public SR_BitMapCanvas
{
public:
    static constexpr int s_noAlpha = 255;

    SR_BitMapCanvasBitmap() = default;
    ~SR_BitMapCanvasBitmap() override;

    void SetDepthMode(bool depth, bool clipping) override;
    void SetDepthTestImpl(DepthMode mode) override { m_depthTest = mode; }
    void SetBlendModeImpl(BlendMode /*mode*/) override {}
    bool IsDepthModeEnabled() const override { return m_depthMode != 0; }
    bool IsDepthClippingEnabled() const override { return m_depthClipping != 0; }
    DepthMode GetDepthTest() override { return m_depthTest; }
    using SR_BitMapCanvas::Create;
    bool Create(unsigned /*width*/, unsigned /*height*/, unsigned /*depth*/) override { return false; }
    bool BeginDraw(bool backBuffer, bool clear) override;
    void EndDraw(bool /*backBuffer*/) override {}
    void ClearDepthBuffer() override {}
    void Compose(const SR_Options& options, int row, const SR_Sampling& sampling) override;
    // Each row goes to its own pixels of the target. A class that writes rows otherwise answers for itself.
    bool ComposesRowsApart() const override { return true; }

    // Takes the target when its pixel format is one the canvas writes; otherwise the canvas is left without one.
    bool SetRenderTarget(BM_UncompressedBitmap& target);
    BM_UncompressedBitmap* GetRenderTarget() const { return m_target; }

protected:
    void ClearRenderTarget() { m_target = nullptr; }

private:
    void FillBitmap();

    int32_t m_depthMode = 0;
    int32_t m_depthClipping = 0;
    DepthMode m_depthTest = DepthNever;
    int32_t m_red = 0;
    int32_t m_green = 1;
    int32_t m_blue = 2;
    int32_t m_alpha = s_noAlpha;
    int32_t m_bitsPerChannel = 8;
    BM_UncompressedBitmap* m_target = nullptr;
};

// Owns a 32-bit ARGB Qt image and renders into it; thumbnails and previews read the finished image. The pixel map
// over the image follows the image's byte order on this machine, so the channels land where Qt reads them.
class SR_BitMapCanvasQImage : public SR_BitMapCanvasBitmap
{
public:
    SR_BitMapCanvasQImage();
    ~SR_BitMapCanvasQImage() override;

    using SR_BitMapCanvasBitmap::Create;
    bool Create(unsigned width, unsigned height, unsigned depth) override;
    QImage* GetImage() const { return m_image.get(); }

private:
    // Declared in this order so that the map over the image's pixels goes before the image.
    std::unique_ptr<QImage> m_image;
    std::unique_ptr<BM_UncompressedBitmap> m_pixelMap;
};
