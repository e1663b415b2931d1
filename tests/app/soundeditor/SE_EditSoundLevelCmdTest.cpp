/*
 * Runs the sound level edit command on a small real project, with a hook standing in for the
 * person at the editor. The fixture builds the level and an iterator that selects it; Answer
 * replaces the dialog runner with a callback that edits the dialog's model and then accepts or
 * cancels. EditProperties calls that callback and keeps the result in the command, and the undo
 * manager then executes, undoes and redoes it on the level. The override must still be alive when
 * EditProperties runs.
 */
#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_EditSoundLevelCmd.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundLevelEditorDlg.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace SE_EditSoundLevelCmdTest {

using Spans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A project whose scene holds one sound level with two clips of sox sounds.
class SE_EditSoundLevelCmdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SE_ScrollerQt::RegisterWidget();
        m_project.InitializeEmptyAnim(UT_String());
        // The static pointer refers to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed, or it would dangle.
        CAnimationSetObj::s_pAS = &m_project;
        m_scene = m_project.GetCurrentDopeSheet();
        DopeSheetLevelId const id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), id));
        m_level = dynamic_cast<AS_SoundLevel*>(m_scene->GetLevelPtr(id));
        // A fatal failure here keeps the test body from running, so the tests may index both clips
        // without checking.
        ASSERT_GT(m_level->Import(SoundEditorTest::SoxSound("short.wav"), 0), 0);
        ASSERT_GT(m_level->Import(SoundEditorTest::SoxSound("stereo1.wav"), 20), 0);
        AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
        AS_COVisIdx const column(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(id));
        m_iterator = std::make_unique<AS_CellIterator>(m_scene, order);
        m_iterator->SetSelection(0, column, 0, column);
        m_iterator->SetCurrentPos(0, column);
    }
    void TearDown() override { CAnimationSetObj::s_pAS = nullptr; }

    Spans SpansOf() const
    {
        Spans spans;
        for (AS_DopeSheetSoundCell const& cell : m_level->GetCells())
            spans.emplace_back(cell.GetStartFrame(), cell.GetStopFrame());
        return spans;
    }
    // Buffers are compared by address, not by content: equal sets mean the level still holds the
    // very same objects.
    std::set<MMX_SoundBuffer*> Buffers() const
    {
        std::set<MMX_SoundBuffer*> buffers;
        for (AS_DopeSheetSoundCell const& cell : m_level->GetCells())
            buffers.insert(cell.GetSoundBuffer());
        return buffers;
    }
    // The editor answers as the user would, after the edit given.
    UT_Hook<SE_EditSoundLevelCmd::DialogRunner>::ScopedOverride
    Answer(int result, std::function<void(SE_SoundLevelEditorDlg&)> edit)
    {
        // The result and the edit are captured by copy because the hook calls them after Answer
        // has returned. The caller must keep the returned object in a named local: a discarded one
        // would be destroyed at once and take the override with it.
        return UT_Hook<SE_EditSoundLevelCmd::DialogRunner>::ScopedOverride(
            SE_EditSoundLevelCmd::DialogRunnerHook(), [result, edit](SE_SoundLevelEditorDlg& dialog) {
                edit(dialog);
                return result;
            });
    }

    CAnimationSetObj m_project;
    CDopeSheetObj* m_scene = nullptr;
    AS_SoundLevel* m_level = nullptr;
    std::unique_ptr<AS_CellIterator> m_iterator;
};

// The edit is made before the answer 0, so the test shows that a change to the dialog's model
// stays there when the editor is cancelled.
TEST_F(SE_EditSoundLevelCmdTest, CancellingChangesNothing)
{
    Spans const before = SpansOf();
    std::set<MMX_SoundBuffer*> const buffers = Buffers();
    auto answer = Answer(0, [](SE_SoundLevelEditorDlg& dialog) { dialog.Model().SetStopFrame(0, 2); });
    SE_EditSoundLevelCmd command(&m_project, *m_iterator, m_scene->GetId());
    EXPECT_FALSE(command.EditProperties(0x336699));
    EXPECT_EQ(SpansOf(), before);
    EXPECT_EQ(Buffers(), buffers);
    EXPECT_TRUE(m_project.GetUndoRedoManager()->IsUndoListEmpty());
}

