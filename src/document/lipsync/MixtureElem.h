#pragma once

namespace LS {

struct MixPDF;

// One component of a stream's mixture: its weight and its Gaussian.
struct MixtureElem
{
    float weight = 0;
    MixPDF* mpdf = nullptr;
};

} // namespace LS
