/*
 * Covers the edits a contents list makes: renaming, deleting, importing and opening a template.
 * Each test selects a catalog or level, calls the list's handler directly and then checks the
 * document, the rows, the messages shown and the undo label. Messages go to a recording handler,
 * which also supplies queued answers to questions. Undo is used both to check that an edit is one
 * step and to restore the starting state for the next check.
 */
#include "ContentsListFixture.h"

#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TB_RightListCtrlEditingTestDetail {

// Expected texts are loaded from the string tables by key, so a change of wording does not break
// the tests. Keys outside TB_Strings need their table named, such as DS_Strings for
// IDS_INVALID_CHAR.
std::string EditingText(const char* key, const char* table = "TB_Strings")
{
    return UT_LoadString(UT_String(key), table).utf8();
}

// A contents list whose import dialog answers with the files the test chose.
class ImportingList : public TB_RightListCtrl
{
public:
    using TB_RightListCtrl::TB_RightListCtrl;
    // The import takes these in order, and the catalog is expected to hold the accepted ones in
    // that same order.
    std::vector<PL_FileSpec> files;

protected:
    std::vector<PL_FileSpec> AskImportFiles(const UT_String&) override { return files; }
};

} // namespace TB_RightListCtrlEditingTestDetail

using TB_RightListCtrlEditingTestDetail::EditingText;

class ContentsListEditing : public ContentsListFixture
{
protected:
    UT_UndoRedoManager& Undo() const { return *m_project->GetUndoRedoManager(); }
    // An empty string stands for no message yet, which keeps back() from being called on an empty
    // vector.
    std::string LastMessage() const
    {
        return m_messages.GetMessages().empty() ? std::string() : m_messages.GetMessages().back().text.utf8();
    }
    // Returns the children in the catalog's own order, folders included. This differs from the
    // list's rows, which are sorted by name and leave folders out.
    std::vector<std::string> Names(const TB_CatalogNode& catalog) const
    {
        std::vector<std::string> names;
        for (auto it = catalog.Begin(); it != catalog.End(); ++it)
            names.push_back((*it)->GetName().utf8());
        return names;
    }
};

// A typed name without an extension gets the old one back, so "run" becomes "run.qdt", while
// "run.old" already has one and stays as typed. "sky.PNG" is refused because Sky.png is in the
// same catalog and names are compared without regard to case.
TEST_F(ContentsListEditing, RenamingATemplateKeepsItsExtensionAndRefusesBadNames)
{
    struct Case
    {
        const char* typed;
        const char* name;    // the template's name afterwards
        std::string message; // the warning shown, empty for none
    };
    const std::vector<Case> cases = {
        {"run", "run.qdt", ""},
        {"run.old", "run.old", ""},
        {"", "Jump.qdt", EditingText("IDS_TB_RENAME_EMPTY_ERROR")},
        // An empty base would name the file by its extension alone.
        {".qdt", "Jump.qdt", EditingText("IDS_INVALID_CHAR", "DS_Strings")},
        {"a:b", "Jump.qdt", EditingText("IDS_INVALID_CHAR", "DS_Strings")},
        {"sky.PNG", "Jump.qdt", EditingText("IDS_TB_RENAME_ALREADY_EXIST_ERROR")},
    };
    Select(*m_props);
    for (const Case& test : cases) {
        // The count is taken anew for each case because the messages of refused names pile up over
        // the loop.
        const std::size_t before = m_messages.GetMessages().size();
        TB_RightListCtrlItem* row = Row("Jump.qdt");
        ASSERT_NE(row, nullptr);
        List().OnItemRenamed(row, 0, QString::fromUtf8(test.typed));
        EXPECT_EQ(m_jump->GetName().utf8(), test.name) << test.typed;
        if (test.message.empty()) {
            EXPECT_EQ(m_messages.GetMessages().size(), before) << test.typed;
            EXPECT_NE(Row(test.name), nullptr) << test.typed;
            EXPECT_EQ(Undo().GetUndoLabel().utf8(), EditingText("IDS_TB_RENAME_COMMAND_LABEL"));
            // Gives the template its old name again, as the next case looks for the row
            // "Jump.qdt".
            Undo().Undo();
        } else {
            EXPECT_EQ(LastMessage(), test.message) << test.typed;
            EXPECT_EQ(m_messages.GetMessages().back().caption.utf8(), EditingText("IDS_TB_RENAME_ERROR_TITLE"));
            // The row shows the old name again.
            EXPECT_NE(Row("Jump.qdt"), nullptr) << test.typed;
        }
    }
}

