/*
 * Runs the commands of the library tree against catalog files in a temporary folder: rename, new
 * folder, delete, lock, new, open, reload, close and the shipped catalog. The fixture saves two
 * libraries and then builds a tree on them, with dialogs replaced by a queue of answers and
 * messages sent to a recorder. The tests compare the node, its tree item, the undo count and the
 * last message. Where a command may replace nodes, they fetch the node again by id or from the
 * selection.
 */
#include "LibraryFixture.h"

#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_RightPane.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/LockHolder.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <fstream>

namespace TB_LeftTreeCtrlCommandsTestDetail {

// A tree whose folder and file questions are answered from a queue; an empty queue cancels.
class ScriptedTree : public TB_LeftTreeCtrl
{
public:
    using TB_LeftTreeCtrl::TB_LeftTreeCtrl;
    // Used from the front. Fill it before calling the command, because the questions are asked
    // during the call.
    std::deque<PL_FileSpec> answers;
    int asked = 0;

protected:
    PL_FileSpec AskLibraryFolder(const PL_FileSpec&, const UT_String&) override { return Next(); }
    PL_FileSpec AskCatalogFile() override { return Next(); }

private:
    PL_FileSpec Next()
    {
        // Cancelled questions count too, so one queued answer and a count of 2 mean that the tree
        // refused the answer and asked again.
        ++asked;
        // An empty file spec is how a cancelled dialog looks to the tree; it also ends a command
        // that keeps asking until it gets a usable answer.
        if (answers.empty())
            return PL_FileSpec();
        PL_FileSpec next = answers.front();
        answers.pop_front();
        return next;
    }
};

// Counts the requests to clear the list, so a test can tell whether closing a library reached the
// right-hand pane.
class ClearingPane : public TB_RightPane
{
public:
    void ClearListCtrl() override { ++cleared; }
    int cleared = 0;
};

} // namespace TB_LeftTreeCtrlCommandsTestDetail

using TB_LeftTreeCtrlCommandsTestDetail::ScriptedTree;

// Two global libraries saved in a scratch folder: Cast (Characters with Walk, Props) and Sets.
class LeftTreeCommandsTest : public LibraryProjectFixture
{
protected:
    void SetUp() override
    {
        LibraryProjectFixture::SetUp();
        // A fatal failure here makes googletest skip the test body but still run TearDown, where
        // resetting a tree that was never made does no harm.
        ASSERT_TRUE(m_dir.isValid());
        TB_TemplateMgr& manager = TB_TemplateMgr::GetInstance();
        m_cast = manager.NewGlobalRootNode(Catalog("Cast"), UT_String("Cast"));
        m_sets = manager.NewGlobalRootNode(Catalog("Sets"), UT_String("Sets"));
        ASSERT_NE(m_cast, nullptr);
        ASSERT_NE(m_sets, nullptr);
        m_characters = AddFolder(*m_cast, "Characters");
        AddFolder(*m_characters, "Walk");
        m_props = AddFolder(*m_cast, "Props");
        // Saved before the tree exists, so the reload test has files to read back and later
        // additions count as unsaved changes.
        ASSERT_TRUE(Save());
        // The tree enters its items in m_items, which the tests read directly to get from a tree
        // item to its element.
        m_tree = std::make_unique<ScriptedTree>(m_items, nullptr, nullptr);
        m_tree->SetRightPane(&m_pane);
        m_tree->ConnectToAnimationSet(m_project.get());
        m_tree->CrtlSyncToRootNodes();
        m_tree->show();
    }
    void TearDown() override
    {
        // The tree shows nodes and a project that the base TearDown is about to remove, so it goes
        // first.
        m_tree.reset();
        LibraryProjectFixture::TearDown();
    }

    // Creates the directory if needed, even for a name that is only being asked about; an existing
    // one is left as it is.
    PL_FileSpec Folder(const char* name) const
    {
        QDir(m_dir.path()).mkpath(QString::fromUtf8(name));
        return PL_FileSpec(UT_String(m_dir.filePath(QString::fromUtf8(name))));
    }
    // Catalog("Cast") gives Cast/Cast.qdc inside the scratch folder. The folder is created, the
    // catalog file is not.
    PL_FileSpec Catalog(const char* name) const
    {
        return PL_FileSpec(Folder(name).GetFilePath() + u"/" + UT_String(name) + u".qdc");
    }

    // Both logs are taken before SaveTemplates runs, and the save counts only if Execute succeeds
    // and no error was logged. The error log is silenced and emptied, so a failure shows up only
    // as a false result. The manager is told of success after both logs have been released.
    bool Save()
    {
        bool committed = false;
        {
            const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
            const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
            TB_TemplateMgr::SaveTemplates(true, false);
            committed = saveLog->Execute() && errorLog->IsEmpty();
            errorLog->SetShownOnDestruction(false);
            errorLog->Clear();
        }
        if (committed)
            TB_TemplateMgr::GetInstance().SaveWasSuccessfull(true);
        return committed;
    }

