#pragma once

#include "document/dragdrop/DD_DragSequence.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellLevelInterface.h"
#include "document/scene/AS_CommonDrawingLevel.h"
#include "document/scene/AS_MediaName.h"
#include "document/scene/CDopeSheetCellObj.h"

#include <map>
#include <set>
#include <vector>

class CM_PaletteList;
class DB_RegisterObjList;
class DD_DragDataStore;
class DD_DragFrame;
class DD_DragMode;
class DD_DrawingUpdateInfoCol;
class DD_SharedCellsBankList;
class GR_DrawingObj;

// A level of drawings exposed in cells, one cell per frame, each naming a drawing of the level by id or empty. The
// drawings, their names and files live in the shared data (AS_CommonDrawingLevel), which clones share; the level
// holds the exposure and the element properties. Frames beyond the cells read as empty cells.
//
// Stored as the clonable level, the element properties and the cells: u32 count, then per cell its drawing id (i32)
// and annotation (string). Files of version 31 and older hold the cells first, then an i32 that is dropped, then the
// element properties.
class AS_DrawingLevelObj : public AS_BaseLevelElement, public AS_CellLevelInterface
{
public:
    using DrawingIterator = AS_CommonDrawingLevel::DrawingMap::iterator;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_DrawingLevelObj() override;

    void ClearModifiedFlag(bool flag) override;
    int Range() const override;
    bool IsEmpty(int firstFrame, int lastFrame) override;
    int FirstFrame() const override;
    int LastFrame() const override;
    int LastDrawableFrame() const override;
    void SetRootDir(const PL_FileSpec& folder) override;
    UT_String GetExtension() const override;
    UT_String GetSubDir() const override;
    // How many frames from frame a drop of count frames changes.
    int ComputeDropSequenceRange(int frame, int count, const DD_DropMode& mode) override;
    // The properties a drag of the level carries: the level's, then the element's. Cells and drawings travel as
    // sequences.
    DD_DragDataStore* CreateLevelProperties() override;
    // Without apply, reads nothing and changes nothing.
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    void Draw(CGraphicOps& ops, int frame) override;
    void PurgeForDelete() override;
    void DeleteAllFiles() override;
    void StoreWithoutCommon(CPersistentStore& store) override;
    void LoadWithoutCommon(CPersistentStore& store) override;
    bool IsIntersecting(int frame, const GR_BezierPath2d& path) const override;

    // --- Cells ---------------------------------------------------------------------------------------------------
    void CreateCells(int frame, bool insert, int count) override;
    void DeleteCells(int frame, int count, bool remove) override;
    void DeleteCells(int frame, int count, const DD_DropMode& mode, int moveTarget) override;
    int ComputeDeleteCellsRange(int frame, int count, const DD_DropMode& mode, int moveTarget) override;
    void EmptyCells(unsigned frame, unsigned count) { DeleteCells(int(frame), int(count), false); }
    void SetTiming(unsigned frame, int count, int timing, int& first, int& end);
    int GetCurrentExposure(int& frame);
    void GetRangeTiming(const int& from, const int& to, std::vector<int>& lengths);
    void SetCellDrawingId(DopeSheetDrawingId id, unsigned frame) { SetCellDrawingId(id, frame, 1); }
    void SetCellDrawingId(DopeSheetDrawingId id, unsigned frame, unsigned count);
    DopeSheetDrawingId GetCellDrawingId(unsigned frame) const;
    UT_String GetCellAnnotation(int frame) const;
    void SetCellAnnotation(int frame, const UT_String& text);
    void Insert(int frame, AS_DopeSheetDrawingObj* drawing);
    int ComputeMaxRange() const;
    std::size_t GetCellCount() const { return m_cells.size(); }
    void LoadCell(CPersistentStore& store, unsigned frame);
    void StoreCell(CPersistentStore& store, unsigned frame) const;

