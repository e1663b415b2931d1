/*
 * Keeps one TL_Layer for each entry of the scene's composition order and maps timeline rows to
 * those entries, so that rows, entries and selection stay in step with the document. Notifications
 * from the document raise update flags; Update then rebuilds the list in one pass, reusing layers
 * by level id. Internal indices are entry indices, while rows count only the shown entries, and
 * m_visibleIndices translates between them. The selection is stored in internal indices and passed
 * to and from the shared cell iterator. Edits go the other way, as undoable commands or as colour
 * settings followed by a notification.
 */
#include "app/timeline/TL_WebQuenLayerList.h"

#include "app/timeline/TL_FrameTypeCursor.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_Track.h"
#include "document/commands/DC_SceneCommands.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace TL_WebQuenLayerListImpl {

// Red goes into the lowest byte and blue into the third: red 0xE0, green 0xC0 and blue 0x80 give
// 0x80C0E0.
unsigned long PackColor(const PR_UserColorSettings::ColumnSettings& colour)
{
    return static_cast<unsigned long>(colour.red) | (static_cast<unsigned long>(colour.green) << 8) |
           (static_cast<unsigned long>(colour.blue) << 16);
}

// Each cell's symbol: a new drawing, the previous cell's drawing again, or nothing on an empty cell.
void SetDrawingSymbols(TL_Track& track, const AS_DrawingLevelObj& level, int start, int frames)
{
    // The track is sized here before its symbols are set, so a reused layer whose level grew or
    // shrank needs no separate step.
    track.SetNumberOfFrames(frames);
    // -1 is the id of an empty cell, and starting from it makes the first drawing count as new.
    // Ids 7, 7, -1, 7 give drawing, repetition, nothing, drawing: the gap resets the comparison,
    // so the last 7 is not shown as a repetition.
    DopeSheetDrawingId previous = -1;
    for (int j = 0; j < frames; ++j) {
        // Symbols are stored relative to the track's start, while the level is asked by scene
        // frame, hence start + j.
        const DopeSheetDrawingId id = level.GetCellDrawingId(static_cast<unsigned>(start + j));
        TL_FrameSymbol* symbol = nullptr;
        if (id != -1)
            symbol =
                id == previous ? TL_ElementLayer::GetRepetitionDrawingSymbol() : TL_ElementLayer::GetDrawingSymbol();
        track.SetFrameSymbol(j, symbol);
        previous = id;
    }
}

// Each frame's key marks: the peg's own motion, rotation or skew, and scale keys, and keys of the pegs below it.
void SetPegSymbols(TL_Track& track, AS_CompositionOrder* order, AS_PegLevelObj& peg, int frames)
{
    // Without common peg data there are no functions to read, and the track keeps the symbols it
    // already had.
    AS_CommonPegLevel* common = peg.GetPegCommon();
    if (!common)
        return;
    AS_CommonPegLevel::Attributes& functions = common->GetAttributes();
    // The cursors hold their own position and move on with each NextSymbol call. Each one must be
    // stepped exactly once per pass of the loop, or its marks drift away from those of the others.
    TL_FrameTypeCursor3D motion(functions.motionPath.Get(), 0);
    TL_FrameTypeCursor2D rotation(functions.rotationAngle.Get(), 0);
    TL_FrameTypeCursor2D skew(functions.skewingAngle.Get(), 0);
    TL_FrameTypeCursor2D scaleEW(functions.scaleEW.Get(), 0);
    TL_FrameTypeCursor2D scaleNS(functions.scaleNS.Get(), 0);
    TL_FrameTypeChildPegCursor children(order, &peg);
    for (int j = 0; j < frames; ++j) {
        const TL_PegSymbol::FrameType path = motion.NextSymbol();
        // std::max evaluates both arguments, so both cursors advance even when the first already
        // reports a key. A short-circuiting test would leave the second one behind.
        const TL_PegSymbol::FrameType turn = std::max(rotation.NextSymbol(), skew.NextSymbol());
        const TL_PegSymbol::FrameType scale = std::max(scaleEW.NextSymbol(), scaleNS.NextSymbol());
        track.SetFrameSymbol(j, TL_PegLayer::GetKeyFrameSymbol(path, turn, scale, children.NextSymbol()));
    }
}

// Each frame of the effect's span that holds a key of its parameters.
void SetEffectSymbols(TL_Track& track, const AS_EffectLevel& effect, int start, int frames)
{
    // The loop index is relative to the effect's span, the key test takes a scene frame: with
    // start 10, slot 0 asks about frame 10. Frames without a key are set to null, which clears
    // marks left from an earlier rebuild.
    for (int j = 0; j < frames; ++j)
        track.SetFrameSymbol(j, effect.IsKeyFrame(start + j) ? TL_EffectLayer::GetKeyFrameSymbol() : nullptr);
}

} // namespace TL_WebQuenLayerListImpl

using TL_WebQuenLayerListImpl::PackColor;

// What the visibility walk carries from one entry to the next.
struct TL_WebQuenLayerList::Walk
{
    // The first five fields last for the whole pass, and hiddenBelow, hiddenDepth and
    // showParameters are changed by IsEntryShown as it goes. The fields after them are filled anew
    // by Update for each entry that has a level.
    AS_SPCompositionOrder* order = nullptr;
    PR_UserColorSettings* colours = nullptr;
    // While this is true, entries deeper than hiddenDepth are hidden. The first entry at that
    // depth or shallower ends the hidden stretch.
    bool hiddenBelow = false;
    int hiddenDepth = 1;
    // Taken from the latest effect entry passed, it decides whether the parameter groups that
    // follow get a row.
    bool showParameters = true;
    // Per entry.
    UT_String name;
    int depth = 1;
    bool collapsed = false;
    bool showChildElements = true;
    bool sceneVisible = true;
    bool considered = true;
    bool hasChildren = false;
    bool hasElementChildren = false;
    int start = 0;
    int frames = 0;
    unsigned long barColor = 0;
    bool hasBackground = false;
    unsigned long background = 0;
};

// Observers are detached first, so that no notification can reach the list once its layers are
// being deleted. The data set and the iterator must still exist at this point, because Disconnect
// calls into both.
TL_WebQuenLayerList::~TL_WebQuenLayerList()
{
    Disconnect();
    for (TL_Layer* layer : m_internalLayers)
        delete layer;
}

// Detaches from the objects that m_animationSet and m_cellIterator still name, so it has to run
// before these are replaced. m_observing makes a second call harmless. The pointers themselves are
// left as they are.
void TL_WebQuenLayerList::Disconnect()
{
    if (!m_observing)
        return;
    if (m_animationSet && m_animationSet->GetDopeSheetNotifProxy())
        m_animationSet->GetDopeSheetNotifProxy()->DetachObserver(this);
    if (m_cellIterator)
        m_cellIterator->DetachObserver(this);
    m_observing = false;
}

