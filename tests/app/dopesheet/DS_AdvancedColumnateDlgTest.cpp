/*
 * Operates the Advanced Columnate dialog through its named child widgets and checks the counts it
 * shows and the drawings it writes to a column. The fixture puts a one-cell selection into the
 * global cell iterator, builds the dialog from it, and the tests then set a run, exposures, a mode
 * and a count before pressing OK. The sliders hold zero-based numbers of drawings, while the name
 * edits show the drawings' names, so slider value 2 is drawing "3". The last tests need no grid:
 * they check how names are numbered across several media and what the dialog does without a usable
 * cell.
 */
#include "app/dopesheet/DS_AdvancedColumnateDlg.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <memory>
#include <string>

namespace DS_AdvancedColumnateDlgTestParts {

// Lists the drawing on each of count frames starting at from, with "-" for an empty frame. Frames
// holding drawing 1, nothing and drawing 3 give "1 - 3".
std::string Names(const AS_DrawingLevelObj& level, unsigned from, unsigned count)
{
    std::string names;
    for (unsigned frame = from; frame < from + count; ++frame) {
        const AS_DopeSheetDrawingObj* drawing = level.GetDrawing(frame);
        names += (frame > from ? " " : "") + (drawing ? drawing->GetNameSuffix().ToQString().toStdString() : "-");
    }
    return names;
}

} // namespace DS_AdvancedColumnateDlgTestParts

// The dialog over the fixture's vector level "Ink" (drawings 1, 2 and 3), from an empty frame below its cells.
class DS_AdvancedColumnateDlgTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        DopeSheetGridFixture::SetUp();
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        const int column = ColumnOf(Ink());
        // Start and end are the same cell. The selection has to reach the global iterator before
        // the dialog is constructed from it.
        cells.SetSelection(AS_COVisIdx::kExposureGroup, kStart, column, kStart, column);
        cells.SetCurrentPos(kStart, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
        m_dialog = std::make_unique<DS_AdvancedColumnateDlg>(AS_GlobalCellIteratorObservable, &Project(), nullptr);
        m_dialog->Dialog()->show();
    }
    void TearDown() override
    {
        // Destroys the dialog before the fixture takes down the project it points to.
        m_dialog.reset();
        DopeSheetGridFixture::TearDown();
    }

    template <class W> W* Widget(const char* name)
    {
        // findChild gives null for an unknown name and the callers use the result unchecked, so
        // the strings must match the object names set in the dialog.
        return m_dialog->Dialog()->findChild<W*>(QString::fromLatin1(name));
    }
    // Types into the edit as the user does, ending with Return.
    void Type(const char* edit, const QString& text)
    {
        QLineEdit* line = Widget<QLineEdit>(edit);
        // Typed keys are inserted at the cursor, so the old text is selected first to be replaced.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Clicks near the left edge because a radio button reacts only over its indicator and text,
    // and the centre of a wide button can lie beyond them.
    void Mode(const char* button) { QTest::mouseClick(Widget<QRadioButton>(button), Qt::LeftButton, {}, QPoint(4, 4)); }
    // A from above to is allowed and runs the drawings backwards. Values outside a slider's range
    // are clamped by QSlider.
    void Range(int from, int to)
    {
        Widget<QSlider>("m_fromSlider")->setValue(from);
        Widget<QSlider>("m_toSlider")->setValue(to);
    }
    std::string Counts()
    {
        return Widget<QLineEdit>("m_loopCountEdit")->text().toStdString() + " loops, " +
               Widget<QLineEdit>("m_frameCountEdit")->text().toStdString() + " frames";
    }
    // click() has no effect on a disabled button, so a test that expects a result also relies on
    // OK being enabled.
    void PressOK() { Widget<UI_OKCancelButtons>("m_OKCancelButtons")->OKButton()->click(); }

    static constexpr unsigned kStart = 10;
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_setter{&m_messages};
    std::unique_ptr<DS_AdvancedColumnateDlg> m_dialog;
};

