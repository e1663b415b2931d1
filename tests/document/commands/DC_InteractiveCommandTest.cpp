/*
 * Drives the interactive select, scale, rotate and transform commands as a drag would and checks
 * the undo history they leave. A typical test makes a level current with Select, takes a snapshot,
 * calls Initialize, makes live changes that already edit the document, and calls Finalize to file
 * the step; Undo must then restore the snapshot. The fixture joins a fake camera view, a drawing
 * context and a recording canvas, so drawing tests read back shapes and picking tests look up
 * objects by index colour. The fixture's peg starts at scene frame 3, so its functions are read at
 * the scene frame minus 3.
 */
#include "document/commands/ScenePlanningCommandSupport.h"

#include "document/commands/DC_InteractiveRotateCommand.h"
#include "document/commands/DC_InteractiveScaleCommand.h"
#include "document/commands/DC_InteractiveSelectCommand.h"
#include "document/commands/DC_InteractiveTransformCommand.h"
#include "document/commands/SP_ToolContext.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/PlanningTestSupport.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_CanvasObjBuilder.h"
#include "graphics/context/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tool context a drawing tool would lend: the project's history and a camera view's drawing context.
class FakeToolContext : public SP_ToolContext
{
public:
    FakeToolContext(CAnimationSetObj* project, CGraphicOps* ops) : m_project(project), m_ops(ops) {}
    CAnimationSetObj* GetAnimationSet() const override { return m_project; }
    UT_UndoRedoManager& GetUndoRedoManager() const override { return *m_project->GetUndoRedoManager(); }
    CGraphicOps* GetGraphicOps() const override { return m_ops; }
    int GetMode() const override { return 0; }

private:
    CAnimationSetObj* m_project;
    CGraphicOps* m_ops;
};

// Modifier keys the test holds down for the life of the object.
class HeldKeys : public PL_KeyboardStateProvider
{
public:
    explicit HeldKeys(Qt::KeyboardModifiers modifiers)
        : m_modifiers(modifiers), m_installed(PL_Keyboard::StateProviderHook(), this)
    {
    }
    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_modifiers; }
    // Reports plain keys as up, whatever the code; tests with this provider can vary the modifiers
    // alone.
    bool IsKeyHeld(uint16_t) const override { return false; }

private:
    Qt::KeyboardModifiers m_modifiers;
    // Declared last so that it is built after m_modifiers and destroyed before it: while the hook
    // points at this object, the modifiers it reports are valid.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride m_installed;
};

// Shared setup for the command tests. m_ops holds plain pointers to m_view and m_canvas, which the
// fixture owns, and m_context lends m_ops and the project to Finalize. GoogleTest builds a new
// fixture for each test, so a test may change the view or the mode without putting it back.
class DC_InteractiveTest : public ScenePlanningCommandTest
{
protected:
    static constexpr int kWindow = 100;

    void SetUp() override
    {
        ScenePlanningCommandTest::SetUp();
        m_ops.SetWindowCoord(UT_Rect(0, 0, kWindow, kWindow));
        // Makes one world unit one pixel: the factor 2 / 100 maps world x and y from -50..50 onto
        // -1..1, which spans the 100 pixel window. So a 50 pixel arm is 50 world units long, which
        // the rotation tests rely on. Depth is squeezed by 1e-6 so that ordinary z values stay
        // close to 0.
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(2.0f / kWindow, 2.0f / kWindow, 1e-6f)));
        m_ops.SetView(&m_view);
        m_ops.SetVisualCanvas(&m_canvas);
        m_context = std::make_unique<FakeToolContext>(m_project.get(), &m_ops);
    }
    void TearDown() override
    {
        // m_canvas is declared after m_ops and is therefore destroyed before it. Detaching it here
        // keeps m_ops from holding a pointer to a canvas that is gone.
        m_ops.SetVisualCanvas(nullptr);
        ScenePlanningCommandTest::TearDown();
    }

    // Makes the level current at the frame, as the tools find it. The drawing is exposed on frames 0 to 9.
    void Select(AS_DopeSheetLevelObj* level, int frame)
    {
        m_drawing->SetCellDrawingId(1, 0, 10);
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
        // A failed ASSERT returns from this helper alone; the calling test goes on, and its later
        // failures may just follow from this one.
        ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), level);
    }
    UT_String Label(const char* key) { return UT_LoadString(UT_String(key), "SceneCmd_Strings"); }
    // Expects the count to be exactly 1 since the history was last empty. Tests that loop over
    // cases must therefore call ClearAll at the start of each pass, or the steps of earlier passes
    // would be counted too.
    void ExpectOneStep(const char* label)
    {
        EXPECT_EQ(History().GetUndoCount(), 1u);
        EXPECT_EQ(History().GetUndoLabel(), Label(label));
    }

    FakeView m_view{VL_View::CameraView};
    CGraphicOps m_ops{nullptr};
    RecordingCanvas m_canvas;
    std::unique_ptr<FakeToolContext> m_context;
};

// Compares component by component with a tolerance of 1e-4, for points that come out of curve
// evaluation or matrix arithmetic, where exact equality would fail on rounding.
bool Near(const C3DPoint& a, const C3DPoint& b)
{
    return std::fabs(a.GetX() - b.GetX()) < 1e-4 && std::fabs(a.GetY() - b.GetY()) < 1e-4 &&
           std::fabs(a.GetZ() - b.GetZ()) < 1e-4;
}

// Base ---------------------------------------------------------------------------------------------------------------

TEST_F(DC_InteractiveTest, WithoutACurrentLevelTheMatricesAreIdentityAndExecuteHasNothingToUndo)
{
    AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
    // The command is used without Initialize, so the matrices and Execute must cope with having no
    // level at all. Execute returns a null pointer here, not an empty inverse.
    DC_InteractiveSelectElementCommand select(nullptr);
    EXPECT_EQ(select.GetParentMatrix(), VS_Matrix());
    EXPECT_EQ(select.GetInverseParentMatrix(), VS_Matrix());
    EXPECT_EQ(select.Execute(), nullptr);
    DC_InteractiveTransformCommand transform;
    EXPECT_EQ(transform.Execute(), nullptr);
}

