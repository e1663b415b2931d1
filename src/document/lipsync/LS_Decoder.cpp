/*
 * Turns the speech frames of an utterance into a list of mouth shapes with durations, by passing
 * tokens through a network of hidden Markov models. Initialise fills the globals below from the
 * models, the network and the bigram, and must come before MatchData. For each frame MatchData
 * scores the active models, steps their tokens, hands exit tokens to the successors and records
 * the unit boundaries; after the last frame the best token is traced back through those records.
 * Since this state is shared by all functions here, one utterance is decoded at a time.
 */
#include "document/lipsync/LS_Decoder.h"

#include "document/lipsync/CLipSyncProgressCallBack.h"
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_BigEndianFloat.h"
#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_Model.h"
#include "document/lipsync/LS_Network.h"
#include "document/lipsync/LS_NewArray.h"
#include "document/lipsync/LS_OutP.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/Matrix.h"
#include "document/lipsync/NameCell.h"
#include "document/lipsync/SMatrix.h"
#include "document/lipsync/SVector.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace LS {

namespace {

struct PhoneInstance;
struct PLR;

// The best partial path ending in a state: its score, the unit it is in or has just left (null: no token), and the
// last unit boundary recorded on it.
struct Token
{
    double score = LOG_ZERO;
    PhoneInstance* inst = nullptr;
    PLR* path = nullptr;
};

// A null inst is what marks an empty token; the score of LOG_ZERO lets a real score offered later
// replace it in Offer.
Token const kNullToken{};

// The boundary roles come from the node's model name when the instance is made. LabelPhoneInsts
// then finds the word-internal instances and makes the remaining ones units, so UNLABELLED does
// not outlast the set-up.
enum Role
{
    UNLABELLED = 0,
    WORD_INTERNAL = 1,
    UNIT = 2,
    WORD_BEGIN = 3,
    WORD_END = 4
};

// A model instance of a network node, with one token per state (state[1] the entry, state[numStates] the exit); a
// word-boundary instance has one token.
struct PhoneInstance : LipsyncMemoryManagerObject
{
    HMMDef* def = nullptr;
    Node* node = nullptr;
    int active = 0;
    int role = UNLABELLED;
    // Row and column of the unit in the bigram matrix, counted from 1; it stays 0 for
    // word-internal instances, whose transitions do not use the bigram.
    short gramIndex = 0;
    Token* state = nullptr;
    // The frame for which lastRec was made; 0 matches no frame, since frames count from 1. It lets
    // the successors entered from one unit in the same frame share one record.
    int lastRecFrame = 0;
    PLR* lastRec = nullptr;
};

// A recorded unit boundary, for the traceback.
struct PLR : LipsyncMemoryManagerObject
{
    int mark = 0;
    double score = 0;
    PhoneInstance* inst = nullptr;
    // Leads back in time to the preceding unit's boundary, while next links the record into the
    // used or the free list and says nothing about time.
    PLR* prev = nullptr;
    int endFrame = 0;
    PLR* next = nullptr;
};

// The output probabilities of a model's emitting states for the current frame, bjot[2 ... numStates - 1].
struct XInfo : LipsyncMemoryManagerObject
{
    float* bjot = nullptr;
    // Set once the model is scored for the frame, so that several active instances of one model
    // cost one computation.
    int done = 0;
};

// A cached output of a state or a mixture component (the shared kind).
struct PreComp : LipsyncMemoryManagerObject
{
    float prob = static_cast<float>(LOG_ZERO);
    // The frame the value belongs to; -1 matches none.
    int time = -1;
};

// One tied component's log density for the frame (the tied kind).
struct TMProb
{
    // The component's number in the mixture, kept beside the density because sorting by density
    // loses the original position.
    int index = 0;
    float prob = 0;
};

// Records made since the last collection that start one.
constexpr int kCollectEvery = 400;

HMMList hList;
int L = 0;
Network theNet;
NameCell* enterId = nullptr;
NameCell* exitId = nullptr;
NameCell* wdBeginId = nullptr;
NameCell* wdEndId = nullptr;
int vSize = 0;
int S = 0;
short SK = 0;
// Chooses the scoring in MatchData: 1 goes to SSetbjot, 2 to TSetbjot, another value to PSetbjot.
short hsKind = 0;
int maxStates = 0;
int NPI = 0;
Token* tBuf = nullptr;
int nActive = 0;
PhoneInstance** active = nullptr;
int numWdBegin = 0;
int numWdEnd = 0;
int nBeginActive = 0;
PhoneInstance** beginActive = nullptr;
int nEndActive = 0;
PhoneInstance** endActive = nullptr;
int hasBigram = 0;
Matrix* bigram_ = nullptr;
int nLinkActive = 0;
LinkSet** linkActive = nullptr;
Token* linkSetTokens = nullptr;
// Multiplies the log probabilities of the bigram as they are read or, without a bigram, the
// penalty for the number of links in a set.
double gramScale = 1.0;
int isPruning = 0;
double pruning = 0;
int fixedPen = 0;
double propPen = 0;
int hdbAlign = 0;
int sampPeriod = 0;
double maxLogP = 0;
Streams ot;
TMProb* tmProb[Streams::kMaxStreams + 1] = {};
// How far, in natural logarithm, a tied component may lie below the best one of its stream and
// still be counted.
float minTMixP = 10.0f;
int bigTStrip = 1;
// The records stand in two singly linked lists, free and used. Both keep a tail so that one list
// can be joined to the other without walking it.
PLR* freeHd = nullptr;
PLR* freeTl = nullptr;
PLR* usedHd = nullptr;
PLR* usedTl = nullptr;
int plrUsed = 0;
int maxPLRUsed = 0;
int numSinceGC = 0;
// Every instance made, for resetting them all.
std::vector<PhoneInstance*>* allInstances = nullptr;

// A word boundary counts as one state, which makes state[1] both its entry and its exit token.
int NumStates(PhoneInstance const* pi)
{
    return pi->def ? pi->def->numStates : 1;
}

// The outgoing token of an instance: the exit token of a model, the single token of a word boundary.
Token& ExitToken(PhoneInstance* pi)
{
    return pi->state[NumStates(pi)];
}

PhoneInstance* InstanceOf(Node const* node)
{
    return static_cast<PhoneInstance*>(node->aux);
}

bool IsEnterOrExit(Node const* node)
{
    return node->model == enterId || node->model == exitId;
}

// ---- Set-up ----------------------------------------------------------------------------------------------------

void AddXInfo()
{
    // The buffer hangs on the physical model, not on the instance, so logical names and instances
    // that share a model share its outputs. It has numStates + 1 elements because states are
    // numbered from 1.
    for (int p = 1; p <= hList.numPhysical; ++p) {
        HMMDef* const hmm = hList.pList[p];
        if (hmm->hook)
            continue;
        auto* const xi = new XInfo;
        xi->bjot =
            NewArray<float>(static_cast<unsigned long>(hmm->numStates) + 1, "AddXInfo: Cannot create bjot array");
        hmm->hook = xi;
    }
}

// States and components can be shared between models and are then met more than once, so a hook
// that is already set is kept.
void AttachPreComps()
{
    for (int p = 1; p <= hList.numPhysical; ++p) {
        HMMDef* const hmm = hList.pList[p];
        for (int j = 2; j < hmm->numStates; ++j) {
            StateInfo* const si = hmm->svec[j].info;
            if (!si->hook)
                si->hook = new PreComp;
            for (int s = 1; s <= hmm->swidth[0]; ++s) {
                StreamElem const& se = si->pdf[s];
                // The weight test here must stay the same as in ResetPreComps and in the mixture
                // loop of SSetbjot: both follow the hook without a null test, and a component that
                // is skipped here may have none.
                for (int m = 1; m <= se.nMix; ++m) {
                    if (se.spdf[m].weight > kMinMixWeight && !se.spdf[m].mpdf->hook)
                        se.spdf[m].mpdf->hook = new PreComp;
                }
            }
        }
    }
}

// Frame numbers start again at 1 with each utterance. A value cached at frame 120 of the last one
// would otherwise be taken as fresh at frame 120 of the next, so the times go back to -1.
void ResetPreComps()
{
    for (int p = 1; p <= hList.numPhysical; ++p) {
        HMMDef* const hmm = hList.pList[p];
        for (int j = 2; j < hmm->numStates; ++j) {
            StateInfo* const si = hmm->svec[j].info;
            *static_cast<PreComp*>(si->hook) = PreComp();
            for (int s = 1; s <= hmm->swidth[0]; ++s) {
                StreamElem const& se = si->pdf[s];
                for (int m = 1; m <= se.nMix; ++m) {
                    if (se.spdf[m].weight > kMinMixWeight)
                        *static_cast<PreComp*>(se.spdf[m].mpdf->hook) = PreComp();
                }
            }
        }
    }
}

// Makes one instance for each network node except the enter and exit nodes and ties the two
// together through node->aux. It also finds maxStates, from which Initialise sizes the token
// buffer. The boundary names are compared as pointers, so their name cells must have been looked
// up before.
void AttachPhoneInsts()
{
    static std::vector<PhoneInstance*> s_instances;
    s_instances.clear();
    allInstances = &s_instances;
    for (Node* node = theNet.chain; node; node = node->chain) {
        if (IsEnterOrExit(node))
            continue;
        auto* const pi = new PhoneInstance;
        bool const boundary = node->model && (node->model == wdBeginId || node->model == wdEndId);
        if (!boundary) {
            ++NPI;
            // An index of 0 means that no list entry has this name; entries are numbered from 1. A
            // node without a model is treated the same way.
            int const index = node->model ? HMMIndex(hList, node->model) : 0;
            if (index == 0)
                Error(340, "AttachDefinition: Cannot find def %s to attach",
                      node->model ? node->model->name : "(glue)");
            pi->def = hList.entries[index].hmm;
            maxStates = std::max<int>(maxStates, pi->def->numStates);
        }
        pi->state = NewArray<Token>(static_cast<unsigned long>(NumStates(pi)) + 1,
                                    "AttachPhoneInsts: Unable to create state array for model");
        for (int j = 0; j <= NumStates(pi); ++j)
            pi->state[j] = kNullToken;
        pi->node = node;
        node->aux = pi;
        pi->role = node->model == wdBeginId ? WORD_BEGIN : node->model == wdEndId ? WORD_END : UNLABELLED;
        s_instances.push_back(pi);
    }
    for (PhoneInstance* pi : s_instances)
        pi->lastRecFrame = 0;
}

// Marks the instances reached from a word's beginning as word-internal, up to the word's end.
void LabelInternal(LinkSet* first)
{
    // The walk uses its own stack instead of recursion. A link set is marked as visited by
    // negating nUse, which ends the walk on loops inside a word; the visited list serves to turn
    // the signs back.
    std::vector<LinkSet*> visited;
    std::vector<LinkSet*> pending{first};
    while (!pending.empty()) {
        LinkSet* const set = pending.back();
        pending.pop_back();
        if (!set || set->nUse < 0)
            continue;
        set->nUse = -set->nUse;
        visited.push_back(set);
        for (int i = 1; i <= set->numLinks; ++i) {
            PhoneInstance* const pi = InstanceOf(set->links[i]);
            if (!pi || pi->role == UNIT || pi->role == WORD_BEGIN) {
                // The signs are restored before the error is reported, so the network is left as
                // it was found if Error does not return here.
                for (LinkSet* mark : visited)
                    mark->nUse = -mark->nUse;
                Error(341, "LabelInternal: incorrect WD_BEGIN/WD_END node connection");
            }
            // A word's end already has its role and stops the walk there, and an instance that is
            // already word-internal has had its successors queued.
            if (pi->role == UNLABELLED) {
                pi->role = WORD_INTERNAL;
                pending.push_back(pi->node->succ);
            }
        }
    }
    for (LinkSet* set : visited)
        set->nUse = -set->nUse;
}

// The order of the passes matters: LabelInternal takes a UNIT inside a word for an error, so the
// remaining instances become units only after the words have been labelled.
void LabelPhoneInsts()
{
    for (Node* node = theNet.chain; node; node = node->chain) {
        if (PhoneInstance const* const pi = InstanceOf(node); pi && !IsEnterOrExit(node)) {
            numWdBegin += pi->role == WORD_BEGIN;
            numWdEnd += pi->role == WORD_END;
        }
    }
    if (numWdBegin != numWdEnd)
        Error(341, "LabelPhoneInsts: Different num WD_BEGIN (%d) & WD_END nodes (%d)", numWdBegin, numWdEnd);
    for (Node* node = theNet.chain; node; node = node->chain) {
        if (!IsEnterOrExit(node) && InstanceOf(node)->role == WORD_BEGIN)
            LabelInternal(node->succ);
    }
    // LabelInternal has already refused a missing instance and a second beginning, so what this
    // pass still catches is a word's end directly after its beginning, a word without models.
    for (Node* node = theNet.chain; node; node = node->chain) {
        if (IsEnterOrExit(node) || InstanceOf(node)->role != WORD_BEGIN)
            continue;
        for (int i = 1; node->succ && i <= node->succ->numLinks; ++i) {
            PhoneInstance const* const next = InstanceOf(node->succ->links[i]);
            if (!next || next->role != WORD_INTERNAL)
                Error(341, "LabelPhoneInsts: incorrect WD_BEGIN node connection");
        }
    }
    for (PhoneInstance* pi : *allInstances) {
        if (pi->role == UNLABELLED)
            pi->role = UNIT;
    }
}

// False at the end of the stream and also when fewer than four bytes are left; the value is then
// unchanged.
bool ReadBigEndianFloat(std::istream& in, float* value)
{
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    *value = BigEndianFloat(bytes);
    return true;
}

// The label a bigram row names by its code: -1 ENTER, -2 EXIT, else the one-character label of that code.
std::string BigramLabel(float code)
{
    if (code == -1.0f)
        return "ENTER";
    if (code == -2.0f)
        return "EXIT";
    // Written as a negated range so that NaN ends here too. A code of 65.0 gives the label "A".
    if (!(code >= 1.0f && code < 256.0f))
        return "?";
    return std::string(1, static_cast<char>(static_cast<int>(code)));
}

void ReadBigram(char const* name, LipSyncConfigAdaptor& adaptor)
{
    std::istringstream stream;
    adaptor.get_stream(name, stream);
    if (stream.fail())
        Error(3, "ReadBigram: Cannot open bigram file %s", name);
    float count = 0;
    // The upper limit keeps row numbers within a short, the type of gramIndex; the negated test
    // also refuses NaN.
    if (!ReadBigEndianFloat(stream, &count) || !(count >= 1.0f && count < 32768.0f))
        Error(350, "NumPhn: No nb of bigram probs in %s", name);
    int const n = static_cast<int>(count);
    // Each row holds a code and n probabilities: a count the stream cannot hold is found before the table is made.
    long const items = static_cast<long>(stream.str().size() / 4) - 1;
    // With n = 3 the rows need 3 * 4 = 12 floats. A stream of 52 bytes holds 13, less the count
    // itself 12, and passes. Too many rows are found in the loop below.
    if (long(n) * (n + 1) > items)
        Error(350, "ReadBigram: More columns than rows in bigram %s", name);
    bigram_ = new Matrix(n, n);
    int row = 0;
    float code = 0;
    while (ReadBigEndianFloat(stream, &code)) {
        if (++row > n)
            Error(350, "ReadBigram: More rows than columns in bigram %s", name);
        std::string const label = BigramLabel(code);
        NameCell* const cell = GetLabId(label.c_str(), false);
        if (!cell)
            Error(343, "ReadBigram: Label name %s in bigram file %s is unknown", label.c_str(), name);
        // The label's aux doubles as its row number, so a value other than 0 means the label
        // already had a row.
        if (cell->aux != 0)
            Error(350, "ReadBigram: Duplicated name %s in bigram %s", label.c_str(), name);
        // SetBigramIndex uses this one number for rows and columns alike, so the columns of the
        // file must stand in the same order as its rows.
        cell->aux = row;
        float sum = 0;
        for (int j = 1; j <= n; ++j) {
            float p = 0;
            if (!ReadBigEndianFloat(stream, &p))
                Error(350, "ReadBigram: Row %s of bigram %s is cut short", label.c_str(), name);
            if (p < 0)
                Error(350, "ReadBigram: In bigram file (%s), entry %d for %s is -ve (%e)", name, j, label.c_str(),
                      static_cast<double>(p));
            (*bigram_)[row][j] = p < MINLARG ? static_cast<float>(LOG_ZERO)
                                             : static_cast<float>(std::log(static_cast<double>(p)) * gramScale);
            sum += p;
        }
        // The sum is taken over the plain probabilities, before logarithm and scale. 0.5 + 0.3 +
        // 0.195 = 0.995 passes, 0.98 does not, and a NaN fails because the test is negated.
        if (!(sum >= 0.99f && sum <= 1.01f))
            Error(350, "ReadBigram: Row %s of bigram %s adds up to %f", label.c_str(), name, static_cast<double>(sum));
    }
    if (row < n)
        Error(350, "ReadBigram: More columns than rows in bigram %s", name);
}

// Gives each unit and word boundary its bigram row, so it needs both the roles and the aux values
// that ReadBigram leaves on the labels. A node without a label is looked up by its model name.
void SetBigramIndex(char const* name)
{
    for (Node* node = theNet.chain; node; node = node->chain) {
        if (IsEnterOrExit(node))
            continue;
        PhoneInstance* const pi = InstanceOf(node);
        if (pi->role == WORD_INTERNAL)
            continue;
        NameCell* label = node->label ? node->label : node->model;
        if (bigTStrip) {
            // TriStrip changes the text in place, so it works on a copy and leaves the name of the
            // shared cell alone.
            std::string stripped = label->name;
            TriStrip(stripped.data());
            label = GetLabId(stripped.c_str(), true);
        }
        if (label->aux == 0)
            Error(344, "SetBigramIndex: Label %s not found in bigram file %s", label->name, name);
        pi->gramIndex = static_cast<short>(label->aux);
    }
}

// Gives one token to each distinct link set that a unit or a word's end leads to. Several nodes
// may share a set, hence the search for duplicates. PropExitTokensLS finds the token through the
// set's aux and passes over a set without one.
void CreateLSTokens()
{
    std::vector<LinkSet*> sets;
    for (PhoneInstance* pi : *allInstances) {
        if (pi->role != UNIT && pi->role != WORD_END)
            continue;
        LinkSet* const set = pi->node->succ;
        if (set && std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(set);
    }
    linkSetTokens = NewArray<Token>(sets.size() + 1, "CreateLSTokens: Cannot create link set token array");
    for (std::size_t i = 0; i < sets.size(); ++i) {
        linkSetTokens[i] = kNullToken;
        sets[i]->aux = &linkSetTokens[i];
    }
    linkActive = NewArray<LinkSet*>(sets.size() + 1, "Initialise: Cannot create active link set array");
}

// ---- Decoding --------------------------------------------------------------------------------------------------

void MakeActive(PhoneInstance* pi)
{
    if (pi->active)
        return;
    active[nActive++] = pi;
    pi->active = 1;
    for (int j = 1; j <= NumStates(pi); ++j)
        pi->state[j] = kNullToken;
}

// An inactive instance reached by a token: a word's beginning goes on the begin list with an empty entry score, any
// other instance becomes active.
void Reach(PhoneInstance* pi)
{
    if (pi->active)
        return;
    if (pi->role == WORD_BEGIN) {
        beginActive[nBeginActive++] = pi;
        pi->active = 1;
        pi->state[1] = kNullToken;
        return;
    }
    MakeActive(pi);
}

// Keeps the better of the tokens that arrive at an entry. On equal scores the first one stays, so
// the order in which instances are visited can decide the path.
void Offer(PhoneInstance* pi, Token const& token, double score)
{
    Token& entry = pi->state[1];
    if (entry.score < score) {
        entry.score = score;
        entry.inst = token.inst;
        entry.path = token.path;
    }
}

// Hands each beginning's token on in the same frame, because a word boundary takes no time. The
// score is shared out evenly among the successors: with 4 links it falls by log 4, about 1.386.
// The token keeps the unit it came from, not the word's beginning, so the boundary is later
// recorded for that unit.
void PropFromWdBegin()
{
    for (int b = 0; b < nBeginActive; ++b) {
        PhoneInstance* const pi = beginActive[b];
        LinkSet const* const next = pi->node->succ;
        if (!next || next->numLinks == 0)
            continue;
        Token const entry = pi->state[1];
        double const score = entry.score - std::log(static_cast<double>(next->numLinks));
        pi->state[1].score = score;
        for (int i = 1; i <= next->numLinks; ++i) {
            PhoneInstance* const successor = InstanceOf(next->links[i]);
            if (!successor)
                continue;
            MakeActive(successor);
            Offer(successor, entry, score);
        }
    }
}

// Takes a record from the free list before allocating one and appends it to the used list.
PLR* CreatePLR()
{
    PLR* record = freeHd;
    if (record) {
        freeHd = record->next;
        // When the last free record is taken the tail must go as well, or RecycleRecords would
        // append to a record that is in use.
        if (!freeHd)
            freeTl = nullptr;
        *record = PLR();
    } else {
        record = new PLR;
    }
    record->next = nullptr;
    if (usedTl)
        usedTl->next = record;
    else
        usedHd = record;
    usedTl = record;
    ++plrUsed;
    ++numSinceGC;
    maxPLRUsed = std::max(maxPLRUsed, plrUsed);
    return record;
}

// The record store starts empty: the used records join the free ones.
void RecycleRecords()
{
    if (usedHd) {
        if (freeTl)
            freeTl->next = usedHd;
        else
            freeHd = usedHd;
        freeTl = usedTl;
    }
    usedHd = usedTl = nullptr;
    plrUsed = numSinceGC = maxPLRUsed = 0;
}

// Brings the decoder to the state before frame 1: no active instances, no record history, and a
// token in each instance that follows the entry node. Flags are reset over all instances, since
// those active at the end of the last utterance would otherwise be taken as already listed.
void InitModels()
{
    for (PhoneInstance* pi : *allInstances) {
        pi->active = 0;
        pi->lastRecFrame = 0;
        pi->lastRec = nullptr;
    }
    nActive = nBeginActive = nEndActive = 0;
    if (hsKind == 1)
        ResetPreComps();
    LinkSet const* const first = theNet.entryNode->succ;
    for (int i = 1; first && i <= first->numLinks; ++i) {
        PhoneInstance* const pi = InstanceOf(first->links[i]);
        if (!pi || pi->role == WORD_END)
            Error(342, "InitModels: inappropriate unit connected to entry node in syn net");
        if (pi->role == WORD_BEGIN) {
            if (!pi->active) {
                beginActive[nBeginActive++] = pi;
                pi->active = 1;
            }
        } else {
            MakeActive(pi);
        }
        // Score 0 is the logarithm of 1, so all starting points are equal. The token names the
        // instance itself as its unit and has no history.
        pi->state[1] = Token{0.0, pi, nullptr};
    }
    PropFromWdBegin();
    RecycleRecords();
}

// Word boundaries have no model: only model instances are scored and stepped.
void ClearDone()
{
    for (int a = 0; a < nActive; ++a) {
        if (active[a]->def)
            static_cast<XInfo*>(active[a]->def->hook)->done = 0;
    }
}

// Scores each distinct active model once, straight from the model without a cache below the model
// level.
void PSetbjot()
{
    ClearDone();
    for (int a = 0; a < nActive; ++a) {
        HMMDef* const hmm = active[a]->def;
        auto* const xi = hmm ? static_cast<XInfo*>(hmm->hook) : nullptr;
        if (!xi || xi->done)
            continue;
        for (int j = 2; j < hmm->numStates; ++j)
            xi->bjot[j] = OutP(ot, hmm, j);
        xi->done = 1;
    }
}

// Evaluates a component at most once per frame, however many states share it; the frame number
// decides whether the cached value is still good.
float CachedMOutP(Vector& x, HMMDef* hmm, MixPDF* mp, int t)
{
    auto* const cache = static_cast<PreComp*>(mp->hook);
    if (cache->time != t) {
        cache->prob = MOutP(x, hmm, mp);
        cache->time = t;
    }
    return cache->prob;
}

void SSetbjot(int t)
{
    ClearDone();
    for (int a = 0; a < nActive; ++a) {
        HMMDef* const hmm = active[a]->def;
        auto* const xi = hmm ? static_cast<XInfo*>(hmm->hook) : nullptr;
        if (!xi || xi->done)
            continue;
        for (int j = 2; j < hmm->numStates; ++j) {
            StateInfo* const si = hmm->svec[j].info;
            auto* const cache = static_cast<PreComp*>(si->hook);
            // A state shared by several models is computed for the first of them and copied for
            // the others. The component caches serve the remaining case, different states that
            // share components.
            if (cache->time != t) {
                float sum = 0;
                for (int s = 1; s <= hmm->swidth[0]; ++s) {
                    StreamElem const& se = si->pdf[s];
                    double out = LOG_ZERO;
                    // A single component is taken as it is, without adding the logarithm of its
                    // weight.
                    if (se.nMix == 1) {
                        out = CachedMOutP(ot[s], hmm, se.spdf[1].mpdf, t);
                    } else {
                        for (int m = 1; m <= se.nMix; ++m) {
                            if (se.spdf[m].weight > kMinMixWeight)
                                out = LAdd(out,
                                           std::log(se.spdf[m].weight) + CachedMOutP(ot[s], hmm, se.spdf[m].mpdf, t));
                        }
                    }
                    // A stream weight multiplies the log probability, which amounts to raising the
                    // probability to that power.
                    sum += static_cast<float>(si->weights ? (*si->weights)[s] * out : out);
                }
                cache->prob = sum;
                cache->time = t;
            }
            xi->bjot[j] = cache->prob;
        }
        xi->done = 1;
    }
}

// Evaluates the tied components of each stream once, keeps those near the best, and then forms
// each state's output from its own weights over that short list. The first physical model can
// stand in for the others in MOutP because the components are common to them.
void TSetbjot()
{
    HMMDef* const first = hList.pList[1];
    int kept[Streams::kMaxStreams + 1] = {};
    float best[Streams::kMaxStreams + 1] = {};
    for (int s = 1; s <= S; ++s) {
        TMixRec const& tied = TiedMixtures(s);
        TMProb* const probs = tmProb[s];
        best[s] = static_cast<float>(LOG_ZERO);
        for (int m = 1; m <= tied.nMix; ++m) {
            probs[m - 1].index = m;
            probs[m - 1].prob = MOutP(ot[s], first, tied.mixes[m]);
            best[s] = std::max(best[s], probs[m - 1].prob);
        }
        // In descending order the loop below can stop at the first component that is too weak.
        // With a best density of -50 and a limit of 10, -58 is kept and -61 ends the list.
        std::sort(probs, probs + tied.nMix, [](TMProb const& a, TMProb const& b) { return a.prob > b.prob; });
        while (kept[s] < tied.nMix && probs[kept[s]].prob >= best[s] - minTMixP) {
            // Densities are taken relative to the best before exp, so the best becomes 1 and large
            // negative logarithms do not all underflow to 0. Very small ratios are set to 0
            // without calling exp.
            float const diff = probs[kept[s]].prob - best[s];
            probs[kept[s]].prob = diff < -708.3f ? 0.0f : static_cast<float>(std::exp(diff));
            ++kept[s];
        }
    }
    for (int a = 0; a < nActive; ++a) {
        HMMDef* const hmm = active[a]->def;
        if (!hmm)
            continue;
        auto* const xi = static_cast<XInfo*>(hmm->hook);
        for (int j = 2; j < hmm->numStates; ++j) {
            StateInfo const* const si = hmm->svec[j].info;
            float sum = 0;
            for (int s = 1; s <= S && sum > LOG_SMALL; ++s) {
                double x = 0;
                for (int k = 0; k < kept[s]; ++k)
                    x += si->pdf[s].spdf[tmProb[s][k].index].weight * tmProb[s][k].prob;
                // Adding best[s] undoes the scaling: if only the best component counts, with
                // weight 0.5 and density -50, the output is log 0.5 - 50, about -50.69.
                double const out = x < MINLARG ? LOG_ZERO : std::log(x) + best[s];
                // One stream without any probability makes the whole state impossible, so the sum
                // is replaced and not added to.
                sum = out <= LOG_ZERO ? static_cast<float>(LOG_ZERO)
                                      : sum + static_cast<float>(si->weights ? (*si->weights)[s] * out : out);
            }
            xi->bjot[j] = sum;
        }
    }
}

// Moves the tokens of one model a frame ahead. Each emitting state takes the best predecessor, the
// entry included, and adds its output; the exit is then filled from the new tokens in the same
// frame, without an output of its own.
void StepModel(PhoneInstance* pi)
{
    HMMDef const* const hmm = pi->def;
    int const n = hmm->numStates;
    SMatrix const& a = *hmm->transP;
    float const* const bjot = static_cast<XInfo*>(hmm->hook)->bjot;
    // The lowest predecessor wins a tie: only a strictly greater score replaces the choice.
    auto const best = [&](int to, int firstFrom, Token const* tokens, Token& out) {
        int chosen = 0;
        double chosenScore = 0;
        for (int j = firstFrom; j < n; ++j) {
            Token const& token = tokens[j];
            float const transition = a[j][to];
            if (!token.inst || transition <= LOG_SMALL)
                continue;
            double const score = token.score + transition;
            // The first usable predecessor is taken whatever its score, because log scores mostly
            // lie below the initial 0 and would otherwise never replace it. Of -10 - 0.5 and -12 -
            // 0.1 the first wins with -10.5.
            if (!chosen || score > chosenScore) {
                chosen = j;
                chosenScore = score;
            }
        }
        out = chosen ? Token{chosenScore, tokens[chosen].inst, tokens[chosen].path} : kNullToken;
        return chosen != 0;
    };
    // Results go to tBuf first, because the later states still need the old tokens of the earlier
    // ones as predecessors.
    for (int i = 2; i < n; ++i) {
        if (best(i, 1, pi->state, tBuf[i])) {
            tBuf[i].score += bjot[i];
            maxLogP = std::max(maxLogP, tBuf[i].score);
        }
    }
    for (int i = 2; i < n; ++i)
        pi->state[i] = tBuf[i];
    // The exit is reached from the emitting states only: a direct transition from entry to exit is not used.
    if (best(n, 2, pi->state, pi->state[n]))
        maxLogP = std::max(maxLogP, pi->state[n].score);
}

// Drops instances whose best token lies too far below the best of the frame: with maxLogP -200 and
// pruning 50, anything under -250 goes. The entry token is left out, as StepModel has already used
// it. The list is closed up in place, which keeps the order that ties depend on.
void CheckActive()
{
    double const threshold = maxLogP - pruning;
    int kept = 0;
    for (int a = 0; a < nActive; ++a) {
        PhoneInstance* const pi = active[a];
        double bestScore = LOG_ZERO;
        for (int j = 2; j <= NumStates(pi); ++j) {
            if (pi->state[j].inst)
                bestScore = std::max(bestScore, pi->state[j].score);
        }
        if (bestScore < threshold)
            pi->active = 0;
        else
            active[kept++] = pi;
    }
    nActive = kept;
}

void PropExitTokensWdInternal(double threshold)
{
    // nActive can grow while this loop runs. The instances added have an empty exit token, so they
    // are passed over and nothing moves through two models in one frame.
    for (int a = 0; a < nActive; ++a) {
        PhoneInstance* const pi = active[a];
        if (pi->role != WORD_INTERNAL)
            continue;
        Token const exit = ExitToken(pi);
        LinkSet const* const next = pi->node->succ;
        if (!exit.inst || exit.score <= threshold || !next || next->numLinks == 0)
            continue;
        double const score = exit.score - std::log(static_cast<double>(next->numLinks));
        if (score <= LOG_SMALL)
            continue;
        for (int i = 1; i <= next->numLinks; ++i) {
            PhoneInstance* const successor = InstanceOf(next->links[i]);
            if (!successor)
                continue;
            // A word's end goes on its own list, because it has no model to step and passes its
            // token on within this frame. Its old token is cleared on the first arrival only, so
            // later arrivals compete in Offer.
            if (!successor->active && successor->role == WORD_END) {
                endActive[nEndActive++] = successor;
                successor->active = 1;
                successor->state[1] = kNullToken;
            } else {
                MakeActive(successor);
            }
            Offer(successor, exit, score);
        }
    }
    // The word's end takes the place of the last model inside the word, so the boundary is
    // recorded under the word's end, whose label then stands for the whole word.
    for (int e = 0; e < nEndActive; ++e)
        endActive[e]->state[1].inst = endActive[e];
}

// The instances whose tokens leave a unit this frame, in the order they pass them on: the ends of words (their entry
// token), then the active units (their exit token).
template <typename Pass> void ForEachOutgoing(double threshold, Pass pass)
{
    for (int e = 0; e < nEndActive; ++e) {
        Token const token = endActive[e]->state[1];
        if (token.inst && token.score > threshold)
            pass(endActive[e], token);
    }
    // The count is fixed before the loop because pass may append to the active list.
    int const count = nActive;
    for (int a = 0; a < count; ++a) {
        PhoneInstance* const pi = active[a];
        if (pi->role != UNIT)
            continue;
        Token const token = ExitToken(pi);
        if (token.inst && token.score > threshold)
            pass(pi, token);
    }
}

// Each outgoing token is offered to each successor with its own transition score, since the bigram
// value depends on both sides. A token of -100 and a probability of 0.25 at scale 1 give about
// -101.386. The penalty propPen applies here only when fixedPen is set.
void PropExitTokensBG(double threshold)
{
    ForEachOutgoing(threshold, [](PhoneInstance* from, Token const& token) {
        double const score = fixedPen ? token.score + propPen : token.score;
        LinkSet const* const next = from->node->succ;
        for (int i = 1; next && i <= next->numLinks; ++i) {
            PhoneInstance* const successor = InstanceOf(next->links[i]);
            if (!successor)
                continue;
            Reach(successor);
            assert(from->gramIndex > 0 && successor->gramIndex > 0);
            double const c = score + (*bigram_)[from->gramIndex][successor->gramIndex];
            if (c > LOG_SMALL)
                Offer(successor, token, c);
        }
    });
}

// Without a bigram the members of a link set all get the same penalty, so only the best token
// arriving at the set matters. The first pass finds it, and the second lowers its score once and
// offers it to the members.
void PropExitTokensLS(double threshold)
{
    nLinkActive = 0;
    ForEachOutgoing(threshold, [](PhoneInstance* from, Token const& token) {
        LinkSet* const set = from->node->succ;
        if (!set || !set->aux)
            return;
        auto* const setToken = static_cast<Token*>(set->aux);
        // A positive nUse means the set has not been reached in this frame. It is negated on the
        // first arrival, which overwrites the token of an earlier frame; the second pass turns the
        // sign back.
        if (set->nUse > 0) {
            linkActive[nLinkActive++] = set;
            set->nUse = -set->nUse;
            *setToken = token;
        } else if (token.score > setToken->score) {
            *setToken = token;
        }
    });
    for (int k = 0; k < nLinkActive; ++k) {
        LinkSet* const set = linkActive[k];
        set->nUse = -set->nUse;
        auto* const setToken = static_cast<Token*>(set->aux);
        // A token of -100 at a set of 4 links, with gramScale 1 and propPen 0, becomes about
        // -101.386.
        setToken->score = setToken->score - gramScale * std::log(static_cast<double>(set->numLinks)) + propPen;
        if (setToken->score <= LOG_SMALL)
            continue;
        for (int i = 1; i <= set->numLinks; ++i) {
            PhoneInstance* const successor = InstanceOf(set->links[i]);
            if (!successor)
                continue;
            Reach(successor);
            Offer(successor, *setToken, setToken->score);
        }
    }
}

// The order follows the path of a token through boundaries that take no time: word-internal exits
// fill the ends of words, ends and units then reach the next units and beginnings, and the
// beginnings pass on last. Boundaries live for one frame, so both lists are emptied first.
void PropagateExitTokens()
{
    for (int b = 0; b < nBeginActive; ++b)
        beginActive[b]->active = 0;
    for (int e = 0; e < nEndActive; ++e)
        endActive[e]->active = 0;
    nBeginActive = nEndActive = 0;
    double const threshold = isPruning ? maxLogP - pruning : LOG_ZERO;
    PropExitTokensWdInternal(threshold);
    if (hasBigram)
        PropExitTokensBG(threshold);
    else
        PropExitTokensLS(threshold);
    PropFromWdBegin();
}

void MarkPath(PLR* record)
{
    // Stopping at a marked record is enough, because the records before it were marked when it
    // was.
    for (; record && !record->mark; record = record->prev)
        record->mark = 1;
}

// Returns the records that no token of an active instance can reach to the free list. An
// instance's lastRec is not followed: it is used only when its frame equals the current one, and
// this runs before RecordDecisions makes the records of the frame.
void GarbageCollectPLRs()
{
    if (numSinceGC < kCollectEvery)
        return;
    for (PLR* record = usedHd; record; record = record->next)
        record->mark = 0;
    for (int a = 0; a < nActive; ++a) {
        PhoneInstance const* const pi = active[a];
        for (int j = 1; j <= NumStates(pi); ++j) {
            if (pi->state[j].inst)
                MarkPath(pi->state[j].path);
        }
    }
    PLR* used = nullptr;
    PLR* usedLast = nullptr;
    int marked = 0;
    for (PLR* record = usedHd; record;) {
        PLR* const next = record->next;
        if (record->mark) {
            // Records are put in at the head, which reverses the used list; its order carries no
            // meaning, since histories run through prev.
            record->next = used;
            if (!used)
                usedLast = record;
            used = record;
            ++marked;
        } else {
            record->next = freeHd;
            if (!freeHd)
                freeTl = record;
            freeHd = record;
        }
        record = next;
    }
    usedHd = used;
    usedTl = usedLast;
    plrUsed = marked;
    maxPLRUsed = std::max(maxPLRUsed, marked);
    numSinceGC = 0;
}

// Settles the tokens that have just entered an instance, before the next StepModel copies them
// into the emitting states. If the token came from another unit, that unit's end is put into its
// history, and the token then belongs to the instance entered.
void RecordDecisions(int t)
{
    for (int a = 0; a < nActive; ++a) {
        PhoneInstance* const pi = active[a];
        Token& entry = pi->state[1];
        if (!entry.inst || entry.score <= LOG_SMALL)
            continue;
        PhoneInstance* const left = entry.inst;
        PLR* history = entry.path;
        // Steps between models of one word leave no record, so a word appears in the traceback
        // once, under its end.
        if (left->role != WORD_INTERNAL) {
            if (left->lastRecFrame == t) {
                history = left->lastRec;
            } else {
                PLR* const record = CreatePLR();
                record->score = entry.score;
                record->inst = left;
                record->prev = history;
                // The instance entered scores its first frame at t + 1, so t is the last frame of
                // the unit on the left.
                record->endFrame = t;
                left->lastRec = record;
                left->lastRecFrame = t;
                history = record;
            }
        }
        entry.path = history;
        entry.inst = pi;
    }
}

// Appends one mouth shape with its duration; a unit without a label is left out and its time is
// not given to a neighbour.
void OutLine(PhoneInstance const* pi, int first, int last, std::vector<LipSincer::OneMouth_t>& out)
{
    NameCell const* const label = pi->node->label;
    if (!label)
        return;
    // Times are worked out in 64 bits, as 40000 frames of period 100000 already exceed 32. Frames
    // 1 to 5 of that period run from 0 to 500000 in units of 100 ns. With hdbAlign they run from
    // 50000 to 450000, which shortens the duration by one period.
    std::int64_t const period = sampPeriod;
    std::int64_t const start = hdbAlign ? first * period - period / 2 : (first - 1) * period;
    std::int64_t const end = hdbAlign ? last * period - period / 2 : last * period;
    out.push_back(LipSincer::OneMouth_t{NameToID(label->name), static_cast<int>(end - start)});
}

// Picks the best token among the instances that lead to the exit node. A word's end offers its one
// token, a unit the token of its exit state.
void OutputResults(int frames, std::vector<LipSincer::OneMouth_t>& out)
{
    Token const* final = nullptr;
    LinkSet const* const last = theNet.exitNode->pred;
    for (int i = 1; last && i <= last->numLinks; ++i) {
        PhoneInstance* const pi = InstanceOf(last->links[i]);
        if (!pi)
            continue;
        Token const& token = pi->role == WORD_END ? pi->state[1] : ExitToken(pi);
        if (token.inst && (!final || token.score > final->score))
            final = &token;
    }
    // Nothing is written to the list in this case, and MatchData still returns 0.
    if (!final) {
        Error(-340, "No tokens survived to end of input for %s", "nil");
        return;
    }
    std::vector<PLR const*> records;
    for (PLR const* record = final->path; record; record = record->prev)
        records.push_back(record);
    // The history runs backwards, so it is read from its end. Records ending at frames 12 and 30
    // in an utterance of 50 give 1-12 and 13-30; the last unit has no record and takes 31-50 from
    // the token itself.
    int start = 1;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        OutLine((*record)->inst, start, (*record)->endFrame, out);
        start = (*record)->endFrame + 1;
    }
    OutLine(final->inst, start, frames, out);
}

} // namespace

