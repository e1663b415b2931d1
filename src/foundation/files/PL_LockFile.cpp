#include "foundation/files/PL_LockFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock file whose owner cannot be read is taken for one still being written while it is this young.
constexpr std::time_t kWritingSeconds = 5;
// The longest name the kernel keeps as a process's command name.
constexpr std::size_t kCommandNameLength = 15;

// What a lock file names of its owner. A lock of an earlier version of the program names only the process and
// the host: what it leaves out stays empty.
struct Owner
{
    pid_t pid = 0;
    std::string host;
    std::string started;
    std::string boot;
    std::string program;
};

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return std::string();
    }
    return name;
}

// The start of a small file such as those of /proc; empty when it can't be read.
std::string ReadSmallFile(std::string const& path)
{
    int const fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string();
    }
    char buffer[1024];
    ssize_t const count = read(fd, buffer, sizeof buffer);
    close(fd);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

std::string FirstLine(std::string const& text)
{
    return text.substr(0, text.find('\n'));
}

std::string ProcFile(pid_t pid, char const* name)
{
    return "/proc/" + std::to_string(pid) + "/" + name;
}

// The process's own stat line holds its command name in parentheses, which may hold anything; what follows the
// last ')' are fields 3 onwards. Empty when the process is gone or the line can't be read.
std::string StatFieldsAfterName(pid_t pid)
{
    std::string const stat = FirstLine(ReadSmallFile(ProcFile(pid, "stat")));
    std::size_t const close = stat.rfind(')');
    return close == std::string::npos ? std::string() : stat.substr(close + 1);
}

// Field `number` (counted from 1, 3 or above) of the process's stat line.
std::string StatField(pid_t pid, int number)
{
    std::string const fields = StatFieldsAfterName(pid);
    std::size_t begin = 0;
    for (int field = 3; field < number; ++field) {
        begin = fields.find_first_not_of(' ', begin);
        if (begin == std::string::npos) {
            return std::string();
        }
        begin = fields.find(' ', begin);
        if (begin == std::string::npos) {
            return std::string();
        }
    }
    begin = fields.find_first_not_of(' ', begin);
    return begin == std::string::npos ? std::string() : fields.substr(begin, fields.find(' ', begin) - begin);
}

// The process's start, in clock ticks since the system started: with the process id, it names one process of
// one run of the system.
std::string StartTime(pid_t pid)
{
    return StatField(pid, 22);
}

std::string BootId()
{
    return FirstLine(ReadSmallFile("/proc/sys/kernel/random/boot_id"));
}

// The name of the program file the process runs (which a new build or an update may have replaced since); empty
// when that can't be seen (a process of another user).
std::string ProgramFileName(pid_t pid)
{
    char target[4096];
    ssize_t const length = readlink(ProcFile(pid, "exe").c_str(), target, sizeof target - 1);
    if (length <= 0) {
        return std::string();
    }
    std::string path(target, static_cast<std::size_t>(length));
    constexpr char kReplaced[] = " (deleted)";
    if (path.ends_with(kReplaced)) {
        path.resize(path.size() - (sizeof kReplaced - 1));
    }
    return path.substr(path.rfind('/') + 1);
}

std::string OwnerTextOf(pid_t pid)
{
    std::string text = std::to_string(pid) + "\n" + HostName() + "\n";
    auto addLine = [&text](char const* key, std::string const& value) {
        if (!value.empty()) {
            text += std::string(key) + " " + value + "\n";
        }
    };
    addLine("started", StartTime(pid));
    addLine("boot", BootId());
    addLine("program", ProgramFileName(pid));
    return text;
}

bool ParseProcessId(std::string const& digits, pid_t& pid)
{
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    pid = static_cast<pid_t>(std::stol(digits));
    return pid > 0;
}

