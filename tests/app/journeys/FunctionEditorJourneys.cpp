// The function editor as a user meets it: shown from the Window menu for the project's peg, a key of the motion
// path dragged up, the drag undone and redone from the Edit menu; the saved project opens again with the key where
// the drag left it, in the editor and in the camera view. The editor's context menu keys the selected frame.
#include "ContextMenuSupport.h"
#include "JourneyApp.h"

#include "app/functioneditor/C1DValuesDlg.h"
#include "app/functioneditor/CCurvePickerDlg.h"
#include "app/functioneditor/CFunctionEditor2.h"
#include "app/functioneditor/CToolsDlg.h"
#include "app/functioneditor/CViewArea.h"
#include "app/shell/QDSApplication.h"
#include "app/shell/QDSDocument.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace FunctionEditorJourneysDetail {

// Counted from 0, as the curves count. The editor's frame field counts from 1 and takes 11 for it,
// and the curves built here run from frame 0 to 2 * 10 - 1 = 19.
constexpr int kKeyFrame = 10;
constexpr double kRise = 100.0;

// Walks the levels of the current scene and answers the first that is a peg, or null when there is
// none. The pointer belongs to the running program, so it has to be looked up again after a
// restart.
AS_PegLevelObj* ProjectPeg(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i)
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelListElem(i).GetLevel()))
            return peg;
    return nullptr;
}

// The peg made current, as a click on its row would.
void SelectPeg(AS_PegLevelObj* peg)
{
    // The selection is set before the observers are told, so that an observer reading it when
    // called finds the new peg.
    AS_GlobalCellIteratorObservable.SetSelection(peg);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

// A motion path standing still at the origin for 20 frames, with a key locked at frame 10 in its middle.
AS_PegLevelObj* GivePegAStillPath(JourneyApp& app)
{
    AS_PegLevelObj* peg = ProjectPeg(app);
    if (peg == nullptr)
        return nullptr;
    // The duration of 20 frames matches the path below, whose last key lies on frame 19.
    peg->SetPegDuration(2 * kKeyFrame);
    auto path = std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), 2 * kKeyFrame - 1, C3DPoint(0, 0, 0), false);
    short number = -1;
    path->AddPoint(false, C3DPoint(0, 0, 0), kKeyFrame, number, true, false, 0);
    // This follows the last AddPoint so that it works on the path with its middle key in place.
    path->DiscretizeCurve(true);
    // The peg takes over the path here; the local pointer is empty from now on.
    peg->GetPegCommon()->GetAttributes().motionPath.Set(std::move(path));
    // The path goes in directly and not through a command of the program, so the change is marked
    // by hand.
    app.Application().GetWorkingDoc()->GetAnimationSet()->SetModified(true);
    // The peg is selected last, when its path is complete, so that whoever follows the selection
    // meets the finished curve.
    SelectPeg(peg);
    return peg;
}

// Opens the editor only when it is missing or hidden, and makes it active either way. What it
// shows follows the current peg, so callers select the peg first.
CFunctionEditor2* ShowFunctionEditor(JourneyApp& app)
{
    auto* editor = qobject_cast<CFunctionEditor2*>(JourneyApp::Find(QStringLiteral("FunctionEditor")));
    if (editor == nullptr || !editor->isVisible()) {
        const QStringList command = app.MenuPathOf("showFunctionEditor");
        // The checks here are EXPECTs because an ASSERT cannot stand in a function that returns a
        // value. Callers have to test the result for null themselves.
        EXPECT_FALSE(command.isEmpty()) << "no menu shows the function editor";
        if (command.isEmpty())
            return nullptr;
        app.ChooseMenu({command.front(), QStringLiteral("Show Function Editor")});
    }
    // Looked up anew, since the first search may have run before the editor existed.
    editor = qobject_cast<CFunctionEditor2*>(JourneyApp::Find(QStringLiteral("FunctionEditor")));
    EXPECT_NE(editor, nullptr) << "the program made no function editor";
    if (editor != nullptr) {
        EXPECT_TRUE(JourneyApp::Settle([&] { return editor->isVisible(); })) << "the function editor did not show";
        app.Activate(editor);
    }
    return editor;
}

// The key at frame 10 selected through the frame field (frames are shown from 1).
void SelectKey(JourneyApp& app, CFunctionEditor2* editor)
{
    // Selecting the old text lets the typed number replace it instead of joining it. Nothing waits
    // here for the editor to follow; callers settle on the selection or the value they expect.
    QLineEdit* frame = editor->GetValues1DDlg()->GetLineEdit(C1DValuesDlg::FIELD_FRAME);
    frame->selectAll();
    app.Type(frame, QString::number(kKeyFrame + 1));
    QTest::keyClick(frame, Qt::Key_Return);
}

