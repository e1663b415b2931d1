/*
 * Checks the sound editor's data model on its own, without a window: what its setters accept,
 * clamp or refuse, and which changes they announce. Most tests add clips to the fixture's model,
 * call setters, read the values back and then compare the update bits the recorder collected.
 * Taking those bits also empties the recorder, so each check covers just the calls since the one
 * before. Clip positions are in frames and sound windows in seconds, at 24 frames per second. The
 * last tests cover the lifetimes of observers and model, where the order of destruction matters.
 */
#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/media/AS_SoundColElem.h"
#include "document/media/MMX_SoundBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace SoundEditorTest {
namespace {

using Bits = std::vector<std::uint32_t>;

// Adds nothing to the fixture but a suite name. GoogleTest builds a new fixture object for each
// TEST_F, so clips, selection and recorded bits never carry over from one test to the next.
class SE_SoundLevelDlgDataTest : public SoundEditorFixture
{
};

TEST_F(SE_SoundLevelDlgDataTest, ANewModelShowsEverythingAtFullZoomWithNothingSelected)
{
    // The two scales must agree on the frame rate: 960 pixels per second over 40 pixels per frame
    // gives 24 frames per second.
    EXPECT_FLOAT_EQ(m_model.GetPixelPerSecond(), 960.0f);
    EXPECT_FLOAT_EQ(m_model.GetPixelPerFrame(), 40.0f);
    EXPECT_EQ(m_model.GetSelection(), -1);
    float start = -1;
    float stop = -1;
    m_model.GetRange(start, stop);
    // The range stays 0..0 until SetRange is called; SetRange itself would turn 0..0 into 1..1.
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(stop, 0.0f);
    EXPECT_EQ(m_model.GetNbOfBuffer(), 0u);
    EXPECT_EQ(m_model.GetFirstStartFrame(), 0);
    EXPECT_EQ(m_model.GetLastStopFrame(), 0);
    EXPECT_EQ(m_model.GetQuenDalaSoundColor(), 0x00336699u);
}

TEST(SE_SoundLevelDlgDataConstruction, RefusesAFrameRateThatFramesCannotBeCountedIn)
{
    std::vector<AS_DopeSheetSoundCell> cells;
    bool streamed = false;
    // Zero and a negative rate must both be refused by the constructor, before a model exists that
    // could convert between seconds and frames.
    for (long rate : {0L, -24L})
        EXPECT_THROW(SE_SoundLevelDlgData(cells, streamed, rate, 0), std::invalid_argument) << rate;
}

TEST_F(SE_SoundLevelDlgDataTest, ThePlaybackRangeSpansAFrameAtLeastAndStartsAtFrameOne)
{
    struct Case
    {
        float start, stop, wantStart, wantStop;
    };
    // A stop that isn't after the start becomes start + 1, and a start below 1 becomes 1. The
    // first case shows the order: 0..0 gives stop 1 from the original start, then start 1, hence
    // 1..1; raising the start first would give 1..2.
    for (Case const& c : {Case{0, 0, 1, 1}, Case{5, 3, 5, 6}, Case{-2, 3, 1, 3}, Case{2.5f, 9, 2.5f, 9}}) {
        m_model.SetRange(c.start, c.stop);
        float start = 0;
        float stop = 0;
        m_model.GetRange(start, stop);
        EXPECT_EQ(start, c.wantStart) << c.start << ".." << c.stop;
        EXPECT_EQ(stop, c.wantStop) << c.start << ".." << c.stop;
        EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eRange});
    }
    // The same range as the last case, so nothing is announced.
    m_model.SetRange(2.5f, 9);
    EXPECT_TRUE(m_changes.Take().empty());
    long first = 0;
    long last = 0;
    m_model.GetPlaybackRangeSelection(first, last);
    // The selection is in whole frames: the stored start of 2.5 comes out as 2, while GetRange
    // keeps the fraction.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 9);
}

