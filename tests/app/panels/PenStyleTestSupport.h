#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/CPenStyleList.h"
#include "graphics/context/GR_PenStyleObservable.h"

#include <initializer_list>
#include <vector>

// Hears every change of the current pen while it lives.
class PenStyleRecorder : public GR_PenStyleObserverInterface
{
public:
    PenStyleRecorder() { GR_GlobalPenStyleObservable().AttachObserver(this); }
    ~PenStyleRecorder() override { GR_GlobalPenStyleObservable().DetachObserver(this); }
    PenStyleRecorder(const PenStyleRecorder&) = delete;
    PenStyleRecorder& operator=(const PenStyleRecorder&) = delete;

    void OnUpdatePenstyleEditor(const OB_PenStyleUpdateData& data) override { updates.push_back(data); }

    std::vector<int> Statuses() const
    {
        std::vector<int> statuses;
        for (const OB_PenStyleUpdateData& data : updates) {
            statuses.push_back(data.m_status);
        }
        return statuses;
    }

    std::vector<OB_PenStyleUpdateData> updates;
};

struct PenValues
{
    const char* name;
    unsigned minimum;
    unsigned maximum;
    unsigned smoothing;
};

// Replaces the list's entries by these.
inline void FillPenList(CPenStyleList& list, std::initializer_list<PenValues> pens)
{
    while (list.Size() > 0) {
        list.RemovePen(0);
    }
    for (const PenValues& pen : pens) {
        list.AddStyle(pen.minimum, pen.maximum, pen.smoothing, UT_String(pen.name), list.Size());
    }
}

inline std::vector<UT_String> PenNames(const CPenStyleList& list)
{
    std::vector<UT_String> names;
    for (auto entry = list.Begin(); entry != list.End(); ++entry) {
        names.push_back((*entry)->GetName());
    }
    return names;
}

// The current pen of the process, put back to a default pen for each test.
inline CPenStyle& ResetCurrentPen()
{
    CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    current = CPenStyle();
    return current;
}
