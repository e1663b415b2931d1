#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

// Factors between the n units of one kind of value: entry [from][to] turns a
// number in unit `from` into unit `to`. Units that do not convert into one
// another hold no factor (NaN) and refuse the conversion.
template <std::size_t N> class UT_UnitConversionTable
{
public:
    using Rows = std::array<std::array<double, N>, N>;

    static constexpr double s_noFactor = std::numeric_limits<double>::quiet_NaN();

    explicit UT_UnitConversionTable(const Rows& factors) : m_factors(factors) {}

    double Convert(double value, int from, int to) const { return value * GetFactor(from, to); }

    double GetFactor(int from, int to) const
    {
        if (!IsUnit(from) || !IsUnit(to))
            throw std::out_of_range("unit code " + std::to_string(IsUnit(from) ? to : from) + " is out of range");
        const double factor = m_factors[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
        if (std::isnan(factor))
            throw std::invalid_argument("unit " + std::to_string(from) + " does not convert into unit " +
                                        std::to_string(to));
        return factor;
    }

    static bool IsUnit(int unit) { return unit >= 0 && static_cast<std::size_t>(unit) < N; }

private:
    Rows m_factors;
};
