#pragma once

#include "graphics/context/GR_PickableObj.h"

// A picked thing the drawing tools act on: a filled contour, a stroke, or a handle a tool drew over the drawing. It
// names what was drawn under an index colour and owns none of what it points to.
class GR_ManipulableObj : public GR_PickableObj
{
public:
    GR_ManipulableObj() = default;
    GR_ManipulableObj(const GR_ManipulableObj&) = default;
    GR_ManipulableObj& operator=(const GR_ManipulableObj&) = default;
    ~GR_ManipulableObj() override;
};
