/*
 * Checks how a sound buffer turns a sound's length into a cell range, repairs the properties it is
 * given, registers itself by name, and computes, slices or reloads its waveform. The sounds are
 * silent WAV images built in memory, arbitrary bytes where nothing needs decoding, or shared test
 * files where real decoding matters. The envelope and descriptor tests work on plain values and
 * use in-memory files to pin the stored byte layouts, current and old. Buffers enter a registry
 * shared by the whole program, and one test counts its entries, so a buffer must not outlive the
 * test that makes it.
 */
#include "SoundTestFiles.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundWriter.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Point = MMX_EnvelopeDesc::TimeAndLevels;

// A sound of silence of that many frames at 22050 Hz, 16-bit mono, as a WAV image made by our writer.
UT_SharedPtr<MMX_SoundData> SilentSound(char const* name, unsigned long frames)
{
    MMX_SoundWriter writer(false, 22050, 16, 1);
    // A mono 16-bit frame takes two bytes, so 10 frames need 20 zeros. For no frames the vector is
    // empty and data() may be null.
    std::vector<unsigned char> zeros(frames * 2);
    writer.AddSamples(zeros.data(), frames);
    unsigned long size = 0;
    unsigned char const* image = writer.GetData(size);
    // Without an image both ends of the range are null, which makes an empty vector for the branch
    // below to fill.
    std::vector<char> bytes(image ? image : nullptr, image ? image + size : nullptr);
    if (!image) {
        // No samples: the header alone.
        MMX_SoundWriter::SoundFileHeader header;
        writer.BuildHeader(&header, 0);
        bytes.assign(header.bytes, header.bytes + writer.HeaderSize());
    }
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that has a result. A failed import is recorded and the sound still goes back to
    // the caller.
    EXPECT_TRUE(sound->ImportFile_priv(bytes.data(), static_cast<unsigned long>(bytes.size()), UT_String(name)));
    return sound;
}

// Builds a format by hand, so that waveform tests can run on a sound that is not decoded. The
// sample count is cut towards zero: 2 s gives 88200, 0 s gives 0.
MMX_SoundData::SoundFormat Format(float duration, std::uint16_t channels = 2)
{
    MMX_SoundData::SoundFormat format;
    format.sampleRate = 44100;
    format.bitsPerSample = 16;
    format.channels = channels;
    format.duration = duration;
    format.sampleCount = static_cast<std::uint32_t>(duration * 44100);
    return format;
}

// Progress that reports cancellation once NextStep has been called the given number of times: with
// 1, the first step already cancels. It keeps the last message so that a test can see one was set.
class CancelAfter : public UT_Progress
{
public:
    explicit CancelAfter(int steps) : m_left(steps) {}
    void SetRange(unsigned int, unsigned int, unsigned int) override {}
    void NextStep() override { --m_left; }
    bool Cancelled() const override { return m_left <= 0; }
    void SetPos(unsigned int) override {}
    void PeekAndPump() override {}
    void SetMsg(UT_String const& message) override { m_message = message; }
    int m_left;
    UT_String m_message;
};

// 44100 samples at 22050 Hz last 2 s, which is 48 cells at 24 a second. The stop frame is the cell
// after the last one, so the range 0 to 48 holds 48 cells.
TEST(SoundBuffer, NewSoundPlaysWholeOnceFromFrameZero)
{
    auto const buffer = MMX_SoundBuffer::Create(SilentSound("two.wav", 44100), 24);
    ASSERT_TRUE(buffer);
    MMX_SoundBufferDesc const& desc = buffer->GetProperties();
    EXPECT_EQ(desc.m_stopTime, 2.0f);
    EXPECT_EQ(desc.m_stopFrame, 48u);
    EXPECT_EQ(desc.m_startFrame, 0u);
    EXPECT_EQ(desc.m_loopCount, 1u);
    MMX_SoundData::SoundFormat format;
    ASSERT_TRUE(buffer->GetSoundFormat(format));
    EXPECT_EQ(format.sampleRate, 22050u);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.sampleCount, 44100u);
}

