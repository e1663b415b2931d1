// Peg frames in drags, drops and frame copies: the peg level maps scene frames onto function frames and keeps clones
// consistent; the shared part merges the dropped functions.
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragOffset.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <algorithm>

namespace {

bool IsInsert(const DD_DropMode& mode)
{
    return mode.m_writeMode == DD_DropMode::eInsert;
}

// Motion, rotation and scaling together carry the timing: velocity and pivot follow them.
bool CarriesTiming(const DD_DropMode& mode)
{
    return mode.m_motion && mode.m_rotation && mode.m_scaling;
}

// A zero own scale cannot be divided by, so the dropped values then stay unscaled. A dropped 3
// over an own 2 gives 1.5.
double Ratio(double dropped, double own)
{
    return own == 0 ? 1.0 : dropped / own;
}

bool HasKeys(const CFunctionBase* function)
{
    return function && !function->GetConstPointList().empty();
}

bool HasKeys(const C3DFunction* function)
{
    return function && !function->GetPointList().empty();
}

} // namespace

void AS_CommonPegLevel::CreateLevelProperties(DD_DragDataStore* store) const
{
    PropertyStore(store->GetStore());
}

void AS_CommonPegLevel::DropLevelProperties(DD_DragDataStore* store, bool)
{
    PropertyLoad(store->GetStore(), true);
}

// Takes the whole dropped peg instead of merging frames, for the undo payload in
// AS_PegLevelObj::DropSequence. The cached cube belongs to the old functions and is marked stale.
void AS_CommonPegLevel::CopyDroppedPeg()
{
    m_attributes = m_dropped;
    m_cubeValid = false;
}

// Merges count dropped frames, read from sourceStart, into this peg's functions at targetStart.
// Rotation, scaling, skew and motion each follow their own mode switch, and a function missing on
// either side is passed over.
void AS_CommonPegLevel::InsertFunctionRange(int sourceStart, int count, int targetStart, const DD_DropMode& mode,
                                            const Delta& delta)
{
    bool const insert = IsInsert(mode);
    bool const addEndKeys = mode.m_createKeyframe;
    Attributes& own = m_attributes;
    Attributes& dropped = m_dropped;
    auto merge = [&](CFunctionBox& target, CFunctionBox& source, double offset, double factor, bool endKeys) {
        if (target.Get() && source.Get())
            target.Get()->InsertFunctionRange(source.Get(), sourceStart, count, targetStart, endKeys, insert,
                                              static_cast<float>(offset), static_cast<float>(factor));
    };
    auto merge3D = [&](C3DFunctionBox& target, C3DFunctionBox& source, const Delta* offset) {
        if (!target.Get() || !source.Get())
            return;
        target.Get()->InsertFunctionRange(source.Get(), sourceStart, count, targetStart, addEndKeys, insert,
                                          offset ? static_cast<float>(offset->offsetEW) : 0.0f,
                                          offset ? static_cast<float>(offset->offsetNS) : 0.0f,
                                          offset ? static_cast<float>(offset->offsetFB) : 0.0f);
    };
    if (mode.m_rotation)
        merge(own.rotationAngle, dropped.rotationAngle, delta.staticRotation, 1.0, addEndKeys);
    if (mode.m_scaling) {
        // Static scale multiplies the function, so scales are corrected by a factor where angles
        // take an offset.
        merge(own.scaleNS, dropped.scaleNS, 0.0, delta.scaleRatioNS, addEndKeys);
        merge(own.scaleEW, dropped.scaleEW, 0.0, delta.scaleRatioEW, addEndKeys);
    }
    if (mode.m_skew)
        merge(own.skewingAngle, dropped.skewingAngle, delta.staticSkewing, 1.0, addEndKeys);
    // Dropped velocity is taken when asked for or when this peg has no velocity keys. Otherwise a
    // drop that carries the timing clears the own keys in the target range, since they would
    // describe the replaced movement. End keys are not added to velocity.
    if (!HasKeys(own.velocity.Get()) || mode.m_velocity)
        merge(own.velocity, dropped.velocity, 0.0, 1.0, false);
    else if (CarriesTiming(mode))
        own.velocity.Get()->ClearPoints(targetStart, count);
    if (!HasKeys(own.pivotPath.Get()) || mode.m_pivotPath)
        merge3D(own.pivotPath, dropped.pivotPath, nullptr);
    else if (CarriesTiming(mode))
        own.pivotPath.Get()->ClearPoints(targetStart, count);
    if (mode.m_motion)
        merge3D(own.motionPath, dropped.motionPath, &delta);
}

