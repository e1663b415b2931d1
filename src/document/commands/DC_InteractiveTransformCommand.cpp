/*
 * Applies one drag matrix to the pegs of all selected levels. Initialize takes a snapshot of each
 * peg in selection order, and every live step works out new keys from that snapshot rather than
 * from the previous step, so steps do not accumulate. Finalize puts the start functions back into
 * the pegs, hands the changed ones to one update command per peg and executes these as a single
 * group. The snapshots in m_pegs are matched to levels by index and level id, so the selection
 * order has to hold from Initialize to Finalize.
 */
#include "document/commands/DC_InteractiveTransformCommand.h"

#include "document/commands/DC_InteractiveCommand.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/SP_ToolContext.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "graphics/context/CGraphicOps.h"

#include <algorithm>
#include <cmath>
using Peg = AS_PegLevelObj;

namespace {

VS_Vector VectorOf(const C3DPoint& point)
{
    return VS_Vector(point.GetX(), point.GetY(), point.GetZ());
}

// A missing function reads as 0, so callers can add or multiply without testing for null.
double ValueOf(const std::unique_ptr<CFunctionBase>& function, int frame)
{
    return function ? function->ValueAt(frame) : 0.0;
}

// Below this a skew drag's stretch or shift is rounding, not something the user did: the function keeps no key for it.
constexpr double kUnchanged = 1e-6;
constexpr float kUnmoved = 1e-3f;

// The largest difference along one axis, not the straight-line length: points 0.3 and 0.4 apart in
// x and y give 0.4.
float Distance(const C3DPoint& a, const C3DPoint& b)
{
    return std::max({std::abs(a.GetX() - b.GetX()), std::abs(a.GetY() - b.GetY()), std::abs(a.GetZ() - b.GetZ())});
}

// Calls the action with each selected level's peg (null when it brings none), in selection order.
template <class Action> void ForEachSelectedPeg(Action action)
{
    AS_CellIterator it(AS_GlobalCellIteratorObservable);
    // The index also advances for levels without a peg, which keeps it in step with m_pegs, where
    // such levels have an entry too.
    std::size_t index = 0;
    for (bool more = it.FirstLevel(); more; more = it.NextLevel())
        action(index++, DC_InteractiveTransformCommand::PegOf(it.GetCurrentLevelPtr()));
}

// The frame of the peg at the current frame; -1 outside its frames, which the transform leaves alone.
int PegFrame(const Peg& peg)
{
    // Turns the scene frame into one counted from the peg's start: with start 5 and duration 10,
    // frame 14 gives 9 and frame 15 gives -1.
    const int d = DC_Interactive::CurrentFrame() - peg.GetStartFrame();
    return d >= 0 && d < peg.GetPegDuration() ? d : -1;
}

// Swaps the start copy into the holder; the transformed function the holder held comes back.
template <class Box, class T> T* SwapIn(Box& box, std::unique_ptr<T>& start)
{
    // The transformed function has to be taken out before Set fills the holder. It leaves as a raw
    // pointer that the receiver must take over, and the start pointer is null afterwards.
    auto current = box.Release();
    box.Set(std::move(start));
    return current.release();
}

} // namespace

// Defined here, where CFunctionBase and C3DFunction are complete types, because destroying or
// moving the unique_ptr members needs them.
DC_InteractiveTransformCommand::pegProperties::pegProperties() = default;
DC_InteractiveTransformCommand::pegProperties::pegProperties(pegProperties&&) noexcept = default;
DC_InteractiveTransformCommand::pegProperties&
DC_InteractiveTransformCommand::pegProperties::operator=(pegProperties&&) noexcept = default;
DC_InteractiveTransformCommand::pegProperties::~pegProperties() = default;

DC_InteractiveTransformCommand::DC_InteractiveTransformCommand() = default;
DC_InteractiveTransformCommand::~DC_InteractiveTransformCommand() = default;

