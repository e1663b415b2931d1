#pragma once

#include <cstdint>
#include <vector>

// 8 kHz 16-bit mono sound shaped like speech: voiced stretches (a pulse train at a drifting pitch through three
// formant resonators), hissing stretches and near-silent pauses, each 80 to 300 ms long. The same seed gives the
// same samples.
std::vector<std::int16_t> SyntheticSpeech(int samples, unsigned int seed);
