#pragma once

#include "document/motion/C2DPoint.h"
#include "document/motion/CFunctionPoint.h"
#include "foundation/persist/CPersistentObjBase.h"

#include <functional>
#include <memory>
#include <vector>

class CCurvePoint;
class CDiscretizedCurve;
class CUIControlPoint;

// A function of the frame: one number for every frame (a peg's rotation, scales, skew and velocity, a camera's
// field of view, the channels of a colour transform). It owns its keys, each a value at a frame, and leaves to its
// kinds how the value runs between two keys.
//
// Frames are local to the function: the first key normally sits at frame 0 and the last at duration - 1; the owner
// maps its frames onto them.
//
// Invariants kept by every operation: keys are sorted by frame and unique in frame; after Resequence (which every
// structural edit ends with, or leaves to its caller where noted) a key's number is its index and its handles have
// ids 2·index and 2·index + 1; RemovePoint never removes the first or the last key.
class CFunctionBase : public CPersistentObjBase
{
public:
    using PointList = std::vector<std::unique_ptr<CFunctionPoint>>;

    // How the two handles of a Bezier key are tied when one is dragged.
    enum enPointMode : short
    {
        ePointModeG0 = 0, // corner: each handle moves alone
        ePointModeG1 = 1, // aligned handles
        ePointModeC1 = 2, // aligned handles of equal length
    };

    // The number of samples per key segment that FrameFromValue expects of its curve.
    static constexpr int kFrameLookupSamples = 35;

    CFunctionBase() = default;
    // An empty function as well; each kind's constructor of this form adds the two keys.
    CFunctionBase(short frame1, double value1, short frame2, double value2);
    CFunctionBase(const CFunctionBase&) = delete;
    CFunctionBase& operator=(const CFunctionBase&) = delete;
    ~CFunctionBase() override;

    // Deletes every key, then LoadPointList. A stream that ends early throws DB_Exception; the keys read so far stay.
    void Load(CPersistentStore& store) override;
    // The key count (unsigned 32 bits), then each key in list order.
    void Store(CPersistentStore& store) const override;

