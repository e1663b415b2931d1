/*
 * Finds a pixel where picking meets the peg's path or the camera's handle, drags from it with or
 * without Option, and compares the peg's offset or the camera's field of view with the values
 * before. The undo history is part of each check: a drag must add one entry, and undoing it also
 * resets the scene for the next case. A selection change is followed by Redraw() before the next
 * pick.
 */
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/support/SceneToolsFixture.h"

#include "document/motion/C3DInterpolation.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <optional>

using namespace sceneplanning_test;

namespace {

// The real select tool in the camera view over the new project's peg, whose path runs straight along east-west.
class SelectToolCameraTest : public SceneToolsFixture
{
protected:
    // Frames count from 0, so the path's second key sits at kPathFrames - 1, which is 9.
    static constexpr int kPathFrames = 10;

    void SetUp() override
    {
        SceneToolsFixture::SetUp();
        // A fatal assertion in the base's SetUp() leaves only that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // RegisterTool() hands back the factory it replaces. The registration is not tied to one
        // fixture, so TearDown() has to put the old factory back.
        m_saved = Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
        ASSERT_TRUE(peg->SetPegDuration(kPathFrames));
        AS_CommonPegLevel::Attributes& motion = Functions();
        motion.motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(-4000, 0, 0), kPathFrames - 1, C3DPoint(4000, 0, 0), false));
        motion.motionPath.Get()->DiscretizeCurve(true);
        BuildWith(&cameraView, "CameraView");
        ASSERT_TRUE(manager->SelectTool(Manager::kSelect));
        Redraw();
    }
    void TearDown() override
    {
        SceneToolsFixture::TearDown();
        Manager::RegisterTool(Manager::kSelect, std::move(m_saved));
    }

    // East-west becomes X, north-south Y and front-back Z. The values are narrowed to float, which
    // is why the tests compare them with a tolerance.
    C3DPoint PegOffset() const
    {
        AS_PegLevelObj::Attributes const& a = peg->GetAttributes();
        return C3DPoint(static_cast<float>(a.offsetEW), static_cast<float>(a.offsetNS), static_cast<float>(a.offsetFB));
    }

    // The first pixel, row by row, whose pick gives an object of the kind.
    template <class Picked> std::optional<UT_Point> FirstPixelPicking()
    {
        // May take kSide x kSide picks. The hit is on the topmost row of the object that can be
        // picked, so it lies at its edge and not in its middle.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (dynamic_cast<Picked*>(top->PerformPicking(UT_Point(x, y), false)))
                    return UT_Point(x, y);
        return std::nullopt;
    }

    // Option is given both as the keyboard's state and in the flags of each message, so the two
    // agree for the whole drag. The state is reset afterwards, or it would leak into later drags.
    void DragWith(UT_Point from, UT_Point to, Qt::KeyboardModifiers modifiers)
    {
        keys.modifiers = modifiers;
        Drag(from, to, PL_Keyboard::Flags(modifiers));
        keys.modifiers = Qt::NoModifier;
    }

private:
    Manager::ToolFactory m_saved;
};

} // namespace

