#pragma once

#include "document/motion/CFunctionAdapter.h"

// The function editor's view of a peg's velocity function, the share of the path travelled at each frame: it starts
// at 0, ends at 100 and never decreases. Every edit keeps each key between its neighbours' values and every handle
// between the values of its segment's keys; new keys are never constant key frames.
class CVelocityFunctionAdapter : public CFunctionAdapter
{
public:
    CVelocityFunctionAdapter();
    explicit CVelocityFunctionAdapter(CFunctionBox* velocity);

    bool AllowReshapeConstant() override { return false; }
    bool AllowConstantKeyFrame() const override { return true; }
    void ChangeCurveType(enSPCurveType /*type*/) override {}
    void ReshapeConstant(double /*value*/) override {}
    void ReshapeConstantOneSegment(short /*keyNumber*/, double /*value*/) override {}
    // Always splits the neighbours' handles, so that the curve keeps its shape, then keeps the handles around the
    // new key within their segments.
    void AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours) override;
    C2DPoint MoveControlPoint(short id, enPointMode mode, double frame, double value) override;
    // The first key goes to 0 and the last to 100; an interior key stays within (0, 100) and between its neighbours,
    // and the handles around it are brought back within their segments.
    void ValidateKeyPointMove(short number, double& value) override;
    void SetClippingValues() override;
};
