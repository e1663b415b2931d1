/*
 * Drives the pan, rotate and zoom tools with simulated mouse events on the drawing view and checks
 * what they leave in the view parameters, the cursor and the overlay. The fixture swaps the real
 * navigation tools in for stubs in the four contexts, then rebuilds the manager, so the tests
 * reach them through the same selection path as other tools. Most tests select a tool, press, move
 * and release in widget pixels, and compare offset, rotation or zoom step with a value worked out
 * separately. Held keys come from a provider the tests set directly, next to the modifiers sent
 * with a mouse event.
 */
#include "app/drawtools/DT_CanvasTool.h"

#include "app/drawtools/support/DrawingViewFixture.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"
#include "uikit/resources/RM_CursorManager.h"

#include <QImage>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// Answers questions about held keys from two fields for as long as it lives, so a test decides
// what is held without touching the real keyboard.
class CanvasHeldModifiers : public PL_KeyboardStateProvider
{
public:
    CanvasHeldModifiers() : m_installed(PL_Keyboard::StateProviderHook(), this) {}
    Qt::KeyboardModifiers GetHeldModifiers() const override { return held; }
    // Only the space bar can be reported as held; other key codes give false whatever `space`
    // says.
    bool IsKeyHeld(uint16_t code) const override { return code == PL_Keyboard::s_spaceBarKeyCode && space; }

    Qt::KeyboardModifiers held;
    bool space = false;

private:
    // Declared last so that `held` and `space` are initialised before the hook hands out `this`,
    // and so that the hook is undone before they are destroyed.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride m_installed;
};

std::vector<ToolTypeEnum> const kEveryContext = {ToolTypeEnum::VectorToolType, ToolTypeEnum::BitmapToolType,
                                                 ToolTypeEnum::SoundToolType, ToolTypeEnum::MediaToolType};

} // namespace

// The drawing view with the real navigation tools in every context, the other tools stubs.
class DT_CanvasToolTest : public DrawingViewFixture
{
protected:
    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        // The tools the application registers at start-up.
        for (ToolTypeEnum type : kEveryContext) {
            for (ToolEnum tool : {ToolEnum::Grabber, ToolEnum::CanvasRotate, ToolEnum::Zoom})
                Toolbox().UseRealTool(type, tool);
        }
        // Comes after the registrations, so that the manager is built anew with the real tools
        // instead of the stubs.
        RebuildManager();
    }

    // The reference cast throws std::bad_cast if the view's parameters are of another type, so a
    // wrong set-up fails at once.
    VL_DrawingView& ViewParameters() { return dynamic_cast<VL_DrawingView&>(*Manager().GetViewParameters()); }
    CGraphicOps& Ops() { return View().GetGrOps(); }
    // Turns a widget pixel into the unit the view offset is measured in, with the zoom left out,
    // so the difference of two results is the pan expected between them.
    GR_Point2d Normalised(QPoint point)
    {
        GR_Point2d out;
        Ops().DeviceToUnzoomedNormalizedDevice(GR_Point2d(point.x(), point.y()), out);
        return out;
    }
    UT_Point ViewportCentre()
    {
        // Integer division gives a whole pixel: edges at 0 and 201 give 100. The rotate tests
        // place their pointer positions relative to this point.
        UT_Rect const viewport = Ops().GetWindowCoord();
        return UT_Point((viewport.Left() + viewport.Right()) / 2, (viewport.Top() + viewport.Bottom()) / 2);
    }
    double Rotation() { return ViewParameters().GetCurrentViewPoint().m_rotation; }
    RM_CursorManager::Cursor ShownCursor() { return Manager().GetCursorManager().GetWindowsCursor(); }

    // Built with the fixture, before SetUp runs, so it is already in force when the manager is
    // made; each test starts with no key held.
    CanvasHeldModifiers keys;
};

TEST_F(DT_CanvasToolTest, EveryContextHasTheThreeNavigationToolsWhichWorkOnLockedDrawingsAndKeepTheToolUnderneath)
{
    for (ToolTypeEnum type : kEveryContext) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* move = dynamic_cast<DT_CanvasMoveTool*>(Manager().GetTool(type, ToolEnum::Grabber));
        ASSERT_NE(move, nullptr);
        EXPECT_NE(dynamic_cast<DT_CanvasRotateTool*>(Manager().GetTool(type, ToolEnum::CanvasRotate)), nullptr);
        EXPECT_NE(dynamic_cast<DT_CanvasZoomTool*>(Manager().GetTool(type, ToolEnum::Zoom)), nullptr);
        EXPECT_TRUE(move->LockedDrawingAware());
        EXPECT_TRUE(move->IsSupportingFeature(CDrawTool::ViewNavigationFeature));
        EXPECT_TRUE(move->IsSupportingFeature(CDrawTool::NoFeature));
        EXPECT_FALSE(move->IsSupportingFeature(CDrawTool::SelectionFeature));
    }
}

