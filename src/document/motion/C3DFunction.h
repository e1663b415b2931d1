#pragma once

#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CDiscretized3DCurve.h"
#include "foundation/persist/CPersistentObjBase.h"

#include <memory>
#include <vector>

class CFunctionBox;

// A position in space for every frame of a peg: its motion path or its pivot path. The base owns the keys, in frame
// order, and the sample cache, and does everything that does not depend on the shape of the curve; the kinds supply
// sampling, evaluation, key insertion and key movement.
//
// Frames are local to the function: a function that a peg owns has its first key at frame 0 and its last key at
// duration - 1, both locked in time (FixFunctionEnds). Every edit marks the function dirty, and the cache is sampled
// again on the next position asked for.
class C3DFunction : public CPersistentObjBase
{
public:
    using PointList = std::vector<std::unique_ptr<C3DFunctionPoint>>;
    using PointIterator = PointList::iterator;

    static constexpr short s_defaultResolution = 40;

    C3DFunction() = default;
    explicit C3DFunction(bool depthLocked) : m_depthLocked(depthLocked) {}
    C3DFunction(const C3DFunction&) = delete;
    C3DFunction& operator=(const C3DFunction&) = delete;

    // Deletes the keys, then reads the key count, the keys, the depth lock and the resolution (files of version 31
    // and older hold two dropped values in its place). A stream that ends early or holds damaged keys throws
    // DB_Exception.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~C3DFunction() override;

    // The memory the function holds: the object, its keys and its cache.
    virtual int GetSize() const;
    virtual bool IsKeyPoint(double frame) const;
    virtual void ReInterpolateFrames(std::vector<C3DFunctionPoint*>& /*keys*/) {}
    // Locks or unlocks the key numbered number; locking in time moves it to floor(frame).
    virtual void SetLockedInTime(short number, double frame, bool lock);
    // Locks or unlocks the key numbered number in space; locking moves it to frame, unrounded.
    virtual void SetLockedInSpace(short number, double frame, bool lock);
    // A new function of the same kind and settings; with withPoints, copies of the keys too.
    virtual std::unique_ptr<C3DFunction> Duplicate(bool withPoints) = 0;
    // Takes copies of the source's keys, its depth lock, resolution and cache.
    virtual void MakeCopy(C3DFunction* source) = 0;
    // The position at a function frame; the kinds say when before and after are written.
    virtual C3DPoint ValueAt(double frame, bool flag = false, C3DPoint* before = nullptr,
                             C3DPoint* after = nullptr) = 0;
    // Rebuilds the cache from the keys when dirty or forced.
    virtual void DiscretizeCurve(bool force) = 0;
    // The most samples one segment may receive; setting it does not mark the function dirty.
    virtual void SetFunctionResolution(short resolution) { m_resolution = resolution; }
    virtual short GetFunctionResolution() const { return m_resolution; }
    // Inserts a key strictly between the first and the last key at a frame that holds none, and writes its number;
    // with checkTolerance only where the curve lies at least tolerance away from position on some axis.
    virtual void AddPoint(bool constantKeyFrame, const C3DPoint& position, double frame, short& number, bool lockInTime,
                          bool checkTolerance, double tolerance) = 0;
    // The number of the key exactly at frame (compared exactly), -1 when none.
    virtual short GetKeyPointNumber(double frame) const;
    // Gives the key numbered number the position and reports its frame.
    virtual void MovePoint(short number, const C3DPoint& position, double& frame) = 0;
    // stretch: StretchDuration; otherwise ExtendDuration at the start or the end.
    virtual void ChangeDuration(short duration, bool stretch, bool atStart);
    // Makes sure a key with the position sits at frame (AddPoint, then MovePoint); returns its number, -1 when the
    // frame could not take a key.
    virtual short MakeKeyPoint(const C3DPoint& position, double frame, short& number, bool lockInTime,
                               bool checkTolerance, double tolerance);
    virtual void MakeCopyFromPoints(const std::vector<C3DPoint>& /*positions*/, int /*firstFrame*/, int /*count*/,
                                    CFunctionBox* /*velocity*/)
    {
    }
    // Reads a count, checked against the bytes the stream holds, then that many keys of the kind.
    virtual void LoadPointList(CPersistentStore& store);
    virtual std::unique_ptr<C3DFunctionPoint> MakeNewPointObject() const = 0;

    PointList& GetPointList() { return m_points; }
    const PointList& GetPointList() const { return m_points; }
    // Null when the index is negative or past the end.
    C3DFunctionPoint* GetFunctionPoint(short index) const;
    CDiscretized3DCurve& GetDiscretizedCurve() { return m_cache; }
    bool IsDepthLocked() const { return m_depthLocked; }
    bool IsDirty() const { return m_dirty; }
    void MakeDirty() { m_dirty = true; }
    // Empties the cache and marks the function dirty, so that the next position asked for samples again.
    void ClearDiscretization();

