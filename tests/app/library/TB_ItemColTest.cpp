/*
 * Tests the collection that hands out item ids and the elements stored in it, with no window
 * involved. Elements are built from scene, level, media and drawing ids or from a library node,
 * and they look up the object behind their ids when asked. The tests therefore cover both lookups
 * that succeed and lookups whose target does not exist or has been deleted.
 */
#include "LibraryFixture.h"

#include "app/library/TB_ItemCol.h"
#include "document/library/TB_CatalogCommands.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"

#include <gtest/gtest.h>

class ItemColTest : public LibraryProjectFixture
{
};

TEST_F(ItemColTest, IdsStartAtTwoAndAreNeverReused)
{
    TB_ItemCol items;
    const TB_ItemId first = items.Add(TB_ItemElem());
    const TB_ItemId second = items.Add(TB_ItemElem());
    EXPECT_EQ(first.Get(), 2u);
    EXPECT_EQ(second.Get(), 3u);
    // Id 3 is freed here, yet the next element gets 4, so a row or tree item still holding 3
    // cannot end up pointing at a different element.
    items.RemoveItem(second);
    EXPECT_EQ(items.Add(TB_ItemElem()).Get(), 4u);
    // Three ways to miss: 0 is not handed out, 3 has been removed and 77 was not reached. All must
    // give the very same empty object, hence the comparison of addresses.
    for (const TB_ItemId& missing : {TB_ItemId(0), TB_ItemId(3), TB_ItemId(77)}) {
        const TB_ItemElem& empty = items.At(missing);
        EXPECT_EQ(&empty, &TB_ItemCol::Empty());
        EXPECT_EQ(empty.GetNode(), nullptr);
        EXPECT_EQ(empty.GetProject(), nullptr);
        EXPECT_TRUE(empty.GetSceneId().IsNone());
        EXPECT_TRUE(empty.GetLevelId().IsNone());
        EXPECT_EQ(empty.GetDrawingId(), -1);
        EXPECT_FALSE(empty.IsMedia());
    }
}

TEST_F(ItemColTest, KindsPredicatesAndLookups)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    AS_DrawingLevelObj* level = AddExposedLevel(*scene, "Ink", 2);
    const AS_CommonLevelId levelId = level->GetCommonLevelId();
    const UT_Id mediaId = UT_Id::FromValue(0x55);
    const TB_ItemElem sceneElem(m_project.get(), scene->GetId(), AS_CommonLevelId());
    const TB_ItemElem levelElem(m_project.get(), scene->GetId(), levelId);
    const TB_ItemElem mediaElem(m_project.get(), AS_DopeSheetId(900), mediaId);
    // The level id is real but scene 900 is not in the project, so the level must not be found
    // through it.
    const TB_ItemElem mediaLevel(m_project.get(), AS_DopeSheetId(900), levelId);
    const TB_ItemElem drawing(levelElem, level->FindDrawing(UT_String("2")));
    // Adding a drawing id to a media element makes it a drawing: IsMedia is then false.
    const TB_ItemElem drawingOfMedia(mediaElem, 7);

    EXPECT_TRUE(sceneElem.IsDopeSheet());
    EXPECT_FALSE(levelElem.IsDopeSheet());
    EXPECT_FALSE(mediaElem.IsDopeSheet());
    EXPECT_TRUE(mediaElem.IsMedia());
    EXPECT_FALSE(drawingOfMedia.IsMedia());
    EXPECT_EQ(sceneElem.GetDopeSheet(), scene);
    EXPECT_EQ(levelElem.GetDrawingLevel(), level);
    ASSERT_NE(drawing.GetDrawingObj(), nullptr);
    EXPECT_EQ(drawing.GetDrawingObj()->GetName().utf8(), "Ink-2");
    // The media manager holds no media of that id: its scene is not the project's scene 900 either.
    EXPECT_EQ(mediaElem.GetDopeSheet(), nullptr);
    EXPECT_EQ(mediaLevel.GetLevel(), nullptr);

    TB_ItemElem drawingInTree = drawing;
    // A made-up address that must never be dereferenced. It only makes the two elements differ in
    // their tree item, which Equal has to ignore.
    drawingInTree.SetTreeItem(reinterpret_cast<TB_LeftTreeCtrlItem*>(0x10));
    EXPECT_TRUE(drawing.Equal(drawingInTree));
    EXPECT_FALSE(sceneElem.Equal(levelElem));

    TB_ItemCol items;
    const TB_ItemId sceneKey = items.Add(sceneElem);
    const TB_ItemId levelKey = items.Add(levelElem);
    const TB_ItemId drawingKey = items.Add(drawing);
    items.Add(mediaElem);
    // The level and the drawing carry this scene id too, but the search must answer with the
    // scene's own entry.
    EXPECT_EQ(items.FindIf(TB_EqualSceneId(scene->GetId())), sceneKey);
    EXPECT_EQ(items.FindIf(TB_EqualLevelId(scene->GetId(), levelId)), levelKey);
    EXPECT_EQ(items.FindIf(TB_EqualAllId(drawing)), drawingKey);
    // The media element was the fourth one added, and ids start at 2, so its id is 5.
    EXPECT_EQ(items.FindIf(TB_EqualSceneId(AS_DopeSheetId(900))).Get(), 5u);
    // Node-less elements match no id, not even a fresh one of their own.
    EXPECT_NE(sceneElem.GetGuid(), sceneElem.GetGuid());
    // A failed Find gives id 0, which At in turn answers with the empty element.
    EXPECT_EQ(items.Find(sceneElem.GetGuid()), TB_ItemId(0));
    EXPECT_TRUE(sceneElem.IsLocked());
}