// Switches the list to another project, or to none when project is null. The old layers go first,
// then the old observers, then the new pointers are set and the list is rebuilt at once. The list
// does not own the project, the iterator or the settings.
void TL_WebQuenLayerList::ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator,
                                           SPO_SettingsMgr* settings)
{
    for (TL_Layer* layer : m_internalLayers)
        delete layer;
    m_internalLayers.clear();
    m_internalLevelIds.clear();
    m_visibleIndices.clear();
    Disconnect();
    if (project) {
        // A project passed in must already have its notification proxy, since the pointer is used
        // unchecked. An iterator is optional, but without one Update finds no composition order
        // and shows no rows.
        project->GetDopeSheetNotifProxy()->AttachObserver(this);
        if (iterator)
            iterator->AttachObserver(this);
        m_observing = true;
    }
    m_animationSet = project;
    // An iterator without a project is dropped here because it was not attached above, and a
    // stored one would later be detached without ever having been observed.
    m_cellIterator = project ? iterator : nullptr;
    m_settingsMgr = settings;
    // The layer vector is already empty, so this only resets m_selection and touches no deleted
    // layer. The rebuild below then keeps this empty selection and, when there is a composition
    // order, empties the iterator's selection as well.
    SetSelection(TL_Selection());
    MarkForUpdate(true);
    Update(true);
    if (settings)
        NotifySelectionListeners();
}

// Only raises the flag; the layers change at the next Update. With keepSelection false the
// selection is read from the iterator straight away, in the entry indices the iterator has now.
void TL_WebQuenLayerList::MarkForUpdate(bool keepSelection)
{
    m_fullUpdatePending = true;
    if (!keepSelection)
        ReflectCellIteratorSelection();
}

// An id of -1 means the change could not be tied to one level, so a full update is asked for
// instead. Either flag is enough to make the next Update do its work.
void TL_WebQuenLayerList::MarkLevelForUpdate(DopeSheetLevelId id)
{
    m_partialUpdatePending = true;
    if (id == -1)
        m_fullUpdatePending = true;
    else
        m_levelsToUpdate.insert(id);
}

// Leaves the list with no layers, rows or selection. No update flag is raised, so the layers come
// back only after something marks the list and Update runs.
void TL_WebQuenLayerList::ClearInternalLayers()
{
    for (TL_Layer* layer : m_internalLayers)
        delete layer;
    m_internalLayers.clear();
    m_internalLevelIds.clear();
    m_visibleIndices.clear();
    SetSelection(TL_Selection());
}

// Takes a row. A row out of range becomes internal index -1, which GetInternalLayer turns into
// null, so the two range checks chain.
TL_Layer* TL_WebQuenLayerList::GetLayer(int row) const
{
    return GetInternalLayer(GetInternalIndex(row));
}

TL_Layer* TL_WebQuenLayerList::GetInternalLayer(int internal) const
{
    if (internal < 0 || internal >= GetNumberOfInternalLayers())
        return nullptr;
    return m_internalLayers[static_cast<size_t>(internal)];
}

// Returns -1 for an unknown id. Update relies on this to tell entries that already have a layer
// from new ones, and needs m_internalLevelIds to stay parallel to m_internalLayers.
int TL_WebQuenLayerList::FindInternalLayerIndexFromLevelId(DopeSheetLevelId id) const
{
    const auto found = std::find(m_internalLevelIds.begin(), m_internalLevelIds.end(), id);
    return found == m_internalLevelIds.end() ? -1 : static_cast<int>(found - m_internalLevelIds.begin());
}

DopeSheetLevelId TL_WebQuenLayerList::GetInternalLevelId(int internal) const
{
    if (internal < 0 || internal >= GetNumberOfInternalLayers())
        return -1;
    return m_internalLevelIds[static_cast<size_t>(internal)];
}

int TL_WebQuenLayerList::GetInternalIndex(int row) const
{
    if (row < 0 || row >= GetNumberOfLayers())
        return -1;
    return m_visibleIndices[static_cast<size_t>(row)];
}

// The binary search needs m_visibleIndices in ascending order, which holds because Update appends
// entries as it counts up. With visible entries 0, 1 and 4, internal 4 is row 2, and internal 3
// gives -1 because it is hidden.
int TL_WebQuenLayerList::GetRowOfInternal(int internal) const
{
    const auto found = std::lower_bound(m_visibleIndices.begin(), m_visibleIndices.end(), internal);
    if (found == m_visibleIndices.end() || *found != internal)
        return -1;
    return static_cast<int>(found - m_visibleIndices.begin());
}

// --- rebuild ---

