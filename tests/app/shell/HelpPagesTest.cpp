#include "uikit/resources/RM_GetResource.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The help and clip-art commands open these pages only when they are found in the bundle.
TEST(HelpPages, TheHelpAndClipArtPagesAreInTheBundle)
{
    for (const char* page : {"English.lproj/help/full/wwhelp.htm", "MoreClipArt/more_clips.html"}) {
        SCOPED_TRACE(page);
        const UT_String path = RM_GetResourcePath(UT_String(page));
        ASSERT_FALSE(path.empty());
        QFile file(path.ToQString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("<html")) << "not a web page";
        EXPECT_TRUE(text.contains("</html>")) << "cut short";
    }
}

} // namespace
