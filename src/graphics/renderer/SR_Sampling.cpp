/*
 * Gathers surfaces front to back into one pixel row, cutting each mask down to the sub-pixels its
 * pixel still has free, so that colours add up by area. Opaque surfaces go into a pixel's coverage
 * and colour; in exact mode with a pool, transparent ones wait as linked fragments that tint
 * opaque surfaces landing behind them. Masks passed in are worked on in place and may come back
 * changed. Reset starts a row and rewinds the pool, so no fragment may be kept across it.
 */
#include "graphics/renderer/SR_Sampling.h"

namespace {

const SR_SamplingMask kFullMask = [] {
    SR_SamplingMask mask;
    mask.state = SR_SamplingMask::Full;
    return mask;
}();

} // namespace

// A negative width becomes zero. The pool is borrowed: the destructor leaves it alone, so it has
// to outlive its use here.
SR_Sampling::SR_Sampling(int width, int row, bool exactTransparency, bool antialiasEdges, SR_TSP_MemoryPool* pool)
    : m_exactTransparency(exactTransparency), m_antialiasEdges(antialiasEdges), m_width(width > 0 ? width : 0),
      m_row(row), m_pixels(std::make_unique<Pixel[]>(size_t(m_width))), m_shapeLine(m_width, row),
      m_strokeLine(m_width, row), m_edgeLine(m_width, row), m_pool(pool)
{
}

SR_Sampling::~SR_Sampling() = default;

SR_TSP_MemoryPool* SR_Sampling::CreatePool(int capacity)
{
    return new SR_TSP_MemoryPool(capacity);
}

void SR_Sampling::DeletePool(SR_TSP_MemoryPool* pool)
{
    delete pool;
}

void SR_Sampling::Reset(int row)
{
    // An empty mask's bits mean nothing and are never read: the state and the colour are all a pixel needs.
    for (int x = 0; x < m_width; ++x) {
        m_pixels[x].coverage.state = SR_SamplingMask::Empty;
        m_pixels[x].colour = SR_Colour{};
    }
    // Clearing the flag hides the old list heads, which point at pool items that are handed out
    // again after Rewind.
    m_listsActive = false;
    if (m_pool)
        m_pool->Rewind();
    m_row = row;
    m_maskStack.clear();
    m_empty = true;
    m_full = false;
}

bool SR_Sampling::Full() const
{
    if (m_empty)
        return false;
    if (m_full)
        return true;
    for (int x = 0; x < m_width; ++x) {
        Pixel& pixel = m_pixels[x];
        MarkFullWhenComplete(pixel);
        if (pixel.coverage.state != SR_SamplingMask::Full)
            return false;
    }
    m_full = true;
    return true;
}

// Joining two halves leaves the state Partial with every bit set; this turns it into Full, so that
// later surfaces are turned away early.
void SR_Sampling::MarkFullWhenComplete(Pixel& pixel) const
{
    if (pixel.coverage.state == SR_SamplingMask::Partial && pixel.coverage.AllBitsSet())
        pixel.coverage.state = SR_SamplingMask::Full;
}

SR_Colour SR_Sampling::FinalColour(int x) const
{
    SR_Colour colour = m_pixels[x].colour;
    for (const SR_TransparencySubPixel* f = GetFragments(x); f; f = f->next)
        colour += f->colour * f->Coverage();
    return colour;
}

void SR_Sampling::AddNoAlpha(int x, SR_SamplingMask& mask, const SR_Colour& colour)
{
    Pixel& pixel = m_pixels[x];
    if (mask.IsEmpty() || pixel.coverage.IsFull())
        return;
    mask.ClipWith(pixel.coverage);
    AddOpaque(x, mask, colour);
    MarkFullWhenComplete(pixel);
    m_empty = false;
}

void SR_Sampling::AddWithAlpha(int x, SR_SamplingMask& mask, const SR_Colour& colour)
{
    Pixel& pixel = m_pixels[x];
    if (mask.IsEmpty() || pixel.coverage.IsFull() || colour.alpha <= 0.0f)
        return;
    mask.ClipWith(pixel.coverage);
    if (colour.alpha < 1.0f)
        AddTransparent(x, mask, colour);
    else
        AddOpaque(x, mask, colour);
    MarkFullWhenComplete(pixel);
    m_empty = false;
}

namespace {

// Adds colour over the sub-pixels of part to a pixel's coverage and colour, weighted by the area they add.
void Accumulate(SR_Sampling::Pixel& pixel, const SR_SamplingMask& part, const SR_Colour& colour)
{
    // A full part on an empty pixel replaces the colour and sets only the state. Otherwise the
    // part must not overlap the coverage, or the area counts twice; 64 of the 256 sub-pixels add a
    // quarter of the colour.
    if (!pixel.coverage.IsEmpty() || !part.IsFull()) {
        const float area = part.Coverage();
        if (area > 0.0f) {
            pixel.colour += colour * area;
            pixel.coverage.Add(part);
        }
    } else {
        pixel.colour = colour;
        pixel.coverage.state = SR_SamplingMask::Full;
    }
}

} // namespace

