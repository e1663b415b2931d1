#pragma once

#include "document/scene/AS_ClonableLevel.h"

#include <cstdint>

class AS_CommonEffect;
class FX_Base;

// The level that holds one effect and places it in time: it starts at a scene frame, lasts the effect's duration or
// a longer range, and maps scene frames onto the effect's own frames, cycling them. The levels the effect acts on
// are those placed under it in the composition order; the level itself draws nothing.
//
// Stored as a clonable level (with its AS_CommonEffect), then the start frame (i32) and the range (i32).
class AS_EffectLevel : public AS_ClonableLevel
{
public:
    // For the type registry; Load fills it.
    AS_EffectLevel();
    AS_EffectLevel(DopeSheetLevelId id, AS_CommonEffect* common);
    // Shares the other level's data and range, starting at frame 0.
    AS_EffectLevel(AS_EffectLevel* other, DopeSheetLevelId id);
    ~AS_EffectLevel() override;

    // A new level over new shared data that takes ownership of the effect. Owned by the caller.
    static AS_EffectLevel* BuildLevel(const UT_String& name, const DopeSheetLevelId& id, FX_Base* effect);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    UT_String GetLevelName() const override;
    // The effect's name and the level's decorated name.
    UT_String GetDecoratedLevelName() const override;
    void ClearModifiedFlag(bool) override {}
    int Range() const override;
    int FirstFrame() const override { return m_startFrame; }
    int LastFrame() const override;
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    DD_DragDataStore* CreateLevelProperties() override;
    bool DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool flag) override;
    CPersistentObjBase* CreateSequence(long first, long count, DB_RegisterObjList& objects,
                                       const DD_DragMode& mode) override;
    void Draw(CGraphicOps&, int) override {}
    void StoreWithoutCommon(CPersistentStore& store) override;
    void LoadWithoutCommon(CPersistentStore& store) override;
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool copyData) override;
    bool IsClonable() const override;
    virtual void CreateDragProperties(DD_DragDataStore* store);

    AS_CommonEffect* GetCommon() const;
    FX_Base* GetEffect() const;
    int GetStartFrame() const { return m_startFrame; }
    void SetStartFrame(int frame) { m_startFrame = frame; }
    // The effect duration when the effect changes over frames, else 0.
    int GetFunctionDuration() const;
    void SetFunctionDuration(int duration);
    // A range longer than the function duration is kept, one equal to it clears the range, a shorter one is
    // refused.
    void SetRange(int range);
    bool IsEffectDynamic() const;
    // A scene frame, answered in effect frames without cycling.
    bool IsKeyFrame(int frame) const;
    bool IsComposite() const;
    bool HasParameters() const;
    // The smaller of n and the last frame of the level's span.
    int GetControlledFrameNumber(int n) const;
    // The effect frame a scene frame shows: counted from the start, held at the level's last frame, and cycled
    // through the effect duration. Negative before the start.
    int GetEffectiveFrameNumber(const int& frame) const;

    void PropertyCopy(AS_EffectLevel* other);
    void PropertyLoad(CPersistentStore& store);
    void PropertyStore(CPersistentStore& store) const;

private:
    std::int32_t m_startFrame = 0;
    std::int32_t m_range = 0;
};
