#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <sys/types.h>

// The folder of this run's temporary files and their names, "tmpfs_1.tmp",
// "tmpfs_2.tmp" and so on.
//
// Every running copy of the application has a folder of its own, named by its
// process id, inside "QuenDalaStudioTempDir" of the user's application-support
// folder: a second copy never touches the first one's files. When the folder is
// first needed in a run, folders left by processes that are gone are removed
// (and anything else lying there loose), and this run's folder is made empty.
class PL_TempFolder
{
public:
    static constexpr char const* s_folderName = "QuenDalaStudioTempDir";

    // `owner` names the folder; an empty `parent` means the user's
    // application-support folder, found when first needed.
    explicit PL_TempFolder(pid_t owner, PL_FileSpec parent = PL_FileSpec());

    PL_TempFolder(PL_TempFolder const&) = delete;
    PL_TempFolder& operator=(PL_TempFolder const&) = delete;

    // The temporary folder of this process.
    static PL_TempFolder& ForThisProcess();

    // A fresh name in the folder: the counter goes up until no item has the
    // name. The file itself is not made. Returns 0, or the error of setting up
    // the folder (asked again on the next request).
    int NextFile(PL_FileSpec& file);

    // The folder, once set up; empty before.
    PL_FileSpec const& GetFolder() const { return m_folder; }

private:
    int SetUp();
    void RemoveLeftovers(PL_FileSpec const& root) const;

    pid_t m_owner;
    PL_FileSpec m_parent;
    PL_FileSpec m_folder;
    bool m_made = false;
    int m_counter = 0;
};
