/*
 * Drops a template library node into a scene without making an undo command.
 * DropTemplateToDopeSheet picks the route from the descriptor: movies are imported, templates are
 * rebuilt level by level, and other files get a new level that DropTemplateToLevel fills according
 * to the level's own class. A filled level is then moved to the drop position by
 * DropTemplateReorderLevel. The routes that make levels here read the scene's last level id before
 * they start, because a failed drop needs it to take those levels back.
 */
#include "document/commands/DD_DropTemplateNodeUtil.h"

#include "document/commands/DD_CellItrDragUtil.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/CSelection.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateNodeInterface.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <memory>
#include <vector>

namespace {

// The text after the last "." of the node's name: the format of its bytes.
std::string NodeFileExtension(const TB_TemplateNodeInterface& node)
{
    // Only the last dot counts: "walk.01.png" gives "png", while "walk" and "walk." both give an
    // empty string.
    const UT_String name = node.GetName();
    const auto dot = name.rfind(u'.');
    return dot == UT_String::npos ? std::string() : UT_W2S(name.substr(dot + 1));
}

// Levels added since the last level id was the given one go again, as if the drop had never begun.
void TakeBackTemplateLevels(CDopeSheetObj& scene, const std::vector<DD_CellItrDragUtil::LevelInfo>& infos,
                            DopeSheetLevelId lastLevelId)
{
    std::vector<DopeSheetLevelId> added;
    for (const DD_CellItrDragUtil::LevelInfo& info : infos)
        added.push_back(info.m_levelId);
    scene.TakeBackNewLevels(added, lastLevelId);
}

} // namespace

bool DD_DropTemplateNodeUtil::DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                                      AS_SPCompositionOrder& order,
                                                      const DD_DragFileDescriptor& descriptor, const DD_DropMode& mode,
                                                      AS_COVisIdx dropAt, int frame, bool asChild)
{
    // Movies are tested first and leave at once, so the link flag, drop position and frame play no
    // part in this route.
    if (dynamic_cast<const DD_DragMovieFileDescriptor*>(&descriptor))
        return DropMovieSequence(&node, scene);
    DD_SharedCellsBankList banks;
    if (dynamic_cast<const DD_DragTemplateFileDescriptor*>(&descriptor))
        return DropTemplateSequence(&node, scene, order, true, dropAt, frame, asChild, banks, mode);
    // Read before CreateNewLevel uses up an id, since the take-back below needs the value from
    // before the drop.
    const DopeSheetLevelId lastLevelId = scene.GetLastLevelId();
    AS_DopeSheetLevelObj* level = CreateNewLevel(&node, scene, descriptor, mode.m_link);
    unsigned int count = 0;
    // Success alone is not enough: a bitmap dropped in write mode eNoCell returns true with count
    // 0, and its level is then taken back.
    if (level && DropTemplateToLevel(&node, descriptor, level, frame, mode, count, banks) && count != 0) {
        DropTemplateReorderLevel(level, order, dropAt, asChild);
        return true;
    }
    // A level that took no cell is no drop: it goes again with whatever went into it.
    if (level)
        scene.TakeBackNewLevels({level->GetLevelId()}, lastLevelId);
    return false;
}

bool DD_DropTemplateNodeUtil::DropMovieSequence(const TB_TemplateNodeInterface* node, CDopeSheetObj& scene)
{
    if (!node)
        return false;
    const std::unique_ptr<unsigned char[]> bytes = node->CloneFileBuffer();
    if (!bytes || node->GetSize() == 0)
        return false;
    const bool imported =
        DD_ImportServices::SwfHook().Get()->Import(bytes.get(), node->GetSize(), node->GetName(), scene);
    return imported && scene.GetNumberOfLiveLevels() != 0;
}

