/*
 * Runs a complete scan of the test device through UT_TWAIN with the real dialogs on screen. An
 * event filter on the application plays the user by pressing buttons as windows show, while a
 * listener collects the images; the counts both have kept are compared once the scan is over.
 */
#include "graphics/bitmap/BM_UncompressedBitmap.h"
#include "graphics/scan/ScanTestDevice.h"
#include "graphics/scan/UT_TWAIN.h"
#include "graphics/scan/UT_TWAINListener.h"
#include "uikit/scan/GUT_ScanOptionsDialog.h"
#include "uikit/scan/GUT_ScanProgressDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Answers the scanner's windows as a user would, as soon as each shows.
class ScanWindowsDriver : public QObject
{
public:
    int m_settingsShown = 0;
    int m_progressShown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* settings = qobject_cast<GUT_ScanOptionsDialog*>(watched)) {
            // Scan once, then close.
            const QString button = m_settingsShown++ == 0 ? QStringLiteral("scan") : QStringLiteral("close");
            // The click waits for the event loop, because the window is still being shown when
            // this event arrives. Passing the dialog as context drops the click if the dialog is
            // destroyed first.
            QTimer::singleShot(0, settings, [settings, button] {
                if (auto* push = settings->findChild<QPushButton*>(button))
                    push->click();
            });
        } else if (qobject_cast<GUT_ScanProgressDialog*>(watched)) {
            ++m_progressShown;
        }
        // False lets the event go on to its widget; the filter only watches.
        return false;
    }
};

class KeepingListener : public UT_TWAINListener
{
public:
    void Start() override { ++m_starts; }
    // Takes ownership of the image, which is freed along with the listener.
    void AddImage(BM_UncompressedBitmap* image) override { m_images.emplace_back(image); }
    void End() override { ++m_ends; }

    int m_starts = 0;
    int m_ends = 0;
    std::vector<std::unique_ptr<BM_UncompressedBitmap>> m_images;
};

} // namespace

TEST(GUT_ScanUserInterface, DialogsDriveAScanOfTheTestScanner)
{
    if (!ScanTestDevice::IsAvailable())
        GTEST_SKIP() << "the scanner service's test device is not installed";
    ScanTestDevice::Configure({});

    ScanWindowsDriver driver;
    qApp->installEventFilter(&driver);
    KeepingListener listener;
    {
        // The inner scope destroys this object while the listener and the driver still exist.
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        ASSERT_TRUE(twain);
        EXPECT_EQ(twain->enableDS(&listener), 0);
    }
    qApp->removeEventFilter(&driver);

    // The settings window returns after the scan, so it shows twice: "scan" is pressed the first
    // time and "close" the second.
    EXPECT_EQ(driver.m_settingsShown, 2);
    EXPECT_EQ(driver.m_progressShown, 1);
    EXPECT_EQ(listener.m_starts, 1);
    EXPECT_EQ(listener.m_ends, 1);
    ASSERT_EQ(listener.m_images.size(), 1u);
    EXPECT_EQ(listener.m_images[0]->GetWidth(), 157u);
}
