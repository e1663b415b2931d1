/*
 * Builds a scene of two pegs and three vector levels, then gives its composition order a known
 * shape. The shape is written to a memory stream and loaded by the order's own Update, so tests
 * can replace the tree at any time without moving levels one by one. TreeOf reads the same order
 * back as pairs to compare.
 */
#include "SceneTreeSupport.h"

#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <cstdint>

void SceneTree::SetUp()
{
    m_scene.Initialize(AS_DopeSheetId(1), UT_String("Tree"), nullptr);
    m_scene.AddLevel(AS_PegLevelObj::BuildPeg(UT_String("A"), A, 10));
    m_scene.AddLevel(AS_PegLevelObj::BuildPeg(UT_String("B"), B, 10));
    m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("C"), C));
    m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("D"), D));
    m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("E"), E));
    SetTree(Initial());
}

void SceneTree::SetTree(const Tree& tree)
{
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << static_cast<std::int32_t>(tree.size());
    // The fields must keep the order that Update reads: id, level visible, depth, collapsed, child
    // elements shown, scene visible.
    for (auto const& [id, depth] : tree)
        writer << id << true << static_cast<std::int32_t>(depth) << false << true << true;
    CPersistentStore reader(stream, true);
    Order().Update(reader);
}

Tree SceneTree::TreeOf() const
{
    Tree tree;
    AS_SPCompositionOrder const& order = *m_scene.GetSPCompositionOrder();
    for (int i = 0; i < order.GetSize(); ++i)
        tree.emplace_back(order.GetLevelId(i), order.GetLevelDepth(i));
    return tree;
}

void SceneTree::Expose(DopeSheetLevelId level, DopeSheetDrawingId d, unsigned first, unsigned count)
{
    auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(level));
    // ASSERT_NE leaves only this helper, so the calling test runs on after the failure.
    ASSERT_NE(drawingLevel, nullptr);
    drawingLevel->SetCellDrawingId(d, first, count);
}
