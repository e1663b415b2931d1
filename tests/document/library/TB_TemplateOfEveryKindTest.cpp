/*
 * Takes one scene through the full path of a template: cells to drag payload, payload to a
 * template in a library, library to disk, and back into level records. The payload's levels and
 * descriptors are kept as the reference, and both sides are turned into plain bytes for the
 * comparison. The scene, the drag adapter and the first library stay alive to the end, since the
 * checks read from them after loading.
 */
#include "LibraryTestSupport.h"

#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DragDropTestSupport.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// A template made from a scene holding a level of every kind, written into its library and read back: the dragged
// level records (with their frame ids) and level descriptors come back exactly, with the template's version id.
class TemplateOfEveryKindTest : public DragDropCommandTest
{
};

TEST_F(TemplateOfEveryKindTest, ReadsBackItsLevelRecordsFrameIdsAndVersionId)
{
    CDopeSheetObj* scene = AddEmptyScene("Kinds");
    AddEveryKind(*scene);
    AS_CellIterator cells(scene, scene->GetSPCompositionOrder());
    // The iteration is started over the full range before the adapter is built from it, so the
    // payload covers every level of the scene.
    cells.BeginFullIteration(true);
    DD_DragMode mode;
    mode.SetAllDrawings(true);
    DD_CellItrDragAdapter drag(cells, mode);
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(drag.GetDragDataObject());
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(drag.GetDragObjectDescriptor());
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(descriptors, nullptr);
    // Checked before anything is written: if a kind were absent from the payload, the round trip
    // could succeed without having tested it.
    ASSERT_EQ(descriptors->GetDragCompareInfo(), s_kinds);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PL_FileSpec folder = LibraryTest::FolderOf(dir);
    TB_CatalogRootNode root(UT_String("Library"));
    // The pointer is kept to compare version ids after loading; it stays usable because root lives
    // until the end of the test.
    auto* kinds = new TB_QuenDalaTemplate(&root, UT_String("Kinds.qdt"), drag);
    root.AddChild(kinds);
    ASSERT_TRUE(LibraryTest::SaveCatalog(root, folder));

    const std::unique_ptr<TB_CatalogRootNode> loaded =
        LibraryTest::LoadCatalog(LibraryTest::FileIn(folder, "Library.qdc"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->CountChildren(), 1u);
    const auto* read = dynamic_cast<const TB_QuenDalaTemplate*>(*loaded->Begin());
    ASSERT_NE(read, nullptr);
    std::unique_ptr<DD_DragLevelList> readLevels;
    std::unique_ptr<DD_DragLevelDescriptorList> readDescriptors;
    int version = 0;
    ASSERT_TRUE(read->GetDragLevelList(readLevels, readDescriptors, version));
    // Pinned as a plain number, so a change of the written data version shows up here and has to
    // be made knowingly.
    EXPECT_EQ(version, 54);
    EXPECT_EQ(read->GetVersionId(), kinds->GetVersionId());
    EXPECT_EQ(DragDropTest::Record(*readDescriptors), DragDropTest::Record(*descriptors));
    // Levels are compared as serialized bytes, so a difference in any written field counts;
    // Difference is there to describe a mismatch.
    const std::vector<unsigned char> expected = DragDropTest::Record(*levels);
    const std::vector<unsigned char> actual = DragDropTest::Record(*readLevels);
    EXPECT_EQ(actual, expected) << DragDropTest::Difference(actual, expected);
}
