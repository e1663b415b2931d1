#include "document/planning/SP_PegDrawingObj.h"

#include "document/motion/C3DFunction.h"
#include "document/motion/CDiscretized3DCurve.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Circle.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kCurrentPathColor = 0x5096BE;
constexpr std::uint32_t kPathColor = 0x284B64;
constexpr std::uint32_t kCurrentRepeatColor = 0xC00000;
constexpr std::uint32_t kRepeatColor = 0x400000;
constexpr std::uint32_t kCurrentPivotColor = 0xFF0000;
constexpr std::uint32_t kPegPivotColor = 0x800000;
constexpr std::uint32_t kSelectedKeyColor = 0x0000FF;
constexpr std::uint32_t kKeyColor = 0x000080;
constexpr std::uint32_t kSelectedControlColor = 0x00FF00;
constexpr std::uint32_t kControlColor = 0x008000;
constexpr std::uint32_t kSelectedTickColor = 0x0000FF;
constexpr std::uint32_t kTickColor = 0x800000;
constexpr std::uint32_t kRingColor = 0x0000FF;
constexpr std::uint32_t kGhostColor = 0x4178A0;

constexpr int kRingDetail = 4;
constexpr int kPathRingRadius = 9;
constexpr int kGhostRingRadius = 3;
constexpr int kTickHalfPixels = 7;
constexpr double kCoarsePivotStep = 0.1;
constexpr double kFinePivotStep = 0.05;

struct PixelOffset
{
    int dx;
    int dy;
};
using PegQuad = std::array<PixelOffset, 4>;
using Arrow = std::array<PixelOffset, 3>;
constexpr PegQuad kDiamond{{{0, 5}, {5, 0}, {-5, 0}, {0, -5}}};
constexpr PegQuad kSquare{{{4, 4}, {4, -4}, {-4, 4}, {-4, -4}}};
constexpr Arrow kArrowBefore{{{-4, 0}, {-9, 5}, {-9, -5}}};
constexpr Arrow kArrowAfter{{{4, 0}, {9, -5}, {9, 5}}};

VS_Vector ToVector(const C3DPoint& p)
{
    return VS_Vector(p.GetX(), p.GetY(), p.GetZ());
}

C3DPoint ToPoint(const VS_Vector& v)
{
    return C3DPoint(v.x, v.y, v.z);
}

C3DPoint Plus(const C3DPoint& a, const C3DPoint& b)
{
    C3DPoint sum = a;
    sum.Offset(b);
    return sum;
}

C3DPoint Minus(const C3DPoint& a, const C3DPoint& b)
{
    C3DPoint difference = a;
    difference.Subtract(b);
    return difference;
}

C3DPoint Times(const C3DPoint& p, double k)
{
    return C3DPoint(static_cast<float>(p.GetX() * k), static_cast<float>(p.GetY() * k),
                    static_cast<float>(p.GetZ() * k));
}

// While a drag redraws the views at every step, a path's ticks are thinned: a tick whose stroke cannot reach the
// view is left out, and so is one whose position falls in the device pixel of the tick drawn before it (a path's
// ticks crowd where the peg moves slowly, a few to a pixel). Only the shading where such ticks overlap differs; the
// picture drawn when the drag ends has every tick.
class SP_PegDrawingObj_TickThinning
{
public:
    explicit SP_PegDrawingObj_TickThinning(const CGraphicOps& ops)
    {
        const UT_Rect window = ops.GetWindowCoord();
        m_left = static_cast<float>(std::min(window.topLeft.x, window.bottomRight.x)) - kReach;
        m_right = static_cast<float>(std::max(window.topLeft.x, window.bottomRight.x)) + kReach;
        m_top = static_cast<float>(std::min(window.topLeft.y, window.bottomRight.y)) - kReach;
        m_bottom = static_cast<float>(std::max(window.topLeft.y, window.bottomRight.y)) + kReach;
    }

    // Whether the tick at the device position is drawn. Within the bounds a pixel's coordinates fit an int.
    bool Keeps(const VS_Vector& device)
    {
        if (!(device.x >= m_left && device.x <= m_right && device.y >= m_top && device.y <= m_bottom))
            return false;
        const int x = FloorWithinBounds(device.x);
        const int y = FloorWithinBounds(device.y);
        if (m_hasLast && x == m_lastX && y == m_lastY)
            return false;
        m_lastX = x;
        m_lastY = y;
        m_hasLast = true;
        return true;
    }

private:
    // Truncation moved down for negatives: std::floor's general case costs more, a tick at a time.
    static int FloorWithinBounds(float value)
    {
        const auto truncated = static_cast<int>(value);
        return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
    }

    // A tick reaches its half length along each axis from its position, then half its width and a pixel of
    // antialiasing; the rest is a margin for rounding.
    static constexpr float kReach = kTickHalfPixels + 8.0f;

    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
    bool m_hasLast = false;
    int m_lastX = 0;
    int m_lastY = 0;
};