void TL_WebQuenLayerList::Update(bool keepSelection)
{
    // With neither flag raised the call costs nothing, so it can be made as often as is
    // convenient.
    if (!m_fullUpdatePending && !m_partialUpdatePending)
        return;
    if (m_fullUpdatePending)
        m_partialUpdatePending = false;
    m_levelsToUpdate.clear();
    m_fullUpdatePending = false;
    AS_SPCompositionOrder* order = m_cellIterator ? m_cellIterator->GetCompositionOrder() : nullptr;
    if (!order) {
        // Without a composition order there is nothing to show, so the rows go and the selection
        // is emptied. The internal layers stay and are sorted out by level id once an order is
        // available again.
        m_visibleIndices.clear();
        SetInternalSelection(TL_Selection());
        m_partialUpdatePending = false;
        return;
    }

    // The selection survives by level id: the entries may have moved.
    std::vector<DopeSheetLevelId> selectedIds;
    DopeSheetLevelId currentId = -1;
    // A copy is needed because the entry indices in m_selection lose their meaning during the
    // rebuild, while the cell ranges in it are still wanted afterwards.
    TL_Selection oldSelection = m_selection;
    if (keepSelection) {
        TL_Selection walk = m_selection;
        for (int internal = walk.GetFirstLayer(); internal >= 0; internal = walk.GetNextLayer())
            selectedIds.push_back(GetInternalLevelId(internal));
        currentId = GetInternalLevelId(m_selection.GetCurrentSelectedLayer());
        if (CDopeSheetObj* scene = m_cellIterator->GetDopeSheet())
            scene->InvalidateFrameRange();
    }

    const int size = order->GetSize();
    for (size_t i = 0; i < m_internalLayers.size(); ++i) {
        // Layers of levels that have left the order are deleted, but their slots remain as null.
        // Removing the slots would shift the layers against m_internalLevelIds, which is still
        // searched below.
        if (order->GetIdxFromLevelId(m_internalLevelIds[i]) < 0) {
            delete m_internalLayers[i];
            m_internalLayers[i] = nullptr;
        }
    }
    const PR_UserColorSettings::ColumnSettings defaultBackground =
        PR_UserColorSettings::GetTimelineDefaultBackgroundColor();
    // This default is shared by all tracks and applies to those without a background colour of
    // their own, so it is set before the rows are refreshed.
    TL_Track::SetDefaultBackgroundColor(PackColor(defaultBackground));

    m_visibleIndices.clear();
    Walk walk;
    walk.order = order;
    walk.colours = m_animationSet ? m_animationSet->GetTimelineSettings() : nullptr;
    std::vector<TL_Layer*> layers;
    std::vector<DopeSheetLevelId> ids;
    for (int i = 0; i < size; ++i) {
        AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(i));
        const DopeSheetLevelId id = order->GetLevelId(i);
        const int existingIndex = FindInternalLayerIndexFromLevelId(id);
        TL_Layer* existing = existingIndex >= 0 ? m_internalLayers[static_cast<size_t>(existingIndex)] : nullptr;
        // The layer moves to the new list, and its old slot is nulled so that the clean-up after
        // the loop does not delete it. Until the swap the old vector may hold nulls, so nothing
        // that walks m_internalLayers may run in between.
        if (existing)
            m_internalLayers[static_cast<size_t>(existingIndex)] = nullptr;
        if (!level) {
            // An entry whose level is gone keeps a hidden stand-in, so internal indices stay entry indices.
            if (!existing)
                existing = new TL_MediaLayer(nullptr, UT_String(), order->GetLevelDepth(i), false, false, false, false,
                                             0, 0, 0, false, 0, UT_String(), true, true);
            // The order's own flag has to agree with m_visibleIndices for every entry, because
            // GetSelectedLayerRange reads the flag to find hidden children.
            order->SetTimelineVisible(i, false);
            layers.push_back(existing);
            ids.push_back(id);
            continue;
        }
        walk.name = level->GetDecoratedLevelName();
        walk.depth = order->GetLevelDepth(i);
        walk.collapsed = order->IsCollapsed(i);
        walk.showChildElements = order->IsShowChildElements(i);
        walk.sceneVisible = order->IsSceneVisible(i);
        walk.considered = order->IsConsidered(i);
        // Entries are listed parent first, so an entry has children exactly when the next one is
        // deeper.
        walk.hasChildren = i + 1 < size && order->GetLevelDepth(i + 1) > walk.depth;
        walk.hasElementChildren = false;
        // Looks through the whole subtree but accepts only direct children. With depths 1, 2, 3, 2
        // the first entry tests the two entries at depth 2, passes over the one at depth 3, and
        // stops at the first entry of depth 1 or less.
        for (int j = i + 1; j < size && order->GetLevelDepth(j) > walk.depth; ++j) {
            if (order->GetLevelDepth(j) == walk.depth + 1 &&
                dynamic_cast<AS_BaseLevelElement*>(order->GetLevelPtr(static_cast<unsigned>(j)))) {
                walk.hasElementChildren = true;
                break;
            }
        }
        walk.frames = level->Range();
        // A level without frames is placed at 0, and FirstFrame is not asked for it.
        walk.start = walk.frames != 0 ? level->FirstFrame() : 0;
        walk.barColor = walk.colours ? PackColor(walk.colours->GetSettingForLevelObj(*level)) : 0x80C0E0;
        walk.hasBackground = walk.colours && walk.colours->HasBackgroundColorForLevelObj(*level);
        walk.background = walk.hasBackground ? PackColor(walk.colours->GetBackgroundColorForLevelObj(*level)) : 0;

        TL_Layer* layer = RefreshOrCreateLayer(i, *level, walk, existing);
        // Set here for new and reused layers alike, since RefreshOrCreateLayer passes these flags
        // only to constructors.
        layer->SetHasChildsAndCollapsed(walk.hasChildren, walk.collapsed, walk.hasElementChildren,
                                        walk.showChildElements);
        // Must be called once for each entry, in order, because the call also carries the
        // collapsed state on to the entries below.
        const bool shown = IsEntryShown(i, *level, walk);
        if (shown)
            m_visibleIndices.push_back(i);
        order->SetTimelineVisible(i, shown);
        layers.push_back(layer);
        ids.push_back(id);
    }
    // What is still in the old vector was not claimed by any entry. Null slots are harmless to
    // delete.
    for (TL_Layer* gone : m_internalLayers)
        delete gone;
    m_internalLayers.swap(layers);
    m_internalLevelIds.swap(ids);

    if (!keepSelection)
        ReflectCellIteratorSelection();
    else
        KeepSelectionByLevelId(selectedIds, currentId, oldSelection);
    m_partialUpdatePending = false;
}

