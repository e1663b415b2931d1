#pragma once

namespace LS {

struct NameCell;
struct StateInfo;

// An emitting state of a model: its distribution and an optional label.
struct StateElem
{
    StateInfo* info = nullptr;
    NameCell* label = nullptr;
};

} // namespace LS
