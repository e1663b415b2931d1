#include "document/scene/AS_CameraLevelObj.h"

#include "document/scene/AS_CommonCameraLevel.h"
#include "foundation/persist/CPersistentStore.h"

AS_CameraLevelObj::AS_CameraLevelObj() : AS_CameraLevelObj(kNoLevelId, nullptr, 0) {}

AS_CameraLevelObj::AS_CameraLevelObj(DopeSheetLevelId id, AS_CommonLevel* common, std::int32_t duration)
    : AS_ClonableLevel(kCameraLevelType, id, common), m_duration(duration)
{
}

AS_CameraLevelObj::~AS_CameraLevelObj() = default;

AS_CameraLevelObj* AS_CameraLevelObj::BuildCamera(const UT_String& name, DopeSheetLevelId id, std::int32_t duration,
                                                  unsigned width, unsigned height)
{
    auto* common = new AS_CommonCameraLevel(name);
    common->SetId(AS_CommonLevelId(id));
    auto* camera = new AS_CameraLevelObj(id, common, duration);
    camera->SetResolution(width, height);
    return camera;
}

void AS_CameraLevelObj::Load(CPersistentStore& store)
{
    AS_ClonableLevel::Load(store);
    store >> m_duration;
}

void AS_CameraLevelObj::Store(CPersistentStore& store) const
{
    AS_ClonableLevel::Store(store);
    store << m_duration;
}

void AS_CameraLevelObj::SetResolution(unsigned width, unsigned height)
{
    m_width = width;
    m_height = height;
}

void AS_CameraLevelObj::ClearModifiedFlag(bool) {}

int AS_CameraLevelObj::Range() const
{
    return m_duration;
}

int AS_CameraLevelObj::FirstFrame() const
{
    return 0;
}

int AS_CameraLevelObj::LastFrame() const
{
    return m_duration - 1;
}

void AS_CameraLevelObj::Draw(CGraphicOps&, int) {}
