// The function editor window on a real project: a peg with keyed functions and a camera, chosen through the
// application's cell iterator, edited through the editor's widgets.
#include "app/functioneditor/CFunctionEditor2.h"
#include "FunctionEditorTestSupport.h"
#include "app/functioneditor/CCurvePickerDlg.h"
#include "app/functioneditor/CReshapeDlg.h"
#include "app/functioneditor/CRuler.h"
#include "app/functioneditor/CToolsDlg.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <cmath>

namespace {

// Drives a real function editor window with typed text, mouse and key events, and checks what
// reaches the peg, the camera, the undo history and the current frame. The base fixture builds two
// pegs and a camera, selects the first peg and then opens the editor, which follows later
// selections as an observer. A second fixture adds a motion path and a peg offset for the tests
// that look at one axis at a time. Three frame counts meet here: function frames from 0 at the
// peg's start, scene frames from 0, and typed frames from 1.
constexpr int kFnEdPegStart = 4;
// The pegs' functions run over frames 0 to 29, which are scene frames 4 to 33 and are typed as 5
// to 34.
constexpr int kFnEdPegDuration = 30;

// Playback as the application reports it.
class FunctionEditorWindowTest_Host : public DT_ToolHost
{
public:
    bool IsInteractivePlaybackRunning() const override { return playing; }
    UI_Accelerators* GetAccelerators() override { return accelerators; }
    bool playing = false;
    UI_Accelerators* accelerators = nullptr;
};

class FunctionEditorWindowTest : public OpenProject
{
protected:
    // The order matters: the base class opens the project first, the keyboard and host overrides
    // are in place before the editor is built, and a peg is already selected when it opens.
    // AddObservers comes last, so the set-up itself sends the editor no notices.
    void SetUp() override
    {
        OpenProject::SetUp();
        m_keys.emplace(PL_Keyboard::StateProviderHook(), &keys);
        m_host.emplace(DT_ToolHost::Hook(), &host);
        scene = m_project->GetCurrentDopeSheet();
        peg = AddPeg("Peg");
        otherPeg = AddPeg("Other Peg");
        camera = AS_CameraLevelObj::BuildCamera(UT_String("Camera A"), scene->GetNextLevelId(), kFnEdPegDuration, 0, 0);
        scene->AddLevel(camera);
        // With a constant field of view the camera would have no function to show, and the tests
        // that drag its key would find none.
        camera->SetConstantFOV(false);
        m_project->SetCurrentDopeSheet(scene->GetId());
        Select(peg);
        editor = std::make_unique<CFunctionEditor2>(m_project.get(), nullptr, nullptr);
        editor->resize(900, 600);
        FunctionEditorTest::ShowActive(*editor);
        editor->AddObservers();
    }
    // Takes things down in reverse: the editor goes first, while the project it observes and the
    // overridden hooks are still there, and the project goes last.
    void TearDown() override
    {
        editor.reset();
        // These are the two sections the tests write to; a unit or snap setting left behind would
        // change the results of later tests.
        for (const char* section : {"UIUnits", "Scene"})
            PR_Preferences::GetInstance()->DeleteUserPref(UT_String(section));
        m_host.reset();
        m_keys.reset();
        OpenProject::TearDown();
    }

    // A peg starting at frame 4 whose rotation has a key of 90 at function frame 10 and 0 at both ends.
    AS_PegLevelObj* AddPeg(const char* name)
    {
        auto* made = AS_PegLevelObj::BuildPeg(UT_String(name), scene->GetNextLevelId(), kFnEdPegDuration);
        scene->AddLevel(made);
        made->SetStartFrame(kFnEdPegStart);
        // With the two end keys this makes three: index 0 at frame 0, index 1 at frame 10 and
        // index 2 at frame 29. The tests address the keys by these indices.
        Functions(made).rotationAngle.Get()->MakeKeyPoint(10, 90, false, 0, false);
        return made;
    }
    static AS_CommonPegLevel::Attributes& Functions(AS_PegLevelObj* of) { return of->GetPegCommon()->GetAttributes(); }

