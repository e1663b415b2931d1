// The stored form of a vector drawing.

#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

// Drawings are not yet written to or read from data files and memory stores. Refusing loudly keeps a caller from
// taking an empty record for a saved drawing.
void GR_VectorDrawingObj::Load(CPersistentStore& /*store*/)
{
    throw DB_Exception("vector drawings cannot be read yet");
}

void GR_VectorDrawingObj::Store(CPersistentStore& /*store*/) const
{
    throw DB_Exception("vector drawings cannot be written yet");
}
