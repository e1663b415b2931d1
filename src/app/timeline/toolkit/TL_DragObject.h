#pragma once

// The base of the payloads that timeline windows drag and receive.
class TL_DragObject
{
public:
    TL_DragObject() = default;
    TL_DragObject(const TL_DragObject&) = delete;
    TL_DragObject& operator=(const TL_DragObject&) = delete;
    virtual ~TL_DragObject() = default;
};
