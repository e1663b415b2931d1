/*
 * Exercises the template manager through whole save and reopen cycles on real files in a scratch
 * folder. Most tests open roots with SetRootNode, add or alter nodes, save through SaveAll, and
 * then look at the files, the preference list and the recorded messages. SaveAll copies the
 * document's sequence: templates are queued in the save log, the log is executed, and only then is
 * the preference list stored. The manager and the preferences are shared by the process, so the
 * fixture clears the one and restores the other around each test.
 */
#include "LibraryTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/preferences/PR_Preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// The manager over a project in a scratch folder and a scratch global template folder.
class TemplateMgrTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_projectFolder = LibraryTest::FolderOf(m_dir, "Show");
        m_globalBase = LibraryTest::FolderOf(m_dir, "Globals");
        m_project->SetRootDirectory(m_projectFolder);
        // The global path is swapped for the scratch folder before a test opens any root;
        // otherwise the default global library would be looked for in the user's own template
        // folder.
        m_savedGlobalPath = PR_Preferences::GetInstance()->m_globalTemplatePath;
        PR_Preferences::GetInstance()->m_globalTemplatePath = m_globalBase;
        TB_TemplateMgr::Clear();
    }

    void TearDown() override
    {
        // The roots are closed while the scratch folder still exists, since m_dir is removed only
        // when the fixture itself is destroyed.
        TB_TemplateMgr::Clear();
        PR_Preferences::GetInstance()->m_globalTemplatePath = m_savedGlobalPath;
        OpenProject::TearDown();
    }

    TB_TemplateMgr& Manager() { return TB_TemplateMgr::GetInstance(); }

    // The folder lies beside the project and the global base, not inside either, so this library
    // is in neither default place.
    PL_FileSpec ExtraCatalog() const { return LibraryTest::FileIn(LibraryTest::FolderOf(m_dir, "Extra"), "Extra.qdc"); }

    // The local and the default global library, and a new extra global library with that catalog.
    TB_CatalogRootNode* OpenWithExtraLibrary(const PL_FileSpec& catalog)
    {
        TB_TemplateMgr::SetRootNode(UT_String("Local"), true);
        TB_TemplateMgr::SetRootNode(UT_String("Global"), false);
        return Manager().NewGlobalRootNode(catalog, UT_String("Extra"));
    }

    PL_FileSpec LocalFolder() const { return LibraryTest::FileIn(m_projectFolder, "Templates"); }

    // One save as the document makes it: the templates through the save log, the commit, then the list.
    bool SaveAll()
    {
        bool committed = false;
        {
            // SaveTemplates only queues its work in the shared save log, so the log is held from
            // before that call until Execute has run. The inner scope releases both logs before
            // the preference list is stored.
            const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
            const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
            TB_TemplateMgr::SaveTemplates(false, false);
            // A commit counts only if the log ran through and nothing was reported; after a failed
            // Execute the error log is not even consulted.
            committed = saveLog->Execute() && errorLog->IsEmpty();
            // Some tests provoke errors on purpose. The log is silenced and emptied so that they
            // neither pop up when it is destroyed nor count against the next save.
            errorLog->SetShownOnDestruction(false);
            errorLog->Clear();
        }
        // As the document does: the list again once the catalogs exist, since a path entry needs its file.
        if (committed) {
            Manager().StorePreferenceList();
            Manager().SaveWasSuccessfull(false);
        }
        return committed;
    }

    QTemporaryDir m_dir;
    PL_FileSpec m_projectFolder;
    PL_FileSpec m_globalBase;
    PL_FileSpec m_savedGlobalPath;
    UT_RecordingMessageHandler m_messages;
    // Declared after m_messages because it takes its address; members are destroyed in reverse
    // order, so the setter goes before the handler it points to.
    UT_MsgHandlerSetter m_messageSetter{&m_messages};
};

