#pragma once

#include "document/scene/SP_SelectionManager.h"
#include "foundation/shared/OB_Observable.h"

#include <cstdint>

// What a change of the scene-planning selection would tell its observers.
struct SP_SelectionMgrObserverData
{
    std::int32_t m_code = 0;
};

class SP_SelectionMgrObserverInterface
{
public:
    virtual ~SP_SelectionMgrObserverInterface() = default;
    virtual void OnUpdateSPSelection(const SP_SelectionMgrObserverData& data) = 0;
};

// The application's scene-planning selection manager, with a list of observers of its own. Nothing registers with
// it or sends through it so far: the selection it keeps lives in the global cell iterator, whose observers hear of
// every change.
class SP_SelectionMgrObservable
    : public SP_SelectionManager,
      public OB_Observable<SP_SelectionMgrObserverInterface, const SP_SelectionMgrObserverData,
                           &SP_SelectionMgrObserverInterface::OnUpdateSPSelection>
{
};

// The application's scene-planning selection: the project reconnects it to each scene it makes current, and every
// project's notification proxy tells it of changes right after the global cell iterator.
extern SP_SelectionMgrObservable SP_GlobalSelectionMgrObservable;
