#include "foundation/files/PL_LockFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return std::string();
    }
    return name;
}

std::string OwnerText()
{
    return std::to_string(getpid()) + "\n" + HostName() + "\n";
}

// The owner written in a lock file: "<pid>\n<host>\n". False when the text is
// not of that form (it may still be being written).
bool ParseOwner(std::string const& text, pid_t& pid, std::string& host)
{
    std::size_t const firstBreak = text.find('\n');
    if (firstBreak == std::string::npos || firstBreak == 0 || firstBreak > 9) {
        return false;
    }
    std::size_t const secondBreak = text.find('\n', firstBreak + 1);
    if (secondBreak == std::string::npos) {
        return false;
    }
    long value = 0;
    for (std::size_t i = 0; i < firstBreak; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    pid = static_cast<pid_t>(value);
    host = text.substr(firstBreak + 1, secondBreak - firstBreak - 1);
    return pid > 0;
}

// Removes a lock file whose owner, a process of this host, has ended. The
// file is first renamed aside, which only one contender can do, and removed
// only when it is still the very file that was judged stale.
// The start of a regular file at the path, which is not followed when it is a link; `judged` tells which file
// was read.
bool ReadOwnerText(std::string const& path, std::string& text, struct stat* judged = nullptr)
{
    int const fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    char buffer[300];
    ssize_t const count = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, buffer, sizeof buffer) : -1;
    close(fd);
    if (count <= 0) {
        return false;
    }
    text.assign(buffer, static_cast<std::size_t>(count));
    if (judged != nullptr) {
        *judged = info;
    }
    return true;
}

bool RemoveStaleLock(std::string const& path)
{
    struct stat judged;
    std::string text;
    pid_t owner = 0;
    std::string host;
    if (!ReadOwnerText(path, text, &judged) || !ParseOwner(text, owner, host) || host != HostName() ||
        !PL_ProcessIsGone(owner)) {
        return false;
    }
    std::string const aside = path + ".stale-" + std::to_string(getpid());
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return false;
    }
    struct stat moved;
    if (lstat(aside.c_str(), &moved) == 0 && moved.st_dev == judged.st_dev && moved.st_ino == judged.st_ino) {
        unlink(aside.c_str());
        return true;
    }
    // A fresh lock was made meanwhile and moved by mistake: put it back.
    if (renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        unlink(aside.c_str());
    }
    return false;
}

int CreateExclusively(std::string const& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

} // namespace

PL_LockFile::PL_LockFile(PL_FileSpec const& spec)
{
    Lock(spec);
}

PL_LockFile::~PL_LockFile()
{
    Unlock();
}

bool PL_LockFile::Lock(PL_FileSpec const& spec)
{
    if (m_file != nullptr) {
        // Keep the lock we have; it must be released first.
        return spec == m_spec && IsLocked();
    }
    m_spec = spec;
    if (!spec.IsValid()) {
        return false;
    }
    std::string const path = spec.GetUTF8Path();
    int fd = CreateExclusively(path);
    if (fd < 0 && errno == EEXIST && RemoveStaleLock(path)) {
        fd = CreateExclusively(path);
    }
    if (fd < 0) {
        return false;
    }
    struct stat info;
    std::FILE* file = fstat(fd, &info) == 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        close(fd);
        unlink(path.c_str());
        return false;
    }
    std::string const owner = OwnerText();
    std::fwrite(owner.data(), 1, owner.size(), file);
    std::fflush(file);
    m_file = file;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return IsLocked();
}

bool PL_LockFile::IsLocked() const
{
    if (m_file == nullptr) {
        return false;
    }
    struct stat info;
    return lstat(m_spec.GetUTF8Path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == m_device &&
           info.st_ino == m_inode;
}

int PL_LockFile::Unlock()
{
    bool const held = IsLocked();
    Forget();
    return held ? m_spec.Delete() : 0;
}

void PL_LockFile::Forget()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_device = 0;
    m_inode = 0;
}

bool PL_LockFile::Follow(PL_FileSpec const& moved)
{
    if (m_file == nullptr) {
        return false;
    }
    m_spec = moved;
    if (!IsLocked()) {
        Forget();
        return false;
    }
    return true;
}

bool PL_LockFile::GetOwner(PL_FileSpec const& spec, pid_t& pid, std::string& host)
{
    std::string text;
    return ReadOwnerText(spec.GetUTF8Path(), text) && ParseOwner(text, pid, host);
}

bool PL_ProcessIsGone(pid_t pid)
{
    // EPERM: it lives, under another user.
    return kill(pid, 0) != 0 && errno == ESRCH;
}
