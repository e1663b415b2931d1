#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <cstdio>
#include <string>
#include <sys/types.h>

// Whether no process of this host has that id any more. A process of another user still counts as alive.
bool PL_ProcessIsGone(pid_t pid);

// A lock held by making a file that must not exist yet, and deleting it on
// release. It keeps two running copies, or two users of a shared template
// folder, from working on the same catalogue at once.
//
// The file is made atomically (it exists or it is ours) and names its owner:
// process id, host, when the process started, the run of the system and the
// program. A lock whose owner is no running copy of the program any more (the
// process ended, the system was restarted, or the id now names another
// process), or whose owner can't be read once it is too old to be still being
// written, is stale and taken over. A lock of another host is kept: its owner
// can't be judged from here. One object holds at most one lock.
class PL_LockFile
{
public:
    PL_LockFile() = default;
    explicit PL_LockFile(PL_FileSpec const& spec);
    ~PL_LockFile();

    PL_LockFile(PL_LockFile const&) = delete;
    PL_LockFile& operator=(PL_LockFile const&) = delete;

    // Takes the lock at that path; whether it is held afterwards. Another
    // holder's lock file gives false and nothing is made. While this object
    // holds a lock on another path, that one is kept and the answer is false.
    bool Lock(PL_FileSpec const& spec);
    // Whether our lock file is still in place (one removed or replaced by
    // someone else counts as not held).
    bool IsLocked() const;
    // Releases a held lock and deletes its file (Delete's result); 0 when none
    // is held. The object is free afterwards in any case.
    int Unlock();

    // The lock file was moved (its folder renamed, say) to that path: the lock follows it. False, and the object
    // free, when the file there is not ours.
    bool Follow(PL_FileSpec const& moved);

    PL_FileSpec const& GetSpec() const { return m_spec; }

    // Who holds the lock file at that path, as it names its owner; false when there is none or it names none.
    static bool GetOwner(PL_FileSpec const& spec, pid_t& pid, std::string& host);
    // What a lock file taken by that process of this host holds.
    static std::string OwnerText(pid_t pid);

private:
    void Forget();

    std::FILE* m_file = nullptr;
    PL_FileSpec m_spec;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