TEST_F(DC_InteractiveTest, TheDefaultColourIsBlackOrThePickColourAndNothingWithoutAPickingTransform)
{
    // The colour a line drawn right after SetDefaultColor comes out in.
    auto lineColour = [&] {
        DC_InteractiveCommand::SetDefaultColor(&m_canvas, m_ops);
        m_canvas.BeginPolyline();
        m_canvas.AddVertice(VS_Vector(0, 0, 0));
        m_canvas.AddVertice(VS_Vector(1, 0, 0));
        m_canvas.EndObject();
        return m_canvas.m_drawn.back().color;
    };
    // An unusual colour set beforehand lets the first check tell two outcomes apart: in picking
    // mode without a picking transform, SetDefaultColor must leave (1, 2, 3, 4) in force and not
    // fall back to black.
    const VS_RGBA earlier(1, 2, 3, 4);
    DC_InteractiveCommand::SetColor(&m_canvas, earlier);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    EXPECT_EQ(lineColour(), earlier);

    GR_PickingColorTransform picking;
    m_ops.SetColorTransform(&picking);
    // Objects are numbered from 1, so the first one opened draws in index colour 1. The returned
    // context is kept because EndPickableObj needs it to close the object.
    const GR_PickingColorTransform::Context outer = picking.BeginPickableObj(new SP_PickableObject());
    EXPECT_EQ(lineColour(), GR_PickingColorTransform::IndexColor(1));
    picking.EndPickableObj(outer);
    // The transform is a local while m_ops belongs to the fixture and outlives it, so it has to be
    // detached before the test ends. It also lets the last check run as an ordinary drawing pass,
    // which gives opaque black.
    m_ops.SetColorTransform(nullptr);

    m_ops.SetPickingMode(0);
    EXPECT_EQ(lineColour(), VS_RGBA(0, 0, 0, 255));
}

// Selection and moving -----------------------------------------------------------------------------------------------

TEST_F(DC_InteractiveTest, MovingAnElementIsOneStepThatRestoresPositionAndGhost)
{
    Select(m_drawing, 4);
    const auto before = StateOfElement();
    DC_InteractiveSelectElementCommand select(nullptr);
    select.Initialize(m_project.get(), m_drawing);
    EXPECT_TRUE(select.IsActive());
    select.ChangePosition(C3DPoint(1, 2, 0));
    // Positions are absolute, not increments: after (1, 2, 0) and then (5, 6, 7) the offset is (5,
    // 6, 7) and not (6, 8, 7). Both live changes still end up in the single step filed by
    // Finalize.
    select.ChangePosition(C3DPoint(5, 6, 7));
    EXPECT_EQ(m_drawing->GetOffset(), C3DPoint(5, 6, 7));
    EXPECT_EQ(m_recorder.kinds.back(), AS_DopeSheetUpdateData::kElementPlacementUpdated);
    select.Finalize(*m_context);

    EXPECT_FALSE(select.IsActive());
    ExpectOneStep("IDS_SC_MOVE_DRAWING");
    EXPECT_EQ(m_drawing->GetOffset(), C3DPoint(5, 6, 7));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfElement(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(m_drawing->GetOffset(), C3DPoint(5, 6, 7));
}

TEST_F(DC_InteractiveTest, AClickWithoutADragMakesNoStep)
{
    Select(m_peg, 4);
    DC_InteractiveSelectElementCommand element(nullptr);
    element.Initialize(m_project.get(), m_drawing);
    element.Finalize(*m_context);
    DC_InteractiveSelectPegCommand peg(nullptr, false, nullptr);
    peg.Initialize(m_project.get(), m_peg);
    peg.Finalize(*m_context);
    DC_InteractiveSelectCameraCommand camera(nullptr);
    camera.Initialize(m_project.get(), m_camera);
    camera.Finalize(*m_context);
    // One check covers the three commands above. The history is not cleared between them, so a
    // step filed by whichever of them would still be there.
    EXPECT_TRUE(History().IsUndoListEmpty());
}

TEST_F(DC_InteractiveTest, MovingAPegSetsItsOffsetsAsOneStep)
{
    Select(m_peg, 4);
    const auto before = StateOfPeg();
    DC_InteractiveSelectPegCommand select(nullptr, false, nullptr);
    select.Initialize(m_project.get(), m_peg);
    select.ChangePosition(C3DPoint(3, 4, 5));
    select.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_PEG");
    // The point's x, y and z go to the peg's east-west, north-south and front-back offsets, in
    // that order. Three different values make a swapped pair show up.
    EXPECT_DOUBLE_EQ(m_peg->GetAttributes().offsetEW, 3);
    EXPECT_DOUBLE_EQ(m_peg->GetAttributes().offsetNS, 4);
    EXPECT_DOUBLE_EQ(m_peg->GetAttributes().offsetFB, 5);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
}

// With the move-element key a ghost drag moves the element; that move alone is the step, so undoing it puts the
// element back instead of leaving it moved behind an empty ghost step.
TEST_F(DC_InteractiveTest, OptionDragWithAGhostElementMovesTheElementAsExactlyOneStep)
{
    Select(m_peg, 4);
    m_drawing->SetOffset(C3DPoint(1, 1, 0));
    // A known ghost position, so that the check after Finalize can show that the drag moved the
    // element and left its fourth point at zero.
    m_drawing->SetFourthPoint(C3DPoint(0, 0, 0));
    const auto before = StateOfElement();
    // Must stay alive while the key is queried: both calls to IsMoveElementKeyHeld below read the
    // modifiers from it. The answer is passed to the constructor as a plain flag.
    HeldKeys option(Qt::AltModifier);
    ASSERT_TRUE(DC_InteractiveSelectPegCommand::IsMoveElementKeyHeld());

    DC_InteractiveSelectPegCommand select(nullptr, DC_InteractiveSelectPegCommand::IsMoveElementKeyHeld(), m_drawing);
    select.Initialize(m_project.get(), m_peg);
    select.ChangePosition(C3DPoint(10, 20, 0));
    select.ChangePosition(C3DPoint(12, 22, 0));
    const C3DPoint moved = m_drawing->GetOffset();
    // The exact landing place is not predicted here, just that the offset left (1, 1, 0). The
    // value reached live is then what Finalize has to keep.
    EXPECT_NE(moved, C3DPoint(1, 1, 0));
    select.Finalize(*m_context);

    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(m_drawing->GetOffset(), moved);
    EXPECT_EQ(m_drawing->GetFourthPoint(), C3DPoint(0, 0, 0));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfElement(), before);
    // One Undo must empty the list. A second, empty ghost step would still be there and would cost
    // the user an extra Undo.
    EXPECT_TRUE(History().IsUndoListEmpty());
}

