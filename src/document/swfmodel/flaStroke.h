#pragma once

#include "document/swfmodel/flaPoint.h"

#include <vector>

class flaMatrix;

// A run of points: straight segments, or quadratic triples (start, control, end) when its style says curves.
class flaStroke : public std::vector<flaPoint>
{
public:
    using std::vector<flaPoint>::vector;

    // Maps every point in place.
    void Transform(flaMatrix const& matrix);
};