// A new sound fills the cells it sounds in, ceil(seconds x rate): none after a sound that ends on a cell's edge, one
// more for a sample past it.
TEST(SoundBuffer, NewSoundFillsTheCellsItSoundsIn)
{
    struct Case
    {
        unsigned long samples; // at 22050 Hz
        int frameRate;
        std::uint32_t cells;
    };
    // The exact results are samples * rate / 22050 before rounding up: 33076 * 12 / 22050 is just
    // above 18 and gives 19, while 919 * 24 / 22050 is just above 1 and gives 2. Neighbouring
    // sample counts are paired because rounding to nearest would pass the exact cases and fail
    // only on these.
    Case const cases[] = {
        {33075, 12, 18},                              // 1.5 s
        {44100, 24, 48},                              // 2 s
        {22050, 24, 24},                              // 1 s
        {22051, 24, 25},                              // a sample past 1 s
        {33076, 12, 19},                              // a sample past 1.5 s
        {918, 24, 1},                                 // a cell holds 918.75 samples
        {919, 24, 2},    {1, 30, 1},      {0, 24, 1}, // a sound of no length still has its cell
        {22050, 25, 25}, {22050, 30, 30},
    };
    for (Case const& c : cases) {
        auto const buffer = MMX_SoundBuffer::Create(SilentSound("s.wav", c.samples), c.frameRate);
        ASSERT_TRUE(buffer) << c.samples;
        MMX_SoundBufferDesc const& desc = buffer->GetProperties();
        EXPECT_EQ(desc.m_stopFrame - desc.m_startFrame, c.cells) << c.samples << " samples at " << c.frameRate;
    }
}

TEST(SoundBuffer, SoundNoDecoderTakesGivesNoBuffer)
{
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    // Importing stores the bytes under a valid name without judging them, so it succeeds here; the
    // refusal comes from Create, when no decoder takes them.
    ASSERT_TRUE(sound->ImportFile_priv("not a sound at all", 18, UT_String("x.wav")));
    EXPECT_FALSE(MMX_SoundBuffer::Create(sound, 24));
    EXPECT_FALSE(MMX_SoundBuffer::Create(UT_SharedPtr<MMX_SoundData>(), 24));
    EXPECT_FALSE(MMX_SoundBuffer::Create(UT_SharedPtr<MMX_SoundData>(), MMX_SoundBufferDesc()));
    EXPECT_FALSE(MMX_SoundBuffer::Clone(nullptr));
}

TEST(SoundBuffer, SetPropertiesRepairs)
{
    struct Case
    {
        float startTime;
        std::uint32_t startFrame, stopFrame, loops;
        float expectedStartTime;
        std::uint32_t expectedStopFrame, expectedLoops;
    };
    // The buffer has no sound, so the repairs can depend on the descriptor alone. A stop before
    // the start becomes start + 1 (10 to 5 becomes 10 to 11), a loop count of 0 becomes 1, and a
    // negative start time becomes 0. Equal start and stop frames stay as they are, an empty range.
    // One buffer takes the cases in turn, so a value left from the case before would show.
    MMX_SoundBuffer buffer{UT_SharedPtr<MMX_SoundData>()};
    for (Case const& c : {Case{0, 10, 5, 1, 0, 11, 1}, Case{0, 3, 9, 0, 0, 9, 1}, Case{-0.5f, 4, 4, 2, 0, 4, 2},
                          Case{1.5f, 0, 0, 3, 1.5f, 0, 3}}) {
        MMX_SoundBufferDesc desc;
        desc.m_startTime = c.startTime;
        desc.m_startFrame = c.startFrame;
        desc.m_stopFrame = c.stopFrame;
        desc.m_loopCount = c.loops;
        buffer.SetProperties(desc);
        EXPECT_EQ(buffer.GetProperties().m_startTime, c.expectedStartTime);
        EXPECT_EQ(buffer.GetProperties().m_stopFrame, c.expectedStopFrame);
        EXPECT_EQ(buffer.GetLoop(), c.expectedLoops);
    }
}

