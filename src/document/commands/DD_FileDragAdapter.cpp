/*
 * Drops a dragged library file into a scene and, on request, returns the command that undoes the
 * drop. The dragged object carries only an id, so the node is looked up first. Unlinked movies and
 * templates then go to the import service or the cell-selection adapter, while the rest is written
 * as cells through DD_DropTemplateNodeUtil. The returned command and the dropped flag are separate
 * results: null with dropped true is a drop that went in without an undo. CanDrop answers
 * beforehand, from file codes alone, whether a column takes the drag.
 */
#include "document/commands/DD_FileDragAdapter.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_CreateLevelCommand.h"
#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/commands/DD_CellItrDragUtil.h"
#include "document/commands/DD_DropTemplateNodeUtil.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateNodeInterface.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"

#include <memory>
#include <vector>

namespace {

using Kind = AS_DopeSheetUpdateData;

// Column kinds are packed into one string, this many characters per column, so column n starts at
// n times this length.
constexpr std::size_t kFileCodeLength = 3;

TB_NodeInterface* FindLibraryNode(CAnimationSetObj* animationSet, const UT_Id& id)
{
    // Without a given animation set the shared one is searched. When that is null too, the node
    // counts as not found.
    CAnimationSetObj* project = animationSet ? animationSet : CAnimationSetObj::s_pAS;
    return project ? project->FindTemplateNode(id) : nullptr;
}

void TellFileCannotBeImported()
{
    UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                  UT_LoadString(UT_String("IDS_DD_CANNOT_IMPORT_QDT"), "DD_Strings"));
}

// A template node's levels through the cell-selection adapter; dropped tells whether they went in.
UT_Command* DropTemplateLevels(TB_NodeInterface* node, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                               const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt, int frame, bool asChild,
                               CAnimationSetObj* animationSet, bool makeUndo, bool& dropped)
{
    // Set first, so that the early returns below report that nothing went in.
    dropped = false;
    const auto* holder = dynamic_cast<const TB_QuenDalaTemplateInterface*>(node);
    if (!holder)
        return nullptr;
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    int version = 0;
    if (!holder->GetDragLevelList(levels, descriptors, version) || !levels || !descriptors)
        return nullptr;
    // The adapter takes over both lists and lives only for this call, so the returned command has
    // to outlive it.
    const DD_CellItrDragAdapter adapter(levels.release(), descriptors.release());
    return adapter.DropToDopsheetObject(scene, order, mode, createLevels, dropAt, frame, asChild, animationSet, false,
                                        makeUndo, dropped);
}

} // namespace

DD_FileDragAdapter::DD_FileDragAdapter(DD_DragFile* file, DD_DragFileDescriptor* descriptor)
    : DD_DragObject(file, descriptor, 53)
{
}

DD_FileDragAdapter::~DD_FileDragAdapter() = default;

// This form discards the dropped flag, so its caller cannot tell a failed drop from one that went
// in without an undo command.
UT_Command* DD_FileDragAdapter::DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                     const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt,
                                                     int frame, bool asChild, CAnimationSetObj* animationSet,
                                                     bool makeUndo) const
{
    bool dropped = false;
    return DropToDopsheetObject(scene, order, mode, createLevels, dropAt, frame, asChild, animationSet, makeUndo,
                                dropped);
}

