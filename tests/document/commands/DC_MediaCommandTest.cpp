/*
 * Checks that pictures from files or from an acquisition become drawings in a bitmap level, and
 * that a media level's sequences survive undo and redo. The image tests start from a level with
 * six exposed cells and describe it by the width of the bitmap in each cell, so imported pictures
 * are told apart by their size. Files go in through a helper that groups its commands under one
 * undo mark, while acquired pages go through a creator object that is started, fed and ended.
 * Refused or unreadable input must leave cells, drawings and history as they were.
 */
#include "document/commands/DC_MediaCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "document/scene/NodeWithoutFile.h"
#include "document/scene/TB_CatalogRootInterface.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace {

using Kind = AS_DopeSheetUpdateData;

// Provides a bitmap level whose cells hold drawings without a bitmap, so that a width above 0
// marks an imported picture. Messages are recorded for the tests to read.
class DC_ImageImport : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        m_scene = m_project->GetCurrentDopeSheet();
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_BitmapLevelObj::BuildLevel(UT_String("Scans"), id));
        m_level = dynamic_cast<AS_BitmapLevelObj*>(m_scene->GetLevelPtr(id));
        // Cells 0 to 5, where "a" and "c" are each held for two frames. Widths() gives six zeros
        // for them.
        DrawingLevelTestSupport::Expose(*m_level, {"a", "a", "b", "c", "c", "d"});
        m_recorder.kinds.clear();
    }

    // Selects one cell and makes it current, which is how the import commands learn their level
    // and frame. The frame may lie past the last cell.
    AS_CellIterator At(int frame, const AS_DopeSheetLevelObj& level) const
    {
        AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
        const AS_COVisIdx column(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(level.GetLevelId()));
        AS_CellIterator iterator(m_scene, order);
        iterator.SetSelection(frame, column, frame, column);
        iterator.SetCurrentPos(frame, column);
        return iterator;
    }
    AS_CellIterator At(int frame) const { return At(frame, *m_level); }
    // A PNG of the size in the test's folder.
    PL_FileSpec Image(const char* name, int width, int height)
    {
        // Tests give each picture its own width, since the width is what identifies it in a cell
        // later.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return PL_FileSpec(path.toUtf8().constData());
    }
    // The width of the bitmap each cell shows; -1 for an empty cell, 0 for a drawing that is no bitmap.
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        // LastFrame() is itself a cell, hence the <=; six cells give frames 0 to 5.
        for (int frame = 0; frame <= m_level->LastFrame(); ++frame) {
            AS_DopeSheetDrawingObj* drawing = m_level->GetDrawing(unsigned(frame));
            auto* content = drawing ? dynamic_cast<GR_BitmapDrawingObj*>(drawing->GetDrawingObj()) : nullptr;
            // The order of the tests matters: an empty cell has to be told apart before the
            // content is looked at. A bitmap drawing that holds no bitmap also counts as 0.
            widths.push_back(!drawing                          ? -1
                             : content && content->GetBitmap() ? int(content->GetBitmap()->GetWidth())
                                                               : 0);
        }
        return widths;
    }
    std::size_t DrawingCount() const
    {
        // Counts the level's drawings, not its cells. A drawing left behind after its cell was
        // removed would show up here but not in Widths().
        return std::size_t(std::distance(m_level->BeginDrawing(), m_level->EndDrawing()));
    }
    // Imports the files from the frame on as the exposure sheet does: one undo entry for all.
    void ImportFiles(int frame, const std::vector<PL_FileSpec>& files)
    {
        AS_CellIterator iterator = At(frame);
        // The mark is opened before the first file and closed after the last, so that the entries
        // added in between are undone in a single step.
        History().OpenUndoMark();
        for (const PL_FileSpec& file : files) {
            // A new command for each file, built from the iterator as it stands after the previous
            // import.
            DC_ImportImageCommand import(m_project.get(), true, iterator, file, DD_DropMode(), m_scene->GetId());
            std::unique_ptr<UT_Command> undo(import.Execute());
            // A failed file adds no entry and does not move the iterator, so the next file takes
            // the frame it would have had.
            if (!undo || UT_Command::IsRefusal(undo.get()))
                continue;
            History().AddUndo(std::move(undo), UT_String("Import Image"));
            iterator.NextFrameUnbounded();
        }
        History().CloseUndoMark(UT_String("Import Image"));
    }

    QTemporaryDir m_folder;
    CDopeSheetObj* m_scene = nullptr;
    AS_BitmapLevelObj* m_level = nullptr;
    UT_RecordingMessageHandler m_messages;
    // Must stay below m_messages. Members are destroyed in reverse order, so the setter goes first
    // while the handler it points to still exists.
    UT_MsgHandlerSetter m_setter{&m_messages};
};

