#include "document/scene/AS_CellIteratorObservable.h"

// Built before the entry point with nothing but null pointers and a zero count, so its construction depends on no
// other static object.
AS_CellIteratorObservable AS_GlobalCellIteratorObservable;