TEST_F(DS_AdvancedColumnateDlgTest, OpensOnTheLevelsDrawingsWithCountsAtZero)
{
    EXPECT_EQ(m_dialog->objectName(), QStringLiteral("Advanced Columnate Dialog"));
    EXPECT_EQ(m_dialog->CountNames(), 3);
    EXPECT_EQ(Widget<QSlider>("m_fromSlider")->maximum(), 2);
    EXPECT_EQ(Widget<QLineEdit>("m_fromNameEdit")->text(), QStringLiteral("1"));
    EXPECT_EQ(Widget<QLabel>("m_fromMediaLabel")->text(), QStringLiteral("Ink"));
    EXPECT_FALSE(Widget<QLabel>("m_fromPreviewLabel")->pixmap().isNull());
    EXPECT_EQ(Counts(), "0 loops, 0 frames");
    EXPECT_FALSE(Widget<QLineEdit>("m_loopCountEdit")->isEnabled());
    // Return presses the default button of a QDialog. The edits here are ended with Return, so OK
    // must not be that button.
    EXPECT_FALSE(Widget<UI_OKCancelButtons>("m_OKCancelButtons")->OKButton()->isDefault());
}

// The counts as the user sets them up, run by run.
TEST_F(DS_AdvancedColumnateDlgTest, CountsFollowTheRunTheExposuresAndTheLoops)
{
    const struct
    {
        const char* name;
        int from, to;
        const char* each;
        const char* last;
        const char* mode;
        // Null when the case types no count, as in the once mode, where the count edits are
        // disabled.
        const char* countEdit;
        const char* count;
        std::string expected;
    } cases[] = {
        {"one drawing once", 1, 1, "2", "3", "m_onceButton", nullptr, nullptr, "1 loops, 3 frames"},
        {"back and forth, loops typed", 0, 2, "2", "2", "m_backAndForthButton", "m_loopCountEdit", "3",
         "3 loops, 24 frames"},
        {"loop, frames typed", 0, 2, "2", "2", "m_loopButton", "m_frameCountEdit", "30", "5 loops, 30 frames"},
        {"loop, too few frames typed", 0, 2, "2", "2", "m_loopButton", "m_frameCountEdit", "5", "1 loops, 6 frames"},
        {"one drawing held 0 frames, frames typed", 1, 1, "2", "0", "m_loopButton", "m_frameCountEdit", "10",
         "0 loops, 0 frames"},
        {"expose each 0 is taken as 1", 0, 2, "0", "1", "m_onceButton", nullptr, nullptr, "1 loops, 3 frames"},
    };
    for (const auto& c : cases) {
        // Runs again for each case to get a new dialog on the same start cell.
        SetUp();
        Range(c.from, c.to);
        Type("m_exposeEachEdit", c.each);
        Type("m_exposeLastEdit", c.last);
        // The mode comes before the count, because the count edits only take input once a
        // repeating mode is chosen.
        Mode(c.mode);
        if (c.countEdit)
            Type(c.countEdit, c.count);
        // Back and forth over drawings 1 to 3 plays 1 2 3 2, which at 2 frames each is 8 frames,
        // so 3 loops make 24. Looping 1 2 3 takes 6 frames: 30 typed frames are 5 loops, and 5
        // typed frames become one full cycle of 6. A single drawing counts as the last one and
        // takes only the last exposure, so 0 there leaves an empty cycle and both counts at 0.
        EXPECT_EQ(Counts(), c.expected) << c.name;
        m_dialog.reset();
    }
}

TEST_F(DS_AdvancedColumnateDlgTest, BackToOnceDisablesTheCountsAndMakesOneCycle)
{
    Range(0, 2);
    Mode("m_loopButton");
    Type("m_loopCountEdit", "4");
    EXPECT_EQ(Counts(), "4 loops, 12 frames");
    Mode("m_onceButton");
    // The 4 typed loops are dropped: one cycle of three drawings at one frame each remains.
    EXPECT_EQ(Counts(), "1 loops, 3 frames");
    EXPECT_FALSE(Widget<QLineEdit>("m_frameCountEdit")->isEnabled());
}

TEST_F(DS_AdvancedColumnateDlgTest, OkFillsTheColumnAsOneUndoStep)
{
    namespace parts = DS_AdvancedColumnateDlgTestParts;
    UT_UndoRedoManager& history = *Project().GetUndoRedoManager();
    Range(2, 0);
    Mode("m_backAndForthButton");
    Type("m_loopCountEdit", "2");
    PressOK();
    EXPECT_EQ(m_dialog->Result(), 1);
    // The cycle is 3 2 1 2, with neither end drawing doubled where loops meet. Two loops fill
    // frames 10 to 17, and the ninth frame read, 18, shows that the fill stops there.
    EXPECT_EQ(parts::Names(Ink(), kStart, 9), "3 2 1 2 3 2 1 2 -");
    ASSERT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoLabel(), UT_LoadString(UT_String("IDS_AC_ADVANCED_COLUMNATE_UNDO_LABEL"), "DS_Strings"));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(parts::Names(Ink(), kStart, 9), "- - - - - - - - -");
}

