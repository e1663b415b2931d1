/*
 * Runs whole acquisitions through UT_TWAIN against the SANE test device, with scripted answers in
 * place of the windows. A test writes the device's settings first, then creates the instance,
 * since the service reads them when it starts; pages and the order of calls end up in a recording
 * listener, messages in a recording handler. Failures of the service are staged by hooking in a
 * class that forwards most calls and changes a few. The tests are skipped where the test device is
 * not installed.
 */
#include "ScanTestDevice.h"

#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/scan/UT_ScanBoundedCall.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// The level of a pixel of any picture kind scanning makes; colour pixels are
// expected grey here (the test pictures are black and white).
int Level(BM_UncompressedBitmap const& picture, unsigned x, unsigned y)
{
    switch (picture.GetPixelFormat()) {
    case BM_Pixel1::s_formatCode: {
        auto const& map = static_cast<BM_PixelMap<BM_Pixel1> const&>(picture);
        // For line art the pointer leads to the byte that holds the pixel, with the leftmost pixel
        // in the highest bit: x = 10 is the third pixel of its byte, so the shift is 7 - 2 = 5.
        return (*reinterpret_cast<uint8_t const*>(map.GetPixelAt(x, y)) >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    case BM_PixelGray8::s_formatCode:
        return static_cast<BM_PixelMap<BM_PixelGray8> const&>(picture).GetPixelAt(x, y)->m_level;
    case BM_PixelRgb24::s_formatCode: {
        BM_PixelRgb24 const* pixel = static_cast<BM_PixelMap<BM_PixelRgb24> const&>(picture).GetPixelAt(x, y);
        // The negative results can never equal 0 or 255, so a coloured pixel or an unknown format
        // fails the comparison in the caller.
        if (pixel->m_red != pixel->m_green || pixel->m_red != pixel->m_blue)
            return -1;
        return pixel->m_red;
    }
    default:
        return -2;
    }
}

// The test device's grid: squares of 10 mm, the top-left one white. The
// centre of every square is checked, away from the device's rounding at the
// edges, and every pixel must be black or white.
void ExpectGrid(BM_UncompressedBitmap const& picture, double dpi)
{
    // At 50 dpi a square is about 19.7 pixels wide.
    const double square = 10.0 * dpi / 25.4;
    int checked = 0;
    // A square counts when its centre lies inside the picture, even if its far edge is cut off. A
    // page of 157 by 196 pixels at 50 dpi has 8 by 10 such squares.
    for (int sy = 0; (sy + 0.5) * square < picture.GetHeight(); ++sy) {
        for (int sx = 0; (sx + 0.5) * square < picture.GetWidth(); ++sx) {
            const auto x = static_cast<unsigned>((sx + 0.5) * square);
            const auto y = static_cast<unsigned>((sy + 0.5) * square);
            ASSERT_EQ(Level(picture, x, y), (sx + sy) % 2 == 0 ? 255 : 0) << "square " << sx << "," << sy;
            ++checked;
        }
    }
    // Without this a very small picture would pass, because the loops above would have had next to
    // nothing to compare.
    EXPECT_GT(checked, 4);
    for (unsigned y = 0; y < picture.GetHeight(); ++y)
        for (unsigned x = 0; x < picture.GetWidth(); ++x) {
            const int level = Level(picture, x, y);
            ASSERT_TRUE(level == 0 || level == 255) << x << "," << y << " is " << level;
        }
}

struct PictureCase
{
    const char* name;
    std::map<std::string, std::string> settings;
    bool wantsGray;
    // The expected pixel format code of the finished page. 16-bit scans expect the same codes as
    // 8-bit ones, because samples are reduced to 8 bits.
    uint16_t format;
    // 157 pixels are 80 mm at 50 dpi, rounded down from 157.5.
    unsigned width;
    int height; // -1: not known in advance
};

} // namespace

class UT_TWAINTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp before m_ui is made, but TearDown still runs, so TearDown must not
        // rely on m_ui.
        if (!ScanTestDevice::IsAvailable())
            GTEST_SKIP() << "the scanner service's test device is not installed";
        m_ui = std::make_unique<ScriptedUserInterface>();
        UT_ScanUserInterface::Hook().Install(m_ui.get());
    }

    void TearDown() override
    {
        // The hook was given a raw pointer to m_ui, so it is cleared before the fixture's members
        // are destroyed.
        UT_ScanUserInterface::Hook().Install(nullptr);
        // The timeout is shared by the whole program; a test that shortened it would otherwise
        // pass its 50 ms on to the next ones.
        UT_TWAIN::SetResponseTimeout(10s);
    }

    // One acquisition on the default scanner, from creation to deletion.
    void Acquire(ScanRecordingListener& listener)
    {
        // Deleting the instance at the end matters: while one exists, CreateInstance returns that
        // same one. A fatal check in here leaves only this helper, and the calling test goes on.
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        ASSERT_TRUE(twain);
        ASSERT_EQ(twain->GetState(), UT_TWAIN::kManagerOpen);
        ASSERT_EQ(twain->openDS(), 0);
        // enableDS returns when the acquisition is over: the start and the end have both been
        // reported by then. The scanner itself stays open until the instance goes.
        EXPECT_EQ(twain->enableDS(&listener), 0);
        EXPECT_EQ(twain->GetState(), UT_TWAIN::kSourceOpen);
        EXPECT_EQ(listener.m_starts, 1);
        EXPECT_EQ(listener.m_ends, 1);
        EXPECT_FALSE(listener.m_orderBroken);
    }

    UT_RecordingMessageHandler m_messages;
    // Declared after m_messages, so it is destroyed before the handler it points to.
    UT_MsgHandlerSetter m_setter{&m_messages};
    std::unique_ptr<ScriptedUserInterface> m_ui;
};