    // Sets the selection and then notifies the observers by hand, which is how the editor learns
    // of the new level.
    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }
    void Choose(enSPFunctionType kind)
    {
        CCurvePickerDlg* picker = editor->GetCurvePicker();
        for (int i = 0; i < picker->count(); ++i)
            if (picker->GetCurve(i) == kind) {
                picker->setCurrentIndex(i);
                // A combo box emits activated only when a user picks an entry, not on
                // setCurrentIndex, so the signal is sent by hand to make the editor react.
                emit picker->activated(i);
            }
        ASSERT_EQ(editor->GetKind(), kind);
    }
    // Types into a field of the values panel and presses Return.
    void Type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Typing the frame of a key also selects that key. With the peg starting at scene frame 4, a
    // typed 15 is scene frame 14 and function frame 10, which is the rotation key of 90.
    void TypeFrame(int sceneFrameFromOne)
    {
        Type(editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_FRAME), QString::number(sceneFrameFromOne));
    }
    // Finds where the view draws a key. The key's frame counts from the function's start, so the
    // view's start frame is added; its value goes through FtoD before WtoD turns the pair into
    // pixels. The result holds only for the present zoom and scroll, so take it right before the
    // mouse event.
    QPoint PixelOfKey(int index)
    {
        CFunctionPoint* key = editor->GetFunction()->GetKeyPoint(static_cast<short>(index));
        CViewArea* view = editor->GetViewArea();
        const VS_Vector d = view->WtoD(key->GetEW() + view->GetStartFrame(), view->FtoD(key->GetNS()));
        return QPoint(static_cast<int>(d.x), static_cast<int>(d.y));
    }
    // Sends press, two moves and release. The first move is a single pixel and the second goes to
    // the target, so the view sees a drag in progress and not one jump.
    void Drag(QPoint from, QPoint to)
    {
        CViewArea* view = editor->GetViewArea();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        for (QPoint p : {from + QPoint(1, 0), to}) {
            // Built by hand so that the event reports the left button as held; a move itself has
            // no button of its own, hence NoButton before it.
            QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    // Fetches the function from the peg on each call, so it reads what the peg holds after a drag,
    // an undo or a redo and not what the editor shows.
    double RotationKey(AS_PegLevelObj* of, int index)
    {
        return Functions(of).rotationAngle.Get()->GetKeyPoint(static_cast<short>(index))->GetNS();
    }

    // The overrides below keep pointers to keys and host. Declared earlier, these two are
    // destroyed later, so the pointers stay valid to the end.
    FunctionEditorTest::HeldKeys keys;
    FunctionEditorWindowTest_Host host;
    CDopeSheetObj* scene = nullptr;
    AS_PegLevelObj* peg = nullptr;
    AS_PegLevelObj* otherPeg = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    std::unique_ptr<CFunctionEditor2> editor;

private:
    std::optional<UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride> m_keys;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_host;
};

// The chosen kind survives a change from peg to peg because both have it. A camera has no
// rotation, so the editor falls back to the field of view there.
TEST_F(FunctionEditorWindowTest, FollowsTheCurrentLevelAndKeepsTheKindAcrossPegs)
{
    EXPECT_EQ(editor->GetKind(), eSPMotionPath) << "a peg first shows its motion path";
    EXPECT_TRUE(editor->Is1D());
    Choose(eSPRotationAngle);
    EXPECT_EQ(editor->GetTitle(), UT_String("Function Editor - Peg - Rotation"));
    Select(otherPeg);
    EXPECT_EQ(editor->GetLevel(), otherPeg);
    EXPECT_EQ(editor->GetKind(), eSPRotationAngle);
    Select(camera);
    EXPECT_EQ(editor->GetKind(), eSPFieldOfView);
    camera->SetConstantFOV(true);
    // The flag was changed without a notice, so the selection leaves the camera and comes back to
    // make the editor look at it again.
    Select(peg);
    Select(camera);
    EXPECT_EQ(editor->GetKind(), eSPNoFunction) << "a static field of view shows nothing";
    EXPECT_FALSE(editor->GetHScrollBar()->isEnabled());
}

// The kind would normally carry over to the other peg. That peg scales proportionally, so the
// editor must move from the north-south scale to the east-west one and drop the former from the
// picker.
TEST_F(FunctionEditorWindowTest, AProportionalPegOffersNoNorthSouthScale)
{
    Choose(eSPScaleNS);
    // Set before the peg is selected, since the picker's entries are checked right after that
    // selection.
    Functions(otherPeg).proportionalScaling = true;
    Select(otherPeg);
    EXPECT_EQ(editor->GetKind(), eSPScaleEW);
    CCurvePickerDlg* picker = editor->GetCurvePicker();
    EXPECT_EQ(picker->count(), 6);
    for (int i = 0; i < picker->count(); ++i)
        EXPECT_NE(picker->GetCurve(i), eSPScaleNS);
}

TEST_F(FunctionEditorWindowTest, ANoticeAboutAnotherLevelChangesNothing)
{
    Choose(eSPRotationAngle);
    // The pointer is kept and compared, so even an equal function put in its place by a needless
    // reload would fail the test.
    CFunctionBase* shown = editor->GetFunction();
    AS_DopeSheetUpdateData notice(AS_DopeSheetUpdateData::kKeyFramesChanged, 5);
    notice.m_level = otherPeg;
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, notice);
    EXPECT_EQ(editor->GetFunction(), shown);
    EXPECT_EQ(editor->GetLevel(), peg);
}

