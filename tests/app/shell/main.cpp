#include "app/RegisterAppTypes.h"
#include "app/shell/QDS_PanelCreators.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "uikit/RegisterUikitTypes.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

// Each test makes its own application object (tests/app/shell/ShellTestSupport.h).
int main(int argc, char** argv)
{
    PL_SetAllocatorPolicy();
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScratchHome::GiveTheProcessItsOwn();
    QStandardPaths::setTestModeEnabled(true);
    // Text is laid out in the same fonts on every machine.
    qputenv("FONTCONFIG_FILE", QD_TEST_DATA_DIR "/fonts/pinned.conf");
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    // The shell is tested without the workspace's own panels: a test that needs one installs its maker (the fixture
    // puts back what it found), so every test finds the same makers alone and in its shard.
    for (char const* panel :
         {QDS_PanelCreators::s_exposureSheet, QDS_PanelCreators::s_timeline, QDS_PanelCreators::s_templateBrowser,
          QDS_PanelCreators::s_sceneList, QDS_PanelCreators::s_functionEditor})
        QDS_PanelCreators::Install(UT_String(panel), {});
    return RUN_ALL_TESTS();
}
