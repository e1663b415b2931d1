#pragma once

#include "graphics/canvas/VS_CanvasObjBuilder.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>

class VS_Shader;

// A drawing target: a window, an off-screen bitmap or a picking image. Drawing happens in frames, from a successful
// BeginDraw to its EndDraw. The base draws nothing and refuses every frame; back ends fill the slots they support.
class VS_Canvas : public VS_CanvasObjBuilder
{
public:
    VS_Canvas() = default;
    ~VS_Canvas() override;

    // The viewport in the window, in pixels. The base leaves the outputs untouched.
    virtual void GetWindowPos(int& /*x*/, int& /*y*/, unsigned& /*width*/, unsigned& /*height*/) const {}

    // Starts a frame on the back buffer (else the front buffer), cleared to the background when clear is set. False
    // when the canvas cannot draw: nothing may then be drawn and EndDraw is not called.
    virtual bool BeginDraw(bool /*backBuffer*/, bool /*clear*/) { return false; }
    virtual void EndDraw(bool /*backBuffer*/) {}

    virtual void SetBackground(const VS_RGBA& /*background*/) {}
    virtual VS_RGBA GetBackground() { return VS_RGBA(0, 0, 0, 255); }

    bool GetSmoothing() const override { return m_smoothing; }
    bool GetTransparency() const override { return m_transparency; }

    // One pixel of the last frame, row 0 at the top.
    virtual VS_RGBA GetPixel(unsigned /*x*/, unsigned /*y*/) { return VS_RGBA(0, 0, 0, 0); }

    // Nested stencils: BeginStencil opens one and what follows draws its mask, EndStencil clips what follows to it,
    // ClearStencil closes the innermost one.
    virtual void BeginStencil(bool /*inverted*/, VS_Shader* /*region*/, const VS_Vector& /*min*/,
                              const VS_Vector& /*max*/)
    {
    }
    virtual void EndStencil() {}
    virtual void ClearStencil() {}

    // Grows by one with every frame begun, so that an image derived from one frame (a picking image) can tell that
    // the canvas has drawn since.
    int32_t GetDrawCounter() const { return m_drawCounter; }

protected:
    void CountDraw() { ++m_drawCounter; }
    // Back ends store what they are given here, so that the getters answer for every back end alike.
    void StoreSmoothing(bool smoothing) { m_smoothing = smoothing; }
    void StoreTransparency(bool transparency) { m_transparency = transparency; }

private:
    int32_t m_drawCounter = 0;
    bool m_smoothing = false;
    bool m_transparency = true;
};
