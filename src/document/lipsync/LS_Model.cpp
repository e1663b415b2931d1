/*
 * Builds hidden Markov models from binary definitions made of 4-byte big-endian floats, and checks
 * them before use. LoadHMMDefs goes through the list made by CreateHMMList, loading each physical
 * model once through LoadHMM and HOpen. The readers share file-level state, above all one symbol
 * of look-ahead and the options of the current definition, so just one definition can be read at a
 * time. Each reader expects its symbol to be current on entry and leaves the following one
 * current. Pdfs and models may have several users, and macros tie names to such shared structures.
 */
#include "document/lipsync/LS_Model.h"

#include "document/lipsync/LS_BigEndianFloat.h"
#include "document/lipsync/LS_Labels.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_NewArray.h"
#include "document/lipsync/LS_RecogniserError.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/NameCell.h"
#include "document/lipsync/SMatrix.h"
#include "document/lipsync/SVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace LS {

namespace {

// Longer definition names are cut to this length; the name is used in messages and to find the
// directory of the macro file.
constexpr int kMaxDefName = 99;
constexpr int kMaxMacroFN = 255;
// Counts and sizes are stored in 16 bits.
constexpr int kMaxCount = std::numeric_limits<short>::max();

// The definition being read, and how many items have been read from it.
std::istream* source = nullptr;
char defName[kMaxDefName + 1] = {};
// Serves just the position given in error messages, so each block read must add its own item
// count.
long itemsRead = 0;
// The look-ahead: the last symbol read and not yet dealt with. GetSym replaces it.
short curSym = 0;
// The sample kind that goes with a SAMPKIND symbol; GetOption copies it into the options.
short curKind = 0;
// Settings of the definition being read. The state, stream and mixture readers take widths,
// mixture counts and kinds from here, not from the HMMDef.
HMMOptions options;
char macroFN[kMaxMacroFN + 1] = {};
char forcedMacroFN[kMaxMacroFN + 1] = {};
// Newest macro first, linked through next; numMacros has to match its length.
MacroDef* macroList = nullptr;
int numMacros = 0;
TMixRec tmRecs[Streams::kMaxStreams + 1];
bool tmRecsCleared = false;
// For each stream, the placeholder pdf that fills unused mixture places, with its width beside it.
// Made at the first need and shared from then on.
MixPDF* emptyMix[Streams::kMaxStreams + 1] = {};
short emptyWidth[Streams::kMaxStreams + 1] = {};
bool forceMacroLoad = false;
bool noMacrosFlag = false;
bool enableTeeMods = false;
bool compactTMOutput = false;
// The first model loaded fixes these for the set.
short firstVecSize = 0;
short firstCovKind = 0;
short firstSampKind = 0;

// Reads one definition stream for the life of a scope, whatever ends it.
class SourceScope
{
public:
    // Keeps the stream that was current, because LoadMacros2 opens a second one while HOpen is
    // still reading the first.
    explicit SourceScope(std::istream& stream) : m_previous(source) { source = &stream; }
    ~SourceScope() { source = m_previous; }
    SourceScope(SourceScope const&) = delete;
    SourceScope& operator=(SourceScope const&) = delete;

private:
    std::istream* m_previous;
};

// The items left in the current stream.
long ItemsLeft()
{
    // A missing or failed stream counts as empty, so the size checks built on this report an error
    // rather than seek in it.
    if (!source || !*source)
        return 0;
    std::streampos const here = source->tellg();
    source->seekg(0, std::ios::end);
    std::streampos const end = source->tellg();
    source->seekg(here);
    // Items take 4 bytes and a partial one does not count: 10 bytes left are 2 items.
    return here < 0 || end < here ? 0 : static_cast<long>((end - here) / 4);
}

// The items are big-endian: the values read in the machine's order are put right.
void FromBigEndian(float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        unsigned char bytes[4];
        std::memcpy(bytes, values + i, 4);
        values[i] = BigEndianFloat(bytes);
    }
}

// A count that is stored in 16 bits and, for the sizes of read parts, `perUnit` items each of which must still be in
// the stream; the reading errors are those a short read would give.
int CheckedCount(int count, char const* what)
{
    // The upper bound also keeps the later casts to short and the products of two sizes within
    // range.
    if (count < 0 || count > kMaxCount)
        HMError((std::string(what) + ": count out of range").c_str());
    return count;
}

void CheckVectorFits(int size)
{
    // Called before the vector or matrix is allocated, so a damaged size cannot ask for more
    // memory than the stream could fill. The message names the first component that would be
    // missing.
    long const left = ItemsLeft();
    if (size > left)
        Error(8, "ReadVector: Reading vector component %ld", left + 1);
}

void ExpectSymbol(HMMSymbol symbol, char const* message)
{
    if (curSym != symbol)
        HMError(message);
}

// n, then n items into a new shared vector; the next symbol is read.
SVector* ReadSVector(HMMSymbol symbol, char const* message)
{
    ExpectSymbol(symbol, message);
    int const size = CheckedCount(GetInt(), message);
    CheckVectorFits(size);
    auto* const v = new SVector(size);
    // Reads raw bytes, which are not usable numbers until the conversion on the next line.
    v->Read(*source);
    FromBigEndian(v->Data(), size);
    itemsRead += size;
    GetSym();
    return v;
}

void FromBigEndian(SMatrix& m)
{
    // Goes row by row because each row is a separate block of memory.
    for (int i = 1; i <= m.NumRows(); ++i)
        FromBigEndian(m[i].Data(), m[i].Size());
}

