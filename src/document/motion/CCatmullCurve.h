#pragma once

#include "document/motion/C3DFunction.h"

class CFunctionBox;

// The motion path of a peg: keys joined by Kochanek-Bartels splines (tension, continuity and bias per key). Keys
// locked in time fix when the peg passes them; the others are placed in time by the length of the path between the
// locked keys; the peg's velocity function decides how fast the peg travels between two locked keys. A constant key
// holds the peg still until the next locked key, and with constant z the depth stays at each run's first key.
//
// Sampling builds samples along the curve, stamps each with the frame at which the peg passes it (ApplyVelocity),
// and writes one frame point per whole frame.
class CCatmullCurve : public C3DFunction
{
public:
    // The samples per key segment the velocity function is sampled at for its frame lookups.
    static constexpr int s_velocitySamples = 35;

    // No keys and no velocity function (the type registry, Duplicate).
    CCatmullCurve();
    // Two keys, locked in space and in time, at the given frames and positions.
    CCatmullCurve(short firstFrame, const C3DPoint& firstPosition, short lastFrame, const C3DPoint& lastPosition,
                  CFunctionBox* velocity, bool depthLocked);
    ~CCatmullCurve() override;

    // The function's fields, a dropped double in files older than version 32, and from version 52 on constant z.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    std::unique_ptr<C3DFunction> Duplicate(bool withPoints) override;
    void MakeCopy(C3DFunction* source) override;
    // The origin without keys; the key itself with one (also written to before and after when given); the end keys
    // outside them; otherwise through the frame points and samples of the cache.
    C3DPoint ValueAt(double frame, bool flag = false, C3DPoint* before = nullptr, C3DPoint* after = nullptr) override;
    void DiscretizeCurve(bool force) override;
    void AddPoint(bool constantKeyFrame, const C3DPoint& position, double frame, short& number, bool lockInTime,
                  bool checkTolerance, double tolerance) override;
    // Does nothing for a number that is not a key index.
    void MovePoint(short number, const C3DPoint& position, double& frame) override;
    // count keys, locked in space and in time, one per frame from firstFrame, at the given positions.
    void MakeCopyFromPoints(const std::vector<C3DPoint>& positions, int firstFrame, int count,
                            CFunctionBox* velocity) override;
    std::unique_ptr<C3DFunctionPoint> MakeNewPointObject() const override;

    // True when first key's frame < frame < last key's frame and no key sits at frame; place is then the first key
    // after frame.
    bool IsOKToAddPoint(const C3DPoint& position, double frame, PointIterator& place);
    // Appends a sample (its frame is filled in by ApplyVelocity).
    void AddNewCurvePoint(double x, double y, double z, bool constantKeyFrame);
    // Stamps the samples with frames and writes the frame points; indices[k] is the sample of key k.
    void ApplyVelocity(const std::vector<unsigned>& indices);
    void SetConstantInterval(short number, double frame, bool constant);
    bool IsConstantZ() const { return m_constantZ; }
    void SetConstantZ(bool constantZ);
    // The holder of the peg's velocity function; not owned. Without a function the peg travels at an even pace.
    void SetVelocityFunction(CFunctionBox* velocity) { m_velocity = velocity; }
    CFunctionBox* GetVelocityFunction() const { return m_velocity; }

private:
    class Timing;

    // Gives the keys not locked in time after key first, up to the next locked key, frames in proportion to the
    // chord lengths between them.
    void PlaceUnlockedKeys(std::size_t first);
    // The index of the next key locked in time after key index, or the last key.
    std::size_t NextLockedKey(std::size_t index) const;
    // Appends the samples inside segment (key segment to the next key) and the next key's own; returns the steps.
    int AppendSegmentSamples(std::size_t segment);

    CFunctionBox* m_velocity = nullptr;
    bool m_constantZ = false;
};
