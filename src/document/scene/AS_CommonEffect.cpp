/*
 * Writes and reads an effect record as the shared level block followed by the duration and the
 * effect object, for files and drags alike, and answers false to queries when no effect is held.
 */
#include "document/scene/AS_CommonEffect.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/scene/FX_Base.h"
#include "foundation/persist/CPersistentStore.h"

AS_CommonEffect::AS_CommonEffect() = default;

AS_CommonEffect::AS_CommonEffect(const UT_String& name, const AS_CommonLevelId& id, FX_Base* effect)
    : AS_CommonLevel(name), m_effect(effect)
{
    SetId(id);
}

AS_CommonEffect::~AS_CommonEffect() = default;

void AS_CommonEffect::Load(CPersistentStore& store)
{
    AS_CommonLevel::Load(store);
    PropertyLoad(store);
}

void AS_CommonEffect::Store(CPersistentStore& store) const
{
    AS_CommonLevel::Store(store);
    PropertyStore(store);
}

void AS_CommonEffect::PropertyLoad(CPersistentStore& store)
{
    store >> m_effectDuration;
    // The old effect goes before the read, so a null or wrongly typed object leaves none behind
    // rather than the previous one.
    m_effect.reset();
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    if (auto* effect = dynamic_cast<FX_Base*>(object.get())) {
        // Ownership passes to m_effect only once the cast has succeeded; otherwise object deletes
        // what was read.
        object.release();
        m_effect.reset(effect);
    }
}

void AS_CommonEffect::PropertyStore(CPersistentStore& store) const
{
    store << m_effectDuration;
    store.StoreObject(m_effect.get());
}

void AS_CommonEffect::SetEffectDuration(int duration)
{
    if (m_effectDuration != duration)
        m_effectDuration = duration;
}

bool AS_CommonEffect::IsEffectDynamic() const
{
    return m_effect && m_effect->IsEffectDynamic();
}

bool AS_CommonEffect::IsKeyFrame(int frame) const
{
    return m_effect && m_effect->IsKeyFrame(frame);
}

void AS_CommonEffect::CreateLevelProperties(DD_DragDataStore* data) const
{
    CPersistentStore& store = data->GetStore();
    StoreLevelProperties(store);
    PropertyStore(store);
}

void AS_CommonEffect::DropLevelProperties(DD_DragDataStore* data)
{
    CPersistentStore& store = data->GetStore();
    // The discarded name, clone number and id must be read first, since they precede the duration
    // in the drag data.
    LoadLevelProperties(store);
    PropertyLoad(store);
}