// The field speaks for the selected key or frame, so SelectKey comes before a reading that is
// meant for frame 10.
double ShownValue(CFunctionEditor2* editor)
{
    return editor->GetValues1DDlg()->GetField(C1DValuesDlg::FIELD_VALUE);
}

// Turns a frame, counted from 0, and a value into a pixel of the view as it is framed at this
// moment. A point kept from before the view's framing changes no longer fits. Rounding to the
// nearest pixel keeps the error to half a pixel each way.
QPoint PixelOf(CViewArea* view, double frame, double value)
{
    const VS_Vector d = view->WtoD(frame, value);
    return QPoint(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
}

// The highest row near the column where the view draws the curve (green): where the curve peaks there.
int TopCurveRow(const QImage& shot, int column)
{
    // Rows count downwards from the top, so the first hit is the highest one. The columns are cut
    // at the image's edges: for column 3 they run from 0 to 11. The answer is -1 when no row has a
    // green pixel.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = std::max(column - 8, 0); x <= std::min(column + 8, shot.width() - 1); ++x) {
            const QColor colour = shot.pixelColor(x, y);
            // Red and blue must stay low as well, so that greys do not count: (200, 200, 200) has
            // enough green but fails on red.
            if (colour.green() > 120 && colour.red() < 100 && colour.blue() < 100)
                return y;
        }
    return -1;
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    // Pictures of different sizes count as different in every pixel of the first, so 300x200
    // against another size gives 60000. This also keeps the loop below from reading outside the
    // second picture.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

// The canvas lookup gives null until the view is open, so the menu command is chosen only then and
// the canvas is looked up again afterwards. A view that does not open is reported here and null
// goes back to the caller.
QWidget* ShowCameraView(JourneyApp& app)
{
    if (app.Canvas(JourneyApp::kCamera) == nullptr)
        app.ChooseMenu({"Window", "Show Camera View"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Canvas(JourneyApp::kCamera) != nullptr; }))
        << "the camera view did not open";
    return app.Canvas(JourneyApp::kCamera);
}

// The peg's north-south scale: 1 at frame 0, 3 at frame 10, back to 1 at frame 19.
CFunctionBox* GivePegARisingScale(JourneyApp& app)
{
    AS_PegLevelObj* peg = ProjectPeg(app);
    if (peg == nullptr)
        return nullptr;
    peg->SetPegDuration(2 * kKeyFrame);
    auto scale = std::make_unique<CSpline>(0, 1.0, 2 * kKeyFrame - 1, 1.0, false);
    scale->AddPoint(false, false, kKeyFrame, 3.0, true);
    // The box, not the curve in it, is handed back: a change of curve type puts another curve
    // object into the same box, so callers ask the box anew through Get(). It lives inside the
    // peg's attributes and is not the caller's to delete.
    CFunctionBox& box = peg->GetPegCommon()->GetAttributes().scaleNS;
    box.Set(std::move(scale));
    app.Application().GetWorkingDoc()->GetAnimationSet()->SetModified(true);
    SelectPeg(peg);
    return &box;
}

