/*
 * Checks the scanner dialogs without any scanner: each test builds a dialog from invented devices
 * and options, reaches its child widgets by object name and reads the outcome through the dialog's
 * own methods. No dialog is shown or run modally, so a value set on a widget can be checked on the
 * next line. The object names and widget types are therefore something the dialogs must keep,
 * since findChild returns null when either one changes.
 */
#include "graphics/scan/UT_ScanUserInterface.h"
#include "uikit/scan/GUT_ScanDeviceDialog.h"
#include "uikit/scan/GUT_ScanOptionsDialog.h"
#include "uikit/scan/GUT_ScanProgressDialog.h"
#include "uikit/scan/GUT_ScanUserInterface.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The two entries differ only in their id, so a list can tell them apart only by showing that id.
std::vector<UT_ScanDevice> TwoScanners()
{
    return {{u"test:0", u"Noname", u"frontend-tester", u"virtual device"},
            {u"test:1", u"Noname", u"frontend-tester", u"virtual device"}};
}

// Leaves m_choices alone, and the options dialog then offers the range as a spin box; filling
// m_choices turns it into a combo box.
UT_ScanOptions::Range Range(double value, double minimum, double maximum)
{
    UT_ScanOptions::Range range;
    range.m_present = true;
    range.m_value = value;
    range.m_minimum = minimum;
    range.m_maximum = maximum;
    return range;
}

// Sets no source, which the options test relies on when it expects no source box. The area runs
// from 0 to 80 across and 0 to 100 down, inside limits of 200, so there is room to move each edge.
UT_ScanOptions FlatbedOptions()
{
    UT_ScanOptions options;
    options.m_hasMode = true;
    options.m_modes = {u"Lineart", u"Gray", u"Color"};
    options.m_mode = u"Gray";
    options.m_resolution = Range(50, 1, 1200);
    options.m_left = Range(0, 0, 200);
    options.m_top = Range(0, 0, 200);
    options.m_right = Range(80, 0, 200);
    options.m_bottom = Range(100, 0, 200);
    return options;
}

} // namespace

TEST(GUT_ScanDialogs, RegisteredUserInterfaceIsTheDialogs)
{
    // A cast of the address gives null for a different class, where a cast of the reference would
    // throw.
    EXPECT_NE(dynamic_cast<GUT_ScanUserInterface*>(&UT_ScanUserInterface::GetInstance()), nullptr);
}

TEST(GUT_ScanDialogs, DeviceDialogStartsOnTheCurrentScannerAndReturnsTheSelection)
{
    GUT_ScanDeviceDialog dialog(TwoScanners(), 1);
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("devices"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("test:0")));
    EXPECT_EQ(dialog.GetChosenIndex(), 1);
    list->setCurrentRow(0);
    EXPECT_EQ(dialog.GetChosenIndex(), 0);
}

TEST(GUT_ScanDialogs, DeviceDialogWithoutScannersSaysSoAndCannotBeAccepted)
{
    // With no devices, -1 goes in as the current scanner and comes back as the choice.
    GUT_ScanDeviceDialog dialog({}, -1);
    EXPECT_EQ(dialog.GetChosenIndex(), -1);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    auto* prompt = dialog.findChild<QLabel*>(QStringLiteral("prompt"));
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->text().startsWith(QStringLiteral("IDS_"))) << "the text comes from the string table";
}

TEST(GUT_ScanDialogs, OptionsDialogShowsTheScannersSettingsAndStoresTheEdits)
{
    GUT_ScanOptionsDialog dialog(TwoScanners()[0], FlatbedOptions());
    auto* mode = dialog.findChild<QComboBox*>(QStringLiteral("mode"));
    auto* resolution = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("resolution"));
    auto* right = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("right"));
    ASSERT_TRUE(mode && resolution && right);
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("source")), nullptr) << "the scanner has no source";
    EXPECT_EQ(mode->currentText(), QStringLiteral("Gray"));
    EXPECT_EQ(resolution->value(), 50);
    EXPECT_EQ(resolution->maximum(), 1200);

    // Entry 2 of the modes is "Color"; the dialog started on entry 1, "Gray".
    mode->setCurrentIndex(2);
    resolution->setValue(300);
    right->setValue(40);
    // Starts out default-built, so the values checked below were all put there by StoreOptions.
    // That includes the bottom edge of 100, which nobody edited.
    UT_ScanOptions stored;
    dialog.StoreOptions(stored);
    EXPECT_EQ(stored.m_mode, u"Color");
    EXPECT_EQ(stored.m_resolution.m_value, 300);
    EXPECT_EQ(stored.m_right.m_value, 40);
    EXPECT_EQ(stored.m_bottom.m_value, 100);
}

TEST(GUT_ScanDialogs, OptionsDialogKeepsValuesWithinWhatTheScannerAllows)
{
    UT_ScanOptions options = FlatbedOptions();
    options.m_resolution.m_choices = {75, 150, 300, 600};
    options.m_resolution.m_value = 150;
    GUT_ScanOptionsDialog dialog(TwoScanners()[0], options);
    auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("resolution"));
    ASSERT_TRUE(resolution) << "a list of resolutions is offered as a list";
    EXPECT_EQ(resolution->count(), 4);
    EXPECT_EQ(resolution->currentText(), QStringLiteral("150"));
    // Entry 3 is 600, the last of the four choices, while 150 was entry 1.
    resolution->setCurrentIndex(3);

    // Corners the wrong way round describe the same area.
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("left"))->setValue(90);
    // Left is now 90 and right still 80; storing puts the smaller one first, so they come out as
    // 80 and 90.
    UT_ScanOptions stored;
    dialog.StoreOptions(stored);
    EXPECT_EQ(stored.m_resolution.m_value, 600);
    EXPECT_EQ(stored.m_left.m_value, 80);
    EXPECT_EQ(stored.m_right.m_value, 90);
}

TEST(GUT_ScanDialogs, ProgressDialogShowsRowsAndItsCancelStopsTheScan)
{
    // The callback holds this counter by reference, so it is declared before the dialog and
    // outlives it.
    int cancels = 0;
    GUT_ScanProgressDialog dialog([&] { ++cancels; });
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progress"));
    ASSERT_TRUE(bar);
    dialog.SetProgress(2, 50, 200);
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(bar->value(), 50);
    // A total of -1 means the height is not known; a maximum of 0 is how QProgressBar is told to
    // show a busy bar.
    dialog.SetProgress(3, 10, -1);
    EXPECT_EQ(bar->maximum(), 0) << "unknown height: a busy bar";
    dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(cancels, 1);
}