TEST_F(DC_InteractiveTest, GhostDragWithoutOptionMovesTheGhostAsOneStep)
{
    Select(m_peg, 4);
    const auto before = StateOfElement();
    DC_InteractiveSelectPegCommand select(nullptr, false, m_drawing);
    select.Initialize(m_project.get(), m_peg);
    select.ChangePosition(C3DPoint(0, 0, 0));
    // Reads the ghost after the live move, so the check below asks whether Finalize keeps the
    // position that the drag had reached, whatever that position is.
    const C3DPoint ghost = m_drawing->GetFourthPoint();
    select.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_PEG_GHOST");
    EXPECT_EQ(m_drawing->GetFourthPoint(), ghost);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfElement(), before);
}

TEST_F(DC_InteractiveTest, MovingACameraIsOneStep)
{
    Select(m_camera, 4);
    const auto before = StateOfCamera();
    DC_InteractiveSelectCameraCommand select(nullptr);
    // The selected handle decides what the drag may do. With -1 the camera can move front to back,
    // so the z of 3 reaches its offset; with handle 0, as in the zoom test below, CanMoveFB is
    // false.
    select.SetSelectedHandle(-1);
    EXPECT_TRUE(select.CanMoveFB());
    select.Initialize(m_project.get(), m_camera);
    select.ChangePosition(C3DPoint(1, 2, 3));
    EXPECT_EQ(m_recorder.kinds.back(), AS_DopeSheetUpdateData::kCameraUpdated);
    select.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_CAMERA");
    EXPECT_DOUBLE_EQ(m_camera->GetOffsetEW(), 1);
    EXPECT_DOUBLE_EQ(m_camera->GetOffsetNS(), 2);
    EXPECT_DOUBLE_EQ(m_camera->GetOffsetFB(), 3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfCamera(), before);
}

TEST_F(DC_InteractiveTest, ZoomingAConstantFieldOfViewClampsItAndIsOneStep)
{
    Select(m_camera, 4);
    m_camera->SetConstantFOV(true);
    m_camera->SetFOVValue(40);
    const auto before = StateOfCamera();
    DC_InteractiveSelectCameraCommand select(nullptr);
    select.SetSelectedHandle(0);
    EXPECT_FALSE(select.CanMoveFB());
    select.Initialize(m_project.get(), m_camera);
    // The field of view is held between 10 and 150 while dragging: 500 becomes 150 and 1 becomes
    // 10. The starting value of 40 lies inside that range, so both limits show as changes, and the
    // filed step carries the clamped 10.
    select.ChangeFOV(500);
    EXPECT_DOUBLE_EQ(m_camera->GetFOVValue(), 150);
    select.ChangeFOV(1);
    EXPECT_DOUBLE_EQ(m_camera->GetFOVValue(), 10);
    EXPECT_EQ(m_recorder.kinds.back(), DC_InteractiveCommand::s_cameraFOVKind);
    select.Finalize(*m_context);

    ExpectOneStep("IDS_SC_ZOOM_CAMERA");
    EXPECT_DOUBLE_EQ(m_camera->GetFOVValue(), 10);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfCamera(), before);
}

TEST_F(DC_InteractiveTest, MovingAPathPointAddsAKeyWhereThereIsNoneAndMovesAKeyWhereThereIsOne)
{
    struct Case
    {
        int frame;
        const char* label;
        std::size_t keysAfter;
    };
    // Counted once, before the loop. This holds for both passes because each one undoes its edit
    // and checks that the peg is back to its earlier state.
    const std::size_t keys = Functions().motionPath.Get()->GetPointList().size();
    // Peg frames start at 3: scene frame 3 holds the path's first key, scene frame 5 has none.
    for (const Case& c : {Case{3, "IDS_SC_MOVE_POINT", keys}, Case{5, "IDS_SC_ADD_POINT", keys + 1}}) {
        SCOPED_TRACE(c.frame);
        // Needed for the count of 1 in ExpectOneStep, and it drops the step that the previous pass
        // undid and left open to redo.
        History().ClearAll();
        Select(m_peg, c.frame);
        const auto before = StateOfPeg();
        DC_InteractiveSelectSplinePointCommand select(nullptr, -1);
        select.Initialize(m_project.get(), m_peg);
        select.ChangePosition(C3DPoint(30, 40, 0));
        select.ChangePosition(C3DPoint(31, 41, 0));
        select.Finalize(*m_context);

        ExpectOneStep(c.label);
        C3DFunction* path = Functions().motionPath.Get();
        EXPECT_EQ(path->GetPointList().size(), c.keysAfter);
        EXPECT_TRUE(Near(path->ValueAt(c.frame - 3, false), C3DPoint(31, 41, 0)));
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
    }
}

TEST_F(DC_InteractiveTest, APathPointDragThatEndsWhereItStartedMakesNoStep)
{
    Select(m_peg, 3);
    const auto before = StateOfPeg();
    // A copy of the point, not a reference to the key, so it keeps the first position while the
    // drag changes the path.
    const C3DPoint start = *Functions().motionPath.Get()->GetPointList().front();
    DC_InteractiveSelectSplinePointCommand select(nullptr, -1);
    select.Initialize(m_project.get(), m_peg);
    select.ChangePosition(C3DPoint(30, 40, 0));
    // The drag really leaves the start before it comes back, so having been moved is not enough to
    // earn a step. Finalize has to judge by where the point ended, and the path must be as it was.
    select.ChangePosition(start);
    select.Finalize(*m_context);
    EXPECT_TRUE(History().IsUndoListEmpty());
    EXPECT_EQ(StateOfPeg(), before);
}

TEST_F(DC_InteractiveTest, DraggingAChildMovesThePegsPathPointAsOneStep)
{
    AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
    // Hangs the drawing below the peg, child index first and parent index second. The command
    // finds its way from the dragged child to the current peg by this link; without it the drag
    // would do nothing, as the next test shows for an unrelated level.
    ASSERT_TRUE(order->ChangeParent(order->GetIdxFromLevelId(m_drawingId), order->GetIdxFromLevelId(m_pegId)));
    m_drawing->SetOffset(C3DPoint(1, 1, 0));
    Select(m_peg, 3);
    const auto before = StateOfPeg();
    const auto element = StateOfElement();
    // Scene frame 3 is frame 0 of the peg's path, where a key already exists. That is why the step
    // is expected to be a moved point and not an added one.
    const C3DPoint start = Functions().motionPath.Get()->ValueAt(0, false);

    DC_InteractiveSelectSplinePointByChildCommand select(nullptr);
    select.Initialize(m_project.get(), m_drawing);
    select.ChangePosition(C3DPoint(3, 1, 0));
    select.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_POINT");
    // The drawing is what the user drags, yet its own state must not change. The motion from (1,
    // 1, 0) to (3, 1, 0) goes into the peg's path point, and the child follows through its parent.
    EXPECT_EQ(StateOfElement(), element);
    EXPECT_FALSE(Near(Functions().motionPath.Get()->ValueAt(0, false), start));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
}