// Where a peg's ticks stand: frame i of the peg's range at the motion path's frame point and between the two samples
// about it, as the peg's own lookup finds them. Without loops tick i stands at frame point i, read straight from the
// path's cache; a looping peg's ticks go through the lookup.
class SP_PegDrawingObj_TickPlaces
{
public:
    SP_PegDrawingObj_TickPlaces(AS_PegLevelObj& peg, C3DFunction* motion) : m_peg(peg)
    {
        if (!motion || peg.GetAttributes().loop)
            return;
        if (motion->IsDirty())
            motion->DiscretizeCurve(false);
        m_cache = &motion->GetDiscretizedCurve();
    }

    // False when the path has no place for the tick.
    bool At(int i, C3DPoint& position)
    {
        if (!m_cache)
            return m_peg.GetPegMotionPathBracketedFramePoint(m_peg.GetStartFrame() + i, position, m_before, m_after);
        const std::vector<t_FramePoint>& points = m_cache->FramePoints();
        if (i < 0 || static_cast<std::size_t>(i) >= points.size())
            return false;
        m_point = &points[static_cast<std::size_t>(i)];
        position = m_point->m_position;
        return true;
    }

    // The samples about the tick At last placed; a sample index beyond the samples leaves that side as it was.
    void Brackets(C3DPoint& before, C3DPoint& after)
    {
        if (m_cache) {
            const std::vector<C3DCurvePoint>& samples = m_cache->Samples();
            if (m_point->m_before < samples.size())
                m_before = samples[m_point->m_before];
            if (m_point->m_after < samples.size())
                m_after = samples[m_point->m_after];
        }
        before = m_before;
        after = m_after;
    }

private:
    AS_PegLevelObj& m_peg;
    const CDiscretized3DCurve* m_cache = nullptr;
    const t_FramePoint* m_point = nullptr;
    C3DPoint m_before;
    C3DPoint m_after;
};

// Places of a path mapped onto the device in two dimensions, by the model and view matrices together. The map is
// affine in the usual views, and then divides nothing.
class SP_PegDrawingObj_DeviceMap
{
public:
    explicit SP_PegDrawingObj_DeviceMap(const VS_Matrix& toDevice)
        : m_matrix(toDevice),
          m_affine(toDevice[3] == 0.0f && toDevice[7] == 0.0f && toDevice[11] == 0.0f && toDevice[15] == 1.0f)
    {
    }

    VS_Vector operator()(const C3DPoint& point) const
    {
        const float x = point.GetX();
        const float y = point.GetY();
        const float z = point.GetZ();
        if (!m_affine)
            return m_matrix.TransformVector(VS_Vector(x, y, z));
        const VS_Matrix& m = m_matrix;
        return VS_Vector(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13], 0.0f);
    }

private:
    VS_Matrix m_matrix;
    bool m_affine;
};

// A tick's half across the path, in whole device pixels: the path's direction at the tick runs from the sample
// before it to the sample after it (both in device pixels), and the tick stands square to it. length is the length
// of that run, as the caller measures it.
std::array<float, 2> TickHalf(const VS_Vector& deviceBefore, const VS_Vector& deviceAfter, double length)
{
    const double dx = deviceAfter.x - deviceBefore.x;
    const double dy = deviceAfter.y - deviceBefore.y;
    double nx = 0.0;
    double ny = 1.0;
    if (length > 1e-15) {
        nx = dy / length;
        ny = -dx / length;
    }
    const auto whole = [](double pixels) { return static_cast<float>(static_cast<int>(pixels)); };
    return {whole(kTickHalfPixels * nx), whole(kTickHalfPixels * ny)};
}

// The samples about the ticks mapped to the device as AddTick maps them, each once: the ticks between two samples,
// often several, share them. The last two samples met are kept, compared bit for bit.
class SP_PegDrawingObj_SampleDevices
{
public:
    SP_PegDrawingObj_SampleDevices(const CGraphicOps& ops, const VS_Matrix& model) : m_ops(ops), m_model(model) {}

    VS_Vector operator()(const C3DPoint& sample)
    {
        const VS_Vector point = ToVector(sample);
        for (const Entry& entry : m_entries)
            if (entry.valid && Same(entry.point, point))
                return entry.device;
        Entry& entry = m_entries[m_next];
        m_next = 1 - m_next;
        entry.point = point;
        entry.valid = true;
        m_ops.WorldToDevice(m_model.TransformVector(point), entry.device);
        return entry.device;
    }

private:
    struct Entry
    {
        VS_Vector point;
        VS_Vector device;
        bool valid = false;
    };

    static bool Same(const VS_Vector& a, const VS_Vector& b)
    {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    }