// A drag is several mouse events, yet the history may grow by one step only. Undo must give back
// exactly 90 and redo exactly the dragged value.
TEST_F(FunctionEditorWindowTest, OneDragIsOneUndoStepThatRestoresTheFunction)
{
    Choose(eSPRotationAngle);
    const std::size_t before = History().GetUndoCount();
    const QPoint key = PixelOfKey(1);
    // Pixel rows count downwards, so 40 pixels up means a larger angle.
    Drag(key, key + QPoint(0, -40));
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_String("Rotate Peg"));
    const double moved = RotationKey(peg, 1);
    EXPECT_GT(moved, 90.0);
    editor->OnUndo();
    EXPECT_DOUBLE_EQ(RotationKey(peg, 1), 90.0);
    editor->OnRedo();
    EXPECT_DOUBLE_EQ(RotationKey(peg, 1), moved);
    // The editor shows the peg's live function after every step.
    EXPECT_DOUBLE_EQ(editor->GetFunction()->GetKeyPoint(1)->GetNS(), moved);
}

TEST_F(FunctionEditorWindowTest, WithRadiansATypedOneIsStoredInDegrees)
{
    // Stored before the kind is chosen and the value typed. One radian is 180 / pi, about 57.2958
    // degrees, which is what the key must hold while the field goes on showing 1.
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("UIUnits"), UT_String("angleUnit"), 1);
    Choose(eSPRotationAngle);
    TypeFrame(kFnEdPegStart + 10 + 1);
    ASSERT_EQ(editor->GetViewArea()->GetSelection(), 1u);
    Type(editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_VALUE), "1");
    EXPECT_NEAR(RotationKey(peg, 1), 57.2958, 0.001);
    EXPECT_NEAR(editor->GetValuesDlg()->GetField(CValuesDlg::FIELD_VALUE), 1.0, 0.01);
}

TEST_F(FunctionEditorWindowTest, TypedFramesRoundHalvesAwayAndStayInTheFunction)
{
    Choose(eSPRotationAngle);
    struct Case
    {
        const char* typed;
        int relative;
    };
    // Frames are shown from 1 and counted from the peg's start.
    for (Case c : {Case{"17.5", 13}, Case{"16.5", 12}, Case{"-3", 0}, Case{"500", kFnEdPegDuration - 1}}) {
        Type(editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_FRAME), c.typed);
        EXPECT_EQ(editor->GetViewArea()->GetRelativeFrameNumber(), c.relative) << c.typed;
    }
}

TEST_F(FunctionEditorWindowTest, ALeftHandleAngleOfZeroPointsUp)
{
    Choose(eSPRotationAngle);
    TypeFrame(kFnEdPegStart + 10 + 1);
    // The distance is typed first, so the angle then turns a handle of length 5. Pointing up, it
    // keeps the key's frame and lies 5 above the key's value.
    Type(editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_DIST1), "5");
    Type(editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_ANGLE1), "0");
    CFunctionPoint* key = Functions(peg).rotationAngle.Get()->GetKeyPoint(1);
    CUIControlPoint* left = key->GetLeftControlPoint();
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->GetEW(), key->GetEW(), 1e-6) << "straight up: no frames between handle and key";
    EXPECT_NEAR(left->GetNS() - key->GetNS(), 5.0, 1e-6);
}

