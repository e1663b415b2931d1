#pragma once

#include "document/scene/AS_CommonCellIteratorOb.h"

// The observable cell iterator. Its own observer list comes with the cell iterator proper.
class AS_CellIteratorObservable : public AS_CommonCellIteratorOb
{
};

// The current position and selection of the application; the project re-initialises it on the scene it makes
// current, and every project's notification proxy tells it of changes first.
extern AS_CellIteratorObservable AS_GlobalCellIteratorObservable;
