/*
 * Decodes artificial utterances with tiny acoustic models and checks the mouths and durations that
 * come out, and the errors that bad set-up data raises. A test puts the list, network, bigram and
 * model streams in a Table, DecoderRun loads them through LS::InitDecoder, Utterance writes
 * feature frames, and LS::MatchData turns those into mouths. MatchData is handed no decoder
 * object: it works from state that InitDecoder left in the library, so a DecoderRun has to be
 * alive around it.
 */
#include "../support/LipSyncModelStreams.h"
#include "LipSyncTestSupport.h"

#include "document/lipsync/CLipSyncProgressCallBack.h"
#include "document/lipsync/DataFile.h"
#include "document/lipsync/HMMList.h"
#include "document/lipsync/LS_Decoder.h"
#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/Matrix.h"
#include "document/lipsync/NameCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace LS_DecoderTest {

using Mouth = LipSincer::OneMouth_t;
using Table = LipSyncConfigAdaptor::StreamTable;

// A class model of the streams the front end gives (c1-c8 | their deltas | their accelerations | E, delta E,
// acceleration E): its cepstra at `level`, energy 1, everything else 0; the dynamic values are loosely held.
LipSyncModels::Model ClassModel(float level, float stay = 0.6f, int numStates = 5)
{
    std::vector<float> means(27, 0.0f);
    std::vector<float> variances(27, 100.0f);
    for (int i = 0; i < 8; ++i) {
        means[std::size_t(i)] = level;
        variances[std::size_t(i)] = 1.0f;
    }
    means[24] = 1.0f;
    variances[24] = 1.0f;
    return LipSyncModels::DiagonalModel({8, 8, 8, 3}, means, variances, numStates, stay);
}

// B has two Gaussians for its cepstra.
LipSyncModels::Model TwoGaussians(LipSyncModels::Model model)
{
    model.numMixes = {2, 1, 1, 1};
    for (auto& state : model.mixtures) {
        // A copy, so push_back may move the list without harming it. For a level of 5 the two
        // cepstral means are 5 and 5.5, and the two weights of 0.5 still add up to 1.
        LipSyncModels::Mixture second = state[0][0];
        for (float& m : second.mean)
            m += 0.5f;
        state[0][0].weight = second.weight = 0.5f;
        state[0].push_back(second);
    }
    return model;
}

// Rows and columns share one order, and each row adds up to 1, which the reader insists on. Labels
// are character codes: 65 is A, 66 is B, 88 is X. On the diagonal of these three only B has a
// chance, 0.4, so A and X cannot follow themselves.
std::string ThreeClassBigram()
{
    return LipSyncModels::Bigram({{65, {0, 0.5f, 0.5f, 0, 0}},
                                  {66, {0.3f, 0.4f, 0.3f, 0, 0}},
                                  {88, {0.5f, 0.5f, 0, 0, 0}},
                                  {-1, {0, 0, 1, 0, 0}},
                                  {-2, {0, 0, 0, 0, 1}}});
}

Table ThreeClasses(LipSyncModels::Model const& a, LipSyncModels::Model const& b, LipSyncModels::Model const& x)
{
    return Table{{"reclist", LipSyncModels::List({"A", "B", "X"})},
                 {"network", std::string("$vsm = A | B | X;\n(<$vsm>)\n") + '\0'},
                 {"bigram", ThreeClassBigram()},
                 {"A", LipSyncModels::Write(a).Bytes()},
                 {"B", LipSyncModels::Write(b).Bytes()},
                 {"X", LipSyncModels::Write(x).Bytes()}};
}

Table ThreeClasses(float stay = 0.6f)
{
    return ThreeClasses(ClassModel(0, stay), TwoGaussians(ClassModel(5, stay)), ClassModel(-5, stay));
}

// Sets the decoder up from the table for the life of the run.
class DecoderRun
{
public:
    explicit DecoderRun(Table table) : m_table(std::move(table))
    {
        // The override ends with the constructor, so set-up must have read its streams by then; an
        // adaptor used later sees the built-in ones again.
        UT_Hook<Table const*>::ScopedOverride const streams(LipSyncConfigAdaptor::StreamsHook(), &m_table);
        LipSyncConfigAdaptor adaptor;
        LS::InitDecoder(adaptor);
    }

private:
    LipSyncRun m_run;
    Table m_table;
};

