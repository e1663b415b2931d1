#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

// One cell of a drawing level: the drawing it exposes (-1 for none) and a free note. The empty cell has neither.
struct CDopeSheetCellObj
{
    UT_String m_annotation;
    DopeSheetDrawingId m_drawingId = -1;

    bool IsEmpty() const { return m_drawingId == -1; }
    friend bool operator==(const CDopeSheetCellObj&, const CDopeSheetCellObj&) = default;
};
