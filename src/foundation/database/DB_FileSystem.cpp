#include "foundation/database/DB_FileSystem.h"

#include "foundation/database/DB_PosixFileSystem.h"

#include <cerrno>

#include <unistd.h>

DB_FileSystem::~DB_FileSystem() = default;

int DB_FileSystem::Seek(int handle, std::int64_t offset)
{
    return ::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

UT_Hook<DB_FileSystem*>& DB_FileSystem::Hook()
{
    static DB_PosixFileSystem s_posix;
    static UT_Hook<DB_FileSystem*> s_hook(&s_posix);
    return s_hook;
}