// A peg stands for itself; another level is represented by its parent in the composition order.
// The result is null when there is no level, no order, or the parent is not a peg.
AS_PegLevelObj* DC_InteractiveTransformCommand::PegOf(AS_DopeSheetLevelObj* level)
{
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
        return peg;
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (!level || !order)
        return nullptr;
    return dynamic_cast<AS_PegLevelObj*>(SP_Utils::FindParentInOrder(*order, level->GetLevelId()).level);
}

// The state a drag starts from. A null peg gives a default entry, which still takes its place in
// m_pegs.
DC_InteractiveTransformCommand::pegProperties DC_InteractiveTransformCommand::PropertiesOf(AS_PegLevelObj* peg,
                                                                                           int frame)
{
    pegProperties p;
    if (!peg)
        return p;
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*peg);
    const int d = frame - peg->GetStartFrame();
    p.levelId = peg->GetLevelId();
    p.proportionalScaling = f.proportionalScaling ? 1 : 0;
    // The snap flags are read only when the frame is not the peg's last one. On the last frame (9
    // of a duration of 10) the drag edits the very key that snapping would rewrite.
    if (d != peg->GetPegDuration() - 1) {
        p.snapMotionPath = peg->ShouldSnapLastFrame(Peg::eSPMotionPath);
        p.snapRotation = peg->ShouldSnapLastFrame(Peg::eSPRotationAngle);
        p.snapSkew = peg->ShouldSnapLastFrame(Peg::eSPSkewingAngle);
        p.snapScaleNS = peg->ShouldSnapLastFrame(Peg::eSPScaleNS);
        p.snapScaleEW = peg->ShouldSnapLastFrame(Peg::eSPScaleEW);
    }
    peg->GetMatrix(p.ownMatrix, frame);
    VS_Matrix parent;
    SP_Utils::GetParentMatrix(parent, frame, peg);
    p.worldMatrix = p.ownMatrix * parent;
    // Copies, because live steps write into the peg's own functions while still needing the start
    // values.
    p.motionPath = DC_Interactive::CopyOf(f.motionPath.Get());
    p.rotation = DC_Interactive::CopyOf(f.rotationAngle.Get());
    p.skew = DC_Interactive::CopyOf(f.skewingAngle.Get());
    p.scaleEW = DC_Interactive::CopyOf(f.scaleEW.Get());
    p.scaleNS = DC_Interactive::CopyOf(f.scaleNS.Get());
    const Peg::Attributes& a = peg->GetAttributes();
    const C3DPoint path = p.motionPath ? p.motionPath->ValueAt(d, false) : C3DPoint();
    p.position = VectorOf(path) + VS_Vector(a.offsetEW, a.offsetNS, a.offsetFB);
    // The pivot goes into one of the two fields, depending on whether it applies to scaling; the
    // other keeps its default.
    const VS_Vector pivot = VectorOf(peg->GetPegPivotPointValueAt(frame, false));
    (f.pivotAppliesToScaling ? p.scalingPivot : p.rotationPivot) = pivot;
    // Angles and scale combine the function's value with the static part: a scale curve at 2 with
    // a static scale of 1.5 gives 3. Keys are later written to the curve alone.
    p.rotationAngle = ValueOf(p.rotation, d) + f.staticRotation;
    p.skewAngle = ValueOf(p.skew, d) + f.staticSkewing;
    p.scale =
        VS_Vector(ValueOf(p.scaleEW, d) * f.staticScale.GetEW(), ValueOf(p.scaleNS, d) * f.staticScale.GetNS(), 1.0f);
    return p;
}

void DC_InteractiveTransformCommand::SetDefaultColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops)
{
    DC_InteractiveCommand::SetDefaultColor(builder, ops);
}

// Must run before the first live step, while the functions are still untouched. Entries are
// appended, so m_pegs has to be empty.
void DC_InteractiveTransformCommand::Initialize()
{
    m_active = 1;
    const int frame = DC_Interactive::CurrentFrame();
    ForEachSelectedPeg([&](std::size_t, AS_PegLevelObj* peg) { m_pegs.push_back(PropertiesOf(peg, frame)); });
}

