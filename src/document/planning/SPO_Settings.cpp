#include "document/planning/SPO_Settings.h"

#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

SPO_Settings::SPO_Settings(CAnimationSetObj* project, AS_DopeSheetId sceneId) : m_project(project), m_sceneId(sceneId)
{
}

CDopeSheetObj* SPO_Settings::GetDopeSheet() const
{
    return m_project ? m_project->GetCurrentDopeSheet() : nullptr;
}

void SPO_Settings::SceneRange(int& first, int& last) const
{
    first = -1;
    last = -1;
    CDopeSheetObj* scene = GetDopeSheet();
    if (scene && scene->GetSPCompositionOrder())
        scene->GetSPCompositionOrder()->GetFrameRange(first, last);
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
    SceneRange(m_startFrame, m_endFrame);
}
