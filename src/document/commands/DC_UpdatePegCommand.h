#pragma once

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/C3DPoint.h"
#include "document/motion/CUIControlPoint.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/strings/UT_String.h"

#include <array>

class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;
class CDopeSheetObj;

// Every undoable change to a peg. The kind says which fields of the record it reads; executing hands the functions
// the kind names to the peg and gives back an inverse that holds whatever the peg let go of, so each function object
// has one owner at a time: the peg, a command on the history, or a command not executed yet.
class DC_UpdatePegCommand : public DC_ScenePlanningCommand
{
public:
    enum enPegDataType : int
    {
        eMovePeg = 0,
        eSplineOffsetNS = 1,
        eSplineOffsetEW = 2,
        eSplineOffsetFB = 3,
        eSplineOffsets = 4,
        eLoopFlag = 5,
        eLoopType = 6,
        eLoopValue = 7,
        eExtend = 8,
        eRestoreDuration = 9,
        eRotation = 10,
        eSkew = 11,
        eScaleNS = 12,
        eScaleEW = 13,
        eVelocity = 14,
        ePivotPath = 15,
        eRotationNoSnap = 16,
        eSkewNoSnap = 17,
        eScaleNSNoSnap = 18,
        eScaleEWNoSnap = 19,
        ePivotPathNoSnap = 20,
        eVelocityScalingLink = 21,
        eCurveResolution = 22,
        eMotionPath = 23,
        eMotionPathNoSnap = 24,
        eTransform = 25,
        eTransformNoSnap = 26,
        eStaticScaleEW = 27,
        eStaticScaleNS = 28,
        eStaticRotation = 29,
        eStaticSkew = 30,
        eKeepProportions = 31,
        eStaticScales = 32,
        eChangeRange = 33,
        eRestoreRange = 34,
        ePivotAppliesToScaling = 35,
        eDuplicateFrame = 36,
        eRestoreDuplicatedFrame = 37,
        eReset = 38,
        eRestoreReset = 39,
        eSetKeyFrame = 40,
        eRestoreKeyFrame = 41,
        eClearKeyFrame = 42,
        eRestoreClearedKeyFrame = 43,
        eGroupOnExport = 44,
        eAddCompositeForGroup = 45,
        eUseDrawingPivot = 46,
        eAddRemoveExposure = 47,
        eRestoreExposure = 48,
        eConstantZ = 49,
        eKindCount = 50,
    };

    // Tangent handles of the keys set by kind 40, each relative to its key.
    enum enControlPoint : int
    {
        eRotationLeft,
        eRotationRight,
        eSkewLeft,
        eSkewRight,
        eScaleEWLeft,
        eScaleEWRight,
        eScaleNSLeft,
        eScaleNSRight,
        eControlPointCount,
    };

    // A full snapshot of a peg edit; copying copies the function pointers, not what they point to. It owns nothing:
    // the command holding it owns the functions its kind names.
    struct stPegData_t
    {
        double value = 0.0;
        double secondValue = 0.0;
        AS_PegLevelObj::enPegLoopTypes_t loopType = AS_PegLevelObj::eLoopCount;
        int frame = 0;
        int firstNumber = 0;
        int secondNumber = 0;
        CFunctionBase* newFunction = nullptr;
        C3DFunction* new3DFunction = nullptr;
        int flagA = 0;
        int flagB = 0;
        int flagC = 0;
        C3DPoint keyPosition;
        double scaleEWValue = 0.0;
        double scaleNSValue = 0.0;
        double offsetEW = 0.0; // key tension for kind 40
        double offsetNS = 0.0; // key continuity for kind 40
        double offsetFB = 0.0; // key bias for kind 40
        std::array<CUIControlPoint, eControlPointCount> controlPoints{};
        int noSnap = 0;
        C3DFunction* motionPath = nullptr;
        C3DFunction* pivotPath = nullptr;
        CFunctionBase* rotation = nullptr;
        CFunctionBase* skew = nullptr;
        CFunctionBase* scaleEW = nullptr;
        CFunctionBase* scaleNS = nullptr;
        CFunctionBase* velocity = nullptr;
    };

    // Takes over the functions of the record that the kind names.
    DC_UpdatePegCommand(CAnimationSetObj* animationSet, DopeSheetLevelId level, enPegDataType kind,
                        const stPegData_t& data, const AS_DopeSheetId& scene);
    // Deletes the functions it still holds: all it took over when never executed.
    ~DC_UpdatePegCommand() override;

    // The inverse; a refusal when the level is not a peg of the current scene, or for a reset of a peg that is
    // already as a reset leaves it.
    UT_Command* Execute() override;
    unsigned GetSize() const override;

    // The undo label of the kind, empty for the kinds whose callers label the step themselves.
    UT_String GetLabel() const;
    static UT_String GetLabel(enPegDataType kind);
    // Whether no level of the current scene bears the name, compared without regard to case.
    bool ValidName(const UT_String& name) const;

    enPegDataType GetKind() const { return m_kind; }
    const stPegData_t& GetData() const { return m_data; }

private:
    // Built from the peg before the change; Apply hands it the functions the peg lets go of.
    DC_UpdatePegCommand* GetReverseCommand(AS_PegLevelObj& peg);
    void Apply(AS_PegLevelObj& peg, stPegData_t& inverse);
    void ApplyFunctionEdit(AS_PegLevelObj& peg, stPegData_t& inverse);
    void ApplyRangeEdit(AS_PegLevelObj& peg);
    void ApplyKeepProportions(AS_PegLevelObj& peg, stPegData_t& inverse);
    void ApplyUseDrawingPivot(AS_PegLevelObj& peg, stPegData_t& inverse);
    void ApplySetKeyFrame(AS_PegLevelObj& peg);
    void ApplyAddRemoveExposure(AS_PegLevelObj& peg);
    // Whether the peg is already as a reset would leave it.
    static bool IsAtDefaults(AS_PegLevelObj& peg);
    static void BackupAllFunctions(stPegData_t& data, AS_PegLevelObj& peg);
    void RestoreAllFunctions(AS_PegLevelObj& peg);
    static void CopyControlPoints(CFunctionBase* function, int key, CUIControlPoint left, CUIControlPoint right);
    // Deletes the owned functions still in the record and clears their fields.
    void ReleaseOwned();

    int m_executed = 0;
    enPegDataType m_kind;
    stPegData_t m_data;
    DopeSheetLevelId m_level;
};