TEST_F(SE_SoundLevelDlgDataTest, ZoomIsClampedAndToldOnlyWhenItChanges)
{
    // 1.7 is clamped to 1, the zoom already set, so the comparison that decides on a notice must
    // use the clamped value and not the one passed in.
    m_model.SetZoomFactor(1.7f);
    EXPECT_EQ(m_model.GetZoomFactor(), 1.0f);
    EXPECT_TRUE(m_changes.Take().empty());
    m_model.SetZoomFactor(-0.5f);
    // The lowest zoom still leaves 12 pixels per second, half a pixel per frame, so a negative
    // factor never gives a zero or negative scale.
    EXPECT_FLOAT_EQ(m_model.GetPixelPerSecond(), 12.0f);
    m_model.SetZoomFactor(1.7f);
    EXPECT_EQ(m_model.GetZoomFactor(), 1.0f);
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eZoom, SE_UpdateData::eZoom}));
    m_model.SetZoomFactor(1.7f);
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDlgDataTest, SelectionIsToldOnlyWhenItChanges)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    m_model.SetSelection(0);
    m_model.SetSelection(0);
    m_model.SetSelection(-1);
    // Three calls give two notices: -1 to 0 and 0 to -1. The repeated 0 is silent.
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eSelection, SE_UpdateData::eSelection}));
}

TEST_F(SE_SoundLevelDlgDataTest, TheTimeWindowStaysInsideTheSoundAndNeverTurnsOver)
{
    // The window of 1.0 to 2.5 lasts 1.5 seconds, which is the clip's 36 frames. The sound itself
    // lasts four seconds, the upper bound for the stop times below.
    AddClip("sine4.wav", 0, 36, 1.0f, 2.5f);
    m_model.SetStartTime(0, 2.5f); // a start at the stop is refused
    EXPECT_EQ(m_model.GetStartTime(0), 1.0f);
    EXPECT_TRUE(m_changes.Take().empty());
    m_model.SetStopTime(0, 1.0f); // a stop at the start is taken
    EXPECT_EQ(m_model.GetStopTime(0), 1.0f);
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eTimeWindow});
    m_model.SetStopTime(0, 0.5f); // before the start: refused
    EXPECT_EQ(m_model.GetStopTime(0), 1.0f);
    m_model.SetStopTime(0, 9.0f);
    EXPECT_FLOAT_EQ(m_model.GetStopTime(0), 4.0f);
    m_model.SetStartTime(0, -1.0f);
    EXPECT_EQ(m_model.GetStartTime(0), 0.0f);
    // One notice for the stop held at 4 and one for the start held at 0; the refused stop of 0.5
    // adds none.
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eTimeWindow, SE_UpdateData::eTimeWindow}));

    struct Case
    {
        float start, stop, wantStart, wantStop;
    };
    // Setting both times moves the window as a whole and keeps its length: -0.5..1.0 is 1.5 long
    // and becomes 0..1.5, and 3.5..4.5 slides back to 3..4. Clamping each end by itself would
    // shorten it.
    for (Case const& c : {Case{-0.5f, 1.0f, 0.0f, 1.5f}, Case{3.5f, 4.5f, 3.0f, 4.0f}, Case{1.0f, 2.0f, 1.0f, 2.0f}}) {
        m_model.SetStartTimeStopTime(0, c.start, c.stop);
        EXPECT_FLOAT_EQ(m_model.GetStartTime(0), c.wantStart) << c.start;
        EXPECT_FLOAT_EQ(m_model.GetStopTime(0), c.wantStop) << c.start;
        EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eTimeWindow}) << c.start;
    }
    m_model.SetStartTimeStopTime(0, 1.0f, 2.0f);
    // An empty window is refused here, although SetStopTime alone accepts one.
    m_model.SetStartTimeStopTime(0, 2.0f, 2.0f);
    EXPECT_TRUE(m_changes.Take().empty());
    EXPECT_EQ(m_model.GetStartTime(0), 1.0f);
}