bool DD_DropTemplateNodeUtil::DropTemplateSequence(const TB_TemplateNodeInterface* node, CDopeSheetObj& scene,
                                                   AS_SPCompositionOrder& order, bool createLevels, AS_COVisIdx dropAt,
                                                   int frame, bool asChild, DD_SharedCellsBankList& banks,
                                                   const DD_DropMode& mode)
{
    // The cast gives null for a null node as well as for a node that holds no levels, so one test
    // covers both.
    const auto* holder = dynamic_cast<const TB_QuenDalaTemplateInterface*>(node);
    if (!holder)
        return false;
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    int version = 0;
    if (!holder->GetDragLevelList(levels, descriptors, version) || !levels || !descriptors)
        return false;
    const DopeSheetLevelId lastLevelId = scene.GetLastLevelId();
    // Declared outside the try so that the handler can still see which levels were recorded before
    // an exception.
    std::vector<DD_CellItrDragUtil::LevelInfo> infos;
    try {
        if (!DD_CellItrDragUtil::BuildLevel(levels.get(), descriptors.get(), scene, order, createLevels, dropAt,
                                            asChild, infos)) {
            // Without createLevels the drop works on columns that were there before it, and those
            // must stay in the scene when it fails.
            if (createLevels)
                TakeBackTemplateLevels(scene, infos, lastLevelId);
            return false;
        }
        // The caller's mode is const, so the write mode is changed in a copy. The other settings,
        // such as the template source, carry over.
        DD_DropMode overwrite = mode;
        overwrite.m_writeMode = DD_DropMode::eOverwrite;
        CSelection first(-1, dropAt);
        CSelection last(-1, dropAt);
        DD_CellItrDragUtil::DropSequencesOrThrow(levels.get(), descriptors.get(), overwrite, scene, order, frame, infos,
                                                 createLevels, false, first, last, banks);
    } catch (const DB_Exception&) {
        if (createLevels)
            TakeBackTemplateLevels(scene, infos, lastLevelId);
        return false;
    }
    return true;
}

AS_DopeSheetLevelObj* DD_DropTemplateNodeUtil::CreateNewLevel(const TB_TemplateNodeInterface* node,
                                                              CDopeSheetObj& scene,
                                                              const DD_DragFileDescriptor& descriptor, bool link)
{
    if (!node)
        return nullptr;
    const UT_String name = scene.UniqLevelName(node->GetName());
    AS_DopeSheetLevelObj* level = nullptr;
    // The link flag outranks the file's kind: a sound dropped as a link gets a media-link level,
    // not a sound level. Movies get one either way. A template file without the flag matches no
    // branch and leaves level null.
    if (link || dynamic_cast<const DD_DragMovieFileDescriptor*>(&descriptor))
        level = AS_MediaLinkLevelObj::BuildLevel(name, scene.GetNextLevelId());
    else if (dynamic_cast<const DD_DragSoundFileDescriptor*>(&descriptor))
        level = AS_SoundLevel::BuildLevel(name, scene.GetNextLevelId());
    else if (dynamic_cast<const DD_DragImageFileDescriptor*>(&descriptor))
        level = AS_BitmapLevelObj::BuildLevel(name, scene.GetNextLevelId());
    if (!level)
        return nullptr;
    // The id is read before the pointer is handed to the scene. Afterwards only the id is used,
    // and the level returned is the one the scene finds under it.
    const DopeSheetLevelId id = level->GetLevelId();
    if (!scene.AddLevel(level))
        return nullptr;
    return scene.GetLevelPtr(id);
}

bool DD_DropTemplateNodeUtil::DropTemplateToLevel(const TB_TemplateNodeInterface* node, const DD_DragFileDescriptor&,
                                                  AS_DopeSheetLevelObj* level, int frame, const DD_DropMode& mode,
                                                  unsigned int& count, DD_SharedCellsBankList& banks)
{
    // Cleared before the checks, so a refused drop reports no cells.
    count = 0;
    if (!level || !node || frame < 0)
        return false;
    // The level's class decides, not the descriptor, which is why that parameter has no name. An
    // image dropped on a media-link level is therefore linked, while the same image on a bitmap
    // level is decoded into a drawing.
    if (dynamic_cast<AS_BitmapLevelObj*>(level))
        return DropBitmapSequence(node, level, frame, mode, count, banks);
    if (dynamic_cast<AS_MediaLinkLevelObj*>(level))
        return DropMediaLinkSequence(node, level, frame, mode, count);
    if (dynamic_cast<AS_SoundLevel*>(level))
        return DropSoundSequence(node, level, frame, mode, count);
    return false;
}

bool DD_DropTemplateNodeUtil::DropBitmapSequence(const TB_TemplateNodeInterface* node, AS_DopeSheetLevelObj* level,
                                                 int frame, const DD_DropMode& mode, unsigned int& count,
                                                 DD_SharedCellsBankList& banks)
{
    auto* bitmaps = dynamic_cast<AS_BitmapLevelObj*>(level);
    if (!node || !bitmaps || frame < 0)
        return false;
    // Checked before the bytes are cloned and decoded. A drawing without a drawing object counts
    // as empty and does not block the drop.
    if (const AS_DopeSheetDrawingObj* shown = bitmaps->GetDrawing(unsigned(frame)); shown && shown->GetDrawingObj())
        return false;
    count = 0;
    std::unique_ptr<unsigned char[]> bytes = node->CloneFileBuffer();
    if (!bytes || node->GetSize() == 0)
        return false;
    BM_StoredBitmap stored(NodeFileExtension(*node).c_str(), 0);
    // release() gives up the buffer to the stored bitmap, so bytes is null from here on and the
    // size has to come from the node.
    stored.SetBuffer(reinterpret_cast<char*>(bytes.release()), node->GetSize());
    std::unique_ptr<BM_Bitmap> bitmap = BM_System::Load(stored, 0);
    if (!bitmap)
        return false;
    bitmaps->DropDrawing(new GR_BitmapDrawingObj(new BM_QDTBitmap(bitmap.release())), unsigned(frame), mode, banks);
    // In write mode eNoCell the drawing is made but no cell shows it, so the result is true with
    // count 0. Callers must look at count, or at the banks, to tell this from a drop that wrote a
    // cell.
    count = mode.m_writeMode != DD_DropMode::eNoCell ? 1 : 0;
    return true;
}