UT_Command* DD_FileDragAdapter::DropToDopsheetObject(CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                     const DD_DropMode& mode, bool createLevels, AS_COVisIdx dropAt,
                                                     int frame, bool asChild, CAnimationSetObj* animationSet,
                                                     bool makeUndo, bool& dropped) const
{
    dropped = false;
    const auto* file = dynamic_cast<const DD_DragFile*>(GetDragDataObject());
    const auto* descriptor = dynamic_cast<const DD_DragFileDescriptor*>(GetDragObjectDescriptor());
    if (!file || !descriptor || frame < 0)
        return nullptr;
    // The library may no longer hold the node the drag began with. A node that is no template node
    // is refused in the same way.
    TB_NodeInterface* found = FindLibraryNode(animationSet, file->GetGuid());
    auto* node = dynamic_cast<TB_TemplateNodeInterface*>(found);
    if (!node)
        return nullptr;
    // New drawings, remembering the template and version they came from.
    DD_DropMode dropMode = mode;
    dropMode.m_drawingMode = 0;
    dropMode.SetTemplateSource(node->GetId(), node->GetVersionId());

    const bool movie = dynamic_cast<const DD_DragMovieFileDescriptor*>(descriptor) != nullptr;
    const bool holdsTemplate = dynamic_cast<const DD_DragTemplateFileDescriptor*>(descriptor) != nullptr;
    // A movie that is linked, or dropped on existing columns, skips the import and is handled as
    // cells further down.
    if (movie && !dropMode.m_link && createLevels) {
        // An undo command needs both the request and an animation set. Without either one the
        // movie is still imported, but null is returned.
        if (!animationSet || !makeUndo) {
            dropped = DD_DropTemplateNodeUtil::DropMovieSequence(node, scene);
            return nullptr;
        }
        const std::unique_ptr<unsigned char[]> bytes = node->CloneFileBuffer();
        if (!bytes || node->GetSize() == 0)
            return nullptr;
        UT_Command* undo = DD_ImportServices::SwfHook().Get()->ImportWithUndo(bytes.get(), node->GetSize(),
                                                                              node->GetName(), scene, *animationSet);
        // In this branch the command is the only sign of success, so a null one means the import
        // failed.
        dropped = undo != nullptr;
        return undo;
    }
    if (holdsTemplate && !dropMode.m_link && createLevels) {
        return DropTemplateLevels(node, scene, order, dropMode, true, dropAt, frame, asChild, animationSet, makeUndo,
                                  dropped);
    }

    // Has to be read before CreateNewLevel, because taking the level back relies on the last id
    // from before the drop.
    const DopeSheetLevelId lastLevelId = scene.GetLastLevelId();
    AS_DopeSheetLevelObj* level = nullptr;
    if (createLevels) {
        level = DD_DropTemplateNodeUtil::CreateNewLevel(node, scene, *descriptor, dropMode.m_link);
    } else {
        level = order.GetLevelVisiblePtr(dropAt);
        // A template dropped on a media-link column stays on the cell route and is linked there.
        // On any other column, or where there is none, its levels are written out unless a link
        // was asked for.
        if (!dynamic_cast<AS_MediaLinkLevelObj*>(level) && holdsTemplate && !dropMode.m_link) {
            return DropTemplateLevels(node, scene, order, dropMode, false, dropAt, frame, asChild, animationSet,
                                      makeUndo, dropped);
        }
    }

    unsigned int count = 0;
    DD_SharedCellsBankList banks;
    // A null level, whether it could not be made or no column is there, is refused by this call
    // and ends in the message below.
    const bool put =
        DD_DropTemplateNodeUtil::DropTemplateToLevel(node, *descriptor, level, frame, dropMode, count, banks);
    // A drop that wrote no cell and made no drawing (a sound without frames, a frame a media sequence covers
    // already) put nothing in either.
    if (!put || (count == 0 && banks.GetBanks().empty())) {
        TellFileCannotBeImported();
        // A level made for the drop goes again: the scene is as it was.
        if (createLevels && level)
            scene.TakeBackNewLevels({level->GetLevelId()}, lastLevelId);
        return nullptr;
    }
    dropped = true;

    if (!createLevels) {
        // The cells written, and the drawings made for them, go with the undo; a drop that wrote no cell (write mode
        // 3) still made its drawing.
        AS_CellIterator cells(&scene, &order);
        // The last frame is inclusive: 3 cells written from frame 10 cover frames 10 to 12.
        cells.SetSelection(frame, dropAt, frame + int(count) - 1, dropAt);
        cells.SetCurrentPos(frame, dropAt);
        if (!makeUndo || !animationSet)
            return nullptr;
        DC_DrawingSelection drawings;
        DD_CellItrDragUtil::BuildDrawingSelection(banks, scene.GetId(), drawings);
        // No timing has changed in this case, so no notification is sent and the undo only has to
        // remove the drawings.
        if (count == 0) {
            if (drawings.IsEmpty())
                return nullptr;
            return new DC_RemoveDrawingCommand(animationSet, drawings, true, cells, scene.GetId());
        }
        animationSet->GetDopeSheetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, cells);
        // Reverse fills in the mode the undo command works with, taken from dropMode as it was
        // actually used and not from the caller's mode.
        DD_DropMode reversed;
        dropMode.Reverse(reversed);
        return DC_CreateRemoveCellsAndDrawingsCommand(animationSet, true, cells, reversed, drawings, scene.GetId());
    }

    // The level is placed before listeners are told about it, so they find it in its final
    // position.
    DD_DropTemplateNodeUtil::DropTemplateReorderLevel(level, order, dropAt, asChild);
    if (!makeUndo || !animationSet)
        return nullptr;
    // The undo removes the whole level by id, and the cells and drawings inside it need no
    // commands of their own.
    const std::vector<DopeSheetLevelId> ids{level->GetLevelId()};
    animationSet->GetDopeSheetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsAdded, scene, ids,
                                                            {level->GetCommonLevelId()});
    // Also when the level took no cell: it holds the drawing the drop made.
    return new DC_RemoveLevelCommand(animationSet, true, scene.GetId(), ids);
}

