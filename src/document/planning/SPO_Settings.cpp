/*
 * Answers what frames to play, either from two stored frames or computed afresh from the project's
 * current scene. Both getters go through SceneRange, which asks the composition order first and
 * falls back to the sound levels. SetPlaybackFreeRange overwrites the stored frames, so it has to
 * be called before the frame setters.
 */
#include "document/planning/SPO_Settings.h"

#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>

SPO_Settings::SPO_Settings(CAnimationSetObj* project, AS_DopeSheetId sceneId) : m_project(project), m_sceneId(sceneId)
{
}

CDopeSheetObj* SPO_Settings::GetDopeSheet() const
{
    return m_project ? m_project->GetCurrentDopeSheet() : nullptr;
}

namespace SPO_SettingsParts {

// The frames the scene's visible sound levels span; last stays -1 when they hold no sound.
void SoundRange(AS_CompositionOrder& order, int& first, int& last)
{
    for (int i = 0; i < order.GetSize(); ++i) {
        auto const* level =
            order.IsSceneVisible(i) ? dynamic_cast<AS_SoundLevel const*>(order.GetLevelPtr(unsigned(i))) : nullptr;
        if (!level || level->Range() <= 0 || level->LastFrame() < 0)
            continue;
        // A last of -1 marks that no sound was found yet, so first must be set before last. Levels
        // 10 to 20 and 5 to 12 give 10 and 20, then 5 and 20.
        first = last == -1 ? level->FirstFrame() : std::min(first, level->FirstFrame());
        last = std::max(last, level->LastFrame());
    }
}

} // namespace SPO_SettingsParts

void SPO_Settings::SceneRange(int& first, int& last) const
{
    first = -1;
    last = -1;
    CDopeSheetObj* scene = GetDopeSheet();
    if (!scene || !scene->GetSPCompositionOrder())
        return;
    scene->GetSPCompositionOrder()->GetFrameRange(first, last);
    // A scene of sound alone plays as long as its sound.
    if (last == -1)
        SPO_SettingsParts::SoundRange(*scene->GetSPCompositionOrder(), first, last);
}

int SPO_Settings::GetPlaybackStartFrame() const
{
    if (m_freeRange)
        return m_startFrame;
    int first = -1;
    int last = -1;
    SceneRange(first, last);
    return first;
}

int SPO_Settings::GetPlaybackEndFrame() const
{
    if (m_freeRange)
        return m_endFrame;
    int first = -1;
    int last = -1;
    SceneRange(first, last);
    return last;
}

void SPO_Settings::SetPlaybackFreeRange(bool freeRange)
{
    m_freeRange = freeRange;
    // Without a scene both stored frames become -1, as SceneRange resets them before it looks for
    // one.
    SceneRange(m_startFrame, m_endFrame);
}