TEST_F(DC_InteractiveTest, DraggingALevelThatIsNotBelowTheCurrentPegDoesNothing)
{
    Select(m_peg, 3);
    const auto before = StateOfPeg();
    DC_InteractiveSelectSplinePointByChildCommand select(nullptr);
    // The camera stands for a level that does not hang from the current peg. Initialize,
    // ChangePosition and Finalize are still called in the usual order, and each has to accept this
    // without touching the peg or the history.
    select.Initialize(m_project.get(), m_camera);
    select.ChangePosition(C3DPoint(3, 1, 0));
    select.Finalize(*m_context);
    EXPECT_TRUE(History().IsUndoListEmpty());
    EXPECT_EQ(StateOfPeg(), before);
}

// Scaling ------------------------------------------------------------------------------------------------------------

TEST_F(DC_InteractiveTest, ScalingAnElementAndBackMakesNoStep)
{
    Select(m_drawing, 4);
    DC_InteractiveScaleElementCommand scale(nullptr, m_drawing);
    scale.SetSelectedHandle(DC_InteractiveScaleCommand::s_verticalHandle);
    scale.Initialize(m_project.get(), m_drawing);
    // The arguments are the vertical scale, the horizontal scale and the scene frame. Scales are
    // absolute, so the later call with 1 and 1 brings the element back to its start, and Finalize
    // finds nothing to file.
    scale.Scale(3, 1, 4);
    EXPECT_DOUBLE_EQ(m_drawing->GetScaleNS(), 3);
    scale.Scale(1, 1, 4);
    scale.Finalize(*m_context);
    EXPECT_TRUE(History().IsUndoListEmpty());
}

TEST_F(DC_InteractiveTest, ScalingAnElementByEachHandleIsOneStep)
{
    struct Case
    {
        int handle;
        double vertical;
        double horizontal;
    };
    // The vertical handle files the vertical scale only, the horizontal one the horizontal scale only.
    for (const Case& c : {Case{0, 2, 1}, Case{1, 1, 3}, Case{2, 2, 3}}) {
        SCOPED_TRACE(c.handle);
        History().ClearAll();
        Select(m_drawing, 4);
        const auto before = StateOfElement();
        DC_InteractiveScaleElementCommand scale(nullptr, m_drawing);
        scale.SetSelectedHandle(c.handle);
        scale.Initialize(m_project.get(), m_drawing);
        // Both scales are offered in each pass, 2 vertical and 3 horizontal, and the selected
        // handle filters them. Handle 0 leaves the east-west scale at 1, handle 1 leaves the
        // north-south scale at 1, and handle 2 takes both.
        scale.Scale(2, 3, 4);
        scale.Finalize(*m_context);

        EXPECT_EQ(History().GetUndoCount(), 1u);
        EXPECT_DOUBLE_EQ(m_drawing->GetScaleNS(), c.vertical);
        EXPECT_DOUBLE_EQ(m_drawing->GetScaleEW(), c.horizontal);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfElement(), before);
    }
}

TEST_F(DC_InteractiveTest, MovingAnElementsScalingPivotIsOneStep)
{
    Select(m_drawing, 4);
    const auto before = StateOfElement();
    DC_InteractiveScaleElementCommand scale(nullptr, m_drawing);
    scale.SetSelectedHandle(DC_InteractiveScaleCommand::s_pivotHandle);
    scale.Initialize(m_project.get(), m_drawing);
    // The pivot of an element's scaling lies in its plane: the z of 9 is dropped and the stored
    // point is (4, 5, 0).
    scale.MovePivot(VS_Vector(4, 5, 9), 4);
    scale.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_SCALING_PIVOT");
    EXPECT_EQ(m_drawing->GetScalePivot(), C3DPoint(4, 5, 0));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfElement(), before);
}

TEST_F(DC_InteractiveTest, APegScaleDragIsOneStepThatRestoresBothScales)
{
    Select(m_peg, 7);
    const auto before = StateOfPeg();
    DC_InteractiveScalePegCommand scale(nullptr, m_peg);
    scale.SetSelectedHandle(DC_InteractiveScaleCommand::s_proportionalHandle);
    scale.Initialize(m_project.get(), m_peg);
    scale.Scale(4, 5, 7);
    // A second live scale replaces the first and does not multiply it: the result is 6 and 7, not
    // 24 and 35. The values are read at 4 because scene frame 7 is the peg's frame 4.
    scale.Scale(6, 7, 7);
    EXPECT_DOUBLE_EQ(Functions().scaleNS.Get()->ValueAt(4), 6);
    EXPECT_DOUBLE_EQ(Functions().scaleEW.Get()->ValueAt(4), 7);
    scale.Finalize(*m_context);

    ExpectOneStep("IDS_SC_SCALE_PEG");
    EXPECT_DOUBLE_EQ(Functions().scaleNS.Get()->ValueAt(4), 6);
    EXPECT_DOUBLE_EQ(Functions().scaleEW.Get()->ValueAt(4), 7);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
}

