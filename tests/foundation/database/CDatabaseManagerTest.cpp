/*
 * Exercises CDatabaseManager against real files in a temporary folder, covering projects,
 * drawings, pictures and template catalogs. New content goes to a name ending in .new, and the old
 * file keeps its bytes until the save log is released. Failures are expected to abort the save
 * log, put a message in the error log and leave the previous files untouched. Several tests
 * therefore hold a handle to one or both logs while they call the manager, and close an inner
 * scope to end the save before they look at the folder. Disk errors are produced by swapping in a
 * faulty file system for a short scope.
 */
#include "foundation/database/CDatabaseManager.h"

#include "DatabaseTestTypes.h"
#include "FaultyFileSystem.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/persist/DB_FileIO.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

class DatabaseManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before every test in the process, so the registration has to tolerate being
        // repeated.
        RegisterDatabaseTestTypes();
        // A fatal failure here makes googletest skip the test body, so no test goes on with an
        // unusable folder.
        ASSERT_TRUE(m_dir.isValid());
        // Only the path is made here, not the folder. Tests that write straight into it call
        // CreateFolder first.
        m_folder = PL_FileSpec(m_dir.filePath("Show").toUtf8().constData());
    }

    // Takes a path relative to the show folder: At("Scene1/a.qdd") gives <temporary
    // folder>/Show/Scene1/a.qdd.
    PL_FileSpec At(std::string const& relative) const
    {
        return PL_FileSpec(m_folder.GetFilePath() + UT_String(("/" + relative).c_str()));
    }
    // The ids hold a zero byte in the middle, so they must travel as the original literal's
    // pointer. Copying one through std::string(id) would drop everything after the zero.
    static UT_String Text(char const* id, UT_String const& argument = UT_String())
    {
        return UT_FormatMessage(UT_LoadString(id), argument);
    }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
    UT_RecordingMessageHandler m_handler;
    // Must stay below m_handler: members are destroyed in reverse order, so the setter goes before
    // the handler it points to.
    UT_MsgHandlerSetter m_setter{&m_handler};
};

TEST_F(DatabaseManager, ProjectAndDrawingsComeBackAsSaved)
{
    TestProject saved = FirstVersionOfShow();
    ASSERT_TRUE(SaveLikeTheDocument(m_folder, saved).succeeded);

    TestProject loaded;
    // The project is named without its extension; the file behind At("Show") is Show.qdp in the
    // same folder.
    ASSERT_TRUE(CDatabaseManager::LoadAnimationSet(At("Show"), &loaded));
    EXPECT_EQ(loaded.m_version, 1);
    ASSERT_EQ(loaded.m_drawings.size(), saved.m_drawings.size());
    for (auto const& [path, drawing] : saved.m_drawings) {
        TestDrawing read;
        CDatabaseManager::LoadVectorObj(At(path), &read, nullptr);
        EXPECT_EQ(read.m_payload, drawing.m_payload) << path;
    }
    // Projects are written at version 53, drawings at 52.
    EXPECT_EQ(ReadBytes(At("Show.qdp")).substr(25, 3), std::string("53\0", 3));
    // The explicit length 3 keeps the closing zero byte. Without it the string would end after
    // "52" and could not equal the three bytes cut from the file.
    EXPECT_EQ(ReadBytes(At("Scene1/a.qdd")).substr(25, 3), std::string("52\0", 3));
    EXPECT_TRUE(m_handler.GetMessages().empty());
}

TEST_F(DatabaseManager, LoadingAMissingProjectShowsTheErrorAndFails)
{
    TestProject loaded;
    EXPECT_FALSE(CDatabaseManager::LoadAnimationSet(At("Missing"), &loaded));
    ASSERT_EQ(m_handler.GetMessages().size(), 1u);
    EXPECT_EQ(m_handler.GetMessages()[0].type, UT_MessageHandler::kError);
    EXPECT_TRUE(m_handler.GetMessages()[0].caption.empty());
    // The text names Missing.qdp although the call passed plain Missing, so the extension is added
    // before the message is built.
    EXPECT_EQ(m_handler.GetMessages()[0].text, Text("IDS_DB_IS_READ_ONLY\0DB_Strings", UT_String(u"Missing.qdp")));
}

