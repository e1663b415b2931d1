#pragma once

#include "document/motion/CHandlelessFunction.h"

// The function of the frame whose keys are joined by straight lines: the channels of a colour transform, and
// functions built from one value per frame.
class CInterpolation : public CHandlelessFunction
{
public:
    CInterpolation();
    CInterpolation(short frame1, double value1, short frame2, double value2);
    ~CInterpolation() override;

    void ReshapeConstant(double /*value*/) override {}
    void ReshapeConstantOneSegment(short /*keyNumber*/, double /*value*/) override {}
    std::unique_ptr<CFunctionBase> Duplicate(bool withKeys) override;
    void MakeCopy(CFunctionBase* source, bool withKeys) override;
    // One sample per key: straight segments need no samples inside.
    void DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const override;
    double CurveValue(int left, int right, double frame) const override;
    std::unique_ptr<CFunctionPoint> MakeNewPointObject() const override;
    // Key i at (firstFrame + i, values[i]), for the first count values.
    void MakeCopyFromValues(std::vector<double>& values, int firstFrame, int count, bool linearHandles) override;
};
