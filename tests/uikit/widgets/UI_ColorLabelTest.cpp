/*
 * Follows a colour from the swatch to the picker and back. A click hands the swatch to the picker
 * service as listener, and a pick returns through that listener as a new colour and a signal. One
 * test puts a fake picker in the service hook, the other uses the picker built on QColorDialog.
 * Both end the swatch in an inner block, so that the picker's listener can be checked afterwards.
 */
#include "uikit/widgets/UI_ColorLabel.h"
#include "graphics/color/CM_Color.h"
#include "uikit/support/FakeColorPicker.h"
#include "uikit/widgets/UI_ColorDialogPicker.h"

#include <QColorDialog>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(UI_ColorLabel, OpensThePickerAndShowsPicksOpaque)
{
    FakeColorPicker picker;
    // Declared outside the inner block, so the fake is still installed when the swatch is
    // destroyed and has to detach.
    UT_Hook<UI_ColorPickerService*>::ScopedOverride const installed(UI_ColorPickerService::Hook(), &picker);
    {
        UI_ColorLabel swatch(nullptr, "background");
        swatch.SetColor(QColor(10, 20, 30));
        swatch.click();
        EXPECT_EQ(picker.m_listener, &swatch);
        EXPECT_EQ(picker.m_color, CM_Rgba(10, 20, 30, 255));
        EXPECT_FALSE(picker.m_allowGradient);
        EXPECT_TRUE(picker.m_shown);

        QSignalSpy changed(&swatch, &UI_ColorLabel::ColorChanged);
        CM_Color translucent;
        // The alpha of 128 must be dropped: the swatch is expected to show and emit the same
        // colour with alpha 255.
        translucent.AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 100, 50, 128)));
        picker.m_listener->OnColorPickerChange(translucent);
        EXPECT_EQ(swatch.GetColor(), QColor(200, 100, 50));
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(200, 100, 50, 255));
    }
    EXPECT_EQ(picker.m_listener, nullptr) << "a swatch that goes detaches the picker";
    EXPECT_FALSE(picker.m_shown);
}

TEST(UI_ColorLabel, QtColourDialogServesUntilAPickerIsInstalled)
{
    auto* picker = dynamic_cast<UI_ColorDialogPicker*>(UI_ColorPickerService::GetInstance());
    ASSERT_TRUE(picker);
    {
        UI_ColorLabel swatch(nullptr, "background");
        swatch.SetColor(QColor(1, 2, 3));
        swatch.click();
        EXPECT_EQ(picker->Listener(), &swatch);
        EXPECT_EQ(picker->Dialog()->currentColor(), QColor(1, 2, 3));
        // Changes the dialog's colour from code, which reaches the swatch without the dialog being
        // accepted.
        picker->Dialog()->setCurrentColor(QColor(90, 80, 70));
        EXPECT_EQ(swatch.GetColor(), QColor(90, 80, 70));
    }
    EXPECT_EQ(picker->Listener(), nullptr);
    UI_ColorPickerService::Destroy();
}