TEST(SoundBuffer, RegistryFindsByNameAndListsNamesOnceInOrder)
{
    // b.wav is made before a.wav, so a list in order of creation would fail the comparison below.
    // Constructing a buffer is enough to register it.
    auto const b1 = std::make_unique<MMX_SoundBuffer>(SilentSound("b.wav", 10));
    auto const a = std::make_unique<MMX_SoundBuffer>(SilentSound("a.wav", 10));
    auto const b2 = MMX_SoundBuffer::Clone(b1.get());
    std::vector<UT_String> names;
    MMX_SoundBuffer::GetSoundNameList(names);
    EXPECT_EQ(names, (std::vector<UT_String>{UT_String("a.wav"), UT_String("b.wav")}));
    // The clone carries the same name; the lookup is expected to give the buffer registered first.
    EXPECT_EQ(MMX_SoundBuffer::GetSoundBuffer(UT_String("b.wav")), b1.get());
    EXPECT_EQ(MMX_SoundBuffer::GetSoundBuffer(UT_String("c.wav")), nullptr);
    // A clone shares the sound itself: the two pointers are equal, not just the bytes behind them.
    EXPECT_EQ(b2->GetSoundData(), b1->GetSoundData());
    EXPECT_EQ(MMX_SoundBuffer::GetRegistry().size(), 3u);
}

// A point added by time alone takes its levels from the curve: halfway up a ramp from 0 to 1 it
// gets 0.5, and outside the points it takes the level of the nearest end, so adding it does not
// change what is heard.
TEST(Envelope, AddPointOnTheCurve)
{
    MMX_EnvelopeDesc ramp;
    ramp.m_points = {{0, 0, 0}, {1, 1, 1}};
    ASSERT_TRUE(ramp.AddPoint(0.5f));
    ASSERT_TRUE(ramp.AddPoint(2.0f));
    EXPECT_EQ(ramp.m_points, (std::vector<Point>{{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, {2, 1, 1}}));

    MMX_EnvelopeDesc single;
    single.m_points = {{1, 0.2f, 0.4f}};
    ASSERT_TRUE(single.AddPoint(0.5f));
    EXPECT_EQ(single.m_points, (std::vector<Point>{{0.5f, 0.2f, 0.4f}, {1, 0.2f, 0.4f}}));

    MMX_EnvelopeDesc empty;
    // A negative time is refused even where there is no neighbour to compare with. The first point
    // of an empty envelope gets full level in both channels.
    EXPECT_FALSE(empty.AddPoint(-1.0f));
    ASSERT_TRUE(empty.AddPoint(0.25f));
    EXPECT_EQ(empty.m_points, (std::vector<Point>{{0.25f, 1, 1}}));

    MMX_EnvelopeDesc sameTime;
    sameTime.m_points = {{0, 0.3f, 0.3f}};
    ASSERT_TRUE(sameTime.AddPoint(0.0f));
    // Only the front point is compared, so the test does not settle whether a second point at the
    // same time is kept.
    EXPECT_EQ(sameTime.m_points.front(), (Point{0, 0.3f, 0.3f}));
}

TEST(Envelope, NinthPointIsRefused)
{
    MMX_EnvelopeDesc envelope;
    // Times 0 to 7 fill the default maximum of eight points. After that both overloads, by time
    // and by complete point, must refuse.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(envelope.AddPoint(float(i)));
    EXPECT_FALSE(envelope.AddPoint(9.0f));
    EXPECT_FALSE(envelope.AddPoint(Point{9, 1, 1}));
    EXPECT_EQ(envelope.m_points.size(), 8u);
}

TEST(Envelope, MovePointStaysBetweenNeighboursAndLevelsInRange)
{
    MMX_EnvelopeDesc envelope;
    envelope.m_points = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}};
    // Time 5 is held at the next point's 2 and level 1.5 at 1. The last argument picks the level
    // to change: true the first, false the second, as the next move shows when it leaves {0, 1,
    // 0}.
    envelope.MovePoint(1, 5, 1.5f, true);
    EXPECT_EQ(envelope.m_points[1], (Point{2, 1, 1}));
    envelope.MovePoint(1, -3, -0.5f, false);
    EXPECT_EQ(envelope.m_points[1], (Point{0, 1, 0}));
    // The last point has no right neighbour, so its time may grow freely, here from 2 to 100.
    envelope.MovePoint(2, 100, 0.5f, true);
    EXPECT_EQ(envelope.m_points[2], (Point{100, 0.5f, 1}));
    // Indexes 3 and 7 lie past the end, and both calls must do nothing. Only RemovePoint(0)
    // counts, taking three points down to two.
    envelope.MovePoint(3, 0, 0, true);
    envelope.RemovePoint(7);
    envelope.RemovePoint(0);
    EXPECT_EQ(envelope.m_points.size(), 2u);
}

