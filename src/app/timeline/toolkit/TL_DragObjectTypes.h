#pragma once

// The base of the lists of payload types a timeline window accepts.
class TL_DragObjectTypes
{
public:
    TL_DragObjectTypes() = default;
    TL_DragObjectTypes(const TL_DragObjectTypes&) = default;
    TL_DragObjectTypes& operator=(const TL_DragObjectTypes&) = default;
    virtual ~TL_DragObjectTypes() = default;
};
