/*
 * Swaps the environment variables that lead to settings and data for a temporary folder, and puts
 * them back at the end. The constructor saves and clears them before it sets HOME and the
 * machine-wide config folder; the destructor replays the saved list. The temporary folder is a
 * member, so it goes only after the destructor's body has restored the old values.
 */
#include "foundation/support/ScratchHome.h"

#include <QDir>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

char const* const kVariables[] = {"HOME", "XDG_CONFIG_DIRS", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"};

} // namespace

ScratchHome::ScratchHome()
{
    // Open to every user: some tests check what another user may do.
    chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    for (char const* name : kVariables) {
        // wasSet keeps a variable that was set but empty apart from one that was not set.
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv(name);
    }
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    QDir(m_dir.path()).mkpath("etc-xdg");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + "/etc-xdg"));
}

ScratchHome::~ScratchHome()
{
    for (SavedVariable const& saved : m_saved) {
        if (saved.wasSet) {
            qputenv(saved.name, saved.value);
        } else {
            qunsetenv(saved.name);
        }
    }
}

void ScratchHome::GiveTheProcessItsOwn()
{
    // Done before the home is swapped: homePath follows HOME and would give the scratch folder
    // afterwards.
    if (!qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
        qputenv("XDG_CACHE_HOME", QFile::encodeName(QDir::homePath() + "/.cache"));
    static ScratchHome const processHome;
}

PL_FileSpec ScratchHome::Root() const
{
    return PL_FileSpec(UT_String(m_dir.path()));
}

PL_FileSpec ScratchHome::At(std::string const& relative) const
{
    return PL_FileSpec(UT_String(m_dir.path()) + u'/' + UT_String(relative.c_str()));
}

PL_FileSpec ScratchHome::MakeFolder(std::string const& relative) const
{
    PL_FileSpec folder = At(relative);
    folder.CreateFolder();
    return folder;
}

PL_FileSpec ScratchHome::MakeFile(std::string const& relative, std::string const& contents) const
{
    PL_FileSpec file = At(relative);
    PL_FileSpec folder = file;
    folder.Up();
    folder.CreateFolder();
    std::ofstream(file.GetUTF8Path(), std::ios::binary) << contents;
    return file;
}

std::string ScratchHome::ReadFile(PL_FileSpec const& file)
{
    std::ifstream in(file.GetUTF8Path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
