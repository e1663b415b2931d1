// A catalog save that writes many new node files is killed at every point, or loses a sync: reopening the catalog
// gives the version before the save or the one saved, every node's file whole, never a mix.

#include "LibraryTestSupport.h"

#include "../../foundation/database/FaultyFileSystem.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "foundation/database/DB_SaveJournal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using LibraryTest::Bytes;
// Each image node by "folder/name", with the bytes of its file.
using CatalogContent = std::map<std::string, Bytes>;

constexpr int kOldNodes = 3;
constexpr int kNewNodes = 12;

TB_CatalogNode* AddFolder(TB_CatalogRootNode& root, const char* name)
{
    auto* folder = new TB_CatalogNode(&root, UT_String(name), true);
    root.AddChild(folder);
    return folder;
}

void AddImage(TB_CatalogNode& folder, const std::string& name, const Bytes& bytes)
{
    folder.AddChild(new TB_ImageFileNode(&folder, UT_String(name.c_str()), *LibraryTest::StoreOf(bytes), true));
}

TB_CatalogNode* FolderNamed(TB_CatalogRootNode& root, const char* name)
{
    for (auto it = root.Begin(); it != root.End(); ++it) {
        if ((*it)->GetName() == UT_String(name))
            return dynamic_cast<TB_CatalogNode*>(*it);
    }
    return nullptr;
}

Bytes OldBytes(int n)
{
    return {0x89, 'O', static_cast<unsigned char>(n)};
}

Bytes NewBytes(int n)
{
    return {0x89, 'N', static_cast<unsigned char>(n)};
}

const Bytes kChangedBytes = {9, 9, 9};

// The second version: the first node of "Old" changed and a folder of new nodes, each with a file of its own.
void MakeSecondVersion(TB_CatalogRootNode& root)
{
    TB_CatalogNode* old = FolderNamed(root, "Old");
    ASSERT_NE(old, nullptr);
    auto* first = dynamic_cast<TB_ImageFileNode*>(*old->Begin());
    ASSERT_NE(first, nullptr);
    first->UpdateDataStore(LibraryTest::StoreOf(kChangedBytes).get());
    TB_CatalogNode* added = AddFolder(root, "New");
    for (int n = 0; n < kNewNodes; ++n)
        AddImage(*added, "New" + std::to_string(n) + ".png", NewBytes(n));
}

CatalogContent ContentOf(TB_CatalogRootNode& root)
{
    CatalogContent content;
    for (auto folder = root.Begin(); folder != root.End(); ++folder) {
        const auto* group = dynamic_cast<const TB_CatalogNode*>(*folder);
        if (!group)
            continue;
        for (auto node = group->Begin(); node != group->End(); ++node) {
            if (const auto* image = dynamic_cast<const TB_ImageFileNode*>(*node))
                content[group->GetName().utf8() + "/" + image->GetName().utf8()] =
                    LibraryTest::ReadFile(image->GetFileName());
        }
    }
    return content;
}

class CatalogSaveInterrupted : public CatalogFileTest
{
protected:
    void SetUp() override
    {
        CatalogFileTest::SetUp();
        TB_CatalogRootNode first(UT_String("Root"));
        TB_CatalogNode* old = AddFolder(first, "Old");
        for (int n = 0; n < kOldNodes; ++n) {
            AddImage(*old, "Old" + std::to_string(n) + ".png", OldBytes(n));
            m_firstContent["Old/Old" + std::to_string(n) + ".png"] = OldBytes(n);
        }
        ASSERT_TRUE(LibraryTest::SaveCatalog(first, m_folder));
        m_firstFiles = FolderFiles();
        m_secondContent = m_firstContent;
        m_secondContent["Old/Old0.png"] = kChangedBytes;
        for (int n = 0; n < kNewNodes; ++n)
            m_secondContent["New/New" + std::to_string(n) + ".png"] = NewBytes(n);
    }

    std::map<std::string, Bytes> FolderFiles() const
    {
        std::map<std::string, Bytes> files;
        for (const std::string& name : LibraryTest::FilesIn(m_folder))
            files[name] = LibraryTest::ReadFile(LibraryTest::FileIn(m_folder, name.c_str()));
        return files;
    }

    void RestoreFirstVersion() const
    {
        for (const std::string& name : LibraryTest::FilesIn(m_folder))
            LibraryTest::FileIn(m_folder, name.c_str()).Delete();
        for (const auto& [name, bytes] : m_firstFiles)
            LibraryTest::WriteFile(LibraryTest::FileIn(m_folder, name.c_str()), bytes);
    }