void InitDecoder(LipSyncConfigAdaptor& adaptor)
{
    InitLabel();
    Initialise("reclist", "network", "bigram", adaptor);
}

// The steps depend on each other: the boundary names must exist before instances are attached, the
// roles before the bigram indices and link-set tokens, and maxStates before the token buffer. A
// null bigramName selects propagation by link sets.
void Initialise(char const* hmmListName, char const* networkName, char const* bigramName, LipSyncConfigAdaptor& adaptor)
{
    CreateHMMList(&hList, hmmListName, adaptor);
    LoadHMMDefs(&hList, adaptor, nullptr);
    L = hList.numLogical;
    if (hList.numPhysical > 0) {
        HMMDef const* const first = hList.pList[1];
        vSize = first->vecSize;
        S = first->swidth[0];
        SK = first->sampKind;
        hsKind = GetHSKind(hList);
        AddXInfo();
        if (hsKind == 1)
            AttachPreComps();
        MakeStreams(&ot, first->swidth);
    }
    exitId = GetLabId("EXIT", true);
    enterId = GetLabId("ENTER", true);
    wdBeginId = GetLabId("WD_BEGIN", true);
    wdEndId = GetLabId("WD_END", true);
    theNet = ParseNetwork(networkName, adaptor);
    AttachPhoneInsts();
    LabelPhoneInsts();
    if (bigramName) {
        ReadBigram(bigramName, adaptor);
        SetBigramIndex(bigramName);
        hasBigram = 1;
    }
    int const instances = static_cast<int>(allInstances->size());
    active = NewArray<PhoneInstance*>(static_cast<unsigned long>(instances) + 1,
                                      "CreateActiveLists: Cannot create active phone instance list");
    if (numWdBegin > 0)
        beginActive = NewArray<PhoneInstance*>(static_cast<unsigned long>(numWdBegin) + 1,
                                               "CreateActiveLists: Cannot create beginActive array");
    if (numWdEnd > 0)
        endActive = NewArray<PhoneInstance*>(static_cast<unsigned long>(numWdEnd) + 1,
                                             "CreateActiveLists: Cannot create endActive array");
    if (!hasBigram)
        CreateLSTokens();
    tBuf = NewArray<Token>(static_cast<unsigned long>(maxStates) + 1, "Initialise: Cannot create token buffer");
    if (hsKind == 2) {
        for (int s = 1; s <= S; ++s)
            tmProb[s] = NewArray<TMProb>(static_cast<unsigned long>(TiedMixtures(s).nMix) + 1,
                                         "Initialise: Cannot create tied mixture prob arrays");
    }
}

