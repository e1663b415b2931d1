#include "document/scene/SP_SelectionMgrObservable.h"

// Built before the entry point with null pointers only, so its construction depends on no other static object.
SP_SelectionMgrObservable SP_GlobalSelectionMgrObservable;
