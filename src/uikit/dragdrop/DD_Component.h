#pragma once

// Something a drop receiver can be connected to; the window system's kinds derive from it.
class DD_Component
{
public:
    DD_Component() = default;
    virtual ~DD_Component() = default;
    DD_Component(const DD_Component&) = default;
    DD_Component& operator=(const DD_Component&) = default;
};
