#include "app/shell/CPropertyBar.h"
#include "app/scenepanels/RegisterScenePanels.h"
#include "app/scenepanels/SP_ScenePanelDlg.h"
#include "app/shell/CPenStyleEditorDlg.h"
#include "app/text/FUI_FontTabDlg.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/GUT_BasePanelDlg.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include "PenStyleTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What the fake selection answers. Level type and bits usually agree, but differ for a point on a
// motion path: type 2 with bits 128 or 256. The defaults mean that nothing is selected.
struct SelectionState
{
    int32_t levelType = 0;
    int32_t bits = 0;
    bool bitmap = false;
    bool colorTransform = false;
};

class FakeSelection : public CPropertyBarSelection
{
public:
    explicit FakeSelection(const SelectionState& state) : m_state(state) {}
    int32_t GetCurrentLevelSelectionType() const override { return m_state.levelType; }
    int32_t GetSelectionType() const override { return m_state.bits; }
    bool IsCurrentLevelBitmap() const override { return m_state.bitmap; }
    bool IsCurrentLevelColorTransform() const override { return m_state.colorTransform; }
    // Null whatever the state, so the tabs in these tests follow from the four values in
    // SelectionState.
    const AS_DopeSheetLevelObj* GetCurrentLevel() const override { return nullptr; }

private:
    // A reference and not a copy: a test changes the fixture's state and the bar sees it at its
    // next query. The state must outlive the bar, which owns this object.
    const SelectionState& m_state;
};

// Stands in for the panels of the subsystems that are not part of this test.
class FakePanel : public GUT_BasePanelDlg
{
public:
    FakePanel(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {}
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

const std::vector<std::pair<const char*, const char*>> kOtherPanels{
    {"forms/CUI_PaletteEditor.ui", "CUI_ColorDlg"},
    {"forms/DS_ElementInfoTabDlg.ui", "DS_ElementInfoTabDlg"},
    {"forms/ElementTabDlgForm.ui", "CElementTabDlg"},
    {"forms/CameraTabDlgForm.ui", "CCameraTabDlg"},
    {"forms/PegTabDlgForm.ui", "CPegTabDlg"},
    {"forms/SplineTabDlgForm.ui", "CSplineTabDlg"},
    {"forms/ColorTransformForm.ui", "FXUI_ColorTransform"},
    {"forms/FUI_FontDlgForm.ui", "FUI_FontTabDlg"},
};

// A bundle folder with a one-widget form for each stand-in panel, searched first while the property bar is built.
class StandInPanels
{
public:
    StandInPanels()
    {
        const QString root = m_dir.path();
        QDir().mkpath(root + QStringLiteral("/forms"));
        for (const auto& [form, className] : kOtherPanels) {
            // A panel whose subsystem registered the real class keeps it, and its own form.
            static std::set<QString> s_standIns;
            const QString name = QString::fromLatin1(className);
            // The peg and camera tabs stand in for every panel whose refreshes the tests count; their real classes
            // come back once the bar is built.
            const bool counted = name == QLatin1String("CPegTabDlg") || name == QLatin1String("CCameraTabDlg");
            if (counted || !UI_WidgetFactory::GetInstance()->IsRegistered(name)) {
                UI_WidgetFactory::GetInstance()->Register(name,
                                                          [](QWidget* parent, const char* objectName) -> QWidget* {
                                                              return new FakePanel(parent, objectName);
                                                          });
                if (!counted)
                    s_standIns.insert(name);
            }
            if (!counted && s_standIns.count(name) == 0) {
                continue;
            }
            QFile file(root + QLatin1Char('/') + QString::fromLatin1(form));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The customwidgets entry declares the class as a QWidget subclass, so that the loader
            // builds the widget by its class name. The file is closed at the end of each round, so
            // the form is complete on disk before the bar loads it.
            file.write(QStringLiteral("<ui version=\"4.0\"><class>Panel</class><widget class=\"%1\" name=\"panel\"/>"
                                      "<customwidgets><customwidget><class>%1</class><extends>QWidget</extends>"
                                      "</customwidget></customwidgets></ui>")
                           .arg(QString::fromLatin1(className))
                           .toUtf8());
        }
        qputenv(kResourceDirVariable, QFile::encodeName(root));
    }
    ~StandInPanels()
    {
        RegisterScenePanelWidgets();
        // An unset variable and one set to an empty value are different states, so the flag
        // decides between restoring and removing it.
        if (m_hadFolder) {
            qputenv(kResourceDirVariable, m_folder);
        } else {
            qunsetenv(kResourceDirVariable);
        }
    }

private:
    // This and the next member are initialised before the constructor body runs, so they hold the
    // environment as it was before qputenv changed it.
    const bool m_hadFolder = qEnvironmentVariableIsSet(kResourceDirVariable);
    const QByteArray m_folder = qgetenv(kResourceDirVariable);
    // Deleted with its folder after the destructor body, when the variable no longer points there.
    QTemporaryDir m_dir;
};

class PropertyBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCurrentPen();
        StandInPanels panels;
        m_bar = std::make_unique<CPropertyBar>(nullptr, "propertyBar", std::make_unique<FakeSelection>(m_state));
    }