// An utterance of static frames: segments of (cepstral level, frames), energy 1.
LS::DataFile Utterance(std::vector<std::pair<float, int>> const& segments)
{
    LS::DataFile file;
    // 36 bytes are nine floats, and 100000 in units of 100 ns is a 10 ms frame.
    LS::SpCreate(100000, 36, kLipSyncMfccE, &file);
    int t = 0;
    for (auto const& [level, frames] : segments) {
        float frame[9];
        for (float& value : frame)
            value = level;
        frame[8] = 1.0f;
        for (int i = 0; i < frames; ++i)
            LS::PutSample(&file, t++, frame);
    }
    return file;
}

int TotalDuration(std::vector<Mouth> const& mouths)
{
    int total = 0;
    for (Mouth const& mouth : mouths)
        total += mouth.duration;
    return total;
}

TEST(LipSyncDecoder, ClassesDecodeToTheirMouthsAndDurations)
{
    DecoderRun const run(ThreeClasses());
    // Each change is one the bigram allows: X to A 0.5, A to B 0.5, B to X 0.3. The 20 frames of
    // level 5 give 20 * 100000 = 2000000.
    LS::DataFile file = Utterance({{-5, 10}, {0, 10}, {5, 20}, {-5, 10}});
    std::vector<Mouth> mouths;
    EXPECT_EQ(LS::MatchData(&file, mouths, nullptr), 0);
    std::vector<Mouth> const expected{{'X', 1000000}, {'A', 1000000}, {'B', 2000000}, {'X', 1000000}};
    EXPECT_EQ(mouths, expected);
    EXPECT_EQ(file.data, nullptr) << "the data file is closed";

    // A second utterance with the same set-up.
    LS::DataFile second = Utterance({{5, 7}, {-5, 6}});
    std::vector<Mouth> more;
    EXPECT_EQ(LS::MatchData(&second, more, nullptr), 0);
    // Only the sum of the 7 + 6 frames is pinned here, not where B ends and X begins.
    EXPECT_EQ(TotalDuration(more), 13 * 100000);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0].mouth, 'B');
    EXPECT_EQ(more[1].mouth, 'X');
    LS::DisposePLR();
}

TEST(LipSyncDecoder, EqualScoresGoToTheEarliestCandidate)
{
    // A and X are the same model: the whole utterance is A, the first of them.
    DecoderRun const run(ThreeClasses(ClassModel(0), ClassModel(5), ClassModel(0)));
    LS::DataFile file = Utterance({{0, 12}});
    std::vector<Mouth> mouths;
    LS::MatchData(&file, mouths, nullptr);
    // Switching between A and X would fit the frames equally well, but each change costs a bigram
    // probability of 0.5, so a single mouth of 12 * 100000 remains.
    EXPECT_EQ(mouths, (std::vector<Mouth>{{'A', 1200000}}));
}

TEST(LipSyncDecoder, OnlyBFollowsItself)
{
    // Models that leave quickly: where the bigram allows it, a long stretch is cut into several mouths.
    DecoderRun const run(ThreeClasses(0.1f));
    // A to A has probability 0 and the other levels lie 5 away, so one A has to hold all 30 frames
    // although staying in a state costs a factor of 0.1 a frame.
    LS::DataFile as = Utterance({{0, 30}});
    std::vector<Mouth> mouths;
    LS::MatchData(&as, mouths, nullptr);
    EXPECT_EQ(mouths, (std::vector<Mouth>{{'A', 3000000}}));

    LS::DataFile bs = Utterance({{5, 30}});
    std::vector<Mouth> bMouths;
    LS::MatchData(&bs, bMouths, nullptr);
    // For B, staying costs 0.1 a frame, while leaving and coming back costs about 0.9 * 0.4 =
    // 0.36, so short passes win. The exact number of cuts is left open.
    EXPECT_GT(bMouths.size(), 2u);
    for (Mouth const& mouth : bMouths)
        EXPECT_EQ(mouth.mouth, 'B');
    EXPECT_EQ(TotalDuration(bMouths), 3000000);
}

