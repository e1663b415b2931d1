/*
 * Supplies the POSIX defaults that other file systems inherit, and the hook through which the
 * instance in use is found. Failed system calls come back as errno values.
 */
#include "foundation/database/DB_FileSystem.h"

#include "foundation/database/DB_PosixFileSystem.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DB_FileSystem::~DB_FileSystem() = default;

int DB_FileSystem::Seek(int handle, std::int64_t offset)
{
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int DB_FileSystem::Link(std::string const& existing, std::string const& secondName)
{
    return ::link(existing.c_str(), secondName.c_str()) == 0 ? 0 : errno;
}

int DB_FileSystem::OpenFileSystem(std::string const& folder, int& handle, std::uint64_t& fileSystemId)
{
    int const descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0) {
        // Kept before close, which may overwrite errno.
        int const error = errno;
        ::close(descriptor);
        return error;
    }
    handle = descriptor;
    fileSystemId = static_cast<std::uint64_t>(status.st_dev);
    return 0;
}

int DB_FileSystem::SyncFileSystem(int handle)
{
    return ::syncfs(handle) == 0 ? 0 : errno;
}

void DB_FileSystem::CloseFileSystem(int handle)
{
    ::close(handle);
}

UT_Hook<DB_FileSystem*>& DB_FileSystem::Hook()
{
    // Function-local statics are built on first use, so the hook also works during static
    // initialisation. The file system comes first because the hook takes its address.
    static DB_PosixFileSystem s_posix;
    static UT_Hook<DB_FileSystem*> s_hook(&s_posix);
    return s_hook;
}
