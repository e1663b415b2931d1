#pragma once

#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// An entry of a composition order as the tree tests read it: the level id and the depth.
using TreeEntry = std::pair<DopeSheetLevelId, int>;
using Tree = std::vector<TreeEntry>;

// A scene whose levels form the tree A(1), B(2), C(3), D(2), E(1): A and B are pegs, C, D and E vector drawing
// levels, so the exposure sheet shows C, D and E.
class SceneTree : public ::testing::Test
{
protected:
    static constexpr DopeSheetLevelId A = 2101;
    static constexpr DopeSheetLevelId B = 2102;
    static constexpr DopeSheetLevelId C = 2103;
    static constexpr DopeSheetLevelId D = 2104;
    static constexpr DopeSheetLevelId E = 2105;

    void SetUp() override;

    AS_SPCompositionOrder& Order() { return *m_scene.GetSPCompositionOrder(); }
    // Replaces the order's entries (every entry visible everywhere, expanded).
    void SetTree(const Tree& tree);
    Tree TreeOf() const;
    // Exposes drawing id d on frames [first, first + count) of a drawing level.
    void Expose(DopeSheetLevelId level, DopeSheetDrawingId d, unsigned first, unsigned count);

    static Tree Initial() { return {{A, 1}, {B, 2}, {C, 3}, {D, 2}, {E, 1}}; }

    CDopeSheetObj m_scene;
};
