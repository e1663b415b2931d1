#pragma once

// Items that a project folder from anywhere may hold where a reader expects a file, made on demand at any path, and
// a guard that turns a reader blocking on one of them into a failed run instead of a hung one. Header only: the
// tests of every layer use it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

enum class HostileKind
{
    Fifo,        // a named pipe: opening it for reading waits for a writer
    Folder,      // a folder where a file is expected
    ZeroLink,    // a link to /dev/zero: it never ends
    LinkLoop,    // a link to itself
    DanglingLink // a link to nothing
};

struct HostileCase
{
    char const* name;
    HostileKind kind;
};

inline constexpr HostileCase kHostileCases[] = {{"Fifo", HostileKind::Fifo},
                                                {"Folder", HostileKind::Folder},
                                                {"ZeroLink", HostileKind::ZeroLink},
                                                {"LinkLoop", HostileKind::LinkLoop},
                                                {"DanglingLink", HostileKind::DanglingLink}};

// Makes the item at the path (its folder must exist); false when it cannot be made.
inline bool MakeHostileItem(HostileKind kind, std::string const& path)
{
    switch (kind) {
    case HostileKind::Fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case HostileKind::Folder:
        return mkdir(path.c_str(), 0700) == 0;
    case HostileKind::ZeroLink:
        return symlink("/dev/zero", path.c_str()) == 0;
    case HostileKind::LinkLoop:
        return symlink(path.c_str(), path.c_str()) == 0;
    case HostileKind::DanglingLink:
        return symlink((path + ".missing").c_str(), path.c_str()) == 0;
    }
    return false;
}

// Runs the call; when it has not returned within a few seconds the whole program ends with a failure, since a call
// blocked on a FIFO never comes back to report anything.
template <class Call> void RunPromptly(std::string const& what, Call call)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
            std::fprintf(stderr, "%s did not return: it blocks\n", what.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    call();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_all();
    watchdog.join();
}

inline std::string HostileCaseName(::testing::TestParamInfo<HostileCase> const& info)
{
    return info.param.name;
}
