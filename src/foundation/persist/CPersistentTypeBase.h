#pragma once

class CPersistentObjBase;

// The factory of one persistent class, entered in CTypeInfoRepository under the class's type id.
class CPersistentTypeBase
{
public:
    virtual ~CPersistentTypeBase() = default;
    // A new default-constructed object of the class; the caller owns it.
    virtual CPersistentObjBase* CreateObject() const = 0;
};