    TB_LeftTreeCtrlItem* ItemOf(const TB_Node& node) const { return m_tree->GetItemFromGuid(node.GetId()); }
    void Select(const TB_Node& node) { m_tree->setCurrentItem(ItemOf(node)); }
    std::size_t UndoCount() const { return m_project->GetUndoRedoManager()->GetUndoCount(); }
    // Empty when nothing was reported, so a test can also state that no message is expected.
    std::string LastMessage() const
    {
        return m_messages.GetMessages().empty() ? std::string() : m_messages.GetMessages().back().text.utf8();
    }

    // Deletes the scratch folder when destroyed. As the first member it goes last, after
    // everything here that may use files in it.
    QTemporaryDir m_dir;
    TB_CatalogRootNode* m_cast = nullptr;
    TB_CatalogRootNode* m_sets = nullptr;
    TB_CatalogNode* m_characters = nullptr;
    TB_CatalogNode* m_props = nullptr;
    TB_ItemCol m_items;
    TB_LeftTreeCtrlCommandsTestDetail::ClearingPane m_pane;
    std::unique_ptr<ScriptedTree> m_tree;
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_messageSetter{&m_messages};
};

TEST_F(LeftTreeCommandsTest, RenamingInPlaceRefusesEmptyAndDuplicateNames)
{
    struct Case
    {
        const char* typed;
        const char* message;
        const char* name;
        std::size_t undoCount;
    };
    // The cases share one folder and run in order, so undoCount is a running total and the
    // successful rename has to come last. Names are compared without regard to case: "props"
    // clashes with Props, and "CHARACTERS" with the folder's own name. Retyping exactly the same
    // name is accepted silently and adds no undo step.
    const Case cases[] = {
        {"", "A name cannot be empty.", "Characters", 0},
        {"props", "The folder already holds an item of that name.", "Characters", 0},
        {"CHARACTERS", "The folder already holds an item of that name.", "Characters", 0},
        {"Characters", "", "Characters", 0},
        {"Cast Members", "", "Cast Members", 1},
    };
    TB_LeftTreeCtrlItem* item = ItemOf(*m_characters);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.Clear();
        // Changing the item's text is what ends an in-place edit, so this goes through the tree's
        // own handling. After a refusal the item must show the node's old name again.
        item->setText(0, QString::fromUtf8(c.typed));
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(m_characters->GetName().utf8(), c.name);
        EXPECT_EQ(item->text(0).toStdString(), c.name);
        EXPECT_EQ(UndoCount(), c.undoCount);
    }
    // A library may take another library's name: it has no parent.
    ItemOf(*m_sets)->setText(0, QStringLiteral("Cast"));
    EXPECT_EQ(m_sets->GetName().utf8(), "Cast");
    // The first undo takes back the renaming of Sets, the second that of Characters.
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    EXPECT_EQ(m_characters->GetName().utf8(), "Characters");
    EXPECT_EQ(ItemOf(*m_characters)->text(0).toStdString(), "Characters");
}

TEST_F(LeftTreeCommandsTest, TwoNewCatalogsGetTwoNamesAndUndoTakesThemAway)
{
    Select(*m_props);
    m_tree->CreateNewCatalog();
    // Selected again so that the second folder also goes into Props, whatever the first command
    // did to the selection.
    Select(*m_props);
    m_tree->CreateNewCatalog();
    std::vector<std::string> names;
    for (auto it = m_props->Begin(); it != m_props->End(); ++it)
        names.push_back((*it)->GetName().utf8());
    EXPECT_EQ(names, (std::vector<std::string>{"New Folder", "New Folder (2)"}));
    EXPECT_EQ(ItemOf(*m_props)->childCount(), 2);
    EXPECT_EQ(UndoCount(), 2u);
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    // Each creation is its own undo step, so one undo removes only the second folder.
    EXPECT_EQ(ItemOf(*m_props)->childCount(), 1);
}

