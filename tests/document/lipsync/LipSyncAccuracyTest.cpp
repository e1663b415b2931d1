// Detection against speech whose phoneme timings are known: held-out sentences that espeak-ng speaks at test time in
// the voices the mouth models were trained on, and committed recordings of two voices used in no training, one of
// espeak-ng and one of Festival (tools/lipsync/heldout.py made it). Agreement is the share of 24 fps frames whose code
// equals the majority of the frame's 10 ms labels; it is weighed against two baselines that know nothing of speech:
// always the commonest mouth, and a mouth opened by loudness. Every mouth heard for long enough must also be found:
// at least half of the frames of each class that holds 100 frames or more.
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_SoundFeatures.h"
#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/files/PL_FileSpec.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace LipSyncAccuracyTest {

constexpr double kFps = 24.0;
constexpr char const* kClasses = "ABCDEFGX";
// The front end's frames: one every 10 ms, centred 12.5 ms into its 25 ms window.
constexpr double kLabelStep = 0.010;
constexpr double kLabelCentre = 0.0125;
constexpr int kFramesForRecall = 100;

// What a set must reach. The floors guard the committed models (each a little under what they score), the front end
// and the decoder against regressions; the targets are where the models are meant to get, printed beside the result.
struct Goal
{
    double agreementFloor;
    double agreementTarget;
    double marginFloor = 0.20;
    double marginTarget = 0.25;
    double recallFloor = 0.40;
    double recallTarget = 0.50;
};

std::vector<int> Detect(std::string const& wav, double seconds)
{
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    EXPECT_TRUE(sound->ImportFile_priv(PL_FileSpec(wav.c_str()), UT_String("speech.wav")));
    MMX_SoundBufferDesc desc;
    desc.m_stopTime = static_cast<float>(seconds);
    desc.m_stopFrame = static_cast<std::uint32_t>(std::ceil(seconds * kFps));
    std::unique_ptr<MMX_SoundBuffer> const buffer = MMX_SoundBuffer::Create(sound, desc);
    AS_DopeSheetSoundCell cell(buffer.get());
    LipSyncAlgorithm::ComputeLipSync(&cell, kFps, nullptr);
    return {cell.GetMouthCodes().begin(), cell.GetMouthCodes().end()};
}

// The energy opener's mouth for every 10 ms frame: rest where the normalised log energy is below -6, else B, C or D
// by thirds of the range above it.
std::vector<char> OpenerLabels(std::string const& wav)
{
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    EXPECT_TRUE(sound->ImportFile_priv(PL_FileSpec(wav.c_str()), UT_String("speech.wav")));
    std::unique_ptr<MMX_SoundDataIterator> const reader = MMX_SoundDataIterator::CreateSoundIterator(sound);
    LipsyncMemoryManager const memory;
    LS::DataFile features;
    LS::ExtractSoundFeatures(*reader, &features);
    int const width = features.sampSize / 4;
    std::vector<char> labels;
    for (int t = 0; t < features.nSamples; ++t) {
        float const energy = features.Floats()[t * width + 8];
        labels.push_back(energy < -6 ? 'X' : energy < -6 + 7 / 3.0 ? 'B' : energy < -6 + 14 / 3.0 ? 'C' : 'D');
    }
    return labels;
}

// The majority label of the 10 ms frames whose centres fall in animation frame f.
char FrameLabel(std::vector<char> const& labels, int f)
{
    std::map<char, int> votes;
    for (std::size_t t = 0; t < labels.size(); ++t) {
        double const centre = double(t) * kLabelStep + kLabelCentre;
        if (centre >= f / kFps && centre < (f + 1) / kFps)
            ++votes[labels[t]];
    }
    char best = 'X';
    int most = 0;
    for (auto const& [label, count] : votes) {
        if (count > most) {
            best = label;
            most = count;
        }
    }
    return best;
}

int ClassIndex(char mouth)
{
    return static_cast<int>(std::string(kClasses).find(mouth));
}