TEST_F(SE_SoundLevelDlgDataTest, VolumeIsHeldBetweenSilenceAndTenfoldWithoutNotice)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    m_model.SetVolume(0, 12);
    EXPECT_EQ(m_model.GetVolume(0), 10.0f);
    m_model.SetVolume(0, -3);
    EXPECT_EQ(m_model.GetVolume(0), 0.0f);
    // For the volume, index -1, the value that stands for no selection, is ignored, while an index
    // past the last clip throws. The other setters in BadClipIndicesThrowOutOfRange throw for
    // both.
    EXPECT_NO_THROW(m_model.SetVolume(-1, 1));
    EXPECT_EQ(m_model.GetVolume(0), 0.0f);
    EXPECT_THROW(m_model.SetVolume(1, 1), std::out_of_range);
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDlgDataTest, AnEnvelopeIsStoredAndToldOnlyWhenItsPointsDiffer)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    MMX_EnvelopeDesc envelope;
    // False tells the caller that the clip has no envelope yet.
    EXPECT_FALSE(m_model.GetEnvelope(0, envelope));
    envelope.m_points = {{0.0f, 1.0f, 1.0f}, {0.5f, 0.25f, 0.75f}};
    envelope.m_maxPoints = 6;
    m_model.SetEnvelope(0, envelope);
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eEnvelope});
    MMX_EnvelopeDesc read;
    EXPECT_TRUE(m_model.GetEnvelope(0, read));
    EXPECT_EQ(read.m_points, envelope.m_points);
    EXPECT_EQ(read.m_maxPoints, 6u);

    MMX_EnvelopeDesc same = envelope;
    m_model.SetEnvelope(0, same);
    EXPECT_TRUE(m_changes.Take().empty());
    // A change to one side of a single point is enough to count as a different envelope.
    same.m_points[1].m_right = 0.5f;
    m_model.SetEnvelope(0, same);
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eEnvelope});
}

// The clip lasts as long as its loops play, every time: more loops grow it up to the next clip, fewer shrink it, and
// 0 plays once as 1 does.
TEST_F(SE_SoundLevelDlgDataTest, TheClipFollowsItsLoopsUpToTheNextOne)
{
    AddClip("sine4.wav", 0, 24, 0, 1); // one second a pass
    AddClip("sine4.wav", 60, 84, 0, 1);
    struct Case
    {
        long loops;
        unsigned long wantLoops;
        long wantStop;
    };
    // Each case starts from the count the previous one left, and must differ from it to be
    // announced. Four loops need 96 frames and three need 72, but both stop at 60, where the next
    // clip starts; the count asked for is kept even though the clip is cut.
    for (Case const& c : {Case{2, 2, 48}, Case{4, 4, 60}, Case{1, 1, 24}, Case{3, 3, 60}, Case{0, 1, 24}}) {
        m_model.SetLooping(0, c.loops);
        EXPECT_EQ(m_model.GetLooping(0), c.wantLoops) << c.loops;
        EXPECT_EQ(m_model.GetStopFrame(0), c.wantStop) << c.loops;
        EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eLooping}) << c.loops;
    }
    m_model.SetLooping(0, 1);
    EXPECT_TRUE(m_changes.Take().empty());
    m_model.SetLooping(1, 3); // the last clip grows freely
    // With no clip after it, three passes of 24 frames from frame 60 end at 60 + 72 = 132.
    EXPECT_EQ(m_model.GetStopFrame(1), 132);
}

// Trimmed by its start or stop time, the clip ends where its loops of the new window end, up to the next clip, as
// typing its loops again would end it.
TEST_F(SE_SoundLevelDlgDataTest, TheClipFollowsItsTimeWindowUpToTheNextOne)
{
    AddClip("sine4.wav", 0, 48, 0, 2); // two seconds, once
    AddClip("sine4.wav", 72, 96, 0, 1);
    m_model.SetLooping(0, 2);
    // Two passes of 48 frames would end at 96; the next clip holds the stop at 72.
    ASSERT_EQ(m_model.GetStopFrame(0), 72);
    struct Case
    {
        char const* edit;
        float time;
        long wantStop;
    };
    // The edits build on each other, so their order matters. With two loops, the windows are
    // 0..1.5 (2 x 36 = 72), 0.5..1.5 (48), 0.5..1.0 (24), 0..1.0 (48) and 0..4.0, whose 192 frames
    // are cut at 72.
    for (Case const& c : {Case{"stop", 1.5f, 72}, Case{"start", 0.5f, 48}, Case{"stop", 1.0f, 24},
                          Case{"start", 0.0f, 48}, Case{"stop", 4.0f, 72}}) {
        if (std::string(c.edit) == "start")
            m_model.SetStartTime(0, c.time);
        else
            m_model.SetStopTime(0, c.time);
        EXPECT_EQ(m_model.GetStopFrame(0), c.wantStop) << c.edit << " " << c.time;
    }
}

