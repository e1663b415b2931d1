#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <set>
#include <sys/types.h>

// Checks on names and on deletions. They answer by their result and never throw.

// Whether a text may name a file, level, scene or template: at most 255
// units, none of \ / : * ? " < > |, and not "." or ".." (which name folders
// that already exist). An empty name passes.
bool ValidateQDSName(UT_String const& name);
bool ValidateFileName(UT_String const& name);

// Whether the current user may delete the item, and with `recursive` a
// folder's contents too (a folder with entries is refused without it). Every
// failing query counts as a refusal. The item refused (the first entry that
// failed, not the folders above it) goes into `refused` when one is given.
// Symbolic links are judged as items of their own, never followed.
bool CanDeleteFile(PL_FileSpec const& item, bool recursive, std::set<PL_FileSpec>* refused = nullptr);

// The folder holding the item; empty for an item directly under "/".
PL_FileSpec GetParent(PL_FileSpec const& item);

// POSIX rules on the effective user: the superuser may; otherwise the user
// must own the folder, be in its group, or others may write it; in a sticky
// folder the user must own the folder or the item. The write bits of owner and
// group are left to the deletion itself.
bool ParentHasDeletePermission(PL_FileSpec const& folder, PL_FileSpec const& item);

// Whether the group is among the process's supplementary groups.
bool UserInGroup(gid_t group);

// Whether the item can't be changed: it is missing, marked immutable or
// append-only, or lies on a read-only file system (or that can't be found out).
bool FileIsLocked(PL_FileSpec const& item);
