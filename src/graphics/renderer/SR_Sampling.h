#pragma once

#include "graphics/renderer/SR_Colour.h"
#include "graphics/renderer/SR_SamplingMask.h"

#include <cstdint>
#include <memory>
#include <vector>

// A transparent fragment of a pixel: the sub-pixels it covers and its premultiplied colour. The fragments of one
// pixel cover disjoint sub-pixels that the pixel's opaque coverage does not.
struct SR_TransparencySubPixel : SR_SamplingMask
{
    SR_TransparencySubPixel* next = nullptr;
    SR_Colour colour;
};

// Fragments by blocks that are rewound, not freed, between rows. The used count of a block is 32-bit so that rows
// of any width fit in one block.
template <class T> class SR_MemoryPool
{
public:
    explicit SR_MemoryPool(int capacity) : m_capacity(capacity > 0 ? capacity : 1)
    {
        m_first = NewMemBlock();
        m_current = m_first.get();
    }

    T* AllocateMem()
    {
        while (m_current->used >= uint32_t(m_capacity)) {
            if (!m_current->next)
                m_current->next = NewMemBlock();
            m_current = m_current->next.get();
        }
        return &m_current->items[m_current->used++];
    }
    // Gives back the fragment allocated last.
    void FreeLast()
    {
        if (m_current->used > 0)
            --m_current->used;
    }
    void Rewind()
    {
        for (Block* block = m_first.get(); block; block = block->next.get())
            block->used = 0;
        m_current = m_first.get();
    }
    int GetCapacity() const { return m_capacity; }

private:
    struct Block
    {
        std::unique_ptr<Block> next;
        uint32_t used = 0;
        std::unique_ptr<T[]> items;
    };

    std::unique_ptr<Block> NewMemBlock() const
    {
        auto block = std::make_unique<Block>();
        block->items = std::make_unique<T[]>(size_t(m_capacity));
        return block;
    }

    int32_t m_capacity;
    std::unique_ptr<Block> m_first;
    Block* m_current = nullptr;
};

using SR_TSP_MemoryPool = SR_MemoryPool<SR_TransparencySubPixel>;

// One pixel row of the software renderer, accumulated front to back: each pixel keeps the sub-pixels already
// covered and the colour gathered there; later surfaces land only where the pixel is not yet covered. Transparent
// surfaces thin their coverage with screen-door patterns or, in exact mode, become fragments that tint whatever
// opaque surface arrives behind them.
class SR_Sampling
{
public:
    struct Pixel
    {
        SR_SamplingMask coverage;
        SR_Colour colour;
    };

    SR_Sampling(int width, int row, bool exactTransparency, bool antialiasEdges, SR_TSP_MemoryPool* pool);
    ~SR_Sampling();
    SR_Sampling(const SR_Sampling&) = delete;
    SR_Sampling& operator=(const SR_Sampling&) = delete;

    static SR_TSP_MemoryPool* CreatePool(int capacity);
    static void DeletePool(SR_TSP_MemoryPool* pool);

    void Reset(int row);
    bool Full() const;
    bool IsEmpty() const { return m_empty; }
    int GetWidth() const { return m_width; }
    int GetRow() const { return m_row; }
    bool IsExactTransparency() const { return m_exactTransparency; }
    bool IsAntialiasEdges() const { return m_antialiasEdges; }
    bool ListsActive() const { return m_listsActive; }
    // Which walk of the row schedules (SR_RowSchedule) this sampling's rows take: samplings of one picture shaded
    // at once each take their own.
    int GetWalk() const { return m_walk; }
    void SetWalk(int walk) { m_walk = walk; }
    const Pixel& GetPixel(int x) const { return m_pixels[x]; }
    const SR_TransparencySubPixel* GetFragments(int x) const { return m_listsActive ? m_lists[x] : nullptr; }
    // The pixel's colour with its fragments added by their area: what is written when the row is composed.
    SR_Colour FinalColour(int x) const;

    SR_MaskLine& GetShapeLine() { return m_shapeLine; }
    SR_MaskLine& GetStrokeLine() { return m_strokeLine; }
    SR_WideMaskLine& GetEdgeLine() { return m_edgeLine; }

    void AddNoAlpha(int x, SR_SamplingMask& mask, const SR_Colour& colour);
    void AddWithAlpha(int x, SR_SamplingMask& mask, const SR_Colour& colour);
    void AddOpaque(int x, SR_SamplingMask& mask, const SR_Colour& colour);
    void AddTransparent(int x, SR_SamplingMask& mask, const SR_Colour& colour);
    void ActivateTransparencyList();

    // The clipping lines of the open stencils, innermost last.
    void PushMask(const SR_MaskLine& line) { m_maskStack.push_back(&line); }
    void PopMask() { m_maskStack.pop_back(); }
    bool HasMasks() const { return !m_maskStack.empty(); }
    void ClipWithClippingPlane(int x, SR_SamplingMask& mask) const;
    const SR_SamplingMask& GetFilteringMask(int x) const;
    void SetFinalColour(int x, const SR_Colour& colour);

    // Writes the row into pixels `step` samples apart, the colour samples (and alpha, when alphaIndex is not
    // negative) at the given indices within a pixel. Copy mode replaces pixels with their alpha instead of
    // composing them over what is there. A row on which nothing was drawn is not touched.
    template <class T>
    void Compose(bool copyMode, T* row, int step, int red, int green, int blue, int alphaIndex) const;

private:
    void MarkFullWhenComplete(Pixel& pixel) const;
    void ClipAndAdd(SR_TransparencySubPixel* first, SR_SamplingMask& mask, const SR_Colour& colour);
    SR_TransparencySubPixel* NewFragment(const SR_SamplingMask& mask, const SR_Colour& colour);

    bool m_exactTransparency;
    bool m_antialiasEdges;
    int32_t m_width;
    int32_t m_row;
    std::unique_ptr<Pixel[]> m_pixels;
    SR_MaskLine m_shapeLine;
    SR_MaskLine m_strokeLine;
    SR_WideMaskLine m_edgeLine;
    bool m_listsActive = false;
    std::unique_ptr<SR_TransparencySubPixel*[]> m_lists;
    SR_TSP_MemoryPool* m_pool;
    std::vector<const SR_MaskLine*> m_maskStack;
    mutable bool m_full = false;
    bool m_empty = true;
    int32_t m_walk = 0;
};

template <class T>
void SR_Sampling::Compose(bool copyMode, T* row, int step, int red, int green, int blue, int alphaIndex) const
{
    if (m_empty)
        return;
    for (int x = 0; x < m_width; ++x) {
        T* pixel = row + ptrdiff_t(x) * step;
        const Pixel& p = m_pixels[x];
        const bool full = p.coverage.state == SR_SamplingMask::Full;
        const bool covered = full || (p.coverage.state == SR_SamplingMask::Partial && p.coverage.AllBitsSet());
        const SR_Colour colour = m_listsActive && !covered ? FinalColour(x) : p.colour;
        if (copyMode) {
            colour.Copy(pixel, red, green, blue, alphaIndex);
        } else if (full && !m_listsActive) {
            pixel[red] = SR_ClampValue<T>(colour.red / 255.0f);
            pixel[green] = SR_ClampValue<T>(colour.green / 255.0f);
            pixel[blue] = SR_ClampValue<T>(colour.blue / 255.0f);
        } else {
            colour.Compose(pixel, red, green, blue);
        }
    }
}