TEST(Envelope, FadesReplaceAllPoints)
{
    // One envelope goes through the three fades in turn, so a point surviving from an earlier fade
    // would spoil the next comparison.
    MMX_EnvelopeDesc envelope;
    envelope.FadeIn(0.5f);
    EXPECT_EQ(envelope.m_points, (std::vector<Point>{{0, 0, 0}, {0.5f, 1, 1}}));
    envelope.FadeOut(1, 2);
    EXPECT_EQ(envelope.m_points, (std::vector<Point>{{1, 1, 1}, {2, 0, 0}}));
    envelope.FadeInAndFadeOut(1, 2, 3);
    EXPECT_EQ(envelope.m_points, (std::vector<Point>{{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 0, 0}}));
}

// Two descriptors that compare equal can still differ in volume and in the point maximum; code
// that cares about either must compare it separately.
TEST(SoundBufferDesc, EqualityIgnoresVolumeAndEnvelopeMaximum)
{
    MMX_SoundBufferDesc a;
    MMX_SoundBufferDesc b;
    b.m_volume = 0.25f;
    b.m_envelope.m_maxPoints = 3;
    EXPECT_TRUE(a == b);
    b.m_envelope.FadeIn(1);
    EXPECT_TRUE(a != b);
    // This makes the envelopes equal again, so the loop count alone has to make the difference.
    a.m_envelope.FadeIn(1);
    a.m_loopCount = 2;
    EXPECT_TRUE(a != b);
}

TEST(SoundBufferDesc, StoredFormRoundTripsAndKeepsTheMaximum)
{
    MMX_SoundBufferDesc desc;
    desc.m_startTime = 0.25f;
    desc.m_stopTime = 3.5f;
    desc.m_startFrame = 7;
    desc.m_stopFrame = 90;
    desc.m_loopCount = 3;
    desc.m_volume = 0.75f;
    desc.m_envelope.FadeInAndFadeOut(1, 2, 3);
    DB_MemFile memory;
    {
        CPersistentStore store(memory, true);
        store << desc;
    }
    // Six single values and the point count take four bytes each, and each of the four points
    // three floats: 28 + 48 = 76 bytes. A field added to the stored form breaks this sum, and with
    // it the reading of existing data.
    EXPECT_EQ(memory.GetLength(), 7u * 4 + 4 * 12);
    MMX_SoundBufferDesc read;
    // The maximum is not part of the stored form, so the 5 set here must survive the load.
    read.m_envelope.m_maxPoints = 5;
    memory.Reset();
    CPersistentStore store(memory, true);
    store >> read;
    EXPECT_TRUE(read == desc);
    // Checked by itself because the equality above ignores volume.
    EXPECT_EQ(read.m_volume, 0.75f);
    EXPECT_EQ(read.m_envelope.m_maxPoints, 5u);
}

TEST(SoundBufferDesc, TruncatedOrOversizedStoredFormThrows)
{
    MMX_SoundBufferDesc desc;
    desc.m_envelope.FadeIn(1);
    DB_MemFile whole;
    {
        CPersistentStore store(whole, true);
        store << desc;
    }
    // The whole form is 28 + 2 * 12 = 52 bytes, and every shorter length is tried, so the cut
    // falls inside the single values, inside the count and inside the points.
    for (std::uint32_t length = 0; length < whole.GetLength(); ++length) {
        DB_MemFile cut;
        cut.Write(whole.GetBuffer(), length);
        CPersistentStore store(cut, true);
        MMX_SoundBufferDesc read;
        EXPECT_THROW(store >> read, DB_Exception) << length;
    }
    // A point count far beyond the bytes left is refused before anything is allocated.
    DB_MemFile huge;
    {
        CPersistentStore store(huge, true);
        // The values follow the stored order: start and stop time, start and stop frame, loop
        // count, volume, point count. At 12 bytes a point, 0x40000000 points come to 0x300000000
        // bytes, which wraps to 0 in 32 bits, so a size check done in 32 bits would let this count
        // through.
        store << 0.0f << 1.0f << 0u << 1u << 1u << 1.0f << 0x40000000u;
    }
    CPersistentStore store(huge, true);
    MMX_SoundBufferDesc read;
    EXPECT_THROW(store >> read, DB_Exception);
}

