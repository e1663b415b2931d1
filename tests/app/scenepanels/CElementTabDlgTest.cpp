// The element tab of the property bar on a project: what it shows of the selected drawing element and what each
// edit records.
#include "app/scenepanels/CElementTabDlg.h"
#include "ScenePanelTestSupport.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

class ElementTabTest : public ScenePanelTest::PropertyBarOnProject
{
protected:
    void SetUp() override
    {
        PropertyBarOnProject::SetUp();
        PR_Preferences::GetInstance()->StoreUserPref(UT_String("UIUnits"), UT_String("coordinateUnit"), 2);
        element = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), scene->GetNextLevelId());
        scene->AddLevel(element);
        element->SetOffset(C3DPoint(1.0f, 2.0f, 3.0f));
        Select(element);
        tab = dynamic_cast<CElementTabDlg*>(bar->GetPanel(CPropertyBar::kElementPanel));
        ASSERT_NE(tab, nullptr);
        ASSERT_EQ(bar->GetTabs()->currentWidget(), tab);
    }
    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(tab, name); }
    QCheckBox* PropScale() { return Child<QCheckBox>(tab, "propScale"); }

    AS_VectorGraphicLevelObj* element = nullptr;
    CElementTabDlg* tab = nullptr;
};

TEST_F(ElementTabTest, ShowsTheSelectedElement)
{
    EXPECT_EQ(Child<QLabel>(tab, "elementName")->text(), QStringLiteral("Ink"));
    EXPECT_EQ(Child<QLabel>(tab, "elementStartFrame")->text(), QString::number(element->FirstFrame() + 1));
    EXPECT_EQ(Edit("scaleNS")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Edit("offsetEW")->isEnabled());
    EXPECT_TRUE(CElementTabDlg::CanBeTransformed(element));
}

// Each typed value: what the element holds after it and how many commands it made.
TEST_F(ElementTabTest, TypedValuesCommitOnceClampedOrNotAtAll)
{
    struct Case
    {
        const char* field;
        const char* typed;
        std::size_t commands;
        double (*stored)(const AS_BaseLevelElement&);
        double expected;
    };
    const auto ns = [](const AS_BaseLevelElement& e) { return e.GetScaleNS(); };
    const auto rotation = [](const AS_BaseLevelElement& e) { return e.GetRotation(); };
    const Case cases[] = {
        {"scaleNS", "12000", 1, ns, 9999.0},   {"scaleNS", "15000", 0, ns, 9999.0},        {"scaleNS", "2", 1, ns, 2.0},
        {"rotation", "30", 1, rotation, 30.0}, {"rotation", "30.0004", 0, rotation, 30.0},
    };
    for (const Case& c : cases) {
        const std::size_t before = History().GetUndoCount();
        Type(Edit(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(History().GetUndoCount(), before + c.commands) << c.field << " " << c.typed;
        EXPECT_DOUBLE_EQ(c.stored(*element), c.expected) << c.field << " " << c.typed;
    }
}

// A mirrored element stays mirrored under proportional scaling: only magnitudes are copied.
TEST_F(ElementTabTest, AMirroredScaleKeepsItsSign)
{
    element->SetScaleEW(-1.0);
    tab->Refresh();
    QTest::mouseClick(PropScale(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(element->IsProportionalScaling());
    EXPECT_DOUBLE_EQ(element->GetScaleEW(), -1.0);
    EXPECT_FALSE(Edit("scaleEW")->isEnabled());
    Type(Edit("scaleNS"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(element->GetScaleNS(), 2.0);
    EXPECT_DOUBLE_EQ(element->GetScaleEW(), -2.0);

    QTest::mouseClick(PropScale(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_FALSE(element->IsProportionalScaling());
    EXPECT_DOUBLE_EQ(element->GetScaleEW(), -2.0);
}

// An offset edit keeps the other two axes as stored; the type combo records the chosen type, and undo puts it back.
TEST_F(ElementTabTest, OffsetsAndTypeAreOneCommandEach)
{
    Type(Edit("offsetFB"), QStringLiteral("9"));
    EXPECT_FLOAT_EQ(element->GetOffset().GetZ(), 9.0f);
    EXPECT_FLOAT_EQ(element->GetOffset().GetX(), 1.0f);
    EXPECT_FLOAT_EQ(element->GetOffset().GetY(), 2.0f);

    auto* type = Child<QComboBox>(tab, "elementType");
    const std::size_t before = History().GetUndoCount();
    type->setCurrentIndex(2);
    emit type->activated(2);
    EXPECT_EQ(element->GetElementType(), AS_BaseLevelElement::kElementType2);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(element->GetElementType(), AS_BaseLevelElement::kElementType0);
    EXPECT_EQ(type->currentIndex(), 0);
}

// Under a peg whose pivot follows the drawing, the peg places the drawing: rotation, offsets, scale N-S and kept
// proportions are disabled; the pivots stay editable, and scale E-W while proportions are not kept.
TEST_F(ElementTabTest, APivotLinkedParentDisablesThePlacement)
{
    AS_PegLevelObj* peg = AddPeg("Parent");
    AS_SPCompositionOrder& order = *scene->GetSPCompositionOrder();
    ASSERT_TRUE(
        order.ChangeParent(order.GetIdxFromLevelId(element->GetLevelId()), order.GetIdxFromLevelId(peg->GetLevelId())));
    struct Case
    {
        bool pivotFollowsChild;
        bool placeable;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        peg->GetAttributes().pivotFollowsChild = c.pivotFollowsChild;
        Select(element);
        EXPECT_EQ(CElementTabDlg::CanBeTransformed(element), c.placeable);
        for (const char* placement : {"rotation", "offsetNS", "offsetEW", "offsetFB", "scaleNS"})
            EXPECT_EQ(Edit(placement)->isEnabled(), c.placeable) << placement;
        EXPECT_EQ(PropScale()->isEnabled(), c.placeable);
        for (const char* always : {"rotPivotNS", "rotPivotEW", "scalePivotNS", "scalePivotEW", "scaleEW"})
            EXPECT_TRUE(Edit(always)->isEnabled()) << always;
    }
}

} // namespace