TEST_F(FunctionEditorWindowTest, TheFirstAndLastKeysCannotBeDeleted)
{
    Choose(eSPRotationAngle);
    QToolButton* remove = editor->GetToolsDlg()->GetToolId(SUI_FECommon::FED_DELETEPOINT);
    // Typed frames 5 and 34 are function frames 0 and 29, the two end keys. Each is really
    // selected, so it is the rule for end keys and not an empty selection that disables the
    // button.
    for (int frame : {kFnEdPegStart + 1, kFnEdPegStart + kFnEdPegDuration}) {
        TypeFrame(frame);
        ASSERT_EQ(editor->GetViewArea()->GetSelection(), 1u) << frame;
        EXPECT_FALSE(remove->isEnabled()) << frame;
        // The clear command takes another way in than the button, and must leave all three keys as
        // well.
        editor->OnClear();
        EXPECT_EQ(Functions(peg).rotationAngle.Get()->GetPointList().size(), 3u);
    }
    TypeFrame(kFnEdPegStart + 11);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(Functions(peg).rotationAngle.Get()->GetPointList().size(), 2u);
    EXPECT_EQ(History().GetUndoLabel(), UT_String("Rotate Peg"));
}

TEST_F(FunctionEditorWindowTest, AReshapeWithoutASelectionChangesNothing)
{
    Choose(eSPRotationAngle);
    // Leaves the view with no key selected; the reshape that follows then has nothing to act on
    // and must not add an undo step.
    editor->GetViewArea()->InitArea(false);
    const std::size_t before = History().GetUndoCount();
    editor->OnReshapeClicked(CReshapeDlg::eLinear, false);
    EXPECT_EQ(History().GetUndoCount(), before);
    TypeFrame(kFnEdPegStart + 11);
    editor->OnReshapeClicked(CReshapeDlg::eConstant, false);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    // Function frame 20 lies between the key of 90 at 10 and the last key of 0 at 29. Held
    // constant, it reads 90 and not something on the way down to 0.
    EXPECT_DOUBLE_EQ(Functions(peg).rotationAngle.Get()->ValueAt(20), 90.0) << "the segment after the key holds";
}

// The last key follows only if the preference is on and it had the same value as the key before it
// when the drag began. Both sides of that condition are tried, first with 90 and 0, then with 45
// and 45.
TEST_F(FunctionEditorWindowTest, TheLastKeyFollowsAMiddleKeysDragWhenTheSnapApplies)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Scene"), UT_String("ShouldSnapLastFrame"), 1);
    CFunctionBase* rotation = Functions(peg).rotationAngle.Get();
    double frame = 0;
    double zero = 0;
    rotation->MovePoint(0, zero, frame);
    Choose(eSPRotationAngle);
    // Keys 0, 90, 0: the last two differ, so nothing follows.
    Drag(PixelOfKey(1), PixelOfKey(1) + QPoint(0, -20));
    EXPECT_DOUBLE_EQ(RotationKey(peg, 2), 0.0);
    // Last two equal: the last follows the key before it, through the drag and the command.
    rotation = Functions(peg).rotationAngle.Get();
    double value = 45;
    rotation->MovePoint(2, value, frame);
    rotation->MovePoint(1, value, frame);
    // The keys were moved on the peg directly, so the editor has to take the function up again
    // before PixelOfKey and the drag work from it.
    editor->BackupFunction(true);
    Drag(PixelOfKey(1), PixelOfKey(1) + QPoint(0, -30));
    EXPECT_GT(RotationKey(peg, 1), 45.0);
    EXPECT_DOUBLE_EQ(RotationKey(peg, 2), RotationKey(peg, 1));
}

// Follows one key through drag, undo and redo, asking the camera for its function each time and
// not reusing the first pointer.
TEST_F(FunctionEditorWindowTest, ACameraFieldOfViewDragAppliesUndoesAndRedoes)
{
    Select(camera);
    ASSERT_EQ(editor->GetKind(), eSPFieldOfView);
    CFunctionBase* fov = camera->GetFOVFunctionBox().Get();
    ASSERT_NE(fov, nullptr);
    const double first = fov->GetKeyPoint(0)->GetNS();
    const QPoint key = PixelOfKey(0);
    Drag(key, key + QPoint(0, 30));
    EXPECT_EQ(History().GetUndoLabel(), UT_String("Zoom Camera"));
    const double moved = camera->GetFOVFunctionBox().Get()->GetKeyPoint(0)->GetNS();
    EXPECT_NE(moved, first);
    editor->OnUndo();
    EXPECT_DOUBLE_EQ(camera->GetFOVFunctionBox().Get()->GetKeyPoint(0)->GetNS(), first);
    editor->OnRedo();
    EXPECT_DOUBLE_EQ(camera->GetFOVFunctionBox().Get()->GetKeyPoint(0)->GetNS(), moved);
    const QPoint again = PixelOfKey(0);
    Drag(again, again + QPoint(0, 10));
    // Undoing the second drag must stop at the value of the first one. Returning to the original
    // value would mean that the second step had kept an outdated starting state after the redo.
    editor->OnUndo();
    EXPECT_DOUBLE_EQ(camera->GetFOVFunctionBox().Get()->GetKeyPoint(0)->GetNS(), moved);
}

