// Detection against speech whose phoneme timings are known: held-out sentences that espeak-ng speaks at test time in
// the voices the mouth models were trained on. Agreement is the share of 24 fps frames whose code equals the majority
// of the frame's 10 ms labels.
#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/files/PL_FileSpec.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace LipSyncAccuracyTest {

#ifdef QD_ESPEAK_EVENTS

constexpr double kFps = 24.0;
constexpr char const* kClasses = "ABCDEFGX";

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
    for (int t = 0; t * 0.010 + 0.0125 < utterance.seconds; ++t) {
        double const centre = t * 0.010 + 0.0125;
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

// The majority label of the 10 ms frames whose centres fall in animation frame f.
char FrameLabel(Utterance const& utterance, int f)
{
    std::map<char, int> votes;
    for (std::size_t t = 0; t < utterance.labels.size(); ++t) {
        double const centre = double(t) * 0.010 + 0.0125;
        if (centre >= f / kFps && centre < (f + 1) / kFps)
            ++votes[utterance.labels[t]];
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
    std::array<std::array<int, 8>, 8> confusion{};
    int agree = 0, alwaysB = 0, frames = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string const voice = std::string(voices[i % 5]) + variants[(i / 5) % 7];
        int const* const rate = rates[i % 3];
        std::string const wav = scratch.filePath(QString("u%1.wav").arg(i)).toStdString();
        Utterance const utterance = Speak(voice, rate[0], rate[1], texts[i], wav, mouths);
        std::vector<int> const codes = Detect(wav, utterance.seconds);
        int const count = static_cast<int>(utterance.seconds * kFps) - 1;
        ASSERT_GE(static_cast<int>(codes.size()), count) << voice;
        for (int f = 0; f < count; ++f) {
            char const truth = FrameLabel(utterance, f);
            char const found = kClasses[codes[std::size_t(f)] - 1];
            ++confusion[std::size_t(ClassIndex(truth))][std::size_t(ClassIndex(found))];
            agree += truth == found;
            alwaysB += truth == 'B';
            ++frames;
        }
    }
    double const agreement = double(agree) / frames;
    double const baseline = double(alwaysB) / frames;
    std::printf(
        "lip-sync agreement %.3f over %d frames (always B %.3f)\n  truth \\ found  A     B     C     D     E     F"
        "     G     X\n",
        agreement, frames, baseline);
    for (int t = 0; t < 8; ++t) {
        std::printf("  %c            ", kClasses[t]);
        for (int f = 0; f < 8; ++f)
            std::printf("%5d ", confusion[std::size_t(t)][std::size_t(f)]);
        std::printf("\n");
    }
    // The committed models agree on 0.74 of these frames; the floor guards against regressions of the models, the
    // front end and the decoder, and detection must stay well above always answering the commonest class.
    EXPECT_GE(agreement, 0.70);
    EXPECT_GE(agreement, baseline + 0.15);
}

#endif

} // namespace LipSyncAccuracyTest
