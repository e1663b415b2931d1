// The peg tab of the property bar on a project: what it shows of the selected peg and what each edit records.
#include "app/scenepanels/CPegTabDlg.h"
#include "ScenePanelTestSupport.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <cstring>
#include <string>

namespace {

class PegTabTest : public ScenePanelTest::PropertyBarOnProject
{
protected:
    void SetUp() override
    {
        PropertyBarOnProject::SetUp();
        peg = AddPeg("Peg");
        Statics(peg).staticRotation = 10.0;
        Select(peg);
        tab = dynamic_cast<CPegTabDlg*>(bar->GetPanel(CPropertyBar::kPegPanel));
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(bar->GetTabs()->currentWidget(), tab);
    }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(tab, name); }
    QCheckBox* Box(const char* name) { return Child<QCheckBox>(tab, name); }
    QString Text(const char* label) { return Child<QLabel>(tab, label)->text(); }

    AS_PegLevelObj* peg = nullptr;
    CPegTabDlg* tab = nullptr;
};

// The tab shows the selected peg and follows the selection to another one.
TEST_F(PegTabTest, ShowsThePegSelectedAndFollowsTheSelection)
{
    EXPECT_EQ(Text("name"), QStringLiteral("Peg"));
    EXPECT_EQ(Text("start"), QStringLiteral("1"));
    EXPECT_EQ(Text("duration"), QStringLiteral("20"));
    EXPECT_EQ(Text("looped"), QStringLiteral("Not looped"));
    EXPECT_EQ(Edit("scaleNS")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Edit("rotation")->text().startsWith(QStringLiteral("10")));
    EXPECT_TRUE(Box("constantZ")->isEnabled());

    AS_PegLevelObj* other = AddPeg("Other", 12);
    other->SetStartFrame(5);
    Statics(other).staticScale.SetNS(2.5);
    Statics(other).staticSkewing = 15.0;
    Select(other);
    EXPECT_EQ(tab->GetPeg(), other);
    EXPECT_EQ(Text("name"), QStringLiteral("Other"));
    EXPECT_EQ(Text("start"), QStringLiteral("6"));
    EXPECT_EQ(Text("duration"), QStringLiteral("12"));
    EXPECT_EQ(Edit("scaleNS")->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(Edit("skewing")->text().startsWith(QStringLiteral("15")));

    // Without a peg the tab keeps what it showed.
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kExposureGroup, -1));
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr(), nullptr);
    tab->Refresh();
    EXPECT_EQ(Text("name"), QStringLiteral("Other"));
    EXPECT_EQ(tab->GetPeg(), other);
}

