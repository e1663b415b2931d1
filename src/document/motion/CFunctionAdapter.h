#pragma once

#include "document/motion/CFunctionAdapterBase.h"

class CFunctionBox;

// Edits the function in a holder within bounds: every operation goes to the function held at the time of the call,
// and key moves are checked (ValidateKeyPointMove) and their values clamped into [minimum, maximum] (ClipKeyPoint).
// The adapter never owns the function.
//
// Base operations that read the key list directly see the adapter's own list, which stays empty: IsKeyPoint is
// false, GetSegmentKeyPoint null; MakeKeyPoint and FrameFromValue run through the forwarded operations. Without a
// held function, the forwarded operations do nothing and answer as an empty function would.
class CFunctionAdapter : public CFunctionAdapterBase
{
public:
    using CFunctionBase::ChangeDuration;

    CFunctionAdapter() = default;
    explicit CFunctionAdapter(CFunctionBox* function) : m_function(function) {}

    CFunctionBox* GetFunctionBox() const { return m_function; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }

    int GetDuration() const override;
    bool AllowReshape() const override;
    void Reshape(short preset) override;
    void ReshapeOneSegment(short preset, short keyNumber) override;
    void ReshapeConstant(double value) override;
    void ReshapeConstantOneSegment(short keyNumber, double value) override;
    CUIControlPoint* GetControlPoint(short id) override;
    CFunctionPoint* GetKeyPoint(short number) override;
    // The held function's move, then the owning key is clipped; returns where the handle is now.
    C2DPoint MoveControlPoint(short id, enPointMode mode, double frame, double value) override;
    short GetControlPointID(double frame, double value) override;
    void AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours) override;
    void RemovePoint(short number) override;
    CFunctionPoint* GetFunctionPoint(short number) override;
    std::unique_ptr<CFunctionBase> Duplicate(bool withKeys) override;
    void MakeCopy(CFunctionBase* source, bool withKeys) override;
    double ValueAt(double frame) const override;
    void DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const override;
    double CurveValue(int left, int right, double frame) const override;
    void AddNewCurvePoint(CDiscretizedCurve& curve, double frame, double value, bool constant) const override;
    // ValidateKeyPointMove, the held function's move, then ClipKeyPoint.
    void MovePoint(short number, double& value, double& frameOut) override;
    void SetConstantKeyFrame(short number, bool constant) override;
    PointList& GetPointList() override;
    short GetKeyPointNumber(double frame) const override;
    int DuplicatePoint(int from, int to, bool makeSource) override;
    std::unique_ptr<CFunctionPoint> MakeNewPointObject() const override { return nullptr; }

    // The held function grows or shrinks at its end.
    virtual void ChangeDuration(short duration);
    // Adjusts a value a key is about to be moved to; any value is accepted here.
    virtual void ValidateKeyPointMove(short number, double& value) = 0;
    // Sets the bounds of ClipKeyPoint; each adapter calls its own when constructed.
    virtual void SetClippingValues();

    // Clamps the held function's key number, and its handles' values, into [minimum, maximum].
    void ClipKeyPoint(short number);

protected:
    CFunctionBase* Held() const;
    void SetBounds(double minimum, double maximum);

private:
    CFunctionBox* m_function = nullptr;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};
