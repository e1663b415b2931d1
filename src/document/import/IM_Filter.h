#pragma once

#include <list>
#include <memory>

// One square convolution kernel of the vectorising import: width x height single-precision weights in row order.
class IM_FilterContainer
{
public:
    // The filter kinds, as bits of the import's filter flags.
    enum eFilter : unsigned int
    {
        kNone = 1,
        kFivePointAverage = 2,
        kBoxAverage = 4,
        kSharpen = 32,
        kStrongSharpen = 128,
    };

    // Weights all 0. When they cannot be allocated the kernel is the empty one of kind kNone.
    IM_FilterContainer(eFilter kind, int width, int height);
    virtual ~IM_FilterContainer();
    IM_FilterContainer(const IM_FilterContainer&) = delete;
    IM_FilterContainer& operator=(const IM_FilterContainer&) = delete;

    // Copies width x height weights.
    void Set(const float* weights);

    float Weight(int row, int column) const { return m_weights[row * m_width + column]; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    eFilter GetKind() const { return m_kind; }

private:
    std::unique_ptr<float[]> m_weights;
    int m_width;
    int m_height;
    eFilter m_kind;
};

// The four 3 x 3 kernels of the vectorising import.
class IM_Filter
{
public:
    IM_Filter();
    virtual ~IM_Filter();
    IM_Filter(const IM_Filter&) = delete;
    IM_Filter& operator=(const IM_Filter&) = delete;

    // The kernel of that kind; null for kNone and for bits that name no kernel.
    IM_FilterContainer* GetFilter(IM_FilterContainer::eFilter kind) const;

private:
    void createFilters();

    std::list<IM_FilterContainer*> m_filters;
};
