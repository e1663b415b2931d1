#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/persist/CPersistentObjBase.h"

#include <vector>

class AS_DopeSheetLevelObj;
class CDopeSheetObj;

// The order in which a scene's levels are composed. So far a flat list of level ids with each level's scene-visible
// flag, and the cached frame range of the scene; the ranking under pegs and the visibility groups come with the
// composition order proper, which replaces this class and its stored form.
//
// Stored as the entry count (u32), then per entry the level id (i32) and the scene-visible flag (bool).
class AS_CompositionOrder : public CPersistentObjBase
{
public:
    AS_CompositionOrder(const AS_CompositionOrder&) = delete;
    AS_CompositionOrder& operator=(const AS_CompositionOrder&) = delete;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_CompositionOrder() override;

    // The scene whose levels the entries name; not owned.
    void SetDopeSheet(CDopeSheetObj* scene) { m_dopeSheet = scene; }
    CDopeSheetObj* GetDopeSheet() const { return m_dopeSheet; }

    // Appends an entry for the level unless it has one; the new entry is visible in the scene when asked.
    void AddLevel(DopeSheetLevelId id, bool sceneVisible);
    // Removes the level's entry; false when it has none.
    bool DeleteLevel(DopeSheetLevelId id);
    std::size_t GetNumberOfEntries() const { return m_entries.size(); }
    DopeSheetLevelId GetLevelId(std::size_t index) const { return m_entries.at(index).id; }
    // The level of the entry, found in the scene; null without a scene.
    AS_DopeSheetLevelObj* GetLevelPtr(std::size_t index) const;
    bool IsInOrder(DopeSheetLevelId id) const;
    void SetSceneVisible(DopeSheetLevelId id, bool visible);
    bool IsSceneVisible(DopeSheetLevelId id) const;

    // The frames of the scene, first and last: from 0 to the largest last drawable frame of its levels (0 when
    // none draws anything). Computed when asked after an invalidation.
    void GetFrameRange(int& first, int& last);
    void InvalidateFrameRange() { m_frameRangeValid = false; }
    bool IsFrameRangeValid() const { return m_frameRangeValid; }

protected:
    AS_CompositionOrder();

private:
    struct Entry
    {
        DopeSheetLevelId id;
        bool sceneVisible;
    };

    const Entry* FindEntry(DopeSheetLevelId id) const;

    std::vector<Entry> m_entries;
    CDopeSheetObj* m_dopeSheet = nullptr;
    bool m_frameRangeValid = false;
    int m_lastFrame = 0;
};