TEST_F(SE_EditSoundLevelCmdTest, AcceptUndoAndRedoSwapTheClipsAndTheStreamedFlag)
{
    Spans const before = SpansOf();
    auto answer = Answer(1, [](SE_SoundLevelEditorDlg& dialog) {
        dialog.Model().SetStopFrame(0, 2);
        dialog.Model().SetStreamed(true);
    });
    SE_EditSoundLevelCmd command(&m_project, *m_iterator, m_scene->GetId());
    ASSERT_TRUE(command.EditProperties(0x336699));
    EXPECT_GT(command.GetSize(), 0u);
    ASSERT_TRUE(m_project.GetUndoRedoManager()->ExecuteCommand(&command, UT_String("IDS_EDIT_SOUND")));
    Spans after = before;
    after[0].second = 2;
    EXPECT_EQ(SpansOf(), after);
    EXPECT_TRUE(m_level->IsStreamed());
    EXPECT_TRUE(command.Cells().empty()); // the level holds the buffers now

    // Has to be gathered before the undo, which replaces the buffers in the level. Afterwards the
    // pointers are compared but not dereferenced.
    std::set<MMX_SoundBuffer*> const edited = Buffers();
    ASSERT_TRUE(m_project.GetUndoRedoManager()->Undo());
    EXPECT_EQ(SpansOf(), before);
    EXPECT_FALSE(m_level->IsStreamed());
    for (MMX_SoundBuffer* buffer : Buffers())
        EXPECT_EQ(edited.count(buffer), 0u); // new buffers with the old properties
    ASSERT_TRUE(m_project.GetUndoRedoManager()->Redo());
    EXPECT_EQ(SpansOf(), after);
    EXPECT_TRUE(m_level->IsStreamed());
}

// As a user edits: the second clip's stop edge dragged five frames left in the editor's level strip. Undo gives
// back the clip exactly as it was, however far the edge went.
TEST_F(SE_EditSoundLevelCmdTest, AStopEdgeDraggedInTheEditorComesBackToItsFrameOnUndo)
{
    Spans const before = SpansOf();
    auto answer = Answer(1, [](SE_SoundLevelEditorDlg& dialog) {
        // Positions of boxes are read below, so the dialog must first have its size, be shown and
        // have handled its pending events.
        dialog.Dialog()->resize(1600, 500);
        dialog.Dialog()->show();
        QCoreApplication::processEvents();
        SE_View const* box = dialog.LevelView()->FindView(2);
        // A fatal check returns from this callback alone; the runner would still answer 1 and the
        // test would go on.
        ASSERT_NE(box, nullptr);
        // Taking off the image position turns the box's image coordinates into scroller
        // coordinates, and the width leads to its right edge. A box at 900 with image position 300
        // and width 200 ends at 800, so the press lands at 797.
        int const x = box->GetViewPosition().x - dialog.LevelView()->GetImagePosition().x + box->GetViewSize().width;
        QPoint const from(x - 3, box->GetViewPosition().y + 40);
        QPoint const to = from - QPoint(static_cast<int>(std::lround(5 * dialog.Model().GetPixelPerFrame())), 0);
        QTest::mousePress(dialog.LevelScroller(), Qt::LeftButton, {}, from);
        QTest::mouseMove(dialog.LevelScroller(), to);
        dialog.LevelScroller()->Pulse();
        QTest::mouseRelease(dialog.LevelScroller(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    });
    SE_EditSoundLevelCmd command(&m_project, *m_iterator, m_scene->GetId());
    ASSERT_TRUE(command.EditProperties(0));
    ASSERT_TRUE(m_project.GetUndoRedoManager()->ExecuteCommand(&command, UT_String("IDS_EDIT_SOUND")));
    Spans const after = SpansOf();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1].first, before[1].first);
    // One frame of slack covers rounding the drag to whole pixels. The unsigned frames are
    // converted before the subtraction, which would otherwise wrap round for a stop below 5.
    EXPECT_NEAR(static_cast<double>(after[1].second), static_cast<double>(before[1].second) - 5, 1.0);

    ASSERT_TRUE(m_project.GetUndoRedoManager()->Undo());
    EXPECT_EQ(SpansOf(), before);
    ASSERT_TRUE(m_project.GetUndoRedoManager()->Redo());
    EXPECT_EQ(SpansOf(), after);
    ASSERT_TRUE(m_project.GetUndoRedoManager()->Undo());
    EXPECT_EQ(SpansOf(), before);
}

