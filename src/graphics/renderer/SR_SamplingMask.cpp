#include "graphics/renderer/SR_SamplingMask.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kLevels = 257;
constexpr int kPatterns = 16;
constexpr int kOrders = 256;

using LevelPatterns = std::array<uint16_t, kPatterns>;
using Order = std::array<uint8_t, kPatterns>;

// The four bits of v reversed: consecutive indices land far apart.
constexpr int ReverseNibble(int v)
{
    return ((v & 1) << 3) | ((v & 2) << 1) | ((v & 4) >> 1) | ((v & 8) >> 3);
}

// The sub-pixel at position k (0 to 255) of a cyclic walk that visits every row once in each run of 16 steps and
// every column once in each aligned block of 16, so that any run of the walk is spread over rows and columns.
constexpr std::pair<int, int> WalkCell(int k)
{
    const int step = k % kPatterns;
    const int block = k / kPatterns;
    const int row = ReverseNibble(step);
    const int column = (ReverseNibble(block) + step * 5 + 3) % kPatterns;
    return {row, column};
}

// Level L covers the L sub-pixels of the walk starting at a position that moves with the level, so that the
// levels are not nested. Three levels are pinned to the patterns the renderer has always drawn.
std::array<LevelPatterns, kLevels> MakeScreenDoorPatterns()
{
    std::array<LevelPatterns, kLevels> levels{};
    for (int level = 0; level < kLevels; ++level) {
        const int start = (level * 101) % SR_SamplingMask::s_subPixels;
        for (int i = 0; i < level; ++i) {
            const auto [row, column] = WalkCell((start + i) % SR_SamplingMask::s_subPixels);
            levels[level][row] = uint16_t(levels[level][row] | (1u << column));
        }
    }
    levels[1] = {};
    levels[1][12] = 0x0020;
    levels[2] = {};
    levels[2][7] = 0x4000;
    levels[2][9] = 0x0800;
    levels[255].fill(0xffff);
    levels[255][1] = 0xfffb;
    return levels;
}

// A small fixed generator, so that the orders are the same on every machine and in every build.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::array<Order, kOrders> MakePatternOrders()
{
    std::array<Order, kOrders> orders{};
    orders[0] = {9, 13, 5, 14, 12, 15, 4, 10, 0, 7, 6, 11, 1, 8, 2, 3};
    orders[1] = {7, 0, 12, 1, 6, 15, 3, 9, 5, 8, 2, 10, 4, 14, 11, 13};
    uint32_t state = 0x51a7u;
    for (int n = 2; n < kOrders; ++n) {
        Order order{};
        do {
            for (int i = 0; i < kPatterns; ++i)
                order[i] = uint8_t(i);
            for (int i = kPatterns - 1; i > 0; --i)
                std::swap(order[i], order[NextRandom(state) % uint32_t(i + 1)]);
        } while (std::find(orders.begin(), orders.begin() + n, order) != orders.begin() + n);
        orders[n] = order;
    }
    return orders;
}

const std::array<LevelPatterns, kLevels>& ScreenDoorPatterns()
{
    static const auto patterns = MakeScreenDoorPatterns();
    return patterns;
}

const std::array<Order, kOrders>& PatternOrders()
{
    static const auto orders = MakePatternOrders();
    return orders;
}

// Shared by every renderer of the process, on the user interface thread only.
uint8_t g_orderNo = 0;

int ScreenDoorLevel(float alpha)
{
    return std::clamp(int(alpha * 256.0f), 0, 256);
}

} // namespace

uint16_t SR_ScreenDoorPattern(int level, int pattern)
{
    return ScreenDoorPatterns()[level][pattern];
}

const uint8_t* SR_GetNewOrder()
{
    g_orderNo = uint8_t(g_orderNo + 1);
    return PatternOrders()[g_orderNo].data();
}

const uint8_t* SR_PatternOrder(int n)
{
    return PatternOrders()[n].data();
}

uint32_t SR_LastColumnMask(int n)
{
    const uint32_t half = n >= 16 ? 0xffffu : (1u << n) - 1u;
    return (half << 16) | half;
}

SR_SamplingMask::SR_SamplingMask(float alpha)
{
    if (alpha <= 0.0f) {
        state = Empty;
    } else if (alpha >= 1.0f) {
        state = Full;
    } else {
        state = Partial;
        SetScreenDoorBits(alpha, false);
    }
}

