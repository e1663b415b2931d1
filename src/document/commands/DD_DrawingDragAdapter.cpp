/*
 * Turns a drawing level, or one drawing of it, into a drag payload held in m_data and
 * m_descriptor. Both constructors go through Build, which has InitForDrawingLevel install the two
 * lists and then adds the drawings through borrowed pointers to the dragged level and its
 * descriptor. ForElement chooses between this payload and one made from the level's cells, and
 * gives the caller a new object to own.
 */
#include "document/commands/DD_DrawingDragAdapter.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <memory>

DD_DrawingDragAdapter::DD_DrawingDragAdapter(CDopeSheetObj* scene, AS_DrawingLevelObj* level)
{
    Build(scene, level, nullptr);
}

DD_DrawingDragAdapter::DD_DrawingDragAdapter(CDopeSheetObj* scene, AS_DrawingLevelObj* level,
                                             AS_DopeSheetDrawingObj* drawing)
{
    Build(scene, level, drawing);
}

DD_DrawingDragAdapter::~DD_DrawingDragAdapter() = default;

DD_CellItrDragAdapter* DD_DrawingDragAdapter::ForElement(CDopeSheetObj* scene, AS_DrawingLevelObj* level)
{
    AS_SPCompositionOrder* order = scene && level ? scene->GetSPCompositionOrder() : nullptr;
    // Without a scene, level or order the index is -1, which leads to the fallback at the end, as
    // does a level that has no column.
    const AS_COVisIdx column = order ? order->GetVisIdxFromLevelId(AS_COVisIdx::kExposureGroup, level->GetLevelId())
                                     : AS_COVisIdx(AS_COVisIdx::kExposureGroup, -1);
    if (column.GetIndex() >= 0 && level->LastFrame() >= 0) {
        DD_DragMode mode;
        mode.SetAllDrawings(true);
        auto cells = std::make_unique<DD_CellItrDragAdapter>(*scene, *order, AS_COVisIdxCol{column},
                                                             level->FirstFrame(), level->LastFrame(), mode);
        // A cell adapter that lacks either half of its payload is dropped by the unique_ptr, and
        // the level then travels as drawings.
        if (cells->GetDragObjectDescriptor() && cells->GetDragDataObject())
            return cells.release();
    }
    return new DD_DrawingDragAdapter(scene, level);
}

void DD_DrawingDragAdapter::Build(CDopeSheetObj* scene, AS_DrawingLevelObj* level, AS_DopeSheetDrawingObj* drawing)
{
    DD_DragLevel* dragged = nullptr;
    DD_DragLevelDescriptor* descriptor = nullptr;
    InitForDrawingLevel(scene, level, dragged, descriptor);
    // This also covers a null scene or level, so level can be dereferenced below.
    if (!dragged || !descriptor)
        return;
    DB_RegisterObjList objects;
    unsigned count = 0;
    // A null drawing asks for all drawings of the level. The count has to be filled here before
    // the descriptor's run is added from it.
    DD_DragSequence* sequence = level->CreateDrawingSequence(drawing, objects, count);
    descriptor->AddSequence(0, long(count));
    dragged->AddSequence(0, sequence, true);
}

void DD_DrawingDragAdapter::InitForDrawingLevel(CDopeSheetObj* scene, AS_DrawingLevelObj* level, DD_DragLevel*& dragged,
                                                DD_DragLevelDescriptor*& descriptor)
{
    dragged = nullptr;
    descriptor = nullptr;
    if (!scene || !level)
        return;
    std::unique_ptr<DD_DragLevelDescriptor> levelDescriptor(GetLevelDescriptor(level, 1));
    if (!levelDescriptor)
        return;
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto levels =
        std::make_unique<DD_DragLevelList>(level->GetLevelName(), scene->GetId(), scene->GetProjectSessionId());
    auto draggedLevel = std::make_unique<DD_DragLevel>();
    draggedLevel->SetProperties(level->CreateLevelProperties(), true);
    // The raw pointers are taken before release() empties the unique_ptrs. From then on the lists
    // own both objects.
    dragged = draggedLevel.get();
    descriptor = levelDescriptor.get();
    descriptors->AddObjectDescriptor(levelDescriptor.release(), true);
    levels->AddLevel(draggedLevel.release(), true);
    // The old payload is deleted only once both new lists are complete, so the early returns above
    // leave it in place.
    delete m_data;
    delete m_descriptor;
    m_data = levels.release();
    m_descriptor = descriptors.release();
    m_dataVersion = kCurrentDataVersion;
}
