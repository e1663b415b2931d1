/*
 * Checks the pen list box from row geometry to inline renaming, against a real project's pen list
 * and undo manager. The fixture fills three pens, binds the list and selects row 1, so a rename
 * started through it edits the second pen. The tests type into the field found in the viewport,
 * then read the pen list, the undo history or the recorded warnings. The window must be active
 * before a rename starts, because losing the focus is one of the ways a name is committed.
 */
#include "app/shell/CPenSizeListBox.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"

#include "PenStyleTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the texts of the messages shown instead of showing them.
class RecordingMessages : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType type, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        if (type == kWarning) {
            warnings.push_back(text);
        }
        return 1;
    }
    std::vector<UT_String> warnings;
};

TEST(PenListBoxItemLayout, ColumnsOfAFifteenPixelRow)
{
    QRect name, minimum, maximum, smoothing, preview;
    PenListBoxItem::GetRect(QRect(0, 0, 240, 15), name, minimum, maximum, smoothing, preview);
    EXPECT_EQ(preview.left(), 4);
    EXPECT_EQ(preview.width(), 30);
    // The columns follow one another from the left: 38 + 25 = 63 for the maximum, and 63 + 25 = 88
    // for the smoothing.
    EXPECT_EQ(minimum.left(), 38);
    EXPECT_EQ(maximum.left(), 63);
    EXPECT_EQ(smoothing.left(), 88);
    EXPECT_EQ(smoothing.width(), 25);
    EXPECT_EQ(PenListBoxItem::NameTextRect(name).left(), 123);
    // QRect::right() is left + width - 1, so a row 240 wide that starts at 0 ends at 239.
    EXPECT_EQ(name.right(), 239);
}

class PenSizeListBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current pen is global, so it is reset here; otherwise an earlier test's pen could
        // show through.
        ResetCurrentPen();
        FillPenList(*m_project.GetPenStyles(), {{"Pen 1", 2, 10, 1}, {"Pen 2", 4, 20, 3}, {"Pen 3", 6, 30, 5}});
        m_list = std::make_unique<CPenSizeListBox>(nullptr, "penSizeListBox");
        // Without a frame the viewport takes the full 240 pixels, which the row width checks rely
        // on.
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->resize(240, 120);
        m_list->show();
        // The rename field commits when it loses the focus, so the window must be able to hold it.
        m_list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_list.get()));
        m_list->SetWorkingDoc(m_project.GetPenStyles(), m_project.GetUndoRedoManager());
        m_list->setCurrentRow(1);
    }

    // Opens the field on the current row and looks it up among the viewport's children. findChild
    // gives null when there is none, so callers assert on the result before they type.
    QLineEdit* StartRename()
    {
        m_list->StartEdit();
        return m_list->viewport()->findChild<QLineEdit*>();
    }

    UT_UndoRedoManager& Manager() { return *m_project.GetUndoRedoManager(); }
    const CPenStyleList& Pens() const { return *m_project.GetPenStyles(); }

    // Declared before the list box, which is given pointers into this project: members are
    // destroyed in reverse order, so the list box goes first.
    CAnimationSetObj m_project;
    std::unique_ptr<CPenSizeListBox> m_list;
};

TEST_F(PenSizeListBox, HasARowPerEntryAndTheRenameFieldSitsOverTheName)
{
    EXPECT_EQ(m_list->count(), 3);
    QLineEdit* field = StartRename();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->x(), 117);
    EXPECT_EQ(field->text(), QStringLiteral("Pen 2"));
    // The whole name is selected, so typing replaces it: "Marker" typed over "Pen 2" gives
    // "Marker".
    EXPECT_EQ(field->selectedText(), QStringLiteral("Pen 2"));
}