TEST_F(FunctionEditorWindowTest, ScrollBarsAndSlidersMirrorTheView)
{
    Choose(eSPRotationAngle);
    CViewArea* view = editor->GetViewArea();
    // Sliders count in thousandths of the scale, so 1500 stands for 1.5 and, further down, scales
    // of 0.5 and 2.0 show as 500 and 2000.
    editor->GetHSlider()->setValue(1500);
    double sx = 0, sy = 0;
    view->GetScale(sx, sy);
    EXPECT_DOUBLE_EQ(sx, 1.5);
    double x = 0, y = 0, w = 0, h = 0;
    view->GetWindowPosition(x, y, w, h);
    editor->GetHScrollBar()->setValue(100);
    double tx = 0, ty = 0;
    view->GetTranslate(tx, ty);
    // The scroll bar is in thousandths too: 100 moves the view by a tenth of x + w, and scrolling
    // forward makes the translation negative.
    EXPECT_NEAR(tx, -0.1 * (x + w), 1e-9);
    view->SetScale(0.5, 2.0);
    // Now the other direction: the scale was set on the view itself, and this call brings the
    // sliders into line with it.
    editor->OnViewAreaExpand();
    EXPECT_EQ(editor->GetHSlider()->value(), 500);
    EXPECT_EQ(editor->GetVSlider()->value(), 2000);
    editor->OnResetCanvasTransform();
    EXPECT_EQ(editor->GetHSlider()->value(), 1000);
    EXPECT_EQ(editor->GetHScrollBar()->value(), 0);
}

// Meta is ignored, but the other modifiers must fit exactly: a missing Shift or an added Alt is no
// match. An action with no shortcut and a name that is not registered match nothing.
TEST_F(FunctionEditorWindowTest, AKeyMatchesAnActionsShortcutWithoutMeta)
{
    QObject owner;
    auto* reset =
        new GUT_Action(QStringLiteral("Reset View"), QKeySequence(QStringLiteral("Ctrl+Shift+0")), &owner, "resetView");
    auto* plain = new GUT_Action(QStringLiteral("Reset Center"), QKeySequence(), &owner, "resetCenter");
    UI_Accelerators accelerators;
    accelerators.Add(QStringLiteral("resetView"), UI_Accelerators::Global, QString(), QString(), reset);
    accelerators.Add(QStringLiteral("resetCenter"), UI_Accelerators::Global, QString(), QString(), plain);
    host.accelerators = &accelerators;
    struct Case
    {
        const char* action;
        Qt::KeyboardModifiers held;
        bool matches;
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    for (Case c : {Case{"resetView", ctrlShift, true}, Case{"resetView", ctrlShift | Qt::MetaModifier, true},
                   Case{"resetView", Qt::ControlModifier, false}, Case{"resetView", ctrlShift | Qt::AltModifier, false},
                   Case{"resetCenter", ctrlShift, false}, Case{"noSuchAction", ctrlShift, false}}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0, c.held);
        EXPECT_EQ(editor->matchWithAccelerator(QString::fromLatin1(c.action), &key), c.matches)
            << c.action << " " << c.held.toInt();
    }
    // The table is local to this test while the host lives on through TearDown, so the pointer is
    // cleared before the table goes.
    host.accelerators = nullptr;
}

TEST_F(FunctionEditorWindowTest, TabTakesASelectedKeyToItsValueField)
{
    Choose(eSPRotationAngle);
    TypeFrame(kFnEdPegStart + 11);
    ASSERT_EQ(editor->GetViewArea()->GetSelection(), 1u);
    // Focus starts in the view, so finding it in the value field afterwards shows that Tab moved
    // it. The whole text comes selected, ready to be typed over.
    editor->GetViewArea()->setFocus();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &release);
    QLineEdit* value = editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_VALUE);
    EXPECT_TRUE(value->hasFocus());
    EXPECT_EQ(value->selectedText(), value->text());
}

// --- 1D mode and navigation -----------------------------------------------------------------------------------------

