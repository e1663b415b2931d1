/*
 * Drives the small controls of the function editor on their own: two pickers, the projection
 * buttons, the reshape button with its menu, a two-field value panel and the dialog that adds a
 * control point. Each test builds its widget without a parent, sets it through public methods or
 * simulated mouse and key events, and reads the result back from the widget or from a QSignalSpy
 * on its signal. No test shows its widget, so leaving a field is imitated by calling the
 * lost-focus handler directly. The tests share no state.
 */
#include "app/functioneditor/AddControlPointDlg.h"
#include "app/functioneditor/C1DValuesDlg.h"
#include "app/functioneditor/CCurvePickerDlg.h"
#include "app/functioneditor/CProjectionDlg.h"
#include "app/functioneditor/CReshapeDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Reads the kinds back in item order, so comparing the result with a list checks the order and the
// number of items as well as the kinds.
std::vector<enSPFunctionType> FunctionEditorDialogsTest_Kinds(const CCurvePickerDlg& picker)
{
    std::vector<enSPFunctionType> kinds;
    for (int i = 0; i < picker.count(); ++i)
        kinds.push_back(picker.GetCurve(i));
    return kinds;
}

TEST(CCurvePickerDlgTest, EachSetListsItsKindsAndSelectsTheFirst)
{
    // One picker goes through all the cases, so an item left over from the set before would show:
    // the lists shrink from seven kinds to six, then to one.
    CCurvePickerDlg picker(nullptr, "picker");
    struct Case
    {
        CCurvePickerDlg::enCurveSet set;
        bool proportional;
        std::vector<enSPFunctionType> kinds;
    };
    // For the peg set, the proportional flag drops eSPScaleNS and leaves eSPScaleEW as the one
    // scale curve.
    const std::vector<Case> cases = {
        {CCurvePickerDlg::ePeg,
         false,
         {eSPMotionPath, eSPPivotPath, eSPVelocity, eSPRotationAngle, eSPSkewingAngle, eSPScaleEW, eSPScaleNS}},
        {CCurvePickerDlg::ePeg,
         true,
         {eSPMotionPath, eSPPivotPath, eSPVelocity, eSPRotationAngle, eSPSkewingAngle, eSPScaleEW}},
        {CCurvePickerDlg::eCamera, false, {eSPFieldOfView}},
        {CCurvePickerDlg::eNoFunction, false, {eSPNoFunction}},
    };
    for (const Case& c : cases) {
        picker.EnableCurvePicker(true, c.set, c.proportional);
        EXPECT_EQ(FunctionEditorDialogsTest_Kinds(picker), c.kinds) << c.set << " " << c.proportional;
        EXPECT_EQ(picker.currentIndex(), 0);
    }
    // The loop ended on the single eSPNoFunction item, so the peg set has to be listed again
    // before one of its kinds can be selected.
    picker.EnableCurvePicker(true, CCurvePickerDlg::ePeg, false);
    picker.SelectCurve(eSPRotationAngle);
    EXPECT_EQ(picker.GetCurve(picker.currentIndex()), eSPRotationAngle);
    picker.SelectCurve(eSPFieldOfView);
    EXPECT_EQ(picker.GetCurve(picker.currentIndex()), eSPRotationAngle) << "a kind without item changes nothing";
    EXPECT_EQ(picker.itemText(0), "Motion Path");
}

TEST(CCurveTypeDlgTest, OffersTheChosenTypesInOrder)
{
    CCurveTypeDlg types(eSPCurveBezier, nullptr, "types");
    // Two of the last three flags are true and two types are listed; the later call sets one of
    // them and gets one type. The leading flag decides whether the picker is enabled.
    types.EnableCurveType(true, false, true, true);
    ASSERT_EQ(types.count(), 2);
    EXPECT_EQ(types.GetCurveType(0), eSPCurveBezier);
    EXPECT_EQ(types.GetCurveType(1), eSPCurveVelocityBased);
    EXPECT_TRUE(types.isEnabled());
    types.SelectCurveType(eSPCurveVelocityBased);
    EXPECT_EQ(types.currentIndex(), 1);
    types.EnableCurveType(false, false, true, false);
    EXPECT_EQ(types.count(), 1);
    EXPECT_FALSE(types.isEnabled());
}

