// The peg tab of the property bar as a user meets it: the project's peg selected, 100 typed into its E-W scale, the
// edit undone and redone from the Edit menu; the saved project opens again with the peg scaled and the tab showing
// 100.
#include "JourneyApp.h"

#include "app/shell/QDSApplication.h"
#include "app/shell/QDSDocument.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QLineEdit>
#include <QTabWidget>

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

// The E-W scale field of the peg tab, once the property bar shows that tab.
QLineEdit* PegScaleField(JourneyApp& app)
{
    QWidget* bar = app.PropertyBar();
    EXPECT_NE(bar, nullptr) << "the program shows no property bar";
    if (bar == nullptr)
        return nullptr;
    auto* tabs = bar->findChild<QTabWidget*>();
    EXPECT_TRUE(JourneyApp::Settle([&] {
        return tabs != nullptr && tabs->currentWidget() != nullptr &&
               tabs->currentWidget()->objectName() == QStringLiteral("CPegTabDlg");
    })) << "the property bar does not show the peg tab";
    // The element tab has a field of that name too: the one wanted is on the tab shown.
    QWidget* tab = tabs != nullptr ? tabs->currentWidget() : nullptr;
    auto* field = tab != nullptr ? qobject_cast<QLineEdit*>(JourneyApp::Find(QStringLiteral("scaleEW"), tab)) : nullptr;
    EXPECT_NE(field, nullptr) << "the peg tab has no E-W scale";
    if (field != nullptr)
        app.Activate(field);
    return field;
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
