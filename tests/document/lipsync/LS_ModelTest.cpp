/*
 * Builds small hidden Markov models in memory, passes them through the recogniser's own loading
 * code and checks the structures, scores, saved text or refusals that result. A table maps stream
 * names to bytes: one entry lists the model names and the others hold definitions made of
 * four-byte items. Load gives that table to a config adaptor, creates the list, then reads the
 * definitions. Models, states, streams and mixtures count from 1, and a run object is set up
 * before loading and lives as long as the models are used. The scoring tests skip loading and fill
 * a density by hand.
 */
#include "../support/LipSyncModelStreams.h"
#include "LipSyncTestSupport.h"

#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_Model.h"
#include "document/lipsync/LS_ModelWriter.h"
#include "document/lipsync/LS_OutP.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/NameCell.h"
#include "document/lipsync/SMatrix.h"
#include "document/lipsync/SVector.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace LS_ModelTest {

using LipSyncModels::ItemWriter;
using LipSyncModels::Model;
using Table = LipSyncConfigAdaptor::StreamTable;

// A small model: one stream of 3 values, 3 emitting states, one Gaussian each.
Model Small(float centre = 0)
{
    // Five states are the three emitting ones plus entry and exit. The last argument is the chance
    // of staying in an emitting state, which leaves 0.4 for moving on.
    return LipSyncModels::DiagonalModel({3}, {centre, centre, centre}, {1, 2, 4}, 5, 0.6f);
}

// Loads the list and the definitions from the table.
LS::HMMList Load(Table const& table, char const* list = "list")
{
    // The hook is set just while the adaptor is constructed, which is when the adaptor takes up
    // the table.
    LipSyncConfigAdaptor::StreamsHook().Install(&table);
    LipSyncConfigAdaptor adaptor;
    // Cleared before anything is read, so a load that is refused with an exception cannot leave a
    // pointer to the caller's table behind for later adaptors.
    LipSyncConfigAdaptor::StreamsHook().Install(nullptr);
    LS::HMMList models;
    // The list has to come first: it supplies the names under which the definitions are then
    // looked up.
    LS::CreateHMMList(&models, list, adaptor);
    LS::LoadHMMDefs(&models, adaptor, nullptr);
    return models;
}

// One stream and what reading it should lead to. With status 0 the message is not looked at.
struct ReaderCase
{
    char const* name;
    // Called when its row is reached, so building the bytes happens inside that row's own run.
    std::function<std::string()> stream;
    int status; // 0: reads
    char const* message;
};

// Overwrites single items of a written model. Indices count from 0 and must lie within the stream.
// The length does not change, so the other items keep their places and several changes can use the
// same numbering.
std::string WithItemsReplaced(Model const& model, std::vector<std::pair<int, float>> const& changes)
{
    std::string bytes = LipSyncModels::Write(model).Bytes();
    for (auto const& [index, value] : changes) {
        ItemWriter item;
        item.Item(value);
        // An item takes four bytes: index 8 covers bytes 32 to 35.
        bytes.replace(std::size_t(4 * index), 4, item.Bytes());
    }
    return bytes;
}

