/*
 * Runs a shown colour list box over a palette of six colours and checks the palette, the undo
 * history and the painted pixels after drops, renames and display changes. Input arrives as direct
 * calls such as DropItem or as synthesized mouse and key events on the viewport, and results are
 * read back from the palette by index, so the rows and the model are checked against each other.
 * The fixture attaches the box to the palette and the undo manager before showing it, and detaches
 * it before they are destroyed. The last test builds the widget through the factory instead.
 */
#include "app/color/CUI_ColorListBox.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CUI_ColorListBoxTestSupport {

// Click points and pixel probes are computed from this value, so it has to match the row height
// the widget uses.
constexpr int kRowHeight = 16;

class CUI_ColorListBoxTest : public testing::Test
{
protected:
    CUI_ColorListBoxTest()
    {
        m_palette = m_list.CreateNewPalette(UT_String("Skin"), UT_String("Day"));
        for (int i = 0; i < 6; ++i) {
            std::string const name = "tone " + std::to_string(i);
            // Ids run from 500 to 505 in palette order, which lets a test recognise the original
            // order from the ids alone.
            auto color = std::make_unique<CM_Color>(UT_String(name.c_str()), CM_Color::kSolid, 500 + i, true);
            color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(static_cast<unsigned char>(30 * i), 90, 10, 255)));
            m_palette->AddColor(std::move(color));
        }
        m_box.resize(220, 200);
        m_box.SetPalette(&m_list, m_palette->GetPaletteID());
        m_box.SetUndoManager(&m_history);
        m_box.show();
        m_box.activateWindow();
        // An EXPECT, because googletest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_box));
    }
    // The body runs before any member is destroyed, so the box lets go of the palette while list,
    // palette and history still exist.
    ~CUI_ColorListBoxTest() override { m_box.SetPalette(nullptr, CM_ColorId_t(-1)); }

    CM_ColorId_t IdAt(std::size_t index) const { return m_palette->GetColor(index)->GetColorID(); }
    // Viewport coordinates: x 60 is right of the swatch and y is the middle of the row, so row 2
    // gives 2 * 16 + 8 = 40.
    QPoint NameOfRow(int row) const { return QPoint(60, row * kRowHeight + kRowHeight / 2); }

    CM_PaletteList m_list;
    CM_Palette* m_palette = nullptr;
    UT_UndoRedoManager m_history;
    CUI_ColorListBox m_box{nullptr, "colorListBox"};
};

TEST_F(CUI_ColorListBoxTest, ColourDroppedBeforeALaterRowLandsAboveItAndUndoPutsItBackSelected)
{
    CM_ColorId_t const moved = IdAt(1);
    // The target is counted before the move: taking out row 1 shifts rows 2 and 3 up, so a drop
    // before row 4 ends at row 3.
    m_box.DropItem(1, 4);
    EXPECT_EQ(IdAt(3), moved);
    EXPECT_EQ(m_box.ColorOfRow(3)->GetColorID(), moved);
    EXPECT_EQ(m_box.currentRow(), 3);
    ASSERT_EQ(m_history.GetUndoCount(), 1u);
    EXPECT_EQ(m_history.GetUndoLabel(), UT_LoadString(UT_String("IDS_CUI_MOVE_COLOR"), "CUI_Strings"));
    // Guards the check above, which would also pass if the lookup merely handed back its key.
    EXPECT_NE(m_history.GetUndoLabel(), UT_String("IDS_CUI_MOVE_COLOR"));

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(IdAt(1), moved);
    EXPECT_EQ(m_box.ColorOfRow(1)->GetColorID(), moved);
    EXPECT_EQ(m_box.currentRow(), 1);
    EXPECT_TRUE(m_box.item(1)->isSelected());
}

TEST_F(CUI_ColorListBoxTest, DropsThatWouldNotMoveOrNameGoneRowsFileNothing)
{
    EXPECT_FALSE(m_box.DropItem(1, 2));
    // Row 2 dropped on itself or before row 3 is already in place; source row 9 and target 40 lie
    // beyond the six rows.
    m_box.Dropped(2, 2);
    m_box.Dropped(2, 3);
    m_box.Dropped(9, 0);
    m_box.Dropped(0, 40);
    EXPECT_EQ(m_history.GetUndoCount(), 0u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(IdAt(i), CM_ColorId_t(500 + static_cast<int>(i)));
}

TEST_F(CUI_ColorListBoxTest, RenameEndedByReturnFilesOneStepAndTheFocusLossNone)
{
    QTest::mouseClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(2));
    QTest::mouseDClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(2));
    QLineEdit* editor = m_box.NameEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("tone 2"));

    // Typing replaces only selected text, so the expected plain "cheek" also requires the old name
    // to be selected when the editor opens.
    QTest::keyClicks(editor, QStringLiteral("cheek"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return has already committed the name; moving the focus and clicking another row are further
    // occasions to commit, and a second step would make the count 2.
    m_box.setFocus();
    QTest::mouseClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(4));

    EXPECT_EQ(m_palette->GetColor(2)->GetName(), UT_String("cheek"));
    ASSERT_EQ(m_history.GetUndoCount(), 1u);
    EXPECT_EQ(m_history.GetUndoLabel(), UT_LoadString(UT_String("IDS_CUI_EDIT_COLOR"), "CUI_Strings"));
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(m_palette->GetColor(2)->GetName(), UT_String("tone 2"));
}