void SR_Sampling::AddOpaque(int x, SR_SamplingMask& mask, const SR_Colour& colour)
{
    Pixel& pixel = m_pixels[x];
    // Where a fragment lies in front, the colour lands tinted, then mask and fragment both give up
    // those sub-pixels, so neither the plain colour below nor FinalColour adds them again. A full
    // mask behind a fragment of 64 sub-pixels adds 0.25 tinted and 0.75 plain.
    for (SR_TransparencySubPixel* f = m_listsActive ? m_lists[x] : nullptr; f; f = f->next) {
        SR_SamplingMask part = *f;
        part.Intersect(mask);
        Accumulate(pixel, part, f->colour.Over(colour));
        mask.ClipWith(pixel.coverage);
        f->ClipWith(pixel.coverage);
    }
    mask.Normalise();
    if (mask.IsEmpty())
        return;
    Accumulate(pixel, mask, colour);
}

SR_TransparencySubPixel* SR_Sampling::NewFragment(const SR_SamplingMask& mask, const SR_Colour& colour)
{
    SR_TransparencySubPixel* fragment = m_pool->AllocateMem();
    static_cast<SR_SamplingMask&>(*fragment) = mask;
    fragment->next = nullptr;
    fragment->colour = colour;
    return fragment;
}

void SR_Sampling::AddTransparent(int x, SR_SamplingMask& mask, const SR_Colour& colour)
{
    if (m_exactTransparency && m_pool) {
        if (!m_listsActive)
            ActivateTransparencyList();
        if (m_lists[x])
            ClipAndAdd(m_lists[x], mask, colour);
        else
            m_lists[x] = NewFragment(mask, colour);
        return;
    }
    Pixel& pixel = m_pixels[x];
    mask.SetTransparancy(colour.alpha);
    const float area = mask.Coverage();
    if (area > 0.0f) {
        // The pattern has already thinned the area by alpha and the colour is premultiplied, so
        // one alpha is divided out. At alpha 0.5 a full mask keeps 128 of 256 sub-pixels and adds
        // the colour times 1.
        pixel.colour += colour * (area / colour.alpha);
        pixel.coverage.Add(mask);
    }
}

// The new surface lies behind every fragment already there: where it overlaps one, the overlap becomes its own
// fragment tinted by the one in front; the rest becomes a fragment of its own at the end.
void SR_Sampling::ClipAndAdd(SR_TransparencySubPixel* first, SR_SamplingMask& mask, const SR_Colour& colour)
{
    SR_TransparencySubPixel* last = first;
    for (SR_TransparencySubPixel* f = first; f;) {
        SR_TransparencySubPixel* following = f->next;
        last = f;
        SR_TransparencySubPixel* overlap = NewFragment(mask, f->colour);
        overlap->Intersect(*f);
        overlap->Normalise();
        if (overlap->IsEmpty()) {
            // The overlap is still the pool's newest item here, which FreeLast relies on.
            m_pool->FreeLast();
        } else {
            // Fragments stay disjoint: if f has 64 sub-pixels and the mask 128, with 32 shared, f
            // keeps 32, the overlap takes 32 and the mask goes on with 96.
            f->ClipWith(*overlap);
            mask.ClipWith(*overlap);
            overlap->colour = f->colour.Over(colour);
            overlap->next = following;
            f->next = overlap;
            last = overlap;
        }
        mask.Normalise();
        if (mask.IsEmpty())
            return;
        f = following;
    }
    SR_TransparencySubPixel* rest = NewFragment(mask, colour);
    rest->next = last->next;
    last->next = rest;
}

void SR_Sampling::ActivateTransparencyList()
{
    if (!m_lists)
        m_lists = std::make_unique<SR_TransparencySubPixel*[]>(size_t(m_width));
    // Heads left from an earlier row would lead into reused pool items.
    for (int x = 0; x < m_width; ++x)
        m_lists[x] = nullptr;
    m_listsActive = true;
}

// Sub-pixels set in a line are taken away from the mask, and a pixel outside a line's range is
// clipped whole.
void SR_Sampling::ClipWithClippingPlane(int x, SR_SamplingMask& mask) const
{
    for (const SR_MaskLine* line : m_maskStack) {
        if (!line->InRange(x)) {
            mask.state = SR_SamplingMask::Empty;
            return;
        }
        mask.ClipWith((*line)[x]);
    }
}

const SR_SamplingMask& SR_Sampling::GetFilteringMask(int x) const
{
    if (m_maskStack.empty())
        return m_pixels[x].coverage;
    const SR_MaskLine& top = *m_maskStack.back();
    return top.InRange(x) ? top[x] : kFullMask;
}

void SR_Sampling::SetFinalColour(int x, const SR_Colour& colour)
{
    // The bits can stay as they are, since Full alone decides; Compose then takes this colour
    // without the pixel's fragments.
    m_pixels[x].coverage.state = SR_SamplingMask::Full;
    m_pixels[x].colour = colour;
    m_empty = false;
}
