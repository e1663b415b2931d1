#include "foundation/database/DB_PosixFileSystem.h"

#include "foundation/files/PL_FileSpec.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file spec's opens never wait: a FIFO found under the name (one can come with a project) fails at once instead
// of blocking until someone reads or writes it. Its own refusals are given as EINVAL, as the callers take errno values.
int DB_PosixFileSystem::CreateFile(std::string const& path, int& handle)
{
    int const error = PL_FileSpec(path.c_str()).OpenForWriting(handle, O_WRONLY | O_CREAT | O_TRUNC);
    return error < 0 ? EINVAL : error;
}

int DB_PosixFileSystem::OpenFile(std::string const& path, int& handle)
{
    int const error = PL_FileSpec(path.c_str()).OpenRegularFile(handle);
    return error < 0 ? EINVAL : error;
}

int DB_PosixFileSystem::Write(int handle, void const* bytes, std::size_t count)
{
    auto const* next = static_cast<unsigned char const*>(bytes);
    while (count > 0) {
        ssize_t const written = write(handle, next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

int DB_PosixFileSystem::Sync(int handle)
{
    return fsync(handle) == 0 ? 0 : errno;
}

int DB_PosixFileSystem::Close(int handle)
{
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    return close(handle) == 0 ? 0 : errno;
}

int DB_PosixFileSystem::Rename(std::string const& from, std::string const& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int DB_PosixFileSystem::Remove(std::string const& path)
{
    return PL_FileSpec(UT_String::FromUTF8(path)).Delete();
}

int DB_PosixFileSystem::SyncFolder(std::string const& path)
{
    int const descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int result = fsync(descriptor) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder at all; their entries are as safe as they will ever be.
    if (result == EINVAL)
        result = 0;
    close(descriptor);
    return result;
}

bool DB_PosixFileSystem::Exists(std::string const& path)
{
    struct stat status = {};
    return lstat(path.c_str(), &status) == 0;
}
