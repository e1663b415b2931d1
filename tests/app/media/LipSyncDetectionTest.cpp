/*
 * Checks that the installed lip-sync detection fills a sound cell with mouth codes while a
 * progress window is showing. The sound reader and the chunk decoder are replaced through hooks,
 * so no audio file or real speech analysis is involved. The fake decoder notes the window it finds
 * on screen, and the tests read those notes after detection returns. With no cells to work on, no
 * window may appear.
 */
#include "app/media/LipSyncDetection.h"

#include "document/lipsync/CLipSyncProgressCallBack.h"
#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "document/scene/AS_SoundLevel.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace LipSyncDetectionTest {

// One second of a constant, non-silent sound.
class SteadySound : public MMX_SoundDataIteratorInterface
{
public:
    void Begin(unsigned long, int, int) override { m_left = 8000; }
    void Seek(unsigned long) override {}
    // On return, frames holds the number actually written. Requests of 3000 get 3000, 3000 and
    // then 2000 of the 8000 samples, and the next call gives 0 and false, which ends the reading.
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        frames = std::min(frames, m_left);
        std::fill_n(static_cast<short*>(buffer), frames, short(1000));
        m_left -= frames;
        return frames > 0;
    }
    unsigned long GetSampleCount() const override { return 8000; }

private:
    unsigned long m_left = 0;
};

struct ProgressSeen
{
    QString title;
    QString message;
    int maximum = 0;
};

// Decodes every chunk as one 'C' mouth and notes the progress window showing meanwhile.
class DecodesC
{
public:
    // Both hooks stay replaced for as long as this object lives, so it must be created before
    // detection runs.
    DecodesC()
        : m_decoder(LipSyncAlgorithm::ChunkDecoderHook(),
                    [this](short const*, unsigned long byteCount, std::vector<LipSincer::OneMouth_t>& mouths,
                           CLipSyncProgressCallBack* progress) {
                        for (QWidget* widget : QApplication::topLevelWidgets()) {
                            if (auto* window = qobject_cast<GUT_ProgressWnd*>(widget); window && window->isVisible())
                                m_seen = {window->windowTitle(), window->labelText(), window->maximum()};
                        }
                        // Two bytes make one sample, with windows of 200 samples placed every 80.
                        // A chunk of 8000 samples gives 7800 / 80 = 97, plus 1, so 98 frames.
                        int const frames = static_cast<int>((byteCount / 2 - 200) / 80 + 1);
                        progress->SetMax(frames);
                        mouths = {{'C', frames * 100000}};
                        // StepTo returning false ends the decoding with -1, the failure result.
                        return progress->StepTo(frames) ? 0 : -1;
                    }),
          m_reader(LipSyncAlgorithm::SoundReaderHook(),
                   [](AS_DopeSheetSoundCell const&) { return std::make_unique<SteadySound>(); })
    {
    }

    // Stays empty if the decoder is not called or finds no visible progress window.
    ProgressSeen m_seen;

private:
    UT_Hook<LipSyncAlgorithm::ChunkDecoder>::ScopedOverride m_decoder;
    UT_Hook<LipSyncAlgorithm::SoundReader>::ScopedOverride m_reader;
};

std::unique_ptr<MMX_SoundBuffer> OneSecondBuffer()
{
    MMX_SoundBufferDesc desc;
    desc.m_stopTime = 1.0f;
    desc.m_stopFrame = 24;
    return MMX_SoundBuffer::Create(UT_SharedPtr<MMX_SoundData>(new MMX_SoundData()), desc);
}

TEST(LipSyncDetectionWindow, SoundLevelsDetectUnderAProgressWindow)
{
    DecodesC decoder;
    // Starts the hook out empty for this test, so the check that it is installed can succeed only
    // through InstallLipSyncDetection.
    UT_Hook<AS_SoundLevel::LipSyncComputer>::ScopedOverride const restore(AS_SoundLevel::LipSyncHook(), {});
    InstallLipSyncDetection();
    ASSERT_TRUE(AS_SoundLevel::LipSyncHook().IsInstalled());

    std::unique_ptr<MMX_SoundBuffer> const buffer = OneSecondBuffer();
    AS_DopeSheetSoundCell cell(buffer.get());
    EXPECT_TRUE(AS_SoundLevel::LipSyncHook().Get()(cell, 24.0));
    // One second at 24 frames a second gives 24 codes, and the mouth 'C' is stored as 3 in each.
    EXPECT_EQ(cell.GetMouthCodes(), std::vector<std::uint8_t>(24, 3));
    EXPECT_TRUE(cell.LipSyncIsValid());
    EXPECT_EQ(decoder.m_seen.title, QString("Lip-Sync"));
    EXPECT_EQ(decoder.m_seen.message, QString("Detecting the mouths of the speech…"));
    EXPECT_EQ(decoder.m_seen.maximum, 100);
}

TEST(LipSyncDetectionWindow, NoCellsNoWindow)
{
    DecodesC decoder;
    DetectLipSync({}, 24.0, nullptr);
    EXPECT_TRUE(decoder.m_seen.title.isEmpty());
}

} // namespace LipSyncDetectionTest
