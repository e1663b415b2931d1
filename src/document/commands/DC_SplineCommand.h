#pragma once

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DPoint.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <memory>
#include <vector>

class AS_PegLevelObj;
class CAnimationSetObj;
class CCatmullPoint;

// Edits of single keys of a peg's functions. Keys addressed by frame take absolute frames; motion-path points are
// addressed by their number in the path. Each command refuses, changing nothing, when its level is not a peg of the
// current scene.

// Sets the value of a rotation, pivot or scale key at a frame, making the key when there is none.
class DC_UpdateSplineCommand : public DC_ScenePlanningCommand
{
public:
    enum enSplineDataType : int
    {
        eRotation = 0,
        ePivot = 1,
        eBothScales = 2,
        eScaleEW = 3,
        eScaleNS = 4,
    };

    struct unSplineData_t
    {
        short keyNumber = -1; // -1: the key at the frame
        int frame = 0;
        int remove = 0; // with key number -1: remove the key at the frame instead
        double value = 0.0;
        C3DPoint pivot;
        short nsKeyNumber = -1;
        short ewKeyNumber = -1;
        int nsRemove = 0;
        int ewRemove = 0;
        double nsValue = 0.0;
        double ewValue = 0.0;
    };

    DC_UpdateSplineCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg, enSplineDataType kind,
                           const unSplineData_t& data, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_String GetLabel() const;
    // The key numbers found or made by Execute.
    const unSplineData_t& GetData() const { return m_data; }

private:
    UT_Command* GetReverseCommand(AS_PegLevelObj& peg) const;

    enSplineDataType m_kind;
    unSplineData_t m_data;
    DopeSheetLevelId m_level;
};

// Puts a peg's spline offsets and static scales back to their defaults. It cannot be undone: it returns null when it
// changed something, and refuses when the peg is at those defaults already.
class DC_ResetSplineCommand : public DC_ScenePlanningCommand
{
public:
    DC_ResetSplineCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_String GetLabel() const;

private:
    DopeSheetLevelId m_level;
};

// Adds a point to a peg's motion path; undone by putting back a copy of the path taken before.
class DC_AddSplinePointCommand : public DC_ScenePlanningCommand
{
public:
    // With restore, keeps a copy of the peg's motion path, which executing puts back.
    DC_AddSplinePointCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg, const C3DPoint& point, double frame,
                             bool lockInTime, const AS_DopeSheetId& scene, bool constant, bool thirdFlag, bool restore);
    ~DC_AddSplinePointCommand() override;
    UT_Command* Execute() override;
    UT_String GetLabel() const;
    // The number of the point added, -1 before.
    short GetKeyNumber() const { return m_keyNumber; }

private:
    int m_executed = 0;
    bool m_restore;
    std::unique_ptr<C3DFunction> m_savedPath;
    short m_keyNumber = -1;
    C3DPoint m_point;
    double m_frame;
    bool m_lockInTime;
    bool m_constant;
    bool m_thirdFlag;
    DopeSheetLevelId m_level;
};

// Removes an inner point of a peg's motion path; undone by putting back a copy of the path taken before.
class DC_DeleteSplinePointCommand : public DC_ScenePlanningCommand
{
public:
    DC_DeleteSplinePointCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg, short keyNumber,
                                const AS_DopeSheetId& scene, bool restore);
    ~DC_DeleteSplinePointCommand() override;
    UT_Command* Execute() override;
    UT_String GetLabel() const;

private:
    int m_executed = 0;
    bool m_restore;
    std::unique_ptr<C3DFunction> m_savedPath;
    short m_keyNumber;
    DopeSheetLevelId m_level;
};

// Moves a motion-path point or changes its shape, locks or constant interval; bias, tension and continuity also for
// all points at once.
class DC_UpdateSplinePointCommand : public DC_ScenePlanningCommand
{
public:
    enum enSplinePointDataType : int
    {
        eMove = 0,
        eBias = 1,
        eTension = 2,
        eContinuity = 3,
        eLockInTime = 4,
        eLockInSpace = 5,
        eConstantInterval = 6,
    };

    struct singleSplinePointData_t
    {
        short keyNumber = 0;
        C3DPoint position;
        float value = 0.0f; // bias, tension or continuity
        double frame = 0.0; // absolute
        int lock = 0;
        int constant = 0;
    };

    struct splinePointData_t : singleSplinePointData_t
    {
        // One entry per point of the path when all points are edited.
        std::vector<singleSplinePointData_t> points;
    };

    // Sets the point's bias, tension or continuity, as the kind names.
    static void SetShape(CCatmullPoint& point, enSplinePointDataType kind, float value);

    DC_UpdateSplinePointCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg, enSplinePointDataType kind,
                                bool allPoints, const splinePointData_t& data, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_String GetLabel() const;

    // One entry per point, in the path's order: its number and its tension (kind 2), continuity (3) or bias.
    static void CopyAllPointParams(const C3DFunction::PointList& points, std::vector<singleSplinePointData_t>& out,
                                   enSplinePointDataType kind);
    // The i-th point takes the i-th entry's value as tension (kind 2), continuity (3) or bias; points without an
    // entry, or that are not Catmull points, keep theirs.
    static void ApplyAllPointParams(const C3DFunction::PointList& points,
                                    const std::vector<singleSplinePointData_t>& in, enSplinePointDataType kind);
    // Puts the values saved in the list back on the points, then refills the list with each point's number and value.
    static void RestoreAndSetAllPointParams(const C3DFunction::PointList& points,
                                            std::vector<singleSplinePointData_t>& list, enSplinePointDataType kind,
                                            float value);

private:
    UT_Command* GetReverseCommand(AS_PegLevelObj& peg) const;
    void Apply(AS_PegLevelObj& peg);

    enSplinePointDataType m_kind;
    bool m_allPoints;
    splinePointData_t m_data;
    DopeSheetLevelId m_level;
};
