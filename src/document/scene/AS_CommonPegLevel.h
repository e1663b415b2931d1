#pragma once

#include "document/motion/C2DPoint.h"
#include "document/motion/C3DFunctionBox.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/SP_Cube.h"
#include "document/scene/AS_CommonLevel.h"

class C3DPoint;
class DD_DragDataStore;
class DD_DropMode;
class VS_Matrix;

// The motion of a peg, shared by the peg and its clones: the duration and the seven functions of the frame (rotation,
// north-south and east-west scale, skewing, velocity, motion path and pivot path) with the static values they are
// read against. Functions live in holders so that the motion path's timing and a velocity-based scale can keep a
// pointer to the velocity holder across a change of the velocity function's kind.
//
// Stored after the shared level part: duration (i32); rotation, north-south scale, east-west scale, skewing (version
// 52 on), velocity, motion path and pivot path as typed objects; velocity scaling link (bool); static scale (two
// f32, east-west first); static rotation (f64); static skewing (f64, version 52 on); proportional scaling (bool); a
// dropped level id before version 32; pivot applies to scaling (bool).
class AS_CommonPegLevel : public AS_CommonLevel
{
public:
    // The shortest duration a peg keeps: a loop cycle is duration - 1 frames and must not be empty.
    static constexpr int s_minDuration = 2;

    struct Attributes
    {
        Attributes() = default;
        Attributes(const Attributes&) = delete;
        // Takes every field of other, its functions too (other's holders are left empty), and links them anew.
        Attributes& operator=(Attributes& other);

        // Copies the link, static scale, skewing and rotation and the two scaling flags.
        void CopyStaticAttributes(const Attributes& other);
        // Points the motion path's timing and the first velocity-based scale at this set's velocity holder.
        void InitFunctionConnections();

        int duration = s_minDuration;
        bool createdEmpty = true;
        CFunctionBox rotationAngle;
        CFunctionBox scaleNS;
        CFunctionBox scaleEW;
        CFunctionBox skewingAngle;
        CFunctionBox velocity;
        C3DFunctionBox motionPath;
        C3DFunctionBox pivotPath;
        bool velocityScalingLink = false;
        C2DPoint staticScale{1.0, 1.0};
        double staticSkewing = 0.0;
        double staticRotation = 0.0;
        bool proportionalScaling = false;
        bool pivotAppliesToScaling = false;
    };

    // What a merge of dropped frames adds to or multiplies into the peg's values.
    struct Delta
    {
        double offsetEW = 0.0;
        double offsetNS = 0.0;
        double offsetFB = 0.0;
        double staticRotation = 0.0;
        double staticSkewing = 0.0;
        double scaleRatioEW = 1.0;
        double scaleRatioNS = 1.0;
    };

    // For the type registry; Load replaces the default functions.
    AS_CommonPegLevel();
    // A duration below 1 makes an empty peg (of the shortest duration) that the first drop fills entirely.
    AS_CommonPegLevel(const UT_String& name, AS_CommonLevelId id, int duration);
    // A copy of source's functions (with their keys) and static values.
    AS_CommonPegLevel(const UT_String& name, AS_CommonLevelId id, AS_CommonPegLevel* source);
    ~AS_CommonPegLevel() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    Attributes& GetAttributes() { return m_attributes; }
    const Attributes& GetAttributes() const { return m_attributes; }
    Attributes& GetDroppedAttributes() { return m_dropped; }

    int GetPegDuration() const { return m_attributes.duration; }
    // Refuses (returns false, changes nothing) durations below the shortest: the loop arithmetic divides by
    // duration - 1. An empty peg's default functions are made again over the new duration; a peg with motion of
    // its own keeps its functions for the caller to fit.
    bool SetPegDuration(int duration);
    bool IsCreatedEmpty() const { return m_attributes.createdEmpty; }
    // Fits every function to the duration (keys at both ends, velocity from 0 to 100) and renumbers them.
    void ResequenceFunctions(int duration);
    void SetConstantPivot(const C3DPoint& pivot);

    // Frame edits in all seven functions at once.
    void CreateFrames(int from, int count);
    // Returns the new duration.
    int DeleteFrames(int from, int count, const DD_DropMode& mode);

    // Drag records carry the stored form; dropping reads it into the dropped attributes.
    void CreateLevelProperties(DD_DragDataStore* store) const;
    void DropLevelProperties(DD_DragDataStore* store, bool apply);
    // The peg's attributes take the dropped ones wholesale (a drop made by an undo).
    void CopyDroppedPeg();
    // Copies the dropped frames sourceStart … sourceStart + count - 1 of the functions the mode selects to
    // targetStart on.
    void InsertFunctionRange(int sourceStart, int count, int targetStart, const DD_DropMode& mode, const Delta& delta);
    // Merges dropped frames at scene frame at into a peg starting at startFrame; returns the new start frame.
    int DropSequence(long at, long length, int startFrame, int startOffset, const DD_DropMode& mode, Delta delta);

    void GetBoundingCube(SP_Cube& cube, const VS_Matrix& matrix);
    void RecalcBoundingCube(const VS_Matrix& matrix);

    void PropertyStore(CPersistentStore& store) const;
    void PropertyLoad(CPersistentStore& store, bool dropped);
    static void LoadFunction(CPersistentStore& store, CFunctionBox& box);
    static void Load3DFunction(CPersistentStore& store, C3DFunctionBox& box);

    // Sets the duration (at least the shortest) and the static values a new peg has; with createFunctions, also
    // fresh default functions in place of the ones held (which are deleted).
    void InitializePegCommon(int duration, bool createFunctions);

private:
    // Keys at frames 0 and duration - 1 in all seven functions, the values a new peg has.
    void CreateDefaultFunctions(int duration);

    Attributes m_attributes;
    Attributes m_dropped;
    bool m_cubeValid = false;
    SP_Cube m_cube;
};
