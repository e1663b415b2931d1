#pragma once

#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_LevelIds.h"

#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class CDopeSheetObj;
class CPersistentStore;
class DD_DragDataStore;

// The drawings a drawing command acts on, each named by its key, with the cells that expose it and, where the
// drawing's content is to be put back later, that content in stored form. A drawing shown in a level and in its
// clones has one key, since the key names the shared level data.
class DC_DrawingSelection
{
public:
    struct CellInfo
    {
        DopeSheetLevelId level = -1; // the level's own id: clones differ here
        unsigned frame = 0;
    };
    using CellCol = std::vector<CellInfo>;

    // The stored content travels with the entry: a copy takes it from its source, so that exactly one entry owns
    // (and deletes) it however often the selection is copied.
    struct DrawingInfo
    {
        DrawingInfo() = default;
        DrawingInfo(const AS_DrawingKey& drawingKey, DD_DragDataStore* data) : key(drawingKey), m_data(data) {}
        DrawingInfo(const DrawingInfo& source);
        DrawingInfo& operator=(const DrawingInfo& source);
        ~DrawingInfo();

        CellCol::const_iterator BeginCell() const { return cells.begin(); }
        CellCol::const_iterator EndCell() const { return cells.end(); }
        DD_DragDataStore* GetDrawingData() const { return m_data; }
        void SetDrawingData(DD_DragDataStore* data);
        // For a caller that has taken the data over.
        void ReleaseDrawing() const { m_data = nullptr; }

        AS_DrawingKey key;
        CellCol cells;

    private:
        mutable DD_DragDataStore* m_data = nullptr;
    };

    using DrawingCol = std::vector<DrawingInfo>;

    // Appends the drawings exposed in the iterator's selection, in the order of their first exposure, level by
    // level; a drawing already listed is not added again. With withCells, each new entry lists every cell of the
    // scene that exposes it, selected or not, in the level and its clones. The iterator does not move.
    void BuildSelectionFromIterator(const AS_CellIterator& iterator, bool withCells);
    // Appends the key with every cell of its scene that exposes the drawing; nothing when the scene is gone.
    void BuildSelectionFromDrawing(CAnimationSetObj* project, const AS_DrawingKey& key);
    // Appends to the entry the cells of the scene, in every clone of the key's level, that expose its drawing.
    static void BuildSelectionFromDrawing(CDopeSheetObj* scene, DrawingInfo& entry);
    void AddDrawing(const AS_DrawingKey& key);
    // The entry takes ownership of data.
    void AddDrawing(const AS_DrawingKey& key, DD_DragDataStore* data);
    // The key of the drawing in the iterator's current level.
    void AddDrawing(const AS_CellIterator& iterator, DopeSheetDrawingId drawing);

    DrawingCol::const_iterator BeginDrawing() const { return m_drawings.begin(); }
    DrawingCol::const_iterator EndDrawing() const { return m_drawings.end(); }
    DrawingCol::iterator BeginDrawing() { return m_drawings.begin(); }
    DrawingCol::iterator EndDrawing() { return m_drawings.end(); }
    // The cells of the only drawing, or an empty range unless the selection holds exactly one.
    CellCol::const_iterator BeginCell() const;
    CellCol::const_iterator EndCell() const;
    bool IsEmpty() const { return m_drawings.empty(); }
    std::size_t GetCount() const { return m_drawings.size(); }

    // The stored content of every entry, in entry order, as shared objects of the store. Reading replaces what
    // entries held; an object that is not drawing content leaves its entry without.
    void StoreDrawings(CPersistentStore& store) const;
    void LoadDrawings(CPersistentStore& store);

    friend CPersistentStore& operator<<(CPersistentStore& store, const DC_DrawingSelection& selection);
    friend CPersistentStore& operator>>(CPersistentStore& store, DC_DrawingSelection& selection);

private:
    DrawingInfo* Find(const AS_DrawingKey& key);

    DrawingCol m_drawings;
};

// Keys and cells only; the stored content goes through StoreDrawings.
CPersistentStore& operator<<(CPersistentStore& store, const DC_DrawingSelection::CellInfo& cell);
CPersistentStore& operator>>(CPersistentStore& store, DC_DrawingSelection::CellInfo& cell);
CPersistentStore& operator<<(CPersistentStore& store, const DC_DrawingSelection::DrawingInfo& entry);
CPersistentStore& operator>>(CPersistentStore& store, DC_DrawingSelection::DrawingInfo& entry);