TEST_F(LeftTreeCommandsTest, DeleteIsOfferedForCatalogsOfEditableLibrariesOnly)
{
    // The same object serves both updates, so the handler has to set the state and the text each
    // time and not rely on defaults.
    GUT_CmdUI ui;
    Select(*m_cast);
    m_tree->OnUpdateTbLeftContextDelete(&ui);
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_EQ(ui.GetText().utf8(), "Delete");
    Select(*m_characters);
    m_tree->OnUpdateTbLeftContextDelete(&ui);
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_EQ(ui.GetText().utf8(), "Delete Folder");
    // Kept because the node behind m_characters is gone after the deletion; the restored folder
    // answers to the same id.
    const UT_Id characters = m_characters->GetId();
    m_tree->OnTbLeftContextDelete();
    EXPECT_EQ(m_tree->GetItemFromGuid(characters), nullptr);
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    ASSERT_NE(m_tree->GetItemFromGuid(characters), nullptr);
    // The one child is Walk: undo brings back the whole branch.
    EXPECT_EQ(m_tree->GetItemFromGuid(characters)->childCount(), 1);
    // Deleting never takes a library away.
    Select(*m_cast);
    // Called although the menu entry would be disabled, so the command itself has to refuse.
    m_tree->OnTbLeftContextDelete();
    EXPECT_NE(ItemOf(*m_cast), nullptr);
}

TEST_F(LeftTreeCommandsTest, UnlockIsRefusedWhileAnotherProcessHoldsTheLock)
{
    Select(*m_sets);
    GUT_CmdUI ui;
    m_tree->OnUpdateLock(&ui);
    EXPECT_TRUE(ui.IsEnabled());
    // The check mark means that the library is open for editing: it is set while unlocked and gone
    // after OnLock.
    EXPECT_TRUE(ui.IsChecked());
    // OnLock is a toggle. This first call locks the library, and the second one below tries to
    // unlock it.
    m_tree->OnLock();
    TB_CatalogRootNode* sets = dynamic_cast<TB_CatalogRootNode*>(m_tree->GetSelectedItemElem().GetNode());
    ASSERT_NE(sets, nullptr);
    EXPECT_TRUE(sets->IsLocked());
    m_tree->OnUpdateLock(&ui);
    EXPECT_FALSE(ui.IsChecked());

    // This has to be the lock file the library itself uses, next to Sets.qdc; with another path
    // the second OnLock would meet no obstacle.
    const PL_FileSpec lockFile(Folder("Sets").GetFilePath() + u"/Sets.lock");
    LockHolder holder(lockFile);
    // Without the lock in hand the refusal below would prove nothing, so the test stops here.
    ASSERT_TRUE(holder.Holds());
    m_tree->OnLock();
    EXPECT_EQ(LastMessage(), "The library could not be locked or unlocked: someone else may be using it.");
    EXPECT_TRUE(dynamic_cast<TB_CatalogRootNode*>(m_tree->GetSelectedItemElem().GetNode())->IsLocked());
}

TEST_F(LeftTreeCommandsTest, NewLibraryInAFolderGetsItsNamesCatalogAndOpeningTwiceIsRefused)
{
    // A directory in the scratch folder; it has nothing to do with the library folder m_props.
    m_tree->answers = {Folder("Props")};
    m_tree->OnNewLibrary();
    auto* last = static_cast<TB_LeftTreeCtrlItem*>(m_tree->topLevelItem(m_tree->topLevelItemCount() - 1));
    const TB_ItemElem& element = m_items.At(last->GetItemId());
    auto* root = dynamic_cast<TB_CatalogRootNode*>(element.GetNode());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName().utf8(), "Props");
    // A new library counts as modified before its first save, though its catalog path is already
    // registered as loaded.
    EXPECT_TRUE(root->IsSomethingModified());
    EXPECT_TRUE(TB_TemplateMgr::GetInstance().IsTemplateLoaded(Catalog("Props")));

    // The same folder again: told so, and asked again (cancelled).
    m_tree->asked = 0;
    // One answer only: the first question gets the folder, the second finds the queue empty and
    // cancels, which makes asked 2.
    m_tree->answers = {Folder("Props")};
    m_tree->OnNewLibrary();
    EXPECT_EQ(LastMessage(), "That folder already holds an open library.");
    EXPECT_EQ(m_tree->asked, 2);

    m_tree->asked = 0;
    m_tree->answers = {Catalog("Cast")};
    // Counted before the command, to show that the refused opening adds no second entry.
    const int libraries = m_tree->topLevelItemCount();
    m_tree->OnOpenLibrary();
    EXPECT_EQ(LastMessage(), "That library is open already.");
    EXPECT_EQ(m_tree->asked, 2);
    EXPECT_EQ(m_tree->topLevelItemCount(), libraries);
}