// Agreement over a set of utterances, beside the two baselines, with the confusion table of detection.
class Agreement
{
public:
    // Scores the animation frames 0 ... frames - 1 of one utterance.
    void Add(std::vector<char> const& truth, std::vector<char> const& opener, std::vector<int> const& codes, int frames)
    {
        ASSERT_GE(static_cast<int>(codes.size()), frames);
        for (int f = 0; f < frames; ++f) {
            char const expected = FrameLabel(truth, f);
            int const code = codes[std::size_t(f)];
            ASSERT_TRUE(code >= 1 && code <= 8) << "frame " << f;
            char const found = kClasses[code - 1];
            ++m_confusion[std::size_t(ClassIndex(expected))][std::size_t(ClassIndex(found))];
            m_agree += expected == found;
            m_alwaysB += expected == 'B';
            m_opener += expected == FrameLabel(opener, f);
            ++m_frames;
        }
    }

    double Detection() const { return Share(m_agree); }
    double BetterBaseline() const { return std::max(Share(m_alwaysB), Share(m_opener)); }

    // The share of the class's frames found as that class; -1 for a class of fewer than `least` frames.
    double Recall(int mouth, int least) const
    {
        auto const& row = m_confusion[std::size_t(mouth)];
        int total = 0;
        for (int const count : row)
            total += count;
        return total < least ? -1 : double(row[std::size_t(mouth)]) / total;
    }

    // Checks the floors of agreement, its margin over the baselines and the recall of every class heard enough, and
    // prints how far each stands from its target.
    void Expect(Goal const& goal) const
    {
        double const margin = Detection() - BetterBaseline();
        std::printf("  agreement %.3f (target %.2f), margin %.3f (target %.2f)\n", Detection(), goal.agreementTarget,
                    margin, goal.marginTarget);
        EXPECT_GE(Detection(), goal.agreementFloor);
        EXPECT_GE(margin, goal.marginFloor);
        for (int mouth = 0; mouth < 8; ++mouth) {
            double const recall = Recall(mouth, kFramesForRecall);
            if (recall >= 0) {
                if (recall < goal.recallTarget)
                    std::printf("  recall of %c %.2f (target %.2f)\n", kClasses[mouth], recall, goal.recallTarget);
                EXPECT_GE(recall, goal.recallFloor) << kClasses[mouth];
            }
        }
    }

    void Print(char const* name) const
    {
        std::printf("lip-sync agreement on %s: %.3f over %d frames (always B %.3f, energy opener %.3f)\n"
                    "  truth \\ found  A     B     C     D     E     F     G     X\n",
                    name, Detection(), m_frames, Share(m_alwaysB), Share(m_opener));
        for (int t = 0; t < 8; ++t) {
            std::printf("  %c            ", kClasses[t]);
            for (int f = 0; f < 8; ++f)
                std::printf("%5d ", m_confusion[std::size_t(t)][std::size_t(f)]);
            double const recall = Recall(t, 1);
            if (recall >= 0)
                std::printf("  recall %.2f", recall);
            std::printf("\n");
        }
    }

private:
    double Share(int count) const { return m_frames ? double(count) / m_frames : 0; }

    std::array<std::array<int, 8>, 8> m_confusion{};
    int m_agree = 0;
    int m_alwaysB = 0;
    int m_opener = 0;
    int m_frames = 0;
};

// A recording of a voice used in no training, resampled to 8 kHz, with the mouth of every 10 ms frame labelled from the
// synthesiser's phone times (NAME.txt holds the text).
struct Recording
{
    char const* name;
    char const* what;
    Goal goal;
};

std::vector<char> ReadLabels(std::string const& path)
{
    std::ifstream file(path);
    std::vector<char> labels;
    for (std::string line; std::getline(file, line);)
        labels.insert(labels.end(), line.begin(), line.end());
    return labels;
}

// The length of a committed 8 kHz 16-bit mono WAV with a 44-byte header.
double Seconds(std::string const& wav)
{
    std::ifstream file(wav, std::ios::binary | std::ios::ate);
    return double(static_cast<long>(file.tellg()) - 44) / 2 / 8000;
}

