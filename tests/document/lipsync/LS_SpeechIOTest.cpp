/*
 * Tests the speech data layer: naming sample kinds, storing frames, coercing one kind to another,
 * splitting frames into streams, and reading and writing files. Most tests build a DataFile in
 * memory with MakeFile, convert or save it, and read the result back through At. SetCoerceKind
 * sets a target that stays in force for later conversions, so the order of the blocks within a
 * test matters. Frames and values in a DataFile count from 0, while LS::Vector and LS::Streams
 * count from 1. File tests share a fixture with a temporary folder, and edit saved bytes to make
 * damaged input.
 */
#include "LipSyncTestSupport.h"

#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/Vector.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace LS_SpeechIOTest {

// An in-memory file of `frames` frames of `values` floats, value j of frame t being f(t, j).
template <typename Value> LS::DataFile MakeFile(short kind, int frames, int values, Value value)
{
    LS::DataFile file;
    // The frame size is given in bytes, so 9 values make 36.
    LS::SpCreate(100000, 4 * values, kind, &file);
    std::vector<float> frame(static_cast<std::size_t>(values));
    for (int t = 0; t < frames; ++t) {
        for (int j = 0; j < values; ++j)
            frame[std::size_t(j)] = value(t, j);
        // PutSample copies the values, which lets one buffer serve for all frames.
        LS::PutSample(&file, t, frame.data());
    }
    return file;
}

// The value depends on both frame and position and is not linear in time, so a shifted slice or a
// wrong delta shows up in a comparison.
float Wavy(int t, int j)
{
    return static_cast<float>(std::sin(0.7 * t + j) * (j + 1) + 0.1 * t);
}

// The stride comes from the file's current frame size, so the same call still finds its value
// after a coercion has narrowed the frames. With 36 bytes a frame, value 3 of frame 2 is float 2 *
// 9 + 3 = 21. Nothing is range checked, and the data must be floats.
float At(LS::DataFile const& file, int t, int j)
{
    return file.Floats()[static_cast<std::size_t>(t) * (file.sampSize / 4) + std::size_t(j)];
}

TEST(LipSyncSpeechData, KindNamesReadAndWrite)
{
    LipSyncRun run;
    char buf[LS::kMaxKindName];
    // A kind is one number made of a base kind and qualifier flags: 70 is MFCC_E, and the further
    // 768 in 838 stands for _D and _A together.
    EXPECT_EQ(LS::Str2SampKind("MFCC_E_D_A"), 838);
    EXPECT_STREQ(LS::SampKind2Str(838, buf), "MFCC_E_D_A");
    EXPECT_STREQ(LS::SampKind2Str(70, buf), "MFCC_E");
    // LPDELCEP is a second name for cepstra with deltas; it reads as the same number and is
    // written back in the long form.
    EXPECT_EQ(LS::Str2SampKind("LPDELCEP_E"), LS::Str2SampKind("LPCEPSTRA_E_D"));
    EXPECT_STREQ(LS::SampKind2Str(LS::Str2SampKind("LPDELCEP_E"), buf), "LPCEPSTRA_E_D");
    // The flags carry no order, so the qualifiers are written in a fixed one, with _N last.
    EXPECT_STREQ(LS::SampKind2Str(LS::MFCC | LS::kHasEnergy | LS::kHasNullE | LS::kHasDelta, buf), "MFCC_E_D_N");
    // Qualifiers after ANON are dropped.
    EXPECT_EQ(LS::Str2SampKind("ANON_E"), LS::ANON);
    // The argument has no influence: FBANK is asked for and the number of MFCC_E_D_A comes back.
    EXPECT_EQ(LS::GetSampKind("FBANK"), 838) << "the coercion target is fixed";
    ExpectRecogniserError([] { LS::Str2SampKind("MFCC_X"); }, 18, "Str2SampKind: unknown sampkind qualifier");
    ExpectRecogniserError([] { LS::Str2SampKind("???"); }, 1, "Str2SampKind: Unknown Sample Kind ???");
    // A format name such as this one yields ALIEN, whereas an unknown kind name is an error.
    EXPECT_EQ(LS::Str2Format("WAV"), LS::ALIEN);
    EXPECT_EQ(LS::Str2Format("HMM"), LS::HMM);
    EXPECT_STREQ(LS::Format2Str(LS::SUNAU8, buf), "SUNAU8");
}

