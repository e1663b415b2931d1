/*
 * Sets the allocator policy, gives the process a scratch home and test-mode paths before the Qt
 * application exists, then registers the types and runs the tests.
 */
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PL_SetAllocatorPolicy();
    ::testing::InitGoogleTest(&argc, argv);
    ScratchHome::GiveTheProcessItsOwn();
    QStandardPaths::setTestModeEnabled(true);
    // GoogleTest has already removed its own flags from the arguments by now.
    QCoreApplication app(argc, argv);
    RegisterFoundationTypes();
    return RUN_ALL_TESTS();
}