void SR_SamplingMask::SetScreenDoorBits(float alpha, bool intersect)
{
    const int level = ScreenDoorLevel(alpha);
    const uint8_t* order = SR_GetNewOrder();
    for (int r = 0; r < 16; ++r) {
        const uint16_t pattern = SR_ScreenDoorPattern(level, order[r]);
        SetRow(r, intersect ? uint16_t(Row(r) & pattern) : pattern);
    }
}

void SR_SamplingMask::SetTransparancy(float alpha)
{
    if (alpha <= 0.0f) {
        state = Empty;
    } else if (alpha >= 1.0f) {
        state = Full;
    } else {
        ResetBits();
        SetScreenDoorBits(alpha, true);
    }
}

int SR_SamplingMask::Area() const
{
    // Bits counted in parallel within 64-bit words: without a population-count instruction in the target's base
    // set, std::popcount is a library call per word, and this runs for every partly covered pixel.
    uint64_t total = 0;
    for (int i = 0; i < s_words; i += 2) {
        uint64_t x = uint64_t(bits[i]) << 32 | bits[i + 1];
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
        total += (x * 0x0101010101010101ull) >> 56;
    }
    return int(total);
}

float SR_SamplingMask::Coverage() const
{
    switch (state) {
    case Full:
        return 1.0f;
    case Empty:
        return 0.0f;
    case Partial:
        break;
    }
    return float(Area()) / float(s_subPixels);
}

void SR_SamplingMask::FillBits(uint32_t word)
{
    std::fill(std::begin(bits), std::end(bits), word);
}

void SR_SamplingMask::ResetBits()
{
    if (state == Full)
        FillBits(0xffffffffu);
    else if (state == Empty)
        FillBits(0);
    state = Partial;
}

bool SR_SamplingMask::AllBitsSet() const
{
    uint32_t all = ~0u;
    for (uint32_t word : bits)
        all &= word;
    return all == ~0u;
}

bool SR_SamplingMask::NoBitSet() const
{
    uint32_t any = 0;
    for (uint32_t word : bits)
        any |= word;
    return any == 0;
}

void SR_SamplingMask::Normalise()
{
    if (state != Partial)
        return;
    if (NoBitSet())
        state = Empty;
    else if (AllBitsSet())
        state = Full;
}

void SR_SamplingMask::Add(const SR_SamplingMask& m)
{
    if (state == Full || m.state == Empty)
        return;
    if (state == Empty || m.state == Full) {
        *this = m;
        return;
    }
    for (int k = 0; k < s_words; ++k)
        bits[k] |= m.bits[k];
}

void SR_SamplingMask::Intersect(const SR_SamplingMask& m)
{
    if (state == Empty || m.state == Full)
        return;
    if (state == Full || m.state == Empty) {
        *this = m;
        return;
    }
    for (int k = 0; k < s_words; ++k)
        bits[k] &= m.bits[k];
}

void SR_SamplingMask::ClipWith(const SR_SamplingMask& m)
{
    if (state == Empty || m.state == Empty)
        return;
    if (m.state == Full) {
        state = Empty;
        return;
    }
    ResetBits();
    for (int k = 0; k < s_words; ++k)
        bits[k] &= ~m.bits[k];
}

void SR_SamplingMask::Invert()
{
    if (state == Full) {
        state = Empty;
    } else if (state == Empty) {
        state = Full;
    } else {
        for (uint32_t& word : bits)
            word = ~word;
    }
}

void SR_SamplingMask::SetLastColumn(int n)
{
    if (n <= 0) {
        state = Empty;
    } else if (n >= 16) {
        state = Full;
    } else {
        state = Partial;
        FillBits(SR_LastColumnMask(n));
    }
}

void SR_SamplingMask::SetLastColumnRight(int n)
{
    if (n <= 0) {
        state = Full;
    } else if (n >= 16) {
        state = Empty;
    } else {
        state = Partial;
        FillBits(~SR_LastColumnMask(n));
    }
}

void SR_SamplingMask::AddLastColumnRight(int n)
{
    if (state == Empty) {
        SetLastColumnRight(n);
        return;
    }
    if (n >= 16 || state == Full)
        return;
    if (n <= 0) {
        state = Full;
        return;
    }
    ResetBits();
    for (uint32_t& word : bits)
        word |= ~SR_LastColumnMask(n);
}

void SR_SamplingMask::ClearLastColumnRight(int n)
{
    if (n >= 16 || state == Empty)
        return;
    if (n <= 0) {
        state = Empty;
        return;
    }
    ResetBits();
    for (uint32_t& word : bits)
        word &= SR_LastColumnMask(n);
}

