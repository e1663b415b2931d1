#include "app/dopesheet/DS_ElementInfoTabDlg.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <memory>
#include <string>

// The tab as the property bar builds it, from its form, on the fixture's project; "Ink" gets drawings 4 to 6 besides
// 1 to 3, and the current cell is its frame 0, in the hold of drawing 1 over frames 0 to 2.
class DS_ElementInfoTabDlgTest : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        DopeSheetGridFixture::SetUp();
        for (const char* name : {"4", "5", "6"})
            Ink().CreateDrawing(UT_String(name));
        QFile form(RM_GetResourcePath(UT_String("forms/DS_ElementInfoTabDlg.ui")).ToQString());
        ASSERT_TRUE(form.open(QIODevice::ReadOnly));
        m_tab.reset(dynamic_cast<DS_ElementInfoTabDlg*>(UI_WidgetFactory::GetInstance()->load(&form, nullptr)));
        ASSERT_NE(m_tab, nullptr);
        m_tab->FinishCreate();
        m_tab->resize(200, 260);
        m_tab->show();
        Select(0, 0);
        m_tab->Initialize(&Project());
        m_slider = m_tab->findChild<QSlider*>(QStringLiteral("slider"));
        m_name = m_tab->findChild<QLineEdit*>(QStringLiteral("drawingName"));
    }

    void TearDown() override
    {
        m_tab.reset();
        DopeSheetGridFixture::TearDown();
    }

    void Select(int first, int last)
    {
        AS_DopeSheetCellIterator cells(AS_GlobalCellIteratorObservable);
        const int column = ColumnOf(Ink());
        cells.SetSelection(AS_COVisIdx::kExposureGroup, first, column, last, column);
        cells.SetCurrentPos(first, AS_COVisIdx(AS_COVisIdx::kExposureGroup, column));
        AS_GlobalCellIteratorObservable.CopySelection(cells);
    }

    std::string Cells(int count)
    {
        std::string shown;
        for (int frame = 0; frame < count; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = Ink().GetDrawing(unsigned(frame));
            shown += (frame ? " " : "") + (drawing ? drawing->GetNameSuffix().utf8() : std::string("-"));
        }
        return shown;
    }

    UT_UndoRedoManager& Undo() { return *Project().GetUndoRedoManager(); }

    std::unique_ptr<DS_ElementInfoTabDlg> m_tab;
    QSlider* m_slider = nullptr;
    QLineEdit* m_name = nullptr;
};

// The tab shows the element, the hold's frames counted from 1 and the drawing; the slider runs over the empty name
// and the six drawings.
TEST_F(DS_ElementInfoTabDlgTest, ShowsTheHoldUnderTheCurrentCell)
{
    EXPECT_EQ(m_tab->findChild<QLabel*>(QStringLiteral("elementName"))->text(), QStringLiteral("Ink"));
    EXPECT_TRUE(m_tab->findChild<QLabel*>(QStringLiteral("frameNb"))->text().contains(QStringLiteral("3")));
    EXPECT_EQ(m_name->text(), QStringLiteral("1"));
    EXPECT_EQ(m_slider->maximum(), 6);
    EXPECT_EQ(m_slider->value(), 1);
    EXPECT_TRUE(m_slider->isEnabled());
}

// One drag through five drawings is one undo entry, even with a refresh of the tab in the middle of it (the
// property bar refreshes on every scene change); undoing it puts drawing 1 back on each frame of the hold.
TEST_F(DS_ElementInfoTabDlgTest, ADragThroughFiveDrawingsIsOneEntryThatUndoesEveryFrame)
{
    const std::size_t before = Undo().GetUndoCount();
    m_slider->setSliderDown(true);
    for (int position = 2; position <= 6; ++position) {
        m_slider->setValue(position);
        if (position == 4) {
            m_tab->Refresh();
            EXPECT_TRUE(m_tab->HasPendingUndo()) << "the frames are relabelled: their undo must survive";
        }
    }
    EXPECT_EQ(Cells(4), "6 6 6 2");
    m_slider->setSliderDown(false);
    EXPECT_EQ(Undo().GetUndoCount(), before + 1);
    EXPECT_FALSE(m_tab->HasPendingUndo());
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Cells(4), "1 1 1 2");
}

// Releasing on the drawing the frames had before the drag leaves them and the undo list as they were.
TEST_F(DS_ElementInfoTabDlgTest, ADragBackToTheStartLeavesNoEntry)
{
    const std::size_t before = Undo().GetUndoCount();
    m_slider->setSliderDown(true);
    m_slider->setValue(3);
    m_slider->setValue(1);
    m_slider->setSliderDown(false);
    EXPECT_EQ(Cells(4), "1 1 1 2");
    EXPECT_EQ(Undo().GetUndoCount(), before);
}

// A typed name the element lacks is refused: the field shows the drawing again and nothing changes. A known one
// relabels the hold as one entry.
TEST_F(DS_ElementInfoTabDlgTest, ATypedNameIsRefusedUnlessTheElementHasIt)
{
    const std::size_t before = Undo().GetUndoCount();
    m_name->setText(QStringLiteral("zz"));
    emit m_name->editingFinished();
    EXPECT_EQ(m_name->text(), QStringLiteral("1"));
    EXPECT_EQ(Cells(4), "1 1 1 2");
    EXPECT_EQ(Undo().GetUndoCount(), before);

    m_name->setText(QStringLiteral("5"));
    emit m_name->editingFinished();
    EXPECT_EQ(Cells(4), "5 5 5 2");
    EXPECT_EQ(Undo().GetUndoCount(), before + 1);
    EXPECT_EQ(m_slider->value(), 5);
}

// About one tick per 8 pixels; a slider narrower than 8 pixels gets one tick per step of its range rather than a
// division by zero.
TEST(DS_ElementInfoTabTickTest, TickIntervalHoldsForEveryWidth)
{
    struct Case
    {
        int maximum, width, expected;
    };
    for (const Case c : {Case{20, 80, 3}, Case{6, 7, 7}, Case{6, 0, 7}, Case{0, 3, 1}, Case{100, 800, 2}})
        EXPECT_EQ(DS_ElementInfoTabDlg::TickInterval(c.maximum, c.width), c.expected) << c.maximum << " " << c.width;
}