// Reuses the layer found for the level id or makes one of the matching kind, then brings its track
// up to date. Reuse keeps the same TL_Layer object across rebuilds. The result is never null, and
// Update takes ownership of it. The casts are tried in turn and the first match wins, so a level
// class derived from another listed one must be tested before its base.
TL_Layer* TL_WebQuenLayerList::RefreshOrCreateLayer(int entry, AS_DopeSheetLevelObj& level, const Walk& walk,
                                                    TL_Layer* existing)
{
    if (existing) {
        existing->SetName(walk.name);
        existing->SetDepth(walk.depth);
        existing->SetVisibility(walk.sceneVisible);
        existing->SetAnnotation(level.GetAnnotation());
        existing->SetExcluded(!walk.considered);
        TL_Track& track = existing->GetTrack();
        track.SetStartFrame(walk.start);
        track.SetNumberOfFrames(walk.frames);
        track.SetBarColor(walk.barColor);
        if (walk.hasBackground)
            track.SetBackgroundColor(walk.background);
        else
            track.ResetBackgroundColor();
    }
    const UT_String& annotation = level.GetAnnotation();
    TL_Layer* layer = existing;
    if (auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(&level)) {
        if (!layer)
            layer = new TL_ElementLayer(nullptr, drawing, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren,
                                        walk.collapsed, walk.showChildElements, walk.start, walk.frames, walk.barColor,
                                        walk.hasBackground, walk.background, !walk.considered,
                                        !dynamic_cast<AS_VectorGraphicLevelObj*>(drawing),
                                        drawing->IsScenePlanningLocked(), annotation);
        // Done for new and reused layers, because cell contents can change without any change to
        // the level's span.
        TL_WebQuenLayerListImpl::SetDrawingSymbols(layer->GetTrack(), *drawing, walk.start, walk.frames);
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(&level)) {
        if (!layer)
            layer = new TL_PegLayer(nullptr, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren, walk.collapsed,
                                    walk.showChildElements, walk.start, walk.frames, walk.barColor, walk.hasBackground,
                                    walk.background, annotation, !walk.considered, peg->IsScenePlanningLocked(),
                                    peg->GetPegDuration(), this);
        else if (auto* pegLayer = dynamic_cast<TL_PegLayer*>(layer))
            pegLayer->SetPegDuration(peg->GetPegDuration());
        // The count comes from the track and not from walk.frames, so the symbols fill exactly the
        // frames the layer has given its track.
        TL_WebQuenLayerListImpl::SetPegSymbols(layer->GetTrack(), walk.order, *peg,
                                               layer->GetTrack().GetNumberOfFrames());
    } else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(&level)) {
        // A camera with a fixed field of view has nothing to key over time.
        const int frames = camera->IsConstantFOV() ? 0 : walk.frames;
        CDopeSheetObj* scene = m_cellIterator ? m_cellIterator->GetDopeSheet() : nullptr;
        const bool current = scene && scene->GetCurrentCamera() == camera;
        if (!layer) {
            layer =
                new TL_CameraLayer(nullptr, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren, walk.collapsed,
                                   walk.showChildElements, walk.start, frames, walk.barColor, walk.hasBackground,
                                   walk.background, annotation, current, !walk.considered, this);
        } else {
            // The current camera can change while its level stays the same, so the mark is renewed
            // on reused layers too.
            layer->SetSpecialFlag(current);
            // Overrides the count set in the common part above, which is the level's full range.
            // Without this a reused camera row with a constant field of view would get its frames
            // back at the next rebuild.
            layer->GetTrack().SetNumberOfFrames(frames);
        }
    } else if (auto* sound = dynamic_cast<AS_SoundLevel*>(&level)) {
        if (!layer)
            layer = new TL_SoundLayer(nullptr, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren,
                                      walk.collapsed, walk.showChildElements, walk.start, walk.frames, walk.barColor,
                                      walk.hasBackground, walk.background, annotation, !walk.considered, sound, this);
    } else if (auto* media = dynamic_cast<AS_MediaLinkLevelObj*>(&level)) {
        if (!layer)
            layer =
                new TL_MediaLayer(nullptr, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren, walk.collapsed,
                                  walk.showChildElements, walk.start, walk.frames, walk.barColor, walk.hasBackground,
                                  walk.background, annotation, !walk.considered, media->IsScenePlanningLocked());
    } else if (auto* effect = dynamic_cast<AS_EffectLevel*>(&level)) {
        if (!layer)
            layer = new TL_EffectLayer(nullptr, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren,
                                       walk.collapsed, walk.showChildElements, walk.start, walk.frames, walk.barColor,
                                       walk.hasBackground, walk.background, annotation, !walk.considered, this,
                                       effect->GetFunctionDuration(), effect->HasParameters());
        else if (auto* effectLayer = dynamic_cast<TL_EffectLayer*>(layer))
            effectLayer->SetEffectDuration(effect->GetFunctionDuration());
        TL_WebQuenLayerListImpl::SetEffectSymbols(layer->GetTrack(), *effect, walk.start, walk.frames);
        // Read from the order on each rebuild. It is the same setting by which IsEntryShown hides
        // or shows the parameter groups below the effect.
        if (auto* effectLayer = dynamic_cast<TL_EffectLayer*>(layer))
            effectLayer->SetIncludeChildGroups(walk.order->IncludeChildGroups(entry));
    } else {
        // Parameter groups, and any level kind the timeline has no own row for.
        const int next = entry + 1;
        const bool nextIsGroup =
            next < walk.order->GetSize() &&
            dynamic_cast<AS_ParamGroupLevel*>(walk.order->GetLevelPtr(static_cast<unsigned>(next)));
        if (!layer)
            layer = new TL_EffectPrmLayer(nullptr, walk.name, walk.depth, walk.sceneVisible, walk.hasChildren,
                                          walk.collapsed, walk.showChildElements, walk.start, walk.frames,
                                          walk.barColor, walk.hasBackground, walk.background, annotation,
                                          !walk.considered, nextIsGroup, this);
    }
    return layer;
}

// Decides whether an entry gets a row and updates the walk for the entries after it. For depths 1,
// 2, 3, 1 with the first entry collapsed, hiddenDepth becomes 1, the entries at depth 2 and 3 are
// hidden, and the last one, not being deeper than 1, is shown and starts afresh.
bool TL_WebQuenLayerList::IsEntryShown(int entry, AS_DopeSheetLevelObj& level, Walk& walk) const
{
    // Comes before the test for hidden entries, so the setting always belongs to the latest
    // effect, even one that has no row itself.
    if (dynamic_cast<AS_EffectLevel*>(&level))
        walk.showParameters = walk.order->IncludeChildGroups(entry);
    if (walk.hiddenBelow && walk.depth > walk.hiddenDepth)
        return false;
    walk.hiddenDepth = walk.depth;
    walk.hiddenBelow = walk.collapsed;
    if (dynamic_cast<AS_ParamGroupLevel*>(&level) && !walk.showParameters) {
        // Hides what lies below the group as well. hiddenDepth is already the group's depth, so
        // the stretch ends at its next sibling.
        walk.hiddenBelow = true;
        return false;
    }
    if (dynamic_cast<AS_BaseLevelElement*>(&level)) {
        // The parent is the nearest entry above that is shallower.
        for (int j = entry - 1; j >= 0; --j) {
            // The parent's setting decides for its child elements. An element with no shallower
            // entry above it falls through and is shown.
            if (walk.order->GetLevelDepth(j) < walk.depth)
                return walk.order->IsShowChildElements(j);
        }
    }
    return true;
}

// Rebuilds the selection in the new entry indices. The ids must be in the same order as the layers
// of oldSelection, as position i links an id to its cells. Ids that no longer exist are skipped,
// but if the current level itself is gone, the whole selection is dropped.
void TL_WebQuenLayerList::KeepSelectionByLevelId(const std::vector<DopeSheetLevelId>& ids, DopeSheetLevelId currentId,
                                                 const TL_Selection& oldSelection)
{
    if (oldSelection.GetNumberOfLayers() == 0) {
        m_cellIterator->SetEmptySelection();
        SetInternalSelection(TL_Selection());
        return;
    }
    TL_Selection kept;
    const int current = currentId == -1 ? -1 : FindInternalLayerIndexFromLevelId(currentId);
    if (current >= 0) {
        for (size_t i = 0; i < ids.size(); ++i) {
            const int internal = FindInternalLayerIndexFromLevelId(ids[i]);
            if (internal < 0)
                continue;
            const TL_CellsSelection& cells = oldSelection.GetCellsAt(static_cast<int>(i));
            if (cells.IsCell())
                kept.AddLayer(internal, cells);
            else
                kept.AddLayer(internal);
        }
        kept.SetCurrentSelectedLayer(current);
    }
    SetInternalSelection(kept);
    // The iterator holds entry indices too, so it must be given the new ones before its other
    // observers are told.
    SetSelectionOnIterator(m_selection, *m_cellIterator, false, true, false);
    m_notifyingCellIterator = true;
    AS_CellIteratorObserverData data{0, -1};
    m_cellIterator->UpdateAllObserver(this, data);
    m_notifyingCellIterator = false;
}

