#pragma once

#include <cstdint>
#include <limits>
#include <memory>

// The coverage of one pixel by a shape: 16 x 16 sub-pixels, one bit each. Row r is the sub-row whose top edge lies
// (15 - r) / 16 below the pixel's top edge (row 0 is the bottom one); bit c of a row is the sub-column from c / 16 to
// (c + 1) / 16 of the pixel's width. Full and empty masks carry no meaningful bits, so the common cases cost one
// state test; bit work goes word by word, two rows to a word (row 2k in the high half of word k).
struct SR_SamplingMask
{
    enum State : int32_t
    {
        Full = 0,
        Empty = 1,
        Partial = 2,
    };

    static constexpr int s_words = 8;
    static constexpr int s_subPixels = 256;

    State state = Empty;
    uint32_t bits[s_words] = {};

    SR_SamplingMask() = default;
    // A screen-door mask of density alpha, its patterns arranged by the next order.
    explicit SR_SamplingMask(float alpha);

    // Thins the mask to density alpha with the screen-door patterns.
    void SetTransparancy(float alpha);
    // Covered sub-pixels of the bits, 0 to 256.
    int Area() const;
    // Whether the bits cover every sub-pixel, or none: answered without counting them.
    bool AllBitsSet() const;
    bool NoBitSet() const;
    // Coverage as a fraction: full 1, empty 0, partial Area / 256.
    float Coverage() const;
    // Turns a full or empty mask into the partial mask with the same bits.
    void ResetBits();
    // A partial mask with no bit set becomes empty, one with every bit set full.
    void Normalise();
    bool IsEmpty() const { return state == Empty; }
    bool IsFull() const { return state == Full; }

    void Add(const SR_SamplingMask& m);
    void Intersect(const SR_SamplingMask& m);
    // This mask without m.
    void ClipWith(const SR_SamplingMask& m);
    void Invert();

    // Column edges: n counts sub-columns from the left, 0 to 16.
    void SetLastColumn(int n);
    void SetLastColumnRight(int n);
    void AddLastColumnRight(int n);
    void ClearLastColumnRight(int n);

    // The bits of sub-row r, 0 to 15.
    uint16_t Row(int r) const
    {
        const uint32_t word = bits[r / 2];
        return uint16_t(r % 2 == 0 ? word >> 16 : word & 0xffffu);
    }
    void SetRow(int r, uint16_t value)
    {
        uint32_t& word = bits[r / 2];
        word = r % 2 == 0 ? (word & 0x0000ffffu) | (uint32_t(value) << 16) : (word & 0xffff0000u) | value;
    }

private:
    void SetScreenDoorBits(float alpha, bool intersect);
    void FillBits(uint32_t word);
};

// The 16 bits of screen-door pattern `pattern` (0 to 15) of density level `level` (0 to 256 covered sub-pixels).
uint16_t SR_ScreenDoorPattern(int level, int pattern);
// The next of the 256 pattern orders (each a permutation of 0 to 15); every screen-door mask advances the one
// process-wide counter, so successive transparent surfaces get differently arranged patterns.
const uint8_t* SR_GetNewOrder();
// Order number n of the 256 pattern orders.
const uint8_t* SR_PatternOrder(int n);
// The low n bits set, in both 16-bit halves of a word.
uint32_t SR_LastColumnMask(int n);

// Edge counters of a pixel while a polygon's outline is traced: one signed counter per sub-pixel, sub-row by sub-row
// (row * 16 + column), so that a sub-row's 16 counters are one 16-byte word. Counters wrap as 8-bit numbers.
struct alignas(16) SR_WideSamplingMask
{
    int8_t counters[SR_SamplingMask::s_subPixels] = {};

    int8_t& At(int row, int column) { return counters[row * 16 + column]; }
    // Adds step to the counters of sub-rows 0 to heights[c] - 1 of every sub-column c (heights 0 to 16).
    void AddColumns(const int8_t (&heights)[16], int8_t step);
    // A partial mask covering exactly the sub-pixels whose counter is above 0.
    SR_SamplingMask ToMask() const;
    // Sets the bits of positive counters and clears those of negative ones; the mask becomes partial.
    void CombineWithMask(SR_SamplingMask& mask) const;
};

// The masks of one pixel row with the range of pixels touched since the last reset.
template <class Mask> class SR_BasicMaskLine
{
public:
    static constexpr int32_t s_untouchedMin = std::numeric_limits<int32_t>::max();
    static constexpr int32_t s_untouchedMax = std::numeric_limits<int32_t>::min() + 1;

    SR_BasicMaskLine(int width, int row) : m_width(width), m_masks(std::make_unique<Mask[]>(width > 0 ? width : 0))
    {
        m_min = 0;
        m_max = width - 1;
        Reset(row);
    }

    int GetRow() const { return m_row; }
    int GetWidth() const { return m_width; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    bool IsTouched() const { return m_min <= m_max; }
    bool InRange(int x) const { return x >= m_min && x <= m_max; }
    Mask& operator[](int x) { return m_masks[x]; }
    const Mask& operator[](int x) const { return m_masks[x]; }

    void Touch(int a, int b)
    {
        m_min = a < m_min ? a : m_min;
        m_max = b > m_max ? b : m_max;
    }

    // Clears only what was touched since the last reset.
    void Reset(int row)
    {
        m_row = row;
        const int first = m_min < 0 ? 0 : m_min;
        const int last = m_max >= m_width ? m_width - 1 : m_max;
        for (int x = first; x <= last; ++x)
            m_masks[x] = Mask();
        m_min = s_untouchedMin;
        m_max = s_untouchedMax;
    }

protected:
    int32_t m_row = 0;
    int32_t m_width = 0;
    std::unique_ptr<Mask[]> m_masks;
    int32_t m_min = s_untouchedMin;
    int32_t m_max = s_untouchedMax;
};

class SR_MaskLine : public SR_BasicMaskLine<SR_SamplingMask>
{
public:
    using SR_BasicMaskLine::SR_BasicMaskLine;

    // Union with other over other's touched range.
    void Add(const SR_MaskLine& other);
    // Coverage below t becomes empty, the rest full (edges without anti-aliasing).
    void Threshold(float t);
};

using SR_WideMaskLine = SR_BasicMaskLine<SR_WideSamplingMask>;