// Items of Small(): 0 BEGINHMM, 1-2 NUMSTATES, 3-5 STREAMINFO 1 3, 6-7 VECSIZE, 8 DIAGC, 9 NULLD, 10 kind, 11-12
// STATE 2, 13-17 MEAN, 18-22 VARIANCE, then states 3 and 4, then TRANSP.
TEST(LipSyncModelReader, StreamsAndTheirOutcome)
{
    Model twoMixtures = Small();
    // Three mixtures are announced but two are supplied, which is accepted as long as the weights
    // add up closely enough.
    twoMixtures.numMixes = {3};
    for (auto& state : twoMixtures.mixtures) {
        state[0].push_back(state[0][0]);
        state[0][0].weight = 0.5f;
        // 0.5 + 0.495 = 0.995 is still close enough to 1 to pass.
        state[0][1].weight = 0.495f;
    }
    Model badSum = twoMixtures;
    // Index 1 is the second emitting state, hence state 3 in the message, where the weights now
    // sum to 0.5 + 0.4 = 0.9.
    badSum.mixtures[1][0][1].weight = 0.4f;
    Model rowSum = Small();
    // Row 3, column 3 of the flat 5 x 5 table is index 2 × 5 + 2 = 12. With 0.4 for moving on, the
    // row sums to 0.985.
    rowSum.transitions[2 * 5 + 2] = 0.585f;
    std::vector<ReaderCase> const cases = {
        {"the built-in layout", [] { return LipSyncModels::Write(LipSyncModels::BuiltInShape(1, 0)).Bytes(); }, 0, ""},
        {"a MACRO item",
         [] {
             // Item 11 is where the first STATE should follow the header. A code that is not known
             // there is tried as a sample kind, hence the message.
             return WithItemsReplaced(Small(), {{11, 28}});
         },
         1, "Str2SampKind: Unknown Sample Kind ???"},
        {"an unknown code",
         [] {
             return WithItemsReplaced(Small(), {{8, 77}});
         },
         1, "Str2SampKind: Unknown Sample Kind ???"},
        {"USE",
         [] {
             // This code calls for a name to follow, and a binary stream has no strings to give,
             // so the reader stops. The next two rows reach the same refusal from inside a state
             // and between two states.
             return WithItemsReplaced(Small(), {{1, 1}});
         },
         10, "GetString: String in a binary stream"},
        {"TMIX",
         [] {
             return WithItemsReplaced(Small(), {{13, 15}});
         },
         10, "GetString: String in a binary stream"},
        {"LABEL",
         [] {
             std::string bytes = LipSyncModels::Write(Small()).Bytes();
             ItemWriter label;
             label.Item(25);
             // State 2 ends with item 22, so the label lands just before state 3. Being inserted
             // and not overwritten, it moves the rest along by four bytes.
             return bytes.insert(4 * 23, label.Bytes());
         },
         10, "GetString: String in a binary stream"},
        {"five streams",
         [] {
             // Item 4 is the number of streams. The built-in shape uses four, and five is over the
             // limit.
             return WithItemsReplaced(Small(), {{4, 5}});
         },
         10, "Stream limit exceeded"},
        {"no mixtures announced, one given",
         [] {
             std::string bytes = LipSyncModels::Write(Small()).Bytes();
             ItemWriter none;
             none.Item(3).Item(0); // NUMMIXES 0 after STATE 2
             // Goes in front of item 13, the MEAN of state 2. With zero mixtures announced, even
             // the first one is out of range.
             return bytes.insert(4 * 13, none.Bytes());
         },
         10, "Mixture index out of range"},
        {"fewer mixtures than NUMMIXES, weights adding up",
         [twoMixtures] { return LipSyncModels::Write(twoMixtures).Bytes(); }, 0, ""},
        {"fewer mixtures than NUMMIXES, weights short", [badSum] { return LipSyncModels::Write(badSum).Bytes(); }, 15,
         "Mix weights sum 9.000000e-01 in stream 1 state 3"},
        {"a transition row adding up to 0.985", [rowSum] { return LipSyncModels::Write(rowSum).Bytes(); }, 10,
         "GetTransMat: Bad Trans Mat Sum in Row 3"},
        {"a stream cut short",
         [] {
             std::string const bytes = LipSyncModels::Write(Small()).Bytes();
             // Eighty-two bytes end halfway through item 20, the first variance value. The code
             // and the length before it are complete, so component 1 is the one reported.
             return bytes.substr(0, 4 * 20 + 2);
         },
         8, "ReadVector: Reading vector component 1"},
        {"garbage after the end",
         [] {
             Model const model = Small();
             // Count() - 1 is the zero-based index of the last item. Replacing it puts something
             // else where the end item is expected.
             return WithItemsReplaced(model, {{LipSyncModels::Write(model).Count() - 1, 2}});
         },
         10, "Garbage at end of macro file"},
        {"a huge vector",
         [] {
             // Item 14 is the length of the first mean. A length far beyond the remaining bytes
             // must end in a read error. The expected text leaves out which component failed.
             return WithItemsReplaced(Small(), {{14, 30000}});
         },
         8, "ReadVector: Reading vector component"},
        {"widths that do not add up",
         [] {
             // Items 5 and 6 are the two widths, 8 the vector size.
             return WithItemsReplaced(LipSyncModels::DiagonalModel({2, 1}, {0, 0, 0}, {1, 1, 1}, 5, 0.6f), {{8, 4}});
         },
         10, "LoadOptions: Sum of Stream widths 3 != vecSize 4"},
    };
    for (ReaderCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run for each row, so that a refused load leaves no state for the next one. It is
        // declared ahead of the models and so outlives them.
        LipSyncRun run;
        std::string const bytes = c.stream();
        Table const table{{"list", LipSyncModels::List({"M"})}, {"M", bytes}};
        if (c.status == 0) {
            LS::HMMList const models = Load(table);
            ASSERT_EQ(models.numPhysical, 1);
            continue;
        }
        // Both the list and the definitions are read inside the callable, so a refusal in either
        // step is caught here.
        ExpectRecogniserError([&] { Load(table); }, c.status, c.message);
    }
}