// Each typed value: what it commits, how many commands it makes and what the field shows afterwards.
TEST_F(PegTabTest, TypedValuesCommitOnceClampedOrNotAtAll)
{
    struct Case
    {
        const char* field;
        const char* typed;
        std::size_t commands;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {"scaleNS", "12000", 1, 9999.0, "9999"},
        {"scaleNS", "-20000", 1, -9999.0, "-9999"},
        {"scaleEW", "3", 1, 3.0, "3"},
        {"rotation", "10", 0, 10.0, nullptr},
        {"rotation", "10.0005", 0, 10.0, nullptr},
        {"rotation", "10.002", 1, 10.002, nullptr},
        {"skewing", "-30", 1, -30.0, nullptr},
    };
    for (const Case& c : cases) {
        Statics(peg).staticScale.SetPoint(1.0, 1.0);
        Statics(peg).staticRotation = 10.0;
        Statics(peg).staticSkewing = 0.0;
        tab->Refresh();
        const std::size_t before = History().GetUndoCount();
        Type(Edit(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(History().GetUndoCount(), before + c.commands) << c.field << " " << c.typed;
        const AS_CommonPegLevel::Attributes& s = Statics(peg);
        const double stored = std::string(c.field) == "scaleNS"    ? s.staticScale.GetNS()
                              : std::string(c.field) == "scaleEW"  ? s.staticScale.GetEW()
                              : std::string(c.field) == "rotation" ? s.staticRotation
                                                                   : s.staticSkewing;
        EXPECT_NEAR(stored, c.stored, 1e-9) << c.field << " " << c.typed;
        if (c.shown != nullptr) {
            EXPECT_EQ(Edit(c.field)->text(), QString::fromLatin1(c.shown)) << c.typed;
        }
    }
    // A retyped value comes back normalised.
    Type(Edit("scaleEW"), QStringLiteral("1.000"));
    EXPECT_EQ(Edit("scaleEW")->text(), QStringLiteral("1"));
}

// One edit is one undo entry, and undoing it shows the earlier value again.
TEST_F(PegTabTest, AnEditIsOneUndoEntryThatTheTabFollows)
{
    const std::size_t before = History().GetUndoCount();
    Type(Edit("rotation"), QStringLiteral("45"));
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_DOUBLE_EQ(Statics(peg).staticRotation, 45.0);
    EXPECT_EQ(History().GetUndoLabel().ToQString(), QStringLiteral("Rotate Peg"));
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(Statics(peg).staticRotation, 10.0);
    EXPECT_TRUE(Edit("rotation")->text().startsWith(QStringLiteral("10")));

    Type(Edit("scaleEW"), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(Statics(peg).staticScale.GetEW(), 100.0);
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(Statics(peg).staticScale.GetEW(), 1.0);
    EXPECT_EQ(Edit("scaleEW")->text(), QStringLiteral("1"));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Edit("scaleEW")->text(), QStringLiteral("100"));
}

// With proportions kept, every keystroke in N-S shows in the disabled E-W field, and the commit scales both.
TEST_F(PegTabTest, ProportionalScalingMirrorsEachKeystrokeAndScalesBoth)
{
    QTest::mouseClick(Box("propScale"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(Statics(peg).proportionalScaling);
    EXPECT_FALSE(Edit("scaleEW")->isEnabled());

    QLineEdit* ns = Edit("scaleNS");
    ns->setFocus();
    ns->selectAll();
    QTest::keyClick(ns, Qt::Key_Backspace);
    for (const char* keys : {"2", "2.", "2.5"}) {
        QTest::keyClick(ns, keys[std::strlen(keys) - 1]);
        EXPECT_EQ(Edit("scaleEW")->text(), QString::fromLatin1(keys));
    }
    QTest::keyClick(ns, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Statics(peg).staticScale.GetNS(), 2.5);
    EXPECT_DOUBLE_EQ(Statics(peg).staticScale.GetEW(), 2.5);

    // Turned off, the E-W scale keeps its value.
    QTest::mouseClick(Box("propScale"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_FALSE(Statics(peg).proportionalScaling);
    EXPECT_DOUBLE_EQ(Statics(peg).staticScale.GetEW(), 2.5);
    EXPECT_TRUE(Edit("scaleEW")->isEnabled());
}

// Constant Z only means something on a Catmull path: on another path it shows off and a click changes nothing in
// the path, though the command is recorded.
TEST_F(PegTabTest, ConstantZFollowsACatmullPathOnly)
{
    QTest::mouseClick(Box("constantZ"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    auto* curve = dynamic_cast<CCatmullCurve*>(Statics(peg).motionPath.Get());
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->IsConstantZ());
    EXPECT_TRUE(Box("constantZ")->isChecked());

    Statics(peg).motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(), 19, C3DPoint(), false));
    tab->Refresh();
    EXPECT_FALSE(Box("constantZ")->isChecked());
    const std::size_t before = History().GetUndoCount();
    QTest::mouseClick(Box("constantZ"), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_NE(dynamic_cast<C3DInterpolation*>(Statics(peg).motionPath.Get()), nullptr);
    EXPECT_FALSE(Box("constantZ")->isChecked());
}

// A looped peg shows the frames its loops cover, not its duration.
TEST_F(PegTabTest, ALoopedPegShowsTheFramesItsLoopsCover)
{
    peg->SetLoopFlag(true);
    peg->SetLoopType(AS_PegLevelObj::eLoopCount);
    peg->SetLoopValue(3);
    tab->Refresh();
    EXPECT_EQ(Text("looped"), QStringLiteral("Looped over %1 frames").arg(peg->Range()));
    EXPECT_NE(peg->Range(), peg->GetPegDuration());
}

// The pivot buttons and the two export settings show the peg's state, and a click records it.
TEST_F(PegTabTest, PivotAndExportSettingsShowThePegAndRecordAClick)
{
    struct Case
    {
        const char* widget;
        bool AS_PegLevelObj::Attributes::*flag;
    };
    for (const Case& c : {Case{"groupOnExport", &AS_PegLevelObj::Attributes::runtimeFlagA},
                          Case{"addCompositeForGroup", &AS_PegLevelObj::Attributes::runtimeFlagB}}) {
        for (bool state : {true, false}) {
            peg->GetAttributes().*c.flag = state;
            tab->Refresh();
            EXPECT_EQ(Box(c.widget)->isChecked(), state) << c.widget;
        }
        const std::size_t before = History().GetUndoCount();
        QTest::mouseClick(Box(c.widget), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        EXPECT_TRUE(peg->GetAttributes().*c.flag) << c.widget;
        EXPECT_EQ(History().GetUndoCount(), before + 1);
    }

    auto* applies = Child<QRadioButton>(tab, "pivotScaling");
    EXPECT_FALSE(applies->isChecked());
    QTest::mouseClick(applies, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(Statics(peg).pivotAppliesToScaling);
    ASSERT_TRUE(History().Undo());
    EXPECT_FALSE(Statics(peg).pivotAppliesToScaling);
    EXPECT_TRUE(Child<QRadioButton>(tab, "pivotNotScaling")->isChecked());
}

} // namespace
