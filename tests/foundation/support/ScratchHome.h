#pragma once

#include "foundation/files/PL_FileSpec.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

// A home folder of its own for one test: HOME points into a fresh temporary
// folder (Qt's test mode puts config and data under it), the machine-wide
// config folder too, and everything comes back when the object goes.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();

    // Test programs run side by side (the shards of one suite, other suites): each process takes a home of its own
    // before anything reads a setting, so that what one test stores never reaches another program's tests. Caches
    // (fonts) stay in the user's own cache folder.
    static void GiveTheProcessItsOwn();

    ScratchHome(ScratchHome const&) = delete;
    ScratchHome& operator=(ScratchHome const&) = delete;

    PL_FileSpec Root() const;
    // A path under the root ("a/b.txt"); nothing is made.
    PL_FileSpec At(std::string const& relative) const;
    // Makes a folder (and its parents) under the root.
    PL_FileSpec MakeFolder(std::string const& relative) const;
    // Writes a file (parents made) holding the text.
    PL_FileSpec MakeFile(std::string const& relative, std::string const& contents = "x") const;
    static std::string ReadFile(PL_FileSpec const& file);

private:
    struct SavedVariable
    {
        char const* name;
        bool wasSet;
        QByteArray value;
    };

    QTemporaryDir m_dir;
    std::vector<SavedVariable> m_saved;
};