// Turns one row of probabilities into logs in place. The sum is taken from the probabilities,
// before they are replaced, and must be within 0.01 of 1.
void SetTransitionRow(SMatrix& m, int row, int n)
{
    float sum = 0;
    for (int j = 1; j <= n; ++j) {
        float const p = m[row][j];
        if (p < 0)
            Error(10, "GetTransMat: Negative probability in Row %d", row);
        sum += p;
        // A zero becomes LOG_ZERO and not minus infinity, which the log arithmetic could not take.
        m[row][j] = p == 0 ? static_cast<float>(LOG_ZERO) : static_cast<float>(std::log(p));
    }
    // Written as a negated range so that a NaN, which passes the test for negative values, is
    // refused too.
    if (!(sum >= 0.99f && sum <= 1.01f))
        Error(10, "GetTransMat: Bad Trans Mat Sum in Row %d\n", row);
}

char const* CovName(short kind)
{
    static char const* const kNames[] = {"DIAGC", "FULLC", "XFORMC"};
    return kind >= 0 && kind <= 2 ? kNames[kind] : "???";
}

char const* DurName(short kind)
{
    static char const* const kNames[] = {"NULLD", "POISSOND", "GAMMAD", "GEND"};
    return kind >= 0 && kind <= 3 ? kNames[kind] : "???";
}

// A count of 0 stands for a single user that was never counted, so the second user makes it 2: 0
// becomes 2, then 3.
void AddUser(int& nUse)
{
    nUse = (nUse == 0 ? 1 : nUse) + 1;
}

// Compares addresses, not contents, so an equal copy of a macro's structure is not found.
MacroDef* FindMacroDef(void const* structure)
{
    for (MacroDef* m = macroList; m; m = m->next) {
        if (m->structure == structure)
            return m;
    }
    return nullptr;
}

} // namespace

// Always throws, and code after a call relies on that. Several readers go on to use an index or
// pointer that was checked just before it.
void HMError(char const* message)
{
    // A failed read stopped at the item after those read; any other error at the item just read.
    long const item = source && !*source ? itemsRead + 1 : itemsRead;
    char text[512];
    std::snprintf(text, sizeof text, "HMError: %s (HMM def %s, item %ld, symbol %d)", message, defName, item, curSym);
    throw LS_RecogniserError(10, text);
}

float GetFloat()
{
    unsigned char bytes[4];
    if (!source || !source->read(reinterpret_cast<char*>(bytes), 4))
        HMError("GetFloat: Float Expected");
    ++itemsRead;
    return BigEndianFloat(bytes);
}

int GetInt()
{
    // The range is tested before the cast because converting a float outside the range of int is
    // undefined; the negated form also refuses NaN. A fraction is cut off, so 3.9 gives 3.
    float const value = GetFloat();
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        HMError("GetInt: Integer out of range");
    return static_cast<int>(value);
}

void GetSym()
{
    // Symbols are stored as floats like everything else, and the low 16 bits of the whole part are
    // the code: -1 gives 0xFFFF and 65537 gives 1. Values outside the range of int, and NaN, are
    // given 0xFFFF as well.
    float const value = GetFloat();
    auto const code = value > -2147483648.0f && value < 2147483648.0f
                          ? static_cast<unsigned short>(static_cast<std::uint32_t>(static_cast<int>(value)) & 0xFFFF)
                          : static_cast<unsigned short>(0xFFFF);
    if (code <= TRANSP || code == EOFSYM) {
        curSym = static_cast<short>(code);
    } else if (code == kKindSymbol) {
        // This code has no kind of its own in the stream, so a fixed one is set and the symbol is
        // passed on as an ordinary SAMPKIND.
        curKind = Str2SampKind("MFCC_E_D_A");
        curSym = SAMPKIND;
    } else {
        curKind = Str2SampKind("???"); // stops: no kind has that name
    }
}

// The binary form holds numbers and no text, so each construct that needs a name (a macro, a
// label, a tied mixture) ends in this error.
char const* GetString()
{
    HMError("GetString: String in a binary stream");
}

// Called for each definition, so that nothing carries over from the one before. The defaults agree
// with each other: one stream of width 12 and a vector size of 12.
void InitOptions()
{
    options = HMMOptions();
    options.numStates = 5;
    options.vecSize = 12;
    options.swidth[0] = 1;
    options.swidth[1] = 12;
    for (short& m : options.nMix)
        m = 1;
    options.sampKind = MFCC;
    options.covKind = DIAGCOV;
    options.durKind = NULLDUR;
}

void GetOption()
{
    switch (curSym) {
    case NUMSTATES:
        options.numStates = static_cast<short>(CheckedCount(GetInt(), "GetOption: Number of states"));
        break;
    case STREAMINFO: {
        int const streams = GetInt();
        // Checked before the loop below, which writes one width for each stream into a fixed
        // array.
        if (streams > Streams::kMaxStreams)
            HMError("Stream limit exceeded");
        if (streams < 1)
            HMError("GetOption: Number of streams out of range");
        options.swidth[0] = static_cast<short>(streams);
        for (int s = 1; s <= streams; ++s)
            options.swidth[s] = static_cast<short>(CheckedCount(GetInt(), "GetOption: Stream width"));
        break;
    }
    case VECSIZE:
        options.vecSize = static_cast<short>(CheckedCount(GetInt(), "GetOption: Vector size"));
        // A single stream covers the whole vector, so its width follows the size. With more
        // streams the widths must be given, and LoadOptions checks their sum.
        if (options.swidth[0] == 1)
            options.swidth[1] = options.vecSize;
        break;
    case NULLD:
    case POISSOND:
    case GAMMAD:
    case GEND:
        // Works because the four duration symbols follow each other in the order of the duration
        // kinds; the covariance symbols below depend on the same.
        options.durKind = static_cast<short>(curSym - NULLD);
        break;
    case DIAGC:
    case FULLC:
    case XFORMC:
        options.covKind = static_cast<short>(curSym - DIAGC);
        break;
    case SAMPKIND:
        options.sampKind = curKind;
        break;
    default:
        HMError("GetOption: Ilegal Option Symbol");
    }
    GetSym();
}

