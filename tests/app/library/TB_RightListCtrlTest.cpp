/*
 * Checks what a contents list shows for the tree's current item: its rows, columns, sorting, icons
 * and view mode. A catalog gives rows for its files and a drawing level gives rows for its
 * drawings. Rebuilding the list replaces the rows and their item ids, so the tests look rows up by
 * name again afterwards. The last tests follow thumbnails, which must be rendered again when a
 * drawing changes but must not be carried over to other content.
 */
#include "ContentsListFixture.h"

#include "uikit/actions/GUT_CmdUI.h"

#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

using ContentsList = ContentsListFixture;

TEST_F(ContentsList, ACatalogListsItsFilesWithTheirColumnsButNotItsFolders)
{
    Select(*m_props);
    EXPECT_EQ(List().GetShownItemId(), Tree().GetSelectedItemId());
    // The rows come sorted by name, not in the catalog's order, and the folder Boxes that lies in
    // the same catalog is absent.
    EXPECT_EQ(Column(TB_RightListCtrl::kNameColumn), (std::vector<std::string>{"Bang.wav", "Jump.qdt", "Sky.png"}));
    EXPECT_EQ(Column(TB_RightListCtrl::kTypeColumn), (std::vector<std::string>{"Sound", "Template", "Image"}));
    EXPECT_EQ(Row("Sky.png")->text(TB_RightListCtrl::kSizeColumn).toStdString(), std::to_string(m_image->GetSize()));
    EXPECT_EQ(Row("Jump.qdt")->text(TB_RightListCtrl::kVersionColumn).toStdString(), m_jump->GetVersion());
    EXPECT_FALSE(m_jump->GetVersion().empty());
    // Only templates carry a version.
    EXPECT_EQ(Row("Sky.png")->text(TB_RightListCtrl::kVersionColumn), QString());
    // A time of -1 would leave no date to format, so the test stops before comparing the column.
    ASSERT_NE(m_image->GetModifTime(), -1);
    EXPECT_EQ(Row("Sky.png")->text(TB_RightListCtrl::kModifiedColumn),
              QDateTime::fromSecsSinceEpoch(m_image->GetModifTime()).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // A sound keeps its fixed icon; a template and an image are rendered as thumbnails.
    List().OnViewLargeIcon();
    EXPECT_EQ(LargeIcon(Row("Bang.wav")).size(), QSize(32, 32));
    EXPECT_EQ(LargeIcon(Row("Jump.qdt")).size(), QSize(96, 96));
    EXPECT_EQ(LargeIcon(Row("Sky.png")).size(), QSize(96, 96));
}

TEST_F(ContentsList, ALevelListsItsDrawingsAndDetailsGiveWayToTheList)
{
    Select(*m_props);
    // The mode that shows details is the one called eList. Drawings have no details, so selecting
    // a level switches to small icons and the command is disabled there.
    List().OnViewDetails();
    EXPECT_EQ(List().mode(), UI_MultipleListView::eList);
    SelectLevel(*m_ink);
    EXPECT_EQ(List().mode(), UI_MultipleListView::eSmallIcons);
    EXPECT_EQ(Column(TB_RightListCtrl::kNameColumn), (std::vector<std::string>{"Ink-1", "Ink-2"}));
    EXPECT_EQ(Column(TB_RightListCtrl::kTypeColumn), (std::vector<std::string>{"", ""}));
    GUT_CmdUI details;
    List().OnUpdateViewDetails(&details);
    EXPECT_FALSE(details.IsEnabled());
    // Neither a peg nor a scene lists anything.
    Tree().setCurrentItem(AnimItem(*m_scene, nullptr));
    EXPECT_TRUE(List().Rows().empty());
}

TEST_F(ContentsList, SortsEachColumnByItsOwnRule)
{
    // Three and a half gigabytes apart: a signed 32-bit difference of the two sizes has the wrong sign.
    auto* big = new ContentsListSizedNode(m_boxes, "big.wav", 3u * 1024 * 1024 * 1024 + 512u * 1024 * 1024);
    auto* small = new ContentsListSizedNode(m_boxes, "Small.wav", 10);
    m_boxes->AddChild(big);
    m_boxes->AddChild(small);
    TB_QuenDalaTemplate* walk = AddTemplate(*m_boxes, "walk.qdt", 2);
    (void)walk;
    // The row pointers taken below hold for this listing. They are last used before SelectLevel
    // fills the list with other rows.
    Select(*m_boxes);
    const TB_RightListCtrlItem* bigRow = Row("big.wav");
    const TB_RightListCtrlItem* smallRow = Row("Small.wav");
    const TB_RightListCtrlItem* walkRow = Row("walk.qdt");
    struct Case
    {
        int column;
        const TB_RightListCtrlItem* lhs;
        const TB_RightListCtrlItem* rhs;
        int expected;
    };
    // The sizes are 3758096384 and 10. Their difference, 3758096374, would read as -536870922 in
    // 32 signed bits and put the larger file first. Column 9 does not exist and must compare
    // equal, so an unknown column leaves the order alone.
    const std::vector<Case> cases = {
        {TB_RightListCtrl::kNameColumn, bigRow, smallRow, -1}, // no case
        {TB_RightListCtrl::kNameColumn, walkRow, smallRow, 1},
        {TB_RightListCtrl::kSizeColumn, smallRow, bigRow, -1}, // the unsigned sizes compared
        {TB_RightListCtrl::kSizeColumn, bigRow, smallRow, 1},
        {TB_RightListCtrl::kSizeColumn, bigRow, bigRow, 0},
        {TB_RightListCtrl::kTypeColumn, bigRow, walkRow, -1},    // sound before template
        {TB_RightListCtrl::kVersionColumn, bigRow, walkRow, -1}, // non-templates first
        {TB_RightListCtrl::kVersionColumn, walkRow, smallRow, 1},
        {TB_RightListCtrl::kVersionColumn, bigRow, smallRow, 0},
        {TB_RightListCtrl::kModifiedColumn, bigRow, smallRow, 0}, // never saved: equal
        {9, bigRow, smallRow, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(List().Compare(test.lhs, test.rhs, test.column), test.expected) << "column " << test.column;
    List().OnViewDetails();
    // Sorts the real view in ascending order, which checks that it uses the comparison tested
    // above: the smallest file comes first and the largest last, with the template between them.
    List().setSorting(TB_RightListCtrl::kSizeColumn, true);
    List().sort();
    const QTreeWidget& details = *List().ListView();
    EXPECT_EQ(details.topLevelItem(0)->text(0).toStdString(), "Small.wav");
    EXPECT_EQ(details.topLevelItem(2)->text(0).toStdString(), "big.wav");
    // Drawing rows sort by name whatever the column; a drawing against a node compares equal.
    SelectLevel(*m_ink);
    const std::vector<TB_RightListCtrlItem*> drawings = List().Rows();
    ASSERT_EQ(drawings.size(), 2u);
    // Just the sign is checked. The size column is passed on purpose, to show that it has no
    // effect on drawings.
    EXPECT_LT(List().Compare(drawings[0], drawings[1], TB_RightListCtrl::kSizeColumn), 0);
}

TEST_F(ContentsList, ARebuildKeepsThePreviewOnTheSameThing)
{
    SelectLevel(*m_ink);
    // This pointer is used only up to the rebuild. After it the row is fetched by name again,
    // since the old item may be gone.
    TB_RightListCtrlItem* second = Row("Ink-2");
    List().OnDoubleClicked(second);
    const TB_ItemId before = m_frame->GetPreview()->GetSelectedItemId();
    ASSERT_EQ(before, second->GetItemId());
    List().RefreshAllItem(true);
    const TB_ItemId after = m_frame->GetPreview()->GetSelectedItemId();
    // The rebuild hands out new ids, so keeping the preview means moving it to the new id of the
    // same drawing. The check on the drawing id below proves that it is still the one named "2".
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Row("Ink-2")->GetItemId());
    EXPECT_EQ(m_frame->GetItems().At(after).GetDrawingId(), m_ink->FindDrawing(UT_String("2")));
    // Without keeping, the preview lets go of a row that went.
    List().RefreshAllItem(false);
    // Id 0 means that nothing is selected.
    EXPECT_EQ(m_frame->GetPreview()->GetSelectedItemId(), TB_ItemId(0));
}

TEST_F(ContentsList, LargeIconsRenderAgainOnlyTheDrawingThatChanged)
{
    // The thumbnail timer runs only while large icons are shown: it is idle here, starts with that
    // view at one tick a second and stops again when the list view returns.
    SelectLevel(*m_ink);
    EXPECT_FALSE(List().GetThumbnailTimer()->isActive());
    List().OnViewLargeIcon();
    ASSERT_TRUE(List().GetThumbnailTimer()->isActive());
    EXPECT_EQ(List().GetThumbnailTimer()->interval(), 1000);
    TB_RightListCtrlItem* box = Row("Ink-1");
    TB_RightListCtrlItem* blank = Row("Ink-2");
    const QImage boxBefore = LargeIcon(box);
    // Each row keeps the modification stamp of the drawing it last rendered. A tick compares that
    // stamp with the drawing's present one and renders just the rows where they differ.
    const GR_DrawingObjModif blankStamp = blank->GetModifyCount();
    EXPECT_EQ(box->GetModifyCount(), m_ink->GetDrawing(0u)->GetDrawingObj()->GetModificationStamp());

    PaintBox(*m_ink->GetDrawing(0u), -300, -300, 300, 300);
    // Called directly in place of waiting for the timer. Ink-1 takes the new stamp and a new
    // picture, while the stamp of Ink-2 stays as it was.
    List().UpdateDrawingThumbnails();
    EXPECT_EQ(box->GetModifyCount(), m_ink->GetDrawing(0u)->GetDrawingObj()->GetModificationStamp());
    EXPECT_NE(LargeIcon(box), boxBefore);
    EXPECT_EQ(blank->GetModifyCount(), blankStamp);
    List().OnViewList();
    EXPECT_FALSE(List().GetThumbnailTimer()->isActive());
}

TEST_F(ContentsList, ARebuildNeverShowsAnOlderPictureOrAnotherDrawings)
{
    SelectLevel(*m_ink);
    List().OnViewLargeIcon();
    const QImage blank = LargeIcon(Row("Ink-2"));
    const QImage box = LargeIcon(Row("Ink-1"));
    // The checks below tell a stale picture from a right one by comparing with the blank image, so
    // the two must differ to begin with.
    ASSERT_NE(box, blank);
    // The same drawing object with new content, and the rows rebuilt before the timer saw it.
    m_ink->GetDrawing(0u)->SetDrawingObj(new GR_VectorDrawingObj());
    List().RefreshAllItem(false);
    EXPECT_EQ(LargeIcon(Row("Ink-1")), blank);
    // A drawing gone and a new one made under its name.
    PaintBox(*m_ink->GetDrawing(1u), 0, 0, 100, 100);
    // Renders Ink-2 with its box, so that there is an older picture under that name which the new
    // drawing could wrongly be given.
    List().RefreshAllItem(false);
    m_ink->DeleteDrawing(m_ink->FindDrawing(UT_String("2")));
    const DopeSheetDrawingId fresh = m_ink->CreateDrawing(UT_String("2"));
    m_ink->GetDrawing(fresh)->SetDrawingObj(new GR_VectorDrawingObj());
    List().RefreshAllItem(false);
    // The new drawing is empty, so its row must look blank even though the deleted one shared its
    // name and showed a box.
    EXPECT_EQ(LargeIcon(Row("Ink-2")), blank);
}
