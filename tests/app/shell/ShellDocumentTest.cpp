/*
 * Runs opening, saving, save-as, closing and the recent files against real project folders in a
 * scratch home. Answers to the questions the shell will ask are queued before the call that asks
 * them, and the messages shown are examined afterwards. The project lock has to follow the
 * document: it appears with the folder, moves with a rename or a save-as and goes on closing. A
 * fake template library makes saving or loading fail on demand, which shows what a half-done
 * operation leaves behind.
 */
#include "ShellTestSupport.h"

#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_ProjectLock.h"
#include "app/shell/QDS_RecentFileList.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/files/PL_LockFile.h"
#include "foundation/support/LockHolder.h"
#include "uikit/support/ModalScript.h"

#include <QDialog>

#include <QWidget>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(PL_FileSpec const& item)
{
    return item.IsFile() || item.IsFolder();
}

// The folder is taken by value, so adding the name leaves the caller's specification as it was.
PL_FileSpec Child(PL_FileSpec folder, char const* name)
{
    folder.Add(UT_String(name));
    return folder;
}

// Installs the fake template library and a template browser maker for the test's life.
class TemplateLibraryInstalled
{
public:
    explicit TemplateLibraryInstalled(FakeTemplateLibrary& library)
    {
        // The hook keeps the address, so the library has to be declared before this object and
        // outlive it.
        QDS_TemplateLibrary::Hook().Install(&library);
        QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_templateBrowser),
                                   [](QWidget* parent) { return new QWidget(parent); });
    }
    ~TemplateLibraryInstalled()
    {
        // Clears both entries, which are shared by the whole process, so that later tests do not
        // reach a library that is gone.
        QDS_TemplateLibrary::Hook().Install(nullptr);
        QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_templateBrowser), {});
    }
};

// Whether the folder's project lock is there and names this process.
bool HeldByUs(PL_FileSpec const& folder)
{
    pid_t owner = 0;
    std::string host;
    // Without a lock file GetOwner fails and the answer is no, before the process number is looked
    // at.
    return PL_LockFile::GetOwner(QDS_ProjectLock::LockFileOf(folder), owner, host) && owner == getpid();
}

// Changes the project's settings and marks it modified, so that closing it has something to ask
// about.
void Modify(QDSDocument& document)
{
    document.GetAnimationSet()->SettingsChanged(30, 800, 600);
    document.GetAnimationSet()->SetModified(true);
}

} // namespace