TEST_F(DC_InteractiveTest, MovingAPegsPivotShiftsTheWholePathWithoutShiftAndKeysOneFrameWithIt)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        History().ClearAll();
        Select(m_peg, 7);
        // Built inside the loop so that the override ends with its pass. It has to be in place
        // before MovePivot runs, since Shift chooses between moving the whole pivot path and
        // keying one frame.
        HeldKeys keys(shift ? Qt::ShiftModifier : Qt::NoModifier);
        const auto before = StateOfPeg();
        const std::size_t count = Functions().pivotPath.Get()->GetPointList().size();
        DC_InteractiveScalePegCommand scale(nullptr, m_peg);
        scale.SetSelectedHandle(DC_InteractiveScaleCommand::s_pivotHandle);
        scale.Initialize(m_project.get(), m_peg);
        scale.MovePivot(VS_Vector(6, 2, 0), 7);
        scale.Finalize(*m_context);

        ExpectOneStep("IDS_SC_MOVE_PIVOT_POINT");
        C3DFunction* path = Functions().pivotPath.Get();
        // Without Shift the keys are moved and their number stays the same. With Shift one key is
        // added at peg frame 4, that is scene frame 7, and it holds the new pivot (6, 2, 0).
        EXPECT_EQ(path->GetPointList().size(), shift ? count + 1 : count);
        if (shift) {
            EXPECT_TRUE(Near(path->ValueAt(4, false), C3DPoint(6, 2, 0)));
        } else { // the first key moved with the rest
            EXPECT_NE(C3DPoint(*path->GetPointList().front()), C3DPoint(1, 1, 0));
        }
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(StateOfPeg(), before);
    }
}

TEST_F(DC_InteractiveTest, ScalingAPegOutsideItsScaleKeysChangesNothing)
{
    // The east-west scale function spans the peg's frames; a frame beyond them leaves it as it was.
    Select(m_peg, 40);
    // Comparing the stored form of the function catches a key added or changed anywhere in it.
    // Reading the value at one frame could miss that.
    const auto ew = StoredBytes(*Functions().scaleEW.Get());
    DC_InteractiveScalePegCommand scale(nullptr, m_peg);
    scale.SetSelectedHandle(DC_InteractiveScaleCommand::s_horizontalHandle);
    scale.Initialize(m_project.get(), m_peg);
    scale.Scale(9, 9, 40);
    EXPECT_EQ(StoredBytes(*Functions().scaleEW.Get()), ew);
    scale.Finalize(*m_context);
}

// Rotation -----------------------------------------------------------------------------------------------------------

TEST_F(DC_InteractiveTest, SnappedIncrementsGoToTheNearestFifteenDegrees)
{
    struct Case
    {
        double degrees;
        double snapped;
    };
    const VS_Vector pivot;
    const VS_Vector handle(1, 0, 0);
    // The snapped angle is the nearest multiple of 15: 22 / 15 is 1.47 and gives 15, 23 / 15 is
    // 1.53 and gives 30, and 7 / 15 is 0.47 and gives 0. The case of -22 checks that negative
    // angles round towards the nearest step as well.
    for (const Case& c : {Case{22, 15}, Case{23, 30}, Case{-22, -15}, Case{7, 0}}) {
        SCOPED_TRACE(c.degrees);
        // The increment runs from the pointer to the handle: a pointer at -angle gives +angle.
        const double r = -c.degrees * std::numbers::pi / 180.0;
        const VS_Vector pointer(static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r)), 0);
        EXPECT_NEAR(DC_InteractiveRotateCommand::AngleTowards(pointer, pivot, handle, false), c.degrees, 1e-4);
        EXPECT_NEAR(DC_InteractiveRotateCommand::AngleTowards(pointer, pivot, handle, true), c.snapped, 1e-4);
    }
}

// Opens the cue drawing to the test.
struct CueDrawer : DC_InteractiveRotateCommand
{
    using DC_InteractiveRotateCommand::DrawRotationCue;
};

TEST_F(DC_InteractiveTest, TheRotationCueGrowsWithTheAngle)
{
    struct Case
    {
        double angle;
        std::size_t arcVertices; // 0: no arc
        bool arrow;
    };
    // One arc segment per two degrees; a full circle from 360 degrees on.
    const Case cases[] = {{2.9, 0, false}, {3, 2, false},   {12, 7, false},
                          {13, 7, true},   {-40, 21, true}, {360, 129, true}};
    const VS_Vector pivot(0, 0, 0), reference(40, 0, 0), handle(0, 40, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // The canvas keeps what was drawn before, so it is emptied for the counts below to
        // describe a single angle.
        m_canvas.Clear();
        CueDrawer::DrawRotationCue(m_ops, &m_canvas, pivot, reference, handle, c.angle);
        const auto arcs = m_canvas.OfKind(VS_CanvasCode::Polyline);
        EXPECT_EQ(arcs.empty() ? 0u : arcs.front().points.size(), c.arcVertices);
        EXPECT_EQ(m_canvas.OfKind(VS_CanvasCode::TriangleStrip).size(), c.arrow ? 1u : 0u);
        for (const auto& arc : arcs)
            for (const VS_Vector& v : arc.points)
                EXPECT_NEAR(v.Magnitude(), 20, 1e-3); // half the reference arm
    }
}

TEST_F(DC_InteractiveTest, AShortElementArmIsDrawnFiftyPixelsLongWithItsHandleThere)
{
    Select(m_drawing, 4);
    // With the pivot on the element's origin the arm has length zero and no direction of its own,
    // which is the extreme case of an arm too short to grab.
    m_drawing->SetRotationPivot(C3DPoint(0, 0, 0));
    DC_InteractiveRotateElementCommand rotate(nullptr);
    // Draw also works out the pivot and handle positions, so the getters below are read after it.
    rotate.Draw(m_ops, true);

    // Pivot and origin coincide: the arm runs 50 pixels (50 world units at zoom 1) along x.
    EXPECT_NEAR(rotate.GetPivotPosition().x, 0, 1e-4);
    EXPECT_NEAR(rotate.GetHandlePosition().x, 50, 1e-3);
    EXPECT_NEAR(rotate.GetHandlePosition().y, 0, 1e-3);
    const auto lines = m_canvas.OfKind(VS_CanvasCode::Polyline);
    ASSERT_FALSE(lines.empty());
    // The arm in black from the pivot to the handle, and the circle in dark green for a stretched arm.
    EXPECT_EQ(lines.front().color, Rgb(0x000000));
    ASSERT_EQ(lines.front().points.size(), 2u);
    EXPECT_NEAR(lines.front().points[1].x, 50, 1e-3);
    // The circle is recognised by its colour together with having more than 8 points, so that a
    // short outline in the same dark green does not pass for it.
    bool darkCircle = false;
    for (const auto& line : lines)
        darkCircle = darkCircle || (line.color == Rgb(0x004000) && line.points.size() > 8);
    EXPECT_TRUE(darkCircle);
}

