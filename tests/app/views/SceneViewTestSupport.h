#pragma once

// A scene view in an environment and window the test controls: painter canvases for the visual frame and the picking
// image, tool managers the test sets, and a scene object that draws pickable objects at chosen pixels.

#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/CSceneView.h"
#include "app/views/FakeDrawingToolManager.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/ViewsFixture.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/vector/GR_Point2d.h"
#include "render/editor/CCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <memory>
#include <string>
#include <vector>

namespace scene_test {

inline constexpr int kCanvasSide = 40;

class Environment : public CCanvasViewEnvironment, public CCanvasViewWindow
{
public:
    VL_View* GetViewParameters() const override { return view; }
    DT_DrawingToolManagerInterface* GetDrawingToolManager() const override { return drawing; }
    DT_ToolManager* GetScenePlanningToolManager() const override { return planning; }
    CCanvasViewWindow* GetCanvasViewWindow() const override
    {
        return windowShown ? const_cast<Environment*>(this) : nullptr;
    }

    QDSCanvasImplementation* GetCanvasImplementation() const override { return nullptr; }
    VS_Canvas* GetVisualCanvas() const override { return visual; }
    VS_Canvas* GetPickingCanvas() const override { return picking; }
    void Update() override { ++updates; }
    void Repaint() override { ++updates; }

    VL_View* view = nullptr;
    DT_DrawingToolManagerInterface* drawing = nullptr;
    DT_ToolManager* planning = nullptr;
    VS_Canvas* visual = nullptr;
    VS_Canvas* picking = nullptr;
    bool windowShown = true;
    int updates = 0;
};

// A drawing tool manager whose tool selection, draw-on-top flag and tool in use the test sets.
class DrawingTools : public FakeDrawingToolManager
{
public:
    int GetDrawingToolID() const override { return toolId; }
    bool GetDrawOnTop() const override { return onTop; }
    void SetDrawOnTop(bool value) override { onTop = value; }
    CDrawTool* ToolInUse() const override { return busy ? reinterpret_cast<CDrawTool*>(1) : nullptr; }

    int toolId = 0;
    bool onTop = false;
    bool busy = false;
};

// The scene-planning manager as the scene views see it: it learns the current view and may not know its camera view.
class PlanningTools : public FakeScenePlanningToolManager, public CScenePlanningViewsInterface
{
public:
    void SetCameraView(CSceneView*) override {}
    void SetTopView(CSceneView*) override {}
    void SetSideView(CSceneView*) override {}
    void SetCurrentView(CSceneView* view) override { currentViews.push_back(view); }
    bool HasCameraView() const override { return cameraViewKnown; }

    std::vector<CSceneView*> currentViews;
    bool cameraViewKnown = true;
};

class TestPickable : public SP_PickableObject
{
public:
    TestPickable(std::string name, int priority) : m_name(std::move(name)), m_priority(priority) {}
    int GetPriority() const override { return m_priority; }
    std::string const& GetName() const { return m_name; }

private:
    std::string m_name;
    int m_priority;
};

inline std::string NameOf(SP_PickableObject* picked)
{
    auto* pickable = dynamic_cast<TestPickable*>(picked);
    return pickable ? pickable->GetName() : std::string("none");
}

struct PixelObject
{
    int x;
    int y;
    std::string name;
    int priority;
};

// Fills one device pixel per object, as its own pickable object while picking; counts its draws.
class PixelSceneObj : public CSceneCanvasObj
{
public:
    explicit PixelSceneObj(std::vector<PixelObject> const& objects, int& draws) : m_objects(objects), m_draws(draws) {}

    void Draw(CGraphicOps& ops) override
    {
        ++m_draws;
        VS_Canvas* canvas = ops.GetVisualBuilder();
        GR_PickingColorTransform* picking = ops.GetPickingTransform();
        if (!canvas)
            return;
        for (PixelObject const& object : m_objects) {
            GR_PickingColorTransform::Context saved{};
            if (picking)
                saved = picking->BeginPickableObj(new TestPickable(object.name, object.priority));
            GR_Point2d topLeft;
            GR_Point2d bottomRight;
            ops.DeviceToWorld(GR_Point2d(object.x, object.y), topLeft);
            ops.DeviceToWorld(GR_Point2d(object.x + 1, object.y + 1), bottomRight);
            canvas->ClearRegion(VS_Vector(static_cast<float>(topLeft.x), static_cast<float>(topLeft.y), 0.0f),
                                VS_Vector(static_cast<float>(bottomRight.x), static_cast<float>(bottomRight.y), 0.0f),
                                ops.ApplyColor(0x00FFFFFFu));
            if (picking)
                picking->EndPickableObj(saved);
        }
    }
    void SetCurrentDrawingOnTop(bool onTop) override { onTopSeen.push_back(onTop); }
    VS_Matrix const& GetCurrentDrawingMatrix() const override { return matrix; }

    std::vector<bool> onTopSeen;
    VS_Matrix matrix;

private:
    std::vector<PixelObject> const& m_objects;
    int& m_draws;
};

// The fixture: a project, a settings manager, the environment and a factory hook making PixelSceneObj.
class SceneViewFixture : public ViewsFixture
{
protected:
    SceneViewFixture()
    {
        environment.visual = &visual;
        environment.picking = &picking;
    }

    // The view bound to the environment and attached to the window, its context sized like the canvases.
    template <class View> std::unique_ptr<View> MakeView(VL_View* viewParameters, char const* name = "TopView")
    {
        environment.view = viewParameters;
        auto view = std::make_unique<View>(m_project.get(), &settings, false, name);
        view->SetEnvironment(&environment);
        view->GetGrOps().SetWindowCoord(UT_Rect(0, 0, kCanvasSide, kCanvasSide));
        view->GetCanvas()->SetWindow(PL_Window(), &visual);
        view->OnInitialUpdate();
        return view;
    }

    PixelSceneObj& SceneObj(CSceneView& view) { return *static_cast<PixelSceneObj*>(view.GetSceneCanvasObj()); }

    std::vector<PixelObject> objects;
    int sceneDraws = 0;
    CSceneCanvasObj::Factory factory = [this](CSceneCanvasObj::Sources const& sources) {
        lastSources = sources;
        return std::make_unique<PixelSceneObj>(objects, sceneDraws);
    };
    UT_Hook<CSceneCanvasObj::Factory>::ScopedOverride factoryOverride{CSceneCanvasObj::Hook(), factory};
    CSceneCanvasObj::Sources lastSources;
    SPO_SettingsMgr settings{m_project.get()};
    VS_CanvasCG visual{kCanvasSide, kCanvasSide, false};
    VS_CanvasCG picking{kCanvasSide, kCanvasSide, false};
    Environment environment;
    VL_TopView topView;
    VL_CameraView cameraView;
};

} // namespace scene_test