// With Option held at the press, vertical motion moves the peg along its parent's depth axis by 30 units a pixel and
// nothing else; without it the same drag stays in the picture plane.
TEST_F(SelectToolCameraTest, OptionMovesInDepthThirtyUnitsAPixelOfVerticalMotion)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        bool inDepth;
    };
    for (Case const& c : {Case{Qt::AltModifier, true}, Case{Qt::NoModifier, false}}) {
        SCOPED_TRACE(c.inDepth ? "with Option" : "without Option");
        // Nothing is selected beforehand, so the peg found selected after the drag was selected by
        // the press itself.
        AS_GlobalCellIteratorObservable.SetEmptySelection();
        Redraw();
        UT_Point const on = DeviceOf(VS_Vector(1200.0f, 0.0f, 0.0f));
        ASSERT_TRUE(OnCanvas(on));
        ASSERT_NE(dynamic_cast<SP_PickableObject*>(top->PerformPicking(on, false)), nullptr) << "the path is there";
        C3DPoint const before = PegOffset();
        std::size_t const undos = History().GetUndoCount();
        // Six pixels right and ten down. With Option only the ten count, 30 x 10 = 300 units along
        // Z, and the six must leave X alone; without it both X and Y change.
        DragWith(on, UT_Point(on.x + 6, on.y + 10), c.modifiers);

        ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg);
        EXPECT_EQ(History().GetUndoCount(), undos + 1);
        C3DPoint const after = PegOffset();
        if (c.inDepth) {
            EXPECT_NEAR(after.GetZ() - before.GetZ(), 30.0f * 10, 1e-2f);
            EXPECT_NEAR(after.GetX(), before.GetX(), 1e-3f);
            EXPECT_NEAR(after.GetY(), before.GetY(), 1e-3f);
        } else {
            EXPECT_NEAR(after.GetZ(), before.GetZ(), 1e-3f) << "the camera view never moves in depth";
            EXPECT_GT(std::abs(after.GetX() - before.GetX()), 1.0f);
            EXPECT_GT(std::abs(after.GetY() - before.GetY()), 1.0f);
        }
        // Puts the peg back, so the second case starts from the same offset as the first.
        ASSERT_TRUE(History().Undo());
        EXPECT_NEAR(PegOffset().GetZ(), before.GetZ(), 1e-3f);
    }
}

// The camera's FOV handle changes only the field of view, clipped to the camera's range, as one zoom entry.
TEST_F(SelectToolCameraTest, TheFOVHandleZoomsTheCameraAsOneEntryWithinItsRange)
{
    AS_CameraLevelObj* camera = m_project->GetCurrentDopeSheet()->GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    Select(camera);
    Redraw();
    // The handle can be picked only after the camera is selected and the view redrawn.
    std::optional<UT_Point> const handle = FirstPixelPicking<SP_PickableHandle>();
    ASSERT_TRUE(handle.has_value()) << "the current view camera shows its FOV handle";
    auto& tool = dynamic_cast<SP_CanvasSelectTool&>(*manager->GetCurrentTool());
    EXPECT_EQ(tool.GetCursor(manager->GetToolContext(), top->PerformPicking(*handle, true)), 7);

    double const fov = camera->GetFOVValueAt(0);
    auto const ew = camera->GetOffsetEW();
    auto const fb = camera->GetOffsetFB();
    std::size_t const undos = History().GetUndoCount();
    // Option makes no depth move of the handle: its manipulator cannot move in depth.
    DragWith(*handle, UT_Point(handle->x + 15, handle->y + 20), Qt::AltModifier);
    EXPECT_GT(camera->GetFOVValueAt(0), fov) << "a drag to the right widens the view";
    EXPECT_EQ(camera->GetOffsetEW(), ew);
    EXPECT_EQ(camera->GetOffsetFB(), fb);
    ASSERT_EQ(History().GetUndoCount(), undos + 1);
    // The expected label is loaded from the same string table, not written out, so the check does
    // not depend on the wording.
    EXPECT_EQ(History().GetUndoLabel(), UT_LoadString(UT_String("IDS_SC_ZOOM_CAMERA"), "SceneCmd_Strings"));
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(camera->GetFOVValueAt(0), fov);

    struct Case
    {
        int to;
        double fov;
    };
    // Ends so far outside the canvas that the result must be clipped; the field of view has to
    // equal the limit exactly, not merely come near it.
    for (Case const& c : {Case{100000, AS_CameraLevelObj::s_maxFOV}, Case{-100000, AS_CameraLevelObj::s_minFOV}}) {
        Select(camera);
        Redraw();
        // Searched for again on each pass instead of reusing the earlier pixel, as the drag and
        // undo in between change the camera.
        std::optional<UT_Point> const at = FirstPixelPicking<SP_PickableHandle>();
        ASSERT_TRUE(at.has_value());
        Drag(*at, UT_Point(c.to, at->y));
        EXPECT_DOUBLE_EQ(camera->GetFOVValueAt(0), c.fov) << "dragged to " << c.to;
        ASSERT_TRUE(History().Undo());
    }
}
