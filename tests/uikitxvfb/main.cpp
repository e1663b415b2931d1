/*
 * Prepares one process for two roles: with the environment variable set it becomes the drop
 * target, otherwise it runs the GoogleTest suite.
 */
#include "DragReceiverProcess.h"

#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "uikit/RegisterUikitTypes.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PL_SetAllocatorPolicy();
    ::testing::InitGoogleTest(&argc, argv);
    ScratchHome::GiveTheProcessItsOwn();
    QStandardPaths::setTestModeEnabled(true);
    // GoogleTest has already taken its own flags out of argc and argv. Both roles need this object
    // before they create a widget.
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    // The program also serves as the other program a drag goes to.
    if (DragReceiverProcess::IsAsked())
        return DragReceiverProcess::Run();
    return RUN_ALL_TESTS();
}
