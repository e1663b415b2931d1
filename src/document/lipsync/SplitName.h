#pragma once

namespace LS {

struct NameCell;

// The parts of a model name with contexts, "left-base+right"; null for a part that is absent.
struct SplitName
{
    NameCell* left = nullptr;
    NameCell* right = nullptr;
    NameCell* base = nullptr;
};

} // namespace LS
