#pragma once

// The log likelihood of one observation in one emitting state of a model: per stream a mixture of Gaussians,
// streams combined with their weights. Single-precision sums, no allocation: these run for every emitting state of
// every active model at every frame. LOG_ZERO stands for zero likelihood.
namespace LS {

class Vector;
struct HMMDef;
struct MixPDF;
struct StateInfo;
struct StreamElem;
struct Streams;

// The state's log output probability (state 2 ... numStates - 1).
float OutP(Streams& x, HMMDef* hmm, int state);
float POutP(Streams& x, HMMDef* hmm, StateInfo* si);
// One stream: one mixture scores its Gaussian whatever its weight; of several, those weighing more than 1e-5 are
// summed in the log domain with their weights.
float SOutP(Vector& x, HMMDef* hmm, StreamElem* se);
// One Gaussian by the model's covariance kind; LOG_ZERO for an unknown kind.
float MOutP(Vector& x, HMMDef* hmm, MixPDF* mp);
// One Gaussian over the first n values of x, with diagonal variances, a full inverse covariance or a transform.
float DOutP(Vector& x, int n, MixPDF* mp);
float FOutP(Vector& x, int n, MixPDF* mp);
float XOutP(Vector& x, int n, MixPDF* mp);

} // namespace LS
