/*
 * Implements the pure virtual calls of DB_FileSystem on the running system and inherits its
 * defaults for seeking, hard links and whole-file-system syncs; DB_FileSystem::Hook starts out
 * with one such object.
 */
#pragma once

#include "foundation/database/DB_FileSystem.h"

// The file-system calls of a safe save on the running system.
class DB_PosixFileSystem final : public DB_FileSystem
{
public:
    int CreateFile(std::string const& path, int& handle) override;
    int OpenFile(std::string const& path, int& handle) override;
    int Write(int handle, void const* bytes, std::size_t count) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(std::string const& from, std::string const& to) override;
    int Remove(std::string const& path) override;
    int SyncFolder(std::string const& path) override;
    bool Exists(std::string const& path) override;
};