bool DD_DropTemplateNodeUtil::DropMediaLinkSequence(const TB_TemplateNodeInterface* node, AS_DopeSheetLevelObj* level,
                                                    int frame, const DD_DropMode& mode, unsigned int& count)
{
    auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(level);
    if (!node || !media)
        return false;
    // A template that does not load has no frames: linked, it would be an empty sequence that shows nothing.
    AS_MediaManager* manager = media->GetMediaManager();
    // A level without a media manager is refused in the same way as a template that does not load.
    const AS_MediaObj* linked = manager ? manager->FindOrAddTemplate(*node) : nullptr;
    if (!linked || linked->GetLength() <= 0)
        return false;
    return media->DropMedia(*node, frame, mode, count);
}

bool DD_DropTemplateNodeUtil::DropSoundSequence(const TB_TemplateNodeInterface* node, AS_DopeSheetLevelObj* level,
                                                int frame, const DD_DropMode& mode, unsigned int& count)
{
    auto* sound = dynamic_cast<AS_SoundLevel*>(level);
    if (!node || !sound || frame < 0)
        return false;
    const std::unique_ptr<unsigned char[]> bytes = node->CloneFileBuffer();
    if (!bytes || node->GetSize() == 0)
        return false;
    // The buffer is freed when this method returns, so it is only lent to DropSound for the length
    // of the call. DropSound also sets count.
    return sound->DropSound(bytes.get(), node->GetSize(), node->GetName(), unsigned(frame), mode, count);
}

// With columns A B C D the new level N first goes to the end: A B C D N. A drop at index 1 makes
// next 2, which is C, so N is placed after B: A B N C D. A drop at -1 makes next 0 and places N
// before A. A drop at 3 makes next 4, which is N itself, so nothing more is moved.
void DD_DropTemplateNodeUtil::DropTemplateReorderLevel(AS_DopeSheetLevelObj* level, AS_SPCompositionOrder& order,
                                                       AS_COVisIdx dropAt, bool asChild)
{
    if (!level)
        return;
    // The scene put the new level at the front: at the end the others have the places the drop position names.
    order.ChangeParent(order.GetIdxFromLevelId(level->GetLevelId()), -1);
    const AS_COVisIdx::eVisGroup group = dropAt.GetGroup();
    const int next = dropAt.GetIndex() + 1;
    // Looks the index up anew on each call. Changing a parent or the order can shift tree indices,
    // so none may be kept across such a call.
    const auto treeIndex = [&](int index) { return DD_CellItrDragUtil::TreeIndex(order, AS_COVisIdx(group, index)); };
    if (asChild) {
        // The last child of the column that followed the drop position; after all entries without one.
        if (dropAt.GetIndex() != -1 && treeIndex(next) >= 0)
            order.ChangeParent(order.GetIdxFromLevelId(level->GetLevelId()), treeIndex(next));
        return;
    }
    if (next < order.GetVisibleSize(group) && treeIndex(next) >= 0) {
        // Taking the following column's parent keeps the level among its new neighbours when the
        // drop falls inside a group. A parent of -1 is the top level, where the level already is.
        const int parent = order.GetParentIdx(treeIndex(next));
        if (parent != -1)
            order.ChangeParent(order.GetIdxFromLevelId(level->GetLevelId()), parent);
    }
    // Read after the parent change, which may have moved the level.
    const int current = order.GetIdxFromLevelId(level->GetLevelId());
    if (treeIndex(next) == current)
        return;
    // Reached for drop position -1, where there is no column to go after, so the level goes before
    // the first one.
    if (next < 1) {
        order.ReorderLevel(current, treeIndex(next), true);
        return;
    }
    const int before = treeIndex(next - 1);
    // The level cannot be placed relative to itself, and a negative index means there is no column
    // to follow.
    if (before != current && before >= 0)
        order.ReorderLevel(current, before, false);
}