TEST_F(DC_ImageImport, ThreeFilesAtFrameFourInsertThreeDrawingsThatOneUndoRemoves)
{
    const std::vector<int> before = Widths();
    const std::size_t drawings = DrawingCount();
    ImportFiles(4, {Image("one.png", 3, 2), Image("two.png", 5, 2), Image("three.png", 7, 2)});
    std::vector<int> expected = before;
    // Frame 4 is the second cell of "c", so the pictures split that hold: 0 0 0 0 0 0 becomes 0 0
    // 0 0 3 5 7 0 0, with one "c" cell on either side.
    expected.insert(expected.begin() + 4, {3, 5, 7});
    EXPECT_EQ(Widths(), expected);
    EXPECT_EQ(DrawingCount(), drawings + 3);
    // Each import sends its own notice, even though the history ends up with a single entry.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>(3, Kind::kTimingChanged));
    EXPECT_TRUE(m_messages.GetMessages().empty());

    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Widths(), before);
    EXPECT_EQ(DrawingCount(), drawings);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Widths(), expected);
}

TEST_F(DC_ImageImport, AnImportBeyondTheLastCellPadsTheLevelWithEmptyCells)
{
    ImportFiles(9, {Image("late.png", 4, 4)});
    // Frames 0 to 5 keep their drawings, 6 to 8 become empty cells, and the picture lands on 9 as
    // asked.
    EXPECT_EQ(Widths(), (std::vector<int>{0, 0, 0, 0, 0, 0, -1, -1, -1, 4}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_level->GetCellDrawingId(9), -1);
}

TEST_F(DC_ImageImport, AnUnreadableFileIsReportedAndTheOthersAreStillImported)
{
    const PL_FileSpec missing(m_folder.filePath("missing.png").toUtf8().constData());
    ImportFiles(0, {missing, Image("good.png", 6, 6)});
    // An ASSERT, because the next lines read the first message. The text carries the file name
    // alone, without its folder.
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].type, UT_MessageHandler::kError);
    EXPECT_EQ(m_messages.GetMessages()[0].text, UT_String("The image file \"missing.png\" could not be read."));
    // The missing file did not use up frame 0, so the good one stands there in front of the six
    // old cells, 7 in all.
    EXPECT_EQ(Widths().front(), 6);
    EXPECT_EQ(Widths().size(), 7u);
}

TEST_F(DC_ImageImport, AnImportIntoAnotherKindOfLevelIsRefusedAndMakesNothing)
{
    const DopeSheetLevelId id = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), id));
    auto* vector = dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id));
    DrawingLevelTestSupport::Expose(*vector, {"x", "y"});
    // The earlier history steps are filed after the level is built and the notices cleared after
    // that, so only what the two refused commands do can disturb the checks.
    FileEarlierSteps();
    m_recorder.kinds.clear();

    // The file itself is a valid picture, so the refusal comes from the kind of level and not from
    // reading it.
    DC_ImportImageCommand fromFile(m_project.get(), true, At(1, *vector), Image("one.png", 3, 3), DD_DropMode(),
                                   m_scene->GetId());
    // The given bitmap goes with the refused command.
    DC_ImportImageCommand given(m_project.get(), true, At(1, *vector),
                                new BM_QDTBitmap(new BM_PixelMap<BM_PixelRgb24>(2, 2)), DD_DropMode(),
                                m_scene->GetId());
    EXPECT_FALSE(Run(fromFile));
    EXPECT_FALSE(Run(given));
    ExpectEarlierStepsKept();
    EXPECT_EQ(DrawingLevelTestSupport::ExposedNames(*vector), (std::vector<UT_String>{UT_String("x"), UT_String("y")}));
    // No drawing may be left over from a refused import, not even one that no cell shows.
    EXPECT_EQ(std::distance(vector->BeginDrawing(), vector->EndDrawing()), 2);
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_ImageImport, AcquiredPagesBecomeOneUndoEntryAndOnlyOthersThan24BitAreConverted)
{
    AS_CellIterator iterator = At(2);
    DC_TWAINAcquireImageCommandCreator pages(m_project.get(), true, iterator, DD_DropMode(), m_scene->GetId());
    // The pointer is kept only to compare it later; once given to AddImage the page is no longer
    // this test's to delete.
    auto* rgb = new BM_PixelMap<BM_PixelRgb24>(5, 2);
    // The creator expects this sequence: Start, then the pages, then End. The undo entry is
    // checked after End.
    pages.Start();
    pages.AddImage(new BM_PixelMap<BM_PixelBgra32>(4, 3));
    pages.AddImage(rgb);
    pages.End();
    // The creator moves the caller's own iterator: from frame 2, two pages bring it to 4, ready
    // for a following page.
    EXPECT_EQ(iterator.GetCurrentFrame(), 4);

    // Goes from the drawing to its bitmap and on to the pixel map inside. Nothing is checked for
    // null on the way, so it may be used only on frames that hold an imported page.
    auto pageAt = [this](unsigned frame) {
        auto* content = dynamic_cast<GR_BitmapDrawingObj*>(m_level->GetDrawing(frame)->GetDrawingObj());
        return content->GetBitmap()->GetBitmap();
    };
    // The low byte of the pixel format is compared as the bit depth, so the 32-bit page must have
    // become a 24-bit one.
    EXPECT_EQ(pageAt(2)->GetPixelFormat() & 0xFF, 24);
    EXPECT_NE(dynamic_cast<BM_PixelMap<BM_PixelRgb24>*>(pageAt(2)), nullptr);
    // Same address, so the 24-bit page was taken over as it is and not copied.
    EXPECT_EQ(pageAt(3), rgb);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), UT_String("Import Image"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Widths(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(DC_ImageImport, AnAcquisitionThatDeliversNothingLeavesNoUndoEntry)
{
    FileEarlierSteps();
    AS_CellIterator iterator = At(0);
    DC_TWAINAcquireImageCommandCreator none(m_project.get(), true, iterator, DD_DropMode(), m_scene->GetId());
    // Start and End with no page between them must not leave an empty entry in the history.
    none.Start();
    none.End();
    ExpectEarlierStepsKept();

    // Pages that cannot be imported leave none either.
    const DopeSheetLevelId id = m_scene->GetNextLevelId();
    m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), id));
    AS_CellIterator elsewhere = At(0, *m_scene->GetLevelPtr(id));
    DC_TWAINAcquireImageCommandCreator refused(m_project.get(), true, elsewhere, DD_DropMode(), m_scene->GetId());
    refused.Start();
    refused.AddImage(new BM_PixelMap<BM_PixelRgb24>(2, 2));
    refused.End();
    ExpectEarlierStepsKept();
    // Only an imported page moves the iterator on, so after the refusal it still stands on frame
    // 0.
    EXPECT_EQ(elsewhere.GetCurrentFrame(), 0);
}