// Chooses the item from the keyboard, as a user steps through a closed combo box.
void ChooseInCombo(JourneyApp& app, QComboBox* combo, QString const& text)
{
    // findText answers -1 for a text that is not offered, an index the loop below could not reach
    // by stepping. The ASSERT leaves only this function; the calling test goes on to its own
    // checks.
    int const index = combo->findText(text);
    ASSERT_GE(index, 0) << "the combo box offers no " << text.toStdString();
    app.Activate(combo);
    // The index is read again after each key, one item per step: from index 1 to index 4 it takes
    // three presses of Down.
    while (combo->currentIndex() != index)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

QStringList Items(QComboBox const* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace FunctionEditorJourneysDetail

// The program runs twice here. The first run makes the path, drags the key, undoes, redoes and
// saves; the second opens the file. Only the value the drag reached and the first camera picture
// carry over, while pointers to the peg, the views and the editor are fetched again.
TEST_F(Journey, AKeyDraggedInTheFunctionEditorStaysWhereItWasLeftAfterSavingAndOpeningAgain)
{
    using namespace FunctionEditorJourneysDetail;
    // Stored before the start, so that the program already finds it when it comes up.
    app.Preferences().StoreUserPref(UT_String("UIUnits"), UT_String("coordinateUnit"), 2);
    app.Start();
    ASSERT_NE(GivePegAStillPath(app), nullptr);
    QWidget* camera = ShowCameraView(app);
    ASSERT_NE(camera, nullptr);
    CFunctionEditor2* editor = ShowFunctionEditor(app);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetKind(), eSPMotionPath);
    SelectKey(app, editor);
    ASSERT_TRUE(JourneyApp::Settle([&] { return editor->GetViewArea()->GetSelection() == 1u; }))
        << "the frame field selected no key";
    EXPECT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == kKeyFrame; }))
        << "the scene did not follow the editor to frame 10";
    // Taken only after the scene has gone to frame 10, so that a later difference comes from the
    // peg and not from a change of frame.
    const QImage before = app.Shot(camera);

    // North-south is the axis shown first: the key goes up by 100 world units.
    CViewArea* view = editor->GetViewArea();
    // Both ends lie on frame 10, so the key moves in value and not in time.
    app.Drag(view, JourneyApp::Line(PixelOf(view, kKeyFrame, 0), PixelOf(view, kKeyFrame, kRise)));
    // The drag ends on a whole pixel, which seldom stands for exactly 100, so 98.5 passes and 96
    // does not.
    ASSERT_TRUE(JourneyApp::Settle([&] { return std::abs(ShownValue(editor) - kRise) < 3.0; }))
        << "the values show " << ShownValue(editor);
    // The value really reached is what redo and the reopened project are held to, within 0.01.
    const double dragged = ShownValue(editor);
    QImage moved;
    EXPECT_TRUE(app.ShowsSoon(
        camera, [&](const QImage& shot) { return DifferentPixels(shot, before) > 20; }, &moved))
        << "the camera view does not show the peg moved at frame 10";

    app.ChooseMenu({"Edit", "Undo"});
    // The key is selected again after undo and after redo, so that the field shows this key
    // whatever the step did to the selection.
    SelectKey(app, editor);
    EXPECT_TRUE(JourneyApp::Settle([&] { return std::abs(ShownValue(editor)) < 0.01; })) << "undo kept the drag";
    app.ChooseMenu({"Edit", "Redo"});
    SelectKey(app, editor);
    EXPECT_TRUE(JourneyApp::Settle([&] { return std::abs(ShownValue(editor) - dragged) < 0.01; }))
        << "redo did not bring the drag back";

    // The answer is given before the command that opens the dialog, and the program is stopped
    // only once the answer has been used.
    app.AnswerFileDialog(app.HomeFile("Curves"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Curves.qdpd").GetUTF8Path()});
    AS_PegLevelObj* peg = ProjectPeg(app);
    ASSERT_NE(peg, nullptr);
    SelectPeg(peg);
    camera = ShowCameraView(app);
    ASSERT_NE(camera, nullptr);
    editor = ShowFunctionEditor(app);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetKind(), eSPMotionPath);
    SelectKey(app, editor);
    EXPECT_TRUE(JourneyApp::Settle([&] { return std::abs(ShownValue(editor) - dragged) < 0.01; }))
        << "the reopened editor shows " << ShownValue(editor);
    view = editor->GetViewArea();
    QImage curve;
    const QPoint key = PixelOf(view, kKeyFrame, dragged);
    // At more than 20 pixels of rise, a curve still lying at value 0 cannot pass the next check,
    // which allows 8 pixels around the key.
    ASSERT_GT(PixelOf(view, 0, 0).y() - key.y(), 20) << "the view shows the key's rise too small to check";
    EXPECT_TRUE(app.ShowsSoon(
        view, [&](const QImage& shot) { return std::abs(TopCurveRow(shot, key.x()) - key.y()) <= 8; }, &curve))
        << "the curve does not reach the key's new value";
    JourneyApp::Keep(curve, "function editor");
    // The picture of the still path from the first run serves again as the one to differ from.
    EXPECT_TRUE(app.ShowsSoon(camera, [&](const QImage& shot) { return DifferentPixels(shot, before) > 20; }))
        << "the reopened camera view does not show the peg moved at frame 10";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

// The function editor opened from the Window menu shows its curve framed in a view large enough to work in, names
// each of its tools in a tool tip, and lets the user turn a scale into a velocity-based curve and back with Undo.
TEST_F(Journey, TheFunctionEditorShowsTheCurveNamesItsToolsAndChangesTheCurveTypeUndoably)
{
    using namespace FunctionEditorJourneysDetail;
    app.Start();
    CFunctionBox* scale = GivePegARisingScale(app);
    ASSERT_NE(scale, nullptr);
    CFunctionEditor2* editor = ShowFunctionEditor(app);
    ASSERT_NE(editor, nullptr);

    // The loop counts through the enumeration from its first named tool to its last, so each value
    // between them must have a button.
    for (int tool = SUI_FECommon::FED_SELECT; tool <= SUI_FECommon::FED_LOCKINTIME; ++tool) {
        QToolButton* button = editor->GetToolsDlg()->GetToolId(static_cast<SUI_FECommon::enFEDTools_t>(tool));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->toolTip().isEmpty()) << "tool " << tool << " has no tool tip";
        EXPECT_FALSE(button->toolTip().startsWith(QStringLiteral("IDS_"))) << button->toolTip().toStdString();
    }

    ChooseInCombo(app, editor->GetCurvePicker(), QStringLiteral("Scale N-S"));
    // The switch has to be through before any pixel is worked out, as the view's framing belongs
    // to the curve it shows.
    ASSERT_TRUE(JourneyApp::Settle([&] { return editor->GetKind() == eSPScaleNS; })) << "the picker did not switch";
    CViewArea* view = editor->GetViewArea();
    // The whole curve lies inside a view of a useful size.
    EXPECT_GE(view->width(), 300);
    EXPECT_GE(view->height(), 200);
    QImage shown = app.Shot(editor);
    JourneyApp::Keep(shown, "scale");
    // Two pixels are taken off each side, so a key lying right on the border counts as outside.
    QRect const inside = view->rect().adjusted(2, 2, -2, -2);
    // These are the three keys that GivePegARisingScale made; a change there has to be made here
    // too.
    for (auto const& [frame, value] : {std::pair{0.0, 1.0}, {double(kKeyFrame), 3.0}, {2.0 * kKeyFrame - 1, 1.0}})
        EXPECT_TRUE(inside.contains(PixelOf(view, frame, value)))
            << "the key at frame " << frame << " lies at " << PixelOf(view, frame, value).x() << ","
            << PixelOf(view, frame, value).y() << " outside the " << view->width() << "x" << view->height() << " view";
    QPoint const top = PixelOf(view, kKeyFrame, 3.0);
    QPoint const bottom = PixelOf(view, 0, 1.0);
    // In a view 400 pixels high, the rise from 1 to 3 must take more than 100 of them.
    EXPECT_GT(bottom.y() - top.y(), view->height() / 4) << "the curve's rise fills too little of the view";

    QComboBox* curveType = editor->GetCurveTypeDlg();
    ASSERT_TRUE(curveType->isEnabled()) << "the curve type cannot be chosen for a scale";
    // The lists are compared with their order, so a further type or another order fails as well.
    EXPECT_EQ(Items(curveType), (QStringList{QStringLiteral("Bezier"), QStringLiteral("Velocity Based")}));
    ChooseInCombo(app, curveType, QStringLiteral("Velocity Based"));
    EXPECT_TRUE(JourneyApp::Settle([&] { return dynamic_cast<CVelocityBased*>(scale->Get()) != nullptr; }))
        << "the scale did not become velocity based";
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return dynamic_cast<CSpline*>(scale->Get()) != nullptr; }))
        << "Undo did not give the Bezier scale back";
    EXPECT_TRUE(JourneyApp::Settle([&] { return curveType->currentText() == QStringLiteral("Bezier"); }))
        << "the curve type shows " << curveType->currentText().toStdString() << " after Undo";
}