TEST_F(DatabaseManager, FolderThatCannotBeMadeFailsTheSaveWithNothingRegistered)
{
    // A regular file stands where the parent folder would have to be, so creating Show below it
    // fails whatever rights the user has.
    PL_FileSpec const blocker = PL_FileSpec(m_dir.filePath("file").toUtf8().constData());
    WriteBytes(blocker, "not a folder");
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
    TestProject project = FirstVersionOfShow();

    EXPECT_FALSE(
        CDatabaseManager::StoreAnimationSet(PL_FileSpec(blocker.GetFilePath() + UT_String(u"/Show")), &project));
    EXPECT_EQ(errorLog->GetMessages(),
              std::vector<UT_String>{UT_LoadString("IDS_DB_CANT_CREATE_PROJECT_DIR\0DB_Strings")});
    EXPECT_EQ(errorLog->GetHeading(), UT_LoadString("IDS_DB_ERROR_SAVE_AS\0DB_Strings"));
    EXPECT_TRUE(saveLog->GetEntries().items.empty());
    // The expected message is still in the log, so showing it is switched off before the handle
    // goes.
    errorLog->SetShownOnDestruction(false);
}

TEST_F(DatabaseManager, HeadingOfTheFirstCallerStays)
{
    // Held across both saves so that they meet the same log. A failing store otherwise sets its
    // own heading, as the test above expects; one already set by the caller has to survive, also
    // on the second failure.
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    errorLog->SetHeading(UT_String(u"Templates could not be saved"));
    errorLog->SetShownOnDestruction(true);
    TestProject project = FirstVersionOfShow();
    project.m_name = UT_String(u"bad/name");
    EXPECT_FALSE(SaveLikeTheDocument(m_folder, project).succeeded);
    EXPECT_FALSE(SaveLikeTheDocument(m_folder, project).succeeded);
    EXPECT_EQ(errorLog->GetHeading(), UT_String(u"Templates could not be saved"));
}

// One kind of exception: raise throws it during the store, and message is the text the error log
// must then hold. name becomes the suffix of the test name, so it must be unique and made of
// letters and digits.
struct ThrowCase
{
    char const* name;
    std::function<void()> raise;
    char const* message;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DatabaseManagerThrow : public DatabaseManager, public ::testing::WithParamInterface<ThrowCase>
{
};

TEST_P(DatabaseManagerThrow, AnyExceptionWhileStoringLeavesTheOldProjectAsItWas)
{
    TestProject first = FirstVersionOfShow();
    ASSERT_TRUE(SaveLikeTheDocument(m_folder, first).succeeded);
    // A snapshot of the whole folder, so the final comparison also catches a leftover temporary
    // file, not just changed content.
    FolderContent const before = ReadFolder(m_folder);

    TestProject second = SecondVersionOfShow();
    second.m_failAfter = 3;
    second.m_failure = GetParam().raise;
    SaveOutcome const outcome = SaveLikeTheDocument(m_folder, second);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.messages, std::vector<UT_String>{UT_String(GetParam().message)});
    EXPECT_EQ(ReadFolder(m_folder), before);
}

// The standard leaves the what() text of std::bad_alloc to the library, so the expected string for
// OutOfMemory depends on the one in use.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DatabaseManagerThrow,
    ::testing::Values(ThrowCase{"PersistenceError", [] { throw DB_Exception("damaged level"); }, "damaged level"},
                      ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
                      ThrowCase{"RuntimeError", [] { throw std::runtime_error("no such palette"); },
                                "no such palette"}),
    [](::testing::TestParamInfo<ThrowCase> const& info) { return info.param.name; });

TEST_F(DatabaseManager, UnknownExceptionPassesOnAndTheSaveIsDropped)
{
    TestProject first = FirstVersionOfShow();
    ASSERT_TRUE(SaveLikeTheDocument(m_folder, first).succeeded);
    FolderContent const before = ReadFolder(m_folder);
    TestProject second = SecondVersionOfShow();
    second.m_failAfter = 2;
    // An int does not derive from std::exception, so a handler for that class cannot turn it into
    // a message. It must reach the caller with its type intact.
    second.m_failure = [] { throw 42; };
    {
        // Keeps the log alive past the throw so that its aborted state can be asked for. The block
        // ends before the folder is compared, so the dropped save is over by then.
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        EXPECT_THROW(CDatabaseManager::StoreAnimationSet(m_folder, &second), int);
        EXPECT_TRUE(saveLog->IsAborted());
    }
    EXPECT_EQ(ReadFolder(m_folder), before);
    CDatabaseManager::GetErrorLog()->SetShownOnDestruction(false);
}

