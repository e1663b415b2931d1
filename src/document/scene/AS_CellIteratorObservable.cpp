#include "document/scene/AS_CellIteratorObservable.h"

// Built before the entry point with the default iterator values and no observer, so its construction depends on no
// other static object.
AS_CellIteratorObservable AS_GlobalCellIteratorObservable;
