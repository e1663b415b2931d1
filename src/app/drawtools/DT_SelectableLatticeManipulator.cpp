/*
 * Deforms a selection by pulling the corners of a four-point frame. Initialize stores the same
 * model points twice, as the current lattice and as the initial one. Select records which corners
 * a handle holds, and MoveSelection then shifts those corners in the current lattice alone.
 * TransformPoint finds a point's u and v in the initial lattice and evaluates them in the current
 * one, so each result comes from the undeformed point and not from an earlier preview.
 * StoreSelection and RestoreSelection carry both lattices, because the map needs the pair.
 */
#include "app/drawtools/DT_SelectableLatticeManipulator.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/VS_Vector.h"

#include <cmath>
#include <numbers>

namespace {

constexpr VS_RGBA kLatticeColor{64, 128, 255, 255};
constexpr VS_RGBA kLatticeFill{255, 255, 255, 255};
// Tells CalculateVAndU when a divisor is too near zero to use. It is compared both with cross
// products and with vector components.
constexpr double kLatticeTolerance = 1e-6;
constexpr std::size_t kLatticeCorners = 4;

VS_Vector LatticeVertex(const GR_Point2d& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

// Drawing and hit testing both take the edge handle from here, so the square shown and the spot
// tested agree.
GR_Point2d LatticeMiddle(const GR_Point2d& p, const GR_Point2d& q)
{
    return p + (q - p) * 0.5;
}

// Copies land on a 1/1024 grid, so that a lattice never moved gives back the points it was given.
double LatticeRound(double value)
{
    // Adding 0.5 before floor picks the nearest step: 0.3 gives 307.7, then 307, and comes back as
    // 0.2998046875.
    return std::floor(value * 1024.0 + 0.5) / 1024.0;
}

GR_Point2d LatticeRound(const GR_Point2d& p)
{
    return GR_Point2d(LatticeRound(p.x), LatticeRound(p.y));
}

// Of two roots of the inverse, the one inside the lattice; when both or neither are, the one nearer its middle.
double LatticePickRoot(double first, double second)
{
    // Roots 0.4 and 1.7 give 0.4, the one in range. Roots -0.2 and 1.5 are both outside, 0.7 and
    // 1.0 from the middle, so -0.2 is taken. On equal distances the second root is returned.
    const bool firstInside = first >= 0.0 && first <= 1.0;
    const bool secondInside = second >= 0.0 && second <= 1.0;
    if (firstInside != secondInside)
        return firstInside ? first : second;
    return std::abs(first - 0.5) < std::abs(second - 0.5) ? first : second;
}

void LatticeWritePoints(CPersistentStore& store, const std::vector<GR_Point2d>& points)
{
    for (const GR_Point2d& p : points)
        store << p.x << p.y;
}

// A stored lattice is empty or has its four corners; anything else is a damaged record.
bool LatticeReadCount(CPersistentStore& store, unsigned long long& count)
{
    // Both counts are checked before a point is read, so a damaged count cannot drive the loop in
    // LatticeReadPoints.
    store >> count;
    return count == 0 || count == kLatticeCorners;
}

void LatticeReadPoints(CPersistentStore& store, std::vector<GR_Point2d>& points, unsigned long long count)
{
    points.clear();
    for (unsigned long long i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        store >> x >> y;
        points.emplace_back(x, y);
    }
}

} // namespace

// Orders by corner, then by the offset's x, then its y, as std::set needs a strict order over the
// whole pair. Two entries are duplicates when corner and offset both match.
bool DT_SelectableLatticeManipulator::CornerLess::operator()(const std::pair<unsigned, GR_Vector2d>& a,
                                                             const std::pair<unsigned, GR_Vector2d>& b) const
{
    if (a.first != b.first)
        return a.first < b.first;
    if (a.second.x != b.second.x)
        return a.second.x < b.second.x;
    return a.second.y < b.second.y;
}

DT_SelectableLatticeManipulator::~DT_SelectableLatticeManipulator() = default;

// --- Building --------------------------------------------------------------------------------------------------------

void DT_SelectableLatticeManipulator::Initialize(const CGraphicOps& ops, const DT_DrawingSelection& selection)
{
    Initialize(ops, GetApropriateBoundingBox(ops, selection));
}

// The corners go round the device box as min-min, min-max, max-max, max-min. Keep this ring order:
// the inverse takes corners 1 and 3 as the neighbours of corner 0, and edge handles join each
// corner to the next.
void DT_SelectableLatticeManipulator::Initialize(const CGraphicOps& ops, const GR_Box2d& box)
{
    m_lattice.clear();
    m_initialLattice.clear();
    // With an empty box both lattices stay empty, so TransformPoint just rounds its input, and no
    // handle is drawn or hit.
    if (box.IsEmpty())
        return;
    GR_Box2d device;
    ops.ModelToDevice(box, device);
    const GR_Point2d min = device.GetMin();
    const GR_Point2d max = device.GetMax();
    for (const GR_Point2d& corner :
         {GR_Point2d(min.x, min.y), GR_Point2d(min.x, max.y), GR_Point2d(max.x, max.y), GR_Point2d(max.x, min.y)}) {
        GR_Point2d model;
        ops.DeviceToModel(corner, model);
        m_lattice.push_back(model);
    }
    // Equal lattices make the map an identity, up to rounding, until a corner moves.
    m_initialLattice = m_lattice;
}

void DT_SelectableLatticeManipulator::Reset()
{
    m_lattice.clear();
    m_initialLattice.clear();
    FlushSelection();
}

// --- The mapping -----------------------------------------------------------------------------------------------------

void DT_SelectableLatticeManipulator::CalculateVAndU(const GR_Point2d& point, double& v, double& u) const
{
    CalculateVAndU(m_initialLattice, point, v, u);
}

// p = P0 + u.a + v.b + u.v.c solved for u by the quadratic cross(p - P0 - u.a, b + u.c) = 0, then for v.
void DT_SelectableLatticeManipulator::CalculateVAndU(const std::vector<GR_Point2d>& p, const GR_Point2d& point,
                                                     double& v, double& u)
{
    // The zeros also serve as the answer where the lattice is too degenerate to solve for a
    // coordinate.
    v = 0.0;
    u = 0.0;
    if (p.size() != kLatticeCorners)
        return;
    // For corners (0,0), (0,10), (20,10), (20,0) and the point (5,5), c is zero and so is qa. The
    // linear branch gives u = 0.5, then along is (20,0) and v = 5 / 20 = 0.25.
    const GR_Vector2d a = p[1] - p[0];
    const GR_Vector2d b = p[3] - p[0];
    const GR_Vector2d c = (p[2] - p[3]) - (p[1] - p[0]);
    const GR_Vector2d q = point - p[0];
    const double qa = Cross(a, c);
    const double qb = Cross(a, b) + Cross(c, q);
    const double qc = Cross(b, q);
    // qa vanishes when the edges 0-1 and 3-2 are parallel, as in any lattice fresh from a box. The
    // equation is then linear, and the quadratic formula would divide by zero.
    if (std::abs(qa) >= kLatticeTolerance) {
        const double d = qb * qb - 4.0 * qa * qc;
        // A negative discriminant is treated as zero, which makes both candidates -qb / (2 qa) and
        // keeps NaN out of the result.
        const double r = d > 0.0 ? std::sqrt(d) : 0.0;
        u = LatticePickRoot((r - qb) / (2.0 * qa), (-qb - r) / (2.0 * qa));
    } else if (std::abs(qb) >= kLatticeTolerance) {
        u = -qc / qb;
    }
    // At this u, v runs along this vector. Dividing by its larger component keeps v defined when
    // the vector is parallel to an axis.
    const GR_Vector2d along = b + u * c;
    if (std::abs(along.x) >= kLatticeTolerance && std::abs(along.x) >= std::abs(along.y))
        v = (point.x - (p[0].x + u * a.x)) / along.x;
    else if (std::abs(along.y) >= kLatticeTolerance)
        v = (point.y - (p[0].y + u * a.y)) / along.y;
}

GR_Point2d DT_SelectableLatticeManipulator::TransformPoint(const GR_Point2d& point) const
{
    if (m_lattice.size() != kLatticeCorners || m_initialLattice.size() != kLatticeCorners)
        return LatticeRound(point);
    double v = 0.0;
    double u = 0.0;
    CalculateVAndU(point, v, u);
    const std::vector<GR_Point2d>& q = m_lattice;
    const GR_Vector2d a = q[1] - q[0];
    const GR_Vector2d b = q[3] - q[0];
    const GR_Vector2d c = (q[2] - q[3]) - (q[1] - q[0]);
    // The same u and v that described the point in the initial lattice are evaluated on the
    // current corners, so each initial corner lands on its current one.
    return LatticeRound(q[0] + u * a + v * (b + u * c));
}

// --- Handles ---------------------------------------------------------------------------------------------------------

bool DT_SelectableLatticeManipulator::Select(Manipulator handle)
{
    // Valid handles are 1 to 8. Handle 5 selects corner 2; handle 8 is the middle of the closing
    // edge and selects corners 3 and 0.
    if (handle == 0 || handle > 2 * kLatticeCorners)
        return false;
    const unsigned corner = (handle - 1) / 2;
    // Selections add up: handles 2 and 4 together hold corners 0, 1 and 2. The zero offset says
    // that none of the coming drag has been applied yet, so FlushSelection belongs between one
    // drag and the next.
    m_selectedCorners.emplace(corner, GR_Vector2d(0.0, 0.0));
    if (handle % 2 == 0)
        m_selectedCorners.emplace((corner + 1) % kLatticeCorners, GR_Vector2d(0.0, 0.0));
    return true;
}

DT_SelectableLatticeManipulator::Manipulator
DT_SelectableLatticeManipulator::IsOverAManipulator(const CGraphicOps& ops, const UT_Point& point) const
{
    const std::size_t n = m_lattice.size();
    if (n == 0)
        return 0;
    // The reach is converted to model units, so the handles keep the same hit size on screen at
    // any zoom.
    const double reach = ops.DeviceToModel(s_hitDistance);
    GR_Point2d p;
    ops.DeviceToModel(point, p);
    // Counts down from the last corner and tries the edge middle before the corner. Where handles
    // overlap, the higher handle number therefore wins.
    for (std::size_t i = n; i-- > 0;) {
        if (Length(LatticeMiddle(m_lattice[i], m_lattice[(i + 1) % n]) - p) < reach)
            return static_cast<Manipulator>(2 * i + 2);
        if (Length(m_lattice[i] - p) < reach)
            return static_cast<Manipulator>(2 * i + 1);
    }
    return 0;
}

bool DT_SelectableLatticeManipulator::MoveSelection(const GR_Vector2d& drag, bool mirror)
{
    if (m_selectedCorners.empty() || m_lattice.empty())
        return false;
    std::vector<GR_Point2d> lattice = m_lattice;
    decltype(m_selectedCorners) corners;
    const std::size_t n = m_selectedCorners.size();
    // A single corner has no other corner to turn against, so mirror is ignored for it.
    if (!mirror || n == 1) {
        for (const auto& [index, applied] : m_selectedCorners) {
            if (index >= lattice.size())
                continue;
            // The drag is measured from the press, so just the part not yet applied is added.
            // After a drag of (5,0), a call with (8,0) moves the corner by 3. The set's elements
            // are const, hence the new set with the new offsets.
            lattice[index] = lattice[index] + (drag - applied);
            corners.emplace(index, drag);
        }
    } else {
        GR_Vector2d centre(0.0, 0.0);
        GR_Vector2d appliedMean(0.0, 0.0);
        for (const auto& [index, applied] : m_selectedCorners) {
            if (index < lattice.size())
                centre += lattice[index] - GR_Point2d(0.0, 0.0);
            appliedMean += applied;
        }
        centre *= 1.0 / static_cast<double>(n);
        appliedMean *= 1.0 / static_cast<double>(n);
        // Subtracting the mean offset leaves the part of the drag that plain moves have not used,
        // so mirror can be switched on in the middle of a drag.
        const GR_Vector2d d = drag - appliedMean;
        const double radius = Length(d);
        const double angle = (d.x == 0.0 && d.y == 0.0) ? 0.0 : std::atan2(d.y, d.x);
        std::size_t k = 0;
        // Spaces the corners evenly on a circle about their centre, with the highest corner number
        // at the drag's own angle. For an edge, one end sits at centre + d and the other at centre
        // - d. Even spacing keeps the centre in place, so repeated calls turn about the same
        // point.
        for (auto it = m_selectedCorners.rbegin(); it != m_selectedCorners.rend(); ++it, ++k) {
            const double turn = angle + 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
            if (it->first < lattice.size())
                lattice[it->first] = GR_Point2d(centre.x + radius * std::cos(turn), centre.y + radius * std::sin(turn));
        }
        // The offsets stay as they were, because the next mirrored call sets positions from the
        // whole remaining drag again.
        corners = m_selectedCorners;
    }
    m_lattice = std::move(lattice);
    m_selectedCorners = std::move(corners);
    return true;
}

// --- Drawing ---------------------------------------------------------------------------------------------------------

void DT_SelectableLatticeManipulator::DrawManipulators(CGraphicOps& ops) const
{
    // The handles are left out while drawings are being picked, so they cannot be taken for part
    // of the drawing.
    if (m_lattice.size() != kLatticeCorners || ops.GetPickingMode() == CGraphicOps::DrawingPicking)
        return;
    DrawLatticeRect(ops, m_lattice);
    for (std::size_t i = 0; i < kLatticeCorners; ++i) {
        DrawPickingPoint(m_lattice[i], ops, static_cast<unsigned>(i), false);
        DrawPickingPoint(LatticeMiddle(m_lattice[i], m_lattice[(i + 1) % kLatticeCorners]), ops,
                         static_cast<unsigned>(i), true);
    }
}

void DT_SelectableLatticeManipulator::DrawLatticeRect(CGraphicOps& ops, const std::vector<GR_Point2d>& lattice)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder || lattice.size() != kLatticeCorners)
        return;
    builder->AddColor(kLatticeColor);
    // The modulo closes the outline: the last segment runs from corner 3 back to corner 0.
    for (std::size_t i = 0; i < kLatticeCorners; ++i) {
        builder->BeginPolyline();
        builder->AddVertice(LatticeVertex(lattice[i]));
        builder->AddVertice(LatticeVertex(lattice[(i + 1) % kLatticeCorners]));
        builder->EndObject();
    }
}