TEST_F(TemplateMgrTest, NewProjectGetsAnEmptyLocalLibraryThatTheFirstSaveWrites)
{
    TB_TemplateMgr::SetRootNode(UT_String("Local"), true);
    ASSERT_EQ(Manager().GetRoots().size(), 1u);
    TB_CatalogRootNode* local = Manager().GetRoots().front();
    EXPECT_FALSE(local->IsGlobal());
    // A library with no file yet counts as modified even while empty, so the first save writes its
    // catalog without needing a change from the user.
    EXPECT_TRUE(local->IsSomethingModified());
    local->AddChild(new TB_ImageFileNode(local, UT_String("Face.png"), *LibraryTest::StoreOf({1, 2, 3}), true));
    ASSERT_TRUE(SaveAll());
    // The whole folder is compared, so a stray temporary file would fail the test too. The local
    // library leaves no lock file, unlike the global one, which has Global.lock beside its
    // catalog.
    EXPECT_EQ(LibraryTest::FilesIn(LocalFolder()), (std::vector<std::string>{"Face.png", "Local.qdc"}));
    EXPECT_FALSE(local->IsSomethingModified());
}

TEST_F(TemplateMgrTest, UnreadableCatalogIsNamedAndNeverReplaced)
{
    QDir().mkpath(LocalFolder().GetFilePath().ToQString());
    const PL_FileSpec catalog = LibraryTest::FileIn(LocalFolder(), "Local.qdc");
    const LibraryTest::Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 't', 'a', 'l', 'o', 'g'};
    LibraryTest::WriteFile(catalog, garbage);
    TB_TemplateMgr::SetRootNode(UT_String("Local"), true);
    EXPECT_TRUE(Manager().GetRoots().empty());
    ASSERT_FALSE(m_messages.GetMessages().empty());
    EXPECT_NE(m_messages.GetMessages().back().text.find(u"Local.qdc"), UT_String::npos);
    // The result is ignored on purpose: whether or not the save succeeds, the bytes on disk must
    // be the ones written above.
    SaveAll();
    EXPECT_EQ(LibraryTest::ReadFile(catalog), garbage);
}

TEST_F(TemplateMgrTest, RecoveryBuildsFoldersAndRefusesPathsThatLeaveTheLibrary)
{
    TB_TemplateMgr::SetRootNode(UT_String("Local"), true);
    const PL_FileSpec folder = LibraryTest::FileIn(LocalFolder(), "Chars");
    QDir().mkpath(folder.GetFilePath().ToQString());
    LibraryTest::WriteFile(LibraryTest::FileIn(folder, "Walk.qdt"), LibraryTest::CurrentTemplate());
    // A valid template placed just outside the library. The paths with ".." really lead to it, so
    // a null result shows that the path was refused and not merely that no file was found.
    LibraryTest::WriteFile(LibraryTest::FileIn(m_projectFolder, "Secret.qdt"), LibraryTest::CurrentTemplate());

    // An empty part, a "." part, a ".." part and a path without a file name are all refused. The
    // last entry would reach the real Walk.qdt and is turned down all the same, so paths are
    // judged by their form and not by where they end.
    for (const char* hostile : {"Local/../Secret.qdt", "Local//Secret.qdt", "Local/Chars/../../Secret.qdt", "Local/",
                                "Local", "Local/./Chars/Walk.qdt"})
        EXPECT_EQ(Manager().TryRecover(UT_String(hostile), true), nullptr) << hostile;

    TB_NodeInterface* node = Manager().TryRecover(UT_String("Local/Chars/Walk.qdt"), true);
    ASSERT_NE(node, nullptr);
    auto* walk = dynamic_cast<TB_QuenDalaTemplate*>(node);
    ASSERT_NE(walk, nullptr);
    // Recovery adds the missing folder node between the root and the template, giving Local, then
    // Chars, then Walk.qdt, although the catalog never listed Chars.
    EXPECT_EQ(walk->GetParent()->GetName(), UT_String("Chars"));
    EXPECT_EQ(walk->GetParent()->GetParent(), Manager().GetRoots().front());
    // The recovered node is also registered with the media manager, so a lookup by its id finds
    // this very node.
    EXPECT_EQ(AS_MediaManager::GetInstance()->FindTemplateNode(walk->GetId()), node);
    // A second recovery of the same folder finds the folder made by the first.
    ASSERT_NE(Manager().TryRecover(UT_String("Local/Chars/Walk.qdt"), true), nullptr);
    EXPECT_EQ(Manager().GetRoots().front()->CountChildren(), 1u);
}

