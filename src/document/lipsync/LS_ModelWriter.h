#pragma once

#include <cstdio>

class LipSyncConfigAdaptor;

// The text form of HMM definitions and macro files, written from a model set in memory, and the utilities around a
// model set: sorting mixtures, profiles, physical names and release. A part that a macro names is written as a
// reference to it ("~t \"name\"") except inside the macro file itself. Numbers are written in the C locale. Errors
// throw LS_RecogniserError.
namespace LS {

class SMatrix;
class SVector;
struct HMMDef;
struct HMMList;
struct MixPDF;
struct StateInfo;
struct StreamElem;

void HSave(char const* path, HMMDef* hmm);
// Copies the model's options into the reader's state that the writers use.
void StoreOptions(HMMDef* hmm);
void PutMean(std::FILE* f, SVector* v, bool inMacro);
void PutVariance(std::FILE* f, SVector* v, bool inMacro);
void PutDuration(std::FILE* f, SVector* v, bool inMacro);
void PutSWeights(std::FILE* f, SVector* v, bool inMacro);
void PutInvCovar(std::FILE* f, SMatrix* m, bool inMacro);
void PutTransform(std::FILE* f, SMatrix* m, bool inMacro);
// The stored logarithms written back as probabilities; the exit row as zeros. Status 11 for a row that is all zero
// or does not add up to 1.
void PutTransMat(std::FILE* f, SMatrix* m, bool inMacro);
void PutMixPDF(std::FILE* f, MixPDF* mp, bool inMacro);
void PutStateInfo(std::FILE* f, StateInfo* si, bool inMacro);
// "<Tmix>" and the generic name, then the weights times 10, a run of equal weights written once with "*count".
void PutTiedMixtures(std::FILE* f, StreamElem* se);
void WriteMacro(std::FILE* f, char type, void* structure);
// The name of the part's macro and its type, or null.
char const* FindMacro(void const* structure, char* type);
void SaveMacros(char const* path);
void SaveHMMDefs(HMMList* list, char const* ext, LipSyncConfigAdaptor& adaptor, bool compact);
// The name of a tied mixture's first component's macro without its final "1".
char* GenericMixName(MixPDF* mp, char* buf);
int MaxMixtures(HMMDef* hmm);
// Sorts the mixtures of every stream of every emitting state by weight, largest first (equal weights keep their
// order).
void SortMixtures(HMMList& list);
char const* PhysName(HMMList const& list, HMMDef const* hmm);
void PrintProfile(HMMDef* hmm);

// Release: each part goes when its last user lets go of it (use counts are honoured, so a part shared with another
// model, state or density stays), and its macro goes with it.
void FreeHMMDef(HMMDef* hmm);
void FreeSVec(SVector* v, char type);
void FreeStateInfo(HMMDef* hmm, StateInfo* si);
void FreePDF(HMMDef* hmm, StateInfo* si);
void FreeStream(HMMDef* hmm, StreamElem* se);
void FreeMixPDF(HMMDef* hmm, MixPDF* mp);

} // namespace LS