void DT_SelectableLatticeManipulator::DrawPickingPoint(const GR_Point2d& point, CGraphicOps& ops, unsigned, bool)
{
    VU_Utils::DrawFixedSizeFilledSquare(ops, LatticeVertex(point), 0.0f, kLatticeColor, kLatticeFill, s_handleSide);
}

void DT_SelectableLatticeManipulator::DrawStrokes(CGraphicOps& ops, const StrokeCopyMap& map)
{
    GR_LayerRenderer renderer;
    for (const auto& [position, container] : map)
        for (const GR_StrokeData* copy : container.m_strokes)
            if (copy)
                renderer.DrawBezierPath(ops, copy->m_path, kLatticeColor, false, 0.0f, 1.0f);
}

// --- Snapshot --------------------------------------------------------------------------------------------------------

bool DT_SelectableLatticeManipulator::StoreSelection(CPersistentStore& store, const DT_DrawingSelection& selection,
                                                     DT_ToolContext& context) const
{
    const bool stored = DT_SelectionManipulator::StoreSelection(store, selection, context);
    // The casts fix the type written, whatever the width of size_t. Both counts come before both
    // point lists, and RestoreSelection reads in this same order.
    store << static_cast<unsigned long long>(m_lattice.size())
          << static_cast<unsigned long long>(m_initialLattice.size());
    LatticeWritePoints(store, m_lattice);
    LatticeWritePoints(store, m_initialLattice);
    return stored;
}

bool DT_SelectableLatticeManipulator::RestoreSelection(CPersistentStore& store, DT_DrawingSelection& selection,
                                                       DT_ToolContext& context)
{
    // The base class reads its part first, as it was written first. The lattice is read even if
    // that part reports failure, and its result is returned at the end.
    const bool restored = DT_SelectionManipulator::RestoreSelection(store, selection, context);
    Reset();
    unsigned long long count = 0;
    unsigned long long initialCount = 0;
    // Reset has already run, so a rejected count leaves the manipulator with no lattice and no
    // selected corners.
    if (!LatticeReadCount(store, count) || !LatticeReadCount(store, initialCount))
        return false;
    std::vector<GR_Point2d> lattice;
    std::vector<GR_Point2d> initial;
    LatticeReadPoints(store, lattice, count);
    LatticeReadPoints(store, initial, initialCount);
    m_lattice = std::move(lattice);
    m_initialLattice = std::move(initial);
    return restored;
}