    const CGraphicOps& m_ops;
    const VS_Matrix& m_model;
    std::array<Entry, 2> m_entries;
    int m_next = 0;
};

// A tick's two ends, in the world: it stands at seen, whose device position is device, square to the path's run from
// deviceBefore to deviceAfter.
std::array<VS_Vector, 2> TickEnds(CGraphicOps& ops, const VS_Vector& seen, const VS_Vector& device,
                                  const VS_Vector& deviceBefore, const VS_Vector& deviceAfter)
{
    const double length =
        std::hypot(static_cast<double>(deviceAfter.x - deviceBefore.x), deviceAfter.y - deviceBefore.y);
    const std::array<float, 2> half = TickHalf(deviceBefore, deviceAfter, length);
    VS_Vector one, other;
    VU_Utils::ScreenSizeToWorld(ops, seen, device, half[0], half[1], one);
    VU_Utils::ScreenSizeToWorld(ops, seen, device, -half[0], -half[1], other);
    return {VS_Vector(seen.x + one.x, seen.y + one.y, seen.z + one.z),
            VS_Vector(seen.x + other.x, seen.y + other.y, seen.z + other.z)};
}

// The first and last samples of the path's cache; false when it holds none.
bool CacheEnds(C3DFunction* path, C3DCurvePoint& first, C3DCurvePoint& last)
{
    const CDiscretized3DCurve& cache = path->GetDiscretizedCurve();
    if (cache.GetCurveLength() == 0)
        return false;
    cache.GetCurvePoint(0, first);
    cache.GetCurvePoint(cache.GetCurveLength() - 1, last);
    return true;
}

} // namespace

SP_PegDrawingObj::~SP_PegDrawingObj() = default;

C3DFunction* SP_PegDrawingObj::MotionPath() const
{
    AS_CommonPegLevel* common = m_peg->GetPegCommon();
    return common ? common->GetAttributes().motionPath.Get() : nullptr;
}

C3DFunction* SP_PegDrawingObj::PivotPath() const
{
    AS_CommonPegLevel* common = m_peg->GetPegCommon();
    return common ? common->GetAttributes().pivotPath.Get() : nullptr;
}

bool SP_PegDrawingObj::IsGlobalCurrentPeg() const
{
    return AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr() == m_peg;
}

int SP_PegDrawingObj::LoopRepeats() const
{
    // A cycle spans duration - 1 frames; a peg too short for a cycle is drawn once.
    const int duration = m_peg->GetPegDuration();
    if (duration < 2)
        return 0;
    return std::max(0, (m_peg->Range() - 2) / (duration - 1));
}

double SP_PegDrawingObj::RotationAt(double frame) const
{
    AS_CommonPegLevel* common = m_peg->GetPegCommon();
    CFunctionBase* rotation = common ? common->GetAttributes().rotationAngle.Get() : nullptr;
    return rotation ? rotation->ValueAt(frame) : 0.0;
}

C3DPoint SP_PegDrawingObj::TurnPivot(const C3DPoint& pivot, double angle) const
{
    AS_CommonPegLevel* common = m_peg->GetPegCommon();
    if (!common || !common->GetAttributes().pivotAppliesToScaling)
        return pivot;
    VS_Matrix rotation;
    rotation.RotateZMatrix(static_cast<float>(std::fmod(angle, 360.0) * std::numbers::pi / 180.0));
    return ToPoint(rotation.TransformVector(ToVector(pivot)));
}

void SP_PegDrawingObj::DrawLine(VS_CanvasObjBuilder* builder, const C3DPoint& from, const C3DPoint& to)
{
    builder->BeginPolyline();
    builder->AddVertice(ToVector(from));
    builder->AddVertice(ToVector(to));
    builder->EndObject();
}

void SP_PegDrawingObj::DrawCatmullCurve(CGraphicOps& ops, bool pivotPath, bool ghosts, bool ticks, int frame,
                                        bool motionPoints, bool current, bool ring)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    C3DFunction* path = MotionPath();
    if (!builder || !path)
        return;
    if (IsPicking())
        builder->SetLineWidth(4.0f);
    SetDefaultColor(builder, ops);
    path->DiscretizeCurve(false);
    const bool globalCurrent = IsGlobalCurrentPeg();
    if (globalCurrent && ghosts)
        DrawMotionPathGhosts(builder, ops, path, frame);
    DrawMotionPath(builder, ops, current);
    if (pivotPath && globalCurrent)
        DrawPivotPath(builder, ops, motionPoints, current, frame);
    const int selectedPoint = globalCurrent ? AS_GlobalCellIteratorObservable.GetSelectedSplinePointIndex() : -1;
    const int selectedFramePoint = globalCurrent ? AS_GlobalCellIteratorObservable.GetSelectedFramePoint() : -1;
    DrawMotionPathPoints(builder, ops, path, ticks, frame, selectedPoint, selectedFramePoint, motionPoints, ring);
    if (IsPicking())
        builder->SetLineWidth(1.0f);
}

