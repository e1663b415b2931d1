#pragma once

#include "foundation/shared/OB_Observable.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/GR_PenStyleObserverInterface.h"

// The current pen style with the observers told of its changes. Whoever changes it writes the new values into
// GetPenStyle(), then calls UpdateAllObserver; observers read the pen from here.
class GR_PenStyleObservable : public OB_Observable<GR_PenStyleObserverInterface, const OB_PenStyleUpdateData,
                                                   &GR_PenStyleObserverInterface::OnUpdatePenstyleEditor>
{
public:
    CPenStyle& GetPenStyle() { return m_penStyle; }
    const CPenStyle& GetPenStyle() const { return m_penStyle; }

private:
    CPenStyle m_penStyle;
};

// The one current pen style of the process, made on first use and kept until exit.
GR_PenStyleObservable& GR_GlobalPenStyleObservable();