TEST(LipSyncDecoder, AnUtteranceTooShortForAnyPathGivesNothing)
{
    DecoderRun const run(ThreeClasses());
    // Two frames already widened: no path through three emitting states fits.
    LS::DataFile file;
    // 108 bytes are 27 floats, the width of the models. Narrow data this short would already be
    // refused by the regression that widens it.
    LS::SpCreate(100000, 108, LS::GetSampKind(nullptr), &file);
    float const frame[27] = {};
    LS::PutSample(&file, 0, frame);
    LS::PutSample(&file, 1, frame);
    std::vector<Mouth> mouths;
    testing::internal::CaptureStdout();
    // Finding no path is a normal end: the result is 0, with a warning on standard output and an
    // empty list.
    EXPECT_EQ(LS::MatchData(&file, mouths, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "nul: WARNING No tokens survived to end of input for nil\n");
    EXPECT_TRUE(mouths.empty());
}

// Cancels by returning false from StepTo at one chosen frame, and keeps the last frame reported so
// that a test can see decoding stopped there.
class StopAt : public CLipSyncProgressCallBack
{
public:
    explicit StopAt(int frame) : m_frame(frame) {}
    void SetMax(int frames) override { m_max = frames; }
    bool StepTo(int frame) override
    {
        m_last = frame;
        return frame != m_frame;
    }

    int m_frame;
    int m_max = 0;
    int m_last = 0;
};

TEST(LipSyncDecoder, CancellingLeavesTheListAsItWas)
{
    DecoderRun const run(ThreeClasses());
    LS::DataFile file = Utterance({{0, 20}, {5, 20}});
    std::vector<Mouth> mouths{{'G', 7}};
    StopAt progress(10);
    EXPECT_EQ(LS::MatchData(&file, mouths, &progress), -1);
    EXPECT_EQ(progress.m_max, 40);
    EXPECT_EQ(progress.m_last, 10);
    EXPECT_EQ(mouths, (std::vector<Mouth>{{'G', 7}}));
    EXPECT_EQ(file.data, nullptr) << "the data file is closed";

    // Cancelling after the last frame keeps the results out too.
    LS::DataFile whole = Utterance({{0, 20}});
    // The last of 20 frames is reported as 20, so this cancels when the whole utterance has
    // already been scored.
    StopAt atEnd(20);
    EXPECT_EQ(LS::MatchData(&whole, mouths, &atEnd), -1);
    EXPECT_EQ(mouths.size(), 1u);
}

TEST(LipSyncDecoder, DataOfAnotherSizeIsRefused)
{
    std::vector<float> const zeros(26, 0.0f);
    std::vector<float> const ones(26, 1.0f);
    LipSyncModels::Model const narrow = LipSyncModels::DiagonalModel({26}, zeros, ones, 5, 0.6f);
    // Set-up accepts these models, since they agree with one another. The clash shows only when
    // data arrives, because each frame is widened from 9 to 27 values and the models hold 26.
    DecoderRun const run(ThreeClasses(narrow, narrow, narrow));
    LS::DataFile file = Utterance({{0, 5}});
    std::vector<Mouth> mouths;
    ExpectRecogniserError([&] { LS::MatchData(&file, mouths, nullptr); }, 24,
                          "CheckData: Incompatible Vec Size in file dummy");
}

// Tiny models stand in for the eight mouth models, so that the built-in list, grammar and bigram load quickly.
Table BuiltInWithTinyModels()
{
    Table table = LipSyncConfigAdaptor::BuiltInStreams();
    std::string const tiny = LipSyncModels::Write(ClassModel(0)).Bytes();
    for (char const* name : {"A", "B", "C", "D", "E", "F", "G", "X"})
        table[name] = tiny;
    return table;
}

TEST(LipSyncDecoder, TheBuiltInBigramIsReadAndIndexed)
{
    LipSyncConfigAdaptor adaptor;
    std::istringstream bigram;
    adaptor.get_stream("bigram", bigram);
    // The size follows from 4-byte items: one count, then ten rows of a label and ten entries, so
    // 1 + 10 * 11 = 111 items or 444 bytes.
    EXPECT_EQ(bigram.str().size(), 444u);
    std::istringstream none;
    for (char const* name : {"a", "AB", ""}) {
        adaptor.get_stream(name, none);
        EXPECT_TRUE(none.str().empty()) << name;
    }

    DecoderRun const run(BuiltInWithTinyModels());
    LS::Matrix const* const table = LS::DecoderBigram();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->NumRows(), 10);
    // aux holds a label's row and column in the matrix, counted from 1: the eight mouths come
    // first, then ENTER and EXIT.
    int const a = LS::GetLabId("A", false)->aux;
    int const b = LS::GetLabId("B", false)->aux;
    int const x = LS::GetLabId("X", false)->aux;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(LS::GetLabId("ENTER", false)->aux, 9);
    EXPECT_EQ(LS::GetLabId("EXIT", false)->aux, 10);
    EXPECT_EQ((*table)[a][a], static_cast<float>(LS::LOG_ZERO)) << "a zero is LOG_ZERO";
    EXPECT_FLOAT_EQ((*table)[a][b], std::log(0.3f));
    EXPECT_FLOAT_EQ((*table)[b][b], std::log(0.02193784f));
    EXPECT_FLOAT_EQ((*table)[x][10], std::log(0.3846154f));
    EXPECT_EQ(LS::DecoderModels().numLogical, 8);
}

