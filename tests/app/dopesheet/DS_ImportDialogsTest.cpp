/*
 * Drives the two import dialogs without showing them: child widgets are looked up by object name,
 * clicked or filled in, and the dialog's getters are then compared with tables of expected
 * results. The widget names are therefore part of what is tested, and renaming one fails the
 * lookup.
 */
#include "app/dopesheet/DS_ImportDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>

#include <string>

namespace DS_ImportDialogsTestParts {

// A failed ASSERT_NE returns from this helper only, which is why it must return void; the calling
// test carries on with the button unclicked.
void Choose(QDialog* dialog, const std::string& button)
{
    auto* chosen = dialog->findChild<QAbstractButton*>(QString::fromStdString(button));
    ASSERT_NE(chosen, nullptr) << button;
    chosen->click();
}

void Type(QDialog* dialog, const char* edit, const char* text)
{
    auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(edit));
    ASSERT_NE(field, nullptr) << edit;
    // setText also works on a disabled field, so a case can fill all three fields whatever its
    // mode.
    field->setText(QString::fromLatin1(text));
}

} // namespace DS_ImportDialogsTestParts

// Each scaling mode, chosen as the user chooses it, gives the factors of a 640 by 480 image (the aspect of the
// frame, so r = 1) starting from factors 3 and 5; only the fields of the chosen mode can be typed in.
TEST(DS_ImportImageDlgTest, EachModeScalesAsItSays)
{
    using namespace DS_ImportDialogsTestParts;
    struct Case
    {
        int mode;
        const char* dpi;
        const char* h;
        const char* v;
        double horizontal, vertical;
    };
    // In mode 4 a factor is the typed value over 24, so 12 gives 0.5 and 48 gives 2. One empty
    // field takes the other's factor; with both empty, as with the unreadable dpi in mode 3, the
    // starting 3 and 5 remain.
    const Case cases[] = {
        {0, "150.0", "24.0", "24.0", 3.0, 5.0}, {1, "150.0", "24.0", "24.0", 1.0, 1.0},
        {2, "150.0", "24.0", "24.0", 1.0, 1.0}, {3, "150.0", "24.0", "24.0", 640.0 / 3600.0, 640.0 / 3600.0},
        {3, "abc", "24.0", "24.0", 3.0, 5.0},   {4, "150.0", "12", "", 0.5, 0.5},
        {4, "150.0", "", "48", 2.0, 2.0},       {4, "150.0", "12", "48", 0.5, 2.0},
        {4, "150.0", "", "", 3.0, 5.0},
    };
    for (const Case& c : cases) {
        DS_ImportImageDlg dialog(nullptr);
        Choose(dialog.Dialog(), "m_scaleMode" + std::to_string(c.mode));
        Type(dialog.Dialog(), "m_dpiEdit", c.dpi);
        Type(dialog.Dialog(), "m_hScaleEdit", c.h);
        Type(dialog.Dialog(), "m_vScaleEdit", c.v);
        EXPECT_EQ(dialog.GetScaleMode(), c.mode);
        EXPECT_EQ(dialog.Dialog()->findChild<QLineEdit*>(QStringLiteral("m_dpiEdit"))->isEnabled(), c.mode == 3);
        EXPECT_EQ(dialog.Dialog()->findChild<QLineEdit*>(QStringLiteral("m_hScaleEdit"))->isEnabled(), c.mode == 4);
        // Unequal starting values that differ from the computed factors reveal whether
        // ComputeScale left them alone or swapped them.
        double horizontal = 3.0;
        double vertical = 5.0;
        dialog.ComputeScale(640, 480, horizontal, vertical);
        EXPECT_DOUBLE_EQ(horizontal, c.horizontal) << c.mode << " " << c.dpi << " " << c.h << " " << c.v;
        EXPECT_DOUBLE_EQ(vertical, c.vertical) << c.mode << " " << c.dpi << " " << c.h << " " << c.v;
    }
}

// The threshold spin box's percentage as a grey level, and the filter bit of each button.
TEST(DS_ImportVectorizeDlgTest, ThresholdAndFilterAsTheTracerTakesThem)
{
    DS_ImportVectorizeDlg dialog(nullptr);
    auto* threshold = dialog.Dialog()->findChild<QSpinBox*>(QStringLiteral("m_thresholdEdit"));
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->value(), 70);
    // The grey level is percent * 255 / 100 with the fraction dropped: 70 gives 178.5, hence 178,
    // and 99 gives 252.45, hence 252.
    EXPECT_EQ(dialog.GetThreshold(), 178);
    for (const auto& [percent, grey] : {std::pair{0, 0}, std::pair{99, 252}, std::pair{100, 255}}) {
        threshold->setValue(percent);
        EXPECT_EQ(dialog.GetThreshold(), grey) << percent;
    }
    EXPECT_EQ(dialog.GetFilter(), 1u);
    // Indexed by button id; the values are not simply 1 << id, since id 3 gives 32 and id 4 gives
    // 128.
    const unsigned bits[] = {1, 2, 4, 32, 128};
    for (int id = 0; id < 5; ++id) {
        DS_ImportDialogsTestParts::Choose(dialog.Dialog(), "m_filter" + std::to_string(id));
        EXPECT_EQ(dialog.GetFilter(), bits[id]) << id;
    }
}