void LoadOptions(HMMDef* hmm)
{
    hmm->numStates = options.numStates;
    hmm->vecSize = options.vecSize;
    std::memcpy(hmm->swidth, options.swidth, sizeof hmm->swidth);
    hmm->sampKind = options.sampKind;
    hmm->covKind = options.covKind;
    hmm->durKind = options.durKind;
    // Streams divide the vector between them: widths of 12, 12 and 2 need a vector size of 26.
    int sum = 0;
    for (int s = 1; s <= hmm->swidth[0]; ++s)
        sum += hmm->swidth[s];
    if (sum != hmm->vecSize)
        Error(10, "LoadOptions: Sum of Stream widths %d != vecSize %d", sum, hmm->vecSize);
}

void InitTMixRecs()
{
    for (TMixRec& rec : tmRecs)
        rec = TMixRec();
    tmRecsCleared = true;
}

HMMOptions& CurrentOptions()
{
    return options;
}

TMixRec& TiedMixtures(int s)
{
    // Clears the records at the first use, and again at the first use after Model_reset_globals.
    if (!tmRecsCleared)
        InitTMixRecs();
    return tmRecs[s];
}

short CurrentSymbol()
{
    return curSym;
}

SVector* GetMean()
{
    return ReadSVector(MEAN, "<Mean> symbol expected in GetMean");
}

SVector* GetVariance()
{
    return ReadSVector(VARIANCE, "<Variance> symbol expected in GetVariance");
}

SVector* GetDuration()
{
    return ReadSVector(DURATION, "<Duration> symbol expected in GetDuration");
}

SVector* GetSWeights()
{
    return ReadSVector(SWEIGHTS, "<SWeights> symbol expected in GetSWeights");
}

SMatrix* GetInvCovar()
{
    ExpectSymbol(INVCOVAR, "<InvCovar> symbol expected in GetInvcovar");
    int const n = CheckedCount(GetInt(), "GetInvCovar: Size");
    // The stream holds the upper triangle alone: n = 3 takes 6 items. This is also the amount
    // added to itemsRead, although the matrix has 9 elements.
    long const triangle = long(n) * (n + 1) / 2;
    long const left = ItemsLeft();
    if (triangle > left)
        Error(8, "ReadSymMatrix: Reading component %d of row %d", n, n);
    auto* const m = new SMatrix(n, n);
    m->ReadSymMatrix(*source);
    // ReadSymMatrix has mirrored the raw values by now, so both halves are still in stream order
    // and each element is converted once.
    FromBigEndian(*m);
    itemsRead += triangle;
    GetSym();
    return m;
}

SMatrix* GetTransform()
{
    ExpectSymbol(XFORM, "<XFORMQDT> symbol expected in GetTransform");
    int const rows = CheckedCount(GetInt(), "GetTransform: Rows");
    int const cols = CheckedCount(GetInt(), "GetTransform: Columns");
    // Both sizes are at most 32767, so the product stays below 2^31.
    CheckVectorFits(rows * cols);
    auto* const m = new SMatrix(rows, cols);
    m->Read(*source);
    FromBigEndian(*m);
    itemsRead += long(rows) * cols;
    GetSym();
    return m;
}

// The mean comes first, then the one covariance form that the options call for; the other two are
// not read. CheckMix picks the same member by the model's covKind.
MixPDF* GetMixPDF()
{
    auto* const mp = new MixPDF;
    mp->mean = GetMean();
    switch (options.covKind) {
    case DIAGCOV:
        mp->var = GetVariance();
        break;
    case FULLCOV:
        mp->inv = GetInvCovar();
        break;
    default:
        mp->xform = GetTransform();
        break;
    }
    // The constant is optional. CheckMix works it out for a pdf whose gConst is LOG_ZERO.
    if (curSym == GCONST) {
        mp->gConst = GetFloat();
        GetSym();
    }
    return mp;
}

void GetMixture(StreamElem* se, int s)
{
    (void)s;
    // Without a MIXTURE symbol the stream has a single pdf, which takes place 1 with the full
    // weight.
    int index = 1;
    float weight = 1.0f;
    if (curSym == MIXTURE) {
        index = GetInt();
        if (index < 1 || index > se->nMix)
            HMError("Mixture index out of range");
        weight = GetFloat();
        GetSym();
    } else if (se->nMix < 1) {
        // A stream announced with no mixtures has no place for its first.
        HMError("Mixture index out of range");
    }
    se->spdf[index].weight = weight;
    se->spdf[index].mpdf = GetMixPDF();
}

void GetStream(StateInfo* si)
{
    int s = 1;
    if (curSym == STREAM) {
        s = GetInt();
        if (s < 1 || s > options.swidth[0])
            HMError("Stream index out of range");
        GetSym();
    }
    StreamElem* const se = &si->pdf[s];
    // The count comes from GetStateInfo, which sets it for each state before reading the streams.
    se->nMix = options.nMix[s];
    se->spdf = CreateME(se->nMix);
    if (curSym == TMIX) {
        GetTiedMixtures(se, s);
    } else {
        GetMixture(se, s);
        while (curSym == MIXTURE)
            GetMixture(se, s);
    }
    // Fills the places the definition did not mention, so that no pdf pointer stays null. With 4
    // mixtures announced and 1 and 3 given, places 2 and 4 share the empty pdf at weight 0.
    for (int m = 1; m <= se->nMix; ++m) {
        if (!se->spdf[m].mpdf) {
            se->spdf[m].weight = 0;
            se->spdf[m].mpdf = EmptyMixPDF(options.swidth[s], s);
        }
    }
}

