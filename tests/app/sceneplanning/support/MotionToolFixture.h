#pragma once

// The real motion tool over the new project's peg, in one scene view of 200 pixels a side drawn as the program draws
// it.

#include "app/sceneplanning/SP_CanvasControlPointTool.h"
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/support/SceneToolsFixture.h"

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
class MotionToolFixture : public SceneToolsFixture
{
protected:
    static constexpr int kFrames = 10;
    static constexpr float kHalfLength = 4000.0f;

    void SetUp() override
    {
        SceneToolsFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedSelect = Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
        m_savedMotion =
            Manager::RegisterTool(Manager::kMotion, [] { return std::make_unique<SP_CanvasControlPointTool>(); });
        m_registered = true;
        UsePath(kFrames);
    }

    void TearDown() override
    {
        SceneToolsFixture::TearDown();
        if (!m_registered)
            return;
        Manager::RegisterTool(Manager::kSelect, std::move(m_savedSelect));
        Manager::RegisterTool(Manager::kMotion, std::move(m_savedMotion));
    }

    // A straight path through the origin along the direction (east-west unless told), over the frames.
    void UsePath(int frames, VS_Vector const& direction = VS_Vector(1.0f, 0.0f, 0.0f))
    {
        m_frames = frames;
        m_direction = direction;
        ASSERT_TRUE(peg->SetPegDuration(frames));
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        motion.motionPath.Set(std::make_unique<CCatmullCurve>(0, PathPoint(0.0), frames - 1, PathPoint(frames - 1.0),
                                                              &motion.velocity, false));
        Path().DiscretizeCurve(true);
    }
    // The point of the straight path at a (fractional) frame, spacing the frames evenly.
    C3DPoint PathPoint(double frame) const
    {
        auto const along = static_cast<float>(-kHalfLength + 2.0 * kHalfLength * frame / (m_frames - 1));
        return C3DPoint(m_direction.x * along, m_direction.y * along, m_direction.z * along);
    }

    // The manager with one view of the kind as its current view, the peg current and the motion tool chosen.
    void BuildWith(VL_View* parameters, char const* name)
    {
        SceneToolsFixture::BuildWith(parameters, name);
        if (HasFatalFailure())
            return;
        Select(peg);
        manager->OnMotionTool();
        ASSERT_NE(Tool(), nullptr);
        Redraw();
    }

    VL_View* ViewOfType(int type)
    {
        if (type == VL_View::SideView)
            return &sideView;
        return type == VL_View::CameraView ? static_cast<VL_View*>(&cameraView) : &topView;
    }

    SP_CanvasControlPointTool* Tool() { return dynamic_cast<SP_CanvasControlPointTool*>(manager->GetCurrentTool()); }

    void SelectPoint(int number)
    {
        AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, number);
        Redraw();
    }

    // Where a point of the path at a (fractional) frame of the straight path shows.
    UT_Point DeviceOfFrame(double frame)
    {
        C3DPoint const at = PathPoint(frame);
        return DeviceOf(VS_Vector(at.GetX(), at.GetY(), at.GetZ()));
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

private:
    int m_frames = kFrames;
    VS_Vector m_direction{1.0f, 0.0f, 0.0f};
    bool m_registered = false;
    Manager::ToolFactory m_savedSelect;
    Manager::ToolFactory m_savedMotion;
};

} // namespace sceneplanning_test
