/*
 * Places one effect on the scene's timeline. The level keeps just its start frame and range; the
 * effect, its duration and its key frames sit in the shared AS_CommonEffect, which queries reach
 * through GetCommon and answer with a neutral value when it is null. A scene frame is made
 * relative to the start, capped by Range, then cycled through the duration. The two own fields
 * pass through PropertyLoad and PropertyStore for files, for storage without the shared data and
 * for drags alike, so their order must stay the same in both.
 */
#include "document/scene/AS_EffectLevel.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/scene/AS_CommonEffect.h"
#include "document/scene/AS_StartOffsetDrag.h"
#include "document/scene/FX_Base.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cmath>

AS_EffectLevel::AS_EffectLevel() : AS_ClonableLevel(kEffectLevelType, kNoLevelId, nullptr) {}

AS_EffectLevel::AS_EffectLevel(DopeSheetLevelId id, AS_CommonEffect* common)
    : AS_ClonableLevel(kEffectLevelType, id, common)
{
}

AS_EffectLevel::AS_EffectLevel(AS_EffectLevel* other, DopeSheetLevelId id)
    : AS_ClonableLevel(kEffectLevelType, id, other->GetCommon()), m_range(other->m_range)
{
}

AS_EffectLevel::~AS_EffectLevel() = default;

AS_EffectLevel* AS_EffectLevel::BuildLevel(const UT_String& name, const DopeSheetLevelId& id, FX_Base* effect)
{
    // The shared data's id is derived from the id of the level built with it.
    return new AS_EffectLevel(id, new AS_CommonEffect(name, AS_CommonLevelId(id), effect));
}

void AS_EffectLevel::Load(CPersistentStore& store)
{
    // The base must load first, since GetCommon has nothing to answer until the shared data is in
    // place.
    AS_ClonableLevel::Load(store);
    // The effect lives in the shared data: an effect level over another kind's data could not find it.
    if (!GetCommon())
        throw DB_Exception(store.UnexpectedDataMessage());
    PropertyLoad(store);
}

void AS_EffectLevel::Store(CPersistentStore& store) const
{
    AS_ClonableLevel::Store(store);
    PropertyStore(store);
}

void AS_EffectLevel::StoreWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::StoreWithoutCommon(store);
    PropertyStore(store);
}

void AS_EffectLevel::LoadWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::LoadWithoutCommon(store);
    PropertyLoad(store);
}

// The range is taken as stored, without comparing it to the duration; Range evens out a shorter
// one when it is read.
void AS_EffectLevel::PropertyLoad(CPersistentStore& store)
{
    store >> m_startFrame >> m_range;
}

void AS_EffectLevel::PropertyStore(CPersistentStore& store) const
{
    store << m_startFrame << m_range;
}

// Copies the placement alone; the effect and its duration stay those of this level's own shared
// data.
void AS_EffectLevel::PropertyCopy(AS_EffectLevel* other)
{
    m_startFrame = other->m_startFrame;
    m_range = other->m_range;
}

// Narrows the base class's result: null both when there is no shared data and when it belongs to
// another kind of level.
AS_CommonEffect* AS_EffectLevel::GetCommon() const
{
    return dynamic_cast<AS_CommonEffect*>(AS_ClonableLevel::GetCommon());
}

FX_Base* AS_EffectLevel::GetEffect() const
{
    AS_CommonEffect* common = GetCommon();
    return common ? common->GetEffect() : nullptr;
}

UT_String AS_EffectLevel::GetLevelName() const
{
    return AS_ClonableLevel::GetLevelName();
}

UT_String AS_EffectLevel::GetDecoratedLevelName() const
{
    FX_Base* effect = GetEffect();
    UT_String const effectName = effect ? effect->GetEffectName() : UT_String();
    return UT_FormatMessage(UT_LoadString(UT_String("IDS_AS_NAME_COMPOSITOR"), "AS_Strings"), effectName,
                            AS_ClonableLevel::GetDecoratedLevelName());
}

int AS_EffectLevel::GetFunctionDuration() const
{
    AS_CommonEffect* common = GetCommon();
    return common && common->IsEffectDynamic() ? common->GetEffectDuration() : 0;
}

// Acts on the shared data, so levels that share it change length too. m_range is left alone; a
// level whose range is 0 follows the new duration.
void AS_EffectLevel::SetFunctionDuration(int duration)
{
    if (AS_CommonEffect* common = GetCommon())
        common->SetEffectDuration(duration);
}

// With a duration of 10, 15 is stored, 10 stores 0 and 5 leaves the old range. Storing 0 rather
// than 10 lets the level keep following the duration if it changes later.
void AS_EffectLevel::SetRange(int range)
{
    int const duration = GetFunctionDuration();
    if (range > duration)
        m_range = range;
    else if (range == duration)
        m_range = 0;
}