// A cycle of no frames fills nothing, however many frames were asked for.
TEST_F(DS_AdvancedColumnateDlgTest, AZeroFrameCycleMakesNothingOnOk)
{
    namespace parts = DS_AdvancedColumnateDlgTestParts;
    Range(0, 0);
    Type("m_exposeLastEdit", "0");
    Mode("m_loopButton");
    Widget<QRadioButton>("m_insertButton")->click();
    Type("m_frameCountEdit", "10");
    PressOK();
    // OK still closes with result 1 although nothing was written, so the result alone does not
    // mean that the column changed. The undo count shows it.
    EXPECT_EQ(m_dialog->Result(), 1);
    EXPECT_EQ(Project().GetUndoRedoManager()->GetUndoCount(), 0u);
    // Reads from frame 0, not kStart, to see that the fixture's own cells are still in place.
    EXPECT_EQ(parts::Names(Ink(), 0, 7), "1 1 1 2 - 3 -");
}

TEST_F(DS_AdvancedColumnateDlgTest, ATypedNameFindsItsDrawingOrWarns)
{
    Type("m_toNameEdit", "3");
    EXPECT_EQ(Widget<QSlider>("m_toSlider")->value(), 2);
    EXPECT_EQ(Counts(), "1 loops, 3 frames");
    Type("m_toNameEdit", "9");
    // Exactly one message also proves that the earlier, known name "3" raised none.
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetMessages()[0].text, UT_LoadString(UT_String("IDS_ELEMENT_INFO_NOT_FOUND"), "DS_Strings"));
    EXPECT_EQ(Widget<QLineEdit>("m_toNameEdit")->text(), QStringLiteral("9"));
    // After a failed search the edit keeps the typed "9" while the slider stays on the last
    // drawing found, so the two may disagree.
    EXPECT_EQ(Widget<QSlider>("m_toSlider")->value(), 2);
}

// Two media of 3 and 4 frames: names are numbered across them.
TEST(DS_AdvancedColumnateDlgGroupsTest, ARunAcrossTwoMediaCountsEveryNameBetween)
{
    std::vector<AS_MediaName> groups(2);
    groups[0].m_items = {UT_String("1"), UT_String("2"), UT_String("3")};
    groups[1].m_items = {UT_String("1"), UT_String("2"), UT_String("3"), UT_String("4")};
    EXPECT_EQ(DS_AdvancedColumnateDlg::CountNames(groups), 7);
    const struct
    {
        // Numbers 0 to 2 lie in the first media and 3 to 6 in the second, so 6 is offset 6 - 3 = 3
        // there. Numbers out of range, 7 and -1, give group 0 and offset 0, the same answer as
        // number 0, so a caller has to check the range itself.
        int number, group, offset;
    } cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {6, 1, 3}, {7, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DS_AdvancedColumnateDlg::GetMedia(groups, c.number), c.group) << c.number;
        EXPECT_EQ(DS_AdvancedColumnateDlg::GetOffsetInMedia(groups, c.number), c.offset) << c.number;
    }
    EXPECT_EQ(DS_AdvancedColumnateDlg::GetMediaOffset(groups, 1), 3);
    // Media 1 starts after the 3 names of media 0. An index past the last media gives 0, not the
    // total of 7.
    EXPECT_EQ(DS_AdvancedColumnateDlg::GetMediaOffset(groups, 2), 0);
}

TEST(DS_AdvancedColumnateDlgGroupsTest, WithoutANamedCellLevelOnlyCancelWorks)
{
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String());
    // A default-constructed iterator with no selection set, over an empty project: the constructor
    // has to cope with finding no level.
    AS_CellIterator nowhere;
    DS_AdvancedColumnateDlg dialog(nowhere, &project, nullptr);
    EXPECT_FALSE(dialog.Enable());
    auto* buttons = dialog.Dialog()->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
    EXPECT_FALSE(buttons->OKButton()->isEnabled());
    EXPECT_TRUE(buttons->CancelButton()->isEnabled());
    EXPECT_FALSE(dialog.Dialog()->findChild<QSlider*>(QStringLiteral("m_fromSlider"))->isEnabled());
}