    void Select(SelectionState state)
    {
        m_state = state;
        // A first value of 1 makes the bar look at the selection again; the frame test sends 0,
        // which only refreshes the shown panel.
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    }

    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> labels;
        QTabWidget* tabs = m_bar->GetTabs();
        for (int i = 0; i < tabs->count(); ++i) {
            labels.push_back(tabs->tabText(i).toStdString());
        }
        return labels;
    }

    // Declared before m_bar, whose selection object refers to it, so it is destroyed after the
    // bar.
    SelectionState m_state;
    std::unique_ptr<CPropertyBar> m_bar;
};

using Labels = std::vector<std::string>;

TEST_F(PropertyBar, TheTabsFollowTheKindOfTheSelection)
{
    struct Case
    {
        const char* what;
        SelectionState selection;
        Labels tabs;
    };
    // The four values are level type, bits, bitmap and colour transform. Type 2 gives "Peg" with
    // bits 2 but "Motion Point" with 128 or 256, a bitmap loses the "Text" tab, and type 32 gets
    // its own tab only with the colour transform flag. Where nothing fits, one tab with an empty
    // label remains, not zero tabs.
    const std::vector<Case> cases{
        {"drawing", {1, 1, false, false}, {"Drawing", "Element Info", "Text", "Pen", "Colour"}},
        {"bitmap drawing", {1, 1, true, false}, {"Image", "Element Info", "Pen", "Colour"}},
        {"peg", {2, 2, false, false}, {"Peg", "Pen", "Colour"}},
        {"motion-path point", {2, 128, false, false}, {"Motion Point", "Pen", "Colour"}},
        {"frame point", {2, 256, false, false}, {"Motion Point", "Pen", "Colour"}},
        {"camera", {4, 4, false, false}, {"Camera", "Pen", "Colour"}},
        {"sound", {8, 8, false, false}, {"Pen", "Colour"}},
        {"media", {16, 16, false, false}, {"Media", "Pen", "Colour"}},
        {"colour transform", {32, 32, false, true}, {"Colour Transform", "Pen", "Colour"}},
        {"other effect", {32, 32, false, false}, {"Pen", "Colour"}},
        {"group level", {64, 64, false, false}, {""}},
        {"nothing", {0, 0, false, false}, {""}},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        EXPECT_EQ(Tabs(), c.tabs) << c.what;
    }
}

