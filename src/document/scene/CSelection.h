#pragma once

#include "document/scene/AS_COVisIdx.h"

class CPersistentStore;

// A cell position: a frame and a level given as a visible index. Two positions are equal when frame and index are;
// the group is not compared.
//
// Stored (also in undo snapshots) as the frame (i32), the level index (i32) and the level group (i32).
class CSelection
{
public:
    CSelection() = default;
    CSelection(int frame, AS_COVisIdx level) : m_frame(frame), m_level(level) {}

    int GetFrame() const { return m_frame; }
    void SetFrame(int frame) { m_frame = frame; }
    AS_COVisIdx GetLevel() const { return m_level; }
    void SetLevel(AS_COVisIdx level) { m_level = level; }

    friend bool operator==(const CSelection& a, const CSelection& b)
    {
        return a.m_frame == b.m_frame && a.m_level.GetIndex() == b.m_level.GetIndex();
    }

private:
    int m_frame = 0;
    AS_COVisIdx m_level;
};

CPersistentStore& operator<<(CPersistentStore& store, const CSelection& position);
CPersistentStore& operator>>(CPersistentStore& store, CSelection& position);