void GetTiedMixtures(StreamElem* se, int s)
{
    (void)se;
    (void)s;
    GetString(); // the tied mixture's macro name
}

StateInfo* GetStateInfo()
{
    int const streams = options.swidth[0];
    if (curSym == NUMMIXES) {
        for (int s = 1; s <= streams; ++s)
            options.nMix[s] = static_cast<short>(CheckedCount(GetInt(), "GetStateInfo: Number of mixtures"));
        GetSym();
    } else {
        // Resets the counts, so a state without NUMMIXES does not take over those of the state
        // before.
        for (int s = 1; s <= streams; ++s)
            options.nMix[s] = 1;
    }
    StateInfo* const si = new StateInfo;
    si->pdf = CreateSE(streams);
    if (curSym == SWEIGHTS) {
        si->weights = GetSWeights();
        // One weight for each stream; a different length would make later lookups by stream number
        // run past the end.
        if (si->weights->Size() != streams)
            HMError("Incorrect number of stream weights");
    }
    GetStream(si);
    while (curSym == STREAM)
        GetStream(si);
    // The duration kind decides whether a vector must follow or must not.
    if (options.durKind == NULLDUR) {
        if (curSym == DURATION)
            HMError("Duration found when NULLD");
    } else {
        si->dur = GetDuration();
    }
    // CheckState demands weights as soon as there are two streams. Equal weights of 1 stand in
    // when the definition gives none.
    if (streams > 1 && !si->weights) {
        si->weights = new SVector(streams);
        for (int s = 1; s <= streams; ++s)
            (*si->weights)[s] = 1.0f;
    }
    return si;
}

// Does not check its own symbol as the vector readers do; HOpen makes sure that TRANSP is current
// before the call.
SMatrix* GetTransMat()
{
    int const n = CheckedCount(GetInt(), "GetTransMat: Size");
    CheckVectorFits(n * n);
    auto* const m = new SMatrix(n, n);
    m->Read(*source);
    FromBigEndian(*m);
    itemsRead += long(n) * n;
    // A direct entry-to-exit transition is dropped unless such models are enabled; the rest of the row takes its
    // share.
    if (!enableTeeMods && n >= 1 && (*m)[1][n] > 0) {
        (*m)[1][n] = 0;
        // With a row of 0, 0.9, 0.1 the last value has been cleared, the sum is 0.9 and the row
        // becomes 0, 1, 0.
        float sum = 0;
        for (int j = 1; j <= n; ++j)
            sum += (*m)[1][j];
        // If the direct transition was all the row had, there is nothing to scale, and
        // SetTransitionRow then refuses the row for its sum of 0.
        if (sum > 0) {
            for (int j = 1; j <= n; ++j)
                (*m)[1][j] /= sum;
        }
    }
    // The last row is left out because nothing leaves the exit state, so its probabilities need
    // not add up to 1.
    for (int i = 1; i < n; ++i)
        SetTransitionRow(*m, i, n);
    // Overwrites whatever the stream held for the exit state.
    for (int j = 1; j <= n; ++j)
        (*m)[n][j] = static_cast<float>(LOG_ZERO);
    GetSym();
    return m;
}

MixtureElem* CreateME(int m)
{
    // One more than asked for, because mixtures count from 1 and place 0 stays unused. CreateSE
    // does the same for streams.
    return NewArray<MixtureElem>(static_cast<unsigned long>(m) + 1, "CreateME: Cannot Allocate Mixture Elem array");
}

StreamElem* CreateSE(int s)
{
    return NewArray<StreamElem>(static_cast<unsigned long>(s) + 1, "CreateSE: Cannot Allocate Stream Elem array");
}

void MakeStateArray(HMMDef* hmm)
{
    int const states = std::max<int>(hmm->numStates, 0);
    // The memory must come back cleared: CheckHMM finds states that were never defined by their
    // null info.
    hmm->svec = static_cast<StateElem*>(
        LipsyncMemoryManager::calloc(static_cast<unsigned long>(states) + 1, sizeof(StateElem)));
    if (!hmm->svec)
        Error(2, "MakeStateArray: Cannot allocate state array for %s", defName);
}

MixPDF* EmptyMixPDF(int width, int s)
{
    // Later calls for the stream share the first pdf, which is possible only at the same width.
    if (MixPDF* const shared = emptyMix[s]) {
        if (emptyWidth[s] != width)
            Error(999, "EmptyMixPDF: Size mismatch %d vs %d in EmptyMixPDF", width, emptyWidth[s]);
        // The first caller left nUse as the constructor set it; each later one is counted here.
        AddUser(shared->nUse);
        return shared;
    }
    auto* const mp = new MixPDF;
    mp->mean = new SVector(width);
    switch (options.covKind) {
    case DIAGCOV:
        mp->var = new SVector(width);
        // Variances of 1, and below an identity matrix, keep the logarithms and determinants of
        // the placeholder finite. For a full covariance just the diagonal is set, since a new
        // matrix starts cleared.
        for (int i = 1; i <= width; ++i)
            (*mp->var)[i] = 1.0f;
        break;
    case FULLCOV:
        mp->inv = new SMatrix(width, width);
        for (int i = 1; i <= width; ++i)
            (*mp->inv)[i][i] = 1.0f;
        break;
    default:
        Error(1000, "EmptyMixPDF: Empty transform component");
    }
    emptyMix[s] = mp;
    emptyWidth[s] = static_cast<short>(width);
    return mp;
}

