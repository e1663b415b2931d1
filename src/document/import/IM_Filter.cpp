/*
 * Builds the import's fixed convolution kernels once, at construction, and hands them out by kind.
 * The filter set owns its kernels through plain pointers, so a kernel obtained from it must not be
 * deleted and is valid only as long as the set. A kernel whose weights could not be allocated is
 * left out of the set, and a lookup for its kind then gives null.
 */
#include "document/import/IM_Filter.h"

#include <algorithm>
#include <new>
#include <utility>

IM_FilterContainer::IM_FilterContainer(eFilter kind, int width, int height)
    : m_width(width), m_height(height), m_kind(kind)
{
    // The factors are widened before multiplying so that the product is not formed in int. A zero
    // or negative size allocates nothing and ends as the 0 x 0 kernel below.
    if (width > 0 && height > 0)
        m_weights.reset(new (std::nothrow) float[std::size_t(width) * std::size_t(height)]());
    if (!m_weights) {
        m_width = 0;
        m_height = 0;
        m_kind = kNone;
    }
}

IM_FilterContainer::~IM_FilterContainer() = default;

void IM_FilterContainer::Set(const float* weights)
{
    // The source must hold at least width x height floats. On the empty kernel the count is 0 and
    // nothing is copied.
    std::copy(weights, weights + std::size_t(m_width) * std::size_t(m_height), m_weights.get());
}

IM_Filter::IM_Filter()
{
    createFilters();
}

IM_Filter::~IM_Filter()
{
    for (IM_FilterContainer* filter : m_filters)
        delete filter;
}

IM_FilterContainer* IM_Filter::GetFilter(IM_FilterContainer::eFilter kind) const
{
    if (kind == IM_FilterContainer::kNone)
        return nullptr;
    // Kinds are compared whole, not bit by bit: the flags 2 and 4 combined make 6, which matches
    // no kernel, so a caller with several flags must ask for each one separately.
    for (IM_FilterContainer* filter : m_filters)
        if (filter->GetKind() == kind)
            return filter;
    return nullptr;
}

void IM_Filter::createFilters()
{
    // The strong sharpen's weights are multiples of the float ninth, so that they sum to 1 as the box's do.
    const float ninth = 0.11111111f;
    const float eightNinths = -ninth * 8.0f;
    // In ninths the strong sharpen adds up to 37 - 4 x 8 + 4 x 1 = 9, that is 1, which leaves the
    // level of an even area unchanged.
    const float centre = 37.0f * ninth;
    const float box[9] = {ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth};
    const float fivePoint[9] = {0.0f, 0.2f, 0.0f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f, 0.0f};
    const float sharpen[9] = {0.0f, -1.0f, 0.0f, -1.0f, 5.0f, -1.0f, 0.0f, -1.0f, 0.0f};
    const float strong[9] = {ninth, eightNinths, ninth, eightNinths, centre, eightNinths, ninth, eightNinths, ninth};
    const std::pair<IM_FilterContainer::eFilter, const float*> kernels[] = {
        {IM_FilterContainer::kBoxAverage, box},
        {IM_FilterContainer::kFivePointAverage, fivePoint},
        {IM_FilterContainer::kSharpen, sharpen},
        {IM_FilterContainer::kStrongSharpen, strong},
    };
    for (const auto& [kind, weights] : kernels) {
        auto filter = std::make_unique<IM_FilterContainer>(kind, 3, 3);
        // A failed weight allocation has turned the kind into kNone.
        if (filter->GetKind() != kind)
            continue;
        filter->Set(weights);
        m_filters.push_back(filter.release());
    }
}
