#pragma once

#include "document/scene/AS_CommonLevel.h"

class DD_DragDataStore;

// The shared data of a parameter-group level: the name and id every level has, nothing more.
class AS_CommonParamGroupLevel : public AS_CommonLevel
{
public:
    AS_CommonParamGroupLevel() = default;
    explicit AS_CommonParamGroupLevel(const UT_String& name) : AS_CommonLevel(name) {}

    void PropertyLoad(CPersistentStore&) {}
    void PropertyStore(CPersistentStore&) const {}
    void CreateLevelProperties(DD_DragDataStore* data) const;
    void DropLevelProperties(DD_DragDataStore* data);
};