TEST_F(ItemColTest, NodeElementFollowsTheNodeByIdAndIsEmptyOnceItHasGone)
{
    TB_CatalogRootNode* root = AddLibrary("Global");
    TB_CatalogNode* walk = AddFolder(*root, "Walk");
    TB_CatalogNode* run = AddFolder(*root, "Run");
    // Taken now because walk no longer points at a live node once the delete command has run.
    const UT_Id walkId = walk->GetId();
    TB_ItemCol items;
    // Run goes in first, so Walk is not the first entry and a search that merely returned the
    // first one would fail.
    items.Add(TB_ItemElem(run));
    const TB_ItemId key = items.Add(TB_ItemElem(walk));
    EXPECT_EQ(items.Find(walkId), key);
    EXPECT_EQ(items.At(key).GetCatalogNode(), walk);
    EXPECT_FALSE(items.At(key).IsLocked());
    EXPECT_FALSE(TB_ItemElem(walk).Equal(TB_ItemElem(run)));
    // Only the root is locked, and the element of the folder below it must report the lock.
    root->Lock(true);
    EXPECT_TRUE(items.At(key).IsLocked());
    root->Lock(false);

    // Deleted through the undoable command and brought back by undo: the element finds the rebuilt node.
    TB_DeleteNodeCommand remove(*walk, nullptr, AS_DopeSheetId());
    ASSERT_TRUE(m_project->GetUndoRedoManager()->ExecuteCommand(&remove, UT_String("delete")));
    EXPECT_EQ(items.At(key).GetNode(), nullptr);
    EXPECT_EQ(items.At(key).GetCatalogNode(), nullptr);
    // An element without its node counts as locked, while it still keeps the id by which it finds
    // the node later.
    EXPECT_TRUE(items.At(key).IsLocked());
    EXPECT_EQ(items.At(key).GetGuid(), walkId);
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    // Undo builds a new node under the old id, so the check goes by name and not by the old
    // pointer.
    ASSERT_NE(items.At(key).GetNode(), nullptr);
    EXPECT_EQ(items.At(key).GetNode()->GetName().utf8(), "Walk");
}