class UT_TWAINPictureTest : public UT_TWAINTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(UT_TWAINPictureTest, PageArrivesWithItsSizeAndPattern)
{
    PictureCase const& c = GetParam();
    std::map<std::string, std::string> settings = c.settings;
    // The inner quotation marks are part of the value, as it is copied unchanged into the
    // configuration file.
    settings["test-picture"] = "\"Grid\"";
    ScanTestDevice::Configure(settings);
    ScanRecordingListener listener(c.wantsGray);
    Acquire(listener);

    EXPECT_TRUE(m_messages.GetMessages().empty());
    ASSERT_EQ(listener.m_images.size(), 1u);
    BM_UncompressedBitmap const& picture = *listener.m_images.front();
    EXPECT_EQ(picture.GetPixelFormat(), c.format);
    EXPECT_EQ(picture.GetWidth(), c.width);
    if (c.height > 0)
        EXPECT_EQ(picture.GetHeight(), unsigned(c.height));
    else
        EXPECT_GT(picture.GetHeight(), 100u);
    // 50 dpi is what the test device offers as its resolution when nothing is changed.
    ExpectGrid(picture, 50);
    EXPECT_EQ(m_ui->m_transfersBegun, 1);
    EXPECT_EQ(m_ui->m_transfersEnded, 1);
}

// The cases vary the pixel layout, the number of passes and the way data is read: through a select
// descriptor, or in reads of at most 100 bytes. With three pixels lost per line the width is 157 -
// 3 = 154. The names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UT_TWAINPictureTest,
    ::testing::Values(
        PictureCase{"Grey8", {}, false, 0x0008, 157, 196},
        PictureCase{"LineArt", {{"depth", "1"}}, false, 0x0101, 157, 196},
        PictureCase{"LineArtAsGrey", {{"depth", "1"}}, true, 0x0008, 157, 196},
        PictureCase{"Grey16", {{"depth", "16"}}, false, 0x0008, 157, 196},
        PictureCase{"Colour", {{"mode", "Color"}}, false, 0x1818, 157, 196},
        PictureCase{"Colour16", {{"mode", "Color"}, {"depth", "16"}}, false, 0x1818, 157, 196},
        PictureCase{"ColourAsGrey", {{"mode", "Color"}}, true, 0x0008, 157, 196},
        PictureCase{"ThreePass",
                    {{"mode", "Color"}, {"three-pass", "true"}, {"three-pass-order", "GBR"}},
                    false,
                    0x1818,
                    157,
                    196},
        PictureCase{"ThreePassAsGrey",
                    {{"mode", "Color"}, {"three-pass", "true"}, {"three-pass-order", "BRG"}},
                    true,
                    0x0008,
                    157,
                    196},
        PictureCase{"UnknownHeight", {{"hand-scanner", "true"}}, false, 0x0008, 216, -1},
        PictureCase{"SelectDescriptor", {{"non-blocking", "true"}, {"select-fd", "true"}}, false, 0x0008, 157, 196},
        PictureCase{"SelectDescriptorThreePass",
                    {{"non-blocking", "true"}, {"select-fd", "true"}, {"mode", "Color"}, {"three-pass", "true"}},
                    false,
                    0x1818,
                    157,
                    196},
        PictureCase{"SmallReads", {{"read-limit", "true"}, {"read-limit-size", "100"}}, false, 0x0008, 157, 196},
        PictureCase{"PaddedRows", {{"ppl-loss", "3"}}, false, 0x0008, 154, 196}),
    [](::testing::TestParamInfo<PictureCase> const& info) { return std::string(info.param.name); });

