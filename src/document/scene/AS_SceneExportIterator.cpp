/*
 * Delivers blocks of frames one call at a time, with a few members serving as both settings and
 * cursor. A set m_scene means one pending block: GetNextIterator delivers it, then clears m_scene
 * and sets m_first to -1, so the next call ends in NextScene. With m_scene null, m_first counts
 * the visible scenes already delivered. Both routes select first and clip last, because clipping
 * works on the selection the setup made. Without a project from InitIterator there are no blocks.
 */
#include "document/scene/AS_SceneExportIterator.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCellIterator.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>

AS_SceneExportIterator::AS_SceneExportIterator() : m_order(std::make_unique<AS_SPCompositionOrder>()) {}

// The order has to exist before the assignment, which copies into it rather than sharing the other
// object's.
AS_SceneExportIterator::AS_SceneExportIterator(const AS_SceneExportIterator& other)
    : m_order(std::make_unique<AS_SPCompositionOrder>())
{
    *this = other;
}

AS_SceneExportIterator& AS_SceneExportIterator::operator=(const AS_SceneExportIterator& other)
{
    if (this == &other)
        return *this;
    m_project = other.m_project;
    m_scene = other.m_scene;
    m_order->CopyFrom(*other.m_order);
    m_first = other.m_first;
    m_last = other.m_last;
    m_scenePlanning = other.m_scenePlanning;
    return *this;
}

AS_SceneExportIterator::~AS_SceneExportIterator() = default;

void AS_SceneExportIterator::InitIterator(CAnimationSetObj* project)
{
    m_project = project;
}

void AS_SceneExportIterator::InitIterator(CAnimationSetObj* project, bool scenePlanning, int first, int last)
{
    m_project = project;
    m_scene = project ? project->GetCurrentDopeSheet() : nullptr;
    m_scenePlanning = scenePlanning;
    m_first = first;
    m_last = last;
}

bool AS_SceneExportIterator::GetNextIterator(AS_CellIterator& iterator)
{
    if (!m_project)
        return false;
    if (!m_scene)
        return NextScene(iterator);
    if (m_scenePlanning)
        InitIteratorForScenePlanning(iterator, m_scene, m_first == -1);
    else
        SetUpSingleScene(iterator);
    ClipToMaxVisible(iterator);
    m_first = -1;
    m_scene = nullptr;
    return true;
}

bool AS_SceneExportIterator::NextScene(AS_CellIterator& iterator)
{
    if (m_first < 0)
        return false;
    int visible = 0;
    for (std::size_t i = 0; i < m_project->GetNumberOfDopeSheets(); ++i) {
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(i);
        if (!scene->IsVisible())
            continue;
        // Compares before counting: with m_first 2 the first two visible scenes are passed over,
        // the third is delivered and m_first becomes 3.
        if (visible++ != m_first)
            continue;
        ++m_first;
        InitIteratorForScenePlanning(iterator, scene, true);
        ClipToMaxVisible(iterator);
        return true;
    }
    // Keeps later calls from starting over once the scenes have run out.
    m_first = -1;
    return false;
}

void AS_SceneExportIterator::SetUpSingleScene(AS_CellIterator& iterator)
{
    iterator = AS_DopeSheetCellIterator(AS_GlobalCellIteratorObservable);
    if (iterator.GetCompositionOrder() != m_scene->GetSPCompositionOrder())
        iterator.Initialize(m_scene, m_scene->GetSPCompositionOrder());
    if (m_first == -1) {
        iterator.BeginVisibleFullIteration(true);
    } else if (m_first > 0) {
        iterator.BeginVisibleFullIteration(true);
        SelectRange(iterator);
    } else if (iterator.IsEmptySelection()) {
        // With m_first 0 the user's selection stands; an empty one falls back to the whole visible
        // scene.
        iterator.BeginVisibleFullIteration(true);
    } else {
        iterator.TopLeft();
    }
}

void AS_SceneExportIterator::SelectRange(AS_CellIterator& iterator) const
{
    // Frames are 1-based and rows 0-based: frames 5 to 10 select rows 4 to 9. The columns come
    // from the full iteration, which must have begun before.
    iterator.SetSelection(m_first - 1, iterator.GetLeftIdx(), m_last - 1, iterator.GetRightIdx());
    iterator.TopLeft();
}

void AS_SceneExportIterator::InitIteratorForScenePlanning(AS_CellIterator& iterator, CDopeSheetObj* scene,
                                                          bool wholeScene)
{
    AS_SPCompositionOrder* sceneOrder = scene->GetSPCompositionOrder();
    sceneOrder->InvalidateFrameRange();
    m_order->CopyFrom(*sceneOrder);
    m_order->InvalidateFrameRange();
    // Export shows what the scene-planning views show, whatever the exposure sheet hides.
    for (int i = 0; i < m_order->GetSize(); ++i) {
        m_order->SetConsidered(i, true);
        m_order->SetLevelVisible(i, m_order->IsSceneVisible(i));
    }
    // The iterator runs on m_order itself, which the next scene overwrites, so finish with one
    // block before asking for the next.
    iterator.Initialize(scene, m_order.get());
    iterator.BeginVisibleFullIteration(true);
    if (!wholeScene)
        SelectRange(iterator);
}

void AS_SceneExportIterator::ClipToMaxVisible(AS_CellIterator& iterator)
{
    if (iterator.IsEmptySelection())
        return;
    int lastDrawable = -1;
    if (iterator.FirstLevel()) {
        do {
            if (AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr())
                lastDrawable = std::max(lastDrawable, level->LastDrawableFrame());
        } while (iterator.NextLevel());
    }
    int const top = iterator.GetTopFrame();
    int const bottom = iterator.GetBottomFrame();
    // A selection of 10 to 40 whose levels draw up to 25 becomes 10 to 25. If they draw only up to
    // 5, or not at all (-1), it becomes empty.
    if (lastDrawable < bottom) {
        if (lastDrawable < top)
            iterator.SetEmptySelection();
        else
            iterator.SetSelection(top, iterator.GetLeftIdx(), lastDrawable, iterator.GetRightIdx());
    }
    // The walk over the levels moved the iterator, so it goes back to the start of the selection.
    iterator.TopLeft();
}

int AS_SceneExportIterator::GetTotalNbOfFrames() const
{
    // Stepping uses up the cursor, so a copy is run to its end. Both ends of a block count: rows 4
    // to 9 are 6 frames.
    AS_SceneExportIterator copy(*this);
    AS_CellIterator iterator;
    int total = 0;
    while (copy.GetNextIterator(iterator)) {
        if (!iterator.IsEmptySelection())
            total += iterator.GetBottomFrame() - iterator.GetTopFrame() + 1;
    }
    return total;
}
