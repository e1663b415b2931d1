#include "document/RegisterDocumentTypes.h"

#include "document/motion/CInterpolation.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "foundation/persist/CPersistentType.h"

void RegisterDocumentTypes()
{
    static CPersistentType<CSpline> const s_splineType("SplineFunction");
    static CPersistentType<CVelocityBased> const s_velocityBasedType("VelocityBasedFunction");
    static CPersistentType<CInterpolation> const s_interpolationType("InterpolationFunction");
}
