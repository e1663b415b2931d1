#pragma once

#include "document/scene/AS_CellLevelInterface.h"
#include "document/scene/AS_ClonableLevel.h"
#include "document/scene/AS_CommonPegLevel.h"

#include <cstdint>

class AS_CompositionOrder;
class C3DFunction;
class C3DPoint;
class CFunctionBase;
class VS_Matrix;
struct VS_Vector;

// A peg: a level without drawings that moves, turns, skews and scales the levels ranked under it. This part is the
// peg's place in its scene (start frame, static offsets, looping); the functions live in the shared part, which the
// peg's clones share. Scene frames map onto function frames through the start frame, clamping and loops.
//
// Stored as a clonable level, then: start frame (i32); offsets north-south, east-west, front-back (f64); spline
// offsets in the same order (f64); loop flag (bool); loop type (i32); loop value (i32; an f64 in versions 30 and 31);
// a reserved i32.
class AS_PegLevelObj : public AS_ClonableLevel, public AS_CellLevelInterface
{
public:
    enum enPegLoopTypes_t : std::int32_t
    {
        eLoopCount = 0,      // the loop value counts cycles
        eLoopUntilFrame = 1, // the loop value is the last scene frame
        eFixedLength = 2,    // the loop value is the number of frames
    };

    // The functions a peg edit names.
    enum enSPFunctionType : int
    {
        eSPScaleNS = 1,
        eSPScaleEW = 2,
        eSPRotationAngle = 3,
        eSPSkewingAngle = 4,
        eSPVelocity = 5,
        eSPMotionPath = 7,
        eSPPivotPath = 8,
    };

    struct Attributes
    {
        std::int32_t startFrame = 0;
        std::int32_t dropStartFrame = 0;
        double offsetNS = 0.0;
        double offsetEW = 0.0;
        double offsetFB = 0.0;
        double splineOffsetNS = 0.0;
        double splineOffsetEW = 0.0;
        double splineOffsetFB = 0.0;
        bool loop = false;
        enPegLoopTypes_t loopType = eLoopCount;
        std::int32_t loopValue = 1;
        std::int32_t reserved = 0;
        // Runtime only.
        bool runtimeFlagA = false;
        bool runtimeFlagB = true;
        bool pivotFollowsChild = false;
    };

    // For the type registry; Load fills it.
    AS_PegLevelObj();
    AS_PegLevelObj(DopeSheetLevelId id, AS_CommonPegLevel* common);
    // A clone sharing source's motion.
    AS_PegLevelObj(AS_PegLevelObj* source, DopeSheetLevelId id);
    ~AS_PegLevelObj() override;

    // A new peg with motion of its own over duration frames; owned by the caller.
    static AS_PegLevelObj* BuildPeg(const UT_String& name, DopeSheetLevelId id, int duration);
    // An empty peg that the first drop fills.
    static AS_PegLevelObj* BuildLevel(const UT_String& name, DopeSheetLevelId id);

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    void StoreWithoutCommon(CPersistentStore& store) override;
    void LoadWithoutCommon(CPersistentStore& store) override;

    AS_ClonableLevel* Duplicate(const UT_String& name, DopeSheetLevelId id, bool copyData) override;
    bool IsDuplicatable() const override { return true; }
    AS_ClonableLevel* Clone(const DopeSheetLevelId& id, bool copyData) override;
    bool IsClonable() const override { return true; }
    void CloneCore(AS_PegLevelObj* source);
    void PropertyCopy(AS_PegLevelObj* source);

    AS_CommonPegLevel* GetPegCommon() const;

