#include "foundation/files/PL_TempFolder.h"
#include "foundation/files/PL_LockFile.h"

#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The process id a folder name stands for, or 0 when it isn't one.
pid_t ProcessIdOfName(UT_String const& name)
{
    if (name.empty() || name.size() > 9) {
        return 0;
    }
    pid_t pid = 0;
    for (char16_t unit : name) {
        if (unit < u'0' || unit > u'9') {
            return 0;
        }
        pid = pid * 10 + (unit - u'0');
    }
    return pid;
}

bool TempItemExists(PL_FileSpec const& spec)
{
    struct stat info;
    return lstat(spec.GetUTF8Path().c_str(), &info) == 0;
}

} // namespace

PL_TempFolder::PL_TempFolder(pid_t owner, PL_FileSpec parent) : m_owner(owner), m_parent(std::move(parent)) {}

PL_TempFolder& PL_TempFolder::ForThisProcess()
{
    static PL_TempFolder folder(getpid());
    return folder;
}

int PL_TempFolder::NextFile(PL_FileSpec& file)
{
    file.IFileSpec();
    int const error = SetUp();
    if (error != 0) {
        return error;
    }
    PL_FileSpec candidate;
    do {
        ++m_counter;
        candidate = m_folder;
        int const added = candidate.Add(UT_String(("tmpfs_" + std::to_string(m_counter) + ".tmp").c_str()));
        if (added != 0) {
            return added;
        }
    } while (TempItemExists(candidate));
    file = candidate;
    return 0;
}

int PL_TempFolder::SetUp()
{
    if (m_folder.IsValid()) {
        // Made once, it may have been removed since (a cleaner, the home going): it is made again.
        if (m_made && m_folder.IsFolder()) {
            return 0;
        }
        // Found before but not made then, or gone: try again, and report again.
        int const error = m_folder.CreateFolder();
        m_made = error == 0;
        return error;
    }
    PL_FileSpec root = m_parent;
    if (!root.IsValid()) {
        QString const location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (root.IFileSpec(UT_String(location)) != 0 || !root.IsValid()) {
            return -1;
        }
    }
    if (int const error = root.CreateFolder(); error != 0) {
        return error;
    }
    if (int const error = root.Add(UT_String(s_folderName)); error != 0) {
        return error;
    }
    if (int const error = root.CreateFolder(); error != 0) {
        return error;
    }
    RemoveLeftovers(root);

    PL_FileSpec own = root;
    if (int const error = own.Add(UT_String(std::to_string(m_owner).c_str())); error != 0) {
        return error;
    }
    m_folder = own;
    int const error = m_folder.CreateFolder();
    m_made = error == 0;
    return error;
}

void PL_TempFolder::RemoveLeftovers(PL_FileSpec const& root) const
{
    std::vector<PL_FileSpec> leftovers;
    for (PL_FileSpec const& entry : root) {
        pid_t const pid = ProcessIdOfName(entry.GetName());
        // Our own id on a leftover folder means an earlier process had it.
        if (pid == 0 || pid == m_owner || PL_ProcessIsGone(pid)) {
            leftovers.push_back(entry);
        }
    }
    for (PL_FileSpec const& leftover : leftovers) {
        leftover.Delete();
    }
}