// A template node of the media manager: all a media object needs.
class Template : public NodeWithoutFile<TB_TemplateNodeInterface>
{
public:
    // The node is removed from the manager by this id at the end of the test.
    UT_Id GetId() const override { return UT_Id::FromValue(77); }
    UT_String GetName() const override { return UT_String("Walk"); }
    UT_String GetFullDisplayName() const override { return UT_String("/Walk"); }
    void FailToLoad() const override {}
};

class DC_MediaSequences : public CommandTest
{
};

TEST_F(DC_MediaSequences, ExtendingASequenceIsUndoneAndRedoneFromTheSnapshots)
{
    Template walk;
    AS_MediaManager* manager = AS_MediaManager::GetInstance();
    // The manager is a shared instance and receives the address of a local object, so the node has
    // to be taken out again before the test returns.
    manager->InsertTemplateNode(&walk);
    AS_MediaObj* media = manager->FindOrAddTemplate(walk);
    CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
    auto* level = AS_MediaLinkLevelObj::BuildLevel(UT_String("Media"), scene->GetNextLevelId());
    scene->AddLevel(level);
    // The first sequence stops at 4 and the second starts at 6, which leaves frame 5 in a gap. The
    // checks below use that frame.
    level->SetSequences({AS_MediaSequence(media, 0, 4, 0), AS_MediaSequence(media, 6, 8, 0)});
    level->BuildCellCol();

    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    const AS_COVisIdx column(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(level->GetLevelId()));
    AS_CellIterator iterator(scene, order);
    iterator.SetCurrentPos(1, column);
    // Created before the level changes, so that it can keep the old sequences. The test then makes
    // the change itself and files the command without executing it.
    auto undo = std::make_unique<DC_MediaCommand>(m_project.get(), true, iterator, scene->GetId());
    level->SetSequences({AS_MediaSequence(media, 0, 6, 0), AS_MediaSequence(media, 6, 8, 0)});
    level->BuildCellCol();
    History().AddUndo(std::move(undo), UT_String("Extend"));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(level->GetSequences()[0].GetStopFrame(), 4u);
    EXPECT_EQ(level->GetMediaSequenceUnderSeq(5, 1), nullptr);
    // Only the last notice is compared, because the list was not cleared after the level was
    // built.
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kTimingChanged);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(level->GetSequences()[0].GetStopFrame(), 6u);
    // With the stop frame back at 6 the first sequence covers frame 5 again, so the lookup that
    // found nothing after the undo now succeeds.
    EXPECT_NE(level->GetMediaSequenceUnderSeq(5, 1), nullptr);

    // By now the first sequence stops at 6, where the second starts. The command is expected to be
    // refused here and to add nothing to the one entry in the history.
    DC_ExtendMediaCommand nothing(m_project.get(), true, iterator, scene->GetId());
    EXPECT_FALSE(Run(nothing));
    EXPECT_EQ(History().GetUndoCount(), 1u);
    manager->RemoveTemplateNode(walk.GetId());
}

} // namespace
