/*
 * Forks a child that gives up root for the user nobody, runs the check there and hands its result
 * back as the exit status.
 */
#include "foundation/support/RunAsOtherUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

passwd const* Nobody()
{
    return getpwnam("nobody");
}

} // namespace

bool CanSwitchToNobody()
{
    return geteuid() == 0 && Nobody() != nullptr;
}

uid_t NobodyUid()
{
    return Nobody()->pw_uid;
}

gid_t NobodyGid()
{
    return Nobody()->pw_gid;
}

int RunAsNobody(std::function<int()> const& check)
{
    uid_t const uid = NobodyUid();
    gid_t const gid = NobodyGid();
    pid_t const child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // Groups first and the user last: once setuid has dropped root, the other two calls would
        // be refused.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            _exit(254);
        }
        _exit(check() & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
