#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <QGuiApplication>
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
    // The shards of the test programs run side by side, and the settings live under the home folder: a scene
    // preference that a test of one shard sets for a moment (snapping the last key, constant keys) would change what
    // a test of another shard does at that moment. Each process keeps its settings in a home of its own.
    ScratchHome home;
    // Text is laid out in the same fonts on every machine.
    qputenv("FONTCONFIG_FILE", QD_TEST_DATA_DIR "/fonts/pinned.conf");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RUN_ALL_TESTS();
}