// Lays out an old record by hand: two doubles at 0 and 8, three 32-bit numbers at 16, 20 and 24,
// the signed kind at 29, then entries of eight bytes from 32, each a 32-bit position and a 16-bit
// value. The entries must fit the fixed record size, since nothing here checks it.
std::vector<unsigned char> OldRecord(double start, double stop, std::int8_t kind,
                                     std::vector<std::pair<std::uint32_t, std::uint16_t>> const& entries)
{
    std::vector<unsigned char> record(MMX_SoundBufferDesc::kOldFormatSize, 0);
    // Writes the low byte first whatever the machine's byte order: 51 in four bytes becomes 33 00
    // 00 00 in hex.
    auto const put = [&](std::size_t at, std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            record[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    std::uint64_t bits = 0;
    // Copies the bit pattern of the double; a cast would turn 2.0 into the integer 2.
    std::memcpy(&bits, &start, 8);
    put(0, bits, 8);
    std::memcpy(&bits, &stop, 8);
    put(8, bits, 8);
    put(16, 3, 4);
    put(20, 51, 4);
    put(24, 1, 4);
    record[29] = static_cast<unsigned char>(kind);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        put(32 + 8 * i, entries[i].first, 4);
        put(32 + 8 * i + 4, entries[i].second, 2);
    }
    return record;
}

TEST(SoundBufferDesc, OldRecordsBecomeEnvelopePoints)
{
    struct Case
    {
        std::int8_t kind;
        std::vector<std::pair<std::uint32_t, std::uint16_t>> entries;
        // Sample positions, with -1 where the record has no such fade.
        long fadeIn, fadeOut;
        std::vector<Point> points;
    };
    // In kind 3, 22050 / 44100 = 0.5 s ends the fade-in, 66150 / 44100 = 1.5 s starts the
    // fade-out, and the stop time of 2 s closes the curve. The two kind 1 cases differ in their
    // entries: one gives a fade-in up to 1 s, the other a fade-out from 1 s. In kind 2 one
    // position serves both fades, so two points share 0.5 s. Kinds 4 and -2 give no points.
    std::vector<Case> const cases{
        {3, {{0, 0}, {22050, 0}, {66150, 0}}, 22050, 66150, {{0, 0, 0}, {0.5f, 1, 1}, {1.5f, 1, 1}, {2, 0, 0}}},
        {1, {{0, 0}, {44100, 0}}, 44100, -1, {{0, 0, 0}, {1, 1, 1}}},
        {1, {{44100, 1}}, -1, 44100, {{1, 1, 1}, {2, 0, 0}}},
        {2, {{0, 0}, {22050, 0}}, 22050, 22050, {{0, 0, 0}, {0.5f, 1, 1}, {0.5f, 1, 1}, {2, 0, 0}}},
        {4, {{0, 0}, {22050, 0}}, -1, -1, {}},
        {-2, {{0, 0}, {22050, 0}}, -1, -1, {}},
    };
    for (Case const& c : cases) {
        std::vector<unsigned char> const record = OldRecord(0.0, 2.0, c.kind, c.entries);
        DB_MemFile memory;
        memory.Write(record.data(), record.size());
        CPersistentStore store(memory, true);
        MMX_SoundBufferDesc desc;
        // Starting from 0 makes an expected -1 prove that the load writes its results even when it
        // finds no fade.
        long fadeIn = 0;
        long fadeOut = 0;
        desc.LoadOldFormat(store, fadeIn, fadeOut);
        EXPECT_EQ(desc.m_stopTime, 2.0f);
        EXPECT_EQ(desc.m_startFrame, 3u);
        EXPECT_EQ(desc.m_stopFrame, 51u);
        EXPECT_EQ(fadeIn, c.fadeIn) << int(c.kind);
        EXPECT_EQ(fadeOut, c.fadeOut) << int(c.kind);
        // Loading yields positions in samples; this second call, given the sample rate, turns them
        // into envelope times. It also needs the stop time that the load has set.
        desc.FixForOldFormat(fadeIn, fadeOut, 44100);
        EXPECT_EQ(desc.m_envelope.m_points, c.points) << int(c.kind);
    }
    DB_MemFile shortRecord;
    shortRecord.Write("abc", 3);
    CPersistentStore store(shortRecord, true);
    MMX_SoundBufferDesc desc;
    long fadeIn = 0;
    long fadeOut = 0;
    EXPECT_THROW(desc.LoadOldFormat(store, fadeIn, fadeOut), DB_Exception);
}

TEST(SoundBuffer, WaveFormSliceBetweenTwoTimes)
{
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv("x", 1, UT_String("a.wav")));
    sound->SetSoundFormat(Format(2.0f));
    // Format and waveform are set by hand, so the single byte of the sound is not decoded. 3000
    // pairs over 2 s make 1500 pairs a second.
    sound->SetWFFData(std::make_unique<MMX_SoundData::WaveForm>(3000));
    MMX_SoundBuffer buffer(sound);
    MMX_SoundBuffer::WaveFormRange range;
    float duration = -1;
    bool stereo = false;
    // 0.5 s falls on pair 0.5 * 1500 = 750. The stop of 10 s is held at the sound's end, pair
    // 3000, and the reported duration is the 1.5 s that remain.
    ASSERT_TRUE(buffer.GetWaveFormAmplitude(range, 0.5f, 10.0f, duration, stereo));
    // The range points into the sound's own pairs and is no copy, so it is good only while the
    // sound keeps this waveform.
    MMX_SoundData::WaveForm const& pairs = *sound->GetWaveForm();
    EXPECT_EQ(range.first - pairs.begin(), 750);
    EXPECT_EQ(range.second - pairs.begin(), 3000);
    EXPECT_EQ(duration, 1.5f);
    EXPECT_TRUE(stereo);
    // A stop before the start is not a failure: the call succeeds with an empty range.
    ASSERT_TRUE(buffer.GetWaveFormAmplitude(range, 1.5f, 1.0f, duration, stereo));
    EXPECT_EQ(range.first, range.second);
    ASSERT_TRUE(buffer.GetWaveFormAmplitude(range, -4.0f, 0.5f, duration, stereo));
    EXPECT_EQ(range.first, pairs.begin());
    EXPECT_EQ(range.second - pairs.begin(), 750);
}

