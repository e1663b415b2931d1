#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <memory>

class PL_LockFile;

// Keeps a project folder to one running copy of the program: two copies that both saved it would each write the
// project file over the other's, and the work of the first would be lost. The lock is a hidden file inside the
// folder (a folder copy leaves it behind), taken like the template library's catalogue locks: a lock whose owner is
// no running copy of this computer any more, or that names nobody once it is old, is taken over.
class QDS_ProjectLock
{
public:
    enum class Result
    {
        kHeld,
        // Another running copy holds the folder.
        kInUse,
        // No lock can be made there (a read-only folder): nobody can save into it, so nobody is kept out.
        kCannotLock
    };

    QDS_ProjectLock();
    ~QDS_ProjectLock();
    QDS_ProjectLock(QDS_ProjectLock&&) noexcept;
    QDS_ProjectLock& operator=(QDS_ProjectLock&&) noexcept;

    static PL_FileSpec LockFileOf(PL_FileSpec const& folder);
    // Whether another running copy holds the folder; nothing is left behind by asking.
    static bool IsInUse(PL_FileSpec const& folder);
    // Whether a document of this process holds the folder.
    static bool IsHeldHere(PL_FileSpec const& folder);
    // The message of that key that the folder is held by another running copy, naming the folder and that copy.
    static UT_String InUseMessage(char const* key, PL_FileSpec const& folder);

    // Takes the folder's lock, releasing one held before. A lock of this process that no document holds any more
    // is taken over too.
    Result Take(PL_FileSpec const& folder);
    // The held folder was renamed to that path, its lock inside it.
    void FolderRenamed(PL_FileSpec const& folder);
    void Release();
    bool IsHeld() const;

private:
    std::unique_ptr<PL_LockFile> m_lock;
};
