#pragma once

// potrace, the independent tracer that the tracing, brush and vectorising benchmarks measure ours against: a picture
// in its bitmap, and one trace per benchmark iteration.

#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace potrace_yardstick {

// Rows of words, the leftmost pixel in the most significant bit, ink 1. The bitmap's map is set when it is traced,
// so that a copy traces its own words.
struct Bitmap
{
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
};

// isInk(x, y) tells whether the picture's pixel is ink.
template <class IsInk> Bitmap MakeBitmap(int width, int height, IsInk const& isInk)
{
    constexpr int bits = int(sizeof(potrace_word) * 8);
    Bitmap result;
    int const dy = (width + bits - 1) / bits;
    result.words.assign(std::size_t(dy) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isInk(x, y))
                result.words[std::size_t(y) * std::size_t(dy) + std::size_t(x / bits)] |= potrace_word(1)
                                                                                          << (bits - 1 - x % bits);
    result.bitmap.w = width;
    result.bitmap.h = height;
    result.bitmap.dy = dy;
    return result;
}

struct Counts
{
    std::size_t outlines = 0;
    // A corner is two straight segments, a curve one cubic.
    std::size_t segments = 0;
};

// Traces the picture once per iteration, every outline kept as ours keeps them and the other settings at potrace's
// defaults. Answers the counts of the last trace; a failure is reported to the state and answers nothing counted.
inline Counts TraceEachIteration(benchmark::State& state, Bitmap& picture)
{
    picture.bitmap.map = picture.words.data();
    std::unique_ptr<potrace_param_t, void (*)(potrace_param_t*)> param(potrace_param_default(), potrace_param_free);
    param->turdsize = 0;
    Counts counts;
    for (auto _ : state) {
        std::unique_ptr<potrace_state_t, void (*)(potrace_state_t*)> result(potrace_trace(param.get(), &picture.bitmap),
                                                                            potrace_state_free);
        if (!result || result->status != POTRACE_STATUS_OK) {
            state.SkipWithError("potrace failed");
            return {};
        }
        counts = {};
        for (potrace_path_t const* path = result->plist; path; path = path->next) {
            ++counts.outlines;
            for (int i = 0; i < path->curve.n; ++i)
                counts.segments += path->curve.tag[i] == POTRACE_CORNER ? 2 : 1;
        }
    }
    return counts;
}

} // namespace potrace_yardstick