TEST(SoundBuffer, WaveFormSliceOfSoundWithoutLengthIsEmpty)
{
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv("x", 1, UT_String("a.wav")));
    MMX_SoundBuffer buffer(sound);
    MMX_SoundBuffer::WaveFormRange range;
    // Both results start with values the call must overwrite, even when it returns false for want
    // of a waveform.
    float duration = -1;
    bool stereo = true;
    EXPECT_FALSE(buffer.GetWaveFormAmplitude(range, 0, 1, duration, stereo));
    EXPECT_EQ(duration, 0.0f);
    EXPECT_FALSE(stereo);
    // With an empty waveform and a length of 0 the call succeeds instead, and the range is empty.
    // A position worked out by dividing by the duration would have no meaning here.
    sound->SetSoundFormat(Format(0.0f, 1));
    sound->SetWFFData(std::make_unique<MMX_SoundData::WaveForm>());
    ASSERT_TRUE(buffer.GetWaveFormAmplitude(range, 0, 1, duration, stereo));
    EXPECT_EQ(range.first, range.second);
    EXPECT_EQ(duration, 0.0f);
}

TEST(SoundBuffer, WaveFormIsTheHighBytesAtFifteenHundredPairsASecond)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    UT_SharedPtr<MMX_SoundData> const sound = SoundTestFiles::Get().Load("noise.wav");
    MMX_SoundBuffer buffer(sound);
    EXPECT_FALSE(buffer.IsDisplayable());
    CancelAfter progress(1000);
    ASSERT_TRUE(buffer.ComputeWaveForm(&progress));
    EXPECT_TRUE(buffer.IsDisplayable());
    EXPECT_FALSE(progress.m_message.empty());
    MMX_SoundData::WaveForm const& waveForm = *sound->GetWaveForm();
    // The file lasts 2 s, and 2 * 1500 is 3000.
    ASSERT_EQ(waveForm.size(), 3000u);
    auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    // The reference is decoded separately at 1500 Hz in stereo, so that one frame matches one
    // pair.
    std::vector<std::int16_t> const samples = DecodeAll16(*decoder, 1500, 2);
    for (std::size_t i = 0; i < waveForm.size(); ++i) {
        // The shift keeps the sign and rounds down: 0x1234 gives 0x12 and -1 stays -1, where
        // dividing by 256 would give 0.
        ASSERT_EQ(waveForm[i].first, samples[2 * i] >> 8);
        ASSERT_EQ(waveForm[i].second, samples[2 * i + 1] >> 8);
    }
}