class FunctionEditor1DTest : public FunctionEditorWindowTest
{
protected:
    // Gives the peg a straight path that rises from 0 to 300 along the second coordinate over
    // frames 0 to 29, plus an offset of 100 on that axis. The tests can then tell a key's own
    // value from the value shown.
    void SetUp() override
    {
        FunctionEditorWindowTest::SetUp();
        PR_Preferences::GetInstance()->StoreUserPref(UT_String("UIUnits"), UT_String("coordinateUnit"), 2);
        Functions(peg).motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), kFnEdPegDuration - 1, C3DPoint(0, 300, 0), false));
        peg->SetOffsetNS(100);
        // The path and offset were changed behind the editor's back; going to the other peg and
        // back makes it load them.
        Select(otherPeg);
        Select(peg);
        ASSERT_EQ(editor->GetKind(), eSPMotionPath);
    }
    QLineEdit* Field1D(C1DValuesDlg::enFields_t field) { return editor->GetValues1DDlg()->GetLineEdit(field); }
    C3DFunction* Path() { return Functions(peg).motionPath.Get(); }
};

// Front-back is valid for the motion path but not for a pivot path. The editor must leave that
// projection for north-south when the kind changes, and also block the button that leads back to
// it.
TEST_F(FunctionEditor1DTest, APivotPathGivesUpFrontBack)
{
    editor->SetProjection(CProjectionDlg::eFrontBack);
    Choose(eSPPivotPath);
    EXPECT_EQ(editor->GetProjection(), CProjectionDlg::eNorthSouth);
    EXPECT_FALSE(editor->GetProjectionDlg()->getButton(CProjectionDlg::eFrontBack)->isEnabled());
}

TEST_F(FunctionEditor1DTest, AShownValueTypedBackLeavesTheKey)
{
    editor->SetProjection(CProjectionDlg::eNorthSouth);
    Type(Field1D(C1DValuesDlg::FIELD_FRAME), QString::number(kFnEdPegStart + 1));
    ASSERT_EQ(editor->GetViewArea()->GetSelection(), 1u);
    EXPECT_EQ(Field1D(C1DValuesDlg::FIELD_VALUE)->text(), "100") << "the peg's offset is added";
    // The offset has to come off again on the way in: a typed 100 stores 0 and a typed 150 stores
    // 50. Typing back what is shown therefore never shifts the key.
    Type(Field1D(C1DValuesDlg::FIELD_VALUE), "100");
    EXPECT_FLOAT_EQ(Path()->GetPointList().front()->GetY(), 0.0f);
    Type(Field1D(C1DValuesDlg::FIELD_VALUE), "150");
    EXPECT_FLOAT_EQ(Path()->GetPointList().front()->GetY(), 50.0f);
}