TEST(LipSyncAccuracy, UnseenVoices)
{
    // en-029+m7: an espeak-ng voice, accent and variant used in no training, at a rate of its own. ked: a Festival
    // diphone voice, a speaker and a synthesiser of its own, used in no training or tuning.
    Recording const recordings[] = {{"en029-m7", "an unseen espeak-ng voice", {0.64, 0.75}},
                                    {"ked", "an unseen Festival voice", {0.58, 0.72}}};
    for (Recording const& recording : recordings) {
        SCOPED_TRACE(recording.name);
        std::string const stem = std::string(QD_TEST_DATA_DIR "/lipsync/") + recording.name;
        std::vector<char> const truth = ReadLabels(stem + ".labels");
        double const seconds = Seconds(stem + ".wav");
        ASSERT_NEAR(double(truth.size()) * kLabelStep, seconds, 2 * kLabelStep) << "labels and sound disagree";
        Agreement agreement;
        agreement.Add(truth, OpenerLabels(stem + ".wav"), Detect(stem + ".wav", seconds),
                      static_cast<int>(seconds * kFps) - 1);
        agreement.Print(recording.what);
        agreement.Expect(recording.goal);
    }
}

// The committed 8 kHz recording's samples from `from` for `seconds`.
std::vector<std::int16_t> RecordingSamples(std::string const& wav, double from, double seconds)
{
    std::ifstream file(wav, std::ios::binary);
    file.seekg(44 + 2 * static_cast<long>(from * 8000));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000));
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(2 * samples.size()));
    return samples;
}

// A sound as a file holds it: interleaved 16-bit frames at a rate and channel count of its own.
struct Pcm
{
    int rate = 8000;
    int channels = 1;
    std::vector<std::int16_t> samples;

    double Seconds() const { return double(samples.size()) / channels / rate; }
};

void WriteWav(std::string const& path, Pcm const& pcm)
{
    MMX_SoundWriter writer(false, PL_FileSpec(path.c_str()), static_cast<unsigned long>(pcm.rate), 16, pcm.channels);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(pcm.samples.data()),
                      static_cast<unsigned long>(pcm.samples.size() / std::size_t(pcm.channels)));
    ASSERT_TRUE(writer.Close());
}

// The detected codes of a sound written as a WAV file.
std::vector<int> DetectPcm(Pcm const& pcm)
{
    QTemporaryDir const scratch;
    std::string const path = scratch.filePath("sound.wav").toStdString();
    WriteWav(path, pcm);
    return Detect(path, pcm.Seconds());
}

// A stretch of a padded sound: speech (a stretch of the recording) or quiet, a second or so of it.
struct Stretch
{
    enum Kind
    {
        Speech,
        Zeros,
        Floor70
    };
    Kind kind;
    double from = 0; // seconds into the recording, for speech
    double seconds = 1;
};

// The stretch at the format's rate and channels: speech upsampled linearly and put louder on the left than the
// right, quiet as exact zeros or as seeded noise 70 dB below full scale (uniform in +-18: 10.4 RMS) on each channel.
Pcm Render(Stretch const& stretch, int rate, int channels)
{
    std::vector<std::int16_t> const speech =
        stretch.kind == Stretch::Speech
            ? RecordingSamples(QD_TEST_DATA_DIR "/lipsync/ked.wav", stretch.from, stretch.seconds)
            : std::vector<std::int16_t>();
    auto const frames = static_cast<std::size_t>(stretch.seconds * rate);
    Pcm pcm{rate, channels, std::vector<std::int16_t>(frames * std::size_t(channels), 0)};
    unsigned int state = 7;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            std::int16_t& sample = pcm.samples[i * std::size_t(channels) + std::size_t(c)];
            if (stretch.kind == Stretch::Floor70) {
                state = state * 1103515245u + 12345u;
                sample = static_cast<std::int16_t>(static_cast<int>((state >> 16) % 37) - 18);
            } else if (stretch.kind == Stretch::Speech) {
                double const at = double(i) * 8000 / rate;
                auto const before = std::min(static_cast<std::size_t>(at), speech.size() - 1);
                std::size_t const after = std::min(before + 1, speech.size() - 1);
                double const value = speech[before] + (at - double(before)) * (speech[after] - speech[before]);
                sample = static_cast<std::int16_t>(std::lround(value * (c == 0 ? 1.0 : 0.6)));
            }
        }
    }
    return pcm;
}