TEST(LipSyncModelReader, TheBuiltInShapeIsReadWhole)
{
    ItemWriter const items = LipSyncModels::Write(LipSyncModels::BuiltInShape(3, 1));
    // 3823 items of four bytes make the 15292 bytes expected on the next line.
    EXPECT_EQ(items.Count(), 3823);
    EXPECT_EQ(items.Bytes().size(), 15292u);
    LipSyncRun run;
    LS::HMMList const models = Load(Table{{"list", LipSyncModels::List({"A"})}, {"A", items.Bytes()}});
    LS::HMMDef const* const hmm = models.entries[1].hmm;
    EXPECT_EQ(hmm->numStates, 5);
    EXPECT_EQ(hmm->vecSize, 27);
    // Element 0 holds the number of streams, and the widths start at element 1: 8 + 8 + 8 + 3 = 27
    // values.
    EXPECT_EQ(hmm->swidth[0], 4);
    EXPECT_EQ(hmm->swidth[4], 3);
    EXPECT_EQ(hmm->covKind, LS::FULLCOV);
    EXPECT_EQ(hmm->sampKind, LS::Str2SampKind("MFCC_E_D_A"));
    LS::StateInfo const* const si = hmm->svec[3].info;
    EXPECT_EQ(si->pdf[2].nMix, 7);
    EXPECT_FLOAT_EQ((*si->weights)[4], 1.0f);
    LS::MixPDF const* const mp = si->pdf[1].spdf[7].mpdf;
    EXPECT_EQ(mp->inv->NumRows(), 8);
    // Both halves of the matrix must be filled, whichever triangle the value came from.
    EXPECT_EQ((*mp->inv)[2][5], (*mp->inv)[5][2]);
    // Transitions are kept as natural logs once loaded, with LOG_ZERO standing for a probability
    // of 0. The exit state has no way out, so its whole row is LOG_ZERO.
    EXPECT_FLOAT_EQ((*hmm->transP)[2][3], std::log(0.4f));
    EXPECT_EQ((*hmm->transP)[1][1], static_cast<float>(LS::LOG_ZERO));
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ((*hmm->transP)[5][j], static_cast<float>(LS::LOG_ZERO));
}

TEST(LipSyncModelReader, TheEntryToExitTransitionIsDroppedAndTheRowRescaled)
{
    Model tee = Small();
    // Entry goes to state 2 with 0.8 and straight to exit with 0.2. Dropping the second leaves
    // 0.8, rescaled to 0.8 / 0.8 = 1, whose log is 0.
    tee.transitions[1] = 0.8f;
    tee.transitions[4] = 0.2f;
    LipSyncRun run;
    LS::HMMList const models =
        Load(Table{{"list", LipSyncModels::List({"M"})}, {"M", LipSyncModels::Write(tee).Bytes()}});
    LS::SMatrix const& t = *models.entries[1].hmm->transP;
    EXPECT_FLOAT_EQ(t[1][2], 0.0f);
    EXPECT_EQ(t[1][5], static_cast<float>(LS::LOG_ZERO));
}

