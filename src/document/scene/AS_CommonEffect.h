#pragma once

#include "document/scene/AS_CommonLevel.h"

#include <cstdint>
#include <memory>

class DD_DragDataStore;
class FX_Base;

// The data an effect level shares with its clones: the effect and the number of frames of its functions.
//
// Stored as the shared level data, the effect duration (i32) and the effect as a typed object.
class AS_CommonEffect : public AS_CommonLevel
{
public:
    static constexpr std::int32_t s_defaultDuration = 20;

    AS_CommonEffect();
    // Takes ownership of the effect.
    AS_CommonEffect(const UT_String& name, const AS_CommonLevelId& id, FX_Base* effect);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_CommonEffect() override;

    FX_Base* GetEffect() const { return m_effect.get(); }
    std::int32_t GetEffectDuration() const { return m_effectDuration; }
    void SetEffectDuration(int duration);
    bool IsEffectDynamic() const;
    bool IsKeyFrame(int frame) const;

    // Effect duration and effect; a stored object that is not an effect leaves the record without one.
    void PropertyLoad(CPersistentStore& store);
    void PropertyStore(CPersistentStore& store) const;
    // The shared part of a drag's level properties; a drop takes the dragged effect in place of its own.
    void CreateLevelProperties(DD_DragDataStore* data) const;
    void DropLevelProperties(DD_DragDataStore* data);

private:
    std::int32_t m_effectDuration = s_defaultDuration;
    std::unique_ptr<FX_Base> m_effect;
};
