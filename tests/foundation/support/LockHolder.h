#pragma once

#include "foundation/files/PL_FileSpec.h"
#include "foundation/files/PL_LockFile.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another live process of this computer holding a lock file as another running copy of the program does: a copy of
// this test program, whose lock file names it as a lock it took names it, and stays when the process ends (as a
// crashed copy leaves it). The file appears whole (written aside and moved in) before the constructor returns.
class LockHolder
{
public:
    explicit LockHolder(PL_FileSpec const& lockFile)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // The copy only waits, for this process to end it (or to end itself, which closes the pipe).
            close(ends[1]);
            char byte = 0;
            while (read(ends[0], &byte, 1) < 0) {
            }
            _exit(0);
        }
        close(ends[0]);
        m_pipe = ends[1];
        if (m_pid < 0)
            return;
        std::string const path = lockFile.GetUTF8Path();
        std::string const part = path + ".part";
        std::FILE* file = std::fopen(part.c_str(), "w");
        if (file == nullptr)
            return;
        std::string const owner = PL_LockFile::OwnerText(m_pid);
        bool const written = std::fwrite(owner.data(), 1, owner.size(), file) == owner.size();
        m_holds = std::fclose(file) == 0 && written && std::rename(part.c_str(), path.c_str()) == 0;
    }
    ~LockHolder()
    {
        End();
        if (m_pipe >= 0)
            close(m_pipe);
    }
    LockHolder(LockHolder const&) = delete;
    LockHolder& operator=(LockHolder const&) = delete;

    // Whether the process runs and its lock file is in place.
    bool Holds() const { return m_holds && m_pid > 0; }
    pid_t ProcessId() const { return m_pid; }
    // The process ends at once, leaving its lock file.
    void End()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = -1;
    int m_pipe = -1;
    bool m_holds = false;
};
