#include "document/scene/AS_PegLevelObj.h"

#include "document/scene/AS_CommonPegLevel.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/vector/VS_Matrix.h"

AS_PegLevelObj::AS_PegLevelObj() : AS_PegLevelObj(kNoLevelId, nullptr, 0) {}

AS_PegLevelObj::AS_PegLevelObj(DopeSheetLevelId id, AS_CommonLevel* common, std::int32_t duration)
    : AS_ClonableLevel(kPegLevelType, id, common), m_duration(duration)
{
}

AS_PegLevelObj::~AS_PegLevelObj() = default;

AS_PegLevelObj* AS_PegLevelObj::BuildPeg(const UT_String& name, DopeSheetLevelId id, std::int32_t duration)
{
    auto* common = new AS_CommonPegLevel(name);
    common->SetId(AS_CommonLevelId(id));
    return new AS_PegLevelObj(id, common, duration);
}

void AS_PegLevelObj::Load(CPersistentStore& store)
{
    AS_ClonableLevel::Load(store);
    store >> m_duration;
}

void AS_PegLevelObj::Store(CPersistentStore& store) const
{
    AS_ClonableLevel::Store(store);
    store << m_duration;
}

void AS_PegLevelObj::ClearModifiedFlag(bool) {}

int AS_PegLevelObj::Range() const
{
    return m_duration;
}

int AS_PegLevelObj::FirstFrame() const
{
    return 0;
}

int AS_PegLevelObj::LastFrame() const
{
    return m_duration - 1;
}

void AS_PegLevelObj::Draw(CGraphicOps&, int) {}

void AS_PegLevelObj::GetTranslationRotationMatrix(VS_Matrix& matrix, double /*frame*/)
{
    matrix.IdentityMatrix();
}

void AS_PegLevelObj::GetTranslationMatrix(VS_Matrix& matrix, double /*frame*/)
{
    matrix.IdentityMatrix();
}

void AS_PegLevelObj::GetInvTranslationRotationMatrix(VS_Matrix& matrix, double /*frame*/)
{
    matrix.IdentityMatrix();
}
