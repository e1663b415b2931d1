#pragma once

#include "document/swfmodel/flaGeometry.h"

// A transparent square from −1 to 1 frame widths, which a movie places under a colour transform to paint a frame's
// background colour.
class flaGeometryBackground : public flaGeometry
{
public:
    explicit flaGeometryBackground(std::int32_t id);
};