int AS_EffectLevel::Range() const
{
    if (!IsEffectDynamic())
        return 0;
    int const duration = GetFunctionDuration();
    // The duration may have grown since the range was set: a range of 12 over a duration now 20
    // gives 20, so the effect is not cut short.
    return m_range == 0 ? duration : std::max<int>(m_range, duration);
}

// The last frame is inclusive: start 5 and range 10 give 14. A static effect has range 0 and
// occupies its start frame, where the plain formula would give a frame before the start.
int AS_EffectLevel::LastFrame() const
{
    int const range = Range();
    return range == 0 ? m_startFrame : m_startFrame + range - 1;
}

bool AS_EffectLevel::IsEffectDynamic() const
{
    AS_CommonEffect* common = GetCommon();
    return common && common->IsEffectDynamic();
}

bool AS_EffectLevel::IsKeyFrame(int frame) const
{
    AS_CommonEffect* common = GetCommon();
    // With a start of 5, scene frame 8 asks about effect frame 3. Frames in later cycles are
    // passed on uncycled.
    return common && common->IsKeyFrame(frame - m_startFrame);
}

bool AS_EffectLevel::IsComposite() const
{
    FX_Base* effect = GetEffect();
    return effect && effect->IsComposite();
}

bool AS_EffectLevel::IsClonable() const
{
    FX_Base* effect = GetEffect();
    return effect && effect->IsClonable();
}

bool AS_EffectLevel::HasParameters() const
{
    FX_Base* effect = GetEffect();
    return effect && !effect->GetParamList().empty();
}

int AS_EffectLevel::GetControlledFrameNumber(int n) const
{
    return std::min(n, Range() - 1);
}

// With start 5, duration 10 and range 25, scene frame 20 is 15 from the start and shows effect
// frame 5; scene frame 40 is 35 from the start, held at 24, and shows 4. The cap has to come
// before the cycling, or the level would go on cycling past its end.
int AS_EffectLevel::GetEffectiveFrameNumber(const int& frame) const
{
    AS_CommonEffect* common = GetCommon();
    int const duration = common ? common->GetEffectDuration() : 0;
    int const controlled = GetControlledFrameNumber(frame - FirstFrame());
    // An effect without frames has nothing to cycle through (and a modulo by zero has no value).
    if (duration <= 0 || controlled <= duration - 1)
        return controlled;
    return static_cast<int>(std::fmod(static_cast<float>(controlled), static_cast<float>(duration)));
}

// Writes the base properties, the shared effect's, then the start and range; DropProperties takes
// them back in this order, so change both together. The caller gets the newly allocated store.
DD_DragDataStore* AS_EffectLevel::CreateLevelProperties()
{
    auto* data = new DD_DragDataStore();
    CreateDragProperties(data);
    if (AS_CommonEffect* common = GetCommon())
        common->CreateLevelProperties(data);
    PropertyStore(data->GetStore());
    return data;
}

void AS_EffectLevel::CreateDragProperties(DD_DragDataStore* store)
{
    AS_DopeSheetLevelObj::CreateDragProperties(store);
}

void AS_EffectLevel::DropProperties(DD_DragDataStore* store, bool)
{
    if (!store)
        return;
    // The caller's flag is ignored and the base class is always given false.
    AS_DopeSheetLevelObj::DropProperties(store, false);
    if (AS_CommonEffect* common = GetCommon())
        common->DropLevelProperties(store);
    PropertyLoad(store->GetStore());
}

CPersistentObjBase* AS_EffectLevel::CreateSequence(long first, long, DB_RegisterObjList&, const DD_DragMode& mode)
{
    return AS_StartOffsetDrag::CreateSequence(m_startFrame, first, mode);
}

// Moves the start frame and nothing else, so the level keeps its range and effect. The count,
// mode, banks and object list play no part, and the drop always reports success.
bool AS_EffectLevel::DropSequence(long frame, long, CPersistentObjBase& payload, const DD_DropMode&,
                                  DD_SharedCellsBankList&, DB_RegisterObjList&, bool)
{
    m_startFrame = AS_StartOffsetDrag::DroppedStart(m_startFrame, frame, payload);
    return true;
}

AS_ClonableLevel* AS_EffectLevel::Clone(const DopeSheetLevelId& id, bool)
{
    // The clone is built over the same shared data whatever the flag says, so a duration set
    // through one level also shows in the other.
    auto* clone = new AS_EffectLevel(id, GetCommon());
    CloneCore(clone);
    return clone;
}