TEST_F(PenSizeListBox, EveryRowSpansTheListBoxAtSixteenPixels)
{
    auto* item = dynamic_cast<PenListBoxItem*>(m_list->item(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->width(m_list.get()), 240);
    EXPECT_EQ(item->height(m_list.get()), 16);
    EXPECT_EQ(m_list->visualItemRect(item).height(), 16);
    EXPECT_EQ(m_list->visualItemRect(m_list->item(1)).top(), 16);
}

TEST_F(PenSizeListBox, PaintsTheNameFromItsIndent)
{
    QImage image(m_list->viewport()->size(), QImage::Format_RGB32);
    m_list->viewport()->render(&image);
    // The text of the first row's name starts at its indent; the grid line sits at the cell's left edge.
    int firstInk = -1;
    // Starts right of the grid line, which would otherwise count as ink, and stops at the first
    // column with a dark pixel. If none is found, firstInk stays -1 and fails the lower bound.
    for (int x = 114; x < 140 && firstInk < 0; ++x) {
        for (int y = 2; y < 13; ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                firstInk = x;
                break;
            }
        }
    }
    EXPECT_GE(firstInk, 123);
    EXPECT_LE(firstInk, 125);
}

TEST_F(PenSizeListBox, ReturnCommitsTheNameOnce)
{
    QLineEdit* field = StartRename();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("Marker"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Pens().At(1)->GetName(), UT_String("Marker"));
    // Hiding the field can also take its focus away, a second trigger for a commit; a count of 1
    // shows that the rename was recorded just once.
    EXPECT_EQ(Manager().GetUndoCount(), 1u);
    EXPECT_EQ(Manager().GetUndoLabel(), UT_String("Rename Pen"));
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(m_list->GetRenameIndex(), -1);
}

TEST_F(PenSizeListBox, LosingTheFocusCommitsTheNameOnce)
{
    QLineEdit* field = StartRename();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("Crayon"));
    m_list->setFocus();
    EXPECT_EQ(Pens().At(1)->GetName(), UT_String("Crayon"));
    EXPECT_EQ(Manager().GetUndoCount(), 1u);
}

TEST_F(PenSizeListBox, ReturnWithTheUnchangedNameStillRecordsARename)
{
    QLineEdit* field = StartRename();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Pens().At(1)->GetName(), UT_String("Pen 2"));
    EXPECT_EQ(Manager().GetUndoCount(), 1u);
}

TEST_F(PenSizeListBox, ChangingTheRowWhileTypingCommitsTheName)
{
    QLineEdit* field = StartRename();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("Chalk"));
    // The name has to go to entry 1, where the rename started, and not to the newly chosen row 0.
    m_list->setCurrentRow(0);
    EXPECT_EQ(Pens().At(1)->GetName(), UT_String("Chalk"));
    EXPECT_EQ(Manager().GetUndoCount(), 1u);
}

TEST_F(PenSizeListBox, ATakenOrEmptyNameIsRefusedWithAWarning)
{
    RecordingMessages messages;
    // Declared after messages, so it is destroyed first, while the handler it points to still
    // exists.
    const UT_MsgHandlerSetter handler(&messages);
    // "pen 3" differs from "Pen 3" only in case and still counts as taken.
    for (const char* typed : {"pen 3", ""}) {
        QLineEdit* field = StartRename();
        ASSERT_NE(field, nullptr);
        // keyClicks with an empty string types nothing, so without this the second round would
        // commit the old name instead of an empty one.
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(PenNames(Pens()), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"})) << typed;
        EXPECT_FALSE(field->isVisible()) << typed;
    }
    EXPECT_TRUE(Manager().IsUndoListEmpty());
    ASSERT_EQ(messages.warnings.size(), 2u);
    EXPECT_EQ(messages.warnings[0], UT_String("A pen style needs a name that no other pen style has."));
}

TEST_F(PenSizeListBox, WithoutAnUndoHistoryARenameRunsDirectly)
{
    m_list->SetWorkingDoc(m_project.GetPenStyles(), nullptr);
    // Entry 2 is renamed while row 1 is the current one; the global current pen carries the new
    // name afterwards too.
    m_list->Rename(2, UT_String("Felt"));
    EXPECT_EQ(Pens().At(2)->GetName(), UT_String("Felt"));
    EXPECT_EQ(GR_GlobalPenStyleObservable().GetPenStyle().GetName(), UT_String("Felt"));
    EXPECT_TRUE(Manager().IsUndoListEmpty());
}

} // namespace
