// The canvas back end chosen at start-up from the preferred renderer.

#include "ShellTestSupport.h"

#include "app/views/CScrollDrawView.h"
#include "foundation/preferences/PR_Preferences.h"

#include <gtest/gtest.h>

namespace {

using CanvasBackEnd = ShellTest;

// The editors fall back to the painter when OpenGL is asked for but cannot start, and the user is told once; the
// message goes through the message handler, so nothing waits on a dialog here.
TEST_F(CanvasBackEnd, WithoutOpenGLStartUpSaysSoAndTheEditorsUseThePainter)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Renderer"), UT_String("Type"), 0);
    Start();
    if (CScrollDrawView::s_useOpenGL)
        GTEST_SKIP() << "this platform has OpenGL";
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kWarning);
    EXPECT_TRUE(m_messages.Shown(UT_String("OpenGL")));
}

TEST_F(CanvasBackEnd, ThePainterRendererStartsWithoutAWord)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("Renderer"), UT_String("Type"), 13);
    Start();
    EXPECT_FALSE(CScrollDrawView::s_useOpenGL);
    EXPECT_TRUE(m_messages.GetMessages().empty());
}

} // namespace