TEST_F(SE_SoundLevelDlgDataTest, LoopsAreLimitedToSomeTwentyFourThousandSecondsButAlwaysPlayOnce)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    AddClip("sine4.wav", 100, 124, 0, 1);
    m_model.SetLooping(0, 100000);
    EXPECT_EQ(m_model.GetLooping(0), 23996u);
    // A sound said to be longer than the limit still gets one pass, never a count of 0 or a negative one.
    MMX_SoundData::SoundFormat format;
    ASSERT_TRUE(m_model.GetSoundFormat(1, format));
    // Only the duration is replaced and the format written back, so the limit can be tested
    // without a sound file of that length.
    format.duration = 30000.0f;
    m_model.GetSoundBuffer(1)->GetSoundData()->SetSoundFormat(format);
    m_model.SetLooping(1, 5);
    EXPECT_EQ(m_model.GetLooping(1), 1u);
    m_model.SetLooping(0, -7);
    EXPECT_EQ(m_model.GetLooping(0), 1u);
}

TEST_F(SE_SoundLevelDlgDataTest, BadClipIndicesThrowOutOfRange)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    // Each call is paired with its name, so that a failure in the shared loop below tells which
    // method it came from.
    std::vector<std::pair<char const*, std::function<void(long)>>> const calls{
        {"GetStartFrame", [this](long i) { m_model.GetStartFrame(i); }},
        {"GetStopTime", [this](long i) { m_model.GetStopTime(i); }},
        {"GetLooping", [this](long i) { m_model.GetLooping(i); }},
        {"GetSoundBuffer", [this](long i) { m_model.GetSoundBuffer(i); }},
        {"SetStartTime", [this](long i) { m_model.SetStartTime(i, 0.5f); }},
        {"SetLooping", [this](long i) { m_model.SetLooping(i, 2); }},
        {"SetEnvelope", [this](long i) { m_model.SetEnvelope(i, MMX_EnvelopeDesc()); }},
        {"ClipStopTime", [this](long i) { m_model.ClipStopTime(i, 1.0f); }},
        {"ClipStartFrame", [this](long i) { m_model.ClipStartFrame(static_cast<int>(i), 3); }},
        {"EraseSoundBuffer", [this](long i) { m_model.EraseSoundBuffer(static_cast<int>(i)); }},
    };
    for (auto const& [name, call] : calls) {
        // The only clip has index 0, so -1 and 1 are the nearest invalid indices on either side.
        for (long index : {-1L, 1L}) {
            try {
                call(index);
                ADD_FAILURE() << name << "(" << index << ") did not throw";
            } catch (std::out_of_range const& error) {
                // The message is compared word for word, so rewording it in the model fails this
                // test even if the exception type stays the same.
                EXPECT_STREQ(error.what(), "vector [] access out of range") << name;
            }
        }
    }
    // The refused calls must have no partial effect: the clip is still there and no observer was
    // told.
    EXPECT_EQ(m_model.GetNbOfBuffer(), 1u);
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDlgDataTest, LipSyncGoesThroughTheFirstClipCoveringTheFrame)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    AddClip("sine4.wav", 10, 20, 0, 1);
    m_model.SetLipSyncInfo(12, 3);
    // The mouth number and the name are set by separate overloads; the reads below find both, so
    // setting the name must not reset the number.
    m_model.SetLipSyncInfo(12, UT_String("mouth C"));
    m_model.SetLipSyncInfo(25, 4); // no clip there
    m_model.SetLipSyncInfo(-1, 4);
    EXPECT_FALSE(m_model.LipSyncExistForSound(0));
    EXPECT_TRUE(m_model.LipSyncExistForSound(1));
    EXPECT_FALSE(m_model.LipSyncExistAtFrame(5));
    EXPECT_TRUE(m_model.LipSyncExistAtFrame(12));
    EXPECT_FALSE(m_model.LipSyncExistAtFrame(-1));
    // A clip's stop frame is not part of it: 10..20 covers frames 10 to 19, which also makes frame
    // 10 belong to the second clip alone.
    EXPECT_FALSE(m_model.LipSyncExistAtFrame(20));
    UT_String name;
    int mouth = 0;
    EXPECT_TRUE(m_model.GetLipSyncInfo(12, name, mouth));
    EXPECT_EQ(mouth, 3);
    EXPECT_EQ(name, UT_String("mouth C"));
    EXPECT_FALSE(m_model.GetLipSyncInfo(25, name, mouth));
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDlgDataTest, LipSyncIsDetectedForOneClip)
{
    AddClip("sine4.wav", 0, 24, 0, 1);
    AddClip("sine4.wav", 30, 54, 0, 1);
    // Every chunk of speech decodes as one long 'C' mouth.
    UT_Hook<LipSyncAlgorithm::ChunkDecoder>::ScopedOverride const decoder(
        LipSyncAlgorithm::ChunkDecoderHook(),
        [](short const*, unsigned long, std::vector<LipSincer::OneMouth_t>& mouths, CLipSyncProgressCallBack*) {
            mouths = {{'C', 1000000000}};
            return 0;
        });
    m_model.ComputeLipSync(1, nullptr);
    EXPECT_FALSE(m_model.LipSyncExistForSound(0));
    EXPECT_TRUE(m_model.LipSyncExistForSound(1));
    EXPECT_TRUE(m_model.LipSynchIsValidForSound(1));
    UT_String name;
    int mouth = 0;
    // Frame 40 lies ten frames into the second clip, and the decoder's single mouth is long enough
    // to cover it. A 'C' is stored as mouth 3.
    EXPECT_TRUE(m_model.GetLipSyncInfo(40, name, mouth));
    EXPECT_EQ(mouth, 3);
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDlgDataTest, TheLevelPlaybackListHoldsEveryClipAndIsDroppedWhenClipsChange)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    AddClip("sine4.wav", 20, 30, 0, 1);
    std::vector<AS_SoundColElem>* list = m_model.InitLevelPlayBack();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].m_buffer, m_model.GetSoundBuffer(1));
    EXPECT_EQ((*list)[1].m_startFrame, 20);
    m_model.SetStopFrame(1, 25);
    // The list has to be asked for again after an edit; the stop of 25 shows that it was rebuilt
    // from the clips and not handed back as it was.
    list = m_model.InitLevelPlayBack();
    EXPECT_EQ((*list)[1].m_stopFrame, 25);
}