// The ring is the last thing DrawCatmullCurve draws; the curve before it leaves the line width at one pixel.
void SP_PegDrawingObj::DrawFrameRing(CGraphicOps& ops, int frame)
{
    if (VS_CanvasObjBuilder* builder = ops.GetVisualBuilder(); builder && MotionPath())
        DrawCurrentFrameIndicator(builder, ops, frame, kPathRingRadius, nullptr);
}

void SP_PegDrawingObj::DrawMotionPath(VS_CanvasObjBuilder* builder, CGraphicOps& ops, bool current)
{
    float baseWidth = 1.0f;
    if (IsPicking()) {
        MakeBuilder(ops, std::make_unique<SP_PickablePegLevelObj>(m_peg, SP_PickablePegLevelObj::eMotionPath));
        baseWidth = 3.0f;
    }
    ApplyColor(builder, ops, current ? kCurrentPathColor : kPathColor);
    const float width = current ? baseWidth + 1.0f : baseWidth;
    builder->SetLineWidth(width);
    DrawPasses(builder, ops, MotionPath(), current ? kCurrentRepeatColor : kRepeatColor, width);
    builder->SetLineWidth(1.0f);
    EndBuilder(ops, builder);
}

void SP_PegDrawingObj::DrawPasses(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                                  std::optional<std::uint32_t> repeatColor, float width)
{
    C3DCurvePoint first, last;
    if (!path || !CacheEnds(path, first, last))
        return;
    const C3DPoint step = Minus(last, first);
    const int repeats = LoopRepeats();
    const int duration = m_peg->GetPegDuration();
    for (int i = 0; i <= repeats; ++i) {
        const int lastFrame = std::min(m_peg->Range() + repeats, (i + 1) * duration) - i * duration;
        const C3DPoint offset = Times(step, i);
        Draw3DPath(builder, path, lastFrame, false, offset.GetX(), offset.GetY(), offset.GetZ());
        if (repeatColor) {
            ApplyColor(builder, ops, *repeatColor);
            builder->SetLineWidth(width);
        }
    }
}

void SP_PegDrawingObj::Draw3DPath(VS_CanvasObjBuilder* builder, C3DFunction* path, int lastFrame, bool /*unused*/,
                                  double dx, double dy, double dz)
{
    const CDiscretized3DCurve& cache = path->GetDiscretizedCurve();
    const int count = cache.GetCurveLength();
    const auto fx = static_cast<float>(dx);
    const auto fy = static_cast<float>(dy);
    const auto fz = static_cast<float>(dz);
    builder->BeginPolyline();
    builder->ReserveVerticeSpace(count);
    C3DCurvePoint sample;
    for (int i = 0; i < count; ++i) {
        cache.GetCurvePoint(i, sample);
        builder->AddVertice(VS_Vector(sample.GetX() + fx, sample.GetY() + fy, sample.GetZ() + fz));
        if (sample.GetFrame() > lastFrame)
            break;
    }
    builder->EndObject();
}

