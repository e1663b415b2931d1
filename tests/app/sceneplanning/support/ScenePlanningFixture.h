#pragma once

// The scene-planning tool manager over a real project and real scene views (top and camera) on painter canvases,
// with a scene object that draws real picking objects at chosen pixels, a keyboard whose held keys the test sets,
// and a recording tool the test may put under any tool number.

#include "app/sceneplanning/SP_CanvasNavigationTools.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/views/SceneViewTestSupport.h"
#include "document/planning/SP_PickableObjects.h"
#include "foundation/input/PL_KeyboardStateProvider.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sceneplanning_test {

// The modifier keys and the space bar as the tools read them at this moment.
class HeldKeys : public PL_KeyboardStateProvider
{
public:
    Qt::KeyboardModifiers GetHeldModifiers() const override { return modifiers; }
    bool IsKeyHeld(uint16_t code) const override { return space && code == PL_Keyboard::s_spaceBarKeyCode; }

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool space = false;
};

// Writes every call it gets, and what picked objects tell it, into one shared log.
class RecordingTool : public SP_CanvasTool
{
public:
    RecordingTool(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void OnEnterTool() override { Log("OnEnterTool"); }
    void OnExitTool() override { Log("OnExitTool"); }
    void OnEnterOverride() override { Log("OnEnterOverride"); }
    void OnExitOverride() override { Log("OnExitOverride"); }
    void Refresh(SP_CanvasToolContext&, bool suspended) override { Log(suspended ? "Refresh(base)" : "Refresh"); }
    void OnLButtonDown(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const& point, float) override
    {
        if (throwOnDown)
            throw std::runtime_error("the tool failed");
        interactive = dragOnDown;
        Log("down " + Point(point));
    }
    void OnLButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const& point) override
    {
        interactive = false;
        Log("up " + Point(point));
    }
    void OnMouseMove(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const* points, float const*,
                     unsigned count) override
    {
        Log("move " + Point(points[count - 1]));
    }
    void OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) override { Log("double"); }
    void OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) override { Log("right up"); }
    bool OnKeyDown(SP_CanvasToolContext&, PL_Keyboard::Key, bool) override
    {
        Log("key");
        return true;
    }
    bool InInteractiveMode() override { return interactive; }
    void ResetTool(SP_CanvasToolContext&) override
    {
        interactive = false;
        Log("ResetTool");
    }
    void SetSelectedPeg(AS_PegLevelObj*) override { Log("peg"); }
    void SetSelectedHandle(int handle) override { Log("handle " + std::to_string(handle)); }
    void SetSelectedCamera(AS_CameraLevelObj*) override { Log("camera"); }
    void SetSelectedGhostSpline(AS_PegLevelObj*, AS_BaseLevelElement*) override { Log("ghost"); }
    void SetEmptySelection() override { Log("empty"); }
    void NotifyForNewSelection() override { Log("notify"); }
    bool SelectsGhostSplines() const override { return selectsGhosts; }

    bool interactive = false;
    bool dragOnDown = false;
    bool throwOnDown = false;
    bool selectsGhosts = false;

private:
    static std::string Point(UT_Point const& point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
    void Log(std::string const& what) { m_log.push_back(m_name + ": " + what); }

    std::string m_name;
    std::vector<std::string>& m_log;
};

// One picking object filling one device pixel.
struct PickableAt
{
    int x;
    int y;
    std::function<SP_PickableObject*()> make;
};

class PickableSceneObj : public CSceneCanvasObj
{
public:
    explicit PickableSceneObj(std::vector<PickableAt> const& objects) : m_objects(objects) {}