TEST_F(DC_InteractiveTest, InAPickingPassEachHandleIsAnObjectNamingItsNumber)
{
    Select(m_drawing, 4);
    GR_PickingColorTransform picking;
    // The transform has to be attached before Draw, because the handles register themselves with
    // it as they are drawn. It is a local, so it is detached again right after the pass.
    m_ops.SetColorTransform(&picking);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    DC_InteractiveRotateElementCommand rotate(nullptr);
    rotate.SetPickingPass(true);
    rotate.Draw(m_ops, true);
    m_ops.SetColorTransform(nullptr);

    // The rotation handle's square is drawn first, then the pivot marker.
    ASSERT_EQ(picking.GetObjectCount(), 2u);
    // The cast gives null if the object under that index colour is of another pickable type. The
    // ASSERT lines below stop the test before such a pointer is used.
    auto* handle = dynamic_cast<SP_PickableHandle*>(picking.At(GR_PickingColorTransform::IndexColor(1)));
    auto* pivot = dynamic_cast<SP_PickableHandle*>(picking.At(GR_PickingColorTransform::IndexColor(2)));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(handle->GetHandle(), DC_InteractiveRotateCommand::s_rotationHandle);
    EXPECT_EQ(pivot->GetHandle(), DC_InteractiveRotateCommand::s_pivotHandle);
}

TEST_F(DC_InteractiveTest, APegsChildrenGetArmsAndNumberedHandlesWhenArmsAreShown)
{
    // The drawing hangs from the peg, 20 units east of it.
    AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
    const int pegEntry = order->GetIdxFromLevelId(m_pegId);
    ASSERT_GE(pegEntry, 0);
    ASSERT_TRUE(order->ChangeParent(order->GetIdxFromLevelId(m_drawingId), pegEntry));
    // The indexes are looked up again and pegEntry is not reused, because changing a parent may
    // reorder the list that they point into.
    ASSERT_EQ(order->GetParentIdx(order->GetIdxFromLevelId(m_drawingId)), order->GetIdxFromLevelId(m_pegId));
    m_drawing->SetOffset(C3DPoint(20, 0, 0));
    Select(m_peg, 7);
    SPO_SettingsMgr settings(m_project.get());
    settings.SetShowElementArms(true);

    GR_PickingColorTransform picking;
    m_ops.SetColorTransform(&picking);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    DC_InteractiveRotatePegCommand rotate(&settings);
    rotate.SetPickingPass(true);
    rotate.Draw(m_ops, true);
    m_ops.SetColorTransform(nullptr);

    std::vector<int> handles;
    // Index colours run from 1 up to and including the object count, in drawing order. Objects
    // that are not handles are passed over. The expected list therefore fixes the order as well as
    // the numbers: handles 2 and 3 are registered before 0 and 1.
    for (unsigned i = 1; i <= picking.GetObjectCount(); ++i)
        if (auto* h = dynamic_cast<SP_PickableHandle*>(picking.At(GR_PickingColorTransform::IndexColor(i))))
            handles.push_back(h->GetHandle());
    EXPECT_EQ(handles, (std::vector<int>{2, 3, 0, 1}));

    // Grabbing the child's square measures depth at the child.
    rotate.SetSelectedHandle(3);
    EXPECT_EQ(rotate.GetPivotWorldCoordinates(m_ops).z, rotate.GetPivotPosition().z);
    settings.SetShowElementArms(false);
    // Draws once more with the arms hidden. Handle 3 then has no child arm behind it, and
    // selecting it must give the peg's own pivot and not a child left over from the earlier
    // drawing.
    rotate.Draw(m_ops, true);
    rotate.SetSelectedHandle(3);
    EXPECT_EQ(rotate.GetPivotWorldCoordinates(m_ops).x, rotate.GetPivotPosition().x);
}

TEST_F(DC_InteractiveTest, NothingIsDrawnOutsideTheCameraView)
{
    Select(m_drawing, 4);
    // The level is selected and could be drawn; the view type alone has to stop it. An empty
    // canvas shows that no handle, arm or circle got through.
    m_view.m_type = VL_View::TopView;
    DC_InteractiveRotateElementCommand rotate(nullptr);
    rotate.Draw(m_ops, true);
    EXPECT_TRUE(m_canvas.m_drawn.empty());
}

TEST_F(DC_InteractiveTest, RotatingAnElementIsOneStepAndStaysWithinATurn)
{
    Select(m_drawing, 4);
    const auto before = StateOfElement();
    DC_InteractiveRotateElementCommand rotate(nullptr);
    // Placing the handle comes before dragging it, since MoveHandle measures the angle against the
    // drawn handle. Nothing is redrawn in the loop below, so the handle stays on +x and the same
    // pointer adds another 90 in each call: 5 x 90 = 450, less one turn, is 90.
    rotate.Draw(m_ops, true);
    rotate.SetSelectedHandle(DC_InteractiveRotateCommand::s_rotationHandle);
    rotate.Initialize(m_project.get(), m_drawing);
    // Pointer a quarter turn clockwise of the handle (which lies along +x): +90 each step, five steps.
    for (int i = 0; i < 5; ++i)
        rotate.MoveHandle(m_ops, VS_Vector(0, -50, 0), false);
    EXPECT_NEAR(m_drawing->GetRotation(), 90, 1e-3); // 450 kept within a turn
    rotate.Finalize(*m_context);

    ExpectOneStep("IDS_SC_ROTATE_DRAWING");
    EXPECT_NEAR(m_drawing->GetRotation(), 90, 1e-3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfElement(), before);
}

TEST_F(DC_InteractiveTest, DraggingAnElementsPivotIsOneStep)
{
    Select(m_drawing, 4);
    const auto before = StateOfElement();
    DC_InteractiveRotateElementCommand rotate(nullptr);
    rotate.Draw(m_ops, true);
    rotate.SetSelectedHandle(DC_InteractiveRotateCommand::s_pivotHandle);
    rotate.Initialize(m_project.get(), m_drawing);
    // With the pivot handle selected the pointer is taken as the new pivot itself. As the view has
    // one world unit per pixel and no offset, (7, 8) is stored as it is, within rounding.
    rotate.MoveHandle(m_ops, VS_Vector(7, 8, 0), false);
    rotate.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_ROTATION_PIVOT");
    EXPECT_NEAR(m_drawing->GetRotationPivot().GetX(), 7, 1e-4);
    EXPECT_NEAR(m_drawing->GetRotationPivot().GetY(), 8, 1e-4);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfElement(), before);
}

