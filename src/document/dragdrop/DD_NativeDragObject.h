#pragma once

class CPersistentObjBase;

// The window-system side of a payload that came from another window: it decodes the payload's data object from the
// native drag data when somebody first asks for it.
class DD_NativeDragObject
{
public:
    virtual ~DD_NativeDragObject() = default;

    // A new data object decoded from the native data, owned by the caller; null when there is none.
    virtual CPersistentObjBase* ConvertNativeData() = 0;
};