TEST(LipSyncModelReader, ListsShareModelsAndRefuseMismatches)
{
    LipSyncRun run;
    std::string const small = LipSyncModels::Write(Small()).Bytes();
    // A line gives a logical name and, after a space or tab, the physical model it uses. A name
    // alone, as with B, serves as both. Three logical names therefore need two definitions.
    Table const shared{{"list", "A1 M\nA2\tM\nB\n"}, {"M", small}, {"B", small}};
    LS::HMMList const models = Load(shared);
    EXPECT_EQ(models.numLogical, 3);
    EXPECT_EQ(models.numPhysical, 2);
    EXPECT_EQ(models.entries[1].hmm, models.entries[2].hmm);
    // Sharing is counted, but a model with a single user stays at 0, as the next line shows. A
    // count of 0 does not mean unused.
    EXPECT_EQ(models.entries[1].hmm->nUse, 2);
    EXPECT_EQ(models.entries[3].hmm->nUse, 0);
    EXPECT_STREQ(models.entries[2].logical->name, "A2");
    EXPECT_EQ(LS::HMMIndex(models, LS::GetLabId("B", false)), 3);

    // This model is valid by itself. It is refused because its vectors have 4 values where the
    // model loaded before it has 3.
    Model wider = LipSyncModels::DiagonalModel({4}, {0, 0, 0, 0}, {1, 1, 1, 1}, 5, 0.6f);
    Table const mismatch{
        {"list", LipSyncModels::List({"M", "W"})}, {"M", small}, {"W", LipSyncModels::Write(wider).Bytes()}};
    ExpectRecogniserError([&] { Load(mismatch); }, 17, "LoadHMM: HMMs have incompatible vecSizes");

    Table const missing{{"list", LipSyncModels::List({"M", "Nowhere"})}, {"M", small}};
    // A name without an entry in the table gives no items, so the failure shows up as a missing
    // first item and names the definition.
    ExpectRecogniserError([&] { Load(missing); }, 10, "GetFloat: Float Expected (HMM def Nowhere, item 1");

    // An unknown list name is no error: it gives an empty list, and there is nothing to load.
    LS::HMMList const none = Load(Table{}, "unknown");
    EXPECT_EQ(none.numLogical, 0);
}

TEST(LipSyncModelReader, TheBuiltInListHasEightModels)
{
    LipSyncRun run;
    LipSyncConfigAdaptor adaptor;
    std::istringstream stream;
    adaptor.get_stream("reclist", stream);
    // Eight one-letter names with a separator each make 16 bytes, and a closing zero byte makes
    // 17. That zero must not be read as a ninth name, which the count below confirms.
    ASSERT_EQ(stream.str().size(), 17u);
    EXPECT_EQ(stream.str().back(), '\0');
    LS::HMMList list;
    LS::CreateHMMList(&list, "reclist", adaptor);
    ASSERT_EQ(list.numLogical, 8);
    std::string names;
    for (int i = 1; i <= 8; ++i)
        names += list.entries[i].logical->name;
    EXPECT_EQ(names, "ABCDEFGX");
    // With one name on the line, both fields hold the same label pointer, not two equal copies.
    EXPECT_EQ(list.entries[8].physical, list.entries[8].logical);
}

