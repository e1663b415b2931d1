/*
 * Follows the colour picker through the closing of a project and the end of the application.
 * Closing hides the picker's window but keeps its listener, while stopping the application also
 * removes the picker service.
 */
#include "ShellTestSupport.h"

#include "app/color/CUI_ColorPanelController.h"
#include "app/color/CUI_ColorPickerCtrl.h"
#include "app/color/CUI_ColorPickerQt.h"
#include "graphics/color/CM_Color.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <gtest/gtest.h>

namespace ShellColorPickerTestSupport {

// The picker needs a client to be shown for; what it reports does not matter here.
class SilentListener : public CUI_ColorPickerListener
{
public:
    void OnColorPickerChange(CM_Color const&) override {}
    void OnColorTypeChange(bool) override {}
};

} // namespace ShellColorPickerTestSupport

TEST_F(ShellTest, ClosingTheProjectHidesTheColourPickerAndTheApplicationTakesItAlong)
{
    StartWithNewProject();
    auto* picker = dynamic_cast<CUI_ColorPickerCtrl*>(UI_ColorPickerService::GetInstance());
    ASSERT_NE(picker, nullptr) << "the application uses the colour editor's picker";
    ShellColorPickerTestSupport::SilentListener listener;
    CM_Color grey;
    grey.AddColorMarker(CM_GradientData(0.0, CM_Rgba(90, 90, 90, 255)));
    picker->SetListener(&listener, grey, false);
    picker->Show();
    // Fetched before the close, so that the same window is examined before and after it.
    QWidget* window = static_cast<CUI_ColorPickerQt*>(picker->GetInterface())->Panel();
    ASSERT_TRUE(window->isVisible());

    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(picker->GetListener(), &listener) << "hiding keeps the client";

    // Asked through the hook, which can tell that no service is installed without using one.
    Stop();
    EXPECT_FALSE(UI_ColorPickerService::Hook().IsInstalled());
}
