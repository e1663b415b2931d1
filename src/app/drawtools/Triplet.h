#pragma once

#include "app/drawtools/DirectionPointSort.h"

namespace DT_TripletOrder {

template <class T> bool Before(T const& a, T const& b)
{
    return a < b;
}

// Points go by x, then by y.
inline bool Before(GR_Point2d const& a, GR_Point2d const& b)
{
    return DirectionPointSort<false>()(a, b);
}

} // namespace DT_TripletOrder

// Three values in order, compared lexicographically: first, then second, then third (false before true).
template <class A, class B, class C> struct Triplet
{
    Triplet(A const& a, B const& b, C const& c) : first(a), second(b), third(c) {}

    bool operator<(Triplet const& other) const
    {
        using DT_TripletOrder::Before;
        if (Before(first, other.first) || Before(other.first, first))
            return Before(first, other.first);
        if (Before(second, other.second) || Before(other.second, second))
            return Before(second, other.second);
        return Before(third, other.third);
    }

    A first;
    B second;
    C third;
};
