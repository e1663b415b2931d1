#pragma once

#include "document/scene/AS_DrawingKey.h"

class GR_DrawingAccess;

// What a selection needs of the vector tool context it lives in: the key of the current drawing, which a stored
// selection carries so that it is only ever restored into the drawing it was taken from, and the editing interface
// bound to that drawing. The vector tool context implements it, so that the tools hand their context on unchanged.
class DT_SelectionContext
{
public:
    DT_SelectionContext() = default;
    DT_SelectionContext(const DT_SelectionContext&) = delete;
    DT_SelectionContext& operator=(const DT_SelectionContext&) = delete;
    virtual ~DT_SelectionContext();

    // The key of the current drawing; every part -1 when there is none.
    virtual AS_DrawingKey GetCurrentDrawingId() const = 0;
    // The editing interface bound to the current drawing first; it holds no drawing when the current cell has no
    // vector drawing.
    virtual GR_DrawingAccess& GetCurrentDrawingAccess() = 0;
};
