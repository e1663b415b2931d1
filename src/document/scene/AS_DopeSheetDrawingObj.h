#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_DrawingObjModif.h"

class AS_DrawingObjCreator;
class CPersistentStore;
class GR_DrawingObj;

// One drawing of a drawing level: its id and name within the level, its lock, the ids that tie it to a template,
// and its content, which lives in a file of its own and is read only when first needed. The level's shared data
// owns the drawings and is their creator: it makes, reads, writes and deletes their files.
//
// Stored as the name suffix (string), the id (i32) and the lock (bool); files of version 31 and older carry a
// string first that is dropped, stores above version 10000 the template ids and the modified-since-created flag
// after the lock. Then a memory stream carries the content (bool, and a typed object when true); a file store only
// whether the drawing's file holds the content (bool).
class AS_DopeSheetDrawingObj
{
public:
    AS_DopeSheetDrawingObj();
    // Takes over the source's content: exactly one drawing owns a content.
    AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj& source);
    AS_DopeSheetDrawingObj& operator=(const AS_DopeSheetDrawingObj&) = delete;
    virtual ~AS_DopeSheetDrawingObj();
    virtual void Load(CPersistentStore& store);
    virtual void Store(CPersistentStore& store) const;

    void Init(DopeSheetDrawingId id, AS_DrawingObjCreator* creator);
    void SetCreator(AS_DrawingObjCreator* creator) { m_creator = creator; }
    DopeSheetDrawingId GetDrawingId() const { return m_id; }
    void SetDrawingId(DopeSheetDrawingId id) { m_id = id; }
    const UT_String& GetNameSuffix() const { return m_nameSuffix; }
    // A loaded content is marked modified, so that it is written under its new file name at the next save.
    void SetNameSuffix(const UT_String& name);
    // "<prefix>-<suffix>".
    static UT_String BuildDisplayName(const UT_String& prefix, const UT_String& suffix);
    // The full name, which is also the file name.
    UT_String GetName() const;
    // Loads the content and marks it modified.
    void Rename();
    void Rename(const UT_String& name);

    // The content, read from the drawing's file on first use; null when there is none or it cannot be read. A
    // missing or unreadable file is reported once, at the first attempt, and not tried again while the drawing
    // lives (opening a project asks for a drawing many times over); the drawing keeps its file reference, so that a
    // save leaves the file alone and the file loads when the project is opened again.
    GR_DrawingObj* GetDrawingObj() const;
    GR_DrawingObj* GetLoadedDrawingObj() const { return m_content; }
    // Takes the content (null allowed); a different previous one is deleted. The drawing no longer counts its file
    // as holding the content.
    void SetDrawingObj(GR_DrawingObj* content);
    void CreateDrawing();
    // Unloads the content; the flag of modified-since-created keeps its current value.
    void DeleteDrawing();

    bool IsDrawingModified() const;
    void ClearDrawingModifiedFlag();
    void SetDrawingModified(bool modified);
    bool IsDrawingModifiedSinceCreated() const;
    bool IsDrawingFileShouldExists() const { return m_fileShouldExist; }
    void LockDrawing(bool locked) { m_locked = locked; }
    bool IsDrawingLocked() const { return m_locked; }

    // A template id other than 0 makes the drawing count as unchanged since it came from the template.
    void SetTemplateId(const UT_Id& templateDrawingId, const UT_Id& templateId, const UT_Id& templateVersionId);
    const UT_Id& GetTemplateDrawingId() const { return m_templateDrawingId; }
    const UT_Id& GetTemplateId() const { return m_templateId; }
    const UT_Id& GetTemplateVersionId() const { return m_templateVersionId; }

private:
    void LoadFromFile() const;
    void StoreToFile(CPersistentStore& store) const;

    UT_String m_nameSuffix;
    DopeSheetDrawingId m_id = -1;
    // Loading on first use and saving change these from const readers.
    mutable bool m_fileShouldExist = false;
    mutable GR_DrawingObj* m_content = nullptr;
    // The file could not be read (missing or damaged) and the user was told so.
    mutable bool m_loadFailed = false;
    AS_DrawingObjCreator* m_creator = nullptr;
    bool m_locked = false;
    mutable bool m_modifiedSinceCreated = true;
    mutable GR_DrawingObjModif m_creationStamp;
    UT_Id m_templateDrawingId;
    UT_Id m_templateId{0};
    UT_Id m_templateVersionId{0};
};

CPersistentStore& operator<<(CPersistentStore& store, const AS_DopeSheetDrawingObj& drawing);
CPersistentStore& operator>>(CPersistentStore& store, AS_DopeSheetDrawingObj& drawing);
