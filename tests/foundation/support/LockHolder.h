#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

// Another live process of this computer holding a lock file as a running copy of the program does: the file names
// the process and the host, and stays when the process ends (as a crashed copy leaves it). The file appears whole
// (written aside and moved in), so a test waits for it to exist and never for a time.
class LockHolder
{
public:
    explicit LockHolder(PL_FileSpec const& lockFile) : m_path(lockFile.GetFilePath().ToQString())
    {
        m_process.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("echo $$ > \"$1.part\" && hostname >> \"$1.part\" && mv \"$1.part\" \"$1\" "
                                        "&& exec sleep 600"),
                         QStringLiteral("sh"), m_path});
    }
    ~LockHolder() { End(); }
    LockHolder(LockHolder const&) = delete;
    LockHolder& operator=(LockHolder const&) = delete;

    // Whether the process started and its lock file is in place; it waits as long as the machine needs.
    bool Holds()
    {
        if (!m_process.waitForStarted(-1))
            return false;
        auto const patience = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!QFile::exists(m_path)) {
            // Waiting for the process to end notices an end that no event loop reports (a file it cannot write).
            if (m_process.waitForFinished(5) || m_process.state() == QProcess::NotRunning ||
                std::chrono::steady_clock::now() > patience)
                return false;
        }
        return true;
    }
    qint64 ProcessId() const { return m_process.processId(); }
    // The process ends at once, leaving its lock file.
    void End()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(-1);
    }

private:
    QString m_path;
    QProcess m_process;
};
