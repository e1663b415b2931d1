#pragma once

#include <vector>

// The growable array in which canvas data (colours, vertices, colour references) travels.
template <typename T> using VS_ArrayType = std::vector<T>;
