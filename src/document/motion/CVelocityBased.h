#pragma once

#include "document/motion/CHandlelessFunction.h"

class CFunctionBox;

// A function of the frame whose segments take their shape from a reference function: between two keys the value
// moves from one key's value to the next in the same proportion as the reference moves between those frames. A
// peg's scale so follows its velocity function, growing in step with the travel along the path.
//
// The reference is held through its holder, so it survives a change of the reference's kind; it is not stored, and
// the owner sets it after making or loading the function. Until then segments run straight.
class CVelocityBased : public CHandlelessFunction
{
public:
    using CFunctionBase::ChangeDuration;

    CVelocityBased();
    CVelocityBased(short frame1, double value1, short frame2, double value2);
    ~CVelocityBased() override;

    void SetReferenceFunction(CFunctionBox* reference) { m_reference = reference; }
    CFunctionBox* GetReferenceFunction() const { return m_reference; }

    void ReshapeConstant(double value) override;
    // Sets the values of key keyNumber and of the key after it.
    void ReshapeConstantOneSegment(short keyNumber, double value) override;
    std::unique_ptr<CFunctionBase> Duplicate(bool withKeys) override;
    // Takes the source's reference too, when the source is of this kind.
    void MakeCopy(CFunctionBase* source, bool withKeys) override;
    // Samples every segment at samplesPerSegment points after the first key; they do not hold constant keys.
    void DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const override;
    double CurveValue(int left, int right, double frame) const override;
    std::unique_ptr<CFunctionPoint> MakeNewPointObject() const override;

    // The reference grows or shrinks at its end first, then this function.
    virtual void ChangeDuration(short duration);

private:
    // The reference function's value at frame, and whether there is a reference to ask.
    bool ReferenceAt(double frame, double& value) const;

    CFunctionBox* m_reference = nullptr;
};