void DC_InteractiveTransformCommand::ApplyTransform(SP_ToolContext& context, const VS_Matrix& drag, bool flipX,
                                                    bool flipY, bool moveDepth, bool skewOnly)
{
    ApplyTransform(context, drag, flipX, flipY, moveDepth, nullptr, skewOnly);
}

// With a group the pegs are filed through AddToGroup, and the drag, flips and moveDepth are not
// used; without one they are changed live.
void DC_InteractiveTransformCommand::ApplyTransform(SP_ToolContext& context, const VS_Matrix& drag, bool flipX,
                                                    bool flipY, bool moveDepth, UT_ComplexCommand* group, bool skewOnly)
{
    ForEachSelectedPeg([&](std::size_t i, AS_PegLevelObj* peg) {
        // Skips a level whose snapshot belongs to another peg, so that one peg's start values are
        // never written into another.
        if (!peg || i >= m_pegs.size() || m_pegs[i].levelId != peg->GetLevelId())
            return;
        const int d = PegFrame(*peg);
        if (d < 0)
            return;
        if (group)
            AddToGroup(context, *peg, m_pegs[i], d, *group, skewOnly);
        else
            ApplyLive(context, *peg, m_pegs[i], d, drag, flipX, flipY, moveDepth, skewOnly);
    });
}

void DC_InteractiveTransformCommand::ApplyLive(SP_ToolContext& context, AS_PegLevelObj& peg, const pegProperties& p,
                                               int d, const VS_Matrix& drag, bool flipX, bool flipY, bool moveDepth,
                                               bool skewOnly)
{
    CGraphicOps fallback(nullptr);
    CGraphicOps& ops = context.GetGraphicOps() ? *context.GetGraphicOps() : fallback;
    // A flip inverts the sign the scale started with: a positive scale asks for a mirrored result,
    // a negative one for an unmirrored one.
    const bool mirrorX = flipX ? p.scale.x > 0 : p.scale.x < 0;
    const bool mirrorY = flipY ? p.scale.y > 0 : p.scale.y < 0;
    VS_Vector t = p.position;
    double r = p.rotationAngle;
    double s = p.skewAngle;
    VS_Vector k = p.scale;
    // What comes back in t, r and s is added to the start curves, and k multiplies them: a
    // rotation curve at 30 with r = 15 is keyed at 45.
    SP_Utils::GetEquivalentTransform(ops, p.worldMatrix, p.ownMatrix, p.position, p.scalingPivot, p.rotationPivot,
                                     mirrorX, mirrorY, drag, t, r, s, k);
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(peg);
    // Off during the drag, since the two scales are keyed separately; Finalize restores the value
    // from the snapshot.
    f.proportionalScaling = false;
    auto key = [d](CFunctionBase* function, double value) {
        if (function)
            function->MakeKeyPoint(d, value, false, 0.0, true);
    };
    key(f.skewingAngle.Get(), ValueOf(p.skew, d) + s);
    // A skew drag stretches the skewed axis too: the north-south scale keeps the stretch, and the path the shift
    // that a stretch about another point than the peg's scaling pivot brings. Keys are made only where the drag
    // changes something, so that a plain skew leaves the other functions as they are.
    const double scaleNS = ValueOf(p.scaleNS, d) * k.y;
    // The comparison is with the live value, not the start value. If an earlier step keyed 3 and
    // the pointer returns to the start scale of 2, the difference is seen and the key goes back to
    // 2.
    CFunctionBase* const liveNS = f.scaleNS.Get();
    if (!skewOnly || (liveNS && std::abs(liveNS->ValueAt(d) - scaleNS) > kUnchanged))
        key(liveNS, scaleNS);
    if (!skewOnly) {
        key(f.scaleEW.Get(), ValueOf(p.scaleEW, d) * k.x);
        key(f.rotationAngle.Get(), ValueOf(p.rotation, d) + r);
    }
    if (C3DFunction* path = f.motionPath.Get(); path && p.motionPath) {
        const C3DPoint v = p.motionPath->ValueAt(d, false);
        const C3DPoint point(v.GetX() + t.x, v.GetY() + t.y, moveDepth ? v.GetZ() + t.z : v.GetZ());
        // A step that puts the key back where it is (a scale or turn about the peg's own pivot) changes nothing
        // of the path: keyed again, its samples would all be made anew.
        const C3DFunctionPoint* keyed = path->GetFunctionPoint(path->GetKeyPointNumber(d));
        // Outside a skew drag, a frame without a key gets one even if the path already passes
        // through the point.
        const bool moves =
            skewOnly ? Distance(path->ValueAt(d, false), point) > kUnmoved : !keyed || keyed->GetPosition() != point;
        if (moves) {
            short number = -1;
            path->MakeKeyPoint(point, d, number, true, false, 0.0);
        }
    }
    // Runs after all keys are made, using the flags from the start of the drag, as the new keys
    // may have changed what the last frame should follow.
    const std::pair<int, Peg::enSPFunctionType> snaps[] = {{p.snapMotionPath, Peg::eSPMotionPath},
                                                           {p.snapRotation, Peg::eSPRotationAngle},
                                                           {p.snapSkew, Peg::eSPSkewingAngle},
                                                           {p.snapScaleNS, Peg::eSPScaleNS},
                                                           {p.snapScaleEW, Peg::eSPScaleEW}};
    for (const auto& [snap, type] : snaps)
        if (snap)
            peg.SnapLastFrame(type);
    DC_ScenePlanning::Notify(context.GetAnimationSet(), &peg, AS_DopeSheetUpdateData::kKeyFramesChanged);
}

