// The peg tab of the property bar as a user meets it: the project's peg selected, 100 typed into its E-W scale, the
// edit undone and redone from the Edit menu; the saved project opens again with the peg scaled and the tab showing
// 100. The motion point tab likewise: a point of the peg's path moved by typing its E-W position.
#include "JourneyApp.h"

#include "app/functioneditor/C1DValuesDlg.h"
#include "app/functioneditor/CFunctionEditor2.h"
#include "app/shell/QDSApplication.h"
#include "app/shell/QDSDocument.h"
#include "document/motion/C3DFunction.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QLineEdit>
#include <QTabWidget>

#include <vector>

namespace PropertyBarJourneysDetail {

AS_PegLevelObj* ProjectPeg(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i)
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelListElem(i).GetLevel()))
            return peg;
    return nullptr;
}

// The peg made current, as a click on its row would.
AS_PegLevelObj* SelectPeg(JourneyApp& app)
{
    AS_PegLevelObj* peg = ProjectPeg(app);
    if (peg != nullptr) {
        AS_GlobalCellIteratorObservable.SetSelection(peg);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }
    return peg;
}

double ScaleEW(AS_PegLevelObj* peg)
{
    return peg->GetPegCommon()->GetAttributes().staticScale.GetEW();
}

// The first point of the peg's path made the selection, as a click on it in the camera view would.
AS_PegLevelObj* SelectPathPoint(JourneyApp& app)
{
    AS_PegLevelObj* peg = ProjectPeg(app);
    if (peg != nullptr) {
        AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, 0);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }
    return peg;
}

float PathPointX(AS_PegLevelObj* peg)
{
    const C3DFunction* path = peg->GetPegCommon()->GetAttributes().motionPath.Get();
    return path != nullptr && !path->GetPointList().empty() ? path->GetPointList().front()->GetX() : 0.0f;
}

// The named field of the tab of that class, once the property bar shows that tab.
QLineEdit* TabField(JourneyApp& app, const QString& tabClass, const QString& name)
{
    QWidget* bar = app.PropertyBar();
    EXPECT_NE(bar, nullptr) << "the program shows no property bar";
    auto* tabs = bar != nullptr ? bar->findChild<QTabWidget*>() : nullptr;
    EXPECT_TRUE(JourneyApp::Settle([&] {
        return tabs != nullptr && tabs->currentWidget() != nullptr && tabs->currentWidget()->objectName() == tabClass;
    })) << "the property bar does not show "
        << tabClass.toStdString();
    QWidget* tab = tabs != nullptr ? tabs->currentWidget() : nullptr;
    auto* field = tab != nullptr ? qobject_cast<QLineEdit*>(JourneyApp::Find(name, tab)) : nullptr;
    EXPECT_NE(field, nullptr) << tabClass.toStdString() << " has no " << name.toStdString();
    if (field != nullptr)
        app.Activate(field);
    return field;
}

// The E-W scale field of the peg tab; the element tab has a field of that name too.
QLineEdit* PegScaleField(JourneyApp& app)
{
    return TabField(app, QStringLiteral("CPegTabDlg"), QStringLiteral("scaleEW"));
}

} // namespace PropertyBarJourneysDetail