TEST(SoundBuffer, CancelledWaveFormKeepsNone)
{
    // A minute of sound makes 90000 pairs, enough work for a progress step to come before the end.
    // The part computed by then must not stay on the sound, where it would pass for a finished
    // waveform.
    UT_SharedPtr<MMX_SoundData> const sound = SilentSound("long.wav", 22050 * 60);
    MMX_SoundBuffer buffer(sound);
    CancelAfter progress(1);
    EXPECT_FALSE(buffer.ComputeWaveForm(&progress));
    EXPECT_EQ(sound->GetWaveForm(), nullptr);
}

TEST(SoundBuffer, WaveFormIsCachedBesideTheSoundAndReloaded)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    QTemporaryDir dir;
    PL_FileSpec const folder(dir.path().toUtf8().constData());
    MMX_SoundData::WaveForm computed;
    {
        UT_SharedPtr<MMX_SoundData> const sound = SoundTestFiles::Get().Load("noise.mp3");
        MMX_SoundBuffer buffer(sound);
        ASSERT_TRUE(buffer.ComputeWaveForm(nullptr));
        computed = *sound->GetWaveForm();
        // The log has to exist before DoSave, which registers its files there; Execute then moves
        // them to their final names, where the reopened sound looks for them.
        SmPtr<DB_SaveLog> const log = CDatabaseManager::GetSaveLog();
        ASSERT_TRUE(sound->DoSave(folder));
        ASSERT_TRUE(log->Execute());
    }
    // At least, and not exactly, 3000: MP3 coding pads the signal, so decoding can give more
    // frames than the source had.
    EXPECT_GE(computed.size(), 3000u);
    UT_SharedPtr<MMX_SoundData> reopened(new MMX_SoundData());
    ASSERT_TRUE(reopened->OpenFile_priv(UT_String("noise.mp3"), folder));
    MMX_SoundBuffer buffer(reopened);
    ASSERT_TRUE(buffer.ComputeWaveForm(nullptr));
    EXPECT_EQ(*reopened->GetWaveForm(), computed);

    // The cache is what is shown: a changed cache file proves nothing was decoded again.
    QFile cache(dir.filePath("noise.wff"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    // One pair, 1 and 2, which the real sound could not produce. It takes a new sound object to
    // see it, because the reopened one already holds its waveform.
    cache.write("BINW\x01\x02", 6);
    cache.close();
    UT_SharedPtr<MMX_SoundData> third(new MMX_SoundData());
    ASSERT_TRUE(third->OpenFile_priv(UT_String("noise.mp3"), folder));
    MMX_SoundBuffer thirdBuffer(third);
    ASSERT_TRUE(thirdBuffer.ComputeWaveForm(nullptr));
    EXPECT_EQ(*third->GetWaveForm(), (MMX_SoundData::WaveForm{{1, 2}}));
    EXPECT_TRUE(thirdBuffer.IsDisplayable());
}

TEST(SoundBuffer, DamagedSoundIsReportedOnce)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv("garbage!", 8, UT_String("bad.wav")));
    MMX_SoundBuffer buffer(sound);
    EXPECT_FALSE(buffer.ComputeWaveForm(nullptr));
    // The bytes import without complaint and fail only when decoded. That failure must reach the
    // user as a single message that names the sound.
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_NE(handler.GetMessages()[0].text.find(u"bad.wav"), UT_String::npos);
}

} // namespace
