#pragma once

#include "app/views/QDT_BaseDrawingView.h"
#include "document/planning/SPO_SettingsObserverInterface.h"
#include "foundation/shared/UT_Hook.h"
#include "graphics/vector/VS_Matrix.h"
#include "render/editor/CCanvasObj.h"

#include <array>
#include <functional>
#include <memory>

class COnionSkinControl;
class CSceneView;
class DT_DrawingToolManagerInterface;
class GR_PickingCanvas;
class SP_PickableObject;
class SPO_SettingsMgr;
class UT_Point;
class VS_Canvas;

// The canvas object that draws the scene of a scene view: every visible level through the view's camera, with the
// cameras and pegs. While it draws it records where the current drawing sits in the scene, so that the view can
// draw the drawing tools over it in the same place.
class CSceneCanvasObj : public CCanvasObj
{
public:
    // What the scene object is made from; none of it is owned.
    struct Sources
    {
        CAnimationSetObj* animationSet = nullptr;
        DT_ToolManager* planningTools = nullptr;
        DT_DrawingToolManagerInterface* drawingTools = nullptr;
        SPO_SettingsMgr* settings = nullptr;
        VL_View* view = nullptr;
        COnionSkinControl* onionSkin = nullptr;
    };
    using Factory = std::function<std::unique_ptr<CSceneCanvasObj>(Sources const&)>;

    // The scene planning installs the factory of its own scene object; until then the default one draws.
    static UT_Hook<Factory>& Hook();

    // Whether the current drawing is left for the view to draw on top of the scene.
    virtual void SetCurrentDrawingOnTop(bool onTop) = 0;
    // The model matrix of the current drawing at the last draw (the identity before the first).
    virtual VS_Matrix const& GetCurrentDrawingMatrix() const = 0;
};

// What a scene view needs of the scene-planning tool manager beyond the plain tool manager: it must know the three
// scene views and which one its tools work in, and a view draws nothing until the manager knows its camera view.
class CScenePlanningViewsInterface
{
public:
    virtual ~CScenePlanningViewsInterface() = default;
    virtual void SetCameraView(CSceneView* view) = 0;
    virtual void SetTopView(CSceneView* view) = 0;
    virtual void SetSideView(CSceneView* view) = 0;
    virtual void SetCurrentView(CSceneView* view) = 0;
    virtual bool HasCameraView() const = 0;
};

// The editor view of the scene: the top and side views are plain scene views, the camera view a CMainSceneView.
// It shows the whole scene through the scene canvas object, sends its input to the scene-planning tool manager (or,
// in the camera view while a drawing tool is active, to the drawing tool manager), picks the scene object under the
// cursor through an off-screen picking image, and scrolls over the scene space.
class CSceneView : public QDT_BaseDrawingView, public SPO_SettingsObserverInterface
{
    Q_OBJECT

public:
    // (4/3)^14 × 40: the canvas units of one unit of view offset.
    static double const s_sceneScale;
    // The scroll range in both directions, ± the whole part of the scale times 25.
    static int const s_sceneExtent;
    // The search around the cursor of extended picking, nearer pixels first.
    static std::array<std::array<int, 2>, 24> const s_neighbourOffsets;

    CSceneView(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, bool sceneBackground, char const* name);
    ~CSceneView() override;

    SPO_SettingsMgr* GetSettingsManager() const { return m_settings; }
    // Null until the view was first attached to an editor window.
    CSceneCanvasObj* GetSceneCanvasObj() const { return m_sceneCanvas; }

    // Draws the picking image again unless it still shows the last visual frame; false when it cannot be drawn.
    bool BuildPickingCanvas();
    // The scene object at the device point, or null. Extended picking also looks at the 24 pixels around it, and
    // takes an object there only for a strictly higher priority than the best found so far.
    SP_PickableObject* PerformPicking(UT_Point const& point, bool extended);
    // Brings the scroll position back inside the scene space after a hand or zoom tool moved the view.
    void ValidatePosition();
    // Whether the current drawing can be drawn on in this view: a vector drawing level is current, this is the camera
    // view, and the drawing tool manager is current with a tool selected.
    bool IsValidDrawingContext();

    void DrawGridUnderlay(CGraphicOps& ops);
    void DrawOnionSkin(CGraphicOps& ops);
    void DrawCurrentDrawing(CGraphicOps& ops);
    void DrawToolManagerOverlay(CGraphicOps& ops);
    void DrawGridOverlay(CGraphicOps& ops);
    void DrawToolManager(CGraphicOps& ops);

    void OnInitialUpdate() override;
    void OnDisconnect() override;
    void GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const override;
    void GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const override;
    void GetCanvasDimension(int& width, int& height) const override;
    void GetCanvasPosition(int& horizontal, int& vertical) const override;
    void SetCanvasPosition(int horizontal, int vertical) override;
    void SetVerticalCanvasPosition(int vertical) override;
    void SetHorizontalCanvasPosition(int horizontal) override;
    int GetHorizontalUnitIncrement() const override;
    int GetVerticalUnitIncrement() const override;
    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;
    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override;
    double GetTargetAspectRatio() const override;
    DT_ToolManager* GetToolManager() override;
    void Draw(CGraphicOps& ops) override;
    void OnCenterOnMouse() override;
    void OnUpdateSPSettings(SPO_SettingsUpdateData const& data) override;

public slots:
    void OnSceneSwitchviews();

private:
    void AttachCanvasObj();
    DT_DrawingToolManagerInterface* DrawingTools() const;
    int ViewType() const;
    double ZoomFactor() const;
    double RotationRadians() const;
    // The model matrix of the current drawing, when the drawing context is valid; false otherwise.
    bool PrepareDrawingContext(CGraphicOps& ops);
    bool IsPickingImageCurrent() const;

    SPO_SettingsMgr* m_settings;
    CSceneCanvasObj* m_sceneCanvas = nullptr;
    // Drawn by this view itself, never put on the canvas.
    std::unique_ptr<GlobalCellIteratorCanvasAdapter> m_cellIteratorAdapter;
    std::unique_ptr<GR_PickingCanvas> m_pickingCanvas;
    bool m_canvasObjAttached = false;
    // The visual frame the picking image was drawn from: the picking canvas cannot carry the visual canvas's stamp.
    // A change of the model invalidates the view well before the visual canvas draws again, so the invalidations
    // are counted too: a press in between must pick from the scene as it is now.
    VS_Canvas* m_pickedVisual = nullptr;
    VS_Canvas* m_pickedCanvas = nullptr;
    int m_pickedDrawStamp = -1;
    int m_pickedInvalidations = -1;
};
