#include "app/views/signalBlocker.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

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

// A box the program checks sends neither toggled nor clicked; the user's click afterwards sends both.
TEST(signalBlocker, ACheckBoxSetUnderTheGuardIsSilentAndAClickAfterIsNot)
{
    QCheckBox box;
    int toggles = 0;
    int clicks = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&toggles](bool) { ++toggles; });
    QObject::connect(&box, &QCheckBox::clicked, [&clicks](bool) { ++clicks; });
    {
        auto const blocker = signalBlocker(&box);
        box.setChecked(true);
        box.click();
    }
    EXPECT_EQ(toggles + clicks, 0);
    EXPECT_FALSE(box.isChecked());
    box.resize(40, 20);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(clicks, 1);
}

// An inner guard ends inside an outer one: the box stays blocked until the outer guard ends.
TEST(signalBlocker, NestedGuardsKeepTheOuterBlock)
{
    QCheckBox box;
    {
        auto const outer = signalBlocker(&box);
        {
            auto const inner = signalBlocker(&box);
        }
        EXPECT_TRUE(box.signalsBlocked());
    }
    EXPECT_FALSE(box.signalsBlocked());
}

// A throw between the guard and its end still puts the earlier state back.
TEST(signalBlocker, AnExceptionRestoresTheEarlierState)
{
    QCheckBox box;
    EXPECT_THROW(
        {
            auto const blocker = signalBlocker(&box);
            throw std::runtime_error("set-up failed");
        },
        std::runtime_error);
    EXPECT_FALSE(box.signalsBlocked());
}

} // namespace
