#pragma once

#include "graphics/canvas/VS_CanvasObjBuilder.h"
#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/platform/PL_Window.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>
#include <deque>
#include <utility>

class VS_Shader;

// The one drawing interface of the system: windows, off-screen bitmaps, picking and vectorisation images. Drawing
// happens in frames, from a successful BeginDraw to its EndDraw. The base draws nothing and refuses every frame;
// back ends fill the slots they support. Back ends store every state value they are given and send it to the
// graphics system only inside a frame.
class VS_Canvas : public VS_CanvasObjBuilder
{
public:
    enum LogicOp : int32_t
    {
        LogicClear = 0,
        LogicCopy = 1, // logic operations off
        LogicNoOp = 2,
        LogicSet = 3,
        LogicCopyInverted = 4,
        LogicInvert = 5,
        LogicAndReverse = 6,
        LogicOrReverse = 7,
        LogicAnd = 8,
        LogicOr = 9,
        LogicNand = 10,
        LogicNor = 11,
        LogicXor = 12,
        LogicEquivalence = 13,
        LogicAndInverted = 14,
        LogicOrInverted = 15,
    };

    // What the back ends' nested stencils are doing.
    enum tStencilMode : int32_t
    {
        NoStencil = 0,
        WritingMask = 1,
        ClippingToMask = 2,
    };

    VS_Canvas() = default;
    ~VS_Canvas() override;

    bool SupportHighLevelContour() const override { return false; }
    void SetDepthMode(bool /*depth*/, bool /*depthClipping*/) override {}
    // Records a reference to another cached object, drawn through the box min..max, into the open recording.
    void CanvasObjRef(const VS_CanvasObjId& id, const VS_Vector& min, const VS_Vector& max) override;
    // Each point a square of the point size in the outer colour with a square two pixels smaller in the inner one;
    // points behind the near or far plane are skipped (their two colours still count).
    void Points2Colors(unsigned count, const VS_Vector* points, const VS_RGBA* colors) override;
    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override = 0;
    void SetModelMatrixImpl(const VS_Matrix& matrix) override = 0;
    bool GetSmoothing() const override { return m_smoothing != 0; }
    bool GetTransparency() const override { return m_transparency != 0; }
    void BeginClippingMaskImpl(bool inverted) override;
    void EndClippingMaskImpl() override;
    void ClearClippingMaskImpl() override;
    // With mask bit 0x10 and a shader id, what follows shapes a stencil that the shader fills at EndColorRefImpl;
    // otherwise what follows draws in its own colours.
    void BeginColorRefImpl(VS_ColorTransform* transform, unsigned mask, const VS_CanvasObjId& id, const VS_RGBA* color,
                           const VS_Vector& min, const VS_Vector& max, const VS_Matrix& matrix) override;
    void EndColorRefImpl(VS_ColorTransform* transform, unsigned mask) override;

    virtual bool Create(const PL_Window& /*window*/) { return true; }
    // The viewport in the window, in pixels.
    virtual void SetWindowPos(int /*x*/, int /*y*/, unsigned /*width*/, unsigned /*height*/) {}
    // The base leaves the outputs untouched.
    virtual void GetWindowPos(int& /*x*/, int& /*y*/, unsigned& /*width*/, unsigned& /*height*/) const {}
    // An off-screen surface.
    virtual bool Create(unsigned /*width*/, unsigned /*height*/, unsigned /*depth*/) { return false; }
    // Starts a frame on the back buffer (else the front buffer), cleared to the background when clear is set. False
    // when the canvas cannot draw: nothing may then be drawn and EndDraw is not called.
    virtual bool BeginDraw(bool /*backBuffer*/, bool /*clear*/) { return false; }
    // A back-buffer frame is presented.
    virtual void EndDraw(bool /*backBuffer*/) {}
    virtual void SetBackground(const VS_RGBA& /*background*/) {}
    virtual VS_RGBA GetBackground() { return VS_RGBA(0, 0, 0, 255); }
    // Gouraud (true) or flat shading.
    virtual void SetSmoothShading(bool /*smooth*/) {}
    // The depth, after model and projection, of the model-space origin.
    virtual double GetZProjected() = 0;
    virtual void SetSmoothing(bool smoothing) { VS_CanvasObjBuilder::SetSmoothing(smoothing); }
    // One pixel of the last frame, row 0 at the top.
    virtual VS_RGBA GetPixel(unsigned /*x*/, unsigned /*y*/) { return VS_RGBA(0, 0, 0, 0); }
    // A row of the off-screen image as four bytes a pixel (r, g, b, a), row 0 at the top, to read and write between
    // primitives; null for a row outside the image or when the back end keeps its pixels where they cannot be reached.
    virtual std::uint8_t* PixelRow(unsigned /*y*/) { return nullptr; }
    // Row keeping, for a caller that records what one drawing changes (a picking image's pieces): from
    // BeginRowKeeping until EndRowKeeping or the frame's end, just before the back end first draws into a row of its
    // image, it keeps a copy of the row as it was. KeptRow gives that copy (four bytes a pixel, as PixelRow), or null
    // for a row not drawn into, until the next BeginRowKeeping. False where the back end cannot tell which rows it
    // draws into: the caller then keeps the whole image itself.
    virtual bool BeginRowKeeping() { return false; }
    virtual const std::uint8_t* KeptRow(unsigned /*y*/) const { return nullptr; }
    virtual void EndRowKeeping() {}
    virtual void ClearDepthBuffer() {}
    // Whether the back buffer still holds the last presented frame.
    virtual bool IsBackEqFront() { return false; }
    // Nested stencils: BeginStencil opens one and what follows draws its mask (limited to the region shader's
    // stencil region when one is given), EndStencil clips what follows to it, ClearStencil closes the innermost one.
    virtual void BeginStencil(bool /*inverted*/, VS_Shader* /*region*/, const VS_Vector& /*min*/,
                              const VS_Vector& /*max*/)
    {
    }
    virtual void EndStencil() {}
    virtual void ClearStencil() {}
    // Save the window content under an overlay, and put it back.
    virtual void CopyOverlay() {}
    virtual bool RestoreOverlay() { return false; }
    virtual void SetLogicOp(LogicOp /*op*/) {}