// --- selection ---

TL_Selection TL_WebQuenLayerList::GetSelection() const
{
    // Rows of the internal selection; selected entries hidden under a collapsed parent have no row.
    TL_Selection rows;
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        const int row = GetRowOfInternal(m_selection.GetLayerIndex(i));
        if (row < 0)
            continue;
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        if (cells.IsCell())
            rows.AddLayer(row, cells);
        else
            rows.AddLayer(row);
    }
    // A current entry hidden under a collapsed parent has no row either, so the current row can be
    // -1 while other rows are selected.
    rows.SetCurrentSelectedLayer(GetRowOfInternal(m_selection.GetCurrentSelectedLayer()));
    return rows;
}

// Translates rows to internal indices and drops rows out of range. The current layer is taken from
// the first entry of rows, not from the current layer that rows carries.
void TL_WebQuenLayerList::SetSelection(const TL_Selection& rows)
{
    TL_Selection internal;
    for (int i = 0; i < rows.GetNumberOfLayers(); ++i) {
        const int index = GetInternalIndex(rows.GetLayerIndex(i));
        if (index < 0)
            continue;
        const TL_CellsSelection& cells = rows.GetCellsAt(i);
        if (cells.IsCell())
            internal.AddLayer(index, cells);
        else
            internal.AddLayer(index);
    }
    internal.SetCurrentSelectedLayer(rows.GetNumberOfLayers() > 0 ? GetInternalIndex(rows.GetLayerIndex(0)) : -1);
    SetInternalSelection(internal);
}

void TL_WebQuenLayerList::SetInternalSelection(const TL_Selection& selection)
{
    for (int i = 0; i < GetNumberOfInternalLayers(); ++i) {
        TL_Layer* layer = m_internalLayers[static_cast<size_t>(i)];
        layer->SetCurrentMode(i == selection.GetCurrentSelectedLayer());
        const bool selected = selection.IsLayerIncluded(i);
        if (layer->IsSelected() != selected) {
            layer->SetSelectedMode(selected);
            layer->Refresh();
        }
    }
    m_selection = selection;
}

// Writes a selection to an iterator. With explicitColumns the entries are the selection's own
// layers; otherwise they come from GetSelectedLayerRange, which adds hidden children. An empty
// selection empties the iterator's too.
void TL_WebQuenLayerList::SetSelectionOnIterator(const TL_Selection& selection, AS_CellIterator& iterator,
                                                 bool useLayerRanges, bool explicitColumns, bool fromFrameZero) const
{
    if (selection.GetNumberOfLayers() == 0) {
        iterator.SetEmptySelection();
        return;
    }
    AS_COVisIdxCol columns;
    int first = 0;
    int last = 0;
    // Only explicit columns say whether whole layers are meant; the other form leaves the flag to SetSelection.
    std::optional<bool> wholeLevels;
    if (explicitColumns) {
        for (int i = 0; i < selection.GetNumberOfLayers(); ++i)
            columns.emplace_back(AS_COVisIdx::kAllLevelsGroup, selection.GetLayerIndex(i));
        if (selection.GetCellsAt(0).IsCell() || useLayerRanges) {
            // The frame range is the union over all layers, with inclusive ends. Three cells from
            // 5 and two cells from 2 give first 2 and last 7.
            first = INT_MAX;
            last = INT_MIN;
            for (int i = 0; i < selection.GetNumberOfLayers(); ++i) {
                const TL_CellsSelection& cells = selection.GetCellsAt(i);
                wholeLevels = !cells.IsCell();
                if (cells.IsCell()) {
                    first = std::min(first, cells.GetStartCell());
                    last = std::max(last, cells.GetStartCell() + cells.GetNumberOfCells() - 1);
                } else if (const TL_Layer* layer = GetInternalLayer(selection.GetLayerIndex(i))) {
                    const TL_Track& track = layer->GetTrack();
                    first = std::min(first, track.GetStartFrame());
                    last = std::max(last, track.GetStartFrame() + track.GetNumberOfFrames() - 1);
                }
            }
            // An empty track ends one frame before it starts, so the range is widened to at least
            // one cell: start 0 with no frames gives last -1, which becomes 0.
            last = std::max(last, first);
        } else {
            // Whole layers without their ranges are reduced to the current frame, and the
            // whole-level flag carries the real meaning.
            first = last = iterator.GetCurrentFrame();
            wholeLevels = true;
        }
    } else {
        if (!GetSelectedLayerRange(columns, true, false, false))
            return;
        const TL_CellsSelection& cells = selection.GetCellsAt(0);
        first = fromFrameZero ? 0 : cells.GetStartCell();
        // The length is kept when the range is moved to the start: three cells from 4 become 0 to
        // 2 with fromFrameZero, else 4 to 6. With no cells, last is -1, and the columns are then
        // selected without a frame range.
        last = cells.GetNumberOfCells() > 0 ? first + cells.GetNumberOfCells() - 1 : -1;
    }
    std::sort(columns.begin(), columns.end(), [](const AS_COVisIdx& a, const AS_COVisIdx& b) {
        return a.GetGroup() != b.GetGroup() ? a.GetGroup() < b.GetGroup() : a.GetIndex() < b.GetIndex();
    });
    if (fromFrameZero)
        first = 0;
    if (last < 0)
        iterator.SetSelection(columns);
    else
        iterator.SetSelection(columns, std::max(first, 0), std::max(last, 0));
    // Whole layers kept at one cell read back as whole layers (ReflectCellIteratorSelection).
    if (wholeLevels)
        iterator.SetWholeLevels(*wholeLevels);
    // The frame is left alone and only the level changes, so the iterator's current level matches
    // the selection's current layer.
    const int current = selection.GetCurrentSelectedLayer();
    if (current >= 0)
        iterator.SetCurrentPos(iterator.GetCurrentFrame(), AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, current));
}