void SP_PegDrawingObj::DrawPivotPath(VS_CanvasObjBuilder* builder, CGraphicOps& ops, bool motionPoints, bool current,
                                     int /*frame*/)
{
    if (IsPicking())
        MakeBuilder(ops, std::make_unique<SP_PickablePegLevelObj>(m_peg, SP_PickablePegLevelObj::ePivotPath));
    ApplyColor(builder, ops, current ? kCurrentPivotColor : kPegPivotColor);
    C3DFunction* motion = MotionPath();
    C3DFunction* pivot = PivotPath();
    if (!motion || !pivot) {
        EndBuilder(ops, builder);
        return;
    }
    const bool fine = m_peg->GetPegCommon()->GetAttributes().pivotAppliesToScaling;

    // Each loop cycle moves the pivot path by how far the pivot point itself travels over one cycle.
    C3DPoint repeatOffset;
    C3DCurvePoint first, last;
    if (CacheEnds(motion, first, last)) {
        const C3DPoint pivotFirst = TurnPivot(pivot->ValueAt(first.GetFrame()), RotationAt(first.GetFrame()));
        const C3DPoint pivotLast = TurnPivot(pivot->ValueAt(last.GetFrame()), RotationAt(last.GetFrame()));
        repeatOffset = Minus(Plus(last, pivotLast), Plus(first, pivotFirst));
    }

    const double step = fine ? kFinePivotStep : kCoarsePivotStep;
    const double a = m_peg->FirstFrame();
    const double b = m_peg->LastFrame();
    const int count = static_cast<int>(std::floor((b - a) / step));
    struct Sample
    {
        C3DPoint motion;
        C3DPoint pivot;
    };
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(std::max(count, 0)));
    const int repeats = LoopRepeats();
    builder->BeginPolyline();
    builder->ReserveVerticeSpace(std::max(count, 0) * (repeats + 1));
    double h = a;
    for (int i = 0; i < count; ++i) {
        if (i == count - 1)
            h = b;
        const Sample sample{m_peg->GetPegMotionPathValueAt(h), m_peg->GetPegPivotPointValueAt(h, false)};
        samples.push_back(sample);
        builder->AddVertice(
            ToVector(Plus(sample.motion, TurnPivot(sample.pivot, m_peg->GetPegRotationAngleValueAt(h)))));
        h += step;
    }
    for (int k = 1; k <= repeats; ++k) {
        const C3DPoint offset = Times(repeatOffset, k);
        for (const Sample& sample : samples) {
            const C3DPoint turned = TurnPivot(sample.pivot, m_peg->GetPegRotationAngleValueAt(h));
            builder->AddVertice(ToVector(Plus(Plus(sample.motion, turned), offset)));
            h += step;
        }
    }
    builder->EndObject();

    // Links from the motion path to the pivot keys, and from the motion keys to the pivot at their frames.
    for (const auto& key : pivot->GetPointList()) {
        const double keyFrame = key->GetFrame();
        const C3DPoint onPath = motion->ValueAt(keyFrame);
        C3DFunctionPoint moved(*key);
        moved.SetPoint(Plus(TurnPivot(key->GetPosition(), RotationAt(keyFrame)), onPath));
        ApplyColor(builder, ops, kPegPivotColor);
        DrawLine(builder, onPath, moved);
        if (motionPoints)
            DrawBoxAt3DPoint(builder, ops, &moved, kPegPivotColor, false, eNoModifier, false);
    }
    for (const auto& key : motion->GetPointList()) {
        if (!key->GetLockedInTime() || pivot->IsKeyPoint(key->GetFrame()))
            continue;
        const C3DPoint pivotThere = TurnPivot(pivot->ValueAt(key->GetFrame()), RotationAt(key->GetFrame()));
        ApplyColor(builder, ops, kPegPivotColor);
        DrawLine(builder, key->GetPosition(), Plus(pivotThere, key->GetPosition()));
    }
    EndBuilder(ops, builder);
}

void SP_PegDrawingObj::DrawMotionPathGhosts(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                                            int frame)
{
    AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (!order)
        return;
    const VS_Matrix model = ops.GetModelMatrix();
    VS_Matrix pegMatrix;
    m_peg->GetMatrix(pegMatrix, frame);
    const C3DPoint position = m_peg->GetPegMotionPathValueAt(frame);
    const AS_PegLevelObj::Attributes& attributes = m_peg->GetAttributes();
    const C3DPoint staticOffset(static_cast<float>(attributes.offsetEW), static_cast<float>(attributes.offsetNS),
                                static_cast<float>(attributes.offsetFB));
    const int pegEntry = order->GetIdxFromLevelId(m_peg->GetLevelId());
    if (pegEntry < 0)
        return;
    AS_CompositionOrder::NoPegRecursionChildScanner scanner(order, pegEntry);
    for (int entry = order->GetNextChild(scanner); entry >= 0; entry = order->GetNextChild(scanner)) {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(order->GetLevelPtr(static_cast<unsigned>(entry)));
        if (!element || !order->IsSceneVisible(entry))
            continue;
        if (IsPicking())
            MakeBuilder(ops, std::make_unique<SP_PickableGhostSpline>(m_peg, element));
        ApplyColor(builder, ops, kGhostColor);

        VS_Matrix elementMatrix;
        element->GetMatrix(elementMatrix, frame);
        VS_Vector anchor = ToVector(element->GetFourthPoint());
        const GR_Box2d box = element->GetTransformedBBox(frame, elementMatrix);
        if (!box.IsEmpty()) {
            // The ghost follows the point of the element's box nearest to its anchor.
            const VS_Vector seen = elementMatrix.TransformVector(anchor);
            const GR_Point2d nearest = box.GetClip(GR_Point2d(seen.x, seen.y));
            VS_Matrix inverse;
            if (inverse.MatrixInverse(elementMatrix))
                anchor = inverse.TransformVector(VS_Vector(static_cast<float>(nearest.x), static_cast<float>(nearest.y),
                                                           element->GetOffset().GetZ()));
        }
        const VS_Vector placed =
            pegMatrix.TransformVector(elementMatrix.TransformVector(VS_Vector(anchor.x, anchor.y, 0.0f)));
        const C3DPoint shift = Minus(Minus(ToPoint(placed), staticOffset), position);
        ops.SetModelMatrix(model * VS_Matrix::CreateTranslate(ToVector(shift)));

        DrawPasses(builder, ops, path, std::nullopt, 1.0f);
        DrawCurrentFrameIndicator(builder, ops, frame, kGhostRingRadius, element);
        EndBuilder(ops, builder);
    }
    ops.SetModelMatrix(model);
}

