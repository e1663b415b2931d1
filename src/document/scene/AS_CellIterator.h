#pragma once

class AS_SPCompositionOrder;
class CDopeSheetObj;

// A position and selection in a scene. Only the scene and its order are kept so far: the position, the selection
// and the walks come with the cell iterator proper, which replaces this class.
class AS_CellIterator
{
public:
    AS_CellIterator() = default;
    AS_CellIterator(CDopeSheetObj* scene, AS_SPCompositionOrder* order) { Initialize(scene, order); }
    virtual ~AS_CellIterator() = default;
    AS_CellIterator(const AS_CellIterator&) = default;
    AS_CellIterator& operator=(const AS_CellIterator&) = default;

    void Initialize(CDopeSheetObj* scene, AS_SPCompositionOrder* order)
    {
        m_dopeSheet = scene;
        m_compositionOrder = order;
    }

    CDopeSheetObj* GetDopeSheet() const { return m_dopeSheet; }
    AS_SPCompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }

private:
    AS_SPCompositionOrder* m_compositionOrder = nullptr;
    CDopeSheetObj* m_dopeSheet = nullptr;
};
