#include "graphics/imagecodec/QT_Init.h"

#include <gtest/gtest.h>

namespace {

TEST(QTInit, ImageCodecsStartAndStayStarted)
{
    EXPECT_EQ(QT_Init::InitQTML(), 0);
    EXPECT_EQ(QT_Init::InitQTML(), 0);
}

TEST(QTInit, VersionIsNewEnoughForImageFiles)
{
    EXPECT_GE(QT_Init::GetQuickTimeVersion(), 0x04100000u);
}

TEST(QTInit, ImagePluginsLoad)
{
    EXPECT_TRUE(QT_Init::CheckForImageCompresionMgr());
}

} // namespace
