#include "app/RegisterAppTypes.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/EndTestProcess.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "foundation/system/PL_EndProcess.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "uikit/RegisterUikitTypes.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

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
    int status = 0;
    {
        QApplication app(argc, argv);
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        RegisterDocumentTypes();
        RegisterUikitTypes();
        RegisterAppTypes();
        PlantTeardownLeakWhenAsked(app);
        status = RUN_ALL_TESTS();
    }
    // As the program ends: the application's teardown first, the leak check after it.
    PL_EndProcess(status);
}
