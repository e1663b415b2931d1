#pragma once

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <memory>

class AS_CameraLevelObj;
class CAnimationSetObj;
class CFunctionBase;

// The undoable changes to cameras and elements. Each acts on a level of the current scene and refuses, changing
// nothing, when the level is missing or of another kind. Each builds its inverse from the state before the change.

// Moves, renames, resizes and zooms a camera and changes its frames.
class DC_UpdateCameraCommand : public DC_ScenePlanningCommand
{
public:
    enum enCameraDataType : int
    {
        eMove = 0,
        eRename = 1,
        eHeight = 2,
        eWidth = 3,
        eZoom = 4,
        eStartFrame = 5,
        eChangeDuration = 6,
        eRestoreDuration = 7,
        eChangeRange = 8,
        eRestoreRange = 9,
    };

    struct stCAMERA_DATA_t
    {
        double offsetEW = 0.0;
        double offsetNS = 0.0;
        double offsetFB = 0.0;
        double value = 0.0; // height, width or field of view in degrees
        int frames = 0;     // start frame (5) or duration (6 to 9)
        int startFrame = 0;
        int flagA = 0; // field-of-view type (4); stretch of a duration change (6, 8)
        int flagB = 0; // change at the start (6, 8)
        const UT_String* name = nullptr;
        // Whose keys the camera's field of view takes (4, 7, 9); the command takes it over.
        CFunctionBase* function = nullptr;
    };

    DC_UpdateCameraCommand(CAnimationSetObj* animationSet, DopeSheetLevelId camera, enCameraDataType kind,
                           stCAMERA_DATA_t data, const AS_DopeSheetId& scene);
    ~DC_UpdateCameraCommand() override;

    // Refuses a rename to a name a level of the scene bears already, the camera's own included.
    UT_Command* Execute() override;
    UT_String GetLabel() const;
    bool ValidName(const UT_String& name) const;

private:
    UT_Command* GetReverseCommand(AS_CameraLevelObj& camera) const;
    void Apply(AS_CameraLevelObj& camera);

    int m_executed = 0;
    stCAMERA_DATA_t m_data;
    std::unique_ptr<CFunctionBase> m_function;
    enCameraDataType m_kind;
    UT_String m_name;
    DopeSheetLevelId m_level;
};

// Makes another camera of a scene the current one.
class DC_SetCurrentCameraCommand : public DC_ScenePlanningCommand
{
public:
    DC_SetCurrentCameraCommand(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene,
                               DopeSheetLevelId previousCamera, DopeSheetLevelId newCamera);
    // The inverse; a scene or camera that has gone changes nothing. Refuses a level that is not a camera.
    UT_Command* Execute() override;
    unsigned GetSize() const override;
    UT_String GetLabel() const;

private:
    UT_Command* GetReverseCommand() const;

    AS_DopeSheetId m_scene;
    DopeSheetLevelId m_previousCamera;
    DopeSheetLevelId m_newCamera;
};

// Places an element in space: position, rotation, pivots, flips, scales, type, kept proportions and name.
class DC_UpdateElementCommand : public DC_ScenePlanningCommand
{
public:
    enum enElementDataType : int
    {
        eMove = 0,
        eRotate = 1,
        eRotationPivotNS = 2,
        eRotationPivotEW = 3,
        eRotationPivotFB = 4,
        eRotationPivot = 5,
        eScalingPivotNS = 6,
        eScalingPivotEW = 7,
        eScalingPivotFB = 8,
        eScalingPivot = 9,
        ePegGhost = 10,
        eFlipVertical = 11,
        eFlipHorizontal = 12,
        eVerticalScale = 13,
        eHorizontalScale = 14,
        eElementType = 15,
        eKeepProportions = 16,
        eRename = 17,
    };

    struct stElementData_t
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double value = 0.0;
        int keepProportions = 0;
        AS_BaseLevelElement::enElementType_t elementType = AS_BaseLevelElement::kElementType0;
        const UT_String* name = nullptr;
    };

    DC_UpdateElementCommand(CAnimationSetObj* animationSet, DopeSheetLevelId element, enElementDataType kind,
                            stElementData_t data, const AS_DopeSheetId& scene);
    DC_UpdateElementCommand(CAnimationSetObj* animationSet, DopeSheetLevelId element, enElementDataType kind,
                            stElementData_t data, const GUT_CommandContext& context);

    // Refuses a rename to a name a level of the scene bears already, the element's own included.
    UT_Command* Execute() override;
    UT_String GetLabel() const;
    bool ValidName(const UT_String& name) const;

private:
    UT_Command* GetReverseCommand(const AS_BaseLevelElement& element) const;
    void Apply(AS_BaseLevelElement& element) const;

    enElementDataType m_kind;
    stElementData_t m_data;
    DopeSheetLevelId m_level;
    UT_String m_name;
};

// Sets both scales of an element at once.
class DC_UpdateElementProportionalScaling : public DC_ScenePlanningCommand
{
public:
    DC_UpdateElementProportionalScaling(CAnimationSetObj* animationSet, DopeSheetLevelId element,
                                        double horizontalScale, double verticalScale, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_String GetLabel() const;

private:
    double m_horizontalScale;
    double m_verticalScale;
    DopeSheetLevelId m_level;
};
