#pragma once

// Anything a picking pass can report. Callers learn what they got by a dynamic cast.
class GR_PickableObj
{
public:
    GR_PickableObj() = default;
    GR_PickableObj(const GR_PickableObj&) = default;
    GR_PickableObj& operator=(const GR_PickableObj&) = default;
    virtual ~GR_PickableObj();
};