TEST_F(ShellTest, AProjectFolderOpensItsOwnProjectFileOrElseTheOnlyOneInside)
{
    PL_FileSpec const folder = SaveSampleProject(StartWithNewProject());
    // The folder is handed over instead of the file; Film.qdp is chosen because it is named like
    // the folder.
    ASSERT_TRUE(m_application->fileOpen(folder));
    EXPECT_EQ(m_application->GetWorkingDoc()->GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Film"));
    EXPECT_EQ(m_application->GetRecentFileList()->GetFileSpec(0), Child(folder, "Film.qdp"));

    // The project takes the name of the file it was opened from, which its saves write again.
    ASSERT_EQ(Child(folder, "Film.qdp").Rename(UT_String("Take2.qdp")), 0);
    // No file is named like the folder any more, but Take2.qdp is the one project file inside, so
    // it is taken without asking.
    ASSERT_TRUE(m_application->fileOpen(folder));
    CAnimationSetObj const* project = m_application->GetWorkingDoc()->GetAnimationSet();
    EXPECT_EQ(project->Get_AnimationSet_Name(), UT_String("Take2"));
    EXPECT_EQ(project->GetFrameRate(), 24);
    EXPECT_EQ(m_application->GetRecentFileList()->GetFileSpec(0), Child(folder, "Take2.qdp"));
}

TEST_F(ShellTest, AFolderOfSeveralProjectsWhoseChoiceIsCancelledLeavesTheOpenProjectOpen)
{
    QDSDocument& open = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(open, "Reel.qdpd");
    // Two project files, neither named like the folder: the user is asked which, and cancels.
    ASSERT_EQ(Child(folder, "Reel.qdp").Rename(UT_String("Take1.qdp")), 0);
    // The copy makes two candidates, and neither matches the folder's name Reel.
    std::filesystem::copy_file(Child(folder, "Take1.qdp").GetUTF8Path(), Child(folder, "Take2.qdp").GetUTF8Path());
    ModalScript const script({[](QWidget* chooser) {
        auto* dialog = qobject_cast<QDialog*>(chooser);
        ASSERT_TRUE(dialog) << chooser->metaObject()->className();
        dialog->reject();
    }});
    EXPECT_FALSE(m_application->fileOpen(folder));
    // The step ran, so the dialog did come up; without this check a refusal for some other reason
    // would pass as well.
    EXPECT_EQ(script.Pending(), 0u) << "no choice was asked for";
    EXPECT_EQ(m_application->GetWorkingDoc(), &open);
}

TEST_F(ShellTest, SavingAFolderWithoutTheExtensionRenamesItAndDropsOnlyStaleProjectFiles)
{
    PL_FileSpec const folder = SaveSampleProject(StartWithNewProject());
    // A project folder that lost its extension, holding a stale project file beside the project's own.
    PL_FileSpec const bare = m_home.At("Bare");
    ASSERT_EQ(folder.Move(bare), 0);
    m_home.MakeFile("Bare/Old.qdp", "stale");
    // Opened by file, as the folder now holds two project files and neither is called Bare.
    ASSERT_TRUE(m_application->fileOpen(Child(bare, "Film.qdp")));
    QDSDocument& reopened = *m_application->GetWorkingDoc();
    Modify(reopened);
    ASSERT_TRUE(reopened.save());
    // Saving adds the missing extension by renaming the folder, so nothing remains under the old
    // name.
    PL_FileSpec const renamed = m_home.At("Bare.qdpd");
    EXPECT_EQ(reopened.GetProjectFolder(), renamed);
    EXPECT_FALSE(Exists(bare));
    // The project file it was opened from stays its file.
    EXPECT_TRUE(Child(renamed, "Film.qdp").IsFile());
    // Old.qdp was removed by the save, leaving Film.qdp alone.
    EXPECT_EQ(QDSDocument::ListProjectFiles(renamed).size(), 1u);
    // The lock went along with its folder, and still goes with the document.
    EXPECT_TRUE(HeldByUs(renamed));
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    EXPECT_FALSE(Exists(QDS_ProjectLock::LockFileOf(renamed)));
}

TEST_F(ShellTest, AProjectInUseByAnotherInstanceIsNotOpenedUntilThatInstanceHasEnded)
{
    PL_FileSpec const folder = SaveSampleProject(StartWithNewProject());
    EXPECT_TRUE(HeldByUs(folder));
    // Our own lock has to go first, or the other process could not take it.
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    PL_FileSpec const lockFile = QDS_ProjectLock::LockFileOf(folder);
    EXPECT_FALSE(Exists(lockFile));

    // The holder is a separate process with its own process number, which the message must name.
    LockHolder other(lockFile);
    ASSERT_TRUE(other.Holds());
    m_messages.Clear();
    EXPECT_FALSE(m_application->fileOpen(folder));
    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
    EXPECT_TRUE(m_messages.Shown(UT_String("is in use by another instance")));
    EXPECT_TRUE(m_messages.Shown(UT_String(("process " + std::to_string(other.ProcessId())).c_str())));
    // The refused open has neither removed the other's lock nor taken it over.
    EXPECT_TRUE(Exists(lockFile));
    EXPECT_FALSE(HeldByUs(folder));

    // A crashed instance leaves its lock behind: it keeps nobody out.
    other.End();
    m_messages.Clear();
    ASSERT_TRUE(m_application->fileOpen(folder));
    // The lock of a process that has ended is taken over silently, without a warning or a
    // question.
    EXPECT_TRUE(m_messages.GetMessages().empty());
    EXPECT_TRUE(HeldByUs(folder));
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    EXPECT_FALSE(Exists(lockFile));
}

// By File > Open and by the recent files alike: the open project is not asked to close, so its unsaved work stays,
// and the recent entry of a project that is only in use stays too.
TEST_F(ShellTest, AProjectInUseByAnotherInstanceIsRefusedBeforeTheOpenProjectIsAskedToClose)
{
    PL_FileSpec const folder = SaveSampleProject(StartWithNewProject());
    ASSERT_TRUE(m_application->fileOpen(folder));
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    // Taken after the document was closed, while the lock is free, and held through both rounds
    // below.
    LockHolder other(QDS_ProjectLock::LockFileOf(folder));
    ASSERT_TRUE(other.Holds());
    for (bool const recent : {false, true}) {
        SCOPED_TRACE(recent ? "recent file" : "File > Open");
        m_application->OnFileNewIndirect();
        QDSDocument* untitled = m_application->GetWorkingDoc();
        ASSERT_NE(untitled, nullptr);
        Modify(*untitled);
        m_messages.Clear();
        // A trap: if the close question did come up, this answer would let the unsaved project go.
        // The empty list of questions and the unchanged document show that the lock is looked at
        // first.
        m_messages.QueueSaveAnswers({UT_MessageHandler::kDiscardChanges});
        if (recent)
            m_application->OpenRecent(0);
        else
            EXPECT_FALSE(m_application->fileOpen(folder));
        EXPECT_TRUE(m_messages.GetSaveQuestions().empty());
        ASSERT_EQ(m_messages.GetMessages().size(), 1u);
        EXPECT_TRUE(m_messages.Shown(UT_String("is in use by another instance")));
        EXPECT_EQ(m_application->GetWorkingDoc(), untitled);
        EXPECT_TRUE(untitled->IsDocumentDirty());
        // A project in use is still a good one, so its entry stays; compare one that does not
        // load, which is dropped.
        EXPECT_EQ(m_application->GetRecentFileList()->GetFileSpec(0), Child(folder, "Film.qdp"));
        // Here the question is expected, since the untitled project is still modified; discarding
        // it clears the way for the next round.
        m_messages.QueueSaveAnswers({UT_MessageHandler::kDiscardChanges});
        ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    }
    EXPECT_FALSE(HeldByUs(folder));
}

TEST_F(ShellTest, SaveAsMovesTheLockAndNeverSavesOverAProjectInUseByAnotherInstance)
{
    QDSDocument& document = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(document);
    PL_FileSpec const busy = m_home.MakeFolder("Busy.qdpd");
    m_home.MakeFile("Busy.qdpd/Busy.qdp", "theirs");
    LockHolder other(QDS_ProjectLock::LockFileOf(busy));
    ASSERT_TRUE(other.Holds());

    m_messages.Clear();
    EXPECT_FALSE(document.SaveAsFolder(busy));
    // Told at once, not asked whether to replace it.
    ASSERT_EQ(m_messages.GetMessages().size(), 1u);
    EXPECT_TRUE(m_messages.Shown(UT_String("holds a project in use by another instance")));
    // Neither the files of the busy project nor the document's own folder and lock were touched by
    // the refusal.
    EXPECT_EQ(ScratchHome::ReadFile(Child(busy, "Busy.qdp")), "theirs");
    EXPECT_EQ(document.GetProjectFolder(), folder);
    EXPECT_TRUE(HeldByUs(folder));

    PL_FileSpec const moved = m_home.At("Moved.qdpd");
    ASSERT_TRUE(document.SaveAsFolder(moved));
    EXPECT_TRUE(HeldByUs(moved));
    EXPECT_FALSE(Exists(QDS_ProjectLock::LockFileOf(folder)));
    // Stands in for another instance: it is refused the new folder while the document holds it,
    // and gets the old one, which shows that the lock was moved and not doubled.
    PL_LockFile secondInstance;
    EXPECT_FALSE(secondInstance.Lock(QDS_ProjectLock::LockFileOf(moved)));
    EXPECT_TRUE(secondInstance.Lock(QDS_ProjectLock::LockFileOf(folder)));
}

TEST_F(ShellTest, AFailedSaveKeepsTheStaleProjectFilesAndReportsFailure)
{
    FakeTemplateLibrary library;
    library.m_failSave = true;
    QDS_TemplateLibrary::Hook().Install(&library);
    QDSDocument& document = StartWithNewProject();
    library.m_failSave = false;
    PL_FileSpec const folder = SaveSampleProject(document);
    // Made after the first successful save, which would have removed it.
    PL_FileSpec const stale = m_home.MakeFile("Film.qdpd/Old.qdp", "stale");
    library.m_failSave = true;
    // The library's failure fails the whole save, and stale files go after a save that succeeded;
    // removed earlier, they could be lost without anything new in their place.
    EXPECT_FALSE(document.DoFileSave(false, true));
    EXPECT_TRUE(stale.IsFile());
    EXPECT_TRUE(Child(folder, "Film.qdp").IsFile());
    library.m_failSave = false;
    EXPECT_TRUE(document.DoFileSave(false, true));
    EXPECT_FALSE(stale.IsFile());
    // The library is a local variable, so the hook must let go of it before the test returns.
    QDS_TemplateLibrary::Hook().Install(nullptr);
}

// Save-as onto the project's own folder, an empty folder and a folder with content.
TEST_F(ShellTest, SaveAsOntoItsOwnFolderAnEmptyFolderAndANonEmptyFolder)
{
    QDSDocument& document = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(document);

    Modify(document);
    // For the overwrite question 1 means yes and 0 means no.
    m_messages.QueueAnswer(1);
    EXPECT_TRUE(document.SaveAsFolder(folder));
    EXPECT_EQ(m_messages.GetMessages().size(), 1u); // the overwrite question, answered yes
    EXPECT_FALSE(document.IsDocumentDirty());
    EXPECT_EQ(document.GetProjectFolder(), folder);

    // Forgets the overwrite question, so that the check below covers the next save-as alone.
    m_messages.Clear();
    PL_FileSpec const empty = m_home.MakeFolder("Empty.qdpd");
    EXPECT_TRUE(document.SaveAsFolder(empty));
    // An empty folder has nothing to lose, so there is no question.
    EXPECT_TRUE(m_messages.GetMessages().empty());
    // The project takes the name of its new folder. The copy has Empty.qdp in place of Film.qdp,
    // while the source folder keeps its own file.
    EXPECT_EQ(document.GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Empty"));
    EXPECT_TRUE(Child(empty, "Empty.qdp").IsFile());
    EXPECT_FALSE(Child(empty, "Film.qdp").IsFile());
    EXPECT_TRUE(Child(folder, "Film.qdp").IsFile());

    PL_FileSpec const full = m_home.MakeFolder("Full.qdpd");
    m_home.MakeFile("Full.qdpd/keep.txt", "mine");
    m_messages.QueueAnswer(0);
    // Answering no leaves both the folder's content and the document's place unchanged.
    EXPECT_FALSE(document.SaveAsFolder(full));
    EXPECT_TRUE(Child(full, "keep.txt").IsFile());
    EXPECT_EQ(document.GetProjectFolder(), empty);

    m_messages.QueueAnswer(1);
    // Given without the extension, the name still leads to Full.qdpd. With the yes queued above,
    // its former content is replaced.
    EXPECT_TRUE(document.SaveAsFolder(m_home.At("Full")));
    EXPECT_FALSE(Child(full, "keep.txt").IsFile());
    EXPECT_TRUE(Child(full, "Full.qdp").IsFile());
    EXPECT_EQ(document.GetProjectFolder(), full);
}

TEST_F(ShellTest, AnOverwrittenFolderComesBackWhenTheNewProjectIsNotCommitted)
{
    FakeTemplateLibrary library;
    library.m_failSave = false;
    QDS_TemplateLibrary::Hook().Install(&library);
    QDSDocument& document = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(document);
    PL_FileSpec const full = m_home.MakeFolder("Full.qdpd");
    m_home.MakeFile("Full.qdpd/keep.txt", "mine");

    // Failure is switched on after the sample project was saved, so it hits the save-as, at a
    // point where the overwrite has already been agreed to.
    library.m_failSave = true;
    m_messages.QueueAnswer(1);
    EXPECT_FALSE(document.SaveAsFolder(full));
    EXPECT_EQ(ScratchHome::ReadFile(Child(full, "keep.txt")), "mine");
    EXPECT_FALSE(Child(full, "Full.qdp").IsFile());
    // The document must go back as a whole: folder, project name and root directory belong
    // together, and a mix would send later saves to the wrong place.
    EXPECT_EQ(document.GetProjectFolder(), folder);
    EXPECT_EQ(document.GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Film"));
    EXPECT_EQ(document.GetAnimationSet()->GetRootDirectory(), folder);
    // Nothing set aside is left behind.
    int entries = 0;
    // Counts the items in the scratch home whose names begin with Full; a second one would be the
    // old content still set aside.
    for (auto it = m_home.Root().begin(); it != m_home.Root().end(); ++it)
        entries += it->GetName().ToQString().startsWith(QStringLiteral("Full")) ? 1 : 0;
    EXPECT_EQ(entries, 1);
    QDS_TemplateLibrary::Hook().Install(nullptr);
}

TEST_F(ShellTest, AFailedFolderCopyIsReportedAndSaveAsAnswersFalse)
{
    QDSDocument& document = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(document);
    // A FIFO cannot be copied as a file; a link to a folder outside must not be followed.
    ASSERT_EQ(mkfifo(Child(folder, "pipe").GetUTF8Path().c_str(), 0600), 0);
    PL_FileSpec const outside = m_home.MakeFile("Outside/secret.txt", "secret");
    std::filesystem::create_directory_symlink(m_home.At("Outside").GetUTF8Path(), Child(folder, "link").GetUTF8Path());

    PL_FileSpec const target = m_home.At("Copy.qdpd");
    // One item that cannot be copied is enough for the save-as to fail, and the document then
    // stays with its old folder.
    EXPECT_FALSE(document.SaveAsFolder(target));
    EXPECT_EQ(document.GetProjectFolder(), folder);
    EXPECT_EQ(document.GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Film"));
    // Both items are named, so the copy goes on after the first failure and reports what it had to
    // leave out.
    EXPECT_TRUE(m_messages.Shown(Child(folder, "pipe").GetDisplayFilePath()));
    EXPECT_TRUE(m_messages.Shown(Child(folder, "link").GetDisplayFilePath()));
    EXPECT_FALSE(Exists(Child(Child(target, "link"), "secret.txt")));
}

TEST_F(ShellTest, AProjectIsNeverCopiedIntoItself)
{
    QDSDocument& document = StartWithNewProject();
    // Nested on purpose, so that both directions can be tried: a target inside the project and a
    // target around it.
    PL_FileSpec const folder = SaveSampleProject(document, "Outer.qdpd/Film.qdpd");
    std::vector<UT_String> notCopied;
    // Copying into a folder below the source would keep meeting its own output, so it is refused
    // and reported as not copied.
    EXPECT_FALSE(QDSDocument::copyDirectoryContent(folder, Child(folder, "Inner"), &notCopied));
    EXPECT_FALSE(notCopied.empty());

    EXPECT_FALSE(document.SaveAsFolder(Child(folder, "Inner.qdpd")));
    EXPECT_FALSE(Exists(Child(folder, "Inner.qdpd")));
    EXPECT_EQ(document.GetProjectFolder(), folder);
    // Nor is a folder that holds the project cleared to make room for it.
    m_messages.QueueAnswer(1);
    // Refused in spite of the queued yes: clearing Outer.qdpd would delete the project that is
    // about to be copied.
    EXPECT_FALSE(document.SaveAsFolder(m_home.At("Outer.qdpd")));
    EXPECT_TRUE(Child(folder, "Film.qdp").IsFile());
}

TEST_F(ShellTest, CloseQuestionKeepsTheProjectWhenTheSaveAskedForFails)
{
    QDSDocument& document = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(document);
    Modify(document);
    // The project folder is replaced by a plain file: nothing can be written into it.
    ASSERT_EQ(folder.Delete(), 0);
    m_home.MakeFile("Film.qdpd", "not a folder");
    // Answer 1 asks for the save. It fails, so the close is called off and the document stays open
    // and modified; closing anyway would lose the work.
    m_messages.QueueSaveAnswers({1});
    EXPECT_FALSE(m_application->CloseWorkingDoc(true));
    EXPECT_EQ(m_application->GetWorkingDoc(), &document);
    EXPECT_TRUE(document.IsDocumentDirty());
}

TEST_F(ShellTest, CloseQuestionKeepsTheProjectWhenTheGlobalTemplatesAskedForAreNotSaved)
{
    FakeTemplateLibrary library;
    TemplateLibraryInstalled const installed(library);
    QDSDocument& document = StartWithNewProject();
    // The template browser is opened first; closing then brings two questions, about the project
    // and about the global templates.
    ASSERT_NE(m_application->CreatePanel(UT_String(QDS_PanelCreators::s_templateBrowser)), nullptr);
    Modify(document);

    library.m_failSave = true;
    // The first answer lets the project go without a save, and the second asks for the templates
    // to be saved, which fails and keeps the project open.
    m_messages.QueueSaveAnswers({2, 1});
    EXPECT_FALSE(m_application->CloseWorkingDoc(false));
    EXPECT_EQ(m_messages.GetSaveQuestions().size(), 2u);
    EXPECT_EQ(m_application->GetWorkingDoc(), &document);

    library.m_failSave = false;
    // Saving would work now, but 0 cancels at the second question, and that still calls off the
    // whole close.
    m_messages.QueueSaveAnswers({2, 0});
    EXPECT_FALSE(m_application->CloseWorkingDoc(false));

    m_messages.QueueSaveAnswers({2, 1});
    EXPECT_TRUE(m_application->CloseWorkingDoc(false));
    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
}

TEST_F(ShellTest, AnUnchangedProjectClosesWithoutAQuestionAndCancelKeepsAChangedOne)
{
    QDSDocument& document = StartWithNewProject();
    SaveSampleProject(document);
    Modify(document);
    // Answer 0 cancels, so File > New gives up and the same document stays.
    m_messages.QueueSaveAnswers({0});
    m_application->OnFileNewIndirect();
    EXPECT_EQ(m_application->GetWorkingDoc(), &document);

    ASSERT_TRUE(document.save());
    m_application->OnFileNewIndirect();
    ASSERT_NE(m_application->GetWorkingDoc(), nullptr);
    EXPECT_EQ(m_application->GetWorkingDoc()->GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Untitled"));
    // Counted over both calls: the one question came from the modified project, and the saved one
    // closed without any.
    EXPECT_EQ(m_messages.GetSaveQuestions().size(), 1u);
}

TEST_F(ShellTest, FileNewReportsAProjectThatCannotBeBuilt)
{
    FakeTemplateLibrary library;
    QDS_TemplateLibrary::Hook().Install(&library);
    QDSDocument& document = StartWithNewProject();
    (void)document;
    // Set after the first project was built, so that the failure hits the second one, when the
    // first has already been closed.
    library.m_throwOnLoad = true;
    m_application->OnFileNewIndirect();
    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
    // The global project pointer has to be empty as well, or it would point at a project that was
    // torn down.
    EXPECT_EQ(CAnimationSetObj::s_pAS, nullptr);
    EXPECT_TRUE(m_messages.Shown(UT_String("template library unreadable")));
    QDS_TemplateLibrary::Hook().Install(nullptr);
}

TEST_F(ShellTest, OpenRecentIgnoresAMissingProjectAndDropsOneThatDoesNotLoad)
{
    QDSDocument& document = StartWithNewProject();
    PL_FileSpec const folder = SaveSampleProject(document);
    PL_FileSpec const broken = m_home.MakeFile("Broken.qdpd/Broken.qdp", "not a project");
    QDS_RecentFileList& recent = *m_application->GetRecentFileList();
    // Added last, so it stands at index 0 and Film moves to index 1.
    recent.Add(broken);
    ASSERT_EQ(recent.GetSize(), 2u);

    m_application->OpenRecent(0);
    // The project open before was closed for the attempt, and the failed load puts nothing in its
    // place.
    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
    ASSERT_EQ(recent.GetSize(), 1u);
    EXPECT_EQ(recent.GetFileSpec(0), Child(folder, "Film.qdp"));

    // The same index now means Film, as the broken entry was dropped and the rest moved up.
    m_application->OpenRecent(0);
    ASSERT_NE(m_application->GetWorkingDoc(), nullptr);
    EXPECT_EQ(m_application->GetWorkingDoc()->GetAnimationSet()->Get_AnimationSet_Name(), UT_String("Film"));
}