// Merges the part of the dropped peg inside the dragged range and returns the peg's new start
// frame. startOffset is the dragged peg's start relative to the first dragged frame: positive when
// the peg begins inside the range, negative when it began before it.
int AS_CommonPegLevel::DropSequence(long at, long length, int startFrame, int startOffset, const DD_DropMode& mode,
                                    Delta delta)
{
    // With length 10, a startOffset of 3 leaves 7 frames from source frame 0, and one of -4 gives
    // 10 frames from source frame 4. A dropped duration of 12 then cuts the latter to 8.
    int count = static_cast<int>(startOffset > 0 ? length - startOffset : length);
    int const sourceStart = startOffset > 0 ? 0 : -startOffset;
    count = std::min(count, m_dropped.duration - sourceStart);
    if (count <= 0)
        return startFrame;

    bool const wasEmpty = m_attributes.createdEmpty;
    int targetStart = 0;
    int newStart = startFrame;
    // A drop at 15 on a peg starting at 10 merges at local frame 5 and leaves the start alone. A
    // drop at or before the start, or on an empty peg, merges at local frame 0 and sets the start
    // from the drop.
    if (at > startFrame && !wasEmpty) {
        targetStart = static_cast<int>(at - startFrame);
    } else {
        newStart = static_cast<int>(at) + std::max(startOffset, 0);
    }

    int duration = m_attributes.duration;
    if (wasEmpty) {
        // The frames an empty peg was created with go first, so that its length comes from the
        // drop alone.
        DeleteFrames(0, duration, DD_DropMode());
        duration = count;
    } else {
        // A start moved from 10 to 4 needs 6 new frames in front, so that the peg's own keys keep
        // their scene frames.
        if (newStart < startFrame) {
            int const gap = startFrame - newStart;
            CreateFrames(0, gap);
            duration += gap;
        }
        // With duration 20, inserting 5 frames at 8 gives 25, and overwriting 5 at 18 gives 23.
        // Inserting 5 at 30, past the end, gives 35.
        duration =
            IsInsert(mode) ? std::max(duration + count, targetStart + count) : std::max(duration, targetStart + count);
    }

    // An empty peg takes the dropped static values along with the frames, so the frames must not also be shifted
    // or scaled by the difference: that would count it twice.
    if (!wasEmpty) {
        // Placement adds static angles to the function and multiplies static scales with it, so
        // the differences move into the dropped keys. With an own rotation of 10 and a dropped one
        // of 30, the keys gain 20 and the total angle is unchanged.
        delta.staticRotation = m_dropped.staticRotation - m_attributes.staticRotation;
        delta.staticSkewing = m_dropped.staticSkewing - m_attributes.staticSkewing;
        delta.scaleRatioEW = Ratio(m_dropped.staticScale.GetEW(), m_attributes.staticScale.GetEW());
        delta.scaleRatioNS = Ratio(m_dropped.staticScale.GetNS(), m_attributes.staticScale.GetNS());
    }

    InsertFunctionRange(sourceStart, count, targetStart, mode, delta);
    // Not SetPegDuration: an empty peg would make its default functions again over the frames just dropped.
    ResequenceFunctions(std::max(duration, s_minDuration));
    m_cubeValid = false;

    // A peg dropped whole keeps its velocity as it came and returns early; a partial one goes on
    // to have its velocity scale fixed.
    if (wasEmpty) {
        m_attributes.CopyStaticAttributes(m_dropped);
        if (m_attributes.motionPath.Get() && m_dropped.motionPath.Get())
            m_attributes.motionPath.Get()->SetFunctionResolution(m_dropped.motionPath.Get()->GetFunctionResolution());
        if (sourceStart == 0 && count >= m_dropped.duration)
            return newStart;
    }
    if (m_attributes.velocity.Get())
        m_attributes.velocity.Get()->FixVelocityScale();
    return newStart;
}

void AS_PegLevelObj::DuplicateFrameProperties(int sourceFrame, int targetFrame, bool keySource, bool withMotionPath)
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common)
        return;
    int const s = sourceFrame - m_attributes.startFrame;
    int const t = targetFrame - m_attributes.startFrame;
    if (s < 0 || t >= common->GetPegDuration())
        return;
    AS_CommonPegLevel::Attributes& a = common->GetAttributes();
    for (CFunctionBox* box : {&a.rotationAngle, &a.scaleNS, &a.scaleEW, &a.skewingAngle, &a.velocity}) {
        if (box->Get())
            box->Get()->DuplicatePoint(s, t, keySource);
    }
    if (a.pivotPath.Get())
        a.pivotPath.Get()->DuplicatePoint(s, t, keySource);
    if (withMotionPath && a.motionPath.Get())
        a.motionPath.Get()->DuplicatePoint(s, t, keySource);
}

