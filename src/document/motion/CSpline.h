#pragma once

#include "document/motion/CFunctionBase.h"

#include <vector>

class CSplinePoint;

// The function of the frame whose keys are joined by cubic Bezier segments in the (frame, value) plane: the segment
// from key k to key k + 1 runs through k's right handle and (k + 1)'s left handle. Pegs' rotation, scales, skew and
// velocity and cameras' field of view are made so.
//
// Evaluation brackets the frame on the segment by seven halvings of the curve parameter and interpolates: a fixed
// cost per call. The exact root solver serves only key insertion, which must split a segment at its true parameter.
class CSpline : public CFunctionBase
{
public:
    using CFunctionBase::GetTangentAtFrame;

    // No keys: for loading and copying.
    CSpline();
    // Two keys, with flat handles a third of the span (in whole frames) from each key, or on the keys when linear.
    CSpline(short frame1, double value1, short frame2, double value2, bool linear);
    ~CSpline() override;

    bool AllowReshape() const override { return true; }
    // Presets 0 (straight) to 6 shape the handles of every segment; other presets change nothing.
    void Reshape(short preset) override;
    // The segment key keyNumber opens, or for the last key the one that ends at it.
    void ReshapeOneSegment(short preset, short keyNumber) override;
    void ReshapeConstant(double value) override;
    void ReshapeConstantOneSegment(short keyNumber, double value) override;
    // The handle with the id, the left handle of a key looked at before its right; null when none has it.
    CUIControlPoint* GetControlPoint(short id) override;
    // Moves a handle within the frames of its segment, tying the opposite handle as the mode asks (for interior
    // keys); returns where the handle went, (-1, -1) when no handle has the id.
    C2DPoint MoveControlPoint(short id, enPointMode mode, double frame, double value) override;
    // The first handle within 0.1 of (frame, value) in both coordinates; 0 when none.
    short GetControlPointID(double frame, double value) override;
    // A new key between two keys: with splitNeighbours the segment is split where the key lies on it, so the curve
    // keeps its shape when value is the curve's value there.
    void AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours) override;
    void RemovePoint(short number) override;
    CFunctionPoint* GetFunctionPoint(short number) override;
    std::unique_ptr<CFunctionBase> Duplicate(bool withKeys) override;
    void MakeCopy(CFunctionBase* source, bool withKeys) override;
    // 1 + samplesPerSegment·(keys - 1) samples; handles reaching past their segment are pulled inside it for the
    // samples only.
    void DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const override;
    double CurveValue(int left, int right, double frame) const override;
    void MovePoint(short number, double& value, double& frameOut) override;
    void SetConstantKeyFrame(short number, bool constant) override;
    std::unique_ptr<CFunctionPoint> MakeNewPointObject() const override;
    // The base operation, then the key at to takes the handles of the key at from, moved with it.
    int DuplicatePoint(int from, int to, bool makeSource) override;
    void MakeCopyFromValues(std::vector<double>& values, int firstFrame, int count, bool linearHandles) override;
    C2DPoint GetTangentAtFrame(int left, int right, double frame) const override;

    // Rebuilds this function through the keys of a function of any kind, with handles following its slopes.
    virtual void Convert(const CFunctionBase& source);

    // ValueAt and CurveValue of a spline that does not change while the lookup lives, with the same results, read
    // from each segment's points at the parameters its halvings can visit (computed on the segment's first use)
    // instead of evaluating the curve: for a caller that asks thousands of times, as the timing of a motion path
    // does.
    class Lookup
    {
    public:
        explicit Lookup(const CSpline& spline);
        double ValueAt(double frame);
        double CurveValue(int left, int right, double frame);

    private:
        const std::vector<C2DPoint>& Grid(int left);
        double RisingValue(const std::vector<C2DPoint>& grid, double frame);

        const CSpline& m_spline;
        std::vector<std::vector<C2DPoint>> m_grids;
        // Per segment, whether the frames its halvings can visit never fall: then the bracket they find is found by
        // walking from the last one, as a caller asking frame after frame in order needs a step or two.
        std::vector<bool> m_rising;
        int m_cursor = 0;
        // Whether the keys' frames never fall; then a frame strictly between the ends of the segment ValueAt found
        // last lies on that segment again, without a search.
        bool m_keysInOrder = true;
        int m_segment = -1;
        double m_segmentStart = 0.0;
        double m_segmentEnd = 0.0;
        // That segment's grid when its frames rise, else null.
        const std::vector<C2DPoint>* m_risingGrid = nullptr;
    };

    // Brackets frame on the segment from key left to key right by seven halvings of the curve parameter.
    void GetSegmentAt(int left, int right, double frame, C2DPoint& before, C2DPoint& after) const;
    // The curve parameter in [0, 1] at which the segment from left to right reaches frame.
    double FindParameter(CFunctionPoint* left, CFunctionPoint* right, double frame) const;
    static void FindQuadRealRoots(double a, double b, double c, double& r1, double& r2, int& count);
    static void FindCubicRealRoots(double a, double b, double c, double d, double& r1, double& r2, double& r3,
                                   int& count);
    // Splits the segment from left to right at parameter t: middle gets the handles of the split point; with
    // splitNeighbours the neighbours' inner handles shrink to the two halves.
    void SetControlPoints(double t, CFunctionPoint* left, CFunctionPoint* middle, CFunctionPoint* right,
                          bool splitNeighbours) const;
    // The opposite handle aligned with a handle moved to (x, y), keeping its own length.
    static C2DPoint GetControlPointForG1(double x, double y, double oppositeX, double oppositeY, double keyX,
                                         double keyY);
    // The mirror of a handle at (x, y) through the key.
    static C2DPoint GetControlPointForC1(double x, double y, double keyX, double keyY);
    bool MoveControlPointValidateG0(short id, double& frame, double& value, CFunctionPoint* previous,
                                    CFunctionPoint* key, CFunctionPoint* next);
    bool MoveControlPointValidateG1(short id, double& frame, double& value, CFunctionPoint* previous,
                                    CFunctionPoint* key, CFunctionPoint* next);
    bool MoveControlPointValidateC1(short id, double& frame, double& value, CFunctionPoint* previous,
                                    CFunctionPoint* key, CFunctionPoint* next);

private:
    void ReshapeSegment(short preset, std::size_t index);
};
