#pragma once

#include <cassert>

namespace LS {

class Vector;

// One observation split into the streams of a model set: up to kMaxStreams vectors numbered from 1.
struct Streams
{
    static constexpr int kMaxStreams = 4;

    short numStreams = 0;
    Vector* vec[kMaxStreams + 1] = {};

    Vector& operator[](int s)
    {
        assert(s >= 1 && s <= numStreams);
        return *vec[s];
    }
};

} // namespace LS
