#pragma once

#include "document/scene/AS_CommonLevel.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingObjCreator.h"
#include "foundation/files/PL_FileSpec.h"

#include <map>

class CM_PaletteList;

// What the clones of a drawing level share: besides the name and id of the shared level data, the drawings by id,
// the counter that hands out drawing ids (from 1002 on, never reused) and everything about the drawings' files: the
// scene folder, the kind's sub-folder and extension, and how a content is made, read, written and deleted.
//
// Stored as the shared level data, the next drawing id (u32), the drawing count (u32) and, in ascending id, each
// drawing's id (i32) and stored form.
class AS_CommonDrawingLevel : public AS_CommonLevel, public AS_DrawingObjCreator
{
public:
    using DrawingMap = std::map<DopeSheetDrawingId, AS_DopeSheetDrawingObj>;

    AS_CommonDrawingLevel();
    AS_CommonDrawingLevel(const UT_String& name, const AS_CommonLevelId& id);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_CommonDrawingLevel() override;
    // Every drawing is loaded and marked modified, so that it is written under its new name at the next save.
    void SetLevelName(const UT_String& name) override;
    void ClearModifiedFlag(bool flag) override;
    UT_String GetDrawingBaseName() const override;
    virtual UT_String GetExtension() const = 0;
    virtual UT_String GetSubDir() const = 0;

    // Level and drawing names become file names: refused are "", "." and ".." and names holding a path separator.
    static bool IsUsableName(const UT_String& name);

    AS_DopeSheetDrawingObj* GetDrawing(const DopeSheetDrawingId& id);
    // The first drawing in ascending id whose name suffix equals the name ignoring case.
    AS_DopeSheetDrawingObj* GetDrawing(const UT_String& name);
    AS_DopeSheetDrawingObj* GetDrawing(const UT_Id& templateDrawingId);
    AS_DopeSheetDrawingObj* GetDrawing(const UT_Id& templateDrawingId, const UT_Id& templateId);
    DrawingMap::iterator BeginDrawing() { return m_drawings.begin(); }
    DrawingMap::iterator EndDrawing() { return m_drawings.end(); }
    DrawingMap::const_iterator BeginDrawing() const { return m_drawings.begin(); }
    DrawingMap::const_iterator EndDrawing() const { return m_drawings.end(); }
    std::size_t GetDrawingCount() const { return m_drawings.size(); }

    DopeSheetDrawingId GetNextDrawingId() { return ++m_nextDrawingId; }
    // One more than the largest number among the names, as "%d".
    UT_String GetNextDrawingName() const;
    // A name no drawing has yet (ignoring case): the name itself when free, else the next numeric name.
    UT_String GetFreeDrawingName(const UT_String& name) const;
    AS_DopeSheetDrawingObj* CreateDrawing();
    // The drawing with that id, added when there is none.
    AS_DopeSheetDrawingObj* InsertDrawing(const DopeSheetDrawingId& id);
    void DeleteDrawing(const DopeSheetDrawingId& id);
    DopeSheetDrawingId LoadDrawing(CPersistentStore& store);
    void StoreDrawing(CPersistentStore& store, const DopeSheetDrawingId& id);
    void SetCreator();

    // Registers the deletion of every drawing file that exists with the save log.
    void DeleteAllDrawingFiles();
    void PurgeForDelete();
    void SetRoot(const PL_FileSpec& root) { m_root = root; }
    const PL_FileSpec& GetRoot() const { return m_root; }
    CM_PaletteList* GetPalettes() const { return m_palettes; }
    void SetPalettes(CM_PaletteList* palettes) { m_palettes = palettes; }
    // root/sub-folder/name.extension; false when the root or sub-folder is missing or not accessible, or the name
    // cannot be a file name.
    bool GetFullFileSpec(const UT_String& name, PL_FileSpec& path) const;
    // Copies of every drawing of the source (same ids, names and template ids, deep copies of the contents, no
    // files yet) and the source's id counter.
    void CloneDrawings(AS_CommonDrawingLevel* source);

    bool FileExists(const UT_String& name) override;
    bool DeleteDrawingFiles(const UT_String& name) override;

protected:
    // The path, or a DB_Exception naming the drawing: a save must never count a drawing written that has no file.
    PL_FileSpec RequireFileSpec(const UT_String& name) const;

private:
    // Two drawings named alike would share one file: the save is refused before anything is written.
    void CheckDrawingNamesDistinct() const;

    std::int32_t m_nextDrawingId = 1001;
    DrawingMap m_drawings;
    PL_FileSpec m_root;
    CM_PaletteList* m_palettes = nullptr;
};