TEST_F(TemplateMgrTest, OneSaveWritesEachFileOnceAndTheListOnlyAfterwards)
{
    TB_TemplateMgr::SetRootNode(UT_String("Local"), true);
    TB_CatalogRootNode* local = Manager().GetRoots().front();
    local->AddChild(new TB_ImageFileNode(local, UT_String("Face.png"), *LibraryTest::StoreOf({1}), true));
    {
        // The steps of SaveAll are spelled out here because the entries have to be counted after
        // SaveTemplates has queued them and before Execute runs them.
        const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        TB_TemplateMgr::SaveTemplates(false, false);
        std::size_t newFiles = 0;
        for (const DB_SaveLog::Entry& entry : saveLog->GetEntries().items)
            newFiles += entry.operation == DB_SaveLog::Entry::NewFile ? 1 : 0;
        // One entry is for Face.png and one for the catalog Local.qdc. A third would mean that a
        // file was queued twice in the same save.
        EXPECT_EQ(newFiles, 2u);
        ASSERT_TRUE(saveLog->Execute());
        errorLog->SetShownOnDestruction(false);
    }
    Manager().StorePreferenceList();
    // Executing the log does not reset the modified state by itself; the manager is told once the
    // files are in place.
    Manager().SaveWasSuccessfull(false);
    EXPECT_FALSE(Manager().IsSomethingModified());
}

TEST_F(TemplateMgrTest, ExtraGlobalLibraryIsListedAndLockedWhileOpen)
{
    const PL_FileSpec extraCatalog = ExtraCatalog();
    TB_CatalogRootNode* extra = OpenWithExtraLibrary(extraCatalog);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->IsLocked());
    EXPECT_TRUE(Manager().IsGlobalTemplateListModified());
    ASSERT_TRUE(SaveAll());
    EXPECT_FALSE(Manager().IsGlobalTemplateListModified());
    // Three libraries are open but the count is 1: the local and the default global library are
    // not listed, only the extra one.
    EXPECT_EQ(PR_Preferences::GetInstance()->LoadUserPref(UT_String("Template"), UT_String("GlobalTemplateCount"), 0),
              1);
    // While this library is open, a second opening (another copy of the program) finds it locked.
    TB_CatalogRootNode* again = Manager().OpenGlobalRootNode(extraCatalog, true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsLocked());
    // The second opening does not take the lock over: the root that opened the library first stays
    // writable.
    EXPECT_FALSE(extra->IsLocked());
}

// An extra global library of an older catalog version is written only when the user agrees to the upgrade; until
// then its file stays as it is and it stays in the preference list, so the next start still opens it.
TEST_F(TemplateMgrTest, OlderGlobalCatalogStaysListedAndUntouchedUntilTheUpgradeIsAgreed)
{
    const PL_FileSpec extraCatalog = ExtraCatalog();
    TB_CatalogRootNode* extra = OpenWithExtraLibrary(extraCatalog);
    ASSERT_NE(extra, nullptr);
    ASSERT_TRUE(SaveAll());
    // Closes the library, so that the file can be replaced on disk and the next opening is not a
    // second one beside it.
    ASSERT_TRUE(Manager().DeleteRootNode(extra));

    // The catalog just saved, with only its version changed, so its content is known to be
    // readable.
    const LibraryTest::Bytes older = LibraryTest::DataFileAtVersion(LibraryTest::ReadFile(extraCatalog), "51");
    LibraryTest::WriteFile(extraCatalog, older);
    TB_CatalogRootNode* reopened = Manager().OpenGlobalRootNode(extraCatalog, true);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetCatalogVersion(), 51);
    // Gives the library something to save. Without it the unchanged file below would prove nothing
    // about the upgrade.
    reopened->SetModif(true);
    const auto listed = [] {
        return PR_Preferences::GetInstance()->LoadUserPref(UT_String("Template"), UT_String("GlobalTemplateCount"), 0);
    };

    ASSERT_TRUE(SaveAll()); // the document's save does not ask
    EXPECT_EQ(LibraryTest::ReadFile(extraCatalog), older);
    EXPECT_EQ(listed(), 1);

    m_messages.QueueAnswer(0); // "No", the second button
    {
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        // This call puts the question to the user, unlike the (false, false) used by SaveAll, so
        // an answer has to be queued before it.
        TB_TemplateMgr::SaveTemplates(true, true);
        // Declining the upgrade is not an error: the log still executes, it just leaves this
        // catalog alone.
        ASSERT_TRUE(saveLog->Execute());
    }
    EXPECT_EQ(LibraryTest::ReadFile(extraCatalog), older);

    m_messages.QueueAnswer(1); // "Yes"
    {
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        TB_TemplateMgr::SaveTemplates(true, true);
        ASSERT_TRUE(saveLog->Execute());
    }
    // Agreeing writes the same library at the current version, with no further change made to it
    // since the refusal.
    EXPECT_EQ(LibraryTest::VersionTextOf(LibraryTest::ReadFile(extraCatalog)),
              std::to_string(CPersistentStore::kCurrentFileVersion));
    EXPECT_EQ(listed(), 1);
    CDatabaseManager::GetErrorLog()->SetShownOnDestruction(false);
}

