#pragma once

#include <functional>
#include <sys/types.h>

// Runs a check in a child process as the user "nobody" and returns what it
// returned (0 to 255), or -1 when the child could not run. Only the superuser
// can do this (CanSwitchToNobody); tests skip otherwise. The check runs after
// fork: it must not use gtest assertions, only return a code.
bool CanSwitchToNobody();
uid_t NobodyUid();
gid_t NobodyGid();
int RunAsNobody(std::function<int()> const& check);
