/*
 * Keeps a work queue of cells next to a map of flags, and moves cells between waiting, queued and
 * done. A caller reads the front with GetCurrent and then has to report it through RemoveCurrent
 * or SkipCurrent, since reading does not take it out. Queue and map can disagree on purpose: a
 * cell may be queued without being tracked.
 */
#include "app/dopesheet/DS_RefreshThumbSys.h"

#include "document/scene/AS_CompositionOrder.h"

#include <algorithm>

namespace DS_RefreshThumbSysCells {

ColRow CellOf(const DopeSheetLevelId& level, long frame)
{
    return ColRow{static_cast<int32_t>(frame), level};
}

} // namespace DS_RefreshThumbSysCells

void DS_RefreshThumbSys::UpdateCurrent(const DopeSheetLevelId& level, long frame, bool skipIfDone, bool atFront)
{
    const ColRow cell = DS_RefreshThumbSysCells::CellOf(level, frame);
    const auto tracked = m_cellStates.find(cell);
    if (tracked == m_cellStates.end()) {
        if (!skipIfDone)
            m_queue.push_back(cell);
        return;
    }
    if (tracked->second && skipIfDone)
        return;
    // Without skipIfDone a cell that is already queued is added again, so the queue can hold
    // duplicates.
    if (atFront)
        m_queue.push_front(cell);
    else
        m_queue.push_back(cell);
    tracked->second = true;
}

void DS_RefreshThumbSys::RemoveCurrent(const DopeSheetLevelId& level, long frame)
{
    const ColRow cell = DS_RefreshThumbSysCells::CellOf(level, frame);
    // The assignment also starts tracking a cell not seen before, and remove() below takes out all
    // its duplicates.
    m_cellStates[cell] = true;
    m_queue.remove(cell);
}

void DS_RefreshThumbSys::UpdateGlobal(const DopeSheetLevelId& level, long frame, bool value)
{
    m_cellStates[DS_RefreshThumbSysCells::CellOf(level, frame)] = value;
}

void DS_RefreshThumbSys::ResetCurrent()
{
    for (const ColRow& cell : m_queue)
        m_cellStates[cell] = false;
    m_queue.clear();
}

void DS_RefreshThumbSys::SkipCurrent(const ColRow& cell)
{
    const auto queued = std::find(m_queue.begin(), m_queue.end(), cell);
    if (queued == m_queue.end())
        return;
    m_queue.erase(queued);
    m_cellStates[cell] = false;
}

void DS_RefreshThumbSys::DeleteColumn(const DopeSheetLevelId& level)
{
    for (auto cell = m_queue.begin(); cell != m_queue.end();) {
        if (cell->m_levelId != level) {
            ++cell;
            continue;
        }
        // The flag is written before the erase, which invalidates the iterator.
        m_cellStates[*cell] = true;
        cell = m_queue.erase(cell);
    }
}

void DS_RefreshThumbSys::MakeAllunSynchCurrent()
{
    for (auto& [cell, done] : m_cellStates) {
        if (done)
            continue;
        m_queue.push_back(cell);
        // Setting the flag keeps a second call from queueing the same cell again.
        done = true;
    }
}

bool DS_RefreshThumbSys::GetCurrent(ColRow* cell) const
{
    if (cell == nullptr || m_queue.empty())
        return false;
    *cell = m_queue.front();
    return true;
}

int DS_RefreshThumbSys::GetIdxFromRow(const ColRow& cell, AS_CompositionOrder* order)
{
    return order != nullptr ? order->GetIdxFromLevelId(cell.m_levelId) : -1;
}

void DS_RefreshThumbSys::ClearAll()
{
    m_cellStates.clear();
    m_queue.clear();
}

bool IsInRange(int col, long frame, int top, int left, int bottom, int right)
{
    // Columns are compared with left and right, frames with top and bottom.
    return left <= col && col <= right && top <= frame && frame <= bottom;
}
