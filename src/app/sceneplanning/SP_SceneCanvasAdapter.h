#pragma once

#include "app/views/CSceneView.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DopeSheetRenderer.h"
#include "document/scene/AS_LevelIds.h"
#include "graphics/vector/VS_Matrix.h"

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_EffectLevel;
class AS_MediaLinkLevelObj;
class AS_PegLevelObj;
class CAnimationSetObj;
class PR_Preferences;
class SP_CanvasTool;
class SP_ScenePlanningToolManager;

// The scene object of the camera, top and side views. Every draw composes the scene at the current frame, renders
// it through the view's camera, highlights the selection and lets the current scene tool draw over it. The same
// code fills the picking image: there every drawn thing carries its picking object and the highlights are left out,
// so that only what can be hit is in it.
class SP_SceneCanvasAdapter : public CSceneCanvasObj
{
public:
    explicit SP_SceneCanvasAdapter(Sources const& sources);

    void Draw(CGraphicOps& ops) override;
    void SetCurrentTool(SP_CanvasTool* tool) { m_currentTool = tool; }
    void SetCurrentDrawingOnTop(bool onTop) override { m_currentDrawingOnTop = onTop; }
    VS_Matrix const& GetCurrentDrawingMatrix() const override { return m_currentModelMatrix; }

    // Copies the display preferences the adapter draws by; null without preferences.
    PR_Preferences* GetDisplayPrefs();
    void MatrixSetup(CGraphicOps& ops, int frame, DopeSheetLevelId const& currentLevel, AS_DopeSheetRenderData& data,
                     AS_DopeSheetRenderer::FrameMap& frames);

    void DrawLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, bool current, VS_Matrix const& matrix,
                   AS_DopeSheetRenderData* data);
    void DrawElement(CGraphicOps& ops, AS_BaseLevelElement* element, bool current, bool underSelectedPeg,
                     VS_Matrix const& matrix);
    void DrawLinkLevel(CGraphicOps& ops, AS_MediaLinkLevelObj* level, bool current, bool underSelectedPeg,
                       VS_Matrix const& matrix, AS_DopeSheetRenderData* data);
    void DrawPeg(CGraphicOps& ops, AS_PegLevelObj* peg, bool current, VS_Matrix const& matrix);
    void DrawCamera(CGraphicOps& ops, AS_CameraLevelObj* camera, bool current, VS_Matrix const& matrix);
    void DrawClipEffectLevel(CGraphicOps& ops, AS_EffectLevel* effect, bool current, VS_Matrix const& matrix,
                             AS_DopeSheetRenderData* data);
    void DrawBoundingBoxHilite(CGraphicOps& ops, AS_BaseLevelElement* element, VS_Matrix const& matrix,
                               bool childOfSelection);
    void DrawSelectionOutline(CGraphicOps& ops, AS_BaseLevelElement* element, VS_Matrix const& matrix,
                              bool childOfSelection);

    SP_CanvasTool* GetCurrentTool() const { return m_currentTool; }

private:
    // 0: the current drawing is left for the view to draw on top; 2: drawn in its place by the drawing tools;
    // 1: drawn as any other level.
    int CurrentDrawingMode() const;
    void RenderCameraView(CGraphicOps& ops, AS_DopeSheetRenderData& data, AS_DopeSheetRenderer::FrameMap& frames,
                          AS_DopeSheetLevelObj* current, int mode);
    void DrawUnselectedLevels(CGraphicOps& ops, AS_DopeSheetRenderData& data, AS_DopeSheetLevelObj* current);
    void DrawElementsUnderSelectedPegs(CGraphicOps& ops, AS_DopeSheetRenderData& data);
    void DrawSelectedLevels(CGraphicOps& ops, AS_DopeSheetRenderData& data, int mode);
    void DrawViewCamera(CGraphicOps& ops, bool selectionEmpty);
    void DrawToolOverlay(CGraphicOps& ops, AS_DopeSheetLevelObj* current);
    void DepthOff(CGraphicOps& ops, bool clipping) const;
    void TakeAsCurrent(AS_DopeSheetRenderData::LevelInfo const& entry);
    bool IsSelected(AS_DopeSheetLevelObj* level) const;
    bool IsShown(AS_DopeSheetLevelObj* level) const;
    bool IsPicking(CGraphicOps const& ops) const;
    int ViewType() const;

    SP_CanvasTool* m_currentTool = nullptr;
    CAnimationSetObj* m_animationSet;
    SP_ScenePlanningToolManager* m_toolManager;
    DT_DrawingToolManagerInterface* m_drawingTools;
    SPO_SettingsMgr* m_settings;
    VL_View* m_view;
    AS_CameraLevelObj* m_viewCamera = nullptr;
    AS_CameraLevelObj* m_defaultCamera = nullptr;
    VS_Matrix m_currentModelMatrix;
    AS_DopeSheetRenderData* m_currentRenderData = nullptr;
    bool m_currentNeedsDepthClipping = false;
    bool m_smoothPegs = true;
    bool m_fsaa = false;
    bool m_smoothTools = true;
    int m_cameraTransparency = 1;
    bool m_boxHiliting = false;
    bool m_selectionAlwaysVisible = false;
    bool m_outlineOnSelection = true;
    bool m_drawMotionPoints = true;
    bool m_currentDrawingOnTop = true;
    COnionSkinControl* m_onionSkin;
    // The view camera's entry of the last rendering, drawn over the scene at the end.
    AS_DopeSheetRenderData::LevelInfo m_viewCameraInfo;
    bool m_viewCameraKept = false;
};
