/*
 * Turns a requested setting into one the scanner allows: the nearest listed choice, or else the
 * value held between the limits.
 */
#include "graphics/scan/UT_ScanOptions.h"

#include <algorithm>
#include <cmath>

double UT_ScanOptions::Range::Constrain(double value) const
{
    if (!m_choices.empty()) {
        double best = m_choices.front();
        for (double choice : m_choices) {
            if (std::abs(choice - value) < std::abs(best - value))
                best = choice;
        }
        return best;
    }
    // NaN compares false with both limits, so the clamp would let it through.
    if (std::isnan(value))
        return m_minimum;
    return std::clamp(value, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
}
