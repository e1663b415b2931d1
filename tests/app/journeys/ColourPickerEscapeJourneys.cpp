// Escape in the colour picker's window closes the window, and the picker comes back whole each time it is opened
// again from the Colour tab.
#include "JourneyApp.h"

#include <QApplication>
#include <QColorDialog>

namespace colour_picker_escape_journey {

// The picker's window, shown or not.
QWidget* PickerWindow()
{
    return JourneyApp::Find(QStringLiteral("CUI_ColorPanel"));
}

void OpenPicker(JourneyApp& app)
{
    QWidget* button = JourneyApp::Find(QStringLiteral("showColorPickerButton"), app.PropertyBar());
    ASSERT_NE(button, nullptr);
    app.Click(button, button->rect().center());
}

// The picker's colour field shows its spectrum: many strongly coloured pixels in the window.
bool ShowsSpectrum(QImage const& shot)
{
    return JourneyApp::Count(shot, shot.rect(), [](QColor const& colour) { return colour.hsvSaturation() > 150; }) >
           2000;
}

} // namespace colour_picker_escape_journey

TEST_F(Journey, EscapeClosesTheColourPickerWhichComesBackWholeEveryTime)
{
    using namespace colour_picker_escape_journey;
    app.Start();
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Colour"))) << "the property bar has no Colour tab";
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        OpenPicker(app);
        QWidget* window = PickerWindow();
        ASSERT_NE(window, nullptr) << "the picker did not open";
        ASSERT_TRUE(JourneyApp::Settle([&] { return window->isVisible(); })) << "the picker did not open";
        auto* picker = window->findChild<QColorDialog*>();
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->isVisible()) << "the picker's window opened without its picker";
        QImage shot;
        EXPECT_TRUE(app.ShowsSoon(window, ShowsSpectrum, &shot)) << "the picker's window shows no colour field";
        JourneyApp::Keep(shot, QStringLiteral("opened"));

        // A click into the window, as a user starts, then Escape.
        app.Click(picker, QPoint(picker->width() / 2, picker->height() - 10));
        app.PressKeyIn(QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                           ? QApplication::focusWidget()
                           : picker,
                       Qt::Key_Escape);
        EXPECT_TRUE(JourneyApp::Settle([&] { return !window->isVisible(); })) << "Escape left the window open";
    }
}
