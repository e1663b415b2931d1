#pragma once

// A scene's composition order laid out as a test or benchmark wants it: levels in order, each at its depth, loaded
// through the order's own reader as a stored scene would be.
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace composition_tree {

// A level and its depth in the tree (1 is the top level).
using Entry = std::pair<DopeSheetLevelId, std::int32_t>;
using Tree = std::vector<Entry>;

// The entries the order holds now, to keep them when more levels go in.
inline Tree EntriesOf(AS_SPCompositionOrder const& order)
{
    Tree tree;
    for (int i = 0; i < order.GetSize(); ++i)
        tree.emplace_back(order.GetLevelId(i), order.GetLevelDepth(i));
    return tree;
}

// Replaces the order's entries with the levels given, in order, each shown in the timeline and the scene, expanded,
// with its child elements shown; then works out which levels are visible.
inline void LoadLevelsInOrder(AS_SPCompositionOrder& order, Tree const& tree)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << static_cast<std::int32_t>(tree.size());
    for (auto const& [levelId, depth] : tree) {
        bool const levelVisible = true;
        bool const collapsed = false;
        bool const showChildElements = true;
        bool const sceneVisible = true;
        writer << levelId << levelVisible << depth << collapsed << showChildElements << sceneVisible;
    }
    CPersistentStore reader(stream, true);
    order.Update(reader);
    order.UpdateVisibleLevels();
}

} // namespace composition_tree
