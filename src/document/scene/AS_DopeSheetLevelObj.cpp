#include "document/scene/AS_DopeSheetLevelObj.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/vector/VS_Matrix.h"

AS_DopeSheetLevelObj::AS_DopeSheetLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id) : m_id(id), m_type(type) {}

AS_DopeSheetLevelObj::~AS_DopeSheetLevelObj() = default;

void AS_DopeSheetLevelObj::Load(CPersistentStore& store)
{
    store >> m_id >> m_annotation;
}

void AS_DopeSheetLevelObj::Store(CPersistentStore& store) const
{
    store << m_id << m_annotation;
}

bool AS_DopeSheetLevelObj::IsEditable(int, int)
{
    return true;
}

bool AS_DopeSheetLevelObj::IsEmpty(int, int)
{
    return false;
}

int AS_DopeSheetLevelObj::LastDrawableFrame() const
{
    return -1;
}

void AS_DopeSheetLevelObj::SetRootDir(const PL_FileSpec& folder)
{
    m_rootDir = folder;
}

PL_FileSpec AS_DopeSheetLevelObj::GetRootDir() const
{
    return m_rootDir;
}

UT_String AS_DopeSheetLevelObj::GetExtension() const
{
    return UT_String();
}

UT_String AS_DopeSheetLevelObj::GetSubDir() const
{
    return UT_String();
}

void AS_DopeSheetLevelObj::GetMatrix(VS_Matrix& matrix, double)
{
    matrix.IdentityMatrix();
}

int AS_DopeSheetLevelObj::ComputeDropSequenceRange(int, int lastFrame, const DD_DropMode&)
{
    return lastFrame;
}

void AS_DopeSheetLevelObj::PurgeForDelete() {}

void AS_DopeSheetLevelObj::DeleteAllFiles() {}

void AS_DopeSheetLevelObj::CloneCore(AS_DopeSheetLevelObj* target) const
{
    target->m_annotation = m_annotation;
    target->m_rootDir = m_rootDir;
}

void AS_DopeSheetLevelObj::CloneData(AS_DopeSheetLevelObj*) const {}
