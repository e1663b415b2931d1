#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ScratchHome::GiveTheProcessItsOwn();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    RegisterFoundationTypes();
    return RUN_ALL_TESTS();
}