TEST_F(UT_TWAINTest, ThreePassColourEqualsSinglePassColour)
{
    std::vector<std::unique_ptr<BM_UncompressedBitmap>> pictures;
    for (bool threePass : {false, true}) {
        // A coloured picture is needed here: in the black and white grid all channels are equal,
        // so passes put into the wrong channel would go unnoticed.
        ScanTestDevice::Configure({{"mode", "Color"},
                                   {"test-picture", "\"Color pattern\""},
                                   {"three-pass", threePass ? "true" : "false"},
                                   {"three-pass-order", "BGR"}});
        ScanRecordingListener listener;
        Acquire(listener);
        ASSERT_EQ(listener.m_images.size(), 1u);
        pictures.push_back(std::move(listener.m_images.front()));
    }
    // Equal sizes are a precondition for the comparison below, which reads that many bytes from
    // both pictures.
    ASSERT_EQ(pictures[0]->GetPixelDataSize(), pictures[1]->GetPixelDataSize());
    EXPECT_EQ(
        std::memcmp(pictures[0]->GetPixelBuffer(), pictures[1]->GetPixelBuffer(), pictures[0]->GetPixelDataSize()), 0);
}

TEST_F(UT_TWAINTest, SettingsWindowShowsWhatTheScannerOffersAndItsChoicesApply)
{
    ScanTestDevice::Configure({{"test-picture", "\"Grid\""}});
    // The scripted interface records the options before it calls this, so m_optionsShown holds
    // what the scanner offered and not the values set here.
    m_ui->m_edit = [](UT_ScanOptions& options) {
        options.m_mode = u"Color";
        options.m_resolution.m_value = 100;
        options.m_left.m_value = 10;
        options.m_top.m_value = 20;
        options.m_right.m_value = 50;
        options.m_bottom.m_value = 40;
    };
    ScanRecordingListener listener;
    Acquire(listener);

    ASSERT_FALSE(m_ui->m_optionsShown.empty());
    UT_ScanOptions const& shown = m_ui->m_optionsShown.front();
    ASSERT_TRUE(shown.m_hasMode);
    EXPECT_EQ(shown.m_mode, u"Gray");
    EXPECT_NE(std::find(shown.m_modes.begin(), shown.m_modes.end(), UT_String(u"Color")), shown.m_modes.end());
    ASSERT_TRUE(shown.m_hasSource);
    EXPECT_EQ(shown.m_sources.size(), 2u);
    ASSERT_TRUE(shown.m_resolution.m_present);
    EXPECT_EQ(shown.m_resolution.m_value, 50);
    EXPECT_EQ(shown.m_resolution.m_maximum, 1200);
    ASSERT_TRUE(shown.HasArea());
    EXPECT_FALSE(shown.m_areaInPixels);
    EXPECT_EQ(shown.m_right.m_value, 80);
    EXPECT_EQ(shown.m_bottom.m_maximum, 200);

    ASSERT_EQ(listener.m_images.size(), 1u);
    BM_UncompressedBitmap const& picture = *listener.m_images.front();
    EXPECT_EQ(picture.GetPixelFormat(), BM_PixelRgb24::s_formatCode);
    // 40 mm by 20 mm at 100 dpi.
    EXPECT_NEAR(picture.GetWidth(), 40 * 100 / 25.4, 1.0);
    EXPECT_NEAR(picture.GetHeight(), 20 * 100 / 25.4, 1.0);
}

TEST_F(UT_TWAINTest, FeederDeliversEveryPageUntilItIsEmpty)
{
    ScanTestDevice::Configure({});
    m_ui->m_edit = [](UT_ScanOptions& options) { options.m_source = u"Automatic Document Feeder"; };
    ScanRecordingListener listener;
    Acquire(listener);
    // The test device's feeder holds ten sheets.
    EXPECT_EQ(listener.m_images.size(), 10u);
    EXPECT_TRUE(m_messages.GetMessages().empty());
    // All ten pages belong to one transfer: the progress display is opened and closed once, not
    // once a page.
    EXPECT_EQ(m_ui->m_transfersBegun, 1);
    EXPECT_EQ(m_ui->m_transfersEnded, 1);
}

