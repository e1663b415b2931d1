#pragma once

#include "document/scene/AS_SPCompositionOrder.h"

#include <memory>

class AS_CellIterator;
class CAnimationSetObj;
class CDopeSheetObj;

// The blocks of frames a movie export renders: every visible scene of the project in turn, or one range of the
// current scene. Each GetNextIterator sets up a cell iterator over the next block, clipped to the frames its levels
// can draw. The iterators it sets up in scene-planning mode run on a private copy of the scene's order, so they
// must not outlive this object.
class AS_SceneExportIterator
{
public:
    AS_SceneExportIterator();
    AS_SceneExportIterator(const AS_SceneExportIterator& other);
    AS_SceneExportIterator& operator=(const AS_SceneExportIterator& other);
    ~AS_SceneExportIterator();

    // Whole-project mode on the project; the other settings stay.
    void InitIterator(CAnimationSetObj* project);
    // One range of the project's current scene: frames first to last (1-based), 0 for the user's selection, -1 for
    // the whole scene; in scene-planning mode through the scene's visibility instead of the exposure sheet's.
    void InitIterator(CAnimationSetObj* project, bool scenePlanning, int first, int last);

    bool InScenePlanning() const { return m_scenePlanning; }
    bool ExportFullAnimation() const { return m_scene == nullptr; }
    CAnimationSetObj* GetAnimationSet() const { return m_project; }

    // False when nothing is left.
    bool GetNextIterator(AS_CellIterator& iterator);
    // The frames the whole sequence yields; this iterator is left as it is.
    int GetTotalNbOfFrames() const;

    // Puts the iterator on a copy of the scene's order in which every level the scene shows is visible.
    void InitIteratorForScenePlanning(AS_CellIterator& iterator, CDopeSheetObj* scene, bool wholeScene);
    // Cuts the selection off after the last frame its levels can draw.
    void ClipToMaxVisible(AS_CellIterator& iterator);

private:
    bool NextScene(AS_CellIterator& iterator);
    void SetUpSingleScene(AS_CellIterator& iterator);
    void SelectRange(AS_CellIterator& iterator) const;

    CAnimationSetObj* m_project = nullptr;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<AS_SPCompositionOrder> m_order;
    int m_first = 0;
    int m_last = 0;
    bool m_scenePlanning = true;
};
