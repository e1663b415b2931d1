#include "foundation/database/DB_FileSystem.h"

#include "foundation/database/DB_PosixFileSystem.h"

DB_FileSystem::~DB_FileSystem() = default;

UT_Hook<DB_FileSystem*>& DB_FileSystem::Hook()
{
    static DB_PosixFileSystem s_posix;
    static UT_Hook<DB_FileSystem*> s_hook(&s_posix);
    return s_hook;
}
