/*
 * Answers true for six model categories and false for scene, project settings, preferences and any
 * unknown number.
 */
#include "document/scene/AS_DopeSheetUpdateData.h"

bool AS_DopeSheetUpdateData::InvalidatesFrameRange(int category)
{
    switch (category) {
    case kLevelCategory:
    case kDrawingCategory:
    case kTimingCategory:
    case kCompositionOrderCategory:
    case kScenePlanningCategory:
    case kEffectCategory:
        return true;
    default:
        return false;
    }
}
