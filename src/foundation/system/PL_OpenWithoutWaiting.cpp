#include "foundation/system/PL_OpenWithoutWaiting.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PL_OpenWithoutWaiting(const std::string& path, int flags, bool regularOnly, int& descriptor)
{
    int fd = -1;
    do {
        fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (regularOnly && S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (regularOnly ? !S_ISREG(info.st_mode) : (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
        // A writer may write into a device such as /dev/null, but a FIFO would wait for its reader.
        error = kPL_NotRegularFile;
    } else if (int const status = fcntl(fd, F_GETFL); status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    if (error != 0) {
        close(fd);
        return error;
    }
    descriptor = fd;
    return 0;
}
