/*
 * Drops drag payloads on a scene's columns through the overloads of DropObjectToDopeSheet and
 * through a stored stream, then compares the exposed cells and the out parameters. A drop changes
 * the scene at once and hands back a command; executing that command undoes the drop. A refused
 * drop gives a null command and clears the allowed flag. The later steps of a test often start
 * from the cells an earlier undo restored, so their order matters.
 */
#include "document/commands/DD_DragUtil.h"

#include "CellTestSupport.h"
#include "DragDropTestSupport.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/media/SoundTestFiles.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace DragDropTest;

// Gathers the command and the four out parameters of one drop so that a test can look at them
// after the call. It owns the command, which is freed with the outcome whether or not it was
// executed.
struct DopeSheetDropOutcome
{
    std::unique_ptr<UT_Command> undo;
    unsigned columns = 0;
    unsigned frames = 0;
    bool allowed = false;
    bool noCommand = false;
};

class DD_DropOnTheDopeSheet : public CellCommandTest
{
protected:
    AS_SPCompositionOrder& Order() const { return *m_scene->GetSPCompositionOrder(); }
    // The outcome's initial values are what a check would see if the drop left a parameter
    // untouched, so a true allowed or noCommand proves that the call wrote it.
    DopeSheetDropOutcome AtColumn(const DD_DragObject& payload, const DD_DropMode& mode, AS_COVisIdx at, int frame,
                                  bool createLevels = false)
    {
        DopeSheetDropOutcome o;
        o.undo.reset(DD_DragUtil::DropObjectToDopeSheet(payload, mode, m_project.get(), *m_scene, Order(), at, frame,
                                                        createLevels, false, false, true, o.columns, o.frames,
                                                        o.allowed, o.noCommand));
        return o;
    }
};

TEST_F(DD_DropOnTheDopeSheet, TheColumnFormDropsCellsTellsTheBlockAndRefusesLinks)
{
    // The selection covers frames 0 to 2, both ends included, which is why the drop reports one
    // column and three frames.
    const DD_CellItrDragAdapter cells(Select(*m_ink, 0, 2), DD_DragMode());
    DopeSheetDropOutcome dropped = AtColumn(cells, DD_DropMode::GetClipBoardDefault(), Column(*m_paint), 4);
    ASSERT_NE(dropped.undo, nullptr);
    EXPECT_TRUE(dropped.allowed);
    EXPECT_FALSE(dropped.noCommand);
    EXPECT_EQ(dropped.columns, 1u);
    EXPECT_EQ(dropped.frames, 3u);
    // The target held three cells and the drop starts at frame 4, so frame 3 becomes an empty cell
    // and the dropped 1, 1, 2 fill frames 4 to 6.
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B", "-", "1", "1", "2"}));
    // Execute undoes the drop and returns the opposite command, which the temporary pointer frees
    // at once. The link check below relies on the column being back to A, B, B.
    std::unique_ptr<UT_Command>(dropped.undo->Execute());

    // A link of cells is never made, and says that nothing was dropped.
    DopeSheetDropOutcome linked = AtColumn(cells, DD_DropMode(false, false, true), Column(*m_paint), 4);
    EXPECT_EQ(linked.undo, nullptr);
    EXPECT_FALSE(linked.allowed);
    EXPECT_TRUE(linked.noCommand);
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B"}));

    // Codes that do not match are refused: two columns dropped on the last one.
    const DD_CellItrDragAdapter two(Select(*m_paint, *m_ink, 0, 0), DD_DragMode());
    // The index of the last visible column. The payload is two columns wide, so its second column
    // would fall past the end and has nothing to match.
    const AS_COVisIdx last(AS_COVisIdx::kAllLevelsGroup, Order().GetVisibleSize(AS_COVisIdx::kAllLevelsGroup) - 1);
    DopeSheetDropOutcome wide = AtColumn(two, DD_DropMode::GetClipBoardDefault(), last, 0);
    EXPECT_FALSE(wide.allowed);
    EXPECT_EQ(wide.undo, nullptr);
}

// Dropping as new levels tests no codes and gives every camera the project's size afterwards, also when nothing
// could be dropped.
TEST_F(DD_DropOnTheDopeSheet, NewLevelsUpdateTheCamerasEvenWhenNothingIsDropped)
{
    const DopeSheetLevelId id = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_CameraLevelObj::BuildLevel(UT_String("Cam"), id));
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(m_scene->GetLevelPtr(id));
    // A size unlike the project's, so that the checks at the end can tell an updated camera from
    // one left alone.
    camera->SetResolution(123, 45);
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    descriptors->AddObjectDescriptor(new DD_DragLevelDescriptor(1), true); // a kind no scene builds
    auto levels = std::make_unique<DD_DragLevelList>();
    levels->AddLevel(new DD_DragLevel(), true);
    // The payload takes both lists over, hence the release calls. Its descriptor and its level are
    // paired by position, one of each.
    const DD_DragObject kindless(levels.release(), descriptors.release(), DD_DragObject::kCurrentDataVersion);
    DopeSheetDropOutcome o =
        AtColumn(kindless, DD_DropMode::GetClipBoardDefault(), AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0), 0, true);
    EXPECT_EQ(o.undo, nullptr);
    EXPECT_FALSE(o.allowed);
    // The command is null and nothing was dropped, yet the camera no longer has 123 by 45: the
    // resizing does not depend on a level having been made.
    EXPECT_EQ(camera->GetWidth(), double(m_project->GetCameraWidth()));
    EXPECT_EQ(camera->GetHeight(), double(m_project->GetCameraHeight()));
}