// Joins name and extension with a dot: "aa" and "hmm" give "aa.hmm". A null or empty extension
// leaves the name alone.
std::string MakeHFN(NameCell const* name, char const* ext)
{
    std::string fn = name->name;
    if (ext && *ext)
        fn += std::string(".") + ext;
    return fn;
}

void HOpen(char const* name, LipSyncConfigAdaptor& adaptor, HMMDef* hmm, bool noMacros)
{
    std::istringstream stream;
    adaptor.get_stream(name, stream);
    if (stream.fail())
        Error(3, "HOpen: Cannot open HMM def %s", name);
    noMacrosFlag = noMacros;
    // From here on the readers take their items from this stream, until HOpen returns or throws.
    SourceScope const scope(stream);
    std::strncpy(defName, name, kMaxDefName);
    // strncpy writes no terminator when the name fills the space.
    defName[kMaxDefName] = '\0';
    itemsRead = 0;
    GetSym();
    ExpectSymbol(BEGINHMM, "<BeginHMM> symbol expected");
    GetSym();
    if (curSym == USE)
        GetString(); // the macro file's name
    InitOptions();
    // Ends for any input: a symbol that is no option makes GetOption throw, and so does the end of
    // the stream.
    while (curSym != STATE)
        GetOption();
    // Has to come before MakeStateArray, which takes the number of states from hmm.
    LoadOptions(hmm);
    if (forceMacroLoad)
        LoadMacros2(forcedMacroFN, adaptor);
    MakeStateArray(hmm);
    while (curSym == STATE) {
        int const state = GetInt();
        // The first and last states are the entry and exit and have no output pdfs. With 5 states,
        // 2 to 4 may be defined.
        if (state < 2 || state >= hmm->numStates)
            HMError("State number out of range");
        GetSym();
        hmm->svec[state].info = GetStateInfo();
        if (curSym == LABEL)
            GetString(); // the state's label
    }
    ExpectSymbol(TRANSP, "Transition Matrix Missing");
    hmm->transP = GetTransMat();
    // GetTransMat accepts any square size, so the match with the number of states is tested here.
    if (hmm->transP->NumRows() != hmm->numStates)
        Error(15, "Trans Mat Dimensions not %d x %d", hmm->numStates, hmm->numStates);
    ExpectSymbol(ENDHMM, "<EndHMM> symbol expected");
    GetSym();
    ExpectSymbol(EOFSYM, "Garbage at end of macro file");
    // Runs last, when states and transitions are all in place; it also fills in missing constants.
    CheckHMM(hmm);
    hmm->hook = nullptr;
}

