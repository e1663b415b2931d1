#pragma once

#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"

#include <string>

class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragFile;
class DD_DragFileDescriptor;
class TB_NodeInterface;
class UT_Command;

// A file of the template library as a drag payload (the node's id and name, described by a file descriptor of its
// kind), and such a file dropped on the dope sheet or the timeline: the library node is found by the id and its
// content goes into the scene. A SWF movie is imported as new levels, a template is rebuilt as the levels it holds,
// and an image, a sound or a linked movie becomes a cell of a bitmap, sound or media-link level, in a new level or in
// the column under the drop. The drop returns the command that undoes all it changed, and says whether anything was
// dropped at all.
class DD_FileDragAdapter : public DD_DragObject
{
public:
    // Takes both over.
    DD_FileDragAdapter(DD_DragFile* file, DD_DragFileDescriptor* descriptor);
    ~DD_FileDragAdapter() override;

    // createLevels: the file makes a new level placed at the drop position (under it with asChild); otherwise it
    // goes into the column at the drop position. makeUndo tells the views and builds the undo command.
    UT_Command* DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                     bool createLevels, AS_COVisIdx dropAt, int frame, bool asChild,
                                     CAnimationSetObj* animationSet, bool makeUndo) const;
    // The same; dropped tells whether anything went into the scene (a missing node, bytes that cannot be read, a
    // refused level: false, and the scene is as it was).
    UT_Command* DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                     bool createLevels, AS_COVisIdx dropAt, int frame, bool asChild,
                                     CAnimationSetObj* animationSet, bool makeUndo, bool& dropped) const;
    // A template node's levels, through the cell-selection adapter: rebuilt as new levels, or matched with the
    // existing columns from the drop position on.
    UT_Command* DropTemplateSequence(TB_NodeInterface* node, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                     const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt, int frame,
                                     bool asChild, CAnimationSetObj* animationSet, bool makeUndo) const;

    // The mode the file may be dropped with on the column of the target's codes (three letters a column): one file
    // on a media-link column is always linked; otherwise the file's code must begin the target's codes from the
    // column on, and a link is refused. A mode with copy, move and link false refuses the drop.
    static DD_DropMode CanDrop(const DD_DropMode& mode, const std::string& dragged, const std::string& target,
                               AS_COVisIdx column);
};