    // A canvas that keeps frames may note what each recording drew when it was played. While NotesRecordings
    // holds, a recording asks ReplaysRecording with a key of its content and of how it is played: true when the
    // canvas took what it drew from its notes, and the recording is not played; otherwise the recording is played
    // and then closed by EndOfRecording.
    virtual bool NotesRecordings() const { return false; }
    virtual bool ReplaysRecording(std::uint64_t /*key*/) { return false; }
    virtual void EndOfRecording() {}
    // A drawable that plays one recording for each item of a long list (a layer each) may name the item before its
    // work to find the recording: TakesTaggedRecording answers true when the canvas took what the item draws from
    // its notes, and the drawable then does nothing for it; otherwise the drawable names the item again by
    // TagNextRecording just before it plays the recording, so that the notes of that play carry the tag. A tag names
    // the item and what it is drawn from in one frame; 0 names nothing.
    virtual bool TakesTaggedRecording(std::uint64_t /*tag*/) { return false; }
    virtual void TagNextRecording(std::uint64_t /*tag*/) {}
    // Such a drawable may also play its recordings in groups (a run of layers each): BeginRecordingGroup, with a key
    // of everything the group's recordings draw besides the canvas's own state, answers true when the canvas took
    // what the whole group draws from its notes, and nothing of the group is played; otherwise the group's
    // recordings are played as usual and EndRecordingGroup closes it. A group begun inside another is played as a
    // part of it.
    virtual bool BeginRecordingGroup(std::uint64_t /*key*/) { return false; }
    virtual void EndRecordingGroup() {}
    // Each visible flat object a recording plays is announced as it begins, with the box of what it draws: false
    // when the canvas took what it draws from its notes or cannot show any of it, and the flat object is not played,
    // as one off the screen is not; otherwise EndOfFlatObject closes it.
    virtual bool PlaysFlatObject(const VS_Vector& /*min*/, const VS_Vector& /*max*/) { return true; }
    virtual void EndOfFlatObject() {}

    // Width and height of the viewport; (0, 0) when the back end does not know it.
    std::pair<unsigned, unsigned> GetDimension() const;

    // Grows by one with every frame begun, so that an image derived from one frame (a picking image) can tell that
    // the canvas has drawn since.
    int32_t GetDrawCounter() const { return m_drawCounter; }
    float GetPointSize() const { return m_pointSize; }
    bool IsWindowBound() const { return m_windowBound != 0; }
    const PL_Window& GetWindow() const { return m_window; }
    VS_RGBA GetFlatColor() const { return m_flatColor; }
    VS_CanvasObjId GetColorRefId() const { return m_colorRefId; }

protected:
    void CountDraw() { ++m_drawCounter; }
    // Back ends store what they are given here, so that the getters answer for every back end alike.
    void StoreSmoothing(bool smoothing) { m_smoothing = smoothing; }
    void StoreTransparency(bool transparency) { m_transparency = transparency; }
    void StorePointSize(float size) { m_pointSize = size; }
    void StoreFlatColor(VS_RGBA color) { m_flatColor = color; }
    void BindWindow(const PL_Window& window)
    {
        m_window = window;
        m_windowBound = 1;
    }
    // The bookkeeping of nested stencils for back ends that realise them.
    void PushStencil();
    void CompleteStencil() { m_stencilMode = ClippingToMask; }
    void PopStencil();
    int32_t GetStencilDepth() const { return m_stencilDepth; }
    tStencilMode GetStencilMode() const { return m_stencilMode; }

private:
    PL_Window m_window;
    float m_pointSize = 1.0f;
    int32_t m_drawCounter = 0;
    int32_t m_smoothing = 0;
    int32_t m_transparency = 1;
    int32_t m_windowBound = 0;
    int32_t m_stencilDepth = 0;
    tStencilMode m_stencilMode = NoStencil;
    std::deque<tStencilMode> m_savedStencilModes;
    VS_CanvasObjId m_colorRefId = 0;
    VS_RGBA m_flatColor{0, 0, 0, 255};
    VS_Vector m_colorRefMin;
    VS_Vector m_colorRefMax;
    VS_Matrix m_colorRefMatrix;
};
