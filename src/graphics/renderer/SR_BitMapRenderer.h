#pragma once

#include "foundation/shared/UT_Hook.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/renderer/SR_Matrix.h"
#include "graphics/renderer/SR_Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CGraphicOps;
class GR_Contour;
class GR_Layer;
class GR_LineStyle;
class GR_VectorStroke;
class SR_BitMapCanvas;
class SR_DrawingLayer;
class SR_LayerContainer;
class SR_Polygon;
class SR_PolyLine;
class SR_Shader;
struct SR_Options;

// One stroke's flattened points within the shared point vector of the layer being drawn.
struct SR_DiscretizedVectorStrokeInfo
{
    int32_t m_first = 0;
    int32_t m_count = 0;
};

// The software scan-line renderer: draws vector layers, bitmap images and text layers of drawings into a software
// bitmap canvas without graphics hardware (thumbnails, previews, exported frames). Drawing calls build a tree of
// layers; FinishImage samples it row by row with 16 x 16 sub-pixel coverage and has the canvas compose each row.
class SR_BitMapRenderer : public GR_RendererAdaptor
{
public:
    // The third and fourth flags are accepted for the callers' sake and change nothing.
    SR_BitMapRenderer(bool applyTextureBudget, bool exactTransparency, bool, bool, bool antialiasEdges,
                      bool subPixelEdges, bool writeAlpha);
    ~SR_BitMapRenderer() override;

    void StartNewImage() override;
    void FinishImage() override;
    void DrawVector(CGraphicOps& ops, const GR_Layer* layer) override;
    void DrawImage(CGraphicOps& ops, BM_QDTBitmap* image) override;
    void DrawText(CGraphicOps& ops, const GR_TextLayerInterface* text) override;
    void BeginStencil(bool inverted) override;
    void EndStencil() override;
    void ClearStencil() override;

    // Drops every cached texture.
    void FreeTextureMemory();
    SR_TextureManager& GetTextureManager() { return *m_textureManager; }

    // Whether texture anti-aliasing is on: the application installs the media layer's option at start-up. Off until
    // then.
    static UT_Hook<std::function<bool()>>& TextureAntialiasingHook();
    // How many cores a large frame's rows are shared among: the machine's, unless a test installs another count (so
    // that the threaded shading is tried on a machine of one core too).
    static UT_Hook<std::function<int()>>& CoresHook();

    // The affine map M from a layer's model space to canvas pixels (origin top left, y down): the camera's
    // perspective replaced by a uniform scale and an offset taken at the layer's origin. False when the origin lies
    // beyond depth 1 and the layer is not drawn.
    static bool SetTransformation(CGraphicOps& ops, const SR_BitMapCanvas& canvas, SR_Matrix& m);
    // Mirrored: the images of the x and y axes turn the other way.
    static bool IsInverted(const SR_Matrix& m);
    static float GetThinknessScale(const SR_Matrix& m);
    static float GetDiscretizationScale(CGraphicOps& ops);

private:
    using StrokeRuns = std::unordered_map<const GR_VectorStroke*, SR_DiscretizedVectorStrokeInfo>;

    SR_LayerContainer& Top();
    void Discretize(CGraphicOps& ops, const GR_Layer* layer);
    SR_Polygon* CreatePolygon(CGraphicOps& ops, const GR_Contour* contour, const SR_Matrix& m, const SR_Matrix& minv,
                              bool inverted);
    void FeedContourPointsToPolygon(const GR_Contour* contour, SR_Polygon& polygon, const SR_Matrix& m) const;
    void AddStrokes(CGraphicOps& ops, const GR_Layer* layer, const SR_Matrix& m, SR_DrawingLayer& drawing);
    SR_PolyLine* CreatePolyline(const SR_DiscretizedVectorStrokeInfo& info, float halfWidth, const SR_Matrix& m) const;
    static bool GetStrokeRenderingParameter(CGraphicOps& ops, const GR_LineStyle& style, VS_RGBA& rgba, float& width);
    SR_Shader* GetShader(CGraphicOps& ops, const GR_Contour* contour, const SR_Matrix& minv);
    bool FilterTextures() const { return m_textureManager->GetBudget() > 0; }
    // Shades and composes every row of the prepared picture: large pictures that allow it on several threads, each
    // taking runs of rows with a sampling of its own, the others row by row on this thread.
    void ShadeRows(SR_LayerContainer& root, SR_BitMapCanvas& canvas, const SR_Options& options) const;
    int CountRowThreads(const SR_LayerContainer& root, const SR_BitMapCanvas& canvas) const;

    std::vector<std::unique_ptr<SR_LayerContainer>> m_layerStack;
    bool m_exactTransparency;
    bool m_applyTextureBudget;
    bool m_subPixelEdges;
    bool m_antialiasEdges;
    bool m_writeAlpha;
    std::unique_ptr<SR_TextureManager> m_textureManager;
    // The layer being drawn: its strokes' points in model space and each stroke's run of them.
    std::vector<GR_Point2d> m_points;
    StrokeRuns m_strokeRuns;
};