TEST_F(DatabaseManager, DrawingThatFailsToWriteIsNeverCommittedEvenWhenTheCallerCarriesOn)
{
    m_folder.CreateFolder();
    TestDrawing const oldDrawing("old");
    // No save log is held by the test here, so this store is committed by the time the next line
    // reads the file.
    CDatabaseManager::StoreVectorObj(At("a.qdd"), &oldDrawing, nullptr);
    std::string const before = ReadBytes(At("a.qdd"));

    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
    FaultyFileSystem faulty;
    faulty.FailCall(FaultyFileSystem::kWrite, 1, ENOSPC);
    {
        // The faulty file system is in force only inside this block; the checks below run on the
        // usual one.
        FileSystemGuard const guard(&faulty);
        TestDrawing const newDrawing("new");
        EXPECT_THROW(CDatabaseManager::StoreVectorObj(At("a.qdd"), &newDrawing, nullptr), DB_Exception);
    }
    EXPECT_TRUE(saveLog->IsAborted());
    // Stands for a caller that ignores the exception and commits anyway: an aborted log refuses,
    // so a.qdd keeps its old bytes and no a.qdd.new remains.
    EXPECT_FALSE(saveLog->Execute());
    EXPECT_EQ(ReadBytes(At("a.qdd")), before);
    EXPECT_FALSE(At("a.qdd.new").IsFile());
    ASSERT_EQ(errorLog->GetMessages().size(), 1u);
    // The message names a.qdd.new because that is the file being written when the disk reports
    // full.
    EXPECT_EQ(errorLog->GetMessages()[0], UT_FormatMessage(UT_LoadString("IDS_DB_CANT_WRITE_FILE\0DB_Strings"),
                                                           UT_String(u"a.qdd.new"), UT_String(std::strerror(ENOSPC))));
}

TEST_F(DatabaseManager, DamagedDrawingIsLoggedAndThrown)
{
    m_folder.CreateFolder();
    // These 24 bytes end before offset 25, where a complete file carries its version digits, so
    // reading must fail.
    WriteBytes(At("a.qdd"), "QuenDalaTechnologiesInc ");
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    TestDrawing drawing;
    EXPECT_THROW(CDatabaseManager::LoadVectorObj(At("a.qdd"), &drawing, nullptr), DB_Exception);
    EXPECT_EQ(errorLog->GetMessages().size(), 1u);
}

TEST_F(DatabaseManager, PictureIsWrittenToTheTemporaryNameAndCommittedWithTheSave)
{
    m_folder.CreateFolder();
    WriteBytes(At("pic.tga"), "old pixels");
    TestPicture picture;
    picture.m_pixels = "new pixels";
    {
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        EXPECT_TRUE(CDatabaseManager::StoreBitmapObj(At("pic.tga"), &picture));
        // While the handle is held both files exist side by side. Closing the block releases it,
        // and the load below then finds the new pixels under the final name.
        EXPECT_EQ(ReadBytes(At("pic.tga.new")), "new pixels");
        EXPECT_EQ(ReadBytes(At("pic.tga")), "old pixels");
    }
    TestPicture loaded;
    EXPECT_TRUE(CDatabaseManager::LoadBitmapObj(At("pic.tga"), &loaded));
    EXPECT_EQ(loaded.m_pixels, "new pixels");
}

TEST_F(DatabaseManager, PictureThatCannotBeSavedOrLoadedIsLoggedAndThrown)
{
    m_folder.CreateFolder();
    WriteBytes(At("pic.tga"), "old pixels");
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    {
        // The inner block finishes the aborted save before the load is tried, while the outer
        // error log collects both failures in order: first pic.tga.new from the save, then pic.tga
        // from the load.
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        TestPicture picture;
        picture.m_canSave = false;
        EXPECT_THROW(CDatabaseManager::StoreBitmapObj(At("pic.tga"), &picture), DB_Exception);
        EXPECT_TRUE(saveLog->IsAborted());
    }
    TestPicture unreadable;
    unreadable.m_canLoad = false;
    EXPECT_THROW(CDatabaseManager::LoadBitmapObj(At("pic.tga"), &unreadable), DB_Exception);
    EXPECT_EQ(errorLog->GetMessages(),
              (std::vector<UT_String>{Text("IDS_DB_CANT_SAVE_IMAGE\0DB_Strings", UT_String(u"pic.tga.new")),
                                      Text("IDS_DB_CANT_LOAD_IMAGE\0DB_Strings", UT_String(u"pic.tga"))}));
    EXPECT_EQ(ReadBytes(At("pic.tga")), "old pixels");
}

