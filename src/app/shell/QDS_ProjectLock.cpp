#include "app/shell/QDS_ProjectLock.h"

#include "app/shell/QDS_Text.h"
#include "foundation/config/config.h"
#include "foundation/files/PL_LockFile.h"
#include "foundation/strings/UT_FormatMessage.h"

#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLockFileName[] = ".project.lock";

// Anything at the path, a link that leads nowhere included, keeps the lock from being made.
bool ItemExists(PL_FileSpec const& item)
{
    struct stat info;
    return lstat(item.GetUTF8Path().c_str(), &info) == 0;
}

// The locks this process holds.
std::set<PL_LockFile const*>& HeldHere()
{
    static std::set<PL_LockFile const*> held;
    return held;
}

bool IsSameFile(PL_FileSpec const& one, PL_FileSpec const& other)
{
    struct stat first;
    struct stat second;
    return lstat(one.GetUTF8Path().c_str(), &first) == 0 && lstat(other.GetUTF8Path().c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A lock naming this very process that none of its documents holds: a document of this run lost it (its folder was
// moved while open, say). Another copy's lock never names this process.
bool LeftByThisProcess(PL_FileSpec const& folder)
{
    if (QDS_ProjectLock::IsHeldHere(folder))
        return false;
    PL_FileSpec const file = QDS_ProjectLock::LockFileOf(folder);
    pid_t owner = 0;
    std::string host;
    char name[256] = {};
    return PL_LockFile::GetOwner(file, owner, host) && owner == getpid() && gethostname(name, sizeof name - 1) == 0 &&
           host == name;
}

} // namespace

QDS_ProjectLock::QDS_ProjectLock() = default;

QDS_ProjectLock::~QDS_ProjectLock()
{
    Release();
}

QDS_ProjectLock::QDS_ProjectLock(QDS_ProjectLock&& other) noexcept : m_lock(std::move(other.m_lock)) {}

QDS_ProjectLock& QDS_ProjectLock::operator=(QDS_ProjectLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_lock = std::move(other.m_lock);
    }
    return *this;
}

PL_FileSpec QDS_ProjectLock::LockFileOf(PL_FileSpec const& folder)
{
    PL_FileSpec file = folder;
    file.Add(UT_String(kLockFileName));
    return file;
}

bool QDS_ProjectLock::IsInUse(PL_FileSpec const& folder)
{
    if (!folder.IsFolder())
        return false;
    // Taking the lock for a moment judges it as opening would, a stale one included (which is cleared then).
    QDS_ProjectLock probe;
    return probe.Take(folder) == Result::kInUse;
}

bool QDS_ProjectLock::IsHeldHere(PL_FileSpec const& folder)
{
    PL_FileSpec const file = LockFileOf(folder);
    for (PL_LockFile const* held : HeldHere()) {
        if (held->IsLocked() && IsSameFile(held->GetSpec(), file))
            return true;
    }
    return false;
}

UT_String QDS_ProjectLock::InUseMessage(char const* key, PL_FileSpec const& folder)
{
    pid_t owner = 0;
    std::string host;
    if (!PL_LockFile::GetOwner(LockFileOf(folder), owner, host))
        host = "?";
    return UT_FormatMessage(QDS_Text(key), folder.GetDisplayFilePath(), config::GetProductFamily(),
                            static_cast<int>(owner), UT_String(host.c_str()));
}

QDS_ProjectLock::Result QDS_ProjectLock::Take(PL_FileSpec const& folder)
{
    Release();
    PL_FileSpec const file = LockFileOf(folder);
    auto lock = std::make_unique<PL_LockFile>();
    if (lock->Lock(file) || (LeftByThisProcess(folder) && file.Delete() == 0 && lock->Lock(file))) {
        m_lock = std::move(lock);
        HeldHere().insert(m_lock.get());
        return Result::kHeld;
    }
    return ItemExists(file) ? Result::kInUse : Result::kCannotLock;
}

void QDS_ProjectLock::FolderRenamed(PL_FileSpec const& folder)
{
    if (m_lock && !m_lock->Follow(LockFileOf(folder)))
        Release();
}

void QDS_ProjectLock::Release()
{
    if (!m_lock)
        return;
    HeldHere().erase(m_lock.get());
    m_lock->Unlock();
    m_lock.reset();
}

bool QDS_ProjectLock::IsHeld() const
{
    return m_lock && m_lock->IsLocked();
}