// The eight trained mouth models are served whole, and each is read to its last item: 5 states, streams of 8, 8, 8
// and 3 values, 7 full-covariance Gaussians per stream and emitting state.
TEST(LipSyncModelReader, TheBuiltInMouthModelsAreReadWhole)
{
    LipSyncRun run;
    LipSyncConfigAdaptor adaptor;
    for (char const* name : {"A", "B", "C", "D", "E", "F", "G", "X"}) {
        SCOPED_TRACE(name);
        std::istringstream stream;
        adaptor.get_stream(name, stream);
        EXPECT_EQ(stream.str().size(), 15292u);
    }
    // These go through the same path as the models made here, with the built-in table installed in
    // place of a local one.
    LS::HMMList models = Load(LipSyncConfigAdaptor::BuiltInStreams(), "reclist");
    ASSERT_EQ(models.numPhysical, 8);
    for (int i = 1; i <= 8; ++i) {
        LS::HMMDef* const model = models.pList[i];
        EXPECT_EQ(model->numStates, 5);
        EXPECT_EQ(LS::MaxMixtures(model), 7);
        for (int state = 2; state <= 4; ++state) {
            // The weights of the first stream are summed in each emitting state, 2 to 4; states 1
            // and 5 are entry and exit.
            LS::StreamElem const& stream = model->svec[state].info->pdf[1];
            float weights = 0;
            for (int m = 1; m <= 7; ++m)
                weights += stream.spdf[m].weight;
            EXPECT_NEAR(weights, 1.0f, 1e-5f);
        }
    }
}

// Each built-in mouth model is read to its last byte: the reader takes it whole and, one item short, misses that
// last item (the end item, number 3823), so reading consumes exactly its 15292 bytes.
TEST(LipSyncModelReader, EachBuiltInModelIsReadToItsLastByte)
{
    // Each call has its own run, so the whole load and the shortened one do not affect each other.
    auto const load = [](std::string const& bytes) {
        LipSyncRun run;
        Load(Table{{"list", LipSyncModels::List({"M"})}, {"M", bytes}});
    };
    for (char const* name : {"A", "B", "C", "D", "E", "F", "G", "X"}) {
        SCOPED_TRACE(name);
        std::string const bytes = LipSyncConfigAdaptor::BuiltInStreams().find(name)->second;
        ASSERT_EQ(bytes.size(), 15292u);
        EXPECT_NO_THROW(load(bytes));
        // Removing four bytes takes away exactly one item. An error at item 3823 shows that the
        // 3822 before it were read without complaint.
        ExpectRecogniserError([&] { load(bytes.substr(0, bytes.size() - 4)); }, 10, "item 3823,");
    }
}

// One diagonal and one full Gaussian over 3 values, and the mixture stream around them.
class LipSyncGaussians : public ::testing::Test
{
protected:
    // Fills one density with both a variance vector and an inverse matrix; the model's covKind
    // decides which is used. The two do not describe the same covariance, so a score computed from
    // the wrong one stands out once the input leaves the mean.
    LipSyncGaussians()
    {
        m_diagonal.covKind = LS::DIAGCOV;
        m_full.covKind = LS::FULLCOV;
        m_pdf.mean = new LS::SVector(3);
        m_pdf.var = new LS::SVector(3);
        m_pdf.inv = new LS::SMatrix(3, 3);
        float const variances[] = {0.5f, 2.0f, 4.0f};
        for (int i = 1; i <= 3; ++i) {
            (*m_pdf.mean)[i] = float(i);
            (*m_pdf.var)[i] = variances[i - 1];
            (*m_pdf.inv)[i][i] = 2.0f;
        }
        (*m_pdf.inv)[1][2] = (*m_pdf.inv)[2][1] = 0.5f;
        // A round number instead of the true constant keeps the expected scores easy to work out.
        m_pdf.gConst = 7.0f;
        (*m_x)[1] = 1;
        (*m_x)[2] = 2;
        (*m_x)[3] = 3;
    }

    // Members are built in the order they are declared and destroyed in reverse, so the run must
    // stay ahead of m_x, which allocates in its initialiser.
    LipSyncRun m_run;
    LS::HMMDef m_diagonal;
    LS::HMMDef m_full;
    LS::MixPDF m_pdf;
    LS::Vector* m_x = new LS::Vector(3);
};