void SP_PegDrawingObj::DrawMotionPathPoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                                            bool ticks, int frame, int selectedPoint, int selectedFramePoint,
                                            bool motionPoints, bool ring)
{
    if (ticks)
        DrawMotionPathFramePoints(builder, ops, path, selectedFramePoint, motionPoints);
    if (motionPoints) {
        const C3DFunction::PointList& keys = path->GetPointList();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const C3DFunctionPoint* key = keys[i].get();
            const bool selected = key->GetPointNumber() == selectedPoint;
            if (key->GetLockedInTime()) {
                const ShapeModifier modifier = i == 0 ? eArrowBefore : i + 1 == keys.size() ? eArrowAfter : eNoModifier;
                DrawKeyPoint(builder, ops, key, selected ? kSelectedKeyColor : kKeyColor, modifier);
            } else {
                DrawControlPoint(builder, ops, key, selected ? kSelectedControlColor : kControlColor);
            }
        }
    }
    if (ring)
        DrawCurrentFrameIndicator(builder, ops, frame, kPathRingRadius, nullptr);
}

void SP_PegDrawingObj::DrawMotionPathFramePoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                                                 int selectedFramePoint, bool motionPoints)
{
    const bool live = !IsPicking() && VS_LiveEdit::IsOn();
    if (live && builder->TakesDeviceLines()) {
        DrawLiveFramePoints(builder, ops, path, selectedFramePoint, motionPoints);
        return;
    }
    const VS_Matrix model = ops.GetModelMatrix();
    ops.SetModelMatrix(VS_Matrix());
    if (IsPicking() && StrokePickingTicks(builder, ops, model, path, motionPoints)) {
        ops.SetModelMatrix(model);
        return;
    }
    const int range = m_peg->Range();
    const int duration = m_peg->GetPegDuration();
    const int start = m_peg->GetStartFrame();
    C3DPoint position, before, after;
    // Outside picking, each run of ticks of one colour is one line list: a path has a tick for every frame, and the
    // canvas strokes a list in one call instead of one per tick.
    std::optional<bool> openRun;
    std::optional<SP_PegDrawingObj_TickThinning> thinning;
    if (live)
        thinning.emplace(ops);
    for (int i = 0; i < range; ++i) {
        // A key marker stands on a keyed frame already; beyond the duration every frame has a tick.
        if (i < duration && motionPoints && path->IsKeyPoint(i))
            continue;
        if (!m_peg->GetPegMotionPathBracketedFramePoint(start + i, position, before, after))
            continue;
        const bool selected = selectedFramePoint == i;
        // Where the tick stands, on screen too: the thinning and the tick's ends start from it.
        const VS_Vector seen = model.TransformVector(ToVector(position));
        VS_Vector device;
        ops.WorldToDevice(seen, device);
        if (IsPicking()) {
            DrawFramePoint(builder, ops, model, seen, device, before, after, i, selected);
            continue;
        }
        if (thinning && !selected && !thinning->Keeps(device))
            continue;
        if (openRun != selected) {
            if (openRun)
                builder->EndObject();
            ApplyColor(builder, ops, selected ? kSelectedTickColor : kTickColor);
            builder->BeginLineList();
            openRun = selected;
        }
        AddTick(builder, ops, model, seen, device, before, after);
    }
    if (openRun)
        builder->EndObject();
    ops.SetModelMatrix(model);
}

