/*
 * Turns model descriptions into the byte streams the recogniser reads. Every symbol, count and
 * value passes through ItemWriter as a four-byte float, and Write lays them out in the
 * definition's order. DiagonalModel and BuiltInShape fill a Model for Write, both taking their
 * transitions from LeftToRight. Bigram uses the same item format, while List produces plain text.
 */
#include "LipSyncModelStreams.h"

#include <bit>
#include <cstdint>
#include <random>

namespace LipSyncModels {

// The item codes of a binary model stream.
enum ModelStreamSymbol
{
    // Codes go through Item(float) just like counts and values, so only its position in the stream
    // tells a symbol from a number.
    BEGINHMM = 0,
    ENDHMM = 2,
    NUMMIXES = 3,
    NUMSTATES = 4,
    STREAMINFO = 5,
    VECSIZE = 6,
    NULLD = 7,
    DIAGC = 11,
    FULLC = 12,
    STATE = 14,
    MIXTURE = 16,
    STREAM = 17,
    SWEIGHTS = 18,
    MEAN = 19,
    VARIANCE = 20,
    INVCOVAR = 21,
    GCONST = 23,
    TRANSP = 26,
    EOFSYM = 29,
    KIND = 500
};

ItemWriter& ItemWriter::Item(float value)
{
    auto const bits = std::bit_cast<std::uint32_t>(value);
    // Shifting from the top byte down gives big-endian output on every host: 1.0f is 0x3F800000
    // and becomes 3F 80 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        m_bytes.push_back(static_cast<char>(bits >> shift));
    return *this;
}

ItemWriter& ItemWriter::Items(std::vector<float> const& values)
{
    for (float value : values)
        Item(value);
    return *this;
}

// The caller must supply numStates - 2 entries in mixtures, each with one list per width; they are
// indexed without a check.
ItemWriter Write(Model const& model)
{
    ItemWriter w;
    int vecSize = 0;
    for (int width : model.widths)
        vecSize += width;
    int const streams = static_cast<int>(model.widths.size());
    w.Item(BEGINHMM).Item(NUMSTATES).Item(float(model.numStates)).Item(STREAMINFO).Item(float(streams));
    for (int width : model.widths)
        w.Item(float(width));
    w.Item(VECSIZE).Item(float(vecSize)).Item(model.full ? FULLC : DIAGC).Item(NULLD).Item(KIND);
    // States count from 1, and the first and last have no mixtures. With 5 states this writes 2, 3
    // and 4, taken from mixtures[0] to [2].
    for (int state = 2; state < model.numStates; ++state) {
        w.Item(STATE).Item(float(state));
        if (!model.numMixes.empty()) {
            w.Item(NUMMIXES);
            for (int m : model.numMixes)
                w.Item(float(m));
        }
        if (model.streamWeights && streams > 1) {
            w.Item(SWEIGHTS).Item(float(streams));
            for (int s = 0; s < streams; ++s)
                w.Item(1.0f);
        }
        auto const& stateMixtures = model.mixtures[std::size_t(state - 2)];
        for (int s = 0; s < streams; ++s) {
            if (streams > 1)
                w.Item(STREAM).Item(float(s + 1));
            auto const& mixtures = stateMixtures[std::size_t(s)];
            for (std::size_t m = 0; m < mixtures.size(); ++m) {
                Mixture const& mix = mixtures[m];
                // A lone mixture without written counts gets no MIXTURE item, and its weight is
                // then left out too.
                if (mixtures.size() > 1 || !model.numMixes.empty())
                    w.Item(MIXTURE).Item(float(m + 1)).Item(mix.weight);
                w.Item(MEAN).Item(float(mix.mean.size())).Items(mix.mean);
                int const n = static_cast<int>(mix.mean.size());
                if (model.full) {
                    w.Item(INVCOVAR).Item(float(n));
                    // The matrix is symmetric, so only the upper triangle goes out, row by row.
                    // For n = 3 that is 6 of the 9 values, while the count written before them is
                    // still 3.
                    for (int i = 0; i < n; ++i)
                        for (int j = i; j < n; ++j)
                            w.Item(mix.inverse[std::size_t(i * n + j)]);
                } else {
                    w.Item(VARIANCE).Item(float(n)).Items(mix.variance);
                }
                if (mix.gConst > -1.0E9f)
                    w.Item(GCONST).Item(mix.gConst);
            }
        }
    }
    w.Item(TRANSP).Item(float(model.numStates)).Items(model.transitions);
    w.Item(ENDHMM).Item(EOFSYM);
    return w;
}

// Needs at least 2 states. For 5 states and stay 0.6, t[1] is 1, state 2 has t[6] = 0.6 and t[7] =
// 0.4, and the last row stays all zero because nothing leaves the exit.
std::vector<float> LeftToRight(int numStates, float stay)
{
    std::vector<float> t(std::size_t(numStates * numStates), 0.0f);
    t[1] = 1.0f;
    for (int i = 1; i < numStates - 1; ++i) {
        t[std::size_t(i * numStates + i)] = stay;
        t[std::size_t(i * numStates + i + 1)] = 1.0f - stay;
    }
    return t;
}

// Both value lists must hold at least the sum of the widths, and numStates must be at least 2. The
// counts stay unset, so Write emits each Gaussian without a mixture header.
Model DiagonalModel(std::vector<int> const& widths, std::vector<float> const& means,
                    std::vector<float> const& variances, int numStates, float stay)
{
    Model model;
    model.numStates = numStates;
    model.widths = widths;
    model.transitions = LeftToRight(numStates, stay);
    std::vector<std::vector<Mixture>> state;
    std::size_t at = 0;
    // Cuts each stream's slice out of the joined lists: widths 8, 8, 8, 3 start at 0, 8, 16 and
    // 24.
    for (int width : widths) {
        Mixture mix;
        mix.mean.assign(means.begin() + std::ptrdiff_t(at), means.begin() + std::ptrdiff_t(at + std::size_t(width)));
        mix.variance.assign(variances.begin() + std::ptrdiff_t(at),
                            variances.begin() + std::ptrdiff_t(at + std::size_t(width)));
        state.push_back({mix});
        at += std::size_t(width);
    }
    // Every emitting state gets a copy of the same mixtures.
    model.mixtures.assign(std::size_t(numStates - 2), state);
    return model;
}

// The state count and widths come from Model's defaults, which the four mixture counts and the
// 5-state chain must match. One generator feeds every value, so changing the order of the draws
// changes the model a seed gives.
Model BuiltInShape(unsigned int seed, float centre)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    Model model;
    model.full = true;
    model.numMixes = {7, 7, 7, 7};
    model.transitions = LeftToRight(5, 0.6f);
    for (int state = 2; state < 5; ++state) {
        std::vector<std::vector<Mixture>> streams;
        for (int width : model.widths) {
            std::vector<Mixture> mixtures;
            for (int m = 0; m < 7; ++m) {
                Mixture mix;
                mix.weight = 1.0f / 7;
                for (int i = 0; i < width; ++i)
                    mix.mean.push_back(centre + spread(random));
                mix.inverse.assign(std::size_t(width * width), 0.0f);
                for (int i = 0; i < width; ++i) {
                    // The diagonal lies between 1 and 2 and the other entries within 0.02 of zero.
                    // With a width of at most 8, a row's off-diagonal sum stays under 0.14, so the
                    // matrix is positive definite.
                    mix.inverse[std::size_t(i * width + i)] = 1.0f + 0.5f * (spread(random) + 1.0f);
                    for (int j = i + 1; j < width; ++j)
                        mix.inverse[std::size_t(i * width + j)] = mix.inverse[std::size_t(j * width + i)] =
                            0.02f * spread(random);
                }
                mix.gConst = 20.0f + spread(random);
                mixtures.push_back(mix);
            }
            streams.push_back(mixtures);
        }
        model.mixtures.push_back(streams);
    }
    return model;
}

// Row lengths are not written, so the reader must know them. Three rows of three probabilities
// make 1 + 3 * 4 = 13 items, or 52 bytes.
std::string Bigram(std::vector<std::pair<float, std::vector<float>>> const& rows)
{
    ItemWriter w;
    w.Item(float(rows.size()));
    for (auto const& [code, probabilities] : rows)
        w.Item(code).Items(probabilities);
    return w.Bytes();
}

std::string List(std::vector<std::string> const& names)
{
    std::string text;
    for (std::string const& name : names)
        text += name + "\n";
    // The NUL needs push_back, since appending "\0" as a C string would add nothing. An empty list
    // is just the NUL.
    text.push_back('\0');
    return text;
}

} // namespace LipSyncModels