    virtual int GetSize() const;
    // The last key's frame, truncated, plus 1; 0 without keys.
    virtual int GetDuration() const;
    // stretch: StretchDuration; otherwise scaleValues: ExtendDurationAndScale; otherwise ExtendDuration.
    virtual void ChangeDuration(short duration, bool scaleValues, bool stretch, bool atStart);
    virtual bool AllowReshape() const = 0;
    virtual void Reshape(short preset) = 0;
    virtual void ReshapeOneSegment(short preset, short keyNumber) = 0;
    virtual void ReshapeConstant(double value) = 0;
    virtual void ReshapeConstantOneSegment(short keyNumber, double value) = 0;
    virtual CUIControlPoint* GetControlPoint(short id) = 0;
    // By number, a binary search: numbers must be in list order. Null when no key has the number.
    virtual CFunctionPoint* GetKeyPoint(short number);
    virtual C2DPoint MoveControlPoint(short id, enPointMode mode, double frame, double value) = 0;
    virtual short GetControlPointID(double frame, double value) = 0;
    // Adds a key strictly between the first and the last key, at a frame that holds none; otherwise nothing.
    virtual void AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours) = 0;
    // Removes an interior key; the first and the last key stay.
    virtual void RemovePoint(short number) = 0;
    // By number, a linear search; null here and when no key has the number.
    virtual CFunctionPoint* GetFunctionPoint(short number);
    virtual std::unique_ptr<CFunctionBase> Duplicate(bool withKeys) = 0;
    // Deletes this function's keys; with withKeys, copies the source's.
    virtual void MakeCopy(CFunctionBase* source, bool withKeys) = 0;
    // Before the first key the first value, after the last key the last value; 0 without keys.
    virtual double ValueAt(double frame) const;
    // The frame at which a non-decreasing function reaches value, through a curve of kFrameLookupSamples samples per
    // segment (filled here when empty), searching from startFrame on; -1 when no pair of samples brackets value.
    virtual double FrameFromValue(CDiscretizedCurve& curve, double value, double startFrame);
    // What FrameFromValue does, reading the curve inside a segment through curveValue, which must answer as
    // CurveValue does (a faster reading of the same values).
    using SegmentReader = std::function<double(int left, int right, double frame)>;
    double FrameFromValueThrough(CDiscretizedCurve& curve, double value, double startFrame,
                                 const SegmentReader& curveValue);
    // ValueAt's answer where the keys decide it alone (returns -1 and sets value); otherwise the left key of the
    // segment whose CurveValue is the answer.
    int SegmentOfValue(double frame, double& value) const;
    virtual void DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const = 0;
    // The kind's value inside the segment from key left to key right = left + 1.
    virtual double CurveValue(int left, int right, double frame) const = 0;
    virtual void AddNewCurvePoint(CDiscretizedCurve& curve, double frame, double value, bool constant) const;
    // Gives the key numbered number the value (a Bezier key carries its handles along); frameOut receives its frame.
    virtual void MovePoint(short number, double& value, double& frameOut) = 0;
    virtual void SetConstantKeyFrame(short number, bool constant) = 0;
    // The key that opens the segment holding frame (the key at frame when there is one); null for a negative frame,
    // before the first key and beyond the last.
    virtual CFunctionPoint* GetSegmentKeyPoint(double frame);
    // The index of the key exactly at frame, -1 when none.
    virtual short GetKeyPointNumber(double frame) const;
    virtual bool IsKeyPoint(double frame) const;
    virtual PointList& GetPointList();
    // This function's own keys, for reading (an adapter's own list is empty).
    const PointList& GetConstPointList() const { return m_points; }
    // Reads a signed 32-bit count, checked against the bytes the stream holds, then that many keys of the kind.
    virtual void LoadPointList(CPersistentStore& store);
    // A new key of the kind, at (0, 0).
    virtual std::unique_ptr<CFunctionPoint> MakeNewPointObject() const = 0;
    // Adds delta to every key's value; handles stay where they are.
    virtual void OffsetFunction(double delta);
    // Copies the value at frame from onto frame to (making the key there) and returns the number of the key at to.
    virtual int DuplicatePoint(int from, int to, bool makeSource);
    // Makes sure a key with value sits at frame and returns its number; -1 when the curve already lies within
    // tolerance of value there (checkTolerance) or when the kind refuses a key at the frame.
    virtual int MakeKeyPoint(int frame, double value, bool checkTolerance, double tolerance, bool splitNeighbours);
    // One key per value from firstFrame on; nothing here.
    virtual void MakeCopyFromValues(std::vector<double>& values, int firstFrame, int count, bool linearHandles);
    // The unit direction of the curve at frame inside segment (left, right); (0, 0) for kinds without handles.
    virtual C2DPoint GetTangentAtFrame(int left, int right, double frame) const;

    // The direction of the curve at frame, (0, 0) when no segment holds it: at a key, the end direction of the
    // segment before it (for the first key the start direction of the first segment).
    C2DPoint GetTangentAtFrame(double frame) const;

    // Removes the key at frame through RemovePoint; true when a key sat there, even when it was an end key and stays.
    bool ClearKeyPoint(double frame);
    // Takes ownership of point and puts it in frame order; a key already at its frame is deleted in its favour.
    // Numbers are left to the caller's Resequence.
    void InsertPoint(std::unique_ptr<CFunctionPoint> point);
    // Numbers every key by its index and its handles 2·index and 2·index + 1.
    void Resequence();

    // Keys that MakeKeyPoint and DuplicatePoint make ignore the "CreateConstantKeyFrame" preference. Not stored.
    bool IsConstantKeyExempt() const { return m_constantKeyExempt; }
    void SetConstantKeyExempt(bool exempt) { m_constantKeyExempt = exempt; }

    // Duration and range edits. Durations and frames are whole frames.
    //
    // Rescales the key frames so that the function spans duration frames; the first key stays, the last ends on
    // first + duration - 1; keys that land on one whole frame are merged. Handles keep their distance, scaled.
    void StretchDuration(short duration);
    // Adds or removes frames at the end, or at the start (atStart); the value is held over added frames, and removed
    // frames are cut as CutDuration does. False when nothing could be done.
    bool ExtendDuration(short duration, bool atStart);
    // As ExtendDuration for a function whose values are a share of a whole (the velocity function): growing scales
    // the values of the interior keys and handles towards the end that the change leaves in place; shrinking cuts and
    // then maps the values kept onto 0 to 100.
    bool ExtendDurationAndScale(short duration, bool atStart);
    // Shortens the function to duration frames by cutting frames off its end, or off its start (atStart): the keys
    // on the frames kept stay as they were, the others go, and the frame that becomes the new end gets a key that
    // splits the curve there, so every frame kept keeps its value. False, and nothing changed, when the function is
    // not longer than duration or the kind takes no key where the cut falls.
    bool CutDuration(short duration, bool atStart);
    // Moves every key at or after frame by offset frames; keys that would land before frame are deleted. Numbers are
    // left to the caller's Resequence.
    void OffsetPoints(int frame, int offset);
    // Deletes the keys in [start, start + length) and returns the duration left.
    int ClearPoints(int start, int length);
    // Copies the source's keys in [sourceStart, sourceStart + length) to targetStart on, over the keys there or
    // (insert) shifting them on; addEndKeys makes sure the copied range starts and ends with keys. Numbers are left to
    // the caller's Resequence.
    void InsertFunctionRange(CFunctionBase* source, int sourceStart, int length, int targetStart, bool addEndKeys,
                             bool insert, float valueOffset, float valueScale);
    // Makes sure keys sit at frame 0 and at frame duration - 1; with velocity, also that the function runs from 0 to
    // 100 and its handles stay within their segments' values.
    void FixFunctionEnds(int duration, bool velocity);
    // When the velocity rules are broken somewhere, sets every key to its frame's share of the duration.
    void FixVelocityScale();

protected:
    // The index of the key that opens the segment holding frame, -1 when none (see GetSegmentKeyPoint).
    int SegmentKeyIndex(double frame) const;
    // The index of the first key whose frame is not below frame.
    std::size_t LowerBound(double frame) const;
    // Index access for the kinds; the index must be below the key count.
    CFunctionPoint& KeyAt(std::size_t index) const { return *m_points[index]; }
    int KeyCount() const { return static_cast<int>(m_points.size()); }
    // The key numbered number by a linear search, which needs no order of numbers; null when none.
    CFunctionPoint* KeyByNumber(short number) const;
    // Whether new keys made here are constant key frames.
    bool NewKeysConstant() const;
    // Maps the values of the keys and handles linearly so that the first key holds 0 and the last 100.
    void RescaleToShare();

    PointList m_points;

private:
    bool m_constantKeyExempt = false;
};