TEST_F(DD_DropOnTheDopeSheet, TheListAndIteratorFormsDropIntoExistingColumnsOnly)
{
    const DD_CellItrDragAdapter cells(Select(*m_ink, 0, 1), DD_DragMode());
    unsigned columns = 0;
    unsigned frames = 0;
    bool allowed = false;
    bool noCommand = false;
    // This form takes a list of target columns instead of a single one. From frame 1 the two
    // dropped cells replace B, B, which leaves A, 1, 1.
    std::unique_ptr<UT_Command> undo(DD_DragUtil::DropObjectToDopeSheet(
        cells, DD_DropMode::GetClipBoardDefault(), m_project.get(), *m_scene, Order(), {Column(*m_paint)}, 1, false,
        false, false, true, columns, frames, allowed, noCommand));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(frames, 2u);
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "1", "1"}));
    std::unique_ptr<UT_Command>(undo->Execute());

    // A file payload aimed at the same column and frame that just accepted cells, so the refusal
    // comes from the kind of payload and not from the place.
    const DD_DragObject file(new DD_DragFile(UT_Id(5), UT_String("a.png")), new DD_DragImageFileDescriptor(), 0);
    undo.reset(DD_DragUtil::DropObjectToDopeSheet(file, DD_DropMode::GetClipBoardDefault(), m_project.get(), *m_scene,
                                                  Order(), {Column(*m_paint)}, 1, false, false, false, true, columns,
                                                  frames, allowed, noCommand));
    EXPECT_EQ(undo, nullptr);
    EXPECT_FALSE(allowed);

    // The last out parameter of the iterator form has the opposite sense to noCommand above: it is
    // true when the drop made a command.
    bool made = false;
    // The selection is the single cell at frame 2, but it sets just the starting point: both
    // dropped cells are written, at frames 2 and 3.
    undo.reset(DD_DragUtil::DropObjectToDopeSheet(cells, DD_DropMode::GetClipBoardDefault(), m_project.get(),
                                                  Select(*m_paint, 2, 2), false, true, columns, frames, allowed, made));
    EXPECT_TRUE(made);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "1", "1"}));
    undo.reset(DD_DragUtil::DropObjectToDopeSheet(file, DD_DropMode::GetClipBoardDefault(), m_project.get(),
                                                  Select(*m_paint, 2, 2), false, true, columns, frames, allowed, made));
    EXPECT_FALSE(made);
    EXPECT_FALSE(allowed);
}

// A library node on the clipboard pasted at a bitmap column is a file drop; a stream with none of copy, move and
// link pastes as a copy.
TEST_F(DragDropCommandTest, LoadingALibraryNodeIntoABitmapColumnDropsTheImage)
{
    QTemporaryDir folder;
    const QString png = folder.filePath("dot.png");
    if (RunTool("convert", {"-size", "2x2", "xc:#336699", png}).isEmpty())
        GTEST_SKIP() << "ImageMagick's convert makes the image";
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    FakeTemplate node(301, "Dot.png", 0, FakeTemplate::kImage, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // The payload below carries the node's id and name without the image bytes, so the node must
    // be in the library before the paste. The library is given a pointer to a local object, which
    // the last statement takes out again.
    AS_MediaManager::GetInstance()->InsertTemplateNode(&node);

    CDopeSheetObj* scene = AddEmptyScene("Scans");
    auto* scan = dynamic_cast<AS_DrawingLevelObj*>(
        Append(*scene, AS_BitmapLevelObj::BuildLevel(UT_String("Scan"), scene->GetNextLevelId())));
    const DD_DragObject payload(new DD_DragFile(node.GetId(), node.GetName()), new DD_DragImageFileDescriptor(), 0);
    DB_MemFile stream;
    {
        // The inner block ends the writing store before the stream is reset and a second store
        // reads it from the start.
        CPersistentStore store(stream, true);
        DD_DragUtil::StoreDragObjectToStore(store, payload, DD_DropMode());
    }
    stream.Reset();
    CPersistentStore store(stream, true);
    AS_CellIterator at(scene, scene->GetSPCompositionOrder());
    // The arguments are first frame, first column, last frame, last column: one cell, frame 1 of
    // the scene's sole column.
    at.SetSelection(1, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0), 1, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0));
    unsigned columns = 0;
    unsigned frames = 0;
    std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(false, m_project.get(), at, store, DD_DropMode(), false,
                                                                true, false, columns, frames));
    ASSERT_NE(undo, nullptr);
    // The unsigned argument asks for the drawing shown at frame 1, not for a drawing by name.
    // After the undo that frame shows nothing again.
    ASSERT_NE(scan->GetDrawing(1u), nullptr);
    std::unique_ptr<UT_Command>(undo->Execute());
    EXPECT_EQ(scan->GetDrawing(1u), nullptr);
    AS_MediaManager::GetInstance()->RemoveTemplateNode(node.GetId());
}

} // namespace
