#include "foundation/database/DB_FileSystem.h"

#include "foundation/database/DB_PosixFileSystem.h"

namespace {

DB_FileSystem* s_installed = nullptr;

} // namespace

DB_FileSystem::~DB_FileSystem() = default;

DB_FileSystem& DB_FileSystem::Get()
{
    static DB_PosixFileSystem s_posix;
    return s_installed ? *s_installed : s_posix;
}

DB_FileSystem* DB_FileSystem::Install(DB_FileSystem* fileSystem)
{
    DB_FileSystem* const previous = s_installed;
    s_installed = fileSystem;
    return previous;
}