    // --- Drawings ------------------------------------------------------------------------------------------------
    AS_DopeSheetDrawingObj* GetDrawing(unsigned frame) const;
    AS_DopeSheetDrawingObj* GetDrawing(DopeSheetDrawingId id) const;
    AS_DopeSheetDrawingObj* GetDrawing(const UT_String& name) const;
    DopeSheetDrawingId FindDrawing(const UT_String& name) const;
    bool CanCreateDrawing() const { return true; }
    // A name that is taken (ignoring case) or cannot be a file name is refused: null, or -1 for the ids.
    AS_DopeSheetDrawingObj* CreateDopeSheetDrawingObj(const UT_String& name);
    AS_DopeSheetDrawingObj* CreateDopeSheetDrawingObj();
    DopeSheetDrawingId CreateDrawing(const UT_String& name);
    DopeSheetDrawingId CreateDrawing();
    // Refused (false) for a name another drawing has or that cannot be a file name.
    bool RenameDrawing(const DopeSheetDrawingId& id, const UT_String& name);
    void InsertDrawing(int frame, DopeSheetDrawingId id, const UT_String& name, GR_DrawingObj* drawing);
    void DeleteDrawing(const DopeSheetDrawingId& id);
    void LockDrawing(const DopeSheetDrawingId& id, bool locked);
    virtual void CopyPivotToDrawing(GR_DrawingObj* content);
    DrawingIterator BeginDrawing() const;
    DrawingIterator EndDrawing() const;
    UT_String GetNextDrawingName() const;
    DopeSheetDrawingId LoadDrawing(CPersistentStore& store);
    void StoreDrawing(CPersistentStore& store, const DopeSheetDrawingId& id);
    CM_PaletteList* GetPalettes() const { return m_palettes; }
    // The project's palette list, also the shared data's; not owned.
    void SetPalList(CM_PaletteList* palettes);
    CM_PaletteList* GetPalList() const { return m_palettes; }
    AS_CommonDrawingLevel* GetCommonDrawing() const;

    // --- Cell names ----------------------------------------------------------------------------------------------
    UT_String GetCellName(unsigned frame) const;
    void GetCellName(unsigned frame, AS_MediaName& out) const;
    void SetCellName(const UT_String& name, unsigned frame, unsigned count = 1);
    void SetCellName(const AS_MediaName& name, int index, unsigned frame, unsigned count);
    void GetNameCol(std::vector<AS_MediaName>& col) const;
    // "2" before "10", "2a" before "10", "10" before "abc".
    static bool DrawingNameSortPred(const UT_String& a, const UT_String& b);

    // --- Transfer: drags, pastes and drops -----------------------------------------------------------------------
    static DD_DragDataStore* StoreDrawingToDataStore(GR_DrawingObj* content, DB_RegisterObjList& objects,
                                                     CM_PaletteList* palettes);
    static GR_DrawingObj* LoadDrawingFromDataStore(DD_DragFrame* frame, DB_RegisterObjList& objects,
                                                   CM_PaletteList* palettes, bool updateColors);
    DD_DragSequence* CreateSequence(long frame, long count, DB_RegisterObjList& objects,
                                    const DD_DragMode& mode) override;
    void StoreDrawingIntoSequence(AS_DopeSheetDrawingObj* drawing, const UT_String& annotation, bool withData,
                                  DD_DragSequence* sequence, DB_RegisterObjList& objects);
    DD_DragSequence* CreateDrawingSequence(AS_DopeSheetDrawingObj* drawing, DB_RegisterObjList& objects,
                                           unsigned& count);
    bool DropSequence(long frame, long count, CPersistentObjBase& sequence, const DD_DropMode& mode,
                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool unused = false) override;
    void DropDrawing(GR_DrawingObj* content, unsigned frame, const DD_DropMode& mode, DD_SharedCellsBankList& banks);
    void SetDrawingFromDataStore(DopeSheetDrawingId id, DD_DragDataStore* data);
    // Records, for a template update, which drawings the template's frames would change or add.
    void QueryUpdateDrawings(CPersistentObjBase& sequence, const DD_DropMode& mode, DD_DrawingUpdateInfoCol& infos);
    // Applies the authorised records. Contents read go into loaded, those drawings took into used; the caller
    // deletes the others. True when a frame updated an authorised drawing or matched none.
    bool UpdateDrawings(CPersistentObjBase& sequence, DD_SharedCellsBankList& banks, DB_RegisterObjList& objects,
                        const DD_DropMode& mode, const DD_DrawingUpdateInfoCol& infos,
                        std::set<CPersistentObjBase*>& loaded, std::set<CPersistentObjBase*>& used);

