#pragma once

#include "document/scene/AS_COVisIdx.h"

class AS_DopeSheetLevelObj;
class AS_SPCompositionOrder;
class CDopeSheetObj;
class DD_DragFileDescriptor;
class DD_DropMode;
class DD_SharedCellsBankList;
class TB_TemplateNodeInterface;

// Puts one node of the template library into a scene: a movie node is imported as the levels of a SWF movie (through
// the SWF import service), a template node is rebuilt as the levels it holds, and an image, sound or movie node
// becomes one cell of a bitmap, sound or media-link level, which can be made for the drop and placed in the
// composition order. The node's bytes come from outside: images and sounds go through the bounded readers, and
// whatever cannot be read is a failure (false), never a crash. "count" receives the number of cells written.
class DD_DropTemplateNodeUtil
{
public:
    DD_DropTemplateNodeUtil() = delete;

    // Whatever the node holds, into the scene at the drop position and frame; true when something was dropped. A
    // level made for the drop whose content cannot be put in goes again.
    static bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                        AS_SPCompositionOrder& order, const DD_DragFileDescriptor& descriptor,
                                        const DD_DropMode& mode, AS_COVisIdx dropAt, int frame, bool asChild);
    // The movie imported as new levels; true when it was and the scene has a level.
    static bool DropMovieSequence(const TB_TemplateNodeInterface* node, CDopeSheetObj& scene);
    // The template's levels rebuilt as new levels at the drop position, or written into the existing columns from
    // it on (overwriting); true when every level was built and no level's data was damaged. New levels of a drop that
    // cannot be finished go again.
    static bool DropTemplateSequence(const TB_TemplateNodeInterface* node, CDopeSheetObj& scene,
                                     AS_SPCompositionOrder& order, bool createLevels, AS_COVisIdx dropAt, int frame,
                                     bool asChild, DD_SharedCellsBankList& banks, const DD_DropMode& mode);
    // A new level for the node, named after it (made unique) and added: a media-link level when linking, else one
    // of the file's kind (sound, bitmap, or media link for a movie); null for another kind.
    static AS_DopeSheetLevelObj* CreateNewLevel(const TB_TemplateNodeInterface* node, CDopeSheetObj& scene,
                                                const DD_DragFileDescriptor& descriptor, bool link);
    // The node's content as one cell of the level, by the level's kind.
    static bool DropTemplateToLevel(const TB_TemplateNodeInterface* node, const DD_DragFileDescriptor& descriptor,
                                    AS_DopeSheetLevelObj* level, int frame, const DD_DropMode& mode,
                                    unsigned int& count, DD_SharedCellsBankList& banks);
    // The node's image decoded into a new drawing of a bitmap level; false on a cell that already shows a drawing
    // with content, or bytes that do not decode.
    static bool DropBitmapSequence(const TB_TemplateNodeInterface* node, AS_DopeSheetLevelObj* level, int frame,
                                   const DD_DropMode& mode, unsigned int& count, DD_SharedCellsBankList& banks);
    // The node linked as a media sequence at the frame; false for a template that does not load (it has no frames).
    static bool DropMediaLinkSequence(const TB_TemplateNodeInterface* node, AS_DopeSheetLevelObj* level, int frame,
                                      const DD_DropMode& mode, unsigned int& count);
    // False for no or empty sound bytes, and for bytes that are no sound.
    static bool DropSoundSequence(const TB_TemplateNodeInterface* node, AS_DopeSheetLevelObj* level, int frame,
                                  const DD_DropMode& mode, unsigned int& count);
    // Places a level made for a drop right after the column at the drop position, under the parent of the column
    // that followed it; with asChild it becomes a child of that following column (-1: after all entries).
    static void DropTemplateReorderLevel(AS_DopeSheetLevelObj* level, AS_SPCompositionOrder& order, AS_COVisIdx dropAt,
                                         bool asChild);
};
