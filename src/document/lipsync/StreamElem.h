#pragma once

namespace LS {

struct MixtureElem;

// The output distribution of one stream of a state: nMix components, numbered from 1.
struct StreamElem
{
    void* hook = nullptr;
    short nMix = 0;
    MixtureElem* spdf = nullptr; // spdf[1 ... nMix]
};

} // namespace LS
