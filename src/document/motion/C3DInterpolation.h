#pragma once

#include "document/motion/C3DFunction.h"

// A 3D path whose keys are joined by straight lines, with no tangents and no velocity function: a peg's pivot path.
// Its cache holds one sample per key and one frame point per whole frame, as every path's does.
class C3DInterpolation : public C3DFunction
{
public:
    using C3DFunction::ChangeDuration;

    // No keys, resolution 40 (the type registry, Duplicate).
    C3DInterpolation() = default;
    // Two keys locked in time at the given frames and positions, resolution 1, sampled.
    C3DInterpolation(short firstFrame, const C3DPoint& first, short lastFrame, const C3DPoint& last, bool depthLocked);
    ~C3DInterpolation() override;

    std::unique_ptr<C3DFunction> Duplicate(bool withPoints) override;
    void MakeCopy(C3DFunction* source) override;
    // The end keys outside them, else the straight line between the keys around frame. The flag and the two outputs
    // are not used.
    C3DPoint ValueAt(double frame, bool flag = false, C3DPoint* before = nullptr, C3DPoint* after = nullptr) override;
    // Rebuilds the cache whenever called, dirty or not.
    void DiscretizeCurve(bool force) override;
    // The new key is always locked in time; the path is sampled again.
    void AddPoint(bool constantKeyFrame, const C3DPoint& position, double frame, short& number, bool lockInTime,
                  bool checkTolerance, double tolerance) override;
    // frame is -1 when no key has the number.
    void MovePoint(short number, const C3DPoint& position, double& frame) override;
    std::unique_ptr<C3DFunctionPoint> MakeNewPointObject() const override;

    // Rescales the key frames to span duration frames, rounding them to whole frames; keys that meet are merged.
    virtual void ChangeDuration(int duration);

    bool IsOKToAddPoint(const C3DPoint& position, double frame, PointIterator& place);
    void AddNewCurvePoint(double x, double y, double z, double frame);
};