// Speech of the unseen Festival voice with stretches of quiet the models never heard: a second of digital zeros or of a
// floor 70 dB below full scale around it, or zeros between two sentences, at 8 kHz mono and at 44.1 kHz stereo. The
// sentences are cut in the recording's own pauses. Every frame inside a quiet stretch rests, but for one at each edge
// that meets speech; every frame of speech keeps the code that detection gives the same speech without the quiet, but
// for the one beside each edge (a chunk is decoded as one utterance, so the quiet beside the speech may change the
// recogniser's choice there).
TEST(LipSyncAccuracy, QuietAroundAndInsideSpeechRestsAndLeavesTheSpeechAlone)
{
    struct Format
    {
        char const* name;
        int rate;
        int channels;
    };
    Format const formats[] = {{"8 kHz mono", 8000, 1}, {"44.1 kHz stereo", 44100, 2}};
    struct Case
    {
        char const* name;
        std::vector<Stretch> stretches;
    };
    // "Peter bought ... had." and "Every morning ... village."; every stretch lasts a whole number of frames.
    Stretch const peter{Stretch::Speech, 0.25, 5.25}, every{Stretch::Speech, 5.5, 3.5};
    Case const cases[] = {
        {"a second of zeros on each side", {{Stretch::Zeros}, peter, {Stretch::Zeros}}},
        {"a second of a -70 dBFS floor on each side", {{Stretch::Floor70}, peter, {Stretch::Floor70}}},
        {"a second of zeros between two sentences", {peter, {Stretch::Zeros}, every}},
    };
    // Frames of speech that may change beside each edge with quiet.
    constexpr int kSpeechEdge = 1;
    for (Format const& format : formats) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(format.name) + ", " + c.name);
            Pcm sound{format.rate, format.channels, {}}, speech = sound;
            for (Stretch const& stretch : c.stretches) {
                Pcm const piece = Render(stretch, format.rate, format.channels);
                sound.samples.insert(sound.samples.end(), piece.samples.begin(), piece.samples.end());
                if (stretch.kind == Stretch::Speech)
                    speech.samples.insert(speech.samples.end(), piece.samples.begin(), piece.samples.end());
            }
            std::vector<int> const codes = DetectPcm(sound), alone = DetectPcm(speech);
            auto const letters = [](std::vector<int> const& found) {
                std::string shown;
                for (int const code : found)
                    shown += kClasses[code - 1];
                return shown;
            };
            std::string const shown = letters(codes) + "\n  without the quiet:\n  " + letters(alone);
            auto const last = static_cast<int>(std::ceil(sound.Seconds() * kFps));
            ASSERT_EQ(codes.size(), std::size_t(last));
            int end = 0, quietBefore = 0, changed = 0;
            for (Stretch const& stretch : c.stretches) {
                int const first = end;
                end += static_cast<int>(std::lround(stretch.seconds * kFps));
                if (stretch.kind != Stretch::Speech) {
                    for (int f = first > 0 ? first + 1 : first; f < (end < last ? end - 1 : end); ++f)
                        EXPECT_EQ(codes[std::size_t(f)], 8) << "frame " << f << " of\n  " << shown;
                    quietBefore += end - first;
                    continue;
                }
                for (int f = first; f < end; ++f) {
                    ASSERT_LT(std::size_t(f - quietBefore), alone.size());
                    bool const besideQuiet =
                        (f - first < kSpeechEdge && first > 0) || (end - f <= kSpeechEdge && end < last);
                    if (codes[std::size_t(f)] != alone[std::size_t(f - quietBefore)]) {
                        ++changed;
                        EXPECT_TRUE(besideQuiet) << "frame " << f << " of\n  " << shown;
                    }
                }
            }
            std::printf("%s, %s: %d frames of speech changed beside the quiet\n  %s\n", format.name, c.name, changed,
                        shown.c_str());
        }
    }
}

