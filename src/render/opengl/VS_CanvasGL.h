#pragma once

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Matrix.h"

#include <cstdint>

class QSurfaceFormat;
class VS_CanvasTextureObjGL;

// The OpenGL back end of the canvas: every canvas operation mapped onto the fixed-function pipeline, client-side
// arrays and immediate-mode calls. It keeps the matrices, builds nested clipping masks in the stencil buffer (one bit
// per level) and saves and restores the picture under overlay drawing. State set outside a frame is stored and sent
// by the next BeginDraw.
//
// Qt's OpenGL widget draws into a framebuffer object, which has no front and back buffers: while one is bound the
// canvas selects no draw or read buffer and switches colour writes with the colour mask.
class VS_CanvasGL : public VS_Canvas
{
public:
    VS_CanvasGL();
    ~VS_CanvasGL() override;

    // The context every OpenGL canvas asks for: a compatibility context with a 24-bit depth and an 8-bit stencil
    // buffer. The application makes it the default before its first window.
    static QSurfaceFormat SurfaceFormat();

    void SetDepthMode(bool depthMode, bool depthClipping) override;
    void AddBitmapImpl(const BM_Bitmap& bitmap, int setting) override;
    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override;
    void SetArray(VS_Vector* vertices, uint32_t count, VS_RGBA color) override;
    void SetColor(VS_RGBA color) override;
    void ClearArrays() override;
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord* coords,
                        const VS_CanvasTextureObj* texture) override;
    void RenderIndexVertices(unsigned kind, unsigned count, const uint32_t* indices) override;
    void Points(unsigned count, unsigned colorCount, const VS_Vector* points, const VS_RGBA* colors) override;
    void SetProjectionMatrixImpl(const VS_Matrix& matrix) override;
    void SetModelMatrixImpl(const VS_Matrix& matrix) override;
    void SetDepthTestImpl(DepthMode mode) override;
    void SetBlendModeImpl(BlendMode mode) override;
    void SetSmoothingImpl(bool smoothing) override;
    void SetTransparencyImpl(bool transparency) override;
    void SetDepthImpl(bool /*depth*/) override {}
    void SetLineWidthImpl(float width) override;
    void SetPointSizeImpl(float size) override;
    void GetProjectionMatrix(VS_Matrix& matrix) const override { matrix = m_projection; }
    void GetModelMatrix(VS_Matrix& matrix) const override { matrix = m_model; }
    bool IsDepthModeEnabled() const override { return m_depthMode; }
    bool IsDepthClippingEnabled() const override { return m_depthClipping; }
    DepthMode GetDepthTest() override;

    void SetWindowPos(int x, int y, unsigned width, unsigned height) override;
    void GetWindowPos(int& x, int& y, unsigned& width, unsigned& height) const override;
    bool BeginDraw(bool backBuffer, bool clear) override;
    void EndDraw(bool backBuffer) override;
    void SetBackground(const VS_RGBA& background) override { m_background = background; }
    VS_RGBA GetBackground() override { return m_background; }
    void SetSmoothShading(bool smooth) override;
    double GetZProjected() override;
    // A pixel of the read buffer, in OpenGL's window coordinates (row 0 at the bottom).
    VS_RGBA GetPixel(unsigned x, unsigned y) override;
    void ClearDepthBuffer() override;
    void BeginStencil(bool hide, VS_Shader* region, const VS_Vector& min, const VS_Vector& max) override;
    void EndStencil() override;
    void ClearStencil() override;
    void CopyOverlay() override;
    bool RestoreOverlay() override;
    void SetLogicOp(LogicOp op) override;

    // Makes this canvas's context current (and its framebuffer bound); true when it is current afterwards.
    virtual bool Current() = 0;

    // The blend function of normal drawing, and the back buffer as the read buffer where there is one.
    bool Initialize();
    void LoadMatrix(const VS_Matrix& matrix);
    bool IsCurrent() const { return m_pCurrentCanvas == this; }
    static void SetGLBooleanFlag(unsigned capability, bool on);
    static void SetGLPointSmoothing(bool on);
    static void SetGLLineSmoothing(bool on);
    static void SetGLPolygonSmoothing(bool on);
    static void SetGLTransparency(bool on);
    // Rows bottom first; 4 bytes a pixel with alpha, else 3, every row padded to a multiple of 4 bytes.
    void GetBuffer(int x, int y, unsigned width, unsigned height, bool withAlpha, void* bytes);
    // Always lands at the lower-left corner of the viewport: x and y are not used.
    void PutBuffer(int x, int y, unsigned width, unsigned height, bool withAlpha, const void* bytes);
    // Between these the caller uploads one picture into the bound texture; EndTexture hands it over, owned by the
    // caller. A clamped texture never samples across its own edges.
    bool BeginTexture();
    VS_CanvasTextureObjGL* EndTexture(bool clamped = false);
    // One textured rectangle: texture coordinates s0..s1, t0..t1 over the normalised square of the picture
    // (x to the right, y downward, 0 to 1), drawn centred on the model origin with y upward.
    void RenderOneTile(const VS_CanvasTextureObj* texture, float s0, float t0, float s1, float t1, float x0, float y0,
                       float x1, float y1);
    void CheckForOpenGLBugs() {}
    static VS_Canvas* CreateCanvas();
    static VS_Canvas* CreateBitmapCanvas() { return nullptr; }

    // How colour writes are switched off while a mask is built: the colour mask (true) or the draw buffer. While a
    // framebuffer object is bound the colour mask is used whatever this says.
    static bool s_alternateDisableBackBuffer;

protected:
    // The canvas whose context was made current last; pixel reads make their own canvas current when it is not.
    static VS_CanvasGL* m_pCurrentCanvas;

    bool IsDrawing() const { return m_drawing; }
    void SetDrawing(bool drawing) { m_drawing = drawing; }
    void SetDepthModeFlag(bool depthMode) { m_depthMode = depthMode; }

private:
    void SendDepthFunction(int32_t mode) const;
    void SendBlendMode(int32_t mode) const;
    void SwitchColorWrites(bool on) const;
    void SelectDrawBuffer(bool backBuffer) const;
    bool MakeCurrentForPixels();
    void InvalidateMatrixCaches();

    unsigned char* m_overlayPixels = nullptr;
    VS_Matrix m_projection;
    VS_Matrix m_model;
    VS_RGBA m_background{0, 0, 0, 0};
    bool m_depthMode = false;
    bool m_depthClipping = true;
    bool m_drawing = false;
    // Whether the frame draws into a framebuffer object rather than a window's buffers.
    bool m_framebufferObject = false;
    int32_t m_x = 0;
    int32_t m_y = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    unsigned m_textureUnderConstruction = 0;
    double m_zProjected;
    VS_Vector* m_currentVertices = nullptr;
    VS_RGBA* m_currentColors = nullptr;
};
