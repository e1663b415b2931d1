/*
 * Supplies the behaviour a level has unless its kind overrides it: always editable, never empty,
 * unplaced, with no files and no drag sequences. It also handles the data common to all levels,
 * which travels three ways: through Load and Store, through a drag with CreateDragProperties and
 * DropProperties, and into a clone with CloneCore.
 */
#include "document/scene/AS_DopeSheetLevelObj.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/vector/VS_Matrix.h"

AS_DopeSheetLevelObj::AS_DopeSheetLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id) : m_id(id), m_type(type) {}

AS_DopeSheetLevelObj::~AS_DopeSheetLevelObj() = default;

void AS_DopeSheetLevelObj::Load(CPersistentStore& store)
{
    // The root directory and the scene-planning lock are not stored, so a loaded level needs
    // SetRootDir before GetRootDir is of use.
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

void AS_DopeSheetLevelObj::DropProperties(DD_DragDataStore* store, bool apply)
{
    if (!store)
        return;
    UT_String annotation;
    // Read even when it is not applied, so that the stream moves past the annotation for whatever
    // follows.
    store->GetStore() >> annotation;
    if (apply)
        m_annotation = annotation;
}

DD_DragDataStore* AS_DopeSheetLevelObj::CreateLevelProperties()
{
    return nullptr;
}

bool AS_DopeSheetLevelObj::DropSequence(long, long, CPersistentObjBase&, const DD_DropMode&, DD_SharedCellsBankList&,
                                        DB_RegisterObjList&, bool)
{
    return false;
}

CPersistentObjBase* AS_DopeSheetLevelObj::CreateSequence(long, long, DB_RegisterObjList&, const DD_DragMode&)
{
    return nullptr;
}

void AS_DopeSheetLevelObj::CreateDragProperties(DD_DragDataStore* store) const
{
    // The order is the drag format: DropProperties expects the annotation next, once the first
    // three values have been read. The store must not be null.
    store->GetStore() << m_id << GetLevelName() << GetCommonLevelId() << m_annotation;
}

int AS_DopeSheetLevelObj::ComputeDropSequenceRange(int, int lastFrame, const DD_DropMode&)
{
    return lastFrame;
}

void AS_DopeSheetLevelObj::PurgeForDelete() {}

void AS_DopeSheetLevelObj::DeleteAllFiles() {}

void AS_DopeSheetLevelObj::CloneCore(AS_DopeSheetLevelObj* target) const
{
    // The id, type and scene-planning lock are not copied; the target keeps its own.
    target->m_annotation = m_annotation;
    target->m_rootDir = m_rootDir;
}

void AS_DopeSheetLevelObj::CloneData(AS_DopeSheetLevelObj*) const {}
