/*
 * Tests the Qt side of two seams: the space bar state behind PL_Keyboard and the widget questions
 * behind PL_WidgetAccess. Key events are sent to an ordinary widget, and the provider learns of
 * them through the application object it was told to track. The state is then read through
 * PL_Keyboard, as callers do. One test checks that start-up has installed both Qt classes.
 */
#include "uikit/widgets/UI_QtKeyboardStateProvider.h"

#include "foundation/input/PL_Keyboard.h"
#include "uikit/widgets/UI_QtWidgetAccess.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Sends a key event synchronously, so the state can be read straight after the call.
void Key(QWidget& target, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&target, &event);
}

} // namespace

TEST(UI_QtKeyboardStateProvider, TracksTheSpaceBarThroughTheApplicationsKeyEvents)
{
    UI_QtKeyboardStateProvider provider;
    provider.TrackKeys(*QCoreApplication::instance());
    provider.TrackKeys(*QCoreApplication::instance()); // once is enough: a second call adds nothing
    // Declared after the provider, so the override ends before the provider it points to is
    // destroyed.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride installed(PL_Keyboard::StateProviderHook(), &provider);
    QWidget widget;

    EXPECT_FALSE(PL_Keyboard::IsSpacePressed());
    Key(widget, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(PL_Keyboard::IsSpacePressed());
    EXPECT_FALSE(PL_Keyboard::IsKeyPressed(0));           // no other key is tracked
    Key(widget, QEvent::KeyRelease, Qt::Key_Space, true); // the key repeats: still held
    EXPECT_TRUE(PL_Keyboard::IsSpacePressed());
    // Releasing another key must not clear the space bar's state.
    Key(widget, QEvent::KeyRelease, Qt::Key_A);
    EXPECT_TRUE(PL_Keyboard::IsSpacePressed());
    Key(widget, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(PL_Keyboard::IsSpacePressed());

    Key(widget, QEvent::KeyPress, Qt::Key_Space);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    // Deactivation goes to the application object itself, not to a widget.
    QApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(PL_Keyboard::IsSpacePressed()); // its release may never come
}

TEST(UI_QtKeyboardStateProvider, StartUpInstallsTheQtSeams)
{
    // Installed by the test program's registration, as by the application's.
    EXPECT_NE(dynamic_cast<UI_QtKeyboardStateProvider*>(&PL_Keyboard::GetStateProvider()), nullptr);
    EXPECT_NE(dynamic_cast<UI_QtWidgetAccess*>(PL_WidgetAccess::GetInstance()), nullptr);
}

TEST(UI_QtWidgetAccess, AnswersForTheWidget)
{
    UI_QtWidgetAccess access;
    QWidget widget;
    widget.resize(40, 30);
    widget.move(100, 50);
    EXPECT_EQ(access.GetSize(&widget), QSize(40, 30));
    // The global point is computed from the widget, so the check holds wherever the window system
    // has put it.
    EXPECT_EQ(access.MapFromGlobal(&widget, widget.mapToGlobal(QPoint(3, 4))), QPoint(3, 4));
    EXPECT_EQ(access.GetPaintDevice(&widget), &widget);
}
