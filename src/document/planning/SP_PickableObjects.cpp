#include "document/planning/SP_PickableObjects.h"

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"

SP_PickableCameraLevelObj::SP_PickableCameraLevelObj(AS_CameraLevelObj* camera)
    : SP_PickableLevelObj(camera), m_camera(camera)
{
}

SP_PickableBaseLevelObj::SP_PickableBaseLevelObj(AS_BaseLevelElement* element)
    : SP_PickableLevelObj(element), m_element(element)
{
}

SP_PickablePegLevelObj::SP_PickablePegLevelObj(AS_PegLevelObj* peg, int pathKind)
    : SP_PickableLevelObj(peg), m_peg(peg), m_pathKind(pathKind)
{
}