// Tells the list's own listeners first, then writes the selection to the shared iterator and
// announces it there. Without an iterator only the first step happens.
void TL_WebQuenLayerList::NotifySelectionListeners()
{
    TL_LayerList::NotifySelectionListeners();
    if (!m_cellIterator)
        return;
    SetSelectionOnIterator(m_selection, *m_cellIterator, false, true, false);
    AS_CellIteratorObserverData selectionChanged{1, -1};
    m_cellIterator->UpdateAllObserver(this, selectionChanged);
    // Other observers hear the position change; the timeline window knows it for its own echo by this flag.
    m_notifyingCellIterator = true;
    AS_CellIteratorObserverData positionChanged{0, -1};
    m_cellIterator->UpdateAllObserver(this, positionChanged);
    m_notifyingCellIterator = false;
}

void TL_WebQuenLayerList::ReflectCellIteratorSelection()
{
    TL_Selection selection;
    if (m_cellIterator && m_cellIterator->GetCompositionOrder() && !m_cellIterator->IsEmptySelection()) {
        // Stepping through the levels moves an iterator's position, so a copy is walked and the
        // shared one stays where it is.
        AS_CellIterator walk(*m_cellIterator);
        const bool wholeLevels = walk.IsWholeLevels();
        const int top = walk.GetTopFrame();
        const int bottom = walk.GetBottomFrame();
        for (bool more = walk.FirstLevel(); more; more = walk.NextLevel()) {
            const int internal = walk.GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex();
            if (wholeLevels)
                selection.AddLayer(internal);
            else
                selection.AddLayer(internal, TL_CellsSelection(top, bottom - top + 1));
        }
        selection.SetCurrentSelectedLayer(m_cellIterator->GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex());
    }
    m_selection = selection;
}

// True only for selected descendants that have no row of their own, so that a collapsed parent can
// stand for them. The search ends at the first entry that is not deeper than the row's layer.
bool TL_WebQuenLayerList::ChildIsSelected(int row) const
{
    const int internal = GetInternalIndex(row);
    const TL_Layer* layer = GetInternalLayer(internal);
    if (!layer)
        return false;
    for (int j = internal + 1; j < GetNumberOfInternalLayers(); ++j) {
        if (m_internalLayers[static_cast<size_t>(j)]->GetDepth() <= layer->GetDepth())
            break;
        if (GetRowOfInternal(j) < 0 && m_selection.IsLayerIncluded(j))
            return true;
    }
    return false;
}

// Appends the selected entries in order, with the children a collapsed parent stands for, and does
// not clear entries first. With nothing selected, useCurrentLevel lets the iterator's current
// level stand in. Returns false when there is still nothing, or no composition order.
bool TL_WebQuenLayerList::GetSelectedLayerRange(AS_COVisIdxCol& entries, bool includeHiddenChildren,
                                                bool useCurrentLevel, bool topLevelOnly) const
{
    AS_COVisIdxCol selected;
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i)
        selected.emplace_back(AS_COVisIdx::kAllLevelsGroup, m_selection.GetLayerIndex(i));
    if (selected.empty() && useCurrentLevel && m_cellIterator)
        selected.push_back(m_cellIterator->GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup));
    AS_SPCompositionOrder* order = m_cellIterator ? m_cellIterator->GetCompositionOrder() : nullptr;
    if (selected.empty() || !order)
        return false;
    std::sort(selected.begin(), selected.end(), [](const AS_COVisIdx& a, const AS_COVisIdx& b) {
        return a.GetGroup() != b.GetGroup() ? a.GetGroup() < b.GetGroup() : a.GetIndex() < b.GetIndex();
    });
    const int lastIndex = selected.back().GetIndex();
    for (size_t k = 0; k < selected.size(); ++k) {
        const AS_COVisIdx q = selected[k];
        entries.push_back(q);
        if (topLevelOnly) {
            // A selected descendant is already covered by its ancestor. After sorting, descendants
            // follow directly, so skipping ahead is enough.
            while (k + 1 < selected.size() && order->IsAncestorOfVisible(q, selected[k + 1]))
                ++k;
            continue;
        }
        if (!order->IsCollapsedVisible(q))
            continue;
        // Adds the descendants of a collapsed entry, up to the last selected index. Those selected
        // themselves advance k so that they are not added twice. With 2, 4 and 7 selected, and 2
        // collapsed over 3 and 4, the result is 2, 3, 4, 7.
        for (int b = q.GetIndex() + 1; b <= lastIndex; ++b) {
            const AS_COVisIdx child(q.GetGroup(), b);
            if (!order->IsAncestorOfVisible(q, child))
                break;
            entries.push_back(child);
            if (m_selection.IsLayerIncluded(b) && k + 1 < selected.size())
                ++k;
        }
    }
    if (topLevelOnly)
        return true;
    const AS_COVisIdx last = selected.back();
    const int groupSize = order->GetVisibleSize(last.GetGroup());
    const bool collapsed = order->IsCollapsedVisible(last);
    if (!collapsed && !includeHiddenChildren)
        return true;
    // The loop above stops at the last selected index, so the children of the last entry are added
    // here. A collapsed entry brings all its descendants; an open one, with includeHiddenChildren,
    // only direct children that have no row.
    for (int b = last.GetIndex() + 1; b < groupSize; ++b) {
        const AS_COVisIdx entry(last.GetGroup(), b);
        if (!order->IsAncestorOfVisible(last, entry))
            break;
        if (collapsed) {
            entries.push_back(entry);
            continue;
        }
        const int internal = order->ToEntryIdx(entry);
        if (!order->IsTimelineVisible(internal) && order->IsParentOf(order->ToEntryIdx(last), internal))
            entries.push_back(entry);
    }
    return true;
}

// An iterator selection spans one unbroken run of levels, so only the first run is used: entries
// 2, 3, 4, 7 give levels 2 to 4. The frames are those of the shared iterator. On failure the
// argument is left untouched.
bool TL_WebQuenLayerList::GetSelectedIterator(AS_CellIterator& iterator) const
{
    AS_COVisIdxCol entries;
    if (!m_cellIterator || !GetSelectedLayerRange(entries, true, false, false))
        return false;
    AS_COVisIdx first = entries.front();
    AS_COVisIdx last = first;
    for (size_t k = 1; k < entries.size() && entries[k].GetIndex() <= last.GetIndex() + 1; ++k)
        last = entries[k];
    AS_CellIterator copy(*m_cellIterator);
    copy.SetSelection(copy.GetTopFrame(), first, copy.GetBottomFrame(), last);
    iterator = copy;
    return true;
}

// Rows out of range are ignored, which is what lets NextLevel step past the last row, or ask for
// row 0 of an empty list, without a check of its own.
void TL_WebQuenLayerList::SelectRow(int row)
{
    if (row < 0 || row >= GetNumberOfLayers())
        return;
    SetSelection(TL_Selection(row));
    NotifySelectionListeners();
}

