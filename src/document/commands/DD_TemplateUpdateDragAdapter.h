#pragma once

#include "document/commands/DD_CellItrDragAdapter.h"

class AS_CellIterator;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DrawingUpdateInfoCol;
class DD_DropMode;
class UT_Command;

// Brings the drawings of a drawing level up to date with a template's dragged levels: first the records of the
// drawings the template would change or add (for the user to confirm), then the update itself, which replaces the
// content of the confirmed drawings and makes the confirmed new ones in one undoable step. Without records (a
// template dropped on a level in the library) every dragged drawing goes into the level.
//
// Dragged levels of other kinds than the level are read too, in payload order, so that drawings the payload stores
// once and refers to later resolve; they are read into scratch levels of a private scene that nobody sees and that
// goes with the update.
class DD_TemplateUpdateDragAdapter : public DD_CellItrDragAdapter
{
public:
    // Takes both over.
    DD_TemplateUpdateDragAdapter(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors);
    ~DD_TemplateUpdateDragAdapter() override;

    // Adds the records of the drawings of the level that the template would change or add; the mode carries the
    // template source. False when the template's data was damaged (the records added before stay).
    bool QueryUpdateDrawings(const DD_DropMode& mode, AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol& infos);
    // Changes and adds the drawings the records authorise; the command that undoes it (the drawings' content and
    // template ids back, the added drawings gone), or null when nothing changed.
    UT_Command* DropToLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene, const AS_CellIterator& iterator,
                            const DD_DropMode& mode, AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol& infos);
    // Every dragged drawing into the level.
    UT_Command* DropToLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene, const AS_CellIterator& iterator,
                            const DD_DropMode& mode, AS_DopeSheetLevelObj* level);
    // The common body; null records for the second form.
    UT_Command* DropToLevelInt(CAnimationSetObj* animationSet, CDopeSheetObj& scene, const AS_CellIterator& iterator,
                               const DD_DropMode& mode, AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol* infos);
};
