#pragma once

#include <array>
#include <cstddef>
#include <string>

// The recogniser's built-in data, served by name through LipSyncConfigAdaptor.
namespace LipSyncData {

// "reclist": the eight mouth-class models "A" to "G" and "X", one a line, then a NUL.
extern std::array<unsigned char, 17> const fileRecList;
// "network": any sequence of mouth classes, at least one long, then a NUL.
extern std::array<unsigned char, 48> const fileNetwork;
// "bigram": big-endian floats: the number of labels (10), then per label its code (the letter's character code,
// -1 for ENTER, -2 for EXIT) and the probabilities of the labels that may follow it, in the order of the rows.
extern std::array<unsigned char, 444> const fileBigram;

// The bytes of a mouth-class model ("A" to "G", "X"): one hidden Markov model in the binary definition layout,
// trained on synthetic speech and compiled in; empty for any other name.
std::string MouthModel(char mouth);

} // namespace LipSyncData