// Unlike DropToDopsheetObject, this passes the mode on unchanged: the drawing mode is not reset
// and no template source is set, so the caller has to do both if they are wanted.
UT_Command* DD_FileDragAdapter::DropTemplateSequence(TB_NodeInterface* node, CDopeSheetObj& scene,
                                                     AS_SPCompositionOrder& order, const DD_DropMode& mode,
                                                     bool createLevels, AS_COVisIdx dropAt, int frame, bool asChild,
                                                     CAnimationSetObj* animationSet, bool makeUndo) const
{
    bool dropped = false;
    return DropTemplateLevels(node, scene, order, mode, createLevels, dropAt, frame, asChild, animationSet, makeUndo,
                              dropped);
}

DD_DropMode DD_FileDragAdapter::CanDrop(const DD_DropMode& mode, const std::string& dragged, const std::string& target,
                                        AS_COVisIdx column)
{
    // With target "AAAMMLBBB" the valid indices are 0 to 2. Index 3 would start at character 9,
    // the length of the string, and is refused.
    const int index = column.GetIndex();
    // A column before the first or past the last refuses, as does a target without columns.
    if (target.size() < kFileCodeLength || index < 0 || std::size_t(index) * kFileCodeLength >= target.size())
        return DD_DropMode(false, false, false);
    const std::size_t from = std::size_t(index) * kFileCodeLength;
    // A media-link column takes any single file, whatever its code, but only as a link, so copy
    // and move are switched off even if they were requested. In "AAAMMLBBB" this is column 1,
    // which starts at character 3.
    if (target.compare(from, kFileCodeLength, "MML") == 0 && dragged.size() == kFileCodeLength) {
        DD_DropMode link = mode;
        link.m_copy = false;
        link.m_move = false;
        link.m_link = true;
        return link;
    }
    // Elsewhere the dragged codes must match the columns one for one from the drop column on.
    // "AAABBB" fits "CCCAAABBB" at column 1, but not at column 2, where only three characters
    // remain. An empty code is excluded because it would match everywhere, and a link request is
    // refused here.
    if (!mode.m_link && !dragged.empty() && target.size() - from >= dragged.size() &&
        target.compare(from, dragged.size(), dragged) == 0)
        return mode;
    return DD_DropMode(false, false, false);
}