TEST_F(ContentsListEditing, RenamingADrawingToATakenNameLeavesIt)
{
    SelectLevel(*m_ink);
    // A row shows the level and drawing names joined by a dash, but only the drawing's part is
    // typed. Thus "2" clashes with the drawing behind Ink-2, and "7" below turns the row into
    // Ink-7.
    List().OnItemRenamed(Row("Ink-1"), 0, QStringLiteral("2"));
    EXPECT_EQ(m_messages.GetMessages().back().type, UT_MessageHandler::kInformation);
    EXPECT_NE(LastMessage().find("\"2\""), std::string::npos);
    // FindDrawing gives -1 for a name the level does not have, so this shows that the refused
    // rename left "1" in place.
    EXPECT_NE(m_ink->FindDrawing(UT_String("1")), -1);
    List().OnItemRenamed(Row("Ink-1"), 0, QStringLiteral("7"));
    EXPECT_NE(m_ink->FindDrawing(UT_String("7")), -1);
    EXPECT_EQ(Undo().GetUndoLabel().utf8(), EditingText("IDS_RENAME_DRAWING", "DS_Strings"));
    EXPECT_NE(Row("Ink-7"), nullptr);
}

TEST_F(ContentsListEditing, DeletingAnExposedDrawingAsksFirst)
{
    SelectLevel(*m_ink);
    SelectRow("Ink-2");
    // The answer must be queued before OnClear, which asks its question during the call. Answer 0
    // keeps the drawing and answer 1, used below, deletes it.
    m_messages.QueueAnswer(0);
    List().OnClear();
    EXPECT_NE(m_ink->FindDrawing(UT_String("2")), -1);
    EXPECT_EQ(LastMessage(), EditingText("IDS_DRAWING_IS_EXPOSED"));
    EXPECT_EQ(m_messages.GetMessages().back().button2.utf8(), "No");
    // Refused or not, the selection moves as after a deletion of the last row.
    EXPECT_EQ(List().GetSelectedRow(), Row("Ink-1"));
    // The refused deletion moved the selection to Ink-1, so Ink-2 has to be selected again or the
    // second attempt would delete the wrong drawing.
    SelectRow("Ink-2");
    m_messages.QueueAnswer(1);
    List().OnClear();
    EXPECT_EQ(m_ink->FindDrawing(UT_String("2")), -1);
    EXPECT_EQ(Column(TB_RightListCtrl::kNameColumn), (std::vector<std::string>{"Ink-1"}));
    EXPECT_EQ(List().GetSelectedRow(), Row("Ink-1"));
    Undo().Undo();
    EXPECT_NE(m_ink->FindDrawing(UT_String("2")), -1);
}

TEST_F(ContentsListEditing, DeletingATemplateRowIsOneUndoStep)
{
    Select(*m_props);
    SelectRow("Jump.qdt");
    GUT_CmdUI clear;
    List().OnUpdateClear(&clear);
    EXPECT_TRUE(clear.IsEnabled());
    List().OnClear();
    EXPECT_EQ(Names(*m_props), (std::vector<std::string>{"Boxes", "Sky.png", "Bang.wav"}));
    EXPECT_EQ(Row("Jump.qdt"), nullptr);
    EXPECT_EQ(Undo().GetUndoLabel().utf8(), EditingText("IDS_TB_DELETE_COMMAND_LABEL"));
    Undo().Undo();
    EXPECT_NE(Row("Jump.qdt"), nullptr);
    // A locked library takes no edit.
    m_library->Lock(true);
    List().OnUpdateClear(&clear);
    EXPECT_FALSE(clear.IsEnabled());
    // With a row selected, a disabled Rename comes from the lock and not from an empty selection.
    SelectRow("Jump.qdt");
    GUT_CmdUI rename;
    List().OnUpdateContextRename(&rename);
    EXPECT_FALSE(rename.IsEnabled());
}

