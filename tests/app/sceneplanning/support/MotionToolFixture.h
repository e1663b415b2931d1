#pragma once

// The real motion tool over the new project's peg, in one scene view of 200 pixels a side drawn as the program draws
// it.

#include "app/sceneplanning/SP_CanvasControlPointTool.h"
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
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

// The real motion tool over the new project's peg, whose path runs straight along east-west over ten frames, in one
// scene view of 200 pixels a side drawn as the program draws it.
class MotionToolFixture : public ScenePlanningFixture
{
protected:
    static constexpr int kSide = 200;
    static constexpr int kFrames = 10;
    static constexpr float kHalfLength = 4000.0f;

    void SetUp() override
    {
        ASSERT_TRUE(Sg_InitSP());
        m_adapter.emplace(CSceneCanvasObj::Hook(), [](CSceneCanvasObj::Sources const& sources) {
            return std::make_unique<SP_SceneCanvasAdapter>(sources);
        });
        m_savedSelect = Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
        m_savedMotion =
            Manager::RegisterTool(Manager::kMotion, [] { return std::make_unique<SP_CanvasControlPointTool>(); });
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        for (size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
            AS_DopeSheetLevelObj* level = scene.GetLevelListElem(i).GetLevel();
            if (!peg)
                peg = dynamic_cast<AS_PegLevelObj*>(level);
            if (!element)
                element = dynamic_cast<AS_BaseLevelElement*>(level);
        }
        ASSERT_NE(peg, nullptr);
        UsePath(kFrames);
        cameraView.SetCamera(scene.GetCurrentCamera());
        topView.SetCamera(scene.GetCurrentCamera());
        sideView.SetCamera(scene.GetCurrentCamera());
        AS_GlobalCellIteratorObservable.SetEmptySelection();
    }

    void TearDown() override
    {
        top.reset();
        manager.reset();
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
        Manager::RegisterTool(Manager::kSelect, std::move(m_savedSelect));
        Manager::RegisterTool(Manager::kMotion, std::move(m_savedMotion));
    }

    void UsePath(int frames)
    {
        m_frames = frames;
        ASSERT_TRUE(peg->SetPegDuration(frames));
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        motion.motionPath.Set(std::make_unique<CCatmullCurve>(0, C3DPoint(-kHalfLength, 0, 0), frames - 1,
                                                              C3DPoint(kHalfLength, 0, 0), &motion.velocity, false));
        Path().DiscretizeCurve(true);
    }

    // The manager with one view of the kind as its current view, the peg current and the motion tool chosen.
    void BuildWith(VL_View* parameters, char const* name)
    {
        BuildInView(parameters, name, m_visual, m_picking, kSide);
        if (HasFatalFailure())
            return;
        Select(peg);
        manager->OnMotionTool();
        ASSERT_NE(Tool(), nullptr);
        Redraw();
    }

    SP_CanvasControlPointTool* Tool() { return dynamic_cast<SP_CanvasControlPointTool*>(manager->GetCurrentTool()); }

    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        AS_CellIteratorObserverData data{1, -1};
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
    }
    void SelectPoint(int number)
    {
        AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, number);
        Redraw();
    }

    // Where a point of the path at a (fractional) frame of the straight path shows.
    UT_Point DeviceOfFrame(double frame, float y = 0.0f, float z = 0.0f)
    {
        auto const x = static_cast<float>(-kHalfLength + 2.0 * kHalfLength * frame / (m_frames - 1));
        VS_Vector device;
        top->GetGrOps().WorldToDevice(VS_Vector(x, y, z), device);
        return UT_Point(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }

    void Click(UT_Point point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        keys.modifiers = modifiers;
        PL_Keyboard::Flags const flags(modifiers);
        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, point, flags));
        Send(DT_ToolManager::LeftButtonUp, point, flags);
        keys.modifiers = Qt::NoModifier;
        Redraw();
    }

    C3DFunction& Path() { return *peg->GetPegCommon()->GetAttributes().motionPath.Get(); }
    int PointCount() { return static_cast<int>(Path().GetPointList().size()); }
    C3DFunctionPoint& PointAt(int i) { return *Path().GetPointList()[static_cast<size_t>(i)]; }
    std::size_t UndoCount() const { return m_project->GetUndoRedoManager()->GetUndoCount(); }
    int SelectedPoint() const
    {
        return AS_GlobalCellIteratorObservable.GetSelectionType() == AS_CellIterator::kSplinePointSelection
                   ? AS_GlobalCellIteratorObservable.GetSelectedSplinePointIndex()
                   : -1;
    }

    AS_PegLevelObj* peg = nullptr;
    AS_BaseLevelElement* element = nullptr;
    VL_SideView sideView;

private:
    std::optional<UT_Hook<CSceneCanvasObj::Factory>::ScopedOverride> m_adapter;
    VS_CanvasCG m_visual{kSide, kSide, false};
    VS_CanvasCG m_picking{kSide, kSide, false};
    int m_frames = kFrames;
    Manager::ToolFactory m_savedSelect;
    Manager::ToolFactory m_savedMotion;
};

} // namespace sceneplanning_test
