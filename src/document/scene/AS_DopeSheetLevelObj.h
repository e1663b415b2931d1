#pragma once

#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

class CGraphicOps;
class DB_RegisterObjList;
class DD_DragDataStore;
class DD_DragMode;
class DD_DropMode;
class DD_SharedCellsBankList;
class VS_Matrix;

// The base of every level of a scene. A level is owned by its scene's level list; its kind is fixed by its class.
//
// Stored as the level id (i32) and the annotation (string); the kinds add their own fields after these.
class AS_DopeSheetLevelObj : public CPersistentObjBase
{
public:
    AS_DopeSheetLevelObj(const AS_DopeSheetLevelObj&) = delete;
    AS_DopeSheetLevelObj& operator=(const AS_DopeSheetLevelObj&) = delete;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_DopeSheetLevelObj() override;

    virtual AS_CommonLevelId GetCommonLevelId() const = 0;
    virtual UT_String GetLevelName() const = 0;
    // The name as the views show it: clones carry their clone number.
    virtual UT_String GetDecoratedLevelName() const = 0;
    virtual void SetLevelName(const UT_String& name) = 0;
    virtual void ClearModifiedFlag(bool flag) = 0;
    // The number of frames the level spans.
    virtual int Range() const = 0;
    virtual bool IsEditable(int firstFrame, int lastFrame);
    virtual bool IsEmpty(int firstFrame, int lastFrame);
    virtual int FirstFrame() const = 0;
    virtual int LastFrame() const = 0;
    // The last frame that shows something; -1 when none does.
    virtual int LastDrawableFrame() const;
    // The scene folder the level keeps its files under.
    virtual void SetRootDir(const PL_FileSpec& folder);
    virtual PL_FileSpec GetRootDir() const;
    virtual UT_String GetExtension() const;
    // The subfolder of the scene folder that holds the level's files; empty when it has none.
    virtual UT_String GetSubDir() const;
    // The placement of the level at a frame; the identity for levels that are not placed.
    virtual void GetMatrix(VS_Matrix& matrix, double frame);
    // Reads the level properties a drag carries (after the id, name and common id the drag descriptor reads);
    // applies them only when asked. The base reads the annotation.
    virtual void DropProperties(DD_DragDataStore* store, bool apply);
    // A new store (the caller's) with the level properties of a drag; null for kinds that carry none.
    virtual DD_DragDataStore* CreateLevelProperties();
    // Reads the frames of a drag sequence into the level at the frame; count is the number of frames the sequence
    // spans. True when the level changed. Kinds without sequences change nothing.
    virtual bool DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                              DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool flag);
    // The last frame a drop of [firstFrame, lastFrame] reaches.
    virtual int ComputeDropSequenceRange(int firstFrame, int lastFrame, const DD_DropMode& mode);
    // A new drag sequence (the caller's) of the frames first to first + count - 1; null for kinds without one.
    virtual CPersistentObjBase* CreateSequence(long first, long count, DB_RegisterObjList& objects,
                                               const DD_DragMode& mode);
    virtual void Draw(CGraphicOps& ops, int frame) = 0;
    // Lets go of what a deleted level holds; the level itself stays until the next file store.
    virtual void PurgeForDelete();
    // Registers the level's files for deletion with the save transaction.
    virtual void DeleteAllFiles();

    DopeSheetLevelId GetLevelId() const { return m_id; }
    AS_DopeSheetLevelType GetType() const { return m_type; }
    const UT_String& GetAnnotation() const { return m_annotation; }
    void SetAnnotation(const UT_String& annotation) { m_annotation = annotation; }
    void SetScenePlanningLock(bool locked) { m_scenePlanningLock = locked; }
    bool IsScenePlanningLocked() const { return m_scenePlanningLock; }

    // Copies the annotation and the root directory into the target.
    void CloneCore(AS_DopeSheetLevelObj* target) const;
    void CloneData(AS_DopeSheetLevelObj* target) const;
    // The level properties every drag carries: id, name, common id and annotation.
    void CreateDragProperties(DD_DragDataStore* store) const;

protected:
    AS_DopeSheetLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id);

private:
    DopeSheetLevelId m_id;
    AS_DopeSheetLevelType m_type;
    UT_String m_annotation;
    PL_FileSpec m_rootDir;
    bool m_scenePlanningLock = false;
};