// Decodes one utterance and appends its mouths to out; returns 0, or -1 when the callback asks to
// stop.
int MatchData(DataFile* file, std::vector<LipSincer::OneMouth_t>& out, CLipSyncProgressCallBack* progress)
{
    SpOp(file);
    // The sample size is in bytes and the models count floats of 4 bytes: 156 bytes match a vector
    // size of 39.
    if (vSize != file->sampSize / 4)
        Error(24, "CheckData: Incompatible Vec Size in file %s", "dummy");
    if (file->sampKind != SK)
        Error(24, "CheckData: Incompatible Sample Kind in file %s", "dummy");
    sampPeriod = file->sampPeriod;
    InitModels();
    int const frames = file->nSamples;
    if (progress)
        progress->SetMax(frames);
    // Results are gathered apart from out, so a stopped decoding leaves the caller's list
    // unchanged.
    std::vector<LipSincer::OneMouth_t> mouths;
    if (frames == 0)
        OutputResults(0, mouths);
    for (int t = 1; t <= frames; ++t) {
        GetStreams(file, t - 1, ot);
        if (hsKind == 1)
            SSetbjot(t);
        else if (hsKind == 2)
            TSetbjot();
        else
            PSetbjot();
        // Starts afresh each frame, because the pruning threshold is relative to the best score of
        // the current frame.
        maxLogP = LOG_ZERO;
        for (int a = 0; a < nActive; ++a) {
            if (active[a]->def)
                StepModel(active[a]);
        }
        if (isPruning)
            CheckActive();
        // StepModel has used the entry tokens. They are cleared before PropagateExitTokens offers
        // new ones, or an old entry could win again and start the unit a frame late.
        for (int a = 0; a < nActive; ++a)
            active[a]->state[1] = kNullToken;
        PropagateExitTokens();
        GarbageCollectPLRs();
        // After the last frame no unit can begin, so no boundary is recorded and the tokens are
        // traced back instead.
        if (t == frames)
            OutputResults(frames, mouths);
        else
            RecordDecisions(t);
        if (progress && !progress->StepTo(t)) {
            SpClose(file);
            return -1;
        }
    }
    SpClose(file);
    out.insert(out.end(), mouths.begin(), mouths.end());
    return 0;
}