    void Draw(CGraphicOps& ops) override
    {
        VS_Canvas* canvas = ops.GetVisualBuilder();
        GR_PickingColorTransform* picking = ops.GetPickingTransform();
        if (!canvas)
            return;
        for (PickableAt const& object : m_objects) {
            GR_PickingColorTransform::Context saved{};
            if (picking)
                saved = picking->BeginPickableObj(object.make());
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
    void SetCurrentDrawingOnTop(bool) override {}
    VS_Matrix const& GetCurrentDrawingMatrix() const override { return m_matrix; }

private:
    std::vector<PickableAt> const& m_objects;
    VS_Matrix m_matrix;
};

class ScenePlanningFixture : public scene_test::SceneViewFixture
{
protected:
    using Manager = SP_ScenePlanningToolManager;

    ScenePlanningFixture()
    {
        m_keys.emplace(PL_Keyboard::StateProviderHook(), &keys);
        m_scene.emplace(CSceneCanvasObj::Hook(), [this](CSceneCanvasObj::Sources const&) {
            return std::make_unique<PickableSceneObj>(pickables);
        });
    }
    ~ScenePlanningFixture() override
    {
        top.reset();
        manager.reset();
        for (auto& [id, factory] : m_savedFactories)
            Manager::RegisterTool(id, std::move(factory));
    }

    // Puts a recording tool under each number before the manager is built; the others keep their own tools.
    void RecordUnder(std::vector<Manager::ToolEnum> const& ids)
    {
        for (Manager::ToolEnum id : ids) {
            std::string const name = "tool " + std::to_string(id);
            m_savedFactories.emplace_back(
                id, Manager::RegisterTool(id, [this, name] { return std::make_unique<RecordingTool>(name, log); }));
        }
    }

    // Takes the factories of the numbers away before the manager is built, so that they have no tool.
    void LeaveWithoutTool(std::vector<Manager::ToolEnum> const& ids)
    {
        for (Manager::ToolEnum id : ids)
            m_savedFactories.emplace_back(id, Manager::RegisterTool(id, Manager::ToolFactory()));
    }

    // The manager with the top view as its current view, as when the view first asks for its tool manager.
    void Build()
    {
        manager = std::make_unique<Manager>(m_project.get(), &settings);
        environment.planning = manager.get();
        top = MakeView<CSceneView>(&topView);
        manager->SetTopView(top.get());
        manager->SetCameraView(top.get());
        ASSERT_EQ(top->GetToolManager(), manager.get());
        manager->SetCurrentToolManager(true);
        log.clear();
    }

    // A new manager with one view of the kind, drawn on the canvases of side pixels, as its current, camera and top
    // view.
    void BuildInView(VL_View* parameters, char const* name, VS_CanvasCG& visual, VS_CanvasCG& picking, int side)
    {
        top.reset();
        manager.reset();
        manager = std::make_unique<Manager>(m_project.get(), &settings);
        environment.planning = manager.get();
        environment.view = parameters;
        environment.visual = &visual;
        environment.picking = &picking;
        top = std::make_unique<CSceneView>(m_project.get(), &settings, false, name);
        top->SetEnvironment(&environment);
        top->GetGrOps().SetWindowCoord(UT_Rect(0, 0, side, side));
        top->GetCanvas()->SetWindow(PL_Window(), &visual);
        top->OnInitialUpdate();
        manager->SetTopView(top.get());
        manager->SetCameraView(top.get());
        ASSERT_EQ(top->GetToolManager(), manager.get());
        manager->SetCurrentToolManager(true);
    }

    // The scene as the program draws it, with cameras and pegs through the scene-planning rendering.
    void UseRealScene()
    {
        m_scene.reset();
        m_scene.emplace(CSceneCanvasObj::Hook(), CSceneCanvasObj::Factory());
    }

    RecordingTool& Recorder(Manager::ToolEnum id) { return dynamic_cast<RecordingTool&>(*manager->GetTool(id)); }

    bool Send(DT_ToolManager::DrawingViewToolMessage message, UT_Point point,
              PL_Keyboard::Flags flags = PL_Keyboard::Flags())
    {
        float pressure = 1.0f;
        return manager->HandleToolMessage(message, flags, &point, &pressure, 1, top->GetWindow());
    }
    // The visual frame drawn again, so that a pick sees the scene as it is now.
    void Redraw()
    {
        top->GetCanvas()->Invalidate();
        top->Draw(top->GetGrOps());
    }

    HeldKeys keys;
    std::vector<std::string> log;
    std::vector<PickableAt> pickables;
    std::unique_ptr<Manager> manager;
    std::unique_ptr<CSceneView> top;

private:
    std::optional<UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride> m_keys;
    std::optional<UT_Hook<CSceneCanvasObj::Factory>::ScopedOverride> m_scene;
    std::vector<std::pair<Manager::ToolEnum, Manager::ToolFactory>> m_savedFactories;
};

} // namespace sceneplanning_test
