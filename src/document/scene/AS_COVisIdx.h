#pragma once

#include <cstdint>
#include <vector>

// A level given as a visible index: a position in one of the visibility groups of a scene's composition order.
// Groups 0 (the scene) and 1 (every level) index the entries directly; group 2 (the exposure sheet) indexes the
// entries that have a column there.
class AS_COVisIdx
{
public:
    enum eVisGroup : std::int32_t
    {
        kSceneGroup = 0,
        kAllLevelsGroup = 1,
        kExposureGroup = 2,
    };

    AS_COVisIdx() = default;
    AS_COVisIdx(eVisGroup group, int index) : m_group(group), m_index(index) {}

    eVisGroup GetGroup() const { return m_group; }
    int GetIndex() const { return m_index; }
    void SetGroup(eVisGroup group) { m_group = group; }
    void SetIndex(int index) { m_index = index; }

    friend bool operator==(const AS_COVisIdx&, const AS_COVisIdx&) = default;

private:
    eVisGroup m_group = kAllLevelsGroup;
    std::int32_t m_index = 0;
};

using AS_COVisIdxCol = std::vector<AS_COVisIdx>;
