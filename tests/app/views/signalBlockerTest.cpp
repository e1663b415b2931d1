#include "app/views/signalBlocker.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// A value the program gives a scroll bar must not come back as a scroll, and the blocking must end as it began.
TEST(signalBlocker, SilencesTheScrollBarForItsScopeAndRestoresTheEarlierState)
{
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    int scrolls = 0;
    QObject::connect(&bar, &QScrollBar::valueChanged, [&scrolls](int) { ++scrolls; });

    {
        auto const blocker = signalBlocker(&bar);
        bar.setValue(40);
        bar.setRange(0, 30);
        EXPECT_TRUE(bar.signalsBlocked());
    }
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(bar.value(), 30);
    EXPECT_FALSE(bar.signalsBlocked());
    bar.setValue(10);
    EXPECT_EQ(scrolls, 1);

    // Blocked by someone else before: still blocked after.
    bar.blockSignals(true);
    {
        auto const blocker = signalBlocker(&bar);
    }
    EXPECT_TRUE(bar.signalsBlocked());
}

TEST(signalBlocker, ANullScrollBarIsHarmless)
{
    auto const blocker = signalBlocker<QScrollBar>(nullptr);
}

} // namespace