// The values panel shows a key of the path with the peg's offset added; the view draws the key where the vertical
// ruler reads that same value, on every axis.
TEST_F(FunctionEditor1DTest, TheRulerReadsTheValueShownWhereTheViewDrawsTheKey)
{
    // Each axis gets a different offset, -40, 25 and the 100 from SetUp, so using the offset of
    // the wrong axis would show.
    peg->SetOffsetEW(-40);
    peg->SetOffsetFB(25);
    Select(otherPeg);
    Select(peg);
    CRuler* vertical = nullptr;
    for (CRuler* ruler : editor->findChildren<CRuler*>())
        if (ruler->IsVertical())
            vertical = ruler;
    ASSERT_NE(vertical, nullptr);
    for (auto projection : {CProjectionDlg::eNorthSouth, CProjectionDlg::eEastWest, CProjectionDlg::eFrontBack}) {
        SCOPED_TRACE(projection);
        editor->SetProjection(projection);
        // Selects the last key. On the north-south axis it holds 300 and is shown as 400.
        Type(Field1D(C1DValuesDlg::FIELD_FRAME), QString::number(kFnEdPegStart + kFnEdPegDuration));
        CViewArea* view = editor->GetViewArea();
        ASSERT_EQ(view->GetSelection(), 1u);
        double const shown = Field1D(C1DValuesDlg::FIELD_VALUE)->text().toDouble();
        CFunctionPoint const* key = editor->GetFunction()->GetKeyPoint(static_cast<short>(view->GetPointNumber()));
        ASSERT_NE(key, nullptr);
        // The view's painting renews the adapter's keys: the key is read before.
        double const frame = key->GetEW() + view->GetStartFrame();
        double const value = key->GetNS();
        view->repaint();
        double const y = view->WtoD(frame, view->FtoD(value)).y;
        // Goes back from the drawn pixel to the view's coordinate and adds the ruler's offset,
        // which gives the number a user would read off the ruler at that height.
        double const read = view->DtoW(0, y).y + vertical->GetPegOffset();
        EXPECT_NEAR(read, shown, 0.01) << "the ruler reads " << read << " where the view draws the key shown as "
                                       << shown;
        // The grid's lines stand at the values the ruler labels, away from the curve at the view's right edge.
        view->SetGrid(true);
        QImage const image = view->grab().toImage();
        double const step = vertical->GetStep();
        ASSERT_GT(step, 0.0);
        double const offset = vertical->GetPegOffset();
        // Labels include the peg's offset and view coordinates do not, so the offset is added here
        // and taken off again before each WtoD.
        double const lowest = view->DtoW(0, view->GetArea().bottom()).y + offset;
        int lines = 0;
        // Starts at the first multiple of the step at or above the bottom edge; with a lowest
        // value of 37 and a step of 25 that is 50. It climbs until the label's row reaches the top
        // of the view.
        for (double label = std::ceil(lowest / step) * step; view->WtoD(0, label - offset).y > view->GetArea().top();
             label += step) {
            int const row = static_cast<int>(view->WtoD(0, label - offset).y);
            bool line = false;
            // Looks at one column near the right edge and accepts a dark pixel in the row or next
            // to it, since the row was cut to a whole number.
            for (int y = row - 1; y <= row + 1; ++y)
                line = line || (y >= 0 && y < image.height() && qGray(image.pixel(image.width() - 3, y)) < 140);
            EXPECT_TRUE(line) << "no grid line where the ruler labels " << label;
            ++lines;
        }
        // Proves that the loop really compared several lines; with no label in range it would have
        // passed without checking anything.
        EXPECT_GT(lines, 1);
        view->SetGrid(false);
    }
}

TEST_F(FunctionEditor1DTest, SteppingStopsAtTheEnds)
{
    // Typed frame 6 is function frame 1, so the first step back reaches 0 and the second must stay
    // there. At the other end the step forward stays at 29, which is scene frame 33.
    Type(Field1D(C1DValuesDlg::FIELD_FRAME), QString::number(kFnEdPegStart + 2));
    editor->OnGlobalPrevFrame();
    editor->OnGlobalPrevFrame();
    EXPECT_EQ(editor->GetViewArea()->GetRelativeFrameNumber(), 0);
    Type(Field1D(C1DValuesDlg::FIELD_FRAME), QString::number(kFnEdPegStart + kFnEdPegDuration));
    editor->OnGlobalNextFrame();
    EXPECT_EQ(editor->GetViewArea()->GetRelativeFrameNumber(), kFnEdPegDuration - 1);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), kFnEdPegStart + kFnEdPegDuration - 1);
}

// While the scene plays, the editor may move its own selection but must leave the application's
// current frame alone.
TEST_F(FunctionEditor1DTest, PlaybackBlocksTheFrameSync)
{
    host.playing = true;
    const int before = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    Type(Field1D(C1DValuesDlg::FIELD_FRAME), QString::number(kFnEdPegStart + 6));
    editor->OnGlobalNextFrame();
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), before);
    host.playing = false;
    editor->OnGlobalNextFrame();
    // The typed 10 is function frame 5, the step during playback leads to 6 and the one after it
    // to 7. Scene frame 4 + 7 is reached only if the blocked step still counted in the editor.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), kFnEdPegStart + 7)
        << "the editor's own selection moved on while the scene played";
}

TEST_F(FunctionEditor1DTest, AHeldSpaceSwitchesToTheGrabberOnce)
{
    editor->OnToolBtnClicked(SUI_FECommon::FED_ZOOM);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &press);
    EXPECT_EQ(editor->GetCurrentTool(), SUI_FECommon::FED_GRABBER);
    // Changes the tool while Space is held, so that a repeat taken for a fresh press would show up
    // as a switch back to the grabber.
    editor->OnToolBtnClicked(SUI_FECommon::FED_SELECT);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(editor.get(), &repeat);
    EXPECT_EQ(editor->GetCurrentTool(), SUI_FECommon::FED_SELECT) << "auto-repeat switches nothing";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &release);
    // Releasing Space returns to the tool in use when it was first pressed, not to the one clicked
    // in between.
    EXPECT_EQ(editor->GetCurrentTool(), SUI_FECommon::FED_ZOOM);
}