// With several rows selected, or at the end, the step does nothing.
void TL_WebQuenLayerList::NextLevel()
{
    // Works on rows, not entries, so hidden entries are stepped over. If the only selected entry
    // is hidden, there are no selected rows and the step starts from row 0.
    const TL_Selection rows = GetSelection();
    if (rows.GetNumberOfLayers() == 0)
        SelectRow(0);
    else if (rows.GetNumberOfLayers() == 1 && rows.GetCurrentSelectedLayer() >= 0)
        SelectRow(rows.GetCurrentSelectedLayer() + 1);
}

void TL_WebQuenLayerList::PreviousLevel()
{
    const TL_Selection rows = GetSelection();
    // With nothing selected the step starts at the bottom row. In an empty list that asks for row
    // -1, which SelectRow ignores.
    if (rows.GetNumberOfLayers() == 0)
        SelectRow(GetNumberOfLayers() - 1);
    else if (rows.GetNumberOfLayers() == 1 && rows.GetCurrentSelectedLayer() > 0)
        SelectRow(rows.GetCurrentSelectedLayer() - 1);
}

// --- observers ---

void TL_WebQuenLayerList::OnUpdateCellIterator(const AS_CellIteratorObserverData& data)
{
    if (data.m_code == 1) {
        // A selection of spline or frame points, or having no current level, leaves no layer to
        // highlight, so the timeline's own selection is emptied.
        const bool pointSelection = (m_cellIterator->GetSelectionType() & (AS_CellIterator::kSplinePointSelection |
                                                                           AS_CellIterator::kFramePointSelection)) != 0;
        if (!m_cellIterator->GetCurrentLevelPtr() || pointSelection)
            SetInternalSelection(TL_Selection());
        else
            ReflectCellIteratorSelection();
    } else if (data.m_code == 0) {
        // Only marks the list; the rebuild waits for the next Update, which the listeners told
        // below can ask for.
        MarkForUpdate(true);
    }
    if (data.m_code != 3)
        NotifyListeners(TL_Notifier::kChanged);
}

// Of the scene object's changes only those to the composition order can alter the rows. The
// listeners are told at once here, whereas OnUpdateDopeSheet just raises flags.
void TL_WebQuenLayerList::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    if (data.m_category != AS_DopeSheetUpdateData::kCompositionOrderCategory)
        return;
    MarkForUpdate(true);
    NotifyListeners(TL_Notifier::kChanged);
}

void TL_WebQuenLayerList::OnUpdateDopeSheet(const AS_DopeSheetUpdateData& data)
{
    // Falls back to -1, and with it to a full update, when the notification names no level.
    const auto markLevelOrAll = [this, &data] { MarkLevelForUpdate(data.m_level ? data.m_level->GetLevelId() : -1); };
    switch (data.m_category) {
    case AS_DopeSheetUpdateData::kSceneCategory:
        MarkForUpdate(true);
        if (data.m_kind == AS_DopeSheetUpdateData::kCurrentSceneChanged)
            m_rememberedChildren.clear();
        break;
    case AS_DopeSheetUpdateData::kLevelCategory:
        if (data.m_kind == AS_DopeSheetUpdateData::kLevelsRemoved) {
            m_rememberedChildren.clear();
        } else if (data.m_level) {
            MarkLevelForUpdate(data.m_level->GetLevelId());
        } else {
            for (DopeSheetLevelId id : data.m_levelIds)
                MarkLevelForUpdate(id);
        }
        break;
    case AS_DopeSheetUpdateData::kDrawingCategory:
        markLevelOrAll();
        if (data.m_kind == AS_DopeSheetUpdateData::kDrawingRemovedOrRestored)
            m_rememberedChildren.clear();
        break;
    case AS_DopeSheetUpdateData::kTimingCategory: {
        // A copy of the changed cells is walked to mark each level they touch. Without a
        // composition order there are no levels to step through, so everything is marked.
        AS_CellIterator walk(data.m_cells);
        if (!walk.GetCompositionOrder()) {
            MarkForUpdate(true);
            break;
        }
        for (bool more = walk.FirstLevel(); more; more = walk.NextLevel())
            MarkLevelForUpdate(walk.GetCurrentLevelId());
        break;
    }
    case AS_DopeSheetUpdateData::kCompositionOrderCategory:
        MarkForUpdate(true);
        if (data.m_kind == AS_DopeSheetUpdateData::kCompositionOrderChanged)
            m_rememberedChildren.clear();
        break;
    case AS_DopeSheetUpdateData::kScenePlanningCategory:
        markLevelOrAll();
        break;
    default:
        MarkForUpdate(true);
        break;
    }
}

// --- frames and scenes ---

int TL_WebQuenLayerList::GetEffectiveStartFrame()
{
    // INT_MAX stands for no frame found and becomes 0 at the end. Only shown rows with frames
    // count, and cameras, pegs and sounds are left out: with drawings from 5 and 3 and a peg from
    // 0 the result is 3.
    int start = INT_MAX;
    for (int row = 0; row < GetNumberOfLayers(); ++row) {
        const TL_Layer* layer = GetLayer(row);
        if (layer->GetTrack().GetNumberOfFrames() > 0 && !dynamic_cast<const TL_CameraLayer*>(layer) &&
            !dynamic_cast<const TL_PegLayer*>(layer) && !dynamic_cast<const TL_SoundLayer*>(layer))
            start = std::min(start, layer->GetTrack().GetStartFrame());
    }
    return start == INT_MAX ? 0 : start;
}

// Must pass over the same kinds of layer as GetEffectiveStartFrame, since one result is subtracted
// from the other. The end is exclusive: frames 3 to 10 give end 11, minus start 3, so 8 frames.
int TL_WebQuenLayerList::GetEffectiveNumberOfFrames(bool withGhost)
{
    int end = 0;
    for (int row = 0; row < GetNumberOfLayers(); ++row) {
        const TL_Layer* layer = GetLayer(row);
        if (layer->GetTrack().GetNumberOfFrames() > 0 && !dynamic_cast<const TL_CameraLayer*>(layer) &&
            !dynamic_cast<const TL_PegLayer*>(layer) && !dynamic_cast<const TL_SoundLayer*>(layer))
            end = std::max(end, layer->GetMaximumFrame(withGhost) + 1);
    }
    return std::max(end - GetEffectiveStartFrame(), 0);
}

// Counts from frame 0 and includes every kind of shown layer, so it can be larger than the
// effective number.
int TL_WebQuenLayerList::GetNumberOfFrames(bool withGhost)
{
    int frames = 0;
    for (int row = 0; row < GetNumberOfLayers(); ++row)
        frames = std::max(frames, GetLayer(row)->GetMaximumFrame(withGhost) + 1);
    return frames;
}