// Only the chosen tab's panel shows; the others stay hidden under it, whichever tab is chosen.
TEST_F(PropertyBar, OnlyTheCurrentTabsPanelIsShown)
{
    Select({1, 1, false, false});
    QTabWidget* tabs = m_bar->GetTabs();
    ASSERT_GT(tabs->count(), 1);
    for (int chosen = 0; chosen < tabs->count(); ++chosen) {
        tabs->setCurrentIndex(chosen);
        // The bar is never shown here, so isVisible() would be false for every panel;
        // isVisibleTo() asks whether the panel would show if the tab widget did.
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(tabs->widget(i)->isVisibleTo(tabs), i == chosen) << "tab " << i << " with tab " << chosen;
    }
}

TEST_F(PropertyBar, TheTextTabIsTheFontPanelBuiltFromItsForm)
{
    Select({1, 1, false, false});
    QTabWidget* tabs = m_bar->GetTabs();
    QWidget* text = nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QStringLiteral("Text"))
            text = tabs->widget(i);
    }
    auto* panel = dynamic_cast<FUI_FontTabDlg*>(text);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, m_bar->GetPanel(CPropertyBar::kTextPanel));
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("m_fontCombo")), nullptr);
}

TEST_F(PropertyBar, AnUnknownSelectionTypeKeepsTheTabs)
{
    Select({4, 4, false, false});
    // 1024 is a level type the bar has no tabs for, so the camera's tabs from the selection before
    // stay.
    Select({1024, 0, false, false});
    EXPECT_EQ(Tabs(), (Labels{"Camera", "Pen", "Colour"}));
}

TEST_F(PropertyBar, TheSamePegTwiceIsNotRebuiltButAnEffectLevelAlwaysIs)
{
    Select({2, 2, false, false});
    // Serves as a marker: choosing the tabs again goes back to index 0, so an index still at 1
    // means they were left alone.
    m_bar->GetTabs()->setCurrentIndex(1);
    Select({2, 2, false, false});
    EXPECT_EQ(m_bar->GetTabs()->currentIndex(), 1);

    Select({32, 32, false, true});
    m_bar->GetTabs()->setCurrentIndex(1);
    Select({32, 32, false, true});
    EXPECT_EQ(m_bar->GetTabs()->currentIndex(), 0);
}

TEST_F(PropertyBar, TheShownPanelIsRefreshedWhenTheFrameMoves)
{
    Select({2, 2, false, false});
    auto* peg = dynamic_cast<FakePanel*>(m_bar->GetPanel(CPropertyBar::kPegPanel));
    ASSERT_NE(peg, nullptr);
    // Choosing the tabs may already have refreshed the panel, so the difference is checked and not
    // the total.
    const int before = peg->refreshes;
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
    EXPECT_EQ(peg->refreshes, before + 1);
}

TEST_F(PropertyBar, TheDocumentReachesThePenPanelAndItsSceneNotificationsReachTheBar)
{
    CAnimationSetObj project;
    FillPenList(*project.GetPenStyles(), {{"Pen 1", 2, 10, 1}});
    m_bar->SetWorkingDoc(&project);
    auto* pen = dynamic_cast<CPenStyleEditorDlg*>(m_bar->GetPanel(CPropertyBar::kPenPanel));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->GetPenStyleList(), project.GetPenStyles());

    // Set directly and not through Select(), so that only the project's own notification can make
    // the bar notice the camera.
    m_state = {4, 4, false, false};
    project.GetDopeSheetNotifProxy()->UpdateAllObserver(
        nullptr,
        AS_DopeSheetUpdateData(AS_DopeSheetUpdateData::kCurrentSceneChanged, AS_DopeSheetUpdateData::kSceneCategory));
    EXPECT_EQ(Tabs(), (Labels{"Camera", "Pen", "Colour"}));

    // The project is local and dies before the bar, so it is detached here. The state still names
    // a camera, yet without a document the bar falls back to the single empty tab.
    m_bar->SetWorkingDoc(nullptr);
    EXPECT_EQ(Tabs(), (Labels{""}));
    EXPECT_EQ(pen->GetPenStyleList(), nullptr);
}

