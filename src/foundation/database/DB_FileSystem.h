#pragma once

#include "foundation/shared/UT_Hook.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The file-system calls a safe save makes, in one place, so that a test can make any of them fail or stop the process
// at any of them. Paths are UTF-8 file-system paths; every call returns 0 or an errno value and never throws.
//
// The installed instance serves every save; the default is the POSIX implementation.
class DB_FileSystem
{
public:
    virtual ~DB_FileSystem();

    // Creates the file, or empties an existing one, for writing; `handle` receives its descriptor.
    virtual int CreateFile(std::string const& path, int& handle) = 0;
    // Opens an existing file read-only, so that a file written by someone else can be synced.
    virtual int OpenFile(std::string const& path, int& handle) = 0;
    // Writes all the bytes (a short write goes on where it stopped); a write that makes no progress is ENOSPC.
    virtual int Write(int handle, void const* bytes, std::size_t count) = 0;
    // Moves the write position to the offset from the file's start (a movie writer goes back to fill in sizes).
    // The default works on the POSIX descriptors both the real system and its test doubles hand out.
    virtual int Seek(int handle, std::int64_t offset);
    // Puts the file's content on the disk.
    virtual int Sync(int handle) = 0;
    // Closes the descriptor in every case; the result reports a write that failed late.
    virtual int Close(int handle) = 0;
    // Replaces whatever is at the target, in one step.
    virtual int Rename(std::string const& from, std::string const& to) = 0;
    // Gives the file a second name (a hard link); EEXIST when that name is taken. The default works on the POSIX
    // file system both the real system and its test doubles use.
    virtual int Link(std::string const& existing, std::string const& secondName);
    // Removes a file, or a folder with everything in it; a missing item gives 0.
    virtual int Remove(std::string const& path) = 0;
    // Puts the folder's entries (names made, renamed and removed) on the disk.
    virtual int SyncFolder(std::string const& path) = 0;
    // Whether anything (a dangling symbolic link included) is at the path.
    virtual bool Exists(std::string const& path) = 0;

    // A handle on the file system that holds the folder, and which file system that is. A sync through the handle
    // reports the write errors of that file system from the handle's opening on, so it is taken before the files it
    // is to make durable are written. The defaults of these three work on POSIX descriptors, as Seek's does.
    virtual int OpenFileSystem(std::string const& folder, int& handle, std::uint64_t& fileSystemId);
    // Puts everything written to the handle's file system on the disk at once; ENOSYS where the system cannot.
    virtual int SyncFileSystem(int handle);
    virtual void CloseFileSystem(int handle);

    // The instance in use.
    static DB_FileSystem& Get() { return *Hook().Get(); }
    // Where a test installs another instance (not owned; it must outlive its use); the POSIX one until then.
    static UT_Hook<DB_FileSystem*>& Hook();
};