// Reads the internal selection, so selected entries without a row count too. A layer selected as a
// whole counts from the start of its track.
int TL_WebQuenLayerList::GetSelectionStartFrame()
{
    int start = INT_MAX;
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        const TL_Layer* layer = GetInternalLayer(m_selection.GetLayerIndex(i));
        if (layer)
            start = std::min(start, cells.IsCell() ? cells.GetStartCell() : layer->GetTrack().GetStartFrame());
    }
    return start == INT_MAX ? 0 : start;
}

int TL_WebQuenLayerList::GetSelectionNumberOfFrames()
{
    int end = 0;
    for (int i = 0; i < m_selection.GetNumberOfLayers(); ++i) {
        const TL_CellsSelection& cells = m_selection.GetCellsAt(i);
        const TL_Layer* layer = GetInternalLayer(m_selection.GetLayerIndex(i));
        if (!layer)
            continue;
        const TL_Track& track = layer->GetTrack();
        // Ends are exclusive. Three cells from 4 end at 7 and a whole track of ten frames from 2
        // ends at 12, so together they span 12 - 2 = 10 frames.
        end = std::max(end, cells.IsCell() ? cells.GetStartCell() + cells.GetNumberOfCells()
                                           : track.GetStartFrame() + track.GetNumberOfFrames());
    }
    return std::max(end - GetSelectionStartFrame(), 0);
}

int TL_WebQuenLayerList::GetNumberOfScenes() const
{
    return m_animationSet ? static_cast<int>(m_animationSet->GetNumberOfDopeSheets()) : 0;
}

UT_String TL_WebQuenLayerList::GetSceneName(int index) const
{
    if (index < 0 || index >= GetNumberOfScenes())
        return UT_String();
    return m_animationSet->GetDopeSheetAt(static_cast<size_t>(index))->GetName();
}

int TL_WebQuenLayerList::GetCurrentScene() const
{
    if (!m_animationSet || !m_animationSet->GetCurrentDopeSheet())
        return -1;
    const size_t position = m_animationSet->GetDopeSheetPos(m_animationSet->GetCurrentDopeSheet()->GetId());
    // A position at or past the number of scenes means the current scene was not found, and is
    // reported as -1.
    return position < m_animationSet->GetNumberOfDopeSheets() ? static_cast<int>(position) : -1;
}

// --- shown flags and colours ---

void TL_WebQuenLayerList::UpdateLayerShowState(int row)
{
    UpdateInternalLayerShowState(GetInternalIndex(row), nullptr);
}

// Carries the layer's shown flag into the scene, so the flag must be set on the layer before the
// call. Given a group, the command is handed over to it and runs only with the group, which makes
// several layers one undo step.
void TL_WebQuenLayerList::UpdateInternalLayerShowState(int internal, UT_ComplexCommand* group)
{
    TL_Layer* layer = GetInternalLayer(internal);
    if (!layer || !m_animationSet || !m_cellIterator || !m_cellIterator->GetDopeSheet())
        return;
    const bool shown = layer->IsShown();
    auto command = std::make_unique<DC_SetSceneVisibleCommand>(m_animationSet, true, *m_cellIterator, internal, shown,
                                                               m_cellIterator->GetDopeSheet()->GetId());
    if (group) {
        group->AddCommand(std::move(command));
        return;
    }
    // The undo text depends on the new state, so the entry reads as showing or hiding.
    m_animationSet->GetUndoRedoManager()->ExecuteCommand(
        command.get(), UT_LoadString(UT_String(shown ? "IDS_TL_SHOW" : "IDS_TL_HIDE"), "TL_Strings"));
}

// Gives the first selected layer, its level and the colour settings, or false when one of them is
// missing; the arguments may then be only partly filled.
bool TL_WebQuenLayerList::FirstSelectedColours(TL_Layer*& layer, AS_DopeSheetLevelObj*& level,
                                               PR_UserColorSettings*& settings) const
{
    const int internal = m_selection.GetNumberOfLayers() > 0 ? m_selection.GetLayerIndex(0) : -1;
    layer = GetInternalLayer(internal);
    AS_CompositionOrder* order = m_cellIterator ? m_cellIterator->GetCompositionOrder() : nullptr;
    // The layers can lag behind the order until the next Update, so the index is checked against
    // the order's present size before the level is fetched.
    if (!layer || !order || !m_animationSet || internal >= static_cast<int>(order->GetSize()))
        return false;
    level = order->GetLevelPtr(static_cast<unsigned>(internal));
    settings = m_animationSet->GetTimelineSettings();
    return level && settings;
}

// Changes only the first selected layer. A nonzero m_colorPickerTarget means the background
// colour, zero the bar colour. The track is changed for the display and the settings so that the
// next rebuild, which reads them, keeps the colour.
void TL_WebQuenLayerList::OnColorPickerChange(const CM_Color& color)
{
    TL_Layer* layer = nullptr;
    AS_DopeSheetLevelObj* level = nullptr;
    PR_UserColorSettings* settings = nullptr;
    if (!FirstSelectedColours(layer, level, settings))
        return;
    const CM_Rgba rgba = color.GetColor();
    PR_UserColorSettings::ColumnSettings column;
    column.red = rgba.r;
    column.green = rgba.g;
    column.blue = rgba.b;
    if (m_colorPickerTarget != 0) {
        layer->GetTrack().SetBackgroundColor(PackColor(column));
        settings->SetBackgroundColorForLevelObj(*level, column);
    } else {
        layer->GetTrack().SetBarColor(PackColor(column));
        settings->SetSettingForLevelObj(*level, column);
    }
    m_animationSet->GetDopeSheetNotifProxy()->NotifyPreferences(nullptr);
}

void TL_WebQuenLayerList::SetSelectionDefaultColors()
{
    TL_Layer* layer = nullptr;
    AS_DopeSheetLevelObj* level = nullptr;
    PR_UserColorSettings* settings = nullptr;
    if (!FirstSelectedColours(layer, level, settings))
        return;
    settings->ResetSettingForLevelObj(*level);
    settings->ResetBackgroundColorForLevelObj(*level);
    // Read back after the reset, so the bar takes the colour the settings now give for this level.
    layer->GetTrack().SetBarColor(PackColor(settings->GetSettingForLevelObj(*level)));
    layer->GetTrack().ResetBackgroundColor();
    // Every view takes its colours from the settings again.
    m_animationSet->GetDopeSheetNotifProxy()->NotifyPreferences(nullptr);
}

void TL_WebQuenLayerList::OnSceneModeSwitch()
{
    // The waveforms are computed only when they are drawn.
    if (m_drawSoundWaveforms)
        MMX_SoundBuffer::ComputeAllWaveForm(nullptr);
}