    // The position at a whole frame of the path, sampling first when dirty. False, and position unchanged, for a
    // frame outside 0 .. duration - 1 or a function that cannot be sampled.
    bool GetFramePoint(int frame, C3DPoint& position);
    // The same position and the two samples around it.
    bool GetBracketedFramePoint(int frame, C3DPoint& position, C3DPoint& before, C3DPoint& after);
    // The last key locked in time at or before frame; null for a negative frame or when none.
    C3DFunctionPoint* GetSegmentKeyPoint(int frame) const;
    // The number of the first key after frame, -1 when none; GetPreviousPoint is that number minus 1.
    short GetNextPoint(double frame) const;
    short GetPreviousPoint(double frame) const;
    // Removes a key strictly between the first and the last; the numbers after it drop by one.
    void RemovePoint(short number);
    // Removes the key exactly at frame through RemovePoint; true when a key sat there.
    bool ClearKeyPoint(double frame);
    // Takes a ready key and puts it in frame order; a key at the same frame is deleted in its favour. Numbers are
    // left to the caller's Resequence.
    void InsertPoint(std::unique_ptr<C3DFunctionPoint> point);
    // Numbers the keys 0, 1, 2 ... in list order.
    void Resequence();
    void OffsetFunction(const C3DPoint& delta);

    // Duration and range edits. Frames are whole frames.
    //
    // The last key's frame minus the first key's, truncated, plus 1; 0 without keys.
    int GetDuration() const;
    // Rescales the key frames to span duration frames from the first key; keys locked in time that meet on one
    // frame are merged, the first key always staying.
    void StretchDuration(short duration);
    // Adds or cuts frames at the start or the end, holding the path still over added frames; frames are cut as
    // CutDuration does.
    void ExtendDuration(short duration, bool atStart);
    // Shortens the path to duration frames by cutting frames off its end, or off its start (atStart): the keys on
    // the frames kept stay as they were, the others go, and the frame that becomes the new end holds a key locked in
    // time at the position the path had there. False, and nothing changed, when the path is not longer than duration
    // or the kind takes no key where the cut falls.
    bool CutDuration(short duration, bool atStart);
    // Moves every key at or after frame from by delta; keys that would land before from are deleted.
    void OffsetPoints(int from, int delta);
    // Deletes the keys with from <= frame < from + count and returns the duration left.
    int ClearPoints(int from, int count);
    // Copies the source's keys of [sourceStart, sourceStart + count) to targetStart on, over the keys there or
    // (insert) shifting them on; addEndKeys makes sure the copied range starts and ends with keys. Numbers are left
    // to the caller's Resequence.
    void InsertFunctionRange(C3DFunction* source, int sourceStart, int count, int targetStart, bool addEndKeys,
                             bool insert, float dx, float dy, float dz);
    // Makes sure keys locked in time sit at frame 0 and at frame duration - 1 (at least 1).
    void FixFunctionEnds(int duration);
    // Copies the position at sourceFrame onto a key at targetFrame (keying the source too when asked).
    void DuplicatePoint(int sourceFrame, int targetFrame, bool keySource);

protected:
    // The index of the first key whose frame is not less than frame.
    std::size_t LowerBound(double frame) const;
    int KeyCount() const { return static_cast<int>(m_points.size()); }
    C3DFunctionPoint& KeyAt(std::size_t index) const { return *m_points[index]; }
    void ClearDirty() { m_dirty = false; }
    // The depth lock and resolution of another function.
    void CopySettings(const C3DFunction& other);
    // True when the curve at frame lies at least tolerance away from position on some axis.
    bool DiffersFrom(const C3DPoint& position, double frame, double tolerance);
    // True when first key's frame < frame < last key's frame and no key sits at frame; place is then the first key
    // after frame (the list end when refused).
    bool FindInnerPlace(double frame, PointIterator& place);
    // FindInnerPlace, and with checkTolerance, DiffersFrom.
    bool AcceptsNewKey(double frame, const C3DPoint& position, bool checkTolerance, double tolerance);
    // Puts a new key before the first key after its frame, taking that key's number; the numbers after it grow by
    // one. Returns the new key's number.
    short InsertNumberedKey(std::unique_ptr<C3DFunctionPoint> key);
    // The first key's whole frame and the ratio that takes the key span to duration frames; false when the duration
    // is the span already, below 2, or there is no span to rescale.
    bool RescaleRatio(int duration, int& firstFrame, double& ratio) const;

    PointList m_points;
    CDiscretized3DCurve m_cache;

private:
    C3DFunctionPoint* FindByNumber(short number) const;

    short m_resolution = s_defaultResolution;
    bool m_depthLocked = false;
    bool m_dirty = true;
};