TEST_F(SE_SoundLevelDlgDataTest, FlagsAreKeptWithoutNoticeAndTheStreamedOneOnTheCallers)
{
    m_model.SetStreamed(true);
    EXPECT_TRUE(m_streamed);
    // The model works on the caller's flag and keeps no copy: its setter changes the fixture's
    // variable, and a change to that variable shows in its getter.
    m_streamed = false;
    EXPECT_FALSE(m_model.Streamed());
    m_model.SetScrubbing(true);
    EXPECT_TRUE(m_model.ScrubbingEnabled());
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelDlgDataTest, AnObserverDestroyedBeforeTheModelIsNoLongerCalled)
{
    auto early = std::make_unique<ChangeRecorder>();
    m_model.AttachObserver(early.get());
    m_model.SetZoomFactor(0.5f);
    EXPECT_EQ(early->m_bits.size(), 1u);
    early.reset();
    m_model.SetZoomFactor(0.25f); // would reach freed memory, which the sanitizer reports
    // The fixture's own recorder gets both notices, so the removal of one observer leaves the
    // others attached.
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eZoom, SE_UpdateData::eZoom}));
}

TEST(SE_SoundLevelDlgDataObservers, AnObserverOutlivingTheModelIsLeftAlone)
{
    // Declared outside the inner block so that it is destroyed after the model; its destructor
    // must then not try to detach from a model that is gone. The cells and the flag also outlive
    // the model, which works on the caller's variables.
    ChangeRecorder recorder;
    std::vector<AS_DopeSheetSoundCell> cells;
    bool streamed = false;
    {
        SE_SoundLevelDlgData model(cells, streamed, 24, 0);
        model.AttachObserver(&recorder);
        model.SetZoomFactor(0.5f);
    }
    // Just the zoom change was recorded: the model's destruction sends no notice.
    EXPECT_EQ(recorder.m_bits.size(), 1u);
}

} // namespace
} // namespace SoundEditorTest
