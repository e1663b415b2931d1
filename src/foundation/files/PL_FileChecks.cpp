/*
 * Answers whether a name is acceptable and whether an item can be deleted, by asking the file
 * system and changing nothing. CanDeleteFile goes through a folder's entries first, then checks
 * for the item itself that the parent folder permits the removal and that nothing locks it. The
 * recursion stops at the first refusal. An answer holds for the moment of the query, so the
 * deletion itself can still fail.
 */
#include "foundation/files/PL_FileChecks.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

bool ValidateName(UT_String const& name)
{
    return name.size() <= PL_FileSpec::s_maxNameLength && name.find_first_of(u"\\/:*?\"<>|") == UT_String::npos &&
           name != u"." && name != u"..";
}

// Gives false itself, so that a check can record the item and answer in one return statement.
bool Refuse(PL_FileSpec const& item, std::set<PL_FileSpec>* refused)
{
    if (refused != nullptr) {
        refused->insert(item);
    }
    return false;
}

// Whether the folder's entries can be read at all; an unreadable folder would
// otherwise look empty.
bool CanList(PL_FileSpec const& folder)
{
    DIR* directory = opendir(folder.GetUTF8Path().c_str());
    if (directory == nullptr) {
        return false;
    }
    closedir(directory);
    return true;
}

} // namespace

bool ValidateQDSName(UT_String const& name)
{
    return ValidateName(name);
}

bool ValidateFileName(UT_String const& name)
{
    return ValidateName(name);
}

bool CanDeleteFile(PL_FileSpec const& item, bool recursive, std::set<PL_FileSpec>* refused)
{
    struct stat info;
    if (!item.IsValid() || lstat(item.GetUTF8Path().c_str(), &info) != 0) {
        return Refuse(item, refused);
    }
    if (S_ISDIR(info.st_mode)) {
        if (!CanList(item)) {
            return Refuse(item, refused);
        }
        if (recursive) {
            for (PL_FileSpec const& entry : item) {
                // The nested call has already recorded the entry it refused; a plain return keeps
                // the folders above it out of the set.
                if (!CanDeleteFile(entry, true, refused)) {
                    return false;
                }
            }
        } else if (item.begin() != item.end()) {
            return Refuse(item, refused);
        }
    }
    PL_FileSpec const parent = GetParent(item);
    // GetParent gives an empty spec for an item directly under "/", and IsFolder is false for
    // that, so such an item is refused here.
    if (!parent.IsFolder() || !ParentHasDeletePermission(parent, item) || FileIsLocked(item)) {
        return Refuse(item, refused);
    }
    return true;
}

PL_FileSpec GetParent(PL_FileSpec const& item)
{
    PL_FileSpec parent = item;
    if (parent.Up() != 0) {
        return PL_FileSpec();
    }
    return parent;
}

bool ParentHasDeletePermission(PL_FileSpec const& folder, PL_FileSpec const& item)
{
    uid_t const user = geteuid();
    if (user == 0) {
        return true;
    }
    struct stat folderInfo;
    if (stat(folder.GetUTF8Path().c_str(), &folderInfo) != 0) {
        return false;
    }
    bool const ownsFolder = folderInfo.st_uid == user;
    if (!ownsFolder && folderInfo.st_gid != getegid() && !UserInGroup(folderInfo.st_gid) &&
        (folderInfo.st_mode & S_IWOTH) == 0) {
        return false;
    }
    if ((folderInfo.st_mode & S_ISVTX) != 0 && !ownsFolder) {
        struct stat itemInfo;
        // lstat gives the owner of a link itself, not of its target.
        if (lstat(item.GetUTF8Path().c_str(), &itemInfo) != 0 || itemInfo.st_uid != user) {
            return false;
        }
    }
    return true;
}

bool UserInGroup(gid_t group)
{
    // Asked with size 0, getgroups only counts. POSIX leaves open whether the list holds the
    // effective group, so the caller compares that one separately.
    int const count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    int const filled = getgroups(count, groups.data());
    if (filled <= 0) {
        return false;
    }
    groups.resize(static_cast<std::size_t>(filled));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

bool FileIsLocked(PL_FileSpec const& item)
{
    std::string const path = item.GetUTF8Path();
    struct stat info;
    if (!item.IsValid() || lstat(path.c_str(), &info) != 0) {
        return true;
    }
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        // O_NOFOLLOW makes the open fail when a link has taken the item's place since lstat. A
        // failed open, as on a file the user may not read, is not a lock: the test of the file
        // system below still decides.
        int const fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            int flags = 0;
            // File systems without these flags answer with an error: not locked.
            bool const marked =
                ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
            close(fd);
            if (marked) {
                return true;
            }
        }
    }
    // The file system of a link is the one of the folder holding it.
    std::string const onVolume = S_ISLNK(info.st_mode) ? GetParent(item).GetUTF8Path() : path;
    struct statvfs volume;
    // The path is empty for a link directly under "/", which GetParent cannot answer for; it
    // counts as locked.
    if (onVolume.empty() || statvfs(onVolume.c_str(), &volume) != 0) {
        return true;
    }
    return (volume.f_flag & ST_RDONLY) != 0;
}
