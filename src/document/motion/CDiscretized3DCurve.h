#pragma once

#include "document/motion/C3DCurvePoint.h"
#include "document/motion/t_FramePoint.h"

#include <vector>

// The sample cache of a 3D path: samples in order along the path, and one frame point per whole frame of the path
// (frame point i belongs to frame i). The path fills it when it samples itself; views and lookups read it.
//
// Indexes outside the lists read nothing (the outputs keep their values, indexes read as 0) and write nothing.
class CDiscretized3DCurve
{
public:
    CDiscretized3DCurve() = default;
    virtual ~CDiscretized3DCurve();
    CDiscretized3DCurve(const CDiscretized3DCurve&) = default;
    CDiscretized3DCurve& operator=(const CDiscretized3DCurve&) = default;

    // The undo accounting's estimate: 32 bytes a sample and 20 bytes a frame point.
    virtual int GetSize() const;
    // Room for samples + 1 samples and frames + 1 frame points, so that sampling appends without reallocating.
    void Prepare(int samples, int frames);

    void AppendCurvePoint(const C3DCurvePoint& point) { m_samples.push_back(point); }
    void GetCurvePoint(int index, C3DCurvePoint& point) const;
    void SetCurvePoint(int index, const C3DCurvePoint& point);
    // Sample index for changes in place; null outside the samples.
    C3DCurvePoint* PointAt(int index);
    int GetCurveLength() const { return static_cast<int>(m_samples.size()); }

    void AppendFramePoint(const C3DPoint& position, unsigned before, unsigned after);
    void GetFramePoint(int index, C3DPoint& position) const;
    // The positions of the two samples around frame point index.
    void GetFramePointBrackets(int index, C3DPoint& before, C3DPoint& after) const;
    unsigned GetFramePointBefore(int index) const;
    unsigned GetFramePointAfter(int index) const;
    int GetNumberOfFramePoints() const { return static_cast<int>(m_framePoints.size()); }
    // The lists themselves, for readers that walk through thousands of frame points (a view's ticks).
    const std::vector<t_FramePoint>& FramePoints() const { return m_framePoints; }
    const std::vector<C3DCurvePoint>& Samples() const { return m_samples; }
    void ClearFramePointList() { m_framePoints.clear(); }

    void ClearAll();
    void MakeCopy(const CDiscretized3DCurve* other);

    // Holds the path still over its constant segments: the samples between a constant key and the next key frame
    // take the key's position; elsewhere, with flattenZ, they take the depth of the key before them. The frame of
    // the last sample is appended to keyFrames, which must list the key frames in order.
    void MakeConstantSegments(std::vector<int>& keyFrames, bool flattenZ);

private:
    const t_FramePoint* FramePointAt(int index) const;

    std::vector<C3DCurvePoint> m_samples;
    std::vector<t_FramePoint> m_framePoints;
};
