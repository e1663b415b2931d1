#pragma once

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragLevelList;
class DD_DragLevelDescriptorList;
class DD_DrawingUpdateInfoCol;
class DD_DropMode;
class UT_Command;

// Updates the drawings of a drawing level from the dragged levels of a template: every dragged level of the same
// drawing kind as the level offers its frames, matched to the level's drawings as the update records say. The lists
// stay the caller's.
class DD_TemplateUpdateDragAdapter
{
public:
    DD_TemplateUpdateDragAdapter(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors);

    // Adds the drawings of the level that the template would change or add.
    void QueryUpdateDrawings(const DD_DropMode& mode, AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol& infos);
    // Changes and adds the drawings the records authorise; the command that undoes it (putting back the drawings'
    // content and template ids and deleting the drawings it added), or null when nothing was updated.
    UT_Command* DropToLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene, const AS_CellIterator& iterator,
                            const DD_DropMode& mode, AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol& infos);

private:
    // Calls the operation with every sequence of the dragged levels that can update the level.
    template <class Operation> void ForEachSequence(const AS_DopeSheetLevelObj& level, Operation operation) const;

    DD_DragLevelList* m_levels;
    DD_DragLevelDescriptorList* m_descriptors;
};