TEST_F(LipSyncGaussians, ScoresAtTheMeanAreHalfTheConstant)
{
    // The input equals the mean, so the distance term vanishes and the score is -7 / 2 = -3.5 for
    // both kinds.
    EXPECT_FLOAT_EQ(LS::MOutP(*m_x, &m_diagonal, &m_pdf), -3.5f);
    EXPECT_FLOAT_EQ(LS::MOutP(*m_x, &m_full, &m_pdf), -3.5f);
    (*m_x)[1] = 2;
    (*m_x)[2] = 3;
    // The input is now 1 away in the first two values: -0.5 × (7 + 2 + 0.5) = -4.75.
    EXPECT_FLOAT_EQ(LS::DOutP(*m_x, 3, &m_pdf), -0.5f * (7 + 1 / 0.5f + 1 / 2.0f));
    // The off-diagonal 0.5 counts twice, once for (1, 2) and once for (2, 1): -0.5 × (1 + 7 + 2 +
    // 2) = -6.
    EXPECT_FLOAT_EQ(LS::FOutP(*m_x, 3, &m_pdf), -0.5f * (2 * 0.5f + 7 + 2 + 2));
}

TEST_F(LipSyncGaussians, MixturesOfAStream)
{
    // Slot 0 is unused, so two mixtures need three elements.
    LS::MixtureElem mixtures[3];
    mixtures[1] = {0.5f, &m_pdf};
    mixtures[2] = {0.5f, &m_pdf};
    LS::StreamElem stream;
    stream.nMix = 2;
    stream.spdf = mixtures;
    float const single = LS::MOutP(*m_x, &m_diagonal, &m_pdf);
    // Two equal densities at weight 0.5 add back to one: ln(0.5 p + 0.5 p) = ln p.
    EXPECT_NEAR(LS::SOutP(*m_x, &m_diagonal, &stream), single, 1e-5);
    // Weights this small are left out of the sum, and with no mixture remaining the stream scores
    // LOG_ZERO.
    mixtures[1].weight = mixtures[2].weight = 1e-5f;
    EXPECT_EQ(LS::SOutP(*m_x, &m_diagonal, &stream), static_cast<float>(LS::LOG_ZERO));
    // The weight is still 0.00001 here, so an unchanged score proves that the single-mixture path
    // ignores it.
    stream.nMix = 1;
    EXPECT_EQ(LS::SOutP(*m_x, &m_diagonal, &stream), single) << "one mixture scores without its weight";
}

TEST_F(LipSyncGaussians, MissingConstantsAreComputed)
{
    // LOG_ZERO stands for a constant that was not given.
    m_pdf.gConst = static_cast<float>(LS::LOG_ZERO);
    LS::FixDiagGConst(&m_pdf);
    EXPECT_NEAR(m_pdf.gConst, 3 * std::log(2 * M_PI) + std::log(0.5) + std::log(2.0) + std::log(4.0), 1e-5);
    // Full: n ln(2 pi) minus the log determinant of the inverse covariance (2 x 2 x 2 - 0.5 x 0.5 x 2).
    LS::FixFullGConst(&m_pdf, -LS::CovDet(*m_pdf.inv));
    EXPECT_NEAR(m_pdf.gConst, 3 * std::log(2 * M_PI) - std::log(7.5), 1e-5);
    (*m_pdf.var)[2] = 0;
    // The log of a zero variance has no finite value, and it must stop the run before it can reach
    // the constant.
    ExpectRecogniserError([&] { LS::FixDiagGConst(&m_pdf); }, 9, "FixDiagGConst: Numeric Error in log op");
}

TEST(LipSyncModelReader, WideFullCovariancesAreRefusedAtLoad)
{
    std::vector<float> zeros(140, 0.0f);
    std::vector<float> ones(140, 1.0f);
    // Three states leave one emitting state, which keeps this very wide model small.
    Model wide = LipSyncModels::DiagonalModel({140}, zeros, ones, 3, 0.5f);
    wide.full = true;
    for (auto& state : wide.mixtures) {
        state[0][0].inverse.assign(140 * 140, 0.0f);
        // An identity matrix, stored row by row, so the diagonal is at i × 140 + i. The matrix
        // itself is valid, which leaves the width as the reason for the refusal.
        for (int i = 0; i < 140; ++i)
            state[0][0].inverse[std::size_t(i * 140 + i)] = 1.0f;
        state[0][0].gConst = 1.0f;
    }
    LipSyncRun run;
    Table const table{{"list", LipSyncModels::List({"W"})}, {"W", LipSyncModels::Write(wide).Bytes()}};
    ExpectRecogniserError([&] { Load(table); }, 15, "stream 1 of 140 values is wider than the 132");
}