TEST_F(PropertyBar, SceneNotificationsChooseTheTabsAgainOrRefreshThePanelByKind)
{
    enum Reaction
    {
        kNothing,
        kRefresh,
        kChooseAgain,
    };
    struct Case
    {
        AS_DopeSheetUpdateData::enNotifKind kind;
        int category;
        Reaction reaction;
    };
    using Data = AS_DopeSheetUpdateData;
    // The category alone doesn't decide: a changed current scene and a renamed scene share one,
    // but the first chooses the tabs again and the second does nothing.
    const std::vector<Case> cases{
        {Data::kCurrentSceneChanged, Data::kSceneCategory, kChooseAgain},
        {Data::kSceneRenamed, Data::kSceneCategory, kNothing},
        {Data::kLevelsAdded, Data::kLevelCategory, kChooseAgain},
        {Data::kLevelAnnotationChanged, Data::kLevelCategory, kNothing},
        {Data::kMotionPathPointDeleted, Data::kScenePlanningCategory, kChooseAgain},
        {Data::kElementPlacementUpdated, Data::kScenePlanningCategory, kRefresh},
        {Data::kDrawingRenamed, Data::kDrawingCategory, kRefresh},
        {Data::kColorTransformUpdated, Data::kEffectCategory, kRefresh},
        {Data::kCompositionOrderChanged, Data::kCompositionOrderCategory, kNothing},
        {Data::kSettingsChanged, Data::kProjectSettingsCategory, kNothing},
    };
    for (const Case& c : cases) {
        Select({2, 2, false, false});
        auto* peg = dynamic_cast<FakePanel*>(m_bar->GetPanel(CPropertyBar::kPegPanel));
        ASSERT_NE(peg, nullptr);
        const int before = peg->refreshes;
        // The state moves to the camera without notice while the bar still shows the peg. Choosing
        // again then shows up as the camera's tabs, and a refresh as one more count on the peg
        // panel.
        m_state = {4, 4, false, false};
        m_bar->OnUpdateDopeSheetObj(AS_DopeSheetUpdateData(c.kind, c.category));
        const bool choseAgain = Tabs() == Labels{"Camera", "Pen", "Colour"};
        EXPECT_EQ(choseAgain, c.reaction == kChooseAgain) << c.kind;
        EXPECT_EQ(peg->refreshes - before, c.reaction == kRefresh ? 1 : 0) << c.kind;
    }
}

TEST_F(PropertyBar, RegisteredBindersBindTheirPanelsToTheDocument)
{
    // Static, so that the lambda needs no capture and both stay valid for as long as the binder is
    // registered.
    static CAnimationSetObj* s_bound = nullptr;
    static int s_calls = 0;
    CPropertyBar::RegisterPanelBinder(QStringLiteral("CCameraTabDlg"),
                                      [](GUT_BasePanelDlg& panel, CAnimationSetObj* project) {
                                          if (dynamic_cast<FakePanel*>(&panel) != nullptr) {
                                              s_bound = project;
                                              ++s_calls;
                                          }
                                      });
    // Statics keep their values when the test is repeated in one process, so the count starts
    // again here.
    s_calls = 0;
    CAnimationSetObj project;
    m_bar->SetWorkingDoc(&project);
    EXPECT_EQ(s_bound, &project);
    m_bar->SetWorkingDoc(nullptr);
    EXPECT_EQ(s_bound, nullptr);
    // One call for binding the project and one with null for detaching it.
    EXPECT_EQ(s_calls, 2);
    // The registration belongs to the class and outlives this bar, so the scene panels' own binder
    // is put back. The checks above are EXPECTs, which don't return early, so this line is reached
    // even when one of them fails.
    CPropertyBar::RegisterPanelBinder(QStringLiteral("CCameraTabDlg"), SP_ScenePanelDlg::Bind);
}

} // namespace