    // Opens the first version and saves the second through the file system: true when the save committed.
    bool SaveSecondVersion(FaultyFileSystem* fileSystem)
    {
        const std::unique_ptr<TB_CatalogRootNode> root = LibraryTest::LoadCatalog(Catalog());
        if (!root)
            return false;
        MakeSecondVersion(*root);
        std::optional<FileSystemGuard> guard;
        if (fileSystem)
            guard.emplace(fileSystem);
        return LibraryTest::SaveCatalog(*root, m_folder);
    }

    // Runs the save in a child process that the file system kills; false when the child was not killed.
    bool SaveInKilledProcess(FaultyFileSystem& killing)
    {
        const pid_t child = fork();
        if (child == 0) {
            SaveSecondVersion(&killing);
            _exit(0);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Reopens the catalog as the application does: one whole version, the journal gone. Returns 1 or 2, 0 for none.
    int ReopenedVersion()
    {
        const std::unique_ptr<TB_CatalogRootNode> reopened = LibraryTest::LoadCatalog(Catalog());
        if (!reopened)
            return 0;
        EXPECT_FALSE(DB_SaveJournal::GetJournalName(Catalog()).IsFile());
        const CatalogContent content = ContentOf(*reopened);
        if (content == m_firstContent)
            return 1;
        if (content == m_secondContent)
            return 2;
        ADD_FAILURE() << "a mix of both versions: " << content.size() << " nodes";
        return 0;
    }

    std::map<std::string, Bytes> m_firstFiles;
    CatalogContent m_firstContent;
    CatalogContent m_secondContent;
};

TEST_F(CatalogSaveInterrupted, KilledAfterTheNewFilesAreWrittenReopensAsBeforeAndSavesAgain)
{
    FaultyFileSystem killing;
    killing.SkipSyncs();
    killing.KillAtCallOf(FaultyFileSystem::kSyncFileSystem, 1);
    ASSERT_TRUE(SaveInKilledProcess(killing));
    // Every new file was written under its temporary name; none is in place.
    EXPECT_GE(LibraryTest::FilesIn(m_folder).size(), m_firstFiles.size() + kNewNodes);
    EXPECT_EQ(ReopenedVersion(), 1);

    ASSERT_TRUE(SaveSecondVersion(nullptr));
    EXPECT_EQ(ReopenedVersion(), 2);
}

TEST_F(CatalogSaveInterrupted, KilledAtAnyFileSystemCallReopensAsOneWholeVersion)
{
    FaultyFileSystem counting;
    ASSERT_TRUE(SaveSecondVersion(&counting));
    const std::size_t calls = counting.ChangingCalls();
    ASSERT_GT(calls, std::size_t(2 * kNewNodes));
    RestoreFirstVersion();

    std::map<int, int> seen;
    for (std::size_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n) + " of " + std::to_string(calls));
        FaultyFileSystem killing;
        killing.SkipSyncs();
        killing.KillAtCall(n);
        ASSERT_TRUE(SaveInKilledProcess(killing));
        const int version = ReopenedVersion();
        ASSERT_NE(version, 0);
        ++seen[version];
        RestoreFirstVersion();
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(CatalogSaveInterrupted, FailedSyncOfANodeFileFailsTheSaveAndKeepsTheCatalog)
{
    // The whole file system cannot be synced, and then one of the node files cannot be either.
    FaultyFileSystem faulty;
    faulty.FailCall(FaultyFileSystem::kSyncFileSystem, 1, EIO);
    faulty.FailCall(FaultyFileSystem::kSync, 5, EIO);
    EXPECT_FALSE(SaveSecondVersion(&faulty));
    EXPECT_EQ(FolderFiles(), m_firstFiles);
    EXPECT_EQ(ReopenedVersion(), 1);

    // Where only the sync of the whole file system fails, every file is synced on its own and the save goes through.
    FaultyFileSystem refusing;
    refusing.FailCall(FaultyFileSystem::kSyncFileSystem, 1, ENOSYS);
    ASSERT_TRUE(SaveSecondVersion(&refusing));
    EXPECT_GE(refusing.Count(FaultyFileSystem::kSync), std::size_t(kNewNodes + 2));
    EXPECT_EQ(ReopenedVersion(), 2);
}

} // namespace
