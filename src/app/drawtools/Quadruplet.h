#pragma once

#include "graphics/context/GR_LineStyle.h"

// What a member of an empty Quadruplet starts as: the value-initialised T (so flags start false), and for a line
// style the plain one, an invisible boundary of colour 0 and thickness 1.
template <class T> struct DT_EmptyValue
{
    static T Make() { return T(); }
};
template <> struct DT_EmptyValue<GR_LineStyle>
{
    static GR_LineStyle Make() { return GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f); }
};

// Four values in order.
template <class A, class B, class C, class D> struct Quadruplet
{
    Quadruplet()
        : first(DT_EmptyValue<A>::Make()), second(DT_EmptyValue<B>::Make()), third(DT_EmptyValue<C>::Make()),
          fourth(DT_EmptyValue<D>::Make())
    {
    }
    Quadruplet(A const& a, B const& b, C const& c, D const& d) : first(a), second(b), third(c), fourth(d) {}

    A first;
    B second;
    C third;
    D fourth;
};