TEST_F(Journey, AScaleTypedIntoThePegTabIsUndoneRedoneAndStaysAfterSavingAndOpeningAgain)
{
    using namespace PropertyBarJourneysDetail;
    app.Start();
    AS_PegLevelObj* peg = SelectPeg(app);
    ASSERT_NE(peg, nullptr);
    QLineEdit* field = PegScaleField(app);
    ASSERT_NE(field, nullptr);

    app.Type(field, QStringLiteral("100"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 100.0; })) << "the peg's scale is " << ScaleEW(peg);
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    // Out of the field, as a click elsewhere does: inside it, Undo would take back the typing.
    app.Activate(app.Canvas());
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 1.0 && field->text() == QStringLiteral("1"); }))
        << "undo left the scale at " << ScaleEW(peg) << ", the tab showing " << field->text().toStdString();
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 100.0 && field->text() == QStringLiteral("100"); }))
        << "redo did not bring the scale back";

    app.AnswerFileDialog(app.HomeFile("Scaled"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Scaled.qdpd").GetUTF8Path()});
    peg = SelectPeg(app);
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(ScaleEW(peg), 100.0);
    field = PegScaleField(app);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return field->text() == QStringLiteral("100"); }))
        << "the reopened tab shows " << field->text().toStdString();
    JourneyApp::Keep(app.Shot(app.PropertyBar()), "peg tab");
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Journey, APathPointMovedInTheMotionPointTabIsUndoneAndStaysAfterSavingAndOpeningAgain)
{
    using namespace PropertyBarJourneysDetail;
    app.Start();
    AS_PegLevelObj* peg = SelectPathPoint(app);
    ASSERT_NE(peg, nullptr);
    const float before = PathPointX(peg);
    QLineEdit* field = TabField(app, QStringLiteral("CSplineTabDlg"), QStringLiteral("offsetEW"));
    ASSERT_NE(field, nullptr);
    const QString shownBefore = field->text();

    app.Type(field, QStringLiteral("3"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return PathPointX(peg) != before; })) << "the point did not move";
    const float moved = PathPointX(peg);
    const QString shownMoved = field->text();
    EXPECT_NE(shownMoved, shownBefore);
    app.Activate(app.Canvas());
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return PathPointX(peg) == before && field->text() == shownBefore; }))
        << "undo left the point at " << PathPointX(peg) << ", the tab showing " << field->text().toStdString();
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return PathPointX(peg) == moved && field->text() == shownMoved; }))
        << "redo did not move the point again";

    app.AnswerFileDialog(app.HomeFile("Moved"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Moved.qdpd").GetUTF8Path()});
    peg = SelectPathPoint(app);
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(PathPointX(peg), moved);
    field = TabField(app, QStringLiteral("CSplineTabDlg"), QStringLiteral("offsetEW"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return field->text() == shownMoved; }))
        << "the reopened tab shows " << field->text().toStdString();
    JourneyApp::Keep(app.Shot(app.PropertyBar()), "motion point tab");
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

// With the keyboard focus left in a field of a panel, Edit > Undo and Redo still reach the project whenever the field
// has no typing of its own to take back: a scale typed into the peg tab is undone and redone with the focus still in
// its field, and a brush stroke with the focus in the function editor's frame field.
TEST_F(Journey, UndoAndRedoReachTheProjectWhileTheFocusStaysInAPanelsField)
{
    using namespace PropertyBarJourneysDetail;
    app.Start();
    QWidget* canvas = app.Canvas();
    std::vector<QPoint> const stroke =
        JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.4), JourneyApp::At(canvas, 0.7, 0.4));
    app.ChooseTool("brushTool");
    app.Drag(canvas, stroke);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, stroke) > 100; }))
        << "the brush stroke does not show";

    AS_PegLevelObj* peg = SelectPeg(app);
    ASSERT_NE(peg, nullptr);
    QLineEdit* field = PegScaleField(app);
    ASSERT_NE(field, nullptr);
    app.Type(field, QStringLiteral("100"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 100.0; })) << "the peg's scale is " << ScaleEW(peg);
    ASSERT_TRUE(field->hasFocus()) << "the field gave up the focus";
    EXPECT_FALSE(app.MenuItemEnabled(QStringList{"Edit", "Redo"}));
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 1.0 && field->text() == QStringLiteral("1"); }))
        << "undo left the scale at " << ScaleEW(peg) << ", the field showing " << field->text().toStdString();
    EXPECT_TRUE(app.MenuItemEnabled(QStringList{"Edit", "Redo"})) << "Redo stays disabled with the focus in the field";
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 100.0 && field->text() == QStringLiteral("100"); }))
        << "redo did not bring the scale back";
    app.ChooseMenu({"Edit", "Undo"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return ScaleEW(peg) == 1.0; }));

    // The function editor's frame field: the next Undo takes the brush stroke back.
    QStringList const show = app.MenuPathOf("showFunctionEditor");
    ASSERT_FALSE(show.isEmpty()) << "no menu shows the function editor";
    app.ChooseMenu({show.front(), QStringLiteral("Show Function Editor")});
    auto* editor = qobject_cast<CFunctionEditor2*>(JourneyApp::Find(QStringLiteral("FunctionEditor")));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return editor->isVisible(); }));
    QLineEdit* frame = editor->GetValues1DDlg()->GetLineEdit(C1DValuesDlg::FIELD_FRAME);
    ASSERT_NE(frame, nullptr);
    app.Activate(frame);
    ASSERT_TRUE(JourneyApp::Settle([&] { return frame->hasFocus(); }));
    app.ChooseMenu({"Edit", "Undo"});
    canvas = app.Canvas();
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, stroke) < 10; }))
        << "undo with the focus in the function editor did not take the stroke back";
    app.Activate(frame);
    ASSERT_TRUE(JourneyApp::Settle([&] { return frame->hasFocus(); }));
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, stroke) > 100; }))
        << "redo with the focus in the function editor did not bring the stroke back";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