class LipSyncModelWriter : public ::testing::Test
{
protected:
    // Saves the model and returns the file's whole content. The file name is fixed, so a second
    // call in the same test replaces the first file.
    std::string Saved(LS::HMMDef* hmm)
    {
        std::string const path = m_folder.filePath("hmm").toStdString();
        LS::HSave(path.c_str(), hmm);
        QFile file(QString::fromStdString(path));
        // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT
        // forms.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    QTemporaryDir m_folder;
    LipSyncRun m_run;
};

TEST_F(LipSyncModelWriter, OneMixtureStatesAndTransitionsAsText)
{
    Model model = LipSyncModels::DiagonalModel({2}, {1, 2}, {0.5f, 0.25f}, 3, 0.6f);
    // Row by row: entry goes to state 2, state 2 stays with 0.6 or leaves with 0.4, and exit has
    // no transitions. Loading turns these into logs, and the saved text must show probabilities
    // again.
    model.transitions = {0, 1, 0, 0, 0.6f, 0.4f, 0, 0, 0};
    // The list is a temporary that ends with this statement, while the model is used afterwards;
    // it lives with the run and not with the list.
    LS::HMMDef* const hmm =
        Load(Table{{"list", LipSyncModels::List({"M"})}, {"M", LipSyncModels::Write(model).Bytes()}}).entries[1].hmm;
    // The constant the reader computes, in its single-precision steps.
    float constant = static_cast<float>(2 * std::log(6.2831853));
    // Rounding to float after each addition matters: a sum kept in double could differ in the last
    // digit that %e prints.
    constant += static_cast<float>(std::log(0.5));
    constant += static_cast<float>(std::log(0.25));
    char gConst[32];
    std::snprintf(gConst, sizeof gConst, "%e", static_cast<double>(constant));
    // Compared character by character, including the space after the last number of each row.
    std::string const expected = "<BeginHMM>\n"
                                 "<NumStates> 3 <StreamInfo> 1 2 <VecSize> 2\n"
                                 "<DIAGC> <NULLD> <MFCC_E_D_A>\n"
                                 "<State> 2\n"
                                 "<Mean> 2\n1.000000e+00 2.000000e+00 \n"
                                 "<Variance> 2\n5.000000e-01 2.500000e-01 \n"
                                 "<GConst> " +
                                 std::string(gConst) +
                                 "\n"
                                 "<TransP> 3\n"
                                 "0.000000e+00 1.000000e+00 0.000000e+00 \n"
                                 "0.000000e+00 6.000000e-01 4.000000e-01 \n"
                                 "0.000000e+00 0.000000e+00 0.000000e+00 \n"
                                 "<EndHMM>\n";
    EXPECT_EQ(Saved(hmm), expected);
}

TEST_F(LipSyncModelWriter, TiedWeightsAreWrittenInRuns)
{
    LS::MixPDF* const typical = new LS::MixPDF;
    typical->nUse = 7;
    // The writer finds a tied density by its macro name. It prints the name without the trailing
    // number, so tied1 appears as tied.
    LS::NewMacro('m', LS::GetLabId("tied1", true), typical);
    LS::MixtureElem mixtures[8];
    float const weights[] = {0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f, 0.1f};
    for (int m = 1; m <= 7; ++m)
        mixtures[m] = {weights[m - 1], typical};
    LS::StreamElem stream;
    stream.nMix = 7;
    stream.spdf = mixtures;
    std::string const path = m_folder.filePath("tied").toStdString();
    std::FILE* const file = std::fopen(path.c_str(), "w");
    LS::PutTiedMixtures(file, &stream);
    // Closing flushes the text to disk before the file is opened again for reading.
    std::fclose(file);
    QFile text(QString::fromStdString(path));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Equal neighbours are folded into one entry with a repeat count. The last 0.1 is cut off from
    // the first three by the 0.2 values, so it is written as a run of its own, without a count.
    EXPECT_EQ(text.readAll().toStdString(), "<Tmix> \"tied\"\n 1.0000*3 2.0000*3 1.0000\n");
}

TEST_F(LipSyncModelWriter, ReleaseKeepsPartsThatOthersStillUse)
{
    LS::HMMDef* const hmm =
        Load(Table{{"list", LipSyncModels::List({"M"})}, {"M", LipSyncModels::Write(Small()).Bytes()}}).entries[1].hmm;
    LS::MixPDF* const first = hmm->svec[2].info->pdf[1].spdf[1].mpdf;
    LS::MixPDF* const second = hmm->svec[3].info->pdf[1].spdf[1].mpdf;
    // The two states' densities share one mean, as a macro would make them.
    LS::SVector* const shared = first->mean;
    // The second density gives up its own mean before pointing to the shared one.
    second->mean->DecUse();
    second->mean = shared;
    // Counted twice, once for each density that now holds it, because an unshared part starts from
    // 0.
    shared->IncUse();
    shared->IncUse();
    unsigned long const before = LipsyncMemoryManager::Current()->BlockCount();
    LS::FreeStateInfo(hmm, hmm->svec[2].info);
    // The other parts of state 2 are released, so the block count falls even though the mean is
    // kept.
    EXPECT_LT(LipsyncMemoryManager::Current()->BlockCount(), before);
    EXPECT_FLOAT_EQ((*second->mean)[1], 0.0f) << "the shared mean is still there";
    EXPECT_EQ(shared->GetUse(), 1);
    // Comes after the checks, since it gives up the last use of the shared mean.
    LS::FreeStateInfo(hmm, hmm->svec[3].info);
}

} // namespace LS_ModelTest

