#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

class PL_FileSpec;

// What the database manager needs of a project: its name, which names the project file, the folder its drawings and
// other files go to, and its body in the project file.
class DB_ProjectRoot : public CPersistentObjBase
{
public:
    ~DB_ProjectRoot() override;

    virtual UT_String Get_AnimationSet_Name() const = 0;
    // The folder under which the files the project's Store writes go. Cannot fail.
    virtual void SetRootDirectory(PL_FileSpec const& folder) = 0;
};
