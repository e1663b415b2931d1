/*
 * Checks the property dialog that a contents list opens for its selected row, and the browser
 * frame around it. The tests select a catalog in the tree and a row in the list, run the
 * properties action, then read the dialog's labels, details tree and picture. Once open, the
 * dialog follows the list's selection, so later checks change the row without running the action
 * again. One test leaves the dialog aside and covers unsaved changes and connecting the frame to a
 * project.
 */
#include "ContentsListFixture.h"

#include "app/library/TB_PropertyDialog.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QDateTime>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace TB_PropertyDialogTestDetail {

// Finds a label by its object name. A label that does not exist gives "<missing>" and not an empty
// text, so a check for an empty field cannot pass because the label was renamed or removed.
QString LabelText(const TB_PropertyDialog& dialog, const char* name)
{
    const auto* label = dialog.Dialog()->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

} // namespace TB_PropertyDialogTestDetail

using TB_PropertyDialogTestDetail::LabelText;

class PropertyDialog : public ContentsListFixture
{
protected:
    // Call this after OnTbContextProperties has opened the dialog, as the tests here do, because
    // the pointer is dereferenced at once.
    TB_PropertyDialog& Dialog() const { return *List().GetPropertyDialog(); }
};

TEST_F(PropertyDialog, ATemplateShowsItsFieldsAndOneRowPerLevel)
{
    Select(*m_props);
    SelectRow("Jump.qdt");
    GUT_CmdUI properties;
    List().OnUpdateTbContextProperties(&properties);
    EXPECT_TRUE(properties.IsEnabled());
    List().OnTbContextProperties();
    EXPECT_TRUE(Dialog().IsVisible());
    EXPECT_EQ(LabelText(Dialog(), "m_filenameLabel"), QStringLiteral("Jump.qdt"));
    EXPECT_EQ(LabelText(Dialog(), "m_typeLabel"), QStringLiteral("Template"));
    EXPECT_EQ(LabelText(Dialog(), "m_sizeLabel"), QString::number(m_jump->GetSize()));
    EXPECT_EQ(LabelText(Dialog(), "m_versionLabel").toStdString(), m_jump->GetVersion());
    EXPECT_EQ(LabelText(Dialog(), "m_sourceLabel"), QString());
    const QTreeWidget& details = *Dialog().GetDetailsListView();
    // The template has one level, hence one row: its type in column 0 and its frame count, 3, in
    // column 1.
    ASSERT_EQ(details.topLevelItemCount(), 1);
    EXPECT_EQ(details.topLevelItem(0)->text(0), QStringLiteral("Vector"));
    EXPECT_EQ(details.topLevelItem(0)->text(1), QStringLiteral("3"));
    ASSERT_NE(Dialog().GetPixmapLabel()->pixmap().toImage().size(), QSize());
    EXPECT_EQ(Dialog().GetPixmapLabel()->pixmap().size(), QSize(96, 96));
}

