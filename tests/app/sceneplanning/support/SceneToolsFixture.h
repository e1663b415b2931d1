#pragma once

// The scene-planning tool manager with its real tools over the new project's scene, drawn as the program draws it
// (the tools' handles included) in one view of the kind the test chooses.

#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/support/ScenePlanningFixture.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace sceneplanning_test {

// The real scene-planning tools over the new project's scene as the program draws it, in one view of 200 pixels a
// side whose kind the test chooses.
class SceneToolsFixture : public ScenePlanningFixture
{
protected:
    static constexpr int kSide = 200;

    void SetUp() override
    {
        ASSERT_TRUE(Sg_InitSP());
        // The scene as the program's scene views draw it, with the current tool's handles over it.
        m_adapter.emplace(CSceneCanvasObj::Hook(), [](CSceneCanvasObj::Sources const& sources) {
            return std::make_unique<SP_SceneCanvasAdapter>(sources);
        });
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        for (size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
            AS_DopeSheetLevelObj* level = scene.GetLevelListElem(i).GetLevel();
            if (!peg)
                peg = dynamic_cast<AS_PegLevelObj*>(level);
            if (!element)
                element = dynamic_cast<AS_BaseLevelElement*>(level);
        }
        ASSERT_NE(peg, nullptr);
        ASSERT_NE(element, nullptr);
        cameraView.SetCamera(scene.GetCurrentCamera());
        topView.SetCamera(scene.GetCurrentCamera());
        sideView.SetCamera(scene.GetCurrentCamera());
        AS_GlobalCellIteratorObservable.SetEmptySelection();
    }

    // The manager with one view of the kind as its current view (and its camera and top view).
    void BuildWith(VL_View* parameters, char const* name) { BuildInView(parameters, name, m_visual, m_picking, kSide); }

    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        AS_CellIteratorObserverData data{1, -1};
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
    }

    UT_Point DeviceOf(VS_Vector const& world)
    {
        VS_Vector device;
        top->GetGrOps().WorldToDevice(world, device);
        return UT_Point(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }
    // Where a point of the level's own space shows at the frame.
    UT_Point DeviceOfLevelPoint(AS_DopeSheetLevelObj* level, VS_Vector const& local, int frame = 0)
    {
        VS_Matrix own;
        level->GetMatrix(own, frame);
        VS_Matrix parent;
        SP_Utils::GetParentMatrix(parent, frame, level);
        return DeviceOf((own * parent).TransformVector(local));
    }
    static bool OnCanvas(UT_Point const& p) { return p.x >= 2 && p.y >= 2 && p.x < kSide - 2 && p.y < kSide - 2; }

    void Drag(UT_Point from, UT_Point to, PL_Keyboard::Flags flags = PL_Keyboard::Flags())
    {
        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, from, flags));
        Send(DT_ToolManager::MouseMove, UT_Point((from.x + to.x) / 2, (from.y + to.y) / 2), flags);
        Send(DT_ToolManager::MouseMove, to, flags);
        Send(DT_ToolManager::LeftButtonUp, to, flags);
    }

    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    AS_CommonPegLevel::Attributes& Functions() { return peg->GetPegCommon()->GetAttributes(); }

    void TearDown() override
    {
        top.reset();
        manager.reset();
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
    }

    AS_PegLevelObj* peg = nullptr;
    AS_BaseLevelElement* element = nullptr;
    VL_SideView sideView;
    // The scene as the program's scene views draw it; reset, the fixture's pickables stand in for it.
    std::optional<UT_Hook<CSceneCanvasObj::Factory>::ScopedOverride> m_adapter;

private:
    VS_CanvasCG m_visual{kSide, kSide, false};
    VS_CanvasCG m_picking{kSide, kSide, false};
};

} // namespace sceneplanning_test
