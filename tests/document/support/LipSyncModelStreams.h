#pragma once

#include "document/lipsync/LipSyncConfigAdaptor.h"

#include <string>
#include <vector>

// Builders of the recogniser's binary model definitions (big-endian float items: symbols, counts, values), of model
// lists and of bigram streams, for tests, fuzz seeds and benchmarks that give the recogniser models of their own.
namespace LipSyncModels {

// The items of a definition as they are appended.
class ItemWriter
{
public:
    ItemWriter& Item(float value);
    ItemWriter& Items(std::vector<float> const& values);
    std::string const& Bytes() const { return m_bytes; }
    int Count() const { return static_cast<int>(m_bytes.size() / 4); }

private:
    std::string m_bytes;
};

// One Gaussian of a stream: its weight, mean, and variances (diagonal models) or inverse covariance (full models,
// the whole symmetric matrix row by row); a gConst below -1e9 is left out of the stream.
struct Mixture
{
    float weight = 1;
    std::vector<float> mean;
    std::vector<float> variance;
    std::vector<float> inverse;
    float gConst = -1.0E10f;
};

struct Model
{
    int numStates = 5;
    std::vector<int> widths{8, 8, 8, 3};
    bool full = false;
    // mixtures[state - 2][stream - 1]: the listed mixtures of each emitting state and stream.
    std::vector<std::vector<std::vector<Mixture>>> mixtures;
    // numMixes[stream - 1] when it is written (else one mixture each).
    std::vector<int> numMixes;
    bool streamWeights = true;
    // numStates x numStates probabilities, row by row.
    std::vector<float> transitions;
};

// The definition's items: BEGINHMM, the options, the states, TRANSP, ENDHMM, EOF.
ItemWriter Write(Model const& model);
// A strict left-to-right chain: the entry leads to state 2, each emitting state stays with `stay` and moves on with
// 1 - stay.
std::vector<float> LeftToRight(int numStates, float stay);
// A model of the given widths whose every emitting state has one diagonal Gaussian per stream, with these means
// (all the streams' values one after another) and variances.
Model DiagonalModel(std::vector<int> const& widths, std::vector<float> const& means,
                    std::vector<float> const& variances, int numStates, float stay);
// The shape of the built-in mouth models (5 states, streams 8 8 8 3, full covariances, 7 mixtures), with the
// values of `seed`: means near `centre`, inverse covariances near the identity.
Model BuiltInShape(unsigned int seed, float centre);
// A bigram stream: count, then per label its code and n probabilities.
std::string Bigram(std::vector<std::pair<float, std::vector<float>>> const& rows);
// A model list: the names, one a line, then a NUL.
std::string List(std::vector<std::string> const& names);

} // namespace LipSyncModels