TEST_F(DT_CanvasToolTest, DraggingTheGrabberPansByThePointersWayAndAReturnTripChangesNothing)
{
    Manager().SelectTool(ToolEnum::Grabber);
    // Locked drawings can be looked at from anywhere.
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    // Both ends are converted before the drag, so the expected shift cannot depend on the view
    // that the drag leaves behind.
    GR_Point2d const from = Normalised({50, 50});
    GR_Point2d const to = Normalised({90, 30});
    MousePress({50, 50});
    MouseMoveTo({70, 60});
    // The preview puts the view back at once: only the release pans for good.
    EXPECT_EQ(ViewParameters().GetViewOffset().x, 0.0);
    EXPECT_EQ(ViewParameters().GetViewOffset().y, 0.0);
    MouseMoveTo({90, 30});
    MouseRelease({90, 30});
    GR_Point2d const offset = ViewParameters().GetViewOffset();
    EXPECT_NEAR(offset.x, to.x - from.x, 1e-6);
    EXPECT_NEAR(offset.y, to.y - from.y, 1e-6);
    // Guards against a pass in which neither the expected nor the actual pan moved at all.
    EXPECT_NE(offset.x, 0.0);

    // Starts from the offset the first drag left. The comparison is exact, not within a tolerance:
    // a drag that ends on its starting pixel must add nothing, not even a rounding error.
    GR_Point2d const before = ViewParameters().GetViewOffset();
    MouseDrag({{20, 20}, {120, 80}, {20, 20}});
    EXPECT_EQ(ViewParameters().GetViewOffset().x, before.x);
    EXPECT_EQ(ViewParameters().GetViewOffset().y, before.y);
}

TEST_F(DT_CanvasToolTest, TheSpaceBarGrabsWithTheOpenHandAndTheHandClosesWhileDragging)
{
    keys.space = true;
    // Setting `space` alone tells the manager nothing; this call makes it look at the held keys
    // again and switch to the grabber.
    Manager().SetCurrentCursor(UT_Point(10, 10));
    ASSERT_NE(dynamic_cast<DT_CanvasMoveTool*>(Manager().GetDrawingTool()), nullptr);
    EXPECT_EQ(ShownCursor(), RM_CursorManager::HandOpen);
    EXPECT_EQ(Widget().cursor().hotSpot(),
              RM_CursorManager::Instance().GetCursor(RM_CursorManager::HandOpen)->hotSpot());
    MousePress({40, 40});
    EXPECT_EQ(ShownCursor(), RM_CursorManager::HandClosed);
    MouseMoveTo({60, 40});
    MouseRelease({60, 40});
    EXPECT_EQ(ShownCursor(), RM_CursorManager::HandOpen);
    EXPECT_NEAR(ViewParameters().GetViewOffset().x, Normalised({60, 40}).x - Normalised({40, 40}).x, 1e-6);
    // The grab is temporary: the tool to return to is still the brush, though the grabber handled
    // a whole drag.
    EXPECT_EQ(Manager().GetRememberedTool(), ToolEnum::Brush);
}

TEST_F(DT_CanvasToolTest, AQuarterTurnOfThePointerAboutTheCentreTurnsTheViewAQuarterAndTurnsAccumulate)
{
    Manager().SelectTool(ToolEnum::CanvasRotate);
    UT_Point const c = ViewportCentre();
    // From the right of the centre to above it (y grows downwards).
    MousePress({c.x + 40, c.y});
    // Relative to the centre the pointer goes from (40, 0) through (30, -30) to (0, -40), which is
    // 45 and then 90 degrees anticlockwise on screen, counted as positive.
    MouseMoveTo({c.x + 30, c.y - 30});
    EXPECT_EQ(Rotation(), 0.0); // previewed only
    MouseMoveTo({c.x, c.y - 40});
    MouseRelease({c.x, c.y - 40});
    EXPECT_NEAR(Rotation(), 90.0, 1e-4);
    // Four more quarter turns on top of the first: 90 + 4 * 90 = 450. The tolerance is wider here
    // because the rounding of five drags adds up.
    MouseDrag({{c.x + 40, c.y}, {c.x, c.y - 40}});
    MouseDrag({{c.x + 40, c.y}, {c.x, c.y - 40}});
    MouseDrag({{c.x + 40, c.y}, {c.x, c.y - 40}});
    MouseDrag({{c.x + 40, c.y}, {c.x, c.y - 40}});
    EXPECT_NEAR(Rotation(), 450.0, 1e-3); // not wrapped
    EXPECT_EQ(ShownCursor(), RM_CursorManager::Rotate);
}

// A pointer exactly on the centre has no direction from it, so there is no angle to measure at
// that end of the drag and the rotation must stay exactly 0.
TEST_F(DT_CanvasToolTest, ARotateDragStartingOrEndingOnTheCentreChangesNothing)
{
    Manager().SelectTool(ToolEnum::CanvasRotate);
    UT_Point const c = ViewportCentre();
    MouseDrag({{c.x, c.y}, {c.x + 30, c.y + 30}});
    MouseDrag({{c.x + 30, c.y + 30}, {c.x, c.y}});
    EXPECT_EQ(Rotation(), 0.0);
}