TEST_F(DatabaseManager, CatalogIsWrittenThroughTheSaveLogNeverOverItsOnlyCopy)
{
    m_folder.CreateFolder();
    TestCatalogRoot root;
    root.m_name = UT_String(u"Local");
    CDatabaseManager::StoreTemplateRoot(At("Local.qdc"), &root);
    std::string const before = ReadBytes(At("Local.qdc"));

    root.m_name = UT_String(u"Local, edited");
    {
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        FaultyFileSystem faulty;
        faulty.FailCall(FaultyFileSystem::kWrite, 1, ENOSPC);
        // Destruction runs in reverse order, so the guard ends before faulty and saveLog. The save
        // log is thus released on the usual file system.
        FileSystemGuard const guard(&faulty);
        EXPECT_THROW(CDatabaseManager::StoreTemplateRoot(At("Local.qdc"), &root), DB_Exception);
        EXPECT_EQ(ReadBytes(At("Local.qdc")), before);
    }
    EXPECT_EQ(ReadBytes(At("Local.qdc")), before);
    EXPECT_FALSE(At("Local.qdc.new").IsFile());
    CDatabaseManager::GetErrorLog()->Clear();

    {
        // The template library registers the catalog itself and hands over the temporary name.
        SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
        PL_FileSpec const temporary = saveLog->AddNewFileEntry(At("Local.qdc"));
        CDatabaseManager::StoreTemplateRoot(temporary, &root);
        // A third entry would mean that StoreTemplateRoot had registered the temporary name once
        // more.
        EXPECT_EQ(saveLog->GetEntries().items.size(), 2u); // the old catalog's deletion and the new one
        EXPECT_EQ(ReadBytes(At("Local.qdc")), before);
    }
    // The raw pointer returned belongs to the caller. Holding it as the base class frees the
    // object even if the cast below fails.
    std::unique_ptr<CPersistentObjBase> const loaded(CDatabaseManager::LoadTemplateRoot(At("Local.qdc")));
    auto const* loadedRoot = dynamic_cast<TestCatalogRoot*>(loaded.get());
    ASSERT_NE(loadedRoot, nullptr);
    EXPECT_EQ(loadedRoot->m_name, UT_String(u"Local, edited"));
}

TEST_F(DatabaseManager, CatalogHoldingAnotherClassGivesNoRoot)
{
    m_folder.CreateFolder();
    TestDrawing const drawing("not a catalog");
    // Written with the catalog file type, so the file itself is well formed and just the class
    // inside is wrong. That gives a null root without an exception, unlike the cut-off file below,
    // which throws and is logged.
    DB_FileIO::StoreDynamicFile(At("Odd.qdc"), &drawing, DB_FileIO::eTemplateCatalogFile);
    EXPECT_EQ(CDatabaseManager::LoadTemplateRoot(At("Odd.qdc")), nullptr);

    WriteBytes(At("Damaged.qdc"), "QuenDala");
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    EXPECT_THROW(CDatabaseManager::LoadTemplateRoot(At("Damaged.qdc")), DB_Exception);
    EXPECT_EQ(errorLog->GetMessages().size(), 1u);
}

TEST_F(DatabaseManager, FailedImmediateRenameIsLogged)
{
    m_folder.CreateFolder();
    WriteBytes(At("a.qdd"), "a");
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    // With no save log held by the test, the rename takes effect at once, as the next line checks.
    EXPECT_TRUE(CDatabaseManager::RenameFile(At("a.qdd"), At("b.qdd")));
    EXPECT_TRUE(CDatabaseManager::FileExists(At("b.qdd")));
    EXPECT_FALSE(CDatabaseManager::RenameFile(At("b.qdd"), At("bad:name")));
    // Both arguments are bare file names, without the folder. The failed rename leaves b.qdd in
    // place, which the deletion below relies on.
    EXPECT_EQ(errorLog->GetMessages(),
              std::vector<UT_String>{UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RENAME\0DB_Strings"),
                                                      UT_String(u"b.qdd"), UT_String(u"bad:name"))});
    EXPECT_TRUE(CDatabaseManager::DeleteFile(At("b.qdd")));
    EXPECT_FALSE(CDatabaseManager::FileExists(At("b.qdd")));
}

} // namespace