TEST_F(PropertyDialog, FollowsTheSelectionWhileOpenDownToADrawingRow)
{
    // The image is linked to the template by id. The dialog turns that id into a readable path of
    // library, catalog and file name.
    m_image->SetLinkSrcId(m_jump->GetId());
    m_project->GetMediaManager()->FindOrAddTemplate(*m_jump);
    Select(*m_props);
    SelectRow("Sky.png");
    List().OnTbContextProperties();
    EXPECT_EQ(LabelText(Dialog(), "m_sourceLabel"), QStringLiteral("Global A/Props/Jump.qdt"));
    // Day, month and year whatever the locale.
    EXPECT_EQ(LabelText(Dialog(), "m_modifiedLabel"),
              QDateTime::fromSecsSinceEpoch(m_image->GetModifTime()).date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(Dialog().GetDetailsListView()->topLevelItemCount(), 0);
    // A link to a node that no longer exists.
    m_image->SetLinkSrcId(UT_Id::FromValue(123456789));
    // Changing the link moves no selection, so the action is run again to fill the labels afresh.
    // The sound row below needs no such call, because there the selection itself changes.
    List().OnTbContextProperties();
    EXPECT_EQ(LabelText(Dialog(), "m_sourceLabel"), QStringLiteral("unknown link"));
    // The sound shows its large icon.
    SelectRow("Bang.wav");
    EXPECT_EQ(LabelText(Dialog(), "m_filenameLabel"), QStringLiteral("Bang.wav"));
    EXPECT_EQ(Dialog().GetPixmapLabel()->pixmap().size(), QSize(32, 32));
    // A drawing row empties every field; the action itself is for node rows only.
    SelectLevel(*m_ink);
    SelectRow("Ink-1");
    // The loop prints the field's name on failure, since the seven checks share one line. Size is
    // checked apart because it shows "0" and not an empty text.
    for (const char* field : {"m_filenameLabel", "m_typeLabel", "m_versionLabel", "m_artistNameLabel",
                              "m_copyrightLabel", "m_modifiedLabel", "m_sourceLabel"})
        EXPECT_EQ(LabelText(Dialog(), field), QString()) << field;
    EXPECT_EQ(LabelText(Dialog(), "m_sizeLabel"), QStringLiteral("0"));
    EXPECT_EQ(Dialog().GetPixmapLabel()->pixmap().size(), QSize(96, 96));
    GUT_CmdUI properties;
    List().OnUpdateTbContextProperties(&properties);
    EXPECT_FALSE(properties.IsEnabled());
}

TEST_F(PropertyDialog, TheBrowserCountsUnsavedChangesOfLockedLibrariesToo)
{
    // Every node starts unmodified, and the assertion after the loop confirms it, so the later
    // result can come only from the change to m_props. The library is locked after that change,
    // which must still be counted.
    for (TB_Node* node : std::initializer_list<TB_Node*>{m_library, m_props, m_boxes, m_jump, m_image, m_sound})
        node->SetModif(false);
    ASSERT_FALSE(Tree().IsSomethingModified());
    m_props->SetModif(true);
    m_library->Lock(true);
    EXPECT_TRUE(Tree().IsSomethingModified());
    EXPECT_TRUE(m_frame->IsSomethingModified());
    // Connected to no project the browser shows nothing; connected again, the project and its libraries.
    m_frame->ConnectToAnimationSet(nullptr);
    EXPECT_EQ(Tree().topLevelItemCount(), 0);
    EXPECT_TRUE(List().Rows().empty());
    m_frame->ConnectToAnimationSet(m_project.get());
    // One top-level item is the project and the other its library. The first of them becomes the
    // current item.
    EXPECT_EQ(Tree().topLevelItemCount(), 2);
    EXPECT_EQ(Tree().currentItem(), Tree().topLevelItem(0));
}

TEST_F(PropertyDialog, DetailsIndentLevelsUnderAPegAndCountTheirWholeRange)
{
    // A peg carrying a drawing level exposed on frames 1-3 and 6-7: the empty cells between belong to its range.
    CDopeSheetObj source;
    source.Initialize(AS_DopeSheetId(4100), UT_String("Source"), m_project->GetMainPaletteList());
    AS_PegLevelObj* peg = AddLevel<AS_PegLevelObj>(source, "Peg");
    AS_DrawingLevelObj* hero = AddLevel<AS_VectorGraphicLevelObj>(source, "Hero");
    hero->CreateCells(0, false, 7);
    const DopeSheetDrawingId drawing = hero->CreateDrawing(UT_String("1"));
    // Cells count from 0, so this fills cells 0 to 2, which are frames 1 to 3, and the next call
    // fills cells 5 and 6, frames 6 and 7. Five cells are exposed, yet the range runs to 7, and 7
    // is what the details must show.
    hero->SetCellDrawingId(drawing, 0, 3);
    hero->SetCellDrawingId(drawing, 5, 2);
    AS_SPCompositionOrder& order = *source.GetSPCompositionOrder();
    // Puts the drawing level under the peg. It has to happen before the template is made from the
    // cells below, or the template would record two unrelated levels and the second row would have
    // no indent.
    ASSERT_TRUE(
        order.ChangeParent(order.GetIdxFromLevelId(hero->GetLevelId()), order.GetIdxFromLevelId(peg->GetLevelId())));
    AS_CellIterator cells(&source, source.GetSPCompositionOrder());
    cells.BeginFullIteration(true);
    DD_DragMode mode;
    mode.SetAllDrawings(true);
    DD_CellItrDragAdapter drag(cells, mode);
    auto* rig = new TB_QuenDalaTemplate(m_props, UT_String("Rig.qdt"), drag);
    m_props->AddChild(rig);

    Select(*m_props);
    SelectRow("Rig.qdt");
    List().OnTbContextProperties();
    const QTreeWidget& details = *Dialog().GetDetailsListView();
    ASSERT_EQ(details.topLevelItemCount(), 2);
    EXPECT_EQ(details.topLevelItem(0)->text(0), QStringLiteral("Peg"));
    // The two leading spaces mark one step of depth below the peg.
    EXPECT_EQ(details.topLevelItem(1)->text(0), QStringLiteral("  Vector"));
    EXPECT_EQ(details.topLevelItem(1)->text(1), QStringLiteral("7"));
}
