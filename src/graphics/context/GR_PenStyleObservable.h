#pragma once

#include "foundation/shared/OB_Observable.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/GR_PenStyleObserverInterface.h"
#include "graphics/context/OB_PenStyleUpdateData.h"

// The current pen style with the observers told of its changes. Whoever changes it writes the new values into
// GetPenStyle(), then calls UpdateAllObserver; observers read the pen from here.
class GR_PenStyleObservable : public OB_Observable<GR_PenStyleObserverInterface, const OB_PenStyleUpdateData,
                                                   &GR_PenStyleObserverInterface::OnUpdatePenstyleEditor>
{
public:
    CPenStyle& GetPenStyle() { return m_penStyle; }
    const CPenStyle& GetPenStyle() const { return m_penStyle; }

    // The notice a pen editor sends after changing the pen: of this kind, for a selection to take the pen too.
    void NotifyPenChanged(int32_t updateType, OB_PenStyleUpdateData::Status status = OB_PenStyleUpdateData::Complete)
    {
        OB_PenStyleUpdateData data;
        data.m_updateType = updateType;
        data.m_applyToSelection = 1;
        data.m_status = status;
        data.m_penListMode = 1;
        UpdateAllObserver(nullptr, data);
    }

private:
    CPenStyle m_penStyle;
};

// The one current pen style of the process, made on first use and kept until exit.
GR_PenStyleObservable& GR_GlobalPenStyleObservable();
