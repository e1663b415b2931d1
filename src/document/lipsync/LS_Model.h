#pragma once

#include "document/lipsync/HMMDef.h"
#include "document/lipsync/HMMList.h"
#include "document/lipsync/MacroDef.h"
#include "document/lipsync/MixPDF.h"
#include "document/lipsync/MixtureElem.h"
#include "document/lipsync/StateElem.h"
#include "document/lipsync/StateInfo.h"
#include "document/lipsync/StreamElem.h"

#include <string>

class LipSyncConfigAdaptor;

// The reader of the recogniser's acoustic models: the HMM list, which names the models, and one binary definition
// per model, both served by name by the config adaptor. A binary definition is a sequence of big-endian
// single-precision items: symbols, counts and values. A binary stream cannot hold a string, so macros, tied mixtures
// and state labels cannot be expressed in it (their readers stop). The reader builds the model set in the
// recogniser's allocator, checks it and completes the Gaussian constants. Errors throw LS_RecogniserError; a damaged
// definition names the stream and the item where reading stopped. Process-wide state, restored by
// Model_reset_globals.
namespace LS {

class SMatrix;
class SVector;
struct NameCell;

// The symbols of a binary definition.
enum HMMSymbol : short
{
    BEGINHMM = 0,
    USE = 1,
    ENDHMM = 2,
    NUMMIXES = 3,
    NUMSTATES = 4,
    STREAMINFO = 5,
    VECSIZE = 6,
    NULLD = 7,
    POISSOND = 8,
    GAMMAD = 9,
    GEND = 10,
    DIAGC = 11,
    FULLC = 12,
    XFORMC = 13,
    STATE = 14,
    TMIX = 15,
    MIXTURE = 16,
    STREAM = 17,
    SWEIGHTS = 18,
    MEAN = 19,
    VARIANCE = 20,
    INVCOVAR = 21,
    XFORM = 22,
    GCONST = 23,
    DURATION = 24,
    LABEL = 25,
    TRANSP = 26,
    SAMPKIND = 27,
    MACRO = 28,
    EOFSYM = 29
};

// The item that stands for the parameter kind MFCC_E_D_A.
constexpr int kKindSymbol = 500;

// Covariance kinds and duration kinds.
enum CovKind : short
{
    DIAGCOV = 0,
    FULLCOV = 1,
    XFORMCOV = 2
};
enum DurKind : short
{
    NULLDUR = 0,
    POISSONDUR = 1,
    GAMMADUR = 2,
    GENDUR = 3
};

// Mixtures whose weight is at most this are ignored.
constexpr float kMinMixWeight = 1.0E-5f;
// The widest stream that full covariances and transforms are scored with (their work space is fixed).
constexpr int kMaxScoredWidth = 132;

// The options of the definition being read or written.
struct HMMOptions
{
    short numStates = 0;
    short vecSize = 0;
    short swidth[Streams::kMaxStreams + 1] = {};
    short nMix[Streams::kMaxStreams + 1] = {};
    short sampKind = 0;
    short covKind = 0;
    short durKind = 0;
};

// The tied mixture of one stream.
struct TMixRec
{
    NameCell* mixId = nullptr;
    short nMix = 0;
    MixPDF** mixes = nullptr; // mixes[1 ... nMix]
};

HMMList* CreateHMMList(HMMList* list, char const* name, LipSyncConfigAdaptor& adaptor);
void LoadHMMDefs(HMMList* list, LipSyncConfigAdaptor& adaptor, char const* ext);
void LoadHMM(NameCell* name, HMMDef* hmm, LipSyncConfigAdaptor& adaptor, char const* ext);
// The stream name of a model: its name, then "." and ext when ext is given.
std::string MakeHFN(NameCell const* name, char const* ext);
void HOpen(char const* name, LipSyncConfigAdaptor& adaptor, HMMDef* hmm, bool noMacros);
// The model of the first of entries 1 ... i-1 with that physical name, or null.
HMMDef* FindHMM(int i, HMMList const& list, NameCell const* phys);
// The index (from 1) of the entry with that logical name, or 0.
int HMMIndex(HMMList const& list, NameCell const* logical);

// Readers of the current definition stream; each leaves the next symbol read.
float GetFloat();
int GetInt();
void GetSym();
char const* GetString();
void GetOption();
SVector* GetMean();
SVector* GetVariance();
SMatrix* GetInvCovar();
SMatrix* GetTransform();
SVector* GetDuration();
SVector* GetSWeights();
MixPDF* GetMixPDF();
void GetMixture(StreamElem* se, int s);
void GetStream(StateInfo* si);
StateInfo* GetStateInfo();
SMatrix* GetTransMat();
void GetTiedMixtures(StreamElem* se, int s);
MixtureElem* CreateME(int m);
StreamElem* CreateSE(int s);
void MakeStateArray(HMMDef* hmm);
// The shared density of stream s for mixtures a state lists but does not define.
MixPDF* EmptyMixPDF(int width, int s);
void InitOptions();
void LoadOptions(HMMDef* hmm);
void InitTMixRecs();
HMMOptions& CurrentOptions();
TMixRec& TiedMixtures(int s);
short CurrentSymbol();

void CheckHMM(HMMDef* hmm);
void CheckState(HMMDef* hmm, int state);
void CheckStream(HMMDef* hmm, StreamElem* se, int s, int state);
void CheckMix(HMMDef* hmm, MixPDF* mp, int s, int state, int m);

void FixDiagGConst(MixPDF* mp);
void FixFullGConst(MixPDF* mp, float ldet);
void FixGConsts(HMMDef* hmm);

void NewMacro(char type, NameCell* id, void* structure);
void DeleteMacro(char type, void* structure);
// Deletes the macro of the part when the part's use count is exactly 1.
void RemoveMacro(int nUse, char type, void* structure);
void* GetStructure(char type);
MacroDef* MacroDefList();
// 0 without macros; else 1, and types (when given) receives each macro type letter once.
int HasMacros(char* types);
// How the set shares densities: 0 plain, 1 shared, 2 tied.
short GetHSKind(HMMList const& list);
void LoadMacros2(char const* name, LipSyncConfigAdaptor& adaptor);
void LoadMacros(char const* name);
char const* MacroFileName();
void SetMacroFileName(char const* name);
// One variance floor per stream: the macro "varFloor<s>" when there is one, else a vector of the value.
void SetVFloor(short const* widths, Streams* floors, float value);
void EnableTeeModels();
bool CompactTMOutput();
void SetCompactTMOutput(bool compact);

// Stops with a format error naming the definition and the item where reading stopped (status 10).
[[noreturn]] void HMError(char const* message);
char* DurKind2Str(short kind, char* buf);
char* CovKind2Str(short kind, char* buf);

void Model_reset_globals() noexcept;

} // namespace LS