namespace {

// The sub-pixels whose counter is above zero and those below zero, one 16-bit row of columns per sub-row, laid out
// two rows to a word as the mask's bits are (row 2k in the high half of word k). It runs for every pixel an edge
// passes.
#if defined(__SSE2__)
void SignedWords(const int8_t* counters, uint32_t (&positive)[SR_SamplingMask::s_words],
                 uint32_t (&negative)[SR_SamplingMask::s_words])
{
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < SR_SamplingMask::s_words; ++k) {
        const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(counters + 32 * k));
        const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(counters + 32 * k + 16));
        // Byte c of a sub-row is column c, and the sign mask puts it at bit c.
        positive[k] = uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(high, zero))) << 16 |
                      uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi8(low, zero)));
        negative[k] = uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(high, zero))) << 16 |
                      uint32_t(_mm_movemask_epi8(_mm_cmplt_epi8(low, zero)));
    }
}
#else
void SignedWords(const int8_t* counters, uint32_t (&positive)[SR_SamplingMask::s_words],
                 uint32_t (&negative)[SR_SamplingMask::s_words])
{
    for (int k = 0; k < SR_SamplingMask::s_words; ++k) {
        positive[k] = 0;
        negative[k] = 0;
        for (int half = 0; half < 2; ++half) {
            const int8_t* row = counters + 32 * k + 16 * half;
            const int shift = half == 0 ? 16 : 0;
            for (int column = 0; column < 16; ++column) {
                positive[k] |= uint32_t(row[column] > 0 ? 1u : 0u) << (shift + column);
                negative[k] |= uint32_t(row[column] < 0 ? 1u : 0u) << (shift + column);
            }
        }
    }
}
#endif

} // namespace

void SR_WideSamplingMask::AddColumns(const int8_t (&heights)[16], int8_t step)
{
    int8_t highest = 0;
    for (int8_t height : heights)
        highest = height > highest ? height : highest;
#if defined(__SSE2__)
    const __m128i columns = _mm_loadu_si128(reinterpret_cast<const __m128i*>(heights));
    const __m128i steps = _mm_set1_epi8(step);
    for (int row = 0; row < highest; ++row) {
        // The columns that reach above this sub-row take the step.
        const __m128i reached = _mm_cmpgt_epi8(columns, _mm_set1_epi8(static_cast<char>(row)));
        auto* counter = reinterpret_cast<__m128i*>(counters + 16 * row);
        _mm_store_si128(counter, _mm_add_epi8(_mm_load_si128(counter), _mm_and_si128(reached, steps)));
    }
#else
    for (int row = 0; row < highest; ++row) {
        for (int column = 0; column < 16; ++column) {
            if (heights[column] > row)
                At(row, column) = int8_t(At(row, column) + step);
        }
    }
#endif
}

SR_SamplingMask SR_WideSamplingMask::ToMask() const
{
    uint32_t positive[SR_SamplingMask::s_words];
    uint32_t negative[SR_SamplingMask::s_words];
    SignedWords(counters, positive, negative);
    SR_SamplingMask mask;
    mask.state = SR_SamplingMask::Partial;
    for (int k = 0; k < SR_SamplingMask::s_words; ++k)
        mask.bits[k] = positive[k];
    return mask;
}

void SR_WideSamplingMask::CombineWithMask(SR_SamplingMask& mask) const
{
    uint32_t positive[SR_SamplingMask::s_words];
    uint32_t negative[SR_SamplingMask::s_words];
    SignedWords(counters, positive, negative);
    mask.ResetBits();
    for (int k = 0; k < SR_SamplingMask::s_words; ++k)
        mask.bits[k] = (mask.bits[k] | positive[k]) & ~negative[k];
}

void SR_MaskLine::Add(const SR_MaskLine& other)
{
    if (!other.IsTouched())
        return;
    Touch(other.m_min, other.m_max);
    for (int x = other.m_min; x <= other.m_max; ++x)
        m_masks[x].Add(other.m_masks[x]);
}

void SR_MaskLine::Threshold(float t)
{
    if (!IsTouched())
        return;
    for (int x = m_min; x <= m_max; ++x) {
        SR_SamplingMask& mask = m_masks[x];
        mask.state = mask.Coverage() < t ? SR_SamplingMask::Empty : SR_SamplingMask::Full;
    }
}