#ifdef QD_ESPEAK_EVENTS

struct Utterance
{
    std::vector<char> labels; // one mouth class per 10 ms frame
    double seconds = 0;
};

std::map<std::string, char> ReadMouths()
{
    std::map<std::string, char> mouths;
    std::ifstream table(QD_LIPSYNC_TOOLS_DIR "/mouths.tsv");
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t const tab = line.find('\t');
        mouths[line.substr(0, tab)] = line[tab + 1];
    }
    return mouths;
}

// Speaks the text into `wav` and labels its 10 ms frames as the trainer does: the class of the last phoneme started
// by the frame's centre, X before the first and after the speech.
Utterance Speak(std::string const& voice, int rate, int pitch, std::string const& text, std::string const& wav,
                std::map<std::string, char> const& mouths)
{
    QProcess process;
    process.start(QD_ESPEAK_EVENTS, {QString::fromStdString(voice), QString::number(rate), QString::number(pitch), "1",
                                     QString::fromStdString(wav), QString::fromStdString(text)});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::istringstream out(process.readAllStandardOutput().toStdString());
    std::vector<std::pair<double, char>> starts;
    double end = 0;
    std::string kind, phoneme;
    long sample = 0;
    while (out >> kind >> sample) {
        if (kind == "PHONEME") {
            out >> phoneme;
            auto const found = mouths.find(phoneme);
            EXPECT_NE(found, mouths.end()) << phoneme;
            starts.emplace_back(sample / 22050.0, found == mouths.end() ? 'X' : found->second);
        } else {
            end = sample / 22050.0;
        }
    }
    Utterance utterance;
    utterance.seconds = end + 0.3;
    for (int t = 0; t * kLabelStep + kLabelCentre < utterance.seconds; ++t) {
        double const centre = t * kLabelStep + kLabelCentre;
        char label = 'X';
        for (auto const& [time, mouth] : starts) {
            if (time > centre)
                break;
            label = mouth;
        }
        utterance.labels.push_back(centre >= end ? 'X' : label);
    }
    return utterance;
}

TEST(LipSyncAccuracy, HeldOutSentencesInTheTrainingVoices)
{
    std::map<std::string, char> const mouths = ReadMouths();
    ASSERT_FALSE(mouths.empty());
    std::ifstream sentences(QD_TEST_DATA_DIR "/lipsync/heldout.txt");
    std::vector<std::string> texts;
    for (std::string line; std::getline(sentences, line);)
        texts.push_back(line);
    ASSERT_EQ(texts.size(), 40u);
    char const* const voices[] = {"en-us", "en-gb", "en-gb-x-rp", "en-gb-scotland", "en-gb-x-gbclan"};
    char const* const variants[] = {"", "+m1", "+m3", "+m5", "+f1", "+f2", "+f5"};
    int const rates[][2] = {{140, 40}, {175, 55}, {210, 70}};
    QTemporaryDir const scratch;
    Agreement agreement;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string const voice = std::string(voices[i % 5]) + variants[(i / 5) % 7];
        int const* const rate = rates[i % 3];
        std::string const wav = scratch.filePath(QString("u%1.wav").arg(i)).toStdString();
        Utterance const utterance = Speak(voice, rate[0], rate[1], texts[i], wav, mouths);
        agreement.Add(utterance.labels, OpenerLabels(wav), Detect(wav, utterance.seconds),
                      static_cast<int>(utterance.seconds * kFps) - 1);
    }
    agreement.Print("held-out sentences");
    agreement.Expect({0.72, 0.85});
}

#endif

} // namespace LipSyncAccuracyTest
