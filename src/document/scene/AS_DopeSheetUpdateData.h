#pragma once

#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_LevelIds.h"

#include <vector>

class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class CDopeSheetObj;

// One change of a scene, as the observers hear of it. Built on the sender's stack; valid during the notification.
class AS_DopeSheetUpdateData
{
public:
    // What changed; the category each kind is sent under is given beside it. 30 and 32 are not sent.
    enum enNotifKind
    {
        kSceneAdded = 0,                  // category 0
        kSceneAboutToBeDeleted = 1,       // 0, before the deletion
        kSceneDeleted = 2,                // 0, after the deletion, to every observer
        kSceneRenamed = 3,                // 0
        kSceneOrderChanged = 4,           // 0
        kCurrentSceneChanged = 5,         // 0
        kSceneVisibilityToggled = 6,      // 0
        kScenePropertiesChanged = 7,      // 0
        kLevelsRemoved = 8,               // 1, after the removal, without level
        kLevelSceneVisibleSet = 9,        // 1
        kLevelRenamed = 10,               // 1
        kLevelAnnotationChanged = 11,     // 1
        kLipSyncChanged = 12,             // 1
        kLevelsAdded = 13,                // 1, ids listed
        kLevelsCreated = 14,              // 1, ids listed
        kLevelsAboutToBeRemoved = 15,     // 1, before the removal, ids listed
        kDrawingRenamed = 16,             // 2
        kDrawingAboutToBeCleared = 17,    // 2, for each drawing, before
        kDrawingsCleared = 18,            // 2, after, without drawing
        kDrawingContentRestored = 19,     // 2, for each drawing
        kClearingUndone = 20,             // 2, once after, without level and drawing
        kDrawingLockChanged = 21,         // 2
        kDrawingRemovedOrRestored = 22,   // 2, for each drawing
        kTimingChanged = 23,              // 3
        kCellsRemoved = 24,               // 3
        kCellAnnotationChanged = 25,      // 3
        kCompositionOrderChanged = 26,    // 4
        kElementPlacementUpdated = 27,    // 5
        kKeyFramesChanged = 28,           // 5
        kCameraUpdated = 29,              // 5
        kPegUpdated = 31,                 // 5
        kPivotChanged = 32,               // 5
        kMotionPathPointDeleted = 33,     // 5
        kCurrentCameraSet = 34,           // 5
        kColorTransformUpdated = 35,      // 8
        kColorTransformPointChanged = 36, // 8
        kEffectParametersChanged = 37,    // 8
        kSettingsChanged = 38,            // 6 project settings, 7 preferences, 8 effect panel values
    };

    // Categories: what part of the model changed.
    enum enCategory
    {
        kSceneCategory = 0,
        kLevelCategory = 1,
        kDrawingCategory = 2,
        kTimingCategory = 3,
        kCompositionOrderCategory = 4,
        kScenePlanningCategory = 5,
        kProjectSettingsCategory = 6,
        kPreferencesCategory = 7,
        kEffectCategory = 8,
    };

    AS_DopeSheetUpdateData(enNotifKind kind, int category) : m_kind(kind), m_category(category) {}

    // Whether a change of this category can move the frame range of its scene.
    static bool InvalidatesFrameRange(int category);

    CDopeSheetObj* m_dopeSheet = nullptr;
    AS_DopeSheetLevelObj* m_level = nullptr;
    AS_DopeSheetDrawingObj* m_drawing = nullptr;
    AS_DrawingKey m_drawingKey;
    std::vector<DopeSheetLevelId> m_levelIds;
    std::vector<AS_CommonLevelId> m_commonLevelIds;
    AS_CellIterator m_cells;
    enNotifKind m_kind;
    int m_category;
};