TEST(CProjectionDlgTest, ButtonsAreExclusiveAndSendTheirIds)
{
    CProjectionDlg projection(nullptr);
    QSignalSpy pressed(&projection, &CProjectionDlg::pressed);
    projection.SelectProjection(CProjectionDlg::eEastWest);
    EXPECT_TRUE(projection.getButton(CProjectionDlg::eEastWest)->isChecked());
    QTest::mouseClick(projection.getButton(CProjectionDlg::eFrontBack), Qt::LeftButton);
    EXPECT_TRUE(projection.getButton(CProjectionDlg::eFrontBack)->isChecked());
    EXPECT_FALSE(projection.getButton(CProjectionDlg::eEastWest)->isChecked());
    // One signal in all: neither SelectProjection nor the unchecking of the east-west button sent
    // any.
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(projection.getButton(static_cast<CProjectionDlg::enProjection_t>(3)), nullptr);
    projection.EnableProjection(CProjectionDlg::eFrontBack, false);
    EXPECT_FALSE(projection.getButton(CProjectionDlg::eFrontBack)->isEnabled());
}

TEST(CReshapeDlgTest, MenuAppliesItsPresetAndAClickTheCurrentOne)
{
    CReshapeDlg reshape(nullptr);
    QSignalSpy clicked(&reshape, &CReshapeDlg::ReshapeClicked);
    const QList<QAction*> items = reshape.GetMenu()->actions();
    ASSERT_EQ(items.size(), CReshapeDlg::kPresetCount);
    // The action's data carries the preset, so a menu position is not to be taken for a preset
    // number.
    EXPECT_EQ(items[1]->data().toInt(), CReshapeDlg::eLinear) << "the menu lists linear second";
    items[1]->trigger();
    EXPECT_EQ(reshape.GetReshapeForm(), CReshapeDlg::eLinear);
    // The trigger has already sent one signal and made linear the current preset. The click on the
    // button itself sends the second, with that same preset.
    QTest::mouseClick(&reshape, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), CReshapeDlg::eLinear);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), CReshapeDlg::eLinear);
    EXPECT_FALSE(clicked.at(1).at(1).toBool()) << "no Shift held";
}

TEST(CReshapeDlgTest, DisablingTheCurrentPresetMovesToTheLowestEnabled)
{
    CReshapeDlg reshape(nullptr);
    reshape.SetReshapeForm(CReshapeDlg::eEaseInOut);
    reshape.EnableReshape(CReshapeDlg::eConstant, false);
    EXPECT_EQ(reshape.GetReshapeForm(), CReshapeDlg::eEaseInOut) << "another preset's going keeps the current one";
    reshape.EnableReshape(CReshapeDlg::eEaseInOut, false);
    EXPECT_EQ(reshape.GetReshapeForm(), CReshapeDlg::eExtremeEaseInOut);
    // Presets go in ascending order, so whenever the current one is disabled the next higher takes
    // over. The last has no successor and therefore stays current although it is disabled.
    for (int p = 0; p < CReshapeDlg::kPresetCount; ++p)
        reshape.EnableReshape(static_cast<CReshapeDlg::enReshape_t>(p), false);
    EXPECT_EQ(reshape.GetReshapeForm(), CReshapeDlg::eSlowDeceleration) << "with none enabled the current one stays";
}