TEST(LipSyncDecoder, BadBigramsAreRefused)
{
    std::vector<float> const uniform{0.25f, 0.25f, 0.25f, 0.25f};
    struct Case
    {
        char const* name;
        std::vector<std::pair<float, std::vector<float>>> rows;
        float count; // the stored count, when it is not the number of rows
        int status;
        char const* message;
    };
    // Apart from its one defect each table is kept valid, so that no other check fires first. The
    // row with the negative entry still adds up to 0.5 + 0.5 - 0.25 + 0.25 = 1, and the table
    // without B is a full 4 by 4, so it is read whole and fails only when the labels are indexed.
    std::vector<Case> const cases = {
        {"N - 1 rows",
         {{65, uniform}, {66, uniform}, {88, uniform}},
         4,
         350,
         "ReadBigram: More columns than rows in bigram bigram"},
        {"N + 1 rows",
         {{65, uniform}, {66, uniform}, {88, uniform}, {-1, uniform}, {-2, uniform}},
         4,
         350,
         "ReadBigram: More rows than columns in bigram bigram"},
        {"a row adding up to 0.98",
         {{65, uniform}, {66, {0.25f, 0.25f, 0.25f, 0.23f}}, {88, uniform}, {-1, uniform}},
         0,
         350,
         "ReadBigram: Row B of bigram bigram adds up to 0.980000"},
        {"a negative entry",
         {{65, uniform}, {66, {0.5f, 0.5f, -0.25f, 0.25f}}, {88, uniform}, {-1, uniform}},
         0,
         350,
         "ReadBigram: In bigram file (bigram), entry 3 for B is -ve"},
        {"an unknown label",
         {{65, uniform}, {90, uniform}, {88, uniform}, {-1, uniform}},
         0,
         343,
         "ReadBigram: Label name Z in bigram file bigram is unknown"},
        {"a label twice",
         {{65, uniform}, {65, uniform}, {88, uniform}, {-1, uniform}},
         0,
         350,
         "ReadBigram: Duplicated name A in bigram bigram"},
        {"no count", {}, 0, 350, "NumPhn: No nb of bigram probs in bigram"},
        {"a label missing",
         {{65, uniform}, {88, uniform}, {-1, uniform}, {-2, uniform}},
         0,
         344,
         "SetBigramIndex: Label B not found in bigram file bigram"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = ThreeClasses();
        std::string bigram = LipSyncModels::Bigram(c.rows);
        if (c.count > 0) {
            // The count is the first 4-byte item. Overwriting it lets three or five rows claim to
            // be four.
            LipSyncModels::ItemWriter count;
            count.Item(c.count);
            bigram.replace(0, 4, count.Bytes());
        }
        // Without rows the stream is left wholly empty, which differs from a stored count of 0.
        table["bigram"] = c.rows.empty() ? std::string() : bigram;
        ExpectRecogniserError([&] { DecoderRun const run(table); }, c.status, c.message);
    }
}

TEST(LipSyncDecoder, ANetworkOfUnknownModelsIsRefused)
{
    Table table = ThreeClasses();
    table["network"] = "(A | Q)";
    ExpectRecogniserError([&] { DecoderRun const run(table); }, 340, "AttachDefinition: Cannot find def Q");
    EXPECT_EQ(LS::NameToID("B"), 'B');
    // A name that is no mouth letter gives X instead of an error.
    EXPECT_EQ(LS::NameToID("sil"), 'X');
    EXPECT_EQ(LS::NameToID("H"), 'X');
}

} // namespace LS_DecoderTest