// The ticks of a picking pass as DrawFramePoint draws them one by one, the same ends in the same colours in the same
// order, but their objects made in one block and registered together (nothing else is registered while the ticks
// are drawn, so tick k takes the k-th index after those already there either way) and the ticks stroked together.
bool SP_PegDrawingObj::StrokePickingTicks(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const VS_Matrix& model,
                                          C3DFunction* path, bool motionPoints)
{
    GR_PickingColorTransform* transform = ops.GetPickingTransform();
    if (!m_tickStroker || !transform || ops.GetPickingMode() == CGraphicOps::NoPicking || builder->IsRecording() ||
        builder->IsAlphaFirst())
        return false;
    const int range = m_peg->Range();
    const int duration = m_peg->GetPegDuration();
    const int start = m_peg->GetStartFrame();
    auto objects = std::make_shared<std::vector<SP_PickableFramePointObj>>();
    objects->reserve(static_cast<std::size_t>(std::max(range, 0)));
    std::vector<VS_Vector> ends;
    ends.reserve(2 * objects->capacity());
    SP_PegDrawingObj_SampleDevices toDevice(ops, model);
    C3DPoint position, before, after;
    for (int i = 0; i < range; ++i) {
        if (i < duration && motionPoints && path->IsKeyPoint(i))
            continue;
        if (!m_peg->GetPegMotionPathBracketedFramePoint(start + i, position, before, after))
            continue;
        const VS_Vector seen = model.TransformVector(ToVector(position));
        VS_Vector device;
        ops.WorldToDevice(seen, device);
        const VS_Vector deviceBefore = toDevice(before);
        const VS_Vector deviceAfter = toDevice(after);
        const std::array<VS_Vector, 2> tick = TickEnds(ops, seen, device, deviceBefore, deviceAfter);
        ends.insert(ends.end(), tick.begin(), tick.end());
        objects->emplace_back(m_peg, i, nullptr);
    }
    if (objects->empty())
        return true;
    const std::uint64_t first = std::uint64_t{transform->GetObjectCount()} + 1;
    // Beyond the last index the ticks draw as nothing, which one by one does.
    if (first + objects->size() - 1 > GR_PickingColorTransform::s_maxIndex)
        return false;
    std::vector<std::shared_ptr<GR_PickableObj>> entries;
    entries.reserve(objects->size());
    for (SP_PickableFramePointObj& object : *objects)
        entries.emplace_back(objects, &object);
    transform->AddObjects(std::move(entries));
    std::vector<VS_RGBA> colors;
    colors.reserve(objects->size());
    for (std::size_t k = 0; k < objects->size(); ++k)
        colors.push_back(GR_PickingColorTransform::IndexColor(static_cast<std::uint32_t>(first + k)));
    m_tickStroker->StrokeTicks(ends.data(), colors.data(), static_cast<unsigned>(objects->size()));
    builder->AddColor(colors.back());
    return true;
}

// The ticks the thinning keeps, with their ends in device pixels, go to the canvas as one list; the selected tick
// follows in its own colour. Each tick's place is mapped to the device once, as are the samples about it.
void SP_PegDrawingObj::DrawLiveFramePoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                                           int selectedFramePoint, bool motionPoints)
{
    const SP_PegDrawingObj_DeviceMap toDevice(ops.GetModelMatrix() * ops.GetMatrix());
    const int range = m_peg->Range();
    const int duration = m_peg->GetPegDuration();
    SP_PegDrawingObj_TickThinning thinning(ops);
    std::vector<VS_Vector> ends;
    ends.reserve(2 * static_cast<std::size_t>(std::max(range, 0)));
    std::vector<VS_Vector> selectedEnds;
    SP_PegDrawingObj_TickPlaces places(*m_peg, MotionPath());
    C3DPoint position, before, after;
    for (int i = 0; i < range; ++i) {
        if (i < duration && motionPoints && path->IsKeyPoint(i))
            continue;
        if (!places.At(i, position))
            continue;
        const VS_Vector device = toDevice(position);
        const bool selected = selectedFramePoint == i;
        if (!selected && !thinning.Keeps(device))
            continue;
        places.Brackets(before, after);
        const VS_Vector deviceBefore = toDevice(before);
        const VS_Vector deviceAfter = toDevice(after);
        const float dx = deviceAfter.x - deviceBefore.x;
        const float dy = deviceAfter.y - deviceBefore.y;
        const std::array<float, 2> half =
            TickHalf(deviceBefore, deviceAfter, std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        std::vector<VS_Vector>& list = selected ? selectedEnds : ends;
        list.emplace_back(device.x + half[0], device.y + half[1], 0.0f);
        list.emplace_back(device.x - half[0], device.y - half[1], 0.0f);
    }
    if (!ends.empty()) {
        ApplyColor(builder, ops, kTickColor);
        builder->DeviceLines(ends.data(), static_cast<unsigned>(ends.size()));
    }
    if (!selectedEnds.empty()) {
        ApplyColor(builder, ops, kSelectedTickColor);
        builder->DeviceLines(selectedEnds.data(), static_cast<unsigned>(selectedEnds.size()));
    }
}

void SP_PegDrawingObj::DrawFramePoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const VS_Matrix& model,
                                      const VS_Vector& seen, const VS_Vector& device, const C3DPoint& before,
                                      const C3DPoint& after, int index, bool selected)
{
    // A tick is drawn for every frame of every peg: its picking object is made only when a picking pass needs it.
    if (IsPicking())
        MakeBuilder(ops, std::make_unique<SP_PickableFramePointObj>(m_peg, index, nullptr));
    ApplyColor(builder, ops, selected ? kSelectedTickColor : kTickColor);
    builder->BeginPolyline();
    AddTick(builder, ops, model, seen, device, before, after);
    builder->EndObject();
    EndBuilder(ops, builder);
}

