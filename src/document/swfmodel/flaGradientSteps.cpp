/*
 * Keeps gradient stops in two parallel arrays, with one count telling how many leading slots of
 * both are in use.
 */
#include "document/swfmodel/flaGradientSteps.h"

#include <algorithm>

flaGradientSteps& flaGradientSteps::operator=(flaGradientSteps const& other)
{
    if (this == &other)
        return *this;
    // Clearing first leaves no old stops behind a shorter list; it would also wipe the source,
    // hence the self-assignment check above.
    m_colors = {};
    m_ratios = {};
    m_count = other.m_count;
    std::copy_n(other.m_colors.begin(), m_count, m_colors.begin());
    std::copy_n(other.m_ratios.begin(), m_count, m_ratios.begin());
    return *this;
}

bool flaGradientSteps::AddStep(std::uint8_t ratio, flaRGBA const& colour)
{
    if (m_count >= kMaxSteps)
        return false;
    m_ratios[static_cast<std::size_t>(m_count)] = ratio;
    m_colors[static_cast<std::size_t>(m_count)] = colour;
    ++m_count;
    return true;
}

bool flaGradientSteps::operator==(flaGradientSteps const& other) const
{
    // Equal counts are established before the ranges are compared.
    return m_count == other.m_count &&
           std::equal(m_colors.begin(), m_colors.begin() + m_count, other.m_colors.begin()) &&
           std::equal(m_ratios.begin(), m_ratios.begin() + m_count, other.m_ratios.begin());
}