// A key not locked in time sits where the path's timing puts it; locking takes the nearer whole frame when no key
// holds it, and refuses when both neighbouring whole frames hold keys.
TEST_F(FunctionEditor1DTest, LockingTakesTheNearerFreeWholeFrameOrRefuses)
{
    struct Case
    {
        std::vector<std::pair<double, float>> lockedKeys;
        bool refused;
    };
    // The first case leaves the whole frames around the key free. The second puts locked keys at
    // 10 and 11, with values 100 and 120 on either side of the free key's 110, so both neighbours
    // are taken.
    for (const Case& c : {Case{{}, false}, Case{{{10, 100.0f}, {11, 120.0f}}, true}}) {
        Functions(peg).motionPath.Set(std::make_unique<CCatmullCurve>(
            0, C3DPoint(0, 0, 0), kFnEdPegDuration - 1, C3DPoint(0, 300, 0), &Functions(peg).velocity, false));
        short number = -1;
        for (auto [frame, y] : c.lockedKeys)
            Path()->AddPoint(false, C3DPoint(0, y, 0), frame, number, true, false, 0);
        Path()->AddPoint(false, C3DPoint(0, 110, 0), 10.5, number, false, false, 0);
        // Done after the last point is added and before the editor takes the path up, so that the
        // key positions read below belong to the finished curve.
        Path()->DiscretizeCurve(true);
        editor->BackupFunction(true);
        const CFunctionBase::PointList& keys = editor->GetFunction()->GetPointList();
        int index = -1;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->GetNS() > 109 && keys[i]->GetNS() < 111)
                index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        const double frame = keys[index]->GetEW();
        QTest::mouseClick(editor->GetViewArea(), Qt::LeftButton, Qt::NoModifier, PixelOfKey(index));
        ASSERT_EQ(editor->GetViewArea()->GetPointNumber(), index);
        // Works out the expected frame independently of the editor. A half goes up: 10.5 gives 11,
        // while 10.4 gives 10.
        const double nearer = frame - std::floor(frame) >= 0.5 ? std::floor(frame) + 1 : std::floor(frame);
        const std::size_t steps = History().GetUndoCount();
        bool locked = false;
        // The flag comes back through the argument and tells whether the lock was taken.
        editor->LockInTime(locked);
        EXPECT_EQ(locked, !c.refused) << frame;
        if (c.refused)
            EXPECT_EQ(History().GetUndoCount(), steps) << "a refused lock changes nothing";
        else
            EXPECT_NE(Path()->GetKeyPointNumber(nearer), -1) << frame;
    }
}

} // namespace

// Each level's curve comes framed as the fit button frames it, whatever zoom and scroll the view had before: a
// camera's field of view, a peg's rotation after the view was zoomed in on another peg's.
TEST_F(FunctionEditorWindowTest, ACurveComesFramedAsTheFitButtonFramesIt)
{
    for (AS_DopeSheetLevelObj* level :
         {static_cast<AS_DopeSheetLevelObj*>(camera), static_cast<AS_DopeSheetLevelObj*>(otherPeg)}) {
        CViewArea* view = editor->GetViewArea();
        // Spoils zoom and scroll before each selection, and the next call carries that over to the
        // sliders, so a level that merely kept the old view would fail.
        view->SetScale(3.0, 0.25);
        view->SetTranslate(-40, 120);
        editor->OnViewAreaExpand();
        Select(level);
        double x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0, tx = 0, ty = 0;
        view->GetWindowPosition(x, y, w, h);
        view->GetScale(sx, sy);
        view->GetTranslate(tx, ty);
        // The values after the selection are already saved above. Only now is the view fitted, to
        // give the window position they are compared with.
        editor->OnResetCanvasTransform();
        double fx = 0, fy = 0, fw = 0, fh = 0;
        view->GetWindowPosition(fx, fy, fw, fh);
        EXPECT_DOUBLE_EQ(x, fx);
        EXPECT_DOUBLE_EQ(y, fy);
        EXPECT_DOUBLE_EQ(w, fw);
        EXPECT_DOUBLE_EQ(h, fh);
        EXPECT_DOUBLE_EQ(sx, 1.0);
        EXPECT_DOUBLE_EQ(sy, 1.0);
        EXPECT_DOUBLE_EQ(tx, 0.0);
        EXPECT_DOUBLE_EQ(ty, 0.0);
        EXPECT_EQ(editor->GetHSlider()->value(), 1000);
    }
}