// The lines after the process and the host are "<key> <value>"; a last line without its line break was cut
// short and is left out, as are keys of later versions.
void ParseDetails(std::string const& text, std::size_t begin, Owner& owner)
{
    for (std::size_t end = text.find('\n', begin); end != std::string::npos;
         begin = end + 1, end = text.find('\n', begin)) {
        std::string const line = text.substr(begin, end - begin);
        std::size_t const space = line.find(' ');
        std::string const key = line.substr(0, space);
        std::string const value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key == "started") {
            owner.started = value;
        } else if (key == "boot") {
            owner.boot = value;
        } else if (key == "program") {
            owner.program = value;
        }
    }
}

// The owner written in a lock file: "<pid>\n<host>\n" and then its details. False when the text is not of that
// form (it may still be being written, or be what a crash left of it).
bool ParseOwner(std::string const& text, Owner& owner)
{
    std::size_t const firstBreak = text.find('\n');
    if (firstBreak == std::string::npos || !ParseProcessId(text.substr(0, firstBreak), owner.pid)) {
        return false;
    }
    std::size_t const secondBreak = text.find('\n', firstBreak + 1);
    if (secondBreak == std::string::npos) {
        return false;
    }
    owner.host = text.substr(firstBreak + 1, secondBreak - firstBreak - 1);
    ParseDetails(text, secondBreak + 1, owner);
    return true;
}

// Whether the process runs that program, as far as can be seen: another user's process shows only its command
// name, which the kernel cuts short.
bool RunsProgram(pid_t pid, std::string const& program)
{
    std::string const file = ProgramFileName(pid);
    if (!file.empty()) {
        return file == program;
    }
    std::string const command = FirstLine(ReadSmallFile(ProcFile(pid, "comm")));
    return command.empty() || command == program.substr(0, kCommandNameLength);
}

bool IsEnded(pid_t pid)
{
    std::string const state = StatField(pid, 3);
    // A zombie has ended: it only waits for its parent to hear of it.
    return PL_ProcessIsGone(pid) || state == "Z" || state == "X";
}

// Whether the lock's owner, a process of this host, is known to be no running copy of the program any more: it
// ended, the system was restarted since, or its process id now names another process (started at another time,
// or running another program). What can't be seen of a live process counts for the owner.
bool OwnerHasEnded(Owner const& owner)
{
    if (!owner.boot.empty() && owner.boot != BootId()) {
        return true;
    }
    if (IsEnded(owner.pid)) {
        return true;
    }
    std::string const started = StartTime(owner.pid);
    if (!owner.started.empty() && !started.empty() && owner.started != started) {
        return true;
    }
    std::string const program = owner.program.empty() ? ProgramFileName(getpid()) : owner.program;
    return !program.empty() && !RunsProgram(owner.pid, program);
}

bool IsYoung(struct stat const& info)
{
    std::time_t const age = std::time(nullptr) - info.st_mtime;
    return age < kWritingSeconds && age > -kWritingSeconds;
}

// A lock of another host can't be judged from here; one whose owner can't be read is stale once it is too old to
// be still being written.
bool IsStale(std::string const& text, struct stat const& info)
{
    Owner owner;
    if (!ParseOwner(text, owner)) {
        return !IsYoung(info);
    }
    return owner.host == HostName() && OwnerHasEnded(owner);
}

bool ReadFrom(int fd, std::string& text)
{
    char buffer[1024];
    ssize_t const count = pread(fd, buffer, sizeof buffer, 0);
    if (count < 0) {
        return false;
    }
    text.assign(buffer, static_cast<std::size_t>(count));
    return true;
}

// The start of a regular file at the path, which is not followed when it is a link; `judged` tells which file
// was read.
bool ReadOwnerText(std::string const& path, std::string& text, struct stat* judged = nullptr)
{
    int const fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool const read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadFrom(fd, text);
    close(fd);
    if (read && judged != nullptr) {
        *judged = info;
    }
    return read;
}

bool IsSameFile(struct stat const& one, struct stat const& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Moves the judged lock file out of the way, which only one contender can do, and removes it when it is still
// the very file that was judged; a fresh lock moved by mistake is put back.
bool MoveAsideAndRemove(std::string const& path, struct stat const& judged)
{
    std::string const aside = path + ".stale-" + std::to_string(getpid());
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return false;
    }
    struct stat moved;
    if (lstat(aside.c_str(), &moved) == 0 && IsSameFile(moved, judged)) {
        unlink(aside.c_str());
        return true;
    }
    if (renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        unlink(aside.c_str());
    }
    return false;
}

