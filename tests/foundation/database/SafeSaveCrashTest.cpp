// A process saving a project of many files is killed at every point of its save: opening the project afterwards
// must give the old version or the new one, complete, never a mix.

#include "DatabaseTestTypes.h"
#include "FaultyFileSystem.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_SaveJournal.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

class SafeSaveCrash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDatabaseTestTypes();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = PL_FileSpec(m_dir.filePath("Show").toUtf8().constData());
        ShowVersions versions = SaveBothVersionsOfShow(m_folder);
        m_firstContent = std::move(versions.first);
        m_secondContent = std::move(versions.second);
        ASSERT_NE(m_firstContent, m_secondContent);
    }

    PL_FileSpec ProjectFile() const { return PL_FileSpec(m_folder.GetFilePath() + UT_String(u"/Show")); }

    // Starts a process that saves the second version through the file system and ends; never returns in the child.
    pid_t StartSave(FaultyFileSystem* fileSystem)
    {
        pid_t const child = fork();
        if (child == 0) {
            FileSystemGuard const guard(fileSystem);
            TestProject second = SecondVersionOfShow();
            SaveLikeTheDocument(m_folder, second);
            _exit(0);
        }
        return child;
    }

    // Opens the project as the application does and checks that one whole version is there.
    void ExpectOneCompleteVersion()
    {
        TestProject opened;
        ASSERT_TRUE(CDatabaseManager::LoadAnimationSet(ProjectFile(), &opened));
        ASSERT_TRUE(opened.m_version == 1 || opened.m_version == 2) << opened.m_version;
        FolderContent const& expected = opened.m_version == 1 ? m_firstContent : m_secondContent;
        EXPECT_EQ(WithoutLeftovers(ReadFolder(m_folder)), expected);
        EXPECT_FALSE(
            DB_SaveJournal::GetJournalName(PL_FileSpec(m_folder.GetFilePath() + UT_String(u"/Show.qdp"))).IsFile());
        if (opened.m_version == 1) {
            // The interrupted save can be made again over what is left.
            TestProject second = SecondVersionOfShow();
            ASSERT_TRUE(SaveLikeTheDocument(m_folder, second).succeeded);
            EXPECT_EQ(WithoutLeftovers(ReadFolder(m_folder)), m_secondContent);
        }
        ++m_opened[opened.m_version];
        WriteFolder(m_folder, m_firstContent);
    }

    QTemporaryDir m_dir;
    PL_FileSpec m_folder;
    FolderContent m_firstContent;
    FolderContent m_secondContent;
    std::map<int, int> m_opened; // how often each version was found
};

TEST_F(SafeSaveCrash, KilledBeforeAnyFileSystemCallOpensAsOneWholeVersion)
{
    FaultyFileSystem counting;
    {
        FileSystemGuard const guard(&counting);
        TestProject second = SecondVersionOfShow();
        ASSERT_TRUE(SaveLikeTheDocument(m_folder, second).succeeded);
    }
    WriteFolder(m_folder, m_firstContent);
    std::size_t const calls = counting.ChangingCalls();
    ASSERT_GT(calls, 20u);

    for (std::size_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n) + " of " + std::to_string(calls));
        FaultyFileSystem killing;
        killing.SkipSyncs();
        killing.KillAtCall(n);
        pid_t const child = StartSave(&killing);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ExpectOneCompleteVersion();
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(m_opened[1], 0);
    EXPECT_GT(m_opened[2], 0);
}

TEST_F(SafeSaveCrash, KilledAtRandomMomentsOpensAsOneWholeVersion)
{
    auto const start = std::chrono::steady_clock::now();
    {
        TestProject second = SecondVersionOfShow();
        ASSERT_TRUE(SaveLikeTheDocument(m_folder, second).succeeded);
    }
    auto const saveTime = std::chrono::steady_clock::now() - start;
    WriteFolder(m_folder, m_firstContent);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count());
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        pid_t const child = StartSave(nullptr);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ExpectOneCompleteVersion();
        if (HasFatalFailure())
            return;
    }
}

// A project file cut short anywhere is refused, and the message names it: the user learns which file of the project
// is damaged, not only that one is; whether the cut falls in a value or in what a count promised.
TEST_F(SafeSaveCrash, AProjectFileCutShortIsNamedInItsMessage)
{
    PL_FileSpec const projectFile(m_folder.GetFilePath() + UT_String(u"/Show.qdp"));
    std::string const whole = ReadBytes(projectFile);
    ASSERT_GT(whole.size(), 16u);
    UT_String const pastTheEnd =
        UT_FormatMessage(UT_LoadString("IDS_DB_READING_PAST_EOF\0DB_Strings"), projectFile.GetDisplayFilePath());
    int endsEarly = 0;
    constexpr std::size_t kMostCuts = 200;
    std::size_t const step = std::max<std::size_t>(1, whole.size() / kMostCuts);
    for (std::size_t length = 1; length < whole.size(); length += step) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        WriteBytes(projectFile, whole.substr(0, length));
        UT_RecordingMessageHandler handler;
        UT_MsgHandlerSetter const setter(&handler);
        TestProject opened;
        EXPECT_FALSE(CDatabaseManager::LoadAnimationSet(ProjectFile(), &opened));
        ASSERT_EQ(handler.GetMessages().size(), 1u);
        UT_String const& message = handler.GetMessages()[0].text;
        EXPECT_NE(message.find(u"Show.qdp"), UT_String::npos) << message.utf8();
        endsEarly += message == pastTheEnd ? 1 : 0;
    }
    EXPECT_GT(endsEarly, 0) << "no cut ended a value early";
}

} // namespace