    // The scene's composition order; not owned.
    void SetCompositionOrder(AS_CompositionOrder* order) { m_compositionOrder = order; }
    AS_CompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }

    void ClearModifiedFlag(bool flag) override;
    int Range() const override;
    int FirstFrame() const override;
    int LastFrame() const override;
    virtual int LastFrameWithLoops() const;
    void Draw(CGraphicOps& ops, int frame) override;

    int GetPegDuration() const;
    bool SetPegDuration(int duration);
    Attributes& GetAttributes() { return m_attributes; }
    const Attributes& GetAttributes() const { return m_attributes; }
    int GetStartFrame() const { return m_attributes.startFrame; }
    void SetStartFrame(int frame) { m_attributes.startFrame = frame; }
    void SetOffsetNS(double value) { m_attributes.offsetNS = value; }
    void SetOffsetEW(double value) { m_attributes.offsetEW = value; }
    void SetOffsetFB(double value) { m_attributes.offsetFB = value; }
    void SetSplineOffsetNS(double value) { m_attributes.splineOffsetNS = value; }
    void SetSplineOffsetEW(double value) { m_attributes.splineOffsetEW = value; }
    void SetSplineOffsetFB(double value) { m_attributes.splineOffsetFB = value; }
    bool GetLoopFlag() const { return m_attributes.loop; }
    void SetLoopFlag(bool loop) { m_attributes.loop = loop; }
    enPegLoopTypes_t GetLoopType() const { return m_attributes.loopType; }
    void SetLoopType(enPegLoopTypes_t type) { m_attributes.loopType = type; }
    int GetLoopValue() const;
    void SetLoopValue(int value);
    void ChangeLoopTypeToFixedLength();
    void SetConstantPivot(const C3DPoint& pivot);

    // The function frame a scene frame reads (see Range for the loops).
    double GetClippedFrameNumber(double frame, bool loop, enPegLoopTypes_t type) const;
    double GetPegFunctionValue(CFunctionBase* function, double frame) const;
    C3DPoint GetPegFunctionPoint(C3DFunction* function, double frame, bool brackets, C3DPoint* before,
                                 C3DPoint* after) const;
    double GetPegRotationAngleValueAt(double frame) const;
    double GetPegScaleNSValueAt(double frame) const;
    double GetPegScaleEWValueAt(double frame) const;
    double GetPegSkewingAngleValueAt(double frame) const;
    double GetPegVelocityValueAt(double frame) const;
    C3DPoint GetPegMotionPathValueAt(double frame) const;
    C3DPoint GetPegPivotPointValueAt(double frame, bool noChild) const;

    // Matrices at a scene frame, for row vectors. A peg without shared part stays where it is (identity).
    void GetMatrix(VS_Matrix& matrix, double frame) override;
    virtual void GetTranslationRotationMatrix(VS_Matrix& matrix, double frame);
    virtual void GetTranslationMatrix(VS_Matrix& matrix, double frame);
    virtual void GetInvTranslationRotationMatrix(VS_Matrix& matrix, double frame);
    void GetStaticTranslationMatrix(VS_Matrix& matrix, double frame) const;

    // The motion path's position at a whole scene frame with the positions of the frames around it (loops applied);
    // false when the path has no point there.
    bool GetPegMotionPathBracketedFramePoint(int frame, C3DPoint& position, C3DPoint& before, C3DPoint& after);
    // True when the user asks for it and the function's last two keys are equal (within 0.0001).
    bool ShouldSnapLastFrame(enSPFunctionType type) const;
    // Moves the function's last key onto the key before it.
    void SnapLastFrame(enSPFunctionType type);
    // The box of the motion path under the matrix, stretched over the loop cycles.
    void GetBoundingCube(SP_Cube& cube, const VS_Matrix& matrix);
    void RecalcBoundingCube(const VS_Matrix& matrix);

    // Cell edits of the scene, applied to the functions.
    void CreateCells(int frame, bool insert, int count) override;
    void DeleteCells(int frame, int count, bool shift) override;
    void DeleteCells(int frame, int count, const DD_DropMode& mode, int moveTarget) override;

    // A drop whose start offset is this replaces the peg's motion instead of merging frames (undo commands).
    static constexpr int s_undoCommandOffset = -1000000;

    // Copies the values of one scene frame onto another.
    void DuplicateFrameProperties(int sourceFrame, int targetFrame, bool keySource, bool withMotionPath);
    DD_DragDataStore* CreateLevelProperties() override;
    void DropProperties(DD_DragDataStore* store, bool full) override;
    CPersistentObjBase* CreateSequence(long first, long count, DB_RegisterObjList& objects,
                                       const DD_DragMode& mode) override;
    bool DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool flag) override;

    void PropertyStore(CPersistentStore& store) const;
    void PropertyLoad(CPersistentStore& store, bool intoDrop, bool full);

private:
    // Function frames of one loop cycle; its last frame is the next cycle's first.
    int CycleLength() const;
    // The value at a scene frame of one of the shared part's functions; withoutMotion for a peg without one.
    double SharedFunctionValue(CFunctionBox AS_CommonPegLevel::Attributes::*box, double frame,
                               double withoutMotion) const;
    // The translation, the pivot as scale and rotation pivots, the scale, skew and angle at a scene frame.
    struct Placement;
    bool PlacementAt(double frame, Placement& placement) const;
    CFunctionBase* OneDimensionalFunction(enSPFunctionType type) const;
    C3DFunction* PathFunction(enSPFunctionType type) const;
    C3DPoint AdjustPointForLoops(C3DFunction* function, const C3DPoint& position, double local) const;

    Attributes m_attributes;
    // What a drop compares the dragged offsets with.
    Attributes m_dropAttributes;
    // Set once a drag record's offsets have been written into the drop set; until then a drop compares with the
    // peg's own offsets.
    bool m_dropOffsetsWritten = false;
    AS_CompositionOrder* m_compositionOrder = nullptr;
};
