// The camera tab of the property bar on a project: what it shows of the selected camera and what each edit records.
#include "app/scenepanels/CCameraTabDlg.h"
#include "ScenePanelTestSupport.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionBox.h"
#include "document/scene/AS_CameraLevelObj.h"

#include <QLabel>
#include <QRadioButton>

namespace {

class CameraTabTest : public ScenePanelTest::PropertyBarOnProject
{
protected:
    void SetUp() override
    {
        PropertyBarOnProject::SetUp();
        PR_Preferences::GetInstance()->StoreUserPref(UT_String("UIUnits"), UT_String("coordinateUnit"), 2);
        camera = AS_CameraLevelObj::BuildCamera(UT_String("Camera A"), scene->GetNextLevelId(), 24, 0, 0);
        scene->AddLevel(camera);
        camera->SetOffset(1.0, 2.0, 3.0);
        Select(camera);
        tab = dynamic_cast<CCameraTabDlg*>(bar->GetPanel(CPropertyBar::kCameraPanel));
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(bar->GetTabs()->currentWidget(), tab);
    }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(tab, name); }
    void Click(const char* button)
    {
        QTest::mouseClick(Child<QRadioButton>(tab, button), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }

    AS_CameraLevelObj* camera = nullptr;
    CCameraTabDlg* tab = nullptr;
};

// A new camera shows its name, its resolution width first, and its position in world units.
TEST_F(CameraTabTest, ShowsTheSelectedCamera)
{
    EXPECT_EQ(Child<QLabel>(tab, "name")->text(), QStringLiteral("Camera A"));
    EXPECT_EQ(Child<QLabel>(tab, "resolution")->text(), QStringLiteral("640 x 480"));
    EXPECT_DOUBLE_EQ(tab->GetOffsetNS(), 1.0);
    EXPECT_DOUBLE_EQ(tab->GetOffsetEW(), 2.0);
    EXPECT_DOUBLE_EQ(tab->GetOffsetFB(), 3.0);
    EXPECT_TRUE(Child<QRadioButton>(tab, "fovStatic")->isChecked());
    EXPECT_TRUE(Edit("staticFOV")->isEnabled());
}

// Typed angles are clipped by the camera and shown clipped; an offset edit keeps the other two as stored.
TEST_F(CameraTabTest, TypedValuesAreStoredAsTheCameraTakesThem)
{
    struct Case
    {
        const char* field;
        const char* typed;
        double (*stored)(const AS_CameraLevelObj&);
        double expected;
    };
    const Case cases[] = {
        {"staticFOV", "200", [](const AS_CameraLevelObj& c) { return c.GetFOVValue(); }, 150.0},
        {"staticFOV", "5", [](const AS_CameraLevelObj& c) { return c.GetFOVValue(); }, 10.0},
        {"offsetFB", "7.5", [](const AS_CameraLevelObj& c) { return c.GetOffsetFB(); }, 7.5},
        {"offsetEW", "-4", [](const AS_CameraLevelObj& c) { return c.GetOffsetEW(); }, -4.0},
    };
    for (const Case& c : cases) {
        const std::size_t before = History().GetUndoCount();
        Type(Edit(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(History().GetUndoCount(), before + 1) << c.typed;
        EXPECT_DOUBLE_EQ(c.stored(*camera), c.expected) << c.typed;
    }
    EXPECT_TRUE(Edit("staticFOV")->text().startsWith(QStringLiteral("10")));
    EXPECT_DOUBLE_EQ(camera->GetOffsetNS(), 1.0);
    EXPECT_DOUBLE_EQ(camera->GetOffsetFB(), 7.5);

    // Retyping what is shown records nothing.
    const std::size_t before = History().GetUndoCount();
    Type(Edit("offsetFB"), QStringLiteral("7.5004"));
    EXPECT_EQ(History().GetUndoCount(), before);
}

// The mode buttons record a command only when the mode changes; switching to the animated function disables the
// angle at once, and undo brings back the static mode and its angle.
TEST_F(CameraTabTest, TheModeButtonsRecordOnlyAChange)
{
    camera->SetFOVValue(40.0);
    tab->Refresh();
    const std::size_t before = History().GetUndoCount();
    Click("fovStatic");
    EXPECT_EQ(History().GetUndoCount(), before);

    Click("fovAnimated");
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    EXPECT_FALSE(camera->IsConstantFOV());
    EXPECT_FALSE(Edit("staticFOV")->isEnabled());
    EXPECT_EQ(History().GetUndoLabel().ToQString(), QStringLiteral("Camera Mode"));
    Click("fovAnimated");
    EXPECT_EQ(History().GetUndoCount(), before + 1);

    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(camera->IsConstantFOV());
    EXPECT_DOUBLE_EQ(camera->GetFOVValue(), 40.0);
    EXPECT_TRUE(Edit("staticFOV")->isEnabled());
}

// In field units each offset is shown in its own axis' fields while the camera keeps world units; Return on a
// shown value that the field rounds leaves the camera where it is.
TEST_F(CameraTabTest, FieldUnitsShowEachAxisInItsOwnFieldsAndRoundingIsNoEdit)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("UIUnits"), UT_String("coordinateUnit"), 3);
    tab->Refresh();
    EXPECT_TRUE(Edit("offsetEW")->text().contains(QLatin1Char('E'))) << Edit("offsetEW")->text().toStdString();
    EXPECT_TRUE(Edit("offsetNS")->text().contains(QLatin1Char('N'))) << Edit("offsetNS")->text().toStdString();
    const std::size_t before = History().GetUndoCount();
    Type(Edit("offsetEW"), Edit("offsetEW")->text());
    EXPECT_EQ(History().GetUndoCount(), before);
    EXPECT_DOUBLE_EQ(camera->GetOffsetEW(), 2.0);
    Type(Edit("offsetEW"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(camera->GetOffsetEW(), 0.0);
    EXPECT_DOUBLE_EQ(camera->GetOffsetNS(), 1.0);
}

} // namespace