// The function editor's context menu: with frame 6 of the still path selected, Add Keyframe with Holds puts keys
// there, and the curve view shows them.
TEST_F(Journey, TheFunctionEditorsContextMenuKeysTheSelectedFrame)
{
    using namespace FunctionEditorJourneysDetail;
    app.Start();
    AS_PegLevelObj* peg = GivePegAStillPath(app);
    ASSERT_NE(peg, nullptr);
    CFunctionEditor2* editor = ShowFunctionEditor(app);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetKind(), eSPMotionPath);
    // The path is fetched through the peg at each call, so the count holds even if the command
    // puts a new path object in place.
    auto const keys = [peg] { return peg->GetPegCommon()->GetAttributes().motionPath.Get()->GetPointList().size(); };
    std::size_t const before = keys();

    QLineEdit* frame = editor->GetValues1DDlg()->GetLineEdit(C1DValuesDlg::FIELD_FRAME);
    frame->selectAll();
    app.Type(frame, QStringLiteral("6"));
    CViewArea* view = editor->GetViewArea();
    // A frame without a key gives selection 2, where the key at frame 10 gives 1. The 6 typed
    // comes back as 5, counted from 0.
    ASSERT_TRUE(JourneyApp::Settle([&] { return view->GetSelection() == 2u && view->GetRelativeFrameNumber() == 5; }))
        << "the frame field selected no frame";
    // Taken after the frame is selected, so that the marks of the selection itself do not count as
    // new keys.
    QImage const unkeyed = app.Shot(view);
    bool picked = false;
    // Set up before the right click, so that it is ready when the menu opens.
    context_menu_support::PickFromContextMenu(app.Action("curveAddBothKeyframe"), picked);
    // The click lands in the column of the selected frame, 30 pixels above the curve and not on
    // it.
    app.Click(view, PixelOf(view, 5, 0) + QPoint(0, -30), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "the editor's menu offers no Add Keyframe with Holds";
    EXPECT_TRUE(JourneyApp::Settle([&] { return keys() > before; })) << "no key came at frame 6";
    EXPECT_TRUE(app.ShowsSoon(view, [&](QImage const& shot) { return DifferentPixels(shot, unkeyed) > 20; }))
        << "the curve view does not show the new keys";
}
