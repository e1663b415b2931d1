#pragma once

#include "document/motion/CFunctionBase.h"

// What the straight and the velocity-based kinds share: keys without handles, added and removed only between the
// first and the last key, and numbered by their index.
class CHandlelessFunction : public CFunctionBase
{
public:
    bool AllowReshape() const override { return false; }
    void Reshape(short /*preset*/) override {}
    void ReshapeOneSegment(short /*preset*/, short /*keyNumber*/) override {}
    CUIControlPoint* GetControlPoint(short /*id*/) override { return nullptr; }
    short GetControlPointID(double /*frame*/, double /*value*/) override { return 0; }
    C2DPoint MoveControlPoint(short /*id*/, enPointMode /*mode*/, double /*frame*/, double /*value*/) override
    {
        return C2DPoint();
    }
    // The two handle flags are not used: keys have no handles to shape.
    void AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours) override;
    void RemovePoint(short number) override;
    CFunctionPoint* GetFunctionPoint(short number) override;
    void MovePoint(short number, double& value, double& frameOut) override;
    void SetConstantKeyFrame(short number, bool constant) override;

    // One key of this kind per key of the source, taking its position, mode, number, carried word and constant flag.
    virtual void Convert(const CFunctionBase& source);

protected:
    CHandlelessFunction() = default;
    CHandlelessFunction(short frame1, double value1, short frame2, double value2)
        : CFunctionBase(frame1, value1, frame2, value2)
    {
    }
    // The two keys of the two-key constructors, numbered 0 and 1; called from the kind's constructor body, where
    // MakeNewPointObject makes the kind's keys.
    void MakeEndKeys(short frame1, double value1, short frame2, double value2);
    // Deletes the keys; with withKeys, one key of this kind per source key (see Convert).
    void CopyKeys(const PointList& keys, bool withKeys);
};