TEST_F(DT_CanvasToolTest, AZoomClickOfThreePixelsZoomsOneStepInKeepingThePointAndFourPixelsZoomToTheRectangle)
{
    Manager().SelectTool(ToolEnum::Zoom);
    // A copy taken before the drag and zoomed by direct call gives the expected result. The fixed
    // point is the release position (63, 43), not the press at (60, 40).
    VL_DrawingView expected = ViewParameters();
    expected.ZoomInWithFixedPoint(&Ops(), UT_Point(63, 43), 0);
    MouseDrag({{60, 40}, {63, 43}});
    EXPECT_EQ(ViewParameters().GetZoomStep(), 1);
    EXPECT_EQ(ViewParameters().GetViewOffset().x, expected.GetViewOffset().x);
    EXPECT_EQ(ViewParameters().GetViewOffset().y, expected.GetViewOffset().y);

    // Copied afresh, since the click has already moved the view to step 1. The drag runs up and to
    // the left, while the expected rectangle has its corners in order, so the tool has to sort
    // them.
    expected = ViewParameters();
    expected.ZoomToRect(&Ops(), UT_Rect(60, 40, 64, 44));
    MouseDrag({{64, 44}, {62, 42}, {60, 40}});
    EXPECT_EQ(ViewParameters().GetZoomStep(), expected.GetZoomStep());
    // A second click would have gone from step 1 to 2; another value shows that the drag was taken
    // as a rectangle.
    EXPECT_NE(ViewParameters().GetZoomStep(), 2);
    EXPECT_EQ(ViewParameters().GetViewOffset().x, expected.GetViewOffset().x);
    EXPECT_EQ(ViewParameters().GetViewOffset().y, expected.GetViewOffset().y);
}

TEST_F(DT_CanvasToolTest, TheZoomRubberBandShowsOnTheOverlayWhileDragging)
{
    Manager().SelectTool(ToolEnum::Zoom);
    MousePress({20, 20});
    MouseMoveTo({120, 80});
    DT_OverlayWindow* overlay = View().GetOverlayWindow();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetOverlay(), nullptr);
    // Grabbed while the button is still down. (70, 50) is the middle of the band from (20, 20) to
    // (120, 80) and must be painted; (150, 90) lies outside it and must stay transparent.
    QImage const shown = overlay->GetOverlay()->grab().toImage();
    EXPECT_GT(qAlpha(shown.pixel(70, 50)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(150, 90)), 0);
    EXPECT_EQ(ShownCursor(), RM_CursorManager::ZoomIn);
    MouseRelease({120, 80});
}

TEST_F(DT_CanvasToolTest, OptionClickZoomsOutAtOnceWithoutARubberBand)
{
    Manager().SelectTool(ToolEnum::Zoom);
    // The held state serves the cursor shown before the click; the modifier passed with each mouse
    // event serves the click itself.
    keys.held = Qt::AltModifier;
    Manager().SetCurrentCursor(UT_Point(10, 10));
    EXPECT_EQ(ShownCursor(), RM_CursorManager::ZoomOut);
    MousePress({50, 50}, Qt::AltModifier);
    // Already -1 on the press. The checks after the move and the release show that the rest of the
    // gesture adds no further step and opens no overlay.
    EXPECT_EQ(ViewParameters().GetZoomStep(), -1);
    MouseMoveTo({90, 90}, Qt::AltModifier);
    EXPECT_EQ(View().GetOverlayWindow(), nullptr);
    MouseRelease({90, 90}, Qt::AltModifier);
    EXPECT_EQ(ViewParameters().GetZoomStep(), -1);
}

TEST_F(DT_CanvasToolTest, ResetOperationPutsEachViewParameterBack)
{
    // Offset, rotation and zoom are all moved off their defaults first, so that each check below
    // would fail if its value were not reset.
    ViewParameters().SetViewOffset(0.5, 0.25);
    ViewParameters().SetRotation(30.0);
    ViewParameters().ZoomIn();
    for (ToolEnum tool : {ToolEnum::Grabber, ToolEnum::CanvasRotate, ToolEnum::Zoom})
        dynamic_cast<DT_CanvasTool&>(*Manager().GetTool(ToolTypeEnum::VectorToolType, tool)).ResetOperation();
    EXPECT_EQ(ViewParameters().GetViewOffset().x, 0.0);
    EXPECT_EQ(ViewParameters().GetViewOffset().y, 0.0);
    EXPECT_EQ(Rotation(), 0.0);
    EXPECT_EQ(ViewParameters().GetZoomStep(), 0);
}

TEST_F(DT_CanvasToolTest, TheRotateToolDrawsItsIndicatorWithTheView)
{
    Manager().SelectTool(ToolEnum::CanvasRotate);
    // More than a full turn, which a view can hold because rotation is not wrapped.
    ViewParameters().SetRotation(400.0);
    // Drawing through the view's canvas list, as a paint does; the indicator must not upset the builder's stack.
    EXPECT_NO_THROW(Manager().Draw(Ops()));
}