// Dragging a turned element in rotate mode moves its pivot so that the element follows the pointer; an element
// turned less than 10 degrees keeps its pivot.
TEST_F(DC_InteractiveTest, DraggingAnElementMovesItsPivotSoThatItFollowsThePointer)
{
    struct Case
    {
        double rotation;
        bool follows;
    };
    // 365 degrees is 5 past a full turn, so it counts as less than 10 and the pivot stays.
    // Comparing the raw 365 with the limit would wrongly let this element follow.
    for (const Case& c : {Case{90, true}, Case{365, false}}) {
        SCOPED_TRACE(c.rotation);
        History().ClearAll();
        Select(m_drawing, 4);
        m_drawing->SetRotation(c.rotation);
        m_drawing->SetRotationPivot(C3DPoint(0, 0, 0));
        // Where the element's standard placement puts its origin.
        auto originAt = [&] {
            const C3DPoint& pivot = m_drawing->GetRotationPivot();
            VS_Matrix matrix;
            SP_Utils::ComposeStandardMatrix(matrix, VS_Vector(), m_drawing->GetRotation(), 0.0, VS_Vector(1, 1, 1),
                                            VS_Vector(), VS_Vector(pivot.GetX(), pivot.GetY(), 0));
            return matrix.TransformVector(VS_Vector());
        };
        // The lambda reads the drawing's present pivot and rotation, so calling it again after the
        // drag gives the new place. Turning about a pivot p moves the origin to p minus the turned
        // p. To shift it by (5, 3) the pivot must lie about 4.1 units away at 90 degrees, but
        // about 67 units away at 5 degrees.
        const VS_Vector before = originAt();
        // The mouse-down point is given in device coordinates, while MoveHandle takes world ones.
        // Pressing on the world origin makes the later pointer (5, 3, 0) equal to the drag
        // distance.
        VS_Vector down;
        m_ops.WorldToDevice(VS_Vector(), down);

        DC_InteractiveRotateElementCommand rotate(nullptr);
        ASSERT_TRUE(rotate.SetLevelObj(m_drawing));
        ASSERT_TRUE(rotate.SetDraggedElement(m_drawing));
        rotate.SetMouseDownPoint(down);
        rotate.Initialize(m_project.get(), m_drawing);
        rotate.MoveHandle(m_ops, VS_Vector(5, 3, 0), false);
        // Taken before Finalize, so the comparison is about the live drag and not about what the
        // filed step puts in place.
        const VS_Vector after = originAt();
        rotate.Finalize(*m_context);

        if (c.follows) {
            EXPECT_NEAR(after.x - before.x, 5, 1e-3);
            EXPECT_NEAR(after.y - before.y, 3, 1e-3);
        } else {
            EXPECT_EQ(m_drawing->GetRotationPivot(), C3DPoint(0, 0, 0));
        }
        // Both cases file a step, including the one at 365 degrees whose pivot was left at the
        // origin.
        ExpectOneStep("IDS_SC_MOVE_ROTATION_PIVOT");
    }
}

