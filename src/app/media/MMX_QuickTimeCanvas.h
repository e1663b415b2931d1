#pragma once

#include "graphics/renderer/SR_BitMapCanvas.h"

#include <QImage>

#include <memory>

// The canvas every exported movie frame is rendered into: the software renderer's finished rows land in an image
// the canvas owns, which the encoder reads as it is. Three bytes per pixel give an RGB888 image; four an ARGB32 one.
class MMX_QuickTimeCanvas : public SR_BitMapCanvas
{
public:
    MMX_QuickTimeCanvas();
    ~MMX_QuickTimeCanvas() override;

    void SetDepthMode(bool depth, bool clipping) override;
    void SetDepthTestImpl(DepthMode mode) override { m_depthTest = mode; }
    void SetBlendModeImpl(BlendMode /*mode*/) override {}
    bool IsDepthModeEnabled() const override { return m_depthMode; }
    bool IsDepthClippingEnabled() const override { return m_depthClipping; }
    DepthMode GetDepthTest() override { return m_depthTest; }
    using SR_BitMapCanvas::Create;
    // Makes the image, or re-makes the one there for the new size and format. False when the size or depth is one
    // the software canvas refuses; the image is then left as it was.
    bool Create(unsigned width, unsigned height, unsigned depth) override;
    // Clearing writes the background into every pixel, alpha included. False without an image.
    bool BeginDraw(bool backBuffer, bool clear) override;
    void EndDraw(bool /*backBuffer*/) override {}
    void ClearDepthBuffer() override {}
    void Compose(const SR_Options& options, int row, const SR_Sampling& sampling) override;

    // Null until Create succeeds.
    const QImage* GetImage() const { return m_image.get(); }
    // Bits per pixel of the image; 0 without one.
    int GetPixDepth() const;

    // Where red, green, blue and alpha lie within a pixel of the image (alpha -1 without alpha).
    struct ChannelOffsets
    {
        int red;
        int green;
        int blue;
        int alpha;
    };
    ChannelOffsets GetChannelOffsets() const;

private:
    bool m_depthMode = false;
    bool m_depthClipping = false;
    DepthMode m_depthTest = DepthNever;
    std::unique_ptr<QImage> m_image;
};
