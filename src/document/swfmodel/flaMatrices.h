#pragma once

#include "document/swfmodel/flaMatrix.h"

#include <utility>
#include <vector>

// Every matrix one character is placed with, each with its nesting level (0 for the movie's own frames, 1 or more
// inside sprites). The matrices belong to the placements, which the static-character pass rewrites through them.
class flaMatrices
{
public:
    void Add(flaMatrix* matrix, int level) { m_entries.emplace_back(matrix, level); }
    // Fewer than two entries, or every matrix equal to the first byte for byte.
    bool Static() const;
    // The first entry's matrix, or the identity when there is none.
    flaMatrix const& GetStaticMatrix() const;
    std::vector<std::pair<flaMatrix*, int>> const& GetEntries() const { return m_entries; }

private:
    std::vector<std::pair<flaMatrix*, int>> m_entries;
};
