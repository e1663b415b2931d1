#include "app/shell/QDT_AboutDlg.h"
#include "foundation/strings/UT_String.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDialog>
#include <QImage>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kWrapTick = 1482;
constexpr int kCreditsStart = 380;
constexpr int kCreditsLeft = 40;

void Tick(QDT_AboutDlg& about, int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(&about, "OnTimer"));
}

QImage Argb(QImage const& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// What the dialog must show at a point: the credits inside their window where the image reaches, else the
// background.
QRgb Expected(QDT_AboutDlg const& about, QImage const& background, QImage const& credits, QPoint point)
{
    QPoint const inCredits(point.x() - kCreditsLeft, point.y() - about.CreditsPosition());
    if (about.CreditsWindow().contains(point) && credits.rect().contains(inCredits))
        return credits.pixel(inCredits);
    return background.pixel(point);
}

// The first point where the dialog's picture differs from what it must show; none when it matches everywhere.
std::optional<QPoint> FirstMismatch(QDT_AboutDlg const& about)
{
    QImage const shown = Argb(about.Dialog()->grab().toImage());
    QImage const background = Argb(about.AboutImage().toImage());
    QImage const credits = Argb(about.CreditsImage().toImage());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != Expected(about, background, credits, QPoint(x, y)))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

} // namespace

TEST(QDT_AboutDlgTest, FormLoadsWithItsNamesAndImages)
{
    QDT_AboutDlg about(nullptr);
    EXPECT_EQ(about.objectName(), QStringLiteral("About Dialog"));
    ASSERT_NE(about.Dialog(), nullptr);
    EXPECT_EQ(about.Dialog()->objectName(), QStringLiteral("QDT_AboutDlg"));
    EXPECT_EQ(about.Dialog()->windowTitle(), QStringLiteral("About Quen Dala Studio"));
    EXPECT_EQ(about.Dialog()->size(), about.AboutImage().size());
    EXPECT_EQ(about.AboutImage().size(), QSize(280, 440));
    EXPECT_EQ(about.CreditsImage().size(), QSize(200, 1300));
    EXPECT_EQ(about.CreditsWindow(), QRect(QPoint(50, 185), QPoint(227, 363)));
    EXPECT_EQ(about.CreditsPosition(), kCreditsStart);
}

TEST(QDT_AboutDlgTest, BuildNumberIsPaintedOnTheBackground)
{
    QDT_AboutDlg about(nullptr);
    QImage const painted = Argb(about.AboutImage().toImage());
    QImage const plain = Argb(RM_LoadImage(UT_String("qds_about.png")));
    ASSERT_EQ(painted.size(), plain.size());
    // The text's baseline is at (150, 410): it covers some of the strip just above.
    bool changed = false;
    for (int y = 398; y <= 410 && !changed; ++y) {
        for (int x = 150; x < 230 && !changed; ++x)
            changed = painted.pixel(x, y) != plain.pixel(x, y);
    }
    EXPECT_TRUE(changed);
    // Nothing else of the picture moves.
    EXPECT_EQ(painted.copy(0, 0, 280, 380), plain.copy(0, 0, 280, 380));
}

TEST(QDT_AboutDlgTest, CreditsScrollEveryTwentyFiveMillisecondsAndWrapOnTick1482)
{
    QDT_AboutDlg about(nullptr);
    ASSERT_NE(about.Timer(), nullptr);
    EXPECT_TRUE(about.Timer()->isActive());
    EXPECT_FALSE(about.Timer()->isSingleShot());
    EXPECT_EQ(about.Timer()->interval(), 25);

    Tick(about, 1);
    EXPECT_EQ(about.CreditsPosition(), kCreditsStart - 1);
    Tick(about, kWrapTick - 2);
    EXPECT_EQ(about.CreditsPosition(), -1101);
    Tick(about, 1);
    EXPECT_EQ(about.CreditsPosition(), kCreditsStart);
    Tick(about, 1);
    EXPECT_EQ(about.CreditsPosition(), kCreditsStart - 1);
}

TEST(QDT_AboutDlgTest, CreditsShowOnlyInsideTheirWindow)
{
    QDT_AboutDlg about(nullptr);
    // Before they reach the window, while they cross it, near the end of the run and once back at the start.
    int ticksSoFar = 0;
    for (int ticks : {0, 30, 200, 700, 1300, 1481, kWrapTick}) {
        Tick(about, ticks - ticksSoFar);
        ticksSoFar = ticks;
        std::optional<QPoint> const mismatch = FirstMismatch(about);
        EXPECT_FALSE(mismatch.has_value())
            << "after " << ticks << " ticks at (" << mismatch->x() << ", " << mismatch->y() << ")";
    }
}