TEST_F(SE_EditSoundLevelCmdTest, ComputedWaveformsOpenNoProgressWindow)
{
    // With the waveforms computed up front, opening the editor has no such work left that would
    // call for a progress window.
    for (AS_DopeSheetSoundCell const& cell : m_level->GetCells()) {
        cell.GetSoundBuffer()->ComputeFormat();
        cell.GetSoundBuffer()->ComputeWaveForm(nullptr);
    }
    bool progressShown = false;
    auto answer = Answer(0, [&](SE_SoundLevelEditorDlg&) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            progressShown |= qobject_cast<QProgressDialog*>(widget) != nullptr && widget->isVisible();
    });
    SE_EditSoundLevelCmd command(&m_project, *m_iterator, m_scene->GetId());
    command.EditProperties(0);
    EXPECT_FALSE(progressShown);
}

TEST_F(SE_EditSoundLevelCmdTest, ImportedSoundsCountInTheCommandsSize)
{
    SE_EditSoundLevelCmd plain(&m_project, *m_iterator, m_scene->GetId());
    {
        auto answer = Answer(1, [](SE_SoundLevelEditorDlg&) {});
        ASSERT_TRUE(plain.EditProperties(0));
    }
    SE_EditSoundLevelCmd importing(&m_project, *m_iterator, m_scene->GetId());
    // Installed after the command was built and still used, so the hook is consulted when
    // EditProperties runs. The block above has already ended the first override.
    auto answer = Answer(1, [](SE_SoundLevelEditorDlg& dialog) {
        UT_Hook<SE_SoundLevelDlgData::SoundFileChooser>::ScopedOverride chooser(
            SE_SoundLevelDlgData::SoundFileChooserHook(), [](PL_FileSpec const&, UT_String const&, QWidget*) {
                return std::vector<PL_FileSpec>{SoundEditorTest::SoxSound("sine4.wav")};
            });
        dialog.Model().ImportSoundBuffer(60, nullptr);
    });
    ASSERT_TRUE(importing.EditProperties(0));
    // The level's two clips plus the imported one. Its samples take 4 * 8000 * 2 = 64000 bytes,
    // and both commands carry the first two clips, so the import accounts for the difference in
    // size.
    ASSERT_EQ(importing.Cells().size(), 3u);
    // sine4.wav holds 4 s of 16-bit mono samples at 8000 Hz.
    EXPECT_GE(importing.GetSize(), plain.GetSize() + 64000u);
}

TEST_F(SE_EditSoundLevelCmdTest, ALevelThatIsNotASoundLevelIsNotEdited)
{
    SE_EditSoundLevelCmd command(&m_project, AS_CellIterator(), m_scene->GetId());
    bool shown = false;
    // The answer would be accept, so the false result below comes from the empty iterator and not
    // from a cancelled editor.
    auto answer = Answer(1, [&](SE_SoundLevelEditorDlg&) { shown = true; });
    EXPECT_FALSE(command.EditProperties(0));
    EXPECT_FALSE(shown);
    EXPECT_EQ(command.Execute(), nullptr);
}

} // namespace SE_EditSoundLevelCmdTest