void SP_PegDrawingObj::AddTick(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const VS_Matrix& model,
                               const VS_Vector& seen, const VS_Vector& device, const C3DPoint& before,
                               const C3DPoint& after)
{
    VS_Vector deviceBefore, deviceAfter;
    ops.WorldToDevice(model.TransformVector(ToVector(before)), deviceBefore);
    ops.WorldToDevice(model.TransformVector(ToVector(after)), deviceAfter);
    for (const VS_Vector& end : TickEnds(ops, seen, device, deviceBefore, deviceAfter))
        builder->AddVertice(end);
}

void SP_PegDrawingObj::DrawCurrentFrameIndicator(VS_CanvasObjBuilder* builder, CGraphicOps& ops, int frame, int radius,
                                                 AS_BaseLevelElement* /*element*/)
{
    const int local = frame - m_peg->GetStartFrame();
    const bool inRange = local >= 0 && local < m_peg->GetPegDuration();
    if (IsPicking()) {
        if (!inRange)
            return;
        MakeBuilder(ops, std::make_unique<SP_PickableFramePointObj>(m_peg, AS_CellIterator::CURRENT_FRAME, nullptr));
    }
    ApplyColor(builder, ops, kRingColor);
    const VS_Matrix model = ops.GetModelMatrix();
    const VS_Vector centre = model.TransformVector(ToVector(m_peg->GetPegMotionPathValueAt(frame)));
    ops.SetModelMatrix(VS_Matrix());
    VS_Vector span;
    SP_Utils::ScreenSizeToWorld(ops, centre, 0, radius, span);
    // The ring's size is measured across the screen, not along the view's depth.
    switch (ops.CurrentViewType()) {
    case VL_View::CameraView:
        span.z = 0.0f;
        break;
    case VL_View::TopView:
        span.y = 0.0f;
        break;
    default:
        span.x = 0.0f;
        break;
    }
    const auto ringRadius = static_cast<float>(std::hypot(span.x, span.y, span.z));
    const VS_Matrix& view = ops.GetViewMatrix();
    const VS_Vector axis(view[8], view[9], view[10]);
    const VU_Circle circle;
    if (inRange)
        circle.BuildThick(builder, centre, axis, ringRadius, kRingDetail, ringRadius / 3.0f);
    else
        circle.Build(builder, centre, axis, ringRadius, kRingDetail);
    ops.SetModelMatrix(model);
    EndBuilder(ops, builder);
}

void SP_PegDrawingObj::DrawKeyPoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const C3DFunctionPoint* key,
                                    std::uint32_t color, ShapeModifier modifier)
{
    DrawBoxAt3DPoint(builder, ops, key, color, false, modifier, true);
}

void SP_PegDrawingObj::DrawControlPoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const C3DFunctionPoint* key,
                                        std::uint32_t color)
{
    DrawBoxAt3DPoint(builder, ops, key, color, true, eNoModifier, true);
}

void SP_PegDrawingObj::DrawBoxAt3DPoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const C3DFunctionPoint* key,
                                        std::uint32_t color, bool diamond, ShapeModifier modifier, bool pickable)
{
    if (pickable && IsPicking())
        MakeBuilder(ops, std::make_unique<SP_PickableSplinePointObj>(m_peg, key->GetPointNumber()));
    ApplyColor(builder, ops, color);
    const VS_Matrix& model = ops.GetModelMatrix();
    VS_Matrix inverse;
    inverse.MatrixInverse(model);
    const VS_Vector position = ToVector(key->GetPosition());
    const VS_Vector seen = model.TransformVector(position);
    // The marker keeps its size in pixels at any zoom.
    const auto vertex = [&](const PixelOffset& offset) {
        VS_Vector world;
        SP_Utils::ScreenSizeToWorld(ops, seen, offset.dx, offset.dy, world);
        const VS_Vector local = inverse.TransformFloatingVector(world);
        builder->AddVertice(VS_Vector(position.x + local.x, position.y + local.y, position.z + local.z));
    };
    builder->BeginTriangleStrip();
    for (const PixelOffset& offset : diamond ? kDiamond : kSquare)
        vertex(offset);
    builder->EndObject();
    if (modifier != eNoModifier) {
        builder->BeginTriangleFan();
        for (const PixelOffset& offset : modifier == eArrowBefore ? kArrowBefore : kArrowAfter)
            vertex(offset);
        builder->EndObject();
    }
    if (pickable)
        EndBuilder(ops, builder);
}

void SP_PegDrawingObj::DrawPivotPathPoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* motionPath,
                                           C3DFunction* pivotPath, int /*unused*/, bool draw)
{
    for (const auto& key : pivotPath->GetPointList()) {
        C3DFunctionPoint moved(*key);
        moved.Offset(motionPath->ValueAt(key->GetFrame()));
        if (draw)
            DrawBoxAt3DPoint(builder, ops, &moved, kPegPivotColor, false, eNoModifier, false);
    }
}