TEST_F(CUI_ColorListBoxTest, SelectionChangeCommitsARenameInProgress)
{
    QTest::mouseClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(0));
    QTest::mouseDClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(0));
    ASSERT_NE(m_box.NameEditor(), nullptr);
    m_box.NameEditor()->setText(QStringLiteral("nose"));
    // No Return is sent, so the change of current row has to commit the text by itself.
    m_box.setCurrentRow(3);
    EXPECT_EQ(m_palette->GetColor(0)->GetName(), UT_String("nose"));
    EXPECT_EQ(m_history.GetUndoCount(), 1u);
    EXPECT_EQ(m_box.EditingRow(), -1);
}

TEST_F(CUI_ColorListBoxTest, DoubleClickOnTheSwatchOrWithNamesHiddenRenamesNothing)
{
    QTest::mouseDClick(m_box.viewport(), Qt::LeftButton, {}, QPoint(5, kRowHeight + 4));
    // No editor and a hidden editor both count as no rename, so the test does not depend on when
    // the editor is created.
    EXPECT_TRUE(m_box.NameEditor() == nullptr || !m_box.NameEditor()->isVisible());

    m_box.ShowText(false);
    QTest::mouseDClick(m_box.viewport(), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(m_box.NameEditor() == nullptr || !m_box.NameEditor()->isVisible());
    EXPECT_EQ(m_history.GetUndoCount(), 0u);
}

TEST_F(CUI_ColorListBoxTest, RenameOfAColourThatLeftThePaletteIsDropped)
{
    QTest::mouseClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(5));
    QTest::mouseDClick(m_box.viewport(), Qt::LeftButton, {}, NameOfRow(5));
    ASSERT_NE(m_box.NameEditor(), nullptr);
    m_box.NameEditor()->setText(QStringLiteral("gone"));
    m_palette->RemoveColor(5); // no notice: the row still names the colour
    m_box.OnColorNewName();
    EXPECT_EQ(m_history.GetUndoCount(), 0u);
    // The lookup of the no-colour id still yields a colour, and the rename must not have landed on
    // that one either.
    EXPECT_NE(m_list.FindColor(CM_ColorId_t(CM_kNoColorId))->GetName(), UT_String("gone"));
}

TEST_F(CUI_ColorListBoxTest, RowsAreSixteenHighAndHiddenNamesMakeASixteenPixelGrid)
{
    EXPECT_EQ(m_box.visualItemRect(m_box.item(1)).height(), kRowHeight);
    EXPECT_EQ(m_box.visualItemRect(m_box.item(1)).top(), kRowHeight);

    // The viewport is exactly three cells high, 48 pixels plus the frame, which forces the fourth
    // item into a second column.
    m_box.resize(220, 3 * kRowHeight + 2 * m_box.frameWidth());
    m_box.ShowText(false);
    QTest::qWait(0);
    QRect const fourth = m_box.visualItemRect(m_box.item(3));
    EXPECT_EQ(fourth.size(), QSize(kRowHeight, kRowHeight));
    EXPECT_EQ(fourth.left(), kRowHeight); // wrapped into the second column
}

TEST_F(CUI_ColorListBoxTest, RowsPaintTheirSwatchAndNameSeparatedByBlackLines)
{
    m_box.clearSelection();
    m_box.setCurrentRow(-1);
    QImage const shot = m_box.viewport()->grab().toImage();
    // Row 1's swatch is its opaque colour (30, 90, 10) in the upper half.
    EXPECT_EQ(shot.pixel(4, kRowHeight + 3), qRgb(30, 90, 10));
    // Black along the row's bottom and between swatch and name.
    EXPECT_EQ(shot.pixel(40, 2 * kRowHeight - 1), qRgb(0, 0, 0));
    // Row 1 covers y 16 to 31, and x 15 is the last column of its 16-pixel swatch cell.
    EXPECT_EQ(shot.pixel(15, kRowHeight + 5), qRgb(0, 0, 0));
}

TEST(CUI_ColorListBoxFactory, FormsBuildTheSwatchListByItsClassName)
{
    // The widget has no parent, so the unique_ptr is its only owner.
    std::unique_ptr<QWidget> widget(UI_WidgetFactory::GetInstance()->createWidget(QStringLiteral("CUI_ColorListBox"),
                                                                                  nullptr, QStringLiteral("list")));
    EXPECT_NE(dynamic_cast<CUI_ColorListBox*>(widget.get()), nullptr);
    EXPECT_EQ(widget->objectName(), QStringLiteral("list"));
}

} // namespace CUI_ColorListBoxTestSupport
