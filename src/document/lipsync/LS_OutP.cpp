/*
 * Scores one observation by going down a fixed chain: OutP finds the state's record, POutP
 * combines its streams, SOutP its mixtures, and MOutP picks the Gaussian formula. Scores are
 * logarithms throughout, so a stream weight multiplies a score while the log of a mixture weight
 * is added to it. The three Gaussian routines all return -0.5 times the sum of gConst and a
 * squared distance.
 */
#include "document/lipsync/LS_OutP.h"

#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_Model.h"
#include "document/lipsync/SMatrix.h"
#include "document/lipsync/SVector.h"

#include <cassert>
#include <cmath>

namespace LS {

namespace {

// x - mean over the first n values, in the fixed work space the reader keeps widths within.
void Difference(Vector const& x, int n, MixPDF const* mp, float* d)
{
    assert(n <= kMaxScoredWidth);
    float const* const xs = x.Data();
    float const* const mean = mp->mean->Data();
    for (int i = 0; i < n; ++i)
        d[i] = xs[i] - mean[i];
}

} // namespace

float OutP(Streams& x, HMMDef* hmm, int state)
{
    return POutP(x, hmm, hmm->svec[state].info);
}

float POutP(Streams& x, HMMDef* hmm, StateInfo* si)
{
    // A lone stream without weights needs no loop; a state that reaches the loop must carry
    // weights.
    if (x.numStreams == 1 && !si->weights)
        return SOutP(x[1], hmm, &si->pdf[1]);
    float sum = 0;
    for (int s = 1; s <= hmm->swidth[0]; ++s)
        sum += (*si->weights)[s] * SOutP(x[s], hmm, &si->pdf[s]);
    return sum;
}

float SOutP(Vector& x, HMMDef* hmm, StreamElem* se)
{
    if (se->nMix == 1)
        return MOutP(x, hmm, se->spdf[1].mpdf);
    if (se->nMix < 1)
        return static_cast<float>(LOG_ZERO);
    // Stays LOG_ZERO when no mixture passes the weight test.
    double total = LOG_ZERO;
    for (int m = 1; m <= se->nMix; ++m) {
        MixtureElem const& me = se->spdf[m];
        if (me.weight > kMinMixWeight)
            total = LAdd(total, std::log(me.weight) + MOutP(x, hmm, me.mpdf));
    }
    return static_cast<float>(total);
}

float MOutP(Vector& x, HMMDef* hmm, MixPDF* mp)
{
    int const n = mp->mean->Size();
    switch (hmm->covKind) {
    case DIAGCOV:
        return DOutP(x, n, mp);
    case FULLCOV:
        return FOutP(x, n, mp);
    case XFORMCOV:
        return XOutP(x, n, mp);
    default:
        return static_cast<float>(LOG_ZERO);
    }
}

float DOutP(Vector& x, int n, MixPDF* mp)
{
    float const* const xs = x.Data();
    float const* const mean = mp->mean->Data();
    float const* const var = mp->var->Data();
    float sum = mp->gConst;
    for (int i = 0; i < n; ++i) {
        float const d = xs[i] - mean[i];
        // With x 3, mean 1, variance 4 and gConst 2, the sum is 2 + 4 / 4 = 3 and the score -1.5.
        sum += d * d / var[i];
    }
    return -0.5f * sum;
}

float FOutP(Vector& x, int n, MixPDF* mp)
{
    float d[kMaxScoredWidth];
    Difference(x, n, mp, d);
    SMatrix const& inv = *mp->inv;
    float sum = 0;
    for (int i = 1; i <= n; ++i) {
        float const* const row = inv[i].Data();
        for (int j = i + 1; j <= n; ++j)
            sum += (d[i - 1] * d[j - 1]) * row[j - 1];
    }
    // The inverse is taken as symmetric: only entries above the diagonal were read, and doubling
    // counts their mirror images.
    sum *= 2;
    sum += mp->gConst;
    for (int i = 1; i <= n; ++i)
        sum += d[i - 1] * d[i - 1] * inv[i][i];
    return -0.5f * sum;
}

float XOutP(Vector& x, int n, MixPDF* mp)
{
    float d[kMaxScoredWidth];
    Difference(x, n, mp, d);
    SMatrix const& xform = *mp->xform;
    float sum = 0;
    for (int k = 1; k <= xform.NumRows(); ++k) {
        float const* const row = xform[k].Data();
        float y = 0;
        for (int j = 0; j < n; ++j)
            y += row[j] * d[j];
        // The squared projections already are the distance, so no variance divides them.
        sum += y * y;
    }
    return -0.5f * (sum + mp->gConst);
}

} // namespace LS
