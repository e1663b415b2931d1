#pragma once

#include "document/scene/AS_DopeSheetRenderData.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/vector/VS_Matrix.h"

#include <map>

class AS_DopeSheetLevelObj;
class CGraphicOps;

// Draws one composed frame through a drawing context: drawing levels here, media-link levels and clip effects by
// recursion into their nested render data, pegs and cameras through the replaceable scene-planning rendering. A
// short-lived object: build it, set what the caller needs, call Draw.
class AS_DopeSheetRenderer
{
public:
    // The matrices of one frame of an onion skin.
    struct RenderFrameInfo
    {
        VS_Matrix m_projection;
        VS_Matrix m_view;
    };
    using FrameMap = std::map<unsigned int, RenderFrameInfo>;

    // How pegs and cameras are drawn and picked; the scene-planning views install theirs. The base draws nothing.
    class SPRendering
    {
    public:
        virtual ~SPRendering();
        // A context holding opaque black, registering nothing.
        virtual GR_PickingColorTransform::Context CreatePickingObject(CGraphicOps& ops, AS_DopeSheetLevelObj* level);
        virtual void DrawPeg(AS_DopeSheetRenderer& renderer, const AS_DopeSheetRenderData::LevelInfo& entry);
        virtual void DrawCamera(AS_DopeSheetRenderer& renderer, const AS_DopeSheetRenderData::LevelInfo& entry);
    };

    // The drawing canvas of the editing views, whose objects stand in for the current drawing while it is edited.
    class CanvasObjSource
    {
    public:
        virtual ~CanvasObjSource() = default;
        // Draws the canvas objects from the index on.
        virtual void DrawAllCanvasObj(CGraphicOps& ops, int first) = 0;
    };

    AS_DopeSheetRenderer();
    virtual ~AS_DopeSheetRenderer();

    // Draws the render list; the matrix of the current level's entry is written to matrix when it is given.
    void Draw(CGraphicOps& ops, AS_DopeSheetRenderData& renderData, VS_Matrix* matrix);
    // The same for a list that merges several frames: entries of other frames than the render data's are drawn
    // washed out, with the projection and view of their frame.
    void Draw(CGraphicOps& ops, AS_DopeSheetRenderData& renderData, FrameMap& frames, VS_Matrix* matrix);
    void DrawLevel(const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix);
    void DrawElement(const AS_DopeSheetRenderData::LevelInfo& entry);
    void DrawLinkLevel(const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix);
    void DrawClipEffectLevel(const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix);

    static SPRendering* GetSPRenderingImplementation();

    CGraphicOps* m_graphicOps = nullptr;
    int m_drawMotionPoints = 1;
    int m_displayPivotPath = 0;
    int m_displayPegGhosts = 0;
    int m_displayPegTicks = 1;
    AS_DopeSheetLevelObj* m_viewCamera = nullptr;
    AS_DopeSheetLevelObj* m_defaultCamera = nullptr;
    AS_DopeSheetRenderData::LevelInfo m_viewCameraInfo;
    AS_DopeSheetLevelObj* m_currentLevel = nullptr;
    int m_smoothPegs = 1;
    int m_smoothDrawings = 0;
    int m_smoothTools = 0;
    int m_transparency = 1;
    int m_boxHiliting = 1;
    int m_inLinkLevel = 0;
    VS_Matrix m_linkMatrix;
    float m_linkColorOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_linkColorScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // 1 draws the current vector drawing level normally, 2 draws m_currentDrawingCanvas in its place, else nothing.
    int m_currentDrawingMode = 1;
    CanvasObjSource* m_currentDrawingCanvas = nullptr;
    int m_drawCurrentLevel = 1;

    // Installed once by the scene-planning layer; null until then.
    static SPRendering* m_spRendering;

private:
    struct ListWalk;

    void DrawList(AS_DopeSheetRenderData& renderData, FrameMap* frames, VS_Matrix* matrix);
    void DrawEntry(ListWalk& walk, const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix);
    void DrawCurrentDrawing(const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix);
    void DrawOnionSkinEntry(ListWalk& walk, const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix);
    // Draws the mask into a stencil, visibly when the clip entry asks for it; false when the effect must not be
    // drawn at all.
    bool DrawClipMask(const AS_DopeSheetRenderData::LevelInfo& mask, bool maskVisible, VS_Matrix* matrix,
                      bool& stencilOpen);
    void ReportMatrix(const AS_DopeSheetRenderData::LevelInfo& entry, VS_Matrix* matrix) const;
    bool IsPicking() const;

    // Stencils opened by clip effects being drawn; the post-projection to the mask's depth is added only outside
    // them.
    int m_openStencils = 0;
};