DD_DragDataStore* AS_PegLevelObj::CreateLevelProperties()
{
    auto* store = new DD_DragDataStore();
    CreateDragProperties(store);
    if (AS_CommonPegLevel* common = GetPegCommon())
        common->CreateLevelProperties(store);
    PropertyStore(store->GetStore());
    return store;
}

// The payload holds just the offset; the functions travel in the store of CreateLevelProperties. A
// peg starting at 12 in a range from 10 gets offset 2. A names-only drag without all drawings
// carries the undo mark instead, which DropSequence recognises.
CPersistentObjBase* AS_PegLevelObj::CreateSequence(long first, long, DB_RegisterObjList&, const DD_DragMode& mode)
{
    auto* offset = new DD_DragOffset();
    bool const undo = mode.IsNamesOnly() && !mode.IsAllDrawings();
    offset->SetStartOffset(undo ? s_undoCommandOffset : static_cast<int>(m_attributes.startFrame - first));
    return offset;
}

void AS_PegLevelObj::DropProperties(DD_DragDataStore* store, bool full)
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!store || !common)
        return;
    // The reads follow the order in which CreateLevelProperties wrote: level, shared part, own
    // attributes.
    AS_DopeSheetLevelObj::DropProperties(store, false);
    common->DropLevelProperties(store, full);
    CPersistentStore& in = store->GetStore();
    if (full) {
        PropertyLoad(in, true, true);
        return;
    }
    in >> m_attributes.dropStartFrame;
    // A partial drop reads the attributes into a temporary, so this peg keeps its own offsets and
    // loop while the stream still advances past them.
    Attributes dragged;
    in >> dragged.offsetNS >> dragged.offsetEW >> dragged.offsetFB;
    // The dropped path is taken over into this peg's frame of reference here, so that the merge keeps every key
    // where it was on screen; the merge then compares with this peg's own offsets and moves it no further.
    if (C3DFunction* path = common->GetDroppedAttributes().motionPath.Get()) {
        // With a dragged offset of 5 and an own one of 2 the path moves by 3, so offset plus path
        // gives the same position as before.
        path->OffsetFunction(C3DPoint(static_cast<float>(dragged.offsetEW - m_attributes.offsetEW),
                                      static_cast<float>(dragged.offsetNS - m_attributes.offsetNS),
                                      static_cast<float>(dragged.offsetFB - m_attributes.offsetFB)));
    }
    m_dropAttributes.offsetNS = m_attributes.offsetNS;
    m_dropAttributes.offsetEW = m_attributes.offsetEW;
    m_dropAttributes.offsetFB = m_attributes.offsetFB;
    m_dropOffsetsWritten = true;
    std::int32_t loopType = 0;
    std::int32_t loopValue = 0;
    std::int32_t reserved = 0;
    in >> dragged.splineOffsetNS >> dragged.splineOffsetEW >> dragged.splineOffsetFB >> dragged.loop >> loopType;
    if (in.GetFileVersion() == 30 || in.GetFileVersion() == 31) {
        double value = 0;
        in >> value;
    } else {
        in >> loopValue;
    }
    in >> reserved;
}

bool AS_PegLevelObj::DropSequence(long frame, long count, CPersistentObjBase& payload, const DD_DropMode& mode,
                                  DD_SharedCellsBankList&, DB_RegisterObjList& objects, bool)
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common || !mode.IsAnyPegFunction())
        return false;
    auto* offset = dynamic_cast<DD_DragOffset*>(&payload);
    // A payload of another type falls back on the start frame read by DropProperties.
    int const startOffset = offset ? offset->GetStartOffset() : m_attributes.dropStartFrame;
    if (startOffset == s_undoCommandOffset) {
        m_attributes.startFrame = m_attributes.dropStartFrame;
        common->CopyDroppedPeg();
        return true;
    }
    // Clones share one common part, so the first to arrive registers and merges it. The others
    // only set their start frame; merging again would bring in the same frames twice.
    if (objects.IsRegistered(common)) {
        m_attributes.startFrame = std::max(startOffset, 0);
        return true;
    }
    objects.RegisterStore(common);
    AS_CommonPegLevel::Delta delta;
    // Without offsets from a partial drop, the peg's own stand in and the offset delta is zero.
    if (!m_dropOffsetsWritten)
        m_dropAttributes = m_attributes;
    delta.offsetEW = m_dropAttributes.offsetEW - m_attributes.offsetEW;
    delta.offsetNS = m_dropAttributes.offsetNS - m_attributes.offsetNS;
    delta.offsetFB = m_dropAttributes.offsetFB - m_attributes.offsetFB;
    m_attributes.startFrame = common->DropSequence(frame, count, m_attributes.startFrame, startOffset, mode, delta);
    return true;
}