// The default global library's folder carries the product's name; a library kept under the name earlier versions
// wrote stays in use until one exists under the current name.
TEST_F(TemplateMgrTest, TheDefaultGlobalLibraryIsFoundUnderTheCurrentOrTheOlderName)
{
    // One row says which of the two folders exist beforehand and which name GetTemplateFolder must
    // then choose.
    struct Case
    {
        bool current;
        bool older;
        const char* expected;
    };
    // The older name wins only when it stands alone. With both present the current name is used,
    // and with neither the current name is returned for a folder that is yet to be made.
    const Case cases[] = {
        {false, false, TB_TemplateMgr::GLOBAL_TEMPLATE_FOLDER},
        {false, true, TB_TemplateMgr::OLDER_GLOBAL_TEMPLATE_FOLDER},
        {true, true, TB_TemplateMgr::GLOBAL_TEMPLATE_FOLDER},
        {true, false, TB_TemplateMgr::GLOBAL_TEMPLATE_FOLDER},
    };
    for (const Case& c : cases) {
        // Each row gets its own base folder; in a shared one, the folder made for the second row
        // would still be there for the later ones.
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        if (c.current)
            QDir(base.path()).mkdir(QString::fromLatin1(TB_TemplateMgr::GLOBAL_TEMPLATE_FOLDER));
        if (c.older)
            QDir(base.path()).mkdir(QString::fromLatin1(TB_TemplateMgr::OLDER_GLOBAL_TEMPLATE_FOLDER));
        PR_Preferences::GetInstance()->m_globalTemplatePath = LibraryTest::FolderOf(base);
        PL_FileSpec folder;
        ASSERT_TRUE(TB_TemplateMgr::GetTemplateFolder(folder, false));
        EXPECT_EQ(folder, LibraryTest::FileIn(LibraryTest::FolderOf(base), c.expected))
            << "current " << c.current << ", older " << c.older;
    }
    // The rows above use the constant on both sides, so they would pass with any text. The name is
    // pinned here because changing it would leave existing libraries unfound.
    EXPECT_STREQ(TB_TemplateMgr::GLOBAL_TEMPLATE_FOLDER, "Quen Dala Studio - Global Library 3.0");
}

TEST_F(TemplateMgrTest, ALibraryKeptUnderTheOlderNameIsReadAndSavedWhereItIs)
{
    const PL_FileSpec older = LibraryTest::FileIn(m_globalBase, TB_TemplateMgr::OLDER_GLOBAL_TEMPLATE_FOLDER);
    QDir().mkpath(older.GetFilePath().ToQString());
    TB_TemplateMgr::SetRootNode(UT_String("Global"), false);
    ASSERT_EQ(Manager().GetRoots().size(), 1u);
    TB_CatalogRootNode* global = Manager().GetRoots().front();
    global->AddChild(new TB_ImageFileNode(global, UT_String("Face.png"), *LibraryTest::StoreOf({1, 2, 3}), true));
    ASSERT_TRUE(SaveAll());
    EXPECT_EQ(LibraryTest::FilesIn(older), (std::vector<std::string>{"Face.png", "Global.lock", "Global.qdc"}));
    // Saving must not create the current folder as a side effect: once it existed it would take
    // precedence, and the templates under the older name would drop out of use.
    EXPECT_FALSE(LibraryTest::FileIn(m_globalBase, TB_TemplateMgr::GLOBAL_TEMPLATE_FOLDER).IsFolder());

    // Drops the roots in memory, so that the child counted below can only have come from the
    // files.
    TB_TemplateMgr::Clear();
    TB_TemplateMgr::SetRootNode(UT_String("Global"), false);
    ASSERT_EQ(Manager().GetRoots().size(), 1u);
    EXPECT_EQ(Manager().GetRoots().front()->CountChildren(), 1u);
}