void DC_InteractiveTransformCommand::AddToGroup(SP_ToolContext& context, AS_PegLevelObj& peg, pegProperties& p, int d,
                                                UT_ComplexCommand& group, bool skewOnly)
{
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(peg);
    DC_UpdatePegCommand::stPegData_t data;
    data.noSnap = d == peg.GetPegDuration() - 1 ? 1 : 0;
    data.flagA = 0;
    data.skew = SwapIn(f.skewingAngle, p.skew);
    // Finalize passes false, so a finished drag files all five functions, including the scale and
    // path keys a skew step may have made.
    if (!skewOnly) {
        data.scaleEW = SwapIn(f.scaleEW, p.scaleEW);
        data.scaleNS = SwapIn(f.scaleNS, p.scaleNS);
        data.motionPath = SwapIn(f.motionPath, p.motionPath);
        data.rotation = SwapIn(f.rotationAngle, p.rotation);
    }
    // The holders now contain other function objects, so the connections are set up again once all
    // swaps are done.
    f.InitFunctionConnections();
    CAnimationSetObj* animationSet = context.GetAnimationSet();
    // At this point the peg is back in its start state, and the command carries the transformed
    // functions that executing it brings in.
    group.AddCommand(std::make_unique<DC_UpdatePegCommand>(animationSet, peg.GetLevelId(),
                                                           DC_UpdatePegCommand::eTransform, data,
                                                           DC_Interactive::CurrentSceneId(animationSet)));
}

// Files what the last live step left in the pegs. The drag given here is not applied again, so the
// final pointer position must already have gone through a live ApplyTransform.
void DC_InteractiveTransformCommand::Finalize(SP_ToolContext& context, const VS_Matrix& drag, bool flipX, bool flipY,
                                              bool moveDepth)
{
    // Done before the swap and the clearing of m_pegs, and also for pegs outside their frames,
    // which the filing step skips.
    ForEachSelectedPeg([&](std::size_t i, AS_PegLevelObj* peg) {
        if (peg && i < m_pegs.size() && m_pegs[i].levelId == peg->GetLevelId())
            DC_Interactive::PegFunctions(*peg).proportionalScaling = m_pegs[i].proportionalScaling != 0;
    });
    UT_ComplexCommand group;
    ApplyTransform(context, drag, flipX, flipY, moveDepth, &group, false);
    // No undo entry is made when no peg took part.
    if (!group.IsEmpty())
        context.GetUndoRedoManager().ExecuteCommand(&group, DC_ScenePlanning::Label("IDS_SC_TRANSFORM"));
    // The start copies of pegs the drag skipped were never handed back; they go here.
    m_pegs.clear();
    m_active = 0;
}
