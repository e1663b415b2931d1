#pragma once

#include <cstdint>

// What changed in the application-wide position and selection: a change code and a second value (-1 from every
// sender so far). Codes: 0 global frame and drawing steps, 1 a selection change in the exposure sheet or a new
// document, 3 a tick of interactive playback, 4 the playback control's steps.
struct AS_CellIteratorObserverData
{
    std::int32_t m_code = 0;
    std::int32_t m_value = -1;
};

class AS_CellIteratorObserverInterface
{
public:
    virtual ~AS_CellIteratorObserverInterface() = default;
    virtual void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) = 0;
};
