#pragma once

#include "foundation/database/DB_FileSystem.h"
#include "foundation/database/DB_PosixFileSystem.h"

#include <cstddef>
#include <map>
#include <string>

// The real file system with faults on request: the n-th call of one kind fails (once, or from then on), a rename of
// a chosen item fails, or the process is killed at the n-th call of any kind. Counts every call by kind.
class FaultyFileSystem : public DB_FileSystem
{
public:
    enum Kind
    {
        kCreate,
        kOpen,
        kWrite,
        kSync,           // files and folders
        kSyncFileSystem, // a whole file system at once
        kClose,
        kRename,
        kRemove,
        kLink,
        kKindCount,
    };

    // The n-th call (from 1) of the kind fails with the error; with `persistent` every later one of it too. Calls of
    // several kinds can be made to fail, one rule per kind.
    void FailCall(Kind kind, std::size_t n, int error, bool persistent = false);
    // The n-th call (from 1) of the kind throws std::bad_alloc before it does anything.
    void ThrowAtCall(Kind kind, std::size_t n)
    {
        m_throwKind = kind;
        m_throwAt = n;
    }
    // Renames of the item (its path ends so) fail.
    void FailRenameOf(std::string const& pathEnd) { m_failedRenameSource = pathEnd; }
    // SIGKILL just before the n-th call of any kind that changes something.
    void KillAtCall(std::size_t n) { m_killAt = n; }
    // SIGKILL just before the n-th call (from 1) of the kind.
    void KillAtCallOf(Kind kind, std::size_t n)
    {
        m_killKind = kind;
        m_killAtOfKind = n;
    }
    // Syncs succeed without reaching the disk (a killed process loses nothing that a sync would keep).
    void SkipSyncs() { m_skipSyncs = true; }

    std::size_t Count(Kind kind) const { return m_counts[kind]; }
    std::size_t ChangingCalls() const { return m_changingCalls; }
    // The source of the last rename made to fail.
    std::string const& FailedRenameSource() const { return m_failedRename; }

    int CreateFile(std::string const& path, int& handle) override;
    int OpenFile(std::string const& path, int& handle) override;
    int Write(int handle, void const* bytes, std::size_t count) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(std::string const& from, std::string const& to) override;
    int Remove(std::string const& path) override;
    int Link(std::string const& existing, std::string const& secondName) override;
    int SyncFolder(std::string const& path) override;
    bool Exists(std::string const& path) override;
    // Taking the handle counts as an open; closing it is not counted.
    int OpenFileSystem(std::string const& folder, int& handle, std::uint64_t& fileSystemId) override;
    int SyncFileSystem(int handle) override;

private:
    // The error this call fails with, or 0; counts the call.
    int Enter(Kind kind);

    DB_PosixFileSystem m_real;
    std::size_t m_counts[kKindCount] = {};
    struct Failure
    {
        std::size_t at = 0;
        int error = 0;
        bool isPersistent = false;
    };
    Failure m_failures[kKindCount];
    std::string m_failedRenameSource;
    std::size_t m_killAt = 0;
    Kind m_killKind = kKindCount;
    std::size_t m_killAtOfKind = 0;
    std::size_t m_changingCalls = 0;
    bool m_skipSyncs = false;
    std::string m_failedRename;
    Kind m_throwKind = kKindCount;
    std::size_t m_throwAt = 0;
};

// Installs a file system for its lifetime.
class FileSystemGuard : public UT_Hook<DB_FileSystem*>::ScopedOverride
{
public:
    explicit FileSystemGuard(DB_FileSystem* fileSystem) : ScopedOverride(DB_FileSystem::Hook(), fileSystem) {}
};
