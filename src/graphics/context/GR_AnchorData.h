#pragma once

#include "graphics/context/GR_ManipulableObj.h"

#include <utility>

// A handle a tool draws over a drawing (an anchor point, a control point, a transform or lattice handle), carrying
// a copy of whatever the tool needs to know when the handle is picked. The copy is the handle's own: later changes
// to the tool's value do not reach it.
template <class T> class GR_AnchorData : public GR_ManipulableObj
{
public:
    explicit GR_AnchorData(const T& data) : m_data(data) {}
    explicit GR_AnchorData(T&& data) : m_data(std::move(data)) {}

    T GetData() const { return m_data; }

private:
    T m_data;
};