TEST_F(LeftTreeCommandsTest, ReloadKeepsThePlaceAndTheSelectedPath)
{
    m_cast->Lock(true);
    // Noted before the reload, because the library must return to the same position and not move
    // to the end.
    const int castIndex = m_tree->indexOfTopLevelItem(ItemOf(*m_cast));
    Select(*m_characters);
    GUT_CmdUI ui;
    m_tree->OnUpdateRefresh(&ui);
    EXPECT_TRUE(ui.IsEnabled());
    m_tree->OnRefresh();
    const TB_ItemElem& selected = m_tree->GetSelectedItemElem();
    ASSERT_NE(selected.GetNode(), nullptr);
    // The selection is compared by path, and the root is then taken from it, so nothing below
    // relies on nodes from before the reload.
    EXPECT_EQ(selected.GetNode()->GetFullDisplayName().utf8(), "Cast/Characters");
    TB_CatalogRootNode* reloaded = selected.GetNode()->GetRoot();
    EXPECT_EQ(m_tree->indexOfTopLevelItem(m_tree->GetItemFromGuid(reloaded->GetId())), castIndex);
}

TEST_F(LeftTreeCommandsTest, ClosingAModifiedLibraryAsksAndNoKeepsIt)
{
    // Added directly and not by a command, which is enough to leave the library with unsaved
    // changes.
    AddFolder(*m_sets, "Unsaved");
    Select(*m_sets);
    // Queued before the command because the question is asked inside it. Answer 0 keeps the
    // library, answer 1 closes it.
    m_messages.QueueAnswer(0);
    m_tree->OnCloseLibrary();
    EXPECT_EQ(LastMessage(), "The library has unsaved changes. Close it anyway and drop the changes?");
    EXPECT_NE(ItemOf(*m_sets), nullptr);
    EXPECT_EQ(m_pane.cleared, 0);
    m_messages.QueueAnswer(1);
    // The root goes away with the library, so its id has to be read before closing.
    const UT_Id sets = m_sets->GetId();
    m_tree->OnCloseLibrary();
    EXPECT_EQ(m_tree->GetItemFromGuid(sets), nullptr);
    EXPECT_EQ(m_pane.cleared, 1);
    // Only Cast is left.
    EXPECT_EQ(TB_TemplateMgr::GetInstance().GetRoots().size(), 1u);
}

TEST_F(LeftTreeCommandsTest, ShippedCatalogOpensLockedOnceAndAFailedOpeningChangesNothing)
{
    // This setting belongs to the manager and not to the fixture, so the test puts the old value
    // back once both openings are done.
    const PL_FileSpec saved = TB_TemplateMgr::GetResourceCatalog();
    const int before = m_tree->topLevelItemCount();
    // Reads the stored number of libraries anew on each call; -1 means that none is stored.
    const auto listed = [] {
        return PR_Preferences::GetInstance()->LoadUserPref(UT_String("Template"), UT_String("GlobalTemplateCount"), -1);
    };
    const int listedBefore = listed();
    // Folder creates the directory but no catalog in it, so the opening fails.
    TB_TemplateMgr::SetResourceCatalog(PL_FileSpec(Folder("Missing").GetFilePath() + u"/Missing.qdc"));
    m_tree->OpenTemplateLibrary();
    EXPECT_EQ(m_tree->topLevelItemCount(), before);
    // A failed opening writes nothing, not even the list.
    EXPECT_EQ(listed(), listedBefore);

    // A catalog on disk as the shipped one: opened read-only at the end of the tree, and only once.
    TB_CatalogRootNode shipped(UT_String("Shipped"));
    // This root is never given to the template manager, so the tree can only get Shipped from the
    // file written below.
    AddFolder(shipped, "Walks");
    const PL_FileSpec catalog = Catalog("Shipped");
    {
        // The block releases both logs before the tree opens the catalog they wrote.
        const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        shipped.SetTemplateFolder(Folder("Shipped"));
        shipped.SetSavePath(UT_String("Shipped.qdc"));
        CDatabaseManager::StoreTemplateRoot(saveLog->AddNewFileEntry(catalog), &shipped);
        ASSERT_TRUE(saveLog->Execute());
        errorLog->SetShownOnDestruction(false);
    }
    TB_TemplateMgr::SetResourceCatalog(catalog);
    m_tree->OpenTemplateLibrary();
    // The second call must find the library already open, hence exactly one more top-level item.
    m_tree->OpenTemplateLibrary();
    TB_TemplateMgr::SetResourceCatalog(saved);
    ASSERT_EQ(m_tree->topLevelItemCount(), before + 1);
    auto* last = static_cast<TB_LeftTreeCtrlItem*>(m_tree->topLevelItem(before));
    EXPECT_EQ(last->text(0).toStdString(), "Shipped");
    const auto* root = dynamic_cast<const TB_CatalogRootNode*>(m_items.At(last->GetItemId()).GetNode());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLocked());
    EXPECT_FALSE(root->IsSomethingModified());
    // The successful opening does change the stored count, in contrast to the failed one above.
    EXPECT_NE(listed(), listedBefore);
}
