#pragma once

#include "document/scene/SP_SelectionManager.h"

// The application's scene-planning selection manager. Nothing observes it, so it sends nothing of its own.
class SP_SelectionMgrObservable : public SP_SelectionManager
{
};

// The application's scene-planning selection: the project reconnects it to each scene it makes current, and every
// project's notification proxy tells it of changes right after the global cell iterator.
extern SP_SelectionMgrObservable SP_GlobalSelectionMgrObservable;
