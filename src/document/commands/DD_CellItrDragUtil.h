#pragma once

#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <vector>

class AS_DopeSheetId;
class AS_DopeSheetLevelObj;
class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class CSelection;
class DB_RegisterObjList;
class DC_DrawingSelection;
class DD_DragLevel;
class DD_DragLevelDescriptor;
class DD_DragLevelDescriptorList;
class DD_DragLevelList;
class DD_DropMode;
class DD_SharedCellsBankList;
class UT_ComplexCommand;

// Puts dragged levels into a scene: finds or builds the level that receives each dragged level (new levels get
// unique names, same-named ones become clones of the first, and they take the place and depth the drag gave them),
// writes the dragged runs into those levels and reports the rectangle of cells they fill, and builds the commands
// that extend exposure around a drop. The calling order: BuildLevel; for a drop into existing columns
// ExtendExposure before any cell is written; DropSequences; then, for an undo, BuildDrawingSelection of the banks
// the level drops filled.
class DD_CellItrDragUtil
{
public:
    // One entry per dragged level, in the order of the dragged level list.
    struct LevelInfo
    {
        // The scene level that receives the dragged level; -1 for none.
        DopeSheetLevelId m_levelId = kNoLevelId;
        AS_CommonLevelId m_commonLevelId;
        // The shared data the dragged level came from, as its properties say.
        AS_CommonLevelId m_sourceCommonLevelId;
    };

    DD_CellItrDragUtil() = delete;

    // The entry index of a drop position: group 2 through its table of visible entries, groups 0 and 1 directly;
    // -1 for another group or an index out of range.
    static int TreeIndex(const AS_SPCompositionOrder& order, AS_COVisIdx position);
    // Whether new levels can be placed at the position: a known group and an index up to the group's visible size
    // (the size itself places them after the last entry); -1 only under asChild (after all entries).
    static bool IsValidDropPosition(const AS_SPCompositionOrder& order, AS_COVisIdx position, bool asChild);
    // Whether the depths form a tree the levels can be rebuilt in: the first is 1, none is below 1, none is more
    // than one deeper than the one before, and a level one deeper than the one before hangs under a level that
    // takes children (a peg, an effect or a parameter group).
    static bool AreDepthsValid(const DD_DragLevelDescriptorList& descriptors);

    // Appends one entry per dragged level. Into existing columns (createLevels false) the receiving levels are the
    // columns from dropAt on, which must exist. As new levels, each is built, named, added or cloned and placed; true
    // when every dragged level got a level. A failure leaves the levels added so far in the scene and in infos.
    static bool BuildLevel(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors, CDopeSheetObj& scene,
                           AS_SPCompositionOrder& order, bool createLevels, AS_COVisIdx dropAt, bool asChild,
                           std::vector<LevelInfo>& infos);
    // A new level of the descriptor's kind under the scene's next level id, not yet added; null for another class or
    // a failure to build.
    static AS_DopeSheetLevelObj* CreateLevel(DD_DragLevelDescriptor* descriptor, CDopeSheetObj& scene,
                                             const UT_String& name);
    // The dragged level's name and the shared data it came from; an empty name and none without properties.
    static void ExtractProperty(DD_DragLevel* level, UT_String& name, AS_CommonLevelId& sourceCommonId);

    // Drops every dragged level into its receiving level at the frame (the drag's first frame lands there) and widens
    // first and last to the cells written. False when a level's data was damaged (DB_Exception); the levels before
    // it keep what they got. The cells are selected in the given columns, entry for entry, or else in group 1.
    static bool DropSequences(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors,
                              const DD_DropMode& mode, CDopeSheetObj& scene, AS_SPCompositionOrder& order, int frame,
                              std::vector<LevelInfo>& infos, bool applyProperties, bool passOn, CSelection& first,
                              CSelection& last, DD_SharedCellsBankList& banks, const AS_COVisIdxCol* columns = nullptr);
    // The same, but a damaged level's DB_Exception goes to the caller, who takes the drop back.
    static void DropSequencesOrThrow(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors,
                                     const DD_DropMode& mode, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                     int frame, std::vector<LevelInfo>& infos, bool applyProperties, bool passOn,
                                     CSelection& first, CSelection& last, DD_SharedCellsBankList& banks,
                                     const AS_COVisIdxCol* columns = nullptr);
    // The drawing mode a mode of 2 stands for in the level: 1 (the dropped content goes to the drawings of the same
    // name) when the cells come back to the shared data they were taken from, in this open project; else 0.
    static int DecideDrawingMode(const DD_DragLevelList& levels, const CDopeSheetObj& scene,
                                 const AS_DopeSheetLevelObj& level, const AS_CommonLevelId& source);
    // The runs of one dragged level; the unnamed flag is not used.
    static void DropLevelSequences(const DD_DragLevelDescriptor& descriptor, const DD_DragLevel& dragged,
                                   DD_SharedCellsBankList& banks, AS_DopeSheetLevelObj& level, int frame,
                                   const DD_DropMode& mode, bool, CSelection& first, CSelection& last,
                                   AS_SPCompositionOrder& order, int top, DB_RegisterObjList& objects, bool passOn,
                                   const AS_COVisIdx* column = nullptr);
    // Widens the rectangle [first, last] (both start with frame -1) to hold the run.
    static void SelectSequence(AS_COVisIdx position, long start, long length, CSelection& first, CSelection& last);
    // With drawing timing and auto-extend exposure, the drawing levels that end before the drop frame have their last
    // exposure lengthened up to it, and with keyframe mode an overwrite keeps what followed; null when nothing had to
    // change, else the commands that undo it (the caller's).
    static UT_ComplexCommand* ExtendExposure(const DD_DropMode& mode, const std::vector<LevelInfo>& infos, int frame,
                                             CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                             CAnimationSetObj* animationSet);
    // The drawings the level drops made (to delete on undo) or gave new content (with the content to put back),
    // bank by bank in name order.
    static void BuildDrawingSelection(const DD_SharedCellsBankList& banks, const AS_DopeSheetId& scene,
                                      DC_DrawingSelection& drawings);
};
