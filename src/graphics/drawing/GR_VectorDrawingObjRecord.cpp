// The stored form of a vector drawing; the record itself is GR_VectorDrawingRecord's.

#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"

void GR_VectorDrawingObj::Load(CPersistentStore& store)
{
    GR_VectorDrawingRecord::Load(*this, store);
}

void GR_VectorDrawingObj::Store(CPersistentStore& store) const
{
    GR_VectorDrawingRecord::Store(*this, store);
}