TEST(C1DValuesDlgTest, ShowsNumbersBlanksAndEscapeBringsBackTheLastShown)
{
    C1DValuesDlg values(nullptr);
    QLineEdit* frame = values.GetLineEdit(C1DValuesDlg::FIELD_FRAME);
    QLineEdit* value = values.GetLineEdit(C1DValuesDlg::FIELD_VALUE);
    values.SetField(C1DValuesDlg::FIELD_FRAME, 12.0, false);
    values.SetField(C1DValuesDlg::FIELD_VALUE, 12.5, false);
    EXPECT_EQ(frame->text(), "12");
    EXPECT_EQ(value->text(), "12.50");
    // The third argument wins over the number: the field shows dashes and the 3 appears nowhere.
    values.SetField(C1DValuesDlg::FIELD_VALUE, 3, true);
    EXPECT_EQ(value->text(), "---");
    frame->setText("40");
    value->setText("7");
    // The key goes to the panel, not to a field, and brings back both. What returns is the text of
    // the latest SetField, so the value field gets its dashes and not the earlier 12.50.
    QTest::keyClick(&values, Qt::Key_Escape);
    EXPECT_EQ(frame->text(), "12");
    EXPECT_EQ(value->text(), "---");
    EXPECT_EQ(values.GetLineEdit(static_cast<C1DValuesDlg::enFields_t>(2)), nullptr);
}

TEST(C1DValuesDlgTest, ReturnAlwaysSendsLeavingOnlyWhenChanged)
{
    C1DValuesDlg values(nullptr);
    QSignalSpy changed(&values, &C1DValuesDlg::ValuesChanged);
    values.SetField(C1DValuesDlg::FIELD_VALUE, 5, false);
    // The text is still the "5" that SetField wrote, so leaving the field sends nothing, while
    // Return below sends the same unchanged 5.
    values.OnValueLostFocus();
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(values.GetLineEdit(C1DValuesDlg::FIELD_VALUE), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toDouble(), 5.0);
    values.GetLineEdit(C1DValuesDlg::FIELD_VALUE)->setText("6");
    values.OnValueLostFocus();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(1).toDouble(), 6.0);
    // Blanking replaces the "6" just sent. Leaving the field now must not send a number made from
    // the dashes.
    values.SetField(C1DValuesDlg::FIELD_VALUE, 0, true);
    values.OnValueLostFocus();
    EXPECT_EQ(changed.count(), 2) << "a blank field is no number";
}

TEST(AddControlPointDlgTest, ProposesTheFrameAndRefusesFramesOutOfRange)
{
    AddControlPointDlg dialog(nullptr, 12.25);
    EXPECT_EQ(dialog.GetFrameEdit()->text(), "12.25");
    EXPECT_EQ(dialog.GetTypeCombo()->currentIndex(), 0);
    EXPECT_GE(dialog.GetTypeCombo()->count(), 2);
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // The smallest accepted frame lies above 0.5 and at most at 1, the largest below 10000001.
    for (Case c : {Case{"0.5", false}, Case{"10000001", false}, Case{"abc", false}, Case{"1", true}}) {
        QLineEdit* frame = dialog.GetFrameEdit();
        frame->clear();
        // Typed key by key, so that a validator on the field can already turn characters away;
        // "abc" has to end as unacceptable input whether or not its letters get in.
        QTest::keyClicks(frame, c.text);
        EXPECT_EQ(frame->hasAcceptableInput(), c.accepted) << c.text;
    }
    // QLineEdit::setText does not go through the validator, so a frame out of range can stand in
    // the field and Accept itself has to refuse it.
    dialog.GetFrameEdit()->setText("0");
    // Called by name through the meta-object system, so Accept must stay a slot or invokable under
    // this name. Dialog and caller live in one thread, so the call has finished before the result
    // is read.
    QMetaObject::invokeMethod(&dialog, "Accept");
    EXPECT_NE(dialog.Result(), 1) << "a refused frame keeps the dialog open";
    dialog.GetFrameEdit()->setText("25.5");
    dialog.GetTypeCombo()->setCurrentIndex(1);
    QMetaObject::invokeMethod(&dialog, "Accept");
    EXPECT_EQ(dialog.GetFrame(), 25.5);
    EXPECT_EQ(dialog.GetType(), 1);
    EXPECT_EQ(dialog.Result(), 1);
}

} // namespace