TEST_F(DC_InteractiveTest, RotatingAPegKeysTheCurrentFrameAsOneStep)
{
    Select(m_peg, 7);
    const auto before = StateOfPeg();
    const double start = Functions().rotationAngle.Get()->ValueAt(4);
    DC_InteractiveRotatePegCommand rotate(nullptr);
    rotate.Draw(m_ops, true);
    const VS_Vector pivot = rotate.GetPivotPosition();
    // The arm is taken relative to the pivot, which need not be the world origin for a peg.
    // Swapping its components and negating the first turns it a quarter counter-clockwise: an arm
    // of (50, 0) becomes (0, 50). The pivot is then added back to get a pointer position.
    const VS_Vector arm = rotate.GetHandlePosition() - pivot;
    rotate.SetSelectedHandle(DC_InteractiveRotateCommand::s_rotationHandle);
    rotate.Initialize(m_project.get(), m_peg);
    // The pointer a quarter turn counter-clockwise of the handle: -90 degrees.
    rotate.MoveHandle(m_ops, pivot + VS_Vector(-arm.y, arm.x, 0), false);
    rotate.Finalize(*m_context);

    ExpectOneStep("IDS_SC_ROTATE_PEG");
    EXPECT_NEAR(Functions().rotationAngle.Get()->ValueAt(4), start - 90, 1e-3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
}

TEST_F(DC_InteractiveTest, MovingAPegsPivotByTheRotateToolIsOneStep)
{
    Select(m_peg, 7);
    const auto before = StateOfPeg();
    DC_InteractiveRotatePegCommand rotate(nullptr);
    rotate.Draw(m_ops, true);
    rotate.SetSelectedHandle(DC_InteractiveRotateCommand::s_pivotHandle);
    rotate.Initialize(m_project.get(), m_peg);
    // The pointer is given as the drawn pivot plus 3 units east, so the test does not depend on
    // where the fixture's peg has its pivot at this frame.
    rotate.MoveHandle(m_ops, rotate.GetPivotPosition() + VS_Vector(3, 0, 0), false);
    rotate.Finalize(*m_context);

    ExpectOneStep("IDS_SC_MOVE_PIVOT_POINT");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
}

// Transform ----------------------------------------------------------------------------------------------------------

TEST_F(DC_InteractiveTest, TransformingAPegIsOneStepWithProportionalScalingOffUntilUndone)
{
    Select(m_peg, 7);
    // Switched on before the snapshot is taken, so that the snapshot holds it as on. The transform
    // has to turn it off, because the two scales may then change separately, and Undo has to turn
    // it on again together with the rest.
    Functions().proportionalScaling = true;
    const auto before = StateOfPeg();
    const C3DPoint start = Functions().motionPath.Get()->ValueAt(4, false);
    DC_InteractiveTransformCommand transform;
    transform.Initialize();
    ASSERT_EQ(transform.GetPegs().size(), 1u);
    const VS_Matrix drag = VS_Matrix::CreateTranslate(VS_Vector(5, 0, 0));
    // Live steps start from the state at Initialize: repeating one does not add up.
    transform.ApplyTransform(*m_context, drag, false, false, false, false);
    transform.ApplyTransform(*m_context, drag, false, false, false, false);
    EXPECT_FALSE(Functions().proportionalScaling);
    // After two equal drags of 5 the path must have moved by 5 and not by 10. Finalize gets the
    // same matrix and must land on this same point, so the picture does not jump when the mouse is
    // released.
    const C3DPoint live = Functions().motionPath.Get()->ValueAt(4, false);
    transform.Finalize(*m_context, drag, false, false, false);

    ExpectOneStep("IDS_SC_TRANSFORM");
    EXPECT_FALSE(transform.IsActive());
    EXPECT_TRUE(transform.GetPegs().empty());
    EXPECT_FALSE(Functions().proportionalScaling);
    EXPECT_TRUE(Near(Functions().motionPath.Get()->ValueAt(4, false), live));
    EXPECT_NEAR(live.GetX() - start.GetX(), 5, 1e-3);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
    EXPECT_TRUE(Functions().proportionalScaling);
}

// A drag keys the peg's path at every step: a step that puts the key back where it is leaves the path's samples
// (and its keys) as they are, a step that moves it samples the path again.
TEST_F(DC_InteractiveTest, ATransformStepThatLeavesThePathsKeyWhereItIsLeavesThePathSampled)
{
    Select(m_peg, 7);
    DC_InteractiveTransformCommand transform;
    transform.Initialize();
    ASSERT_EQ(transform.GetPegs().size(), 1u);
    // The reference is held across several live steps, so this test counts on ApplyTransform
    // editing the path in place.
    C3DFunction& path = *Functions().motionPath.Get();
    const VS_Matrix drag = VS_Matrix::CreateTranslate(VS_Vector(5, 0, 0));
    transform.ApplyTransform(*m_context, drag, false, false, false, false);
    // Samples the curve to clear its dirty flag. The ASSERT that follows is a precondition: the
    // repeated drag can only be shown to leave the samples alone if they are up to date
    // beforehand.
    path.DiscretizeCurve(false);
    ASSERT_FALSE(path.IsDirty());
    const C3DPoint moved = path.ValueAt(4, false);
    const auto keys = path.GetPointList().size();
    transform.ApplyTransform(*m_context, drag, false, false, false, false);
    EXPECT_FALSE(path.IsDirty());
    EXPECT_EQ(path.GetPointList().size(), keys);
    EXPECT_TRUE(Near(path.ValueAt(4, false), moved));
    transform.ApplyTransform(*m_context, VS_Matrix::CreateTranslate(VS_Vector(9, 0, 0)), false, false, false, false);
    EXPECT_TRUE(path.IsDirty());
    // Both drags are measured from the state at Initialize, so going from a drag of 5 to one of 9
    // moves the key by 4.
    EXPECT_NEAR(path.ValueAt(4, false).GetX() - moved.GetX(), 4, 1e-3);
    transform.Finalize(*m_context, drag, false, false, false);
    ExpectOneStep("IDS_SC_TRANSFORM");
}

// A peg outside its frames is left alone; its start copies must not outlive the drag (LSan watches this test).
TEST_F(DC_InteractiveTest, ATransformSkippingAPegOutsideItsFramesFilesNothingAndLeaksNothing)
{
    Select(m_peg, 40);
    const auto before = StateOfPeg();
    DC_InteractiveTransformCommand transform;
    transform.Initialize();
    // The peg is still collected at frame 40, although its frames end at 12. Leaving it alone is
    // therefore up to ApplyTransform and Finalize, and Initialize has already taken start copies
    // that must be released.
    ASSERT_EQ(transform.GetPegs().size(), 1u);
    const VS_Matrix drag = VS_Matrix::CreateTranslate(VS_Vector(5, 0, 0));
    transform.ApplyTransform(*m_context, drag, false, false, false, false);
    transform.Finalize(*m_context, drag, false, false, false);
    EXPECT_TRUE(History().IsUndoListEmpty());
    EXPECT_EQ(StateOfPeg(), before);
}

TEST_F(DC_InteractiveTest, APegOutsideItsFramesIsSkippedAndTheNextPegMovesFromItsOwnStart)
{
    const DopeSheetLevelId secondId = m_scene->GetNextLevelId();
    AS_PegLevelObj* second = AS_PegLevelObj::BuildPeg(UT_String("Peg 2"), secondId, 30);
    m_scene->AddLevel(second);
    Select(m_peg, 20); // the first peg's frames are 3 to 12
    const AS_COVisIdx::eVisGroup group = AS_GlobalCellIteratorObservable.GetSelectionGroup();
    // Comes after Select, which sets the selection anew. The entry is given as an index within the
    // current selection group, so the group is read first and the level id is translated through
    // it.
    AS_GlobalCellIteratorObservable.AddToSelection(
        m_scene->GetSPCompositionOrder()->GetVisIdxFromLevelId(group, secondId));
    const auto first = StateOfPeg();
    AS_CommonPegLevel::Attributes& f = second->GetPegCommon()->GetAttributes();
    // The second peg is read at the scene frame itself, without taking off 3 as for the first one.
    // Frame 20 lies within its 30 frames but beyond the first peg's 12.
    const C3DPoint start = f.motionPath.Get()->ValueAt(20, false);

    DC_InteractiveTransformCommand transform;
    transform.Initialize();
    ASSERT_EQ(transform.GetPegs().size(), 2u);
    const VS_Matrix drag = VS_Matrix::CreateTranslate(VS_Vector(5, 0, 0));
    transform.ApplyTransform(*m_context, drag, false, false, false, false);
    transform.Finalize(*m_context, drag, false, false, false);

    ExpectOneStep("IDS_SC_TRANSFORM");
    EXPECT_EQ(StateOfPeg(), first);
    // The skipped peg comes first in the selection here, so a start copy taken from the wrong
    // entry would show up as a shift other than 5.
    EXPECT_NEAR(f.motionPath.Get()->ValueAt(20, false).GetX() - start.GetX(), 5, 1e-3);
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Near(f.motionPath.Get()->ValueAt(20, false), start));
}

TEST_F(DC_InteractiveTest, AFlipIsOneTransformStep)
{
    Select(m_peg, 7);
    const auto before = StateOfPeg();
    DC_InteractiveTransformCommand transform;
    transform.Initialize();
    // Mirrors x by a scale of -1, and the first flag is set to true in both calls, where the plain
    // drags above pass false.
    const VS_Matrix mirror = VS_Matrix::CreateScale(VS_Vector(-1, 1, 1));
    transform.ApplyTransform(*m_context, mirror, true, false, false, false);
    transform.Finalize(*m_context, mirror, true, false, false);
    ExpectOneStep("IDS_SC_TRANSFORM");
    // Makes sure that the flip changed something; otherwise the comparison after Undo would hold
    // even if the transform had done nothing.
    EXPECT_NE(StateOfPeg(), before);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StateOfPeg(), before);
}

} // namespace