int OpenToJudge(std::string const& path)
{
    // Written to, the file can be locked on network file systems too; another user's lock can only be read.
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    return fd;
}

enum class Judgement
{
    kKept,
    kRemoved,
    // The file at the path changed while it was judged: judge again.
    kChanged
};

// Judges the lock file at the path and removes it when it is stale. Contenders judge one at a time, each holding
// the judged file's flock, and each looks again under it that the file is still the one at the path: so only one
// of them removes it, and none removes a fresh lock made by another meanwhile. Holders never flock their own file.
Judgement JudgeAndRemoveStale(std::string const& path)
{
    int const fd = OpenToJudge(path);
    if (fd < 0) {
        return errno == ENOENT ? Judgement::kChanged : Judgement::kKept;
    }
    struct stat judged;
    if (fstat(fd, &judged) != 0 || !S_ISREG(judged.st_mode)) {
        close(fd);
        return Judgement::kKept;
    }
    // A contender judging it now takes it over if it is stale: the lock is another's either way. Where flocks are
    // not kept, the file is still only removed when it is the one judged.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return Judgement::kKept;
    }
    struct stat atPath;
    Judgement judgement = Judgement::kKept;
    std::string text;
    if (lstat(path.c_str(), &atPath) != 0 || !IsSameFile(atPath, judged)) {
        judgement = Judgement::kChanged;
    } else if (ReadFrom(fd, text) && fstat(fd, &judged) == 0 && IsStale(text, judged)) {
        judgement = MoveAsideAndRemove(path, judged) ? Judgement::kRemoved : Judgement::kKept;
    }
    close(fd);
    return judgement;
}

bool WriteAll(int fd, std::string const& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t const count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::string FolderOf(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The lock file made whole before it appears: written unnamed, then linked in place, which fails when the path
// exists. -1 with errno EEXIST when it does; -1 with another errno when this way is not open here.
int CreateWhole(std::string const& path, std::string const& text)
{
    int const fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return -1;
    }
    std::string const self = "/proc/self/fd/" + std::to_string(fd);
    if (!WriteAll(fd, text) || linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        int const error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The lock file made, atomically: it exists or it is ours. -1 with errno EEXIST when the path exists.
int CreateExclusively(std::string const& path, std::string const& text)
{
    int fd = CreateWhole(path, text);
    if (fd >= 0 || errno == EEXIST) {
        return fd;
    }
    // A file system without unnamed files: the file is named first and written then, which a reader meanwhile
    // sees empty (and takes for one being written).
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && !WriteAll(fd, text)) {
        close(fd);
        unlink(path.c_str());
        errno = EIO;
        return -1;
    }
    return fd;
}

// A fresh lock, taking over a stale one in the way; -1 when another holds it or none can be made.
int CreateTakingOverStale(std::string const& path)
{
    std::string const owner = OwnerTextOf(getpid());
    // Each round either makes the lock, finds it kept, or saw another contender change the path.
    for (int round = 0; round < 4; ++round) {
        int const fd = CreateExclusively(path, owner);
        if (fd >= 0 || errno != EEXIST || JudgeAndRemoveStale(path) == Judgement::kKept) {
            return fd;
        }
    }
    return -1;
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
    int const fd = CreateTakingOverStale(path);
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
    Owner owner;
    if (!ReadOwnerText(spec.GetUTF8Path(), text) || !ParseOwner(text, owner)) {
        return false;
    }
    pid = owner.pid;
    host = owner.host;
    return true;
}

std::string PL_LockFile::OwnerText(pid_t pid)
{
    return OwnerTextOf(pid);
}

bool PL_ProcessIsGone(pid_t pid)
{
    // EPERM: it lives, under another user.
    return kill(pid, 0) != 0 && errno == ESRCH;
}