// Deletes the records of both lists. Tokens may still point to them, so decoding can go on only
// from InitModels, which MatchData runs first.
void DisposePLR()
{
    for (PLR* list : {usedHd, freeHd}) {
        while (list) {
            PLR* const next = list->next;
            delete list;
            list = next;
        }
    }
    usedHd = usedTl = freeHd = freeTl = nullptr;
    plrUsed = maxPLRUsed = numSinceGC = 0;
    if (allInstances) {
        for (PhoneInstance* pi : *allInstances) {
            pi->lastRec = nullptr;
            pi->lastRecFrame = 0;
        }
    }
}

// The identifier is the character itself. A name such as "B1" gives 'B', while null, an empty
// name, lower case and letters outside the set give 'X'.
int NameToID(char const* name)
{
    char const first = name ? name[0] : '\0';
    return first == 'X' || (first >= 'A' && first <= 'G') ? first : 'X';
}

HMMList const& DecoderModels()
{
    return hList;
}

Network const& DecoderNetwork()
{
    return theNet;
}

// Null as long as Initialise has read no bigram, and again after Dec_reset_globals.
Matrix const* DecoderBigram()
{
    return bigram_;
}

// Puts the globals back to their initial values, which must match the initialisers above. It
// forgets pointers and deletes nothing, so DisposePLR finds no records if it is called afterwards.
void Dec_reset_globals() noexcept
{
    hList = HMMList();
    L = 0;
    theNet = Network();
    enterId = exitId = wdBeginId = wdEndId = nullptr;
    vSize = S = 0;
    SK = hsKind = 0;
    maxStates = NPI = 0;
    tBuf = nullptr;
    nActive = 0;
    active = nullptr;
    numWdBegin = numWdEnd = nBeginActive = nEndActive = 0;
    beginActive = endActive = nullptr;
    hasBigram = 0;
    bigram_ = nullptr;
    nLinkActive = 0;
    linkActive = nullptr;
    linkSetTokens = nullptr;
    gramScale = 1.0;
    isPruning = 0;
    pruning = 0;
    fixedPen = 0;
    propPen = 0;
    hdbAlign = 0;
    sampPeriod = 0;
    maxLogP = 0;
    ot = Streams();
    for (TMProb*& probs : tmProb)
        probs = nullptr;
    minTMixP = 10.0f;
    bigTStrip = 1;
    freeHd = freeTl = usedHd = usedTl = nullptr;
    plrUsed = maxPLRUsed = numSinceGC = 0;
    if (allInstances)
        allInstances->clear();
    allInstances = nullptr;
}

} // namespace LS
