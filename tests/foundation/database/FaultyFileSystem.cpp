/*
 * Wraps the real file system and lets faults strike at chosen calls. Apart from Exists, each
 * operation first goes through Enter, which counts it and may kill the process, throw or return an
 * error; 0 lets the call go on to m_real. Counts run from construction and are not reset when a
 * rule is set.
 */
#include "FaultyFileSystem.h"

#include <cerrno>
#include <csignal>
#include <new>
#include <unistd.h>

void FaultyFileSystem::FailCall(Kind kind, std::size_t n, int error, bool persistent)
{
    // A second rule for the same kind replaces the first.
    m_failures[kind] = {n, error, persistent};
}

int FaultyFileSystem::Enter(Kind kind)
{
    // Numbers start at 1, so the zero defaults of the kill, throw and failure rules match no call.
    std::size_t const number = ++m_counts[kind];
    // Opens do not advance m_changingCalls: with m_killAt at 2, the sequence create, open, write
    // dies at the write.
    if ((kind != kOpen && ++m_changingCalls == m_killAt) || (kind == m_killKind && number == m_killAtOfKind))
        kill(getpid(), SIGKILL);
    if (kind == m_throwKind && number == m_throwAt)
        throw std::bad_alloc();
    // With at = 3, only call 3 fails; a persistent rule also fails 4, 5 and onwards.
    Failure const& failure = m_failures[kind];
    if (failure.at != 0 && (number == failure.at || (failure.isPersistent && number > failure.at)))
        return failure.error;
    return 0;
}

int FaultyFileSystem::CreateFile(std::string const& path, int& handle)
{
    if (int const error = Enter(kCreate); error != 0)
        return error;
    return m_real.CreateFile(path, handle);
}

int FaultyFileSystem::OpenFile(std::string const& path, int& handle)
{
    if (int const error = Enter(kOpen); error != 0)
        return error;
    return m_real.OpenFile(path, handle);
}

// The half is rounded down, so a failing write of 5 bytes leaves 2 in the file.
int FaultyFileSystem::Write(int handle, void const* bytes, std::size_t count)
{
    if (int const error = Enter(kWrite); error != 0) {
        // A full disk takes part of the data before it refuses the rest.
        m_real.Write(handle, bytes, count / 2);
        return error;
    }
    return m_real.Write(handle, bytes, count);
}

int FaultyFileSystem::Sync(int handle)
{
    if (int const error = Enter(kSync); error != 0)
        return error;
    return m_skipSyncs ? 0 : m_real.Sync(handle);
}

int FaultyFileSystem::Close(int handle)
{
    int const error = Enter(kClose);
    // The handle is really closed even when an error is injected, so failing closes do not use up
    // descriptors.
    int const result = m_real.Close(handle);
    return error != 0 ? error : result;
}

int FaultyFileSystem::Rename(std::string const& from, std::string const& to)
{
    int error = Enter(kRename);
    // The empty check matters because every path ends with an empty string.
    if (error == 0 && !m_failedRenameSource.empty() && from.ends_with(m_failedRenameSource))
        error = EACCES;
    if (error != 0) {
        m_failedRename = from;
        return error;
    }
    return m_real.Rename(from, to);
}

int FaultyFileSystem::Remove(std::string const& path)
{
    if (int const error = Enter(kRemove); error != 0)
        return error;
    return m_real.Remove(path);
}

int FaultyFileSystem::Link(std::string const& existing, std::string const& secondName)
{
    if (int const error = Enter(kLink); error != 0)
        return error;
    return m_real.Link(existing, secondName);
}

int FaultyFileSystem::SyncFolder(std::string const& path)
{
    if (int const error = Enter(kSync); error != 0)
        return error;
    // Skipping comes after Enter, so skipped syncs are still counted and can still fail. Folder
    // syncs share their numbering with file syncs.
    return m_skipSyncs ? 0 : m_real.SyncFolder(path);
}

bool FaultyFileSystem::Exists(std::string const& path)
{
    return m_real.Exists(path);
}

int FaultyFileSystem::OpenFileSystem(std::string const& folder, int& handle, std::uint64_t& fileSystemId)
{
    if (int const error = Enter(kOpen); error != 0)
        return error;
    return m_real.OpenFileSystem(folder, handle, fileSystemId);
}

int FaultyFileSystem::SyncFileSystem(int handle)
{
    if (int const error = Enter(kSyncFileSystem); error != 0)
        return error;
    return m_skipSyncs ? 0 : m_real.SyncFileSystem(handle);
}