namespace LS_ModelTest {

TEST(LipSyncModelSet, MixturesSortByWeightAndTheProfileIsPrinted)
{
    LipSyncRun run;
    Model mixed = Small();
    mixed.numMixes = {3};
    for (auto& state : mixed.mixtures) {
        // Has to be a copy: the next line replaces the vector this element lives in.
        LipSyncModels::Mixture const one = state[0][0];
        state[0] = {one, one, one};
        state[0][0].weight = 0.2f;
        state[0][1].weight = 0.5f;
        state[0][2].weight = 0.3f;
        // Marks the 0.5 mixture, so that the test can tell whether its density moves along with
        // its weight.
        state[0][1].mean[0] = 9;
    }
    LS::HMMList models = Load(Table{{"list", LipSyncModels::List({"M"})}, {"M", LipSyncModels::Write(mixed).Bytes()}});
    // Orders each stream from the heaviest mixture to the lightest: 0.2, 0.5, 0.3 becomes 0.5,
    // 0.3, 0.2.
    LS::SortMixtures(models);
    LS::StreamElem const& stream = models.pList[1]->svec[3].info->pdf[1];
    EXPECT_FLOAT_EQ(stream.spdf[1].weight, 0.5f);
    EXPECT_FLOAT_EQ((*stream.spdf[1].mpdf->mean)[1], 9.0f) << "each weight keeps its density";
    EXPECT_FLOAT_EQ(stream.spdf[2].weight, 0.3f);
    EXPECT_FLOAT_EQ(stream.spdf[3].weight, 0.2f);
    EXPECT_EQ(LS::MaxMixtures(models.pList[1]), 3);
    EXPECT_STREQ(LS::PhysName(models, models.pList[1]), "M");
    // The profile goes to standard output, so capturing must start before the call. Fetching the
    // text ends the capture.
    testing::internal::CaptureStdout();
    LS::PrintProfile(models.pList[1]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " States   :   2  3  4 (width)\n Mixes  s1:   3  3  3 (  3  )\n Kinds    :  DIAGC MFCC_E_D_A\n");
}

} // namespace LS_ModelTest
