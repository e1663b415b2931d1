#pragma once

// Traced outlines for the triangulation tests and benchmark: the pixel-edge outlines of a bitmap of blobs with holes,
// as a bitmap tracer produces them (only the corners; pixels that touch diagonally give outlines that share a corner).

#include "graphics/vector/GR_Point2d.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace traced_blobs {

using Path = std::vector<GR_Point2d>;
using Outline = std::vector<Path>;

// A bitmap of smooth blobs, holes included, crossed by diagonal pixel chains; its detail does not depend on its size.
inline std::vector<uint8_t> Blobs(int size)
{
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double v =
                std::sin(x / 9.0) + std::sin(y / 11.0) + std::sin((x + y) / 17.0) + 0.6 * std::sin((x - 2 * y) / 5.0);
            // Short diagonal chains of single pixels, which touch each other and the blobs only at corners.
            const bool diagonal = (x - y + 4 * size) % 29 == 0 && (x / 6) % 3 == 0;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                v > 0.4 || diagonal ? 1 : 0;
        }
    return pixels;
}

// The pixel-edge outlines of the set pixels with the inside on the left (outer outlines counter-clockwise, holes
// clockwise), keeping only the corners.
inline Outline Trace(const std::vector<uint8_t>& pixels, int size)
{
    const auto set = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size &&
               pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    };
    const int stride = size + 1;
    const auto key = [stride](int x, int y) { return y * stride + x; };
    // Up to two unused outgoing edges per lattice vertex (two at a diagonal contact).
    std::vector<std::vector<int>> out(static_cast<std::size_t>(stride) * static_cast<std::size_t>(stride));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!set(x, y))
                continue;
            if (!set(x, y - 1))
                out[static_cast<std::size_t>(key(x, y))].push_back(key(x + 1, y));
            if (!set(x + 1, y))
                out[static_cast<std::size_t>(key(x + 1, y))].push_back(key(x + 1, y + 1));
            if (!set(x, y + 1))
                out[static_cast<std::size_t>(key(x + 1, y + 1))].push_back(key(x, y + 1));
            if (!set(x - 1, y))
                out[static_cast<std::size_t>(key(x, y + 1))].push_back(key(x, y));
        }
    Outline outline;
    for (int start = 0; start < stride * stride; ++start) {
        while (!out[static_cast<std::size_t>(start)].empty()) {
            // Every vertex has as many edges in as out, so following unused edges always comes back to the start.
            std::vector<int> loop{start};
            int from = start;
            int at = out[static_cast<std::size_t>(start)].back();
            out[static_cast<std::size_t>(start)].pop_back();
            while (at != start) {
                std::vector<int>& next = out[static_cast<std::size_t>(at)];
                // At a diagonal contact turn right, so that the two pixel regions stay apart and only touch.
                std::size_t pick = 0;
                if (next.size() == 2) {
                    const int dx = at % stride - from % stride;
                    const int dy = at / stride - from / stride;
                    const int ex = next[0] % stride - at % stride;
                    const int ey = next[0] / stride - at / stride;
                    pick = dx * ey - dy * ex < 0 ? 0 : 1;
                }
                loop.push_back(at);
                from = at;
                at = next[pick];
                next.erase(next.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            Path path;
            const std::size_t n = loop.size();
            for (std::size_t i = 0; i < n; ++i) {
                const int a = loop[(i + n - 1) % n];
                const int b = loop[i];
                const int c = loop[(i + 1) % n];
                const bool straight = (b % stride - a % stride) * (c / stride - b / stride) ==
                                      (b / stride - a / stride) * (c % stride - b % stride);
                if (!straight)
                    path.emplace_back(b % stride, b / stride);
            }
            if (path.size() >= 3)
                outline.push_back(path);
        }
    }
    return outline;
}

} // namespace traced_blobs