TEST(LipSyncSpeechData, BlockGrowsInStepsOrToTheBytesNeeded)
{
    LipSyncRun run;
    LS::DataFile file = MakeFile(kLipSyncMfccE, 277, 9, Wavy);
    // 277 frames of 36 bytes take 9972 bytes and still fit the first block. One more needs 10008,
    // so the block grows to 20000.
    EXPECT_EQ(file.dataSize, 10000);
    float const frame[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    LS::PutSample(&file, 277, frame);
    EXPECT_EQ(file.dataSize, 20000);
    EXPECT_EQ(file.nSamples, 278);
    EXPECT_EQ(At(file, 100, 3), Wavy(100, 3)) << "growing keeps the frames";

    LS::DataFile sparse;
    LS::SpCreate(100000, 36, kLipSyncMfccE, &sparse);
    LS::PutSample(&sparse, 1000, frame);
    // Storing frame 1000 needs 1001 * 36 bytes, more than one step would add, so the block gets
    // just that size. The frame count becomes the index plus one.
    EXPECT_EQ(sparse.dataSize, 36036);
    EXPECT_EQ(sparse.nSamples, 1001);
    EXPECT_EQ(At(sparse, 500, 0), 0.0f) << "frames never stored are zero";
    float out[9] = {};
    LS::GetSample(&sparse, 1000, out);
    EXPECT_EQ(out[8], 9.0f);
    // Valid indexes end at nSamples - 1, which is 1000 here.
    ExpectRecogniserError([&] { LS::GetSample(&sparse, 1001, out); }, 999, "GetSample");
}

TEST(LipSyncSpeechData, OpeningAddsDeltasAndAccelerations)
{
    LipSyncRun run;
    int const frames = 12;
    LS::DataFile file = MakeFile(kLipSyncMfccE, frames, 9, Wavy);
    // No SetCoerceKind call comes before this, so the target is MFCC_E_D_A, and both deltas and
    // accelerations are appended to the static values.
    LS::SpOp(&file);
    ASSERT_EQ(file.sampKind, kLipSyncMfccEDA);
    // 27 floats: statics at 0 to 8, deltas at 9 to 17, accelerations at 18 to 26.
    ASSERT_EQ(file.sampSize, 108);
    ASSERT_EQ(file.nSamples, frames);
    // The expected regression over two frames on either side. The first two and last two frames
    // lack neighbours, so they use a plain difference to the next or previous frame.
    auto const delta = [&](int t, int j) { // of static value j
        if (t < 2)
            return Wavy(t + 1, j) - Wavy(t, j);
        if (t >= frames - 2)
            return Wavy(t, j) - Wavy(t - 1, j);
        // The divisor is 2 * (1 * 1 + 2 * 2) = 10, the sum of the squared offsets on both sides.
        return (1 * (Wavy(t + 1, j) - Wavy(t - 1, j)) + 2.0f * (Wavy(t + 2, j) - Wavy(t - 2, j))) / 10.0f;
    };
    for (int t = 0; t < frames; ++t) {
        for (int j = 0; j < 9; ++j) {
            // Exact equality is right here, since the static values are copied and not computed.
            EXPECT_EQ(At(file, t, j), Wavy(t, j)) << t << " " << j;
            EXPECT_FLOAT_EQ(At(file, t, 9 + j), delta(t, j)) << t << " " << j;
        }
    }
    // Accelerations are the deltas of the deltas: the first frame's is a forward difference.
    EXPECT_FLOAT_EQ(At(file, 0, 18), delta(1, 0) - delta(0, 0));
    // Value 26 is the acceleration of static value 8, and at the last frame it is a backward
    // difference.
    EXPECT_FLOAT_EQ(At(file, frames - 1, 26), delta(frames - 1, 8) - delta(frames - 2, 8));
}

TEST(LipSyncSpeechData, CoercionDeletesConvertsAndRefuses)
{
    LipSyncRun run;
    // MFCC_E_D_A to MFCC_E: the accelerations and deltas go, 18 values a frame.
    LS::DataFile full = MakeFile(kLipSyncMfccEDA, 5, 27, Wavy);
    LS::SetCoerceKind(kLipSyncMfccE);
    LS::ConvertHMMData(&full);
    EXPECT_EQ(full.sampKind, kLipSyncMfccE);
    EXPECT_EQ(full.sampSize, 36);
    // The frames are packed closer after the deletion: frame 4 now starts at float 36 instead of
    // 108.
    EXPECT_EQ(At(full, 4, 8), Wavy(4, 8));

    // MFCC_E_D_A to MFCC: the energies go too.
    LS::DataFile plain = MakeFile(kLipSyncMfccEDA, 5, 27, Wavy);
    LS::SetCoerceKind(LS::MFCC);
    LS::ConvertHMMData(&plain);
    // Eight values are left, since the energy was the ninth static value. A frame that was not
    // moved to the new stride would fail the two checks below.
    EXPECT_EQ(plain.sampSize, 32);
    EXPECT_EQ(At(plain, 3, 7), Wavy(3, 7));
    EXPECT_EQ(At(plain, 4, 0), Wavy(4, 0));

    // FBANK of 24 channels to MFCC: 24 cepstra.
    LS::DataFile fbank = MakeFile(LS::FBANK, 3, 24, [](int t, int j) { return float(t + j % 5); });
    // The MFCC target set for the previous file still applies.
    LS::ConvertHMMData(&fbank);
    EXPECT_EQ(fbank.sampKind, LS::MFCC);
    ASSERT_EQ(fbank.sampSize, 96);
    for (int i = 1; i <= 24; ++i) {
        // The cosine transform written out: channel j of frame 2 holds 2 + (j - 1) % 5, and the
        // sum is scaled by the root of 2/24. For i = 24 the cosine is zero at every channel, so
        // the last cepstrum must vanish.
        double expected = 0;
        for (int j = 1; j <= 24; ++j)
            expected += (2 + (j - 1) % 5) * std::cos(i * M_PI / 24 * (j - 0.5));
        expected *= std::sqrt(2.0 / 24);
        EXPECT_NEAR(At(fbank, 2, i - 1), expected, 1e-4) << i;
    }

    // MELSPEC to FBANK: logs, no value below 0.
    LS::DataFile melspec = MakeFile(LS::MELSPEC, 2, 3, [](int, int j) { return j == 0 ? 0.5f : std::exp(float(j)); });
    LS::SetCoerceKind(LS::FBANK);
    LS::ConvertHMMData(&melspec);
    EXPECT_EQ(melspec.sampKind, LS::FBANK);
    // The logarithm of 0.5 is about -0.69 and is raised to 0, while value 2 is exp(2) and comes
    // back as 2.
    EXPECT_EQ(At(melspec, 1, 0), 0.0f);
    EXPECT_FLOAT_EQ(At(melspec, 1, 2), 2.0f);

    // LPC_E to LPCEPSTRA_E keeps the energy in place.
    LS::DataFile lpc = MakeFile(LS::LPC | LS::kHasEnergy, 2, 2, [](int, int j) { return j == 0 ? -0.5f : 7.0f; });
    LS::SetCoerceKind(LS::LPCEPSTRA | LS::kHasEnergy);
    LS::ConvertHMMData(&lpc);
    // With a single predictor coefficient the cepstrum is its negation, so -0.5 turns into 0.5.
    // The 7 behind it is energy and must not enter the recursion.
    EXPECT_FLOAT_EQ(At(lpc, 1, 0), 0.5f);
    EXPECT_EQ(At(lpc, 1, 1), 7.0f);

    struct Refusal
    {
        short from;
        int values;
        short to;
        int status;
        char const* message;
    };
    // Status 18 marks qualifiers or frame sizes that do not fit, status 20 a change of base kind
    // that cannot be made. In the last row 25 values cannot be split into equal statics, deltas
    // and accelerations.
    Refusal const refusals[] = {
        {LS::FBANK, 24, kLipSyncMfccEDA, 18, "ConvertHMMData: Cannot create energy data"},
        {kLipSyncMfccE, 9, LS::LPC | LS::kHasEnergy, 20, "XformParms: Auto Transform from MFCC to LPC not possible"},
        {kLipSyncMfccE, 9, LS::MFCC | LS::kHasEnergy | LS::kHasAccs, 18,
         "ConvertHMMData: Accs _A only possible when _D set"},
        {kLipSyncMfccE, 9, LS::MFCC | LS::kHasNullE | LS::kHasDelta, 18, "Null E only possible when _E_D set"},
        {LS::LPC | LS::kHasEnergy | LS::kHasDelta | LS::kHasNullE, 3,
         LS::LPREFC | LS::kHasEnergy | LS::kHasDelta | LS::kHasNullE, 20,
         "XformParms: Auto Transform with _N not implemented"},
        {kLipSyncMfccEDA, 25, kLipSyncMfccE, 18, "100 bytes per frame do not fit the kind MFCC_E_D_A"},
    };
    for (Refusal const& r : refusals) {
        SCOPED_TRACE(r.message);
        LS::DataFile file = MakeFile(r.from, 4, r.values, Wavy);
        // An impossible target is accepted here; the refusal comes when data is converted, so this
        // call stands outside the expected error.
        LS::SetCoerceKind(r.to);
        ExpectRecogniserError([&] { LS::ConvertHMMData(&file); }, r.status, r.message);
    }
}

TEST(LipSyncSpeechData, ReflectionCoefficientsInSixteenBitsWidenToFloats)
{
    LipSyncRun run;
    LS::DataFile file;
    LS::SpCreate(100000, 4, LS::IREFC, &file);
    // The largest 16-bit value stands for 1.0, so the divisor is 32767 and -16384 gives slightly
    // more than half in size.
    short const frame[2] = {32767, -16384};
    LS::PutSample(&file, 0, frame);
    LS::SetCoerceKind(LS::LPREFC);
    LS::ConvertHMMData(&file);
    EXPECT_EQ(file.sampKind, LS::LPREFC);
    // Two 16-bit values took 4 bytes; as floats they take 8.
    EXPECT_EQ(file.sampSize, 8);
    EXPECT_FLOAT_EQ(At(file, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(At(file, 0, 1), -16384.0f / 32767);
}

TEST(LipSyncSpeechData, StreamsTakeTheirSlicesWithTheEnergiesLast)
{
    LipSyncRun run;
    LS::Vector frame(27);
    for (int i = 1; i <= 27; ++i)
        frame[i] = float(i); // c1-c8 = 1-8, E = 9, deltas 10-18, accelerations 19-27
    // The first element is the number of streams and the rest are their widths, here 8 + 8 + 8 + 3
    // = 27.
    short const four[] = {4, 8, 8, 8, 3};
    LS::Streams streams;
    LS::MakeStreams(&streams, four);
    LS::Vec2Streams(frame, streams, kLipSyncMfccEDA);
    EXPECT_EQ(frame[9], 9.0f) << "the copy is split, not the frame";
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(streams[1][i], float(i));
        EXPECT_EQ(streams[2][i], float(9 + i));
        EXPECT_EQ(streams[3][i], float(18 + i));
    }
    // The energies sit at 9, 18 and 27 in the frame. They are taken out of their blocks and
    // gathered in the last stream, which is why streams 2 and 3 start at 10 and 19.
    EXPECT_EQ(streams[4][1], 9.0f);
    EXPECT_EQ(streams[4][2], 18.0f);
    EXPECT_EQ(streams[4][3], 27.0f);

    short const one[] = {1, 27};
    LS::Streams single;
    LS::MakeStreams(&single, one);
    LS::V2Streams(frame, single, kLipSyncMfccEDA);
    // With one stream nothing is regrouped, and the energy stays at position 9.
    for (int i = 1; i <= 27; ++i)
        EXPECT_EQ(single[1][i], float(i));

    LS::Vector withDeltas(18);
    for (int i = 1; i <= 18; ++i)
        withDeltas[i] = float(i);
    short const three[] = {3, 8, 8, 2};
    LS::Streams threeStreams;
    LS::MakeStreams(&threeStreams, three);
    LS::V2Streams(withDeltas, threeStreams, LS::MFCC | LS::kHasEnergy | LS::kHasDelta);
    // Stream 2 starts at 10 because the energy at 9 has moved to stream 3, together with its delta
    // at 18.
    EXPECT_EQ(threeStreams[2][1], 10.0f);
    EXPECT_EQ(threeStreams[3][1], 9.0f);
    EXPECT_EQ(threeStreams[3][2], 18.0f);

    LS::Vector shortFrame(26);
    ExpectRecogniserError([&] { LS::V2Streams(shortFrame, streams, kLipSyncMfccEDA); }, 999,
                          "Vec2Streams: vec size=26, total stream size=27");
    short const five[] = {5, 1, 1, 1, 1, 1};
    LS::Streams tooMany;
    ExpectRecogniserError([&] { LS::MakeStreams(&tooMany, five); }, 1000,
                          "MakeStreams: 5 streams requested (Max is 4)");
}

TEST(LipSyncSpeechData, GetStreamsSplitsAStoredFrame)
{
    LipSyncRun run;
    LS::DataFile file = MakeFile(kLipSyncMfccEDA, 3, 27, [](int t, int j) { return float(100 * t + j); });
    short const widths[] = {4, 8, 8, 8, 3};
    LS::Streams streams;
    LS::MakeStreams(&streams, widths);
    // The frame index counts from 0, so this is the frame holding 200 to 226, while streams and
    // their values count from 1.
    LS::GetStreams(&file, 2, streams);
    EXPECT_EQ(streams[1][1], 200.0f);
    EXPECT_EQ(streams[4][1], 208.0f);
    EXPECT_EQ(streams[4][3], 226.0f);
}

// Gives each file test its own empty folder and a recogniser run. The run is declared after the
// folder and so is destroyed first, while the files still exist.
class LipSyncSpeechFiles : public ::testing::Test
{
protected:
    std::string Path(char const* name) const { return m_folder.filePath(name).toStdString(); }

    // The file is closed when the function returns, so the bytes are complete before a test opens
    // it. A failed assertion here leaves this helper but not the calling test.
    void WriteBytes(char const* name, std::vector<unsigned char> const& bytes) const
    {
        QFile file(QString::fromStdString(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<char const*>(bytes.data()), qint64(bytes.size()));
    }

    std::vector<unsigned char> ReadBytes(char const* name) const
    {
        QFile file(QString::fromStdString(Path(name)));
        // An ASSERT needs a function returning void, so a failure to open is reported here and the
        // function goes on.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray const bytes = file.readAll();
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    QTemporaryDir m_folder;
    LipSyncRun m_run;
};

TEST_F(LipSyncSpeechFiles, SavedFramesOpenAsTheyWere)
{
    LS::DataFile file = MakeFile(kLipSyncMfccEDA, 40, 27, Wavy);
    LS::SpSave(Path("full.htk").c_str(), &file);
    std::vector<unsigned char> const bytes = ReadBytes("full.htk");
    // The header takes 12 bytes: frame count and period in four each, frame size and kind in two
    // each.
    ASSERT_EQ(bytes.size(), 12u + 40 * 108);
    std::int32_t frames = 0;
    std::memcpy(&frames, bytes.data(), 4);
    EXPECT_EQ(frames, 40);
    LS::DataFile back;
    LS::SpOpen(Path("full.htk").c_str(), &back);
    EXPECT_EQ(back.nSamples, 40);
    EXPECT_EQ(back.sampPeriod, 100000);
    EXPECT_EQ(back.sampKind, kLipSyncMfccEDA);
    EXPECT_EQ(back.hdrSize, 12);
    ASSERT_EQ(back.sampSize, 108);
    // The saved kind equals the coercion target, so nothing is converted and the data must match
    // bit for bit.
    EXPECT_EQ(std::memcmp(back.data, file.data, 40 * 108), 0);

    // A file of static frames opens coerced.
    LS::DataFile statics = MakeFile(kLipSyncMfccE, 10, 9, Wavy);
    LS::SpSave(Path("static.htk").c_str(), &statics);
    LS::DataFile coerced;
    LS::SpOpen(Path("static.htk").c_str(), &coerced);
    EXPECT_EQ(coerced.sampKind, kLipSyncMfccEDA);
    EXPECT_EQ(At(coerced, 9, 8), Wavy(9, 8));
}

TEST_F(LipSyncSpeechFiles, DataOfTheOtherByteOrder)
{
    LS::DataFile file = MakeFile(kLipSyncMfccE, 4, 9, Wavy);
    LS::SpSave(Path("native.htk").c_str(), &file);
    std::vector<unsigned char> swapped = ReadBytes("native.htk");
    // Each header field is reversed on its own. The floats stay as they are, because the refusal
    // already comes from the header.
    std::reverse(swapped.begin(), swapped.begin() + 4);
    std::reverse(swapped.begin() + 4, swapped.begin() + 8);
    std::reverse(swapped.begin() + 8, swapped.begin() + 10);
    std::reverse(swapped.begin() + 10, swapped.begin() + 12);
    WriteBytes("swapped.htk", swapped);
    LS::DataFile back;
    ExpectRecogniserError([&] { LS::SpOpen(Path("swapped.htk").c_str(), &back); }, 19,
                          "GetHMMHeaderInfo: Cannot byte swap vector data file");

    // A big-endian waveform is read and swapped.
    std::vector<unsigned char> wave = {0, 0, 0, 2, 0, 0, 4, 0xE2, 0, 2, 0, 0, 0x12, 0x34, 0xFF, 0xFE};
    WriteBytes("wave.htk", wave);
    LS::DataFile waveform;
    LS::SpOpen(Path("wave.htk").c_str(), &waveform);
    EXPECT_EQ(waveform.nSamples, 2);
    EXPECT_EQ(waveform.sampPeriod, 1250);
    EXPECT_EQ(static_cast<short*>(waveform.data)[0], 0x1234);
    EXPECT_EQ(static_cast<short*>(waveform.data)[1], -2);
    // These expectations hold on a little-endian machine, the only kind on which the test passes.
    EXPECT_TRUE(LS::VAXOrder());
    EXPECT_TRUE(LS::MustSwap(1));
    EXPECT_FALSE(LS::MustSwap(0));
    EXPECT_FALSE(LS::MustSwap(2));
}

TEST_F(LipSyncSpeechFiles, TruncatedAndCorruptedFilesAreRefused)
{
    LS::DataFile file = MakeFile(kLipSyncMfccE, 6, 9, Wavy);
    LS::SpSave(Path("good.htk").c_str(), &file);
    std::vector<unsigned char> const good = ReadBytes("good.htk");
    struct Case
    {
        char const* name;
        std::vector<unsigned char> bytes;
        int status;
        char const* message;
    };
    // Works on a copy, so each case differs from the good file in its own way only.
    auto const with = [&good](std::size_t at, unsigned char value) {
        std::vector<unsigned char> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Offsets 0, 4, 8 and 10 are the low bytes of frame count, period, frame size and kind.
    // Writing 3 at offset 0 turns 6 frames into 3: the file then holds more data than it declares,
    // so it passes the size check and fails in the regression. The period needs all four bytes
    // cleared to become zero.
    std::vector<Case> const cases = {
        {"empty", {}, 19, "GetHMMHeaderInfo: Cannot read HMM format header"},
        {"header cut", std::vector<unsigned char>(good.begin(), good.begin() + 7), 19, "Cannot read HMM format"},
        {"frames cut", std::vector<unsigned char>(good.begin(), good.end() - 1), 21, "LoadData: File too small"},
        {"zero period",
         [&] {
             std::vector<unsigned char> bytes = with(4, 0);
             bytes[5] = bytes[6] = bytes[7] = 0;
             return bytes;
         }(),
         19, "Bad Numbers in HMM format header"},
        {"unknown kind", with(10, 9), 19, "Bad Numbers in HMM format header"},
        {"frames of 10 bytes", with(8, 10), 18, "10 bytes per frame do not fit the kind MFCC_E"},
        {"too few frames for the regression", with(0, 3), 24, "DoRegression: 3 frames are too few"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("bad.htk", c.bytes);
        LS::DataFile back;
        ExpectRecogniserError([&] { LS::SpOpen(Path("bad.htk").c_str(), &back); }, c.status, c.message);
    }
    LS::DataFile missing;
    ExpectRecogniserError([&] { LS::SpOpen(Path("none.htk").c_str(), &missing); }, 3, "SpOpen: Cannot open data file");
    // This comes last because the format stays set for later opens. The file is a good one, so the
    // format alone causes the refusal.
    LS::SetFormat(LS::NIST);
    ExpectRecogniserError([&] { LS::SpOpen(Path("good.htk").c_str(), &missing); }, 999,
                          "SpOpen: Format NIST not supported");
}

TEST(LipSyncSpeechData, OpeningChecksTheDescription)
{
    LipSyncRun run;
    LS::DataFile file = MakeFile(kLipSyncMfccE, 5, 9, Wavy);
    file.sampPeriod = 0;
    ExpectRecogniserError([&] { LS::SpOp(&file); }, 19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    // The period is restored so that the next refusal is due to the frame count alone: 1000 frames
    // would need 36000 bytes.
    file.sampPeriod = 100000;
    file.nSamples = 1000; // more frames than the block holds
    ExpectRecogniserError([&] { LS::SpOp(&file); }, 19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    LS::DataFile waveform = MakeFile(LS::WAVEFORM, 3, 1, Wavy);
    // The kind decides here: only waveform data may be swapped.
    ExpectRecogniserError([&] { LS::ByteSwap(&file); }, 999, "Attempt to swap non-waveform data");
    LS::SpOp(&waveform);
    // Three frames of 4 bytes, since MakeFile stores floats whatever the kind.
    EXPECT_EQ(waveform.dataSize, 12) << "a waveform keeps its size";
}

} // namespace LS_SpeechIOTest