HMMList* CreateHMMList(HMMList* list, char const* name, LipSyncConfigAdaptor& adaptor)
{
    std::istringstream stream;
    adaptor.get_stream(name, stream);
    if (stream.fail())
        Error(3, "CreateHMMList: Cannot open HMM List file %s", name);
    std::string const& text = stream.str();
    // One entry for each newline, so the last name needs its newline as well, and an empty line
    // counts as an entry.
    long const lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    if (lines > kMaxCount)
        Error(3, "CreateHMMList: Cannot create HMM Entry list of %ld items", lines);
    list->numLogical = static_cast<short>(lines);
    list->numPhysical = 0;
    list->pList = nullptr;
    list->entries =
        static_cast<HMMEntry*>(LipsyncMemoryManager::calloc(static_cast<unsigned long>(lines) + 1, sizeof(HMMEntry)));
    if (!list->entries)
        Error(3, "CreateHMMList: Cannot create HMM Entry list of %ld items", lines);
    char buf[100];
    for (int i = 1; i <= list->numLogical; ++i) {
        if (!ReadLabel(stream, buf))
            Error(16, "CreateHMMList: Unable to find the %d'th HMM logical name", i);
        HMMEntry& entry = list->entries[i];
        entry.logical = GetLabId(buf, true);
        // Just blanks and tabs are skipped, not line ends: a name on the next line belongs to the
        // next entry.
        while (stream.peek() == ' ' || stream.peek() == '\t')
            stream.get();
        int const next = stream.peek();
        if (next == '\n' || next == '\r' || next == std::char_traits<char>::eof()) {
            // A line with one name uses it for both. "aa" stands for itself, while "ah aa" makes
            // ah another logical name for the model aa.
            entry.physical = entry.logical;
        } else {
            if (!ReadLabel(stream, buf))
                Error(16, "CreateHMMList: Expected a physical name for %d'th HMM", i);
            entry.physical = GetLabId(buf, true);
        }
        // Drops whatever is left of the line, including its newline, so that each entry starts on
        // a new line.
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return list;
}

void LoadHMMDefs(HMMList* list, LipSyncConfigAdaptor& adaptor, char const* ext)
{
    // Makes LoadHMM take the reference values from the first model of this list and not from an
    // earlier one.
    firstVecSize = 0;
    list->pList =
        NewArray<HMMDef*>(static_cast<unsigned long>(list->numLogical) + 1, "LoadHMMDefs: Cannot create pList");
    int physical = 0;
    // Each physical model is read at its first mention and shared at later ones. For the lines
    // "aa", "ah aa" and "b", two models are loaded and the first has two users.
    for (int i = 1; i <= list->numLogical; ++i) {
        HMMEntry& entry = list->entries[i];
        if (HMMDef* const shared = FindHMM(i, *list, entry.physical)) {
            AddUser(shared->nUse);
            entry.hmm = shared;
            continue;
        }
        entry.hmm = new HMMDef;
        LoadHMM(entry.physical, entry.hmm, adaptor, ext);
        // pList holds each model once, from place 1, in the order of loading.
        list->pList[++physical] = entry.hmm;
    }
    // Counts again from the names: an entry is distinct when no earlier one has the same physical
    // name.
    int distinct = 0;
    for (int i = 1; i <= list->numLogical; ++i)
        distinct += FindHMM(i, *list, list->entries[i].physical) == nullptr;
    if (distinct != physical)
        Error(999, "LoadHMMDefs: physical model count wrong");
    list->numPhysical = static_cast<short>(physical);
}

void LoadHMM(NameCell* name, HMMDef* hmm, LipSyncConfigAdaptor& adaptor, char const* ext)
{
    HOpen(MakeHFN(name, ext).c_str(), adaptor, hmm, noMacrosFlag);
    // Zero means that no model has been loaded yet. This one sets the vector size, covariance kind
    // and sample kind that the later ones must match.
    if (firstVecSize == 0) {
        firstVecSize = hmm->vecSize;
        firstCovKind = hmm->covKind;
        firstSampKind = hmm->sampKind;
        return;
    }
    if (hmm->vecSize != firstVecSize)
        Error(17, "LoadHMM: HMMs have incompatible vecSizes");
    if (hmm->covKind != firstCovKind)
        Error(17, "LoadHMM: HMMs have different covariance kinds");
    if (hmm->sampKind != firstSampKind)
        Error(17, "LoadHMM: HMMs have different sample kinds");
}

HMMDef* FindHMM(int i, HMMList const& list, NameCell const* phys)
{
    // Looks just at the entries before i, whose models are already set while LoadHMMDefs is going
    // through the list. Names are compared by address.
    for (int j = 1; j < i; ++j) {
        if (list.entries[j].physical == phys)
            return list.entries[j].hmm;
    }
    return nullptr;
}

int HMMIndex(HMMList const& list, NameCell const* logical)
{
    for (int i = 1; i <= list.numLogical; ++i) {
        if (list.entries[i].logical == logical)
            return i;
    }
    // Entries count from 1, so 0 can mean that the name is not in the list.
    return 0;
}

void CheckHMM(HMMDef* hmm)
{
    // All states are tested for being present before CheckState looks into any of them.
    for (int state = 2; state < hmm->numStates; ++state) {
        if (!hmm->svec[state].info)
            Error(15, "CheckHMM: %s: state %d has NULL info", defName, state);
    }
    int const streams = hmm->swidth[0];
    if (streams >= 2) {
        int sum = 0;
        for (int s = 1; s <= streams; ++s)
            sum += hmm->swidth[s];
        if (sum != hmm->vecSize)
            Error(15, "CheckHMM: %s: hmm swidth sum %d != vecSize %d", defName, sum, hmm->vecSize);
    }
    // The scorers of full covariances and transforms hold a stream's values in a fixed work space.
    if (hmm->covKind != DIAGCOV) {
        // Diagonal covariances have no such limit here.
        for (int s = 1; s <= streams; ++s) {
            if (hmm->swidth[s] > kMaxScoredWidth)
                Error(15, "CheckHMM: %s: stream %d of %d values is wider than the %d that %s scoring holds", defName, s,
                      hmm->swidth[s], kMaxScoredWidth, CovName(hmm->covKind));
        }
    }
    for (int state = 2; state < hmm->numStates; ++state)
        CheckState(hmm, state);
}

void CheckState(HMMDef* hmm, int state)
{
    StateInfo* const si = hmm->svec[state].info;
    if (!si->pdf)
        Error(15, "CheckState: %s: state %d has no pdf", defName, state);
    int const streams = hmm->swidth[0];
    // Makes sure that each stream has its mixture array before CheckStream reads from it below.
    for (int s = 1; s <= streams; ++s) {
        if (!si->pdf[s].spdf || si->pdf[s].nMix < 1)
            Error(15, "CheckState: %s: Stream %d missing in state %d", defName, s, state);
    }
    if (streams > 1 && !si->weights)
        Error(15, "CheckState: %s: Stream weights missing in state %d", defName, state);
    if (hmm->durKind != NULLDUR && !si->dur)
        Error(15, "CheckState: %s: duration vector missing in state %d", defName, state);
    for (int s = 1; s <= streams; ++s)
        CheckStream(hmm, &si->pdf[s], s, state);
}

void CheckStream(HMMDef* hmm, StreamElem* se, int s, int state)
{
    float sum = 0;
    for (int m = 1; m <= se->nMix; ++m) {
        MixtureElem& me = se->spdf[m];
        sum += me.weight;
        // Mixtures of negligible weight count towards the sum but are not examined, so the empty
        // placeholders pass.
        if (me.weight > kMinMixWeight) {
            if (!me.mpdf)
                Error(15, "CheckStream: %s: MixDef %d missing in stream %d of state %d", defName, m, s, state);
            CheckMix(hmm, me.mpdf, s, state, m);
        }
    }
    // Allows for rounding in the stored weights; the negated form also refuses a NaN sum.
    if (!(sum >= 0.99f && sum <= 1.01f))
        Error(15, "CheckStream: %s: Mix weights sum %e in stream %d state %d", defName, static_cast<double>(sum), s,
              state);
}

void CheckMix(HMMDef* hmm, MixPDF* mp, int s, int state, int m)
{
    int const width = hmm->swidth[s];
    if (!mp->mean)
        Error(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL mean", defName, s, state, m);
    if (mp->mean->Size() != width)
        Error(15, "CheckMix: %s: mean for stream %d state %d mix %d has bad vecSize", defName, s, state, m);
    switch (hmm->covKind) {
    case DIAGCOV:
        if (!mp->var)
            Error(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL covariance", defName, s, state, m);
        if (mp->var->Size() != width)
            Error(15, "CheckMix: %s: var for stream %d state %d mix %d has bad vecSize", defName, s, state, m);
        break;
    case FULLCOV:
        if (!mp->inv)
            Error(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL covariance", defName, s, state, m);
        if (mp->inv->NumRows() != width || mp->inv->NumCols() != width)
            Error(15, "CheckMix: %s: inv for stream %d state %d mix %d has bad dimensions", defName, s, state, m);
        break;
    default:
        if (!mp->xform)
            Error(15, "CheckMix: %s: pdf for stream %d state %d mix %d has NULL covariance", defName, s, state, m);
        // The columns alone must match the stream; a transform may have a different number of
        // rows.
        if (mp->xform->NumCols() != width)
            Error(15, "CheckMix: %s: xform for stream %d state %d mix %d has bad dimensions", defName, s, state, m);
        break;
    }
    // LOG_ZERO marks a constant that is not set yet. Any other value, such as one read from the
    // definition, is kept.
    if (mp->gConst != static_cast<float>(LOG_ZERO))
        return;
    switch (hmm->covKind) {
    case DIAGCOV:
        FixDiagGConst(mp);
        break;
    case FULLCOV:
        // inv is the inverse of the covariance, so the log determinant changes sign: an inverse of
        // the single value 4 gives ln 4 = 1.386, and the covariance 0.25 has -1.386.
        FixFullGConst(mp, -CovDet(*mp->inv));
        break;
    default:
        Error(15, "CheckMix: No GConst set for xformc covariance matrix");
    }
}

void FixDiagGConst(MixPDF* mp)
{
    SVector const& var = *mp->var;
    // The constant is n times ln(6.2831853) plus the logs of the variances. Two variances of 1
    // give about 3.676.
    float sum = static_cast<float>(var.Size() * std::log(6.2831853));
    for (int i = 1; i <= var.Size(); ++i) {
        double const term = std::log(static_cast<double>(var[i]));
        // Catches a variance of zero, whose log is minus infinity, and a negative one, whose log
        // is NaN.
        if (!std::isfinite(term))
            Error(9, "FixDiagGConst: Numeric Error in log op");
        sum += static_cast<float>(term);
    }
    mp->gConst = sum;
}

void FixFullGConst(MixPDF* mp, float ldet)
{
    mp->gConst = static_cast<float>(mp->inv->NumRows() * std::log(6.2831853) + ldet);
}

// Unlike CheckMix it works out the constants again even if they are set, which is what a change of
// variances calls for. A pdf shared by several places is done again with the same result.
void FixGConsts(HMMDef* hmm)
{
    for (int state = 2; state < hmm->numStates; ++state) {
        StateInfo* const si = hmm->svec[state].info;
        for (int s = 1; s <= hmm->swidth[0]; ++s) {
            StreamElem const& se = si->pdf[s];
            for (int m = 1; m <= se.nMix; ++m) {
                if (se.spdf[m].weight <= kMinMixWeight)
                    continue;
                MixPDF* const mp = se.spdf[m].mpdf;
                switch (hmm->covKind) {
                case DIAGCOV:
                    FixDiagGConst(mp);
                    break;
                case FULLCOV:
                    FixFullGConst(mp, -CovDet(*mp->inv));
                    break;
                default:
                    Error(1000, "FixGConsts: Cannot fix the GConst for XFORMC Covariance");
                }
            }
        }
    }
}

// Links name and macro in both directions, so lookup by name needs no search. The structure stays
// with its owner: DeleteMacro frees the MacroDef alone.
void NewMacro(char type, NameCell* id, void* structure)
{
    if (id->macro)
        Error(12, "NewMacro: macro name %s already exists", id->name);
    auto* const macro = new MacroDef;
    macro->type = type;
    macro->id = id;
    macro->structure = structure;
    macro->next = macroList;
    macroList = macro;
    id->macro = macro;
    ++numMacros;
}

void DeleteMacro(char type, void* structure)
{
    if (!macroList)
        Error(999, "DeleteMacro: attempt to delete macro from empty list");
    // Walks over the links themselves rather than the nodes, so the head of the list is removed in
    // the same way as any other.
    for (MacroDef** at = &macroList; *at; at = &(*at)->next) {
        MacroDef* const macro = *at;
        if (macro->structure != structure)
            continue;
        if (macro->type != type)
            Error(999, "DeleteMacro: type mismatch %c/%c", macro->type, type);
        *at = macro->next;
        // Frees the name for a new macro; NewMacro refuses a name that still points to one.
        macro->id->macro = nullptr;
        delete macro;
        --numMacros;
        return;
    }
    Error(999, "DeleteMacro: macro of type %c not found", type);
}

void RemoveMacro(int nUse, char type, void* structure)
{
    // Acts when the last user lets go, and does nothing for a structure without a macro.
    if (nUse == 1 && FindMacroDef(structure))
        DeleteMacro(type, structure);
}

void* GetStructure(char type)
{
    char const* const name = GetString();
    NameCell* const id = GetLabId(name, false);
    if (!id || !id->macro)
        Error(13, "GetStructure: Attempt to access unknown macro %s", name);
    if (id->macro->type != type)
        Error(13, "GetStructure: %s Macro is type ~%c not ~%c", name, id->macro->type, type);
    return id->macro->structure;
}

MacroDef* MacroDefList()
{
    return macroList;
}

int HasMacros(char* types)
{
    if (numMacros == 0)
        return 0;
    if (types) {
        int length = 0;
        for (MacroDef const* m = macroList; m; m = m->next) {
            // Collects each letter once, in list order. The caller's buffer needs room for all the
            // different types and a terminator.
            if (!std::memchr(types, m->type, static_cast<std::size_t>(length)))
                types[length++] = m->type;
        }
        types[length] = '\0';
    }
    return 1;
}

short GetHSKind(HMMList const& list)
{
    char types[16] = {};
    if (!HasMacros(types))
        return 0;
    bool const mixtures = std::strchr(types, 'm') != nullptr;
    bool const states = std::strchr(types, 's') != nullptr;
    if (!mixtures && !states)
        return 0;
    // From here the answer depends on how widely the mixtures are shared: 2 if each 'm' macro is
    // used once by every emitting state, 1 otherwise.
    if (!mixtures)
        return 1;
    int emitting = 0;
    // Entry and exit states do not emit, so two models of 5 states give 6.
    for (int p = 1; p <= list.numPhysical; ++p)
        emitting += list.pList[p]->numStates - 2;
    for (MacroDef const* m = macroList; m; m = m->next) {
        if (m->type == 'm' && static_cast<MixPDF const*>(m->structure)->nUse != emitting)
            return 1;
    }
    return 2;
}

void LoadMacros2(char const* name, LipSyncConfigAdaptor& adaptor)
{
    // Runs for each definition once LoadMacros has been called, but has nothing to do while macros
    // exist.
    if (macroList)
        return;
    char directory[kMaxDefName + 1];
    // The file is looked for in the directory of the definition being read.
    std::string const fn = MakeFN(name, PathOf(defName, directory), nullptr);
    std::istringstream stream;
    adaptor.get_stream(fn.c_str(), stream);
    if (stream.fail())
        Error(3, "LoadMacros2: Cannot open macro file %s", fn.c_str());
    SourceScope const scope(stream);
    GetSym();
    while (curSym != EOFSYM) {
        ExpectSymbol(MACRO, "Macro sym expected");
        char const type = static_cast<char>(GetInt());
        // strchr also matches the terminator of the string, so a type of 0 needs its own test.
        if (!std::strchr("uvixdwmst", type) || type == '\0')
            HMError("LoadMacros2: bad macro type");
        GetString(); // the macro's name
    }
}

// Just remembers the name; HOpen does the loading, after the options of the next definition have
// been read.
void LoadMacros(char const* name)
{
    forceMacroLoad = true;
    std::strncpy(forcedMacroFN, name, kMaxMacroFN);
    forcedMacroFN[kMaxMacroFN] = '\0';
}

char const* MacroFileName()
{
    return macroFN;
}

void SetMacroFileName(char const* name)
{
    if (std::strlen(name) > kMaxMacroFN - 1)
        Error(14, "SetMacroFileName: Overint macro name");
    std::strcpy(macroFN, name);
}

void SetVFloor(short const* widths, Streams* floors, float value)
{
    floors->numStreams = widths[0];
    for (int s = 1; s <= widths[0]; ++s) {
        // The floor of stream 1 is looked up as "varFloor1", and so on; asking with false does not
        // add the name.
        std::string const name = "varFloor" + std::to_string(s);
        NameCell* const id = GetLabId(name.c_str(), false);
        if (id && id->macro) {
            if (id->macro->type != 'v')
                Error(28, "SetVFloor: Macro %s is of type %c", name.c_str(), id->macro->type);
            auto* const floor = static_cast<SVector*>(id->macro->structure);
            if (floor->Size() != widths[s])
                Error(28, "SetVFloor: Macro %s has vector size %d, should be %d", name.c_str(), floor->Size(),
                      widths[s]);
            // Points to the macro's own vector, so a later change to it shows here, while the
            // vector made below is separate.
            floors->vec[s] = floor;
            continue;
        }
        if (id)
            Error(-1, "%s used but not a variance floor macro", name.c_str());
        floors->vec[s] = new Vector(widths[s]);
        for (int i = 1; i <= widths[s]; ++i)
            (*floors->vec[s])[i] = value;
    }
}

void EnableTeeModels()
{
    enableTeeMods = true;
}

bool CompactTMOutput()
{
    return compactTMOutput;
}

void SetCompactTMOutput(bool compact)
{
    compactTMOutput = compact;
}

char* DurKind2Str(short kind, char* buf)
{
    return std::strcpy(buf, DurName(kind));
}

char* CovKind2Str(short kind, char* buf)
{
    return std::strcpy(buf, CovName(kind));
}

// Puts the file-level state back to its starting values. The pointers are just dropped: macros and
// placeholder pdfs are not deleted here, and pointers to them held elsewhere are not touched.
void Model_reset_globals() noexcept
{
    source = nullptr;
    defName[0] = '\0';
    itemsRead = 0;
    curSym = 0;
    curKind = 0;
    options = HMMOptions();
    options.covKind = DIAGCOV;
    options.durKind = NULLDUR;
    macroFN[0] = '\0';
    forcedMacroFN[0] = '\0';
    macroList = nullptr;
    numMacros = 0;
    for (TMixRec& rec : tmRecs)
        rec = TMixRec();
    tmRecsCleared = false;
    for (int s = 0; s <= Streams::kMaxStreams; ++s) {
        // Must be forgotten along with the rest, or the next set of models would share a
        // placeholder made for this one.
        emptyMix[s] = nullptr;
        emptyWidth[s] = 0;
    }
    forceMacroLoad = false;
    noMacrosFlag = false;
    enableTeeMods = false;
    compactTMOutput = false;
    firstVecSize = 0;
    firstCovKind = 0;
    firstSampKind = 0;
}

} // namespace LS