    void CloneData(AS_DrawingLevelObj* target) const;

    // The world box of the drawing exposed at the frame; empty for an empty cell or a drawing without content.
    GR_Box2d GetBBox(int frame) const override;

protected:
    AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common);

    // Completes a new clone or duplicate of this level: the level data, palettes and folder; with cells the element
    // data and the cells, and for a duplicate (copyDrawings) copies of every drawing in its own shared data.
    AS_ClonableLevel* FinishCopy(AS_DrawingLevelObj* copy, bool withCells, bool copyDrawings) const;

private:
    const CDopeSheetCellObj* CellAt(unsigned frame) const;
    int GetNumberFrameToRemove(int frame, int count, int moveTarget) const;
    // The number of cells from frame on that expose the drawing id.
    int CountRun(int frame, DopeSheetDrawingId id) const;
    void StoreCells(CPersistentStore& store) const;
    void LoadCells(CPersistentStore& store);
    void StoreProperties(CPersistentStore& store) const;
    void LoadProperties(CPersistentStore& store);
    bool MatchesTemplateFrame(const AS_DopeSheetDrawingObj& drawing, const DD_DragFrame& frame, const DD_DropMode& mode,
                              const DD_DrawingUpdateInfoCol& infos) const;
    // The content the update gives a drawing: the frame's own, or a copy when another drawing took it already.
    GR_DrawingObj* TakeTemplateContent(GR_DrawingObj* content, std::set<CPersistentObjBase*>& used);
    // Keeps the drawing's content in the level bank under the label, so that the label is served once.
    void KeepOldContent(class DD_SharedCellsBank& bank, const UT_String& label, AS_DopeSheetDrawingObj& drawing);
    // The drawing of that name, as GetDrawing(name) answers, remembered by the drop scope while one is open.
    AS_DopeSheetDrawingObj* FindDroppedName(const UT_String& name) const;
    // The drawing a dropped frame lands on, found or made (see DropSequence).
    AS_DopeSheetDrawingObj* PlaceDroppedDrawing(DD_DragFrame& frame, GR_DrawingObj* content, bool contentIsNew,
                                                const DD_DropMode& mode, DD_SharedCellsBankList& banks);

    CM_PaletteList* m_palettes = nullptr;
    std::vector<CDopeSheetCellObj> m_cells;
    // Set while Load reads the level part, whose properties come only after the shared data.
    bool m_loadingWithCommon = false;
};

// While a drop of cells runs, the drawings it finds by name are remembered. A paste of thousands of cells asks for the
// same few names again and again, in every level that shares the drawings, and each lookup compares the name with
// every drawing by the collation rules. Nothing but the drop changes the drawings while it runs, and the drop forgets
// what it found in shared drawing data whenever it makes a drawing there. Scopes nest; the innermost one serves.
class AS_DropNameScope
{
public:
    AS_DropNameScope();
    ~AS_DropNameScope();
    AS_DropNameScope(const AS_DropNameScope&) = delete;
    AS_DropNameScope& operator=(const AS_DropNameScope&) = delete;

    // The innermost open scope of this thread, null when none is open.
    static AS_DropNameScope* Current();

    // The drawing GetDrawing(name) of the shared data answers, asked only the first time.
    AS_DopeSheetDrawingObj* Find(AS_CommonDrawingLevel& common, const UT_String& name);
    // Forgets every name found in the shared data: a drawing was made there.
    void Forget(const AS_CommonDrawingLevel& common);

private:
    std::map<const AS_CommonDrawingLevel*, std::map<UT_String, AS_DopeSheetDrawingObj*>> m_found;
    AS_DropNameScope* m_outer;
};
