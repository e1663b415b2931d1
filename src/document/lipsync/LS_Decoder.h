#pragma once

#include "document/lipsync/LipSincer.h"

#include <vector>

class CLipSyncProgressCallBack;
class LipSyncConfigAdaptor;

// The recogniser's decoder: a one-pass Viterbi search by token passing over the recognition network, one instance of
// a model per network node, weighted by a bigram of mouth classes (or, without one, by the network's link sets). Set
// up once per detection run (InitDecoder), it decodes any number of utterances (MatchData). Errors throw
// LS_RecogniserError; the decoder's memory belongs to the recogniser's allocator, whose teardown calls
// Dec_reset_globals.
namespace LS {

class Matrix;
struct DataFile;
struct HMMList;
struct Network;

// Clears the name table and sets up from the streams "reclist", "network" and "bigram".
void InitDecoder(LipSyncConfigAdaptor& adaptor);
// Loads the models of the list, parses the network and attaches a model instance to each of its nodes, and loads
// the bigram (none: link-set mode).
void Initialise(char const* hmmListName, char const* networkName, char const* bigramName,
                LipSyncConfigAdaptor& adaptor);
// Decodes one utterance held in an in-memory speech file (opened here with SpOp and closed at the end) and appends
// its mouths to `out`: 0 when done (warning -340 and nothing appended when no path reached the end), -1 when the
// progress callback asked to stop (`out` is left as it was).
int MatchData(DataFile* file, std::vector<LipSincer::OneMouth_t>& out, CLipSyncProgressCallBack* progress);
// Frees every traceback record.
void DisposePLR();
// The mouth class of a label: its first letter when it is "X" or "A" to "G", else 'X'.
int NameToID(char const* name);

// What the decoder was set up with (tests and tools).
HMMList const& DecoderModels();
Network const& DecoderNetwork();
// The log bigram, rows and columns numbered as the names' bigram rows; null in link-set mode.
Matrix const* DecoderBigram();

void Dec_reset_globals() noexcept;

} // namespace LS
