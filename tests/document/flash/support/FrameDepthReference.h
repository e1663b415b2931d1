#pragma once

#include <cstddef>
#include <vector>

// The master frame scored the direct way: every candidate compared with every other, position by position; the
// first with the highest score wins. The yardstick of the per-position counting.
inline void PairwiseMasterFrame(std::vector<unsigned int>& master, std::vector<std::vector<unsigned int>> const& frames)
{
    std::size_t bestScore = 0;
    bool found = false;
    for (auto const& p : frames) {
        std::size_t score = 0;
        for (auto const& q : frames)
            for (std::size_t i = 0; i < p.size() && i < q.size(); ++i)
                score += q[i] == p[i] ? 1 : 0;
        if (!found || score > bestScore) {
            bestScore = score;
            master = p;
            found = true;
        }
    }
}