TEST_F(ContentsListEditing, AnImportSkipsWhatItCannotTakeSaysSoOnceAndIsOneStep)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<PL_FileSpec> files;
    for (const char* name : {"red.png", "green.png", "blue.png"}) {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        const QString colour = QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0);
        // The images are made with the external convert command, which must be installed. The base
        // name doubles as the colour, so red.png is drawn from "xc:red".
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("6x6"),
                                                                QStringLiteral("xc:") + colour, path}),
                  0);
        files.emplace_back(UT_String(path));
    }
    const QString damaged = QDir(folder.path()).filePath(QStringLiteral("broken.qdt"));
    {
        // The inner scope closes the file, which writes out its content before the import reads
        // it.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a template at all");
    }
    files.emplace_back(UT_String(damaged));

    // This test builds its own tree and list, because the fixture's list does not have the
    // replaced file dialog. The two panes are linked to each other before they are connected to
    // the project, and m_boxes is then made current so that it receives the files.
    TB_ItemCol items;
    TB_PreviewCtrl preview(items, nullptr);
    TB_LeftTreeCtrl tree(items, &preview, nullptr);
    TB_RightListCtrlEditingTestDetail::ImportingList list(items, preview, nullptr);
    tree.SetRightPane(&list);
    list.SetLeftPane(&tree);
    list.ConnectToAnimationSet(m_project.get());
    tree.ConnectToAnimationSet(m_project.get());
    tree.CrtlSyncToRootNodes();
    tree.setCurrentItem(tree.GetItemFromGuid(m_boxes->GetId()));
    list.files = files;
    const std::size_t before = m_messages.GetMessages().size();
    list.OnTbContextImportImage();
    EXPECT_EQ(Names(*m_boxes), (std::vector<std::string>{"red.png", "green.png", "blue.png"}));
    EXPECT_EQ(list.Rows().size(), 3u);
    // Four files went in and one failed, and the import reports that in a single message naming
    // the file.
    ASSERT_EQ(m_messages.GetMessages().size(), before + 1);
    EXPECT_NE(LastMessage().find("broken.qdt"), std::string::npos);
    EXPECT_EQ(Undo().GetUndoLabel().utf8(), EditingText("IDS_TB_IMPORT_IMAGE"));
    // One undo takes out all three images, so they were added as one step.
    Undo().Undo();
    EXPECT_TRUE(Names(*m_boxes).empty());
    EXPECT_TRUE(list.Rows().empty());
    // The list is declared after the tree and so is destroyed first. Clearing the pointer keeps
    // the tree from holding on to a list that is gone.
    tree.SetRightPane(nullptr);
}

TEST_F(ContentsListEditing, EditingATemplateOpensItsSceneAndReturnGoesBack)
{
    Select(*m_props);
    SelectRow("Jump.qdt");
    GUT_CmdUI edit;
    List().OnUpdateContextEdit(&edit);
    EXPECT_TRUE(edit.IsEnabled());
    // Taken before editing starts, because opening the template already gives it a new version id
    // and marks it modified.
    const UT_Id version = m_jump->GetVersionId();
    List().OnContextEdit();
    EXPECT_TRUE(m_project->IsCurrDSaTemplate());
    EXPECT_TRUE(m_jump->IsSomethingModified());
    EXPECT_NE(m_jump->GetVersionId(), version);
    EXPECT_EQ(List().GetReturnScene(), m_scene->GetId());
    GUT_CmdUI back;
    List().OnUpdateTbReturnToScene(&back);
    EXPECT_TRUE(back.IsEnabled());
    EXPECT_NE(back.GetText().utf8().find(m_scene->GetName().utf8()), std::string::npos);
    List().OnTbReturnToScene();
    EXPECT_TRUE(m_project->IsCurrDSaScene());
    EXPECT_EQ(m_project->GetCurrentDopeSheet(), m_scene);
}