TEST_F(UT_TWAINTest, FlatbedScansOncePerRequestUntilTheUserCloses)
{
    ScanTestDevice::Configure({});
    m_ui->m_scans = 3;
    ScanRecordingListener listener;
    Acquire(listener);
    EXPECT_EQ(listener.m_images.size(), 3u);
    // Three scans take four questions: at the fourth, with three scans done, the script answers
    // no, and that ends the acquisition.
    EXPECT_EQ(m_ui->m_scansDoneSeen, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(UT_TWAINTest, ClosingTheSettingsWindowEndsWithoutPictures)
{
    ScanTestDevice::Configure({});
    // The very first question is answered with no. Acquire still expects one start and one end for
    // the listener, although no transfer begins.
    m_ui->m_scans = 0;
    ScanRecordingListener listener;
    Acquire(listener);
    EXPECT_TRUE(listener.m_images.empty());
    EXPECT_EQ(m_ui->m_transfersBegun, 0);
}

class UT_TWAINCancelTest : public UT_TWAINTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UT_TWAINCancelTest, CancelInTheMiddleOfAPageLeavesNoPicture)
{
    const bool selectDescriptor = GetParam();
    // 157 bytes are one row of an 8-bit grey page, so a read brings one row at most and the cancel
    // at row 20 falls well inside the 196 rows.
    ScanTestDevice::Configure({{"read-limit", "true"},
                               {"read-limit-size", "157"},
                               {"non-blocking", selectDescriptor ? "true" : "false"},
                               {"select-fd", selectDescriptor ? "true" : "false"}});
    // The script would agree to five scans, so a single question with no scans done shows that the
    // cancel, not the script, ended it.
    m_ui->m_scans = 5;
    m_ui->m_cancelAtRow = 20;
    ScanRecordingListener listener;
    Acquire(listener);
    EXPECT_EQ(m_ui->m_cancels, 1);
    EXPECT_TRUE(listener.m_images.empty());
    EXPECT_EQ(m_ui->m_transfersEnded, 1);
    // Cancel closes the scanner: no further scan is offered.
    EXPECT_EQ(m_ui->m_scansDoneSeen, (std::vector<int>{0}));
    EXPECT_TRUE(m_messages.GetMessages().empty());

    // The device is free again for the next acquisition.
    m_ui->m_cancelAtRow = 0;
    m_ui->m_scans = 1;
    m_ui->m_scansDoneSeen.clear();
    ScanRecordingListener next;
    Acquire(next);
    EXPECT_EQ(next.m_images.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Readers, UT_TWAINCancelTest, ::testing::Values(false, true),
                         [](::testing::TestParamInfo<bool> const& info) {
                             return std::string(info.param ? "SelectDescriptor" : "ReaderThread");
                         });

TEST_F(UT_TWAINTest, CancelWhileTheListenerTakesAPageStopsTheFeeder)
{
    ScanTestDevice::Configure({});
    m_ui->m_edit = [](UT_ScanOptions& options) { options.m_source = u"Automatic Document Feeder"; };
    ScanRecordingListener listener;
    listener.m_onImage = [&] {
        // The listener stores the page before it calls this, so the count includes the page just
        // delivered. That second page is kept; only those still in the feeder are not fetched.
        if (listener.m_images.size() == 2)
            UT_TWAIN::GetInstance()->Cancel();
    };
    Acquire(listener);
    EXPECT_EQ(listener.m_images.size(), 2u);
}

TEST_F(UT_TWAINTest, ChosenScannerIsOpenedAndRemembered)
{
    ScanTestDevice::Configure({});
    m_ui->m_chosen = 1;
    {
        // The inner blocks delete each instance before the next is created, so that what is
        // remembered must outlive the instance.
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        ASSERT_EQ(twain->selectDS(), 0);
        ASSERT_EQ(m_ui->m_devicesShown.size(), 2u);
        EXPECT_EQ(m_ui->m_devicesShown[0].m_name, u"test:0");
        EXPECT_EQ(m_ui->m_devicesShown[1].m_name, u"test:1");
        EXPECT_EQ(twain->GetSourceIdentity().m_name, u"test:1");
    }
    {
        // A cancelled chooser changes nothing.
        m_ui->m_chosen = -1;
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        EXPECT_EQ(twain->selectDS(), SANE_STATUS_CANCELLED);
        EXPECT_TRUE(twain->GetSourceIdentity().IsEmpty());
        // The default scanner is the one chosen before.
        ASSERT_EQ(twain->openDS(), 0);
        EXPECT_EQ(twain->GetSourceIdentity().m_name, u"test:1");
    }
    {
        // The choice is remembered beyond this test, so the first scanner is made the default
        // again for the tests that follow.
        m_ui->m_chosen = 0;
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        ASSERT_EQ(twain->selectDS(), 0);
    }
}

TEST_F(UT_TWAINTest, CallsInTheWrongStateChangeNothing)
{
    ScanTestDevice::Configure({});
    std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
    ASSERT_EQ(twain->GetState(), UT_TWAIN::kManagerOpen);
    // Each refused call gives -1 and must leave the state as it was; the states are compared after
    // each group. With the scanner open, the manager cannot be closed underneath it.
    EXPECT_EQ(twain->openDSM(), -1);
    EXPECT_EQ(twain->closeDS(), -1);
    EXPECT_EQ(twain->disableDS(), -1);
    EXPECT_EQ(twain->enableDS(nullptr), -1);
    EXPECT_EQ(twain->GetState(), UT_TWAIN::kManagerOpen);
    ASSERT_EQ(twain->openDS(), 0);
    EXPECT_EQ(twain->openDS(), -1);
    EXPECT_EQ(twain->closeDSM(), -1);
    EXPECT_EQ(twain->GetState(), UT_TWAIN::kSourceOpen);
    EXPECT_EQ(UT_TWAIN::CreateInstance(), twain.get()) << "one instance at a time";
}

TEST_F(UT_TWAINTest, TransferReadyAfterTheAcquisitionEndedDoesNothing)
{
    ScanTestDevice::Configure({});
    std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
    ScanRecordingListener listener;
    // No openDS comes before this: enableDS opens the default scanner itself and leaves it open,
    // as the state at the end shows.
    ASSERT_EQ(twain->enableDS(&listener), 0);
    ASSERT_EQ(listener.m_images.size(), 1u);
    // The slots are invoked by name, standing in for a notification that arrives late. With the
    // listener already told of the end, neither may deliver a page or a second end.
    QMetaObject::invokeMethod(twain.get(), "xferReady");
    QMetaObject::invokeMethod(twain.get(), "closeRequest");
    EXPECT_EQ(listener.m_images.size(), 1u);
    EXPECT_EQ(listener.m_ends, 1);
    EXPECT_EQ(twain->GetState(), UT_TWAIN::kSourceOpen);
}

namespace {

class FailingStartService : public ForwardingSane
{
public:
    SANE_Status Init(SANE_Int*) override { return SANE_STATUS_IO_ERROR; }
};

// Calls of one kind block, once armed, until the test lets them go. Opens and closes are counted, so that a test can
// tell that no device is left open.
class BlockingService : public ForwardingSane
{
public:
    // These flags are plain bools, so set them before the call they are to block is made.
    bool m_blockClose = false;
    bool m_blockCancel = false;

    SANE_Status Open(SANE_String_Const name, SANE_Handle* handle) override
    {
        SANE_Status const status = ForwardingSane::Open(name, handle);
        // A failed open leaves no device to close, so only successful ones count; otherwise opens
        // and closes could not be compared.
        if (status == SANE_STATUS_GOOD)
            ++m_opens;
        return status;
    }
    void Close(SANE_Handle handle) override
    {
        if (m_blockClose)
            WaitForRelease();
        ForwardingSane::Close(handle);
        // Counted after the forwarded call has returned: a close that is still blocked, or has not
        // begun, leaves the number as it is.
        ++m_closes;
    }
    void Cancel(SANE_Handle handle) override
    {
        if (m_blockCancel)
            WaitForRelease();
        ForwardingSane::Cancel(handle);
    }
    // The release is for good: a call that comes to the wait later passes straight through.
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    // Atomic because the counted calls may run on another thread than the test that reads the
    // numbers.
    std::atomic<int> m_opens{0};
    std::atomic<int> m_closes{0};

private:
    void WaitForRelease()
    {
        std::unique_lock lock(m_mutex);
        // The condition covers both a wake-up without cause and a Release that came before the
        // wait began.
        m_changed.wait(lock, [this] { return m_released; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

class EmptyFeederService : public ForwardingSane
{
public:
    SANE_Status Start(SANE_Handle) override { return SANE_STATUS_NO_DOCS; }
};

} // namespace

TEST_F(UT_TWAINTest, EmptyFeederIsReportedAndTheScannerStaysOpenForAnotherTry)
{
    ScanTestDevice::Configure({});
    EmptyFeederService service;
    // Declared after the service, so the override is gone before the object it points to is
    // destroyed. It must also be in place before the instance is created.
    const UT_Hook<PL_Sane*>::ScopedOverride sane(PL_Sane::Hook(), &service);
    m_ui->m_scans = 2;
    ScanRecordingListener listener;
    Acquire(listener);
    EXPECT_TRUE(listener.m_images.empty());
    ASSERT_EQ(m_messages.GetMessages().size(), 2u);
    EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kError);
    // An attempt that finds no paper still counts as a scan done, so two attempts lead to two
    // messages and three questions.
    EXPECT_EQ(m_ui->m_scansDoneSeen, (std::vector<int>{0, 1, 2}));
}

TEST_F(UT_TWAINTest, ServiceThatCannotStartMakesScanningUnavailable)
{
    FailingStartService service;
    const UT_Hook<PL_Sane*>::ScopedOverride sane(PL_Sane::Hook(), &service);
    std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
    // An instance is handed out even though the service failed to start; the failure shows in its
    // state, and the listener hears nothing at all.
    ASSERT_TRUE(twain);
    EXPECT_EQ(twain->GetState(), UT_TWAIN::kManagerLoaded);
    ScanRecordingListener listener;
    EXPECT_EQ(twain->enableDS(&listener), -1);
    EXPECT_EQ(listener.m_starts, 0);
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].text, UT_LoadString("IDS_SCAN_NOT_AVAILABLE\0UT_Strings"));
    EXPECT_NE(twain->selectDS(), 0);
}

TEST_F(UT_TWAINTest, ScannerThatNeverClosesIsLetGoAfterABoundedWait)
{
    ScanTestDevice::Configure({});
    BlockingService service;
    const UT_Hook<PL_Sane*>::ScopedOverride sane(PL_Sane::Hook(), &service);
    // Short, so that the test need not sit through the usual wait for a call that is made never to
    // answer.
    UT_TWAIN::SetResponseTimeout(50ms);
    {
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        ASSERT_EQ(twain->openDS(), 0);
        // Armed only once the scanner is open, so that opening runs as usual and the blocked call
        // is the close under test.
        service.m_blockClose = true;
        EXPECT_NE(twain->closeDS(), 0);
        // The call reports failure, but the scanner counts as closed for the program, while the
        // close itself still hangs on its own, as the abandoned count of 1 shows.
        EXPECT_EQ(twain->GetState(), UT_TWAIN::kManagerOpen);
        ASSERT_EQ(m_messages.GetMessages().size(), 1u);
        EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kError);
        EXPECT_EQ(UT_ScanBoundedCall::AbandonedCallsRunning(), 1);
    }
    // The order matters: waiting first would never end, as the abandoned call is stuck until
    // released, and leaving without the wait would destroy the service while that call still uses
    // it.
    service.Release();
    UT_ScanBoundedCall::WaitForAbandonedCalls();
    EXPECT_EQ(service.m_opens, 1);
    EXPECT_EQ(service.m_closes, 1);
}

TEST_F(UT_TWAINTest, ScannerThatNeverCancelsStillEndsTheAcquisition)
{
    ScanTestDevice::Configure({{"read-limit", "true"}, {"read-limit-size", "157"}});
    BlockingService service;
    const UT_Hook<PL_Sane*>::ScopedOverride sane(PL_Sane::Hook(), &service);
    UT_TWAIN::SetResponseTimeout(50ms);
    m_ui->m_cancelAtRow = 20;
    // The settings are asked for after the scanner is opened and before the transfer begins, so
    // the block is in place when the scripted cancel comes at row 20.
    m_ui->m_edit = [&](UT_ScanOptions&) { service.m_blockCancel = true; };
    ScanRecordingListener listener;
    // Acquire's own checks hold here too: although the cancel hangs, enableDS returns 0 and the
    // listener gets exactly one end.
    Acquire(listener);
    EXPECT_TRUE(listener.m_images.empty());
    EXPECT_FALSE(m_messages.GetMessages().empty());
    EXPECT_EQ(service.m_closes, 0) << "no close under a cancel that still runs";
    // From here the hanging cancel can return. Only after the wait is the close certain to have
    // happened, so the counts are compared last.
    service.Release();
    UT_ScanBoundedCall::WaitForAbandonedCalls();
    // The device given up on is closed once the cancel returns: the scanner service leaks nothing.
    EXPECT_EQ(service.m_opens, 1);
    EXPECT_EQ(service.m_closes, 1);
}
