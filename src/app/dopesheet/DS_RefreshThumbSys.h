#pragma once

#include "app/dopesheet/ColRow.h"

#include <list>
#include <map>

class AS_CompositionOrder;

// The cells whose pictures still need bringing up to date, front first, and what is known of every cell seen so far:
// its flag is true while the cell is queued or once its picture was refreshed, false while it waits unqueued. The
// dope sheet drains the queue a cell at a time from a timer, nearest to the user's attention first.
class DS_RefreshThumbSys
{
public:
    // Queues the cell at the front or the back. A tracked cell already done is left alone when skipIfDone is set;
    // an untracked cell is queued only without skipIfDone, and then stays untracked.
    void UpdateCurrent(const DopeSheetLevelId& level, long frame, bool skipIfDone, bool atFront);
    // The cell's picture was refreshed: it is done and leaves the queue wherever it stands.
    void RemoveCurrent(const DopeSheetLevelId& level, long frame);
    void UpdateGlobal(const DopeSheetLevelId& level, long frame, bool value);
    // Every queued cell waits again unqueued; the queue is emptied.
    void ResetCurrent();
    // Takes the cell's first queued occurrence out and marks it waiting; nothing when it is not queued.
    void SkipCurrent(const ColRow& cell);
    // Takes every queued cell of the level out, marking each done.
    void DeleteColumn(const DopeSheetLevelId& level);
    // Queues at the back, in cell order, every tracked cell that waits, marking it done.
    void MakeAllunSynchCurrent();
    // Copies the front of the queue without taking it out; false when there is none or no place to copy it to.
    bool GetCurrent(ColRow* cell) const;
    // The cell's level's index in the composition order, -1 when the level is not there.
    static int GetIdxFromRow(const ColRow& cell, AS_CompositionOrder* order);
    void ClearAll();

    const std::map<ColRow, bool>& GetCellStates() const { return m_cellStates; }
    const std::list<ColRow>& GetQueue() const { return m_queue; }

private:
    std::map<ColRow, bool> m_cellStates;
    std::list<ColRow> m_queue;
};

// Whether the cell (col, frame) lies in the visible range top, left, bottom, right, edges included.
bool IsInRange(int col, long frame, int top, int left, int bottom, int right);
