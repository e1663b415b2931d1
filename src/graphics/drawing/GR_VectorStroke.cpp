/*
 * Builds and destroys strokes, keeps their end tangents, and tells registered watches when a
 * stroke is about to go. Construction places the stroke in the path store of the drawing of its
 * destination layer and then fills the tangents, copying them from the source stroke where the
 * path allows it and deriving them from the stored path otherwise. Destruction runs the other way:
 * watches hear of the stroke while its path can still be read, and after that it leaves the store.
 * The watch lists are kept per thread, so a watch hears only of deletions on the thread that made
 * it.
 */
#include "graphics/drawing/GR_VectorStroke.h"

#include "graphics/drawing/GR_CreationSerial.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_Bezier2d.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The watches of the thread: those told of every deletion, in the order they were made, and those told of some
// strokes only, by the serials of those.
struct DeletionWatches
{
    std::vector<GR_StrokeDeletionWatch*> m_ofAll;
    std::unordered_multimap<uint64_t, GR_StrokeDeletionWatch*> m_bySerial;
    // Counts watches of both kinds, one per watch however many serials it names, so that
    // AnyWatching is a single comparison.
    std::size_t m_count = 0;
};
// Being thread-local, the registry holds plain pointers that only the making thread can take out
// again: a watch has to be destroyed on the thread that constructed it.
thread_local DeletionWatches t_deletionWatches;

GR_VectorDrawingObj& DrawingOf(const GR_Layer* layer)
{
    // Thrown from a constructor body, this ends construction before the stroke exists, so
    // ~GR_VectorStroke does not run and no watch is told.
    if (!layer || !layer->GetDrawing())
        throw std::invalid_argument("GR_VectorStroke: a stroke is made for a layer of a drawing");
    return *layer->GetDrawing();
}

// A stored path never changes: a stroke sharing the source's has its tangents, which would otherwise take a pass over
// the curves for every copy.
bool SharesStoredPath(const GR_VectorStroke& stroke, const GR_VectorStroke& source)
{
    // Addresses are compared, not shapes: an equal path held in another drawing's store counts as
    // not shared, and its tangents are computed afresh. The owner test keeps two strokes outside
    // any store, which both answer the one empty path, from passing as sharing.
    return stroke.GetPathOwner() && &stroke.GetPath() == &source.GetPath();
}

uint8_t EndFlagsOf(const GR_StrokeData& data)
{
    // The bits must agree with EndBit: a set start flag and a clear end flag give 1, both set give
    // 3.
    return static_cast<uint8_t>((data.m_startFlag ? 1u : 0u) | (data.m_endFlag ? 2u : 0u));
}

} // namespace

GR_VectorStroke::GR_VectorStroke(const GR_StrokeData& data, GR_Layer* layer)
    : GR_VectorStroke(data, layer, GR_CreationSerial::Next())
{
}

GR_VectorStroke::GR_VectorStroke(const GR_StrokeData& data, GR_Layer* layer, uint64_t serial)
    : m_serial(serial), m_flags(NewMark), m_endFlags(EndFlagsOf(data)), m_currentLayer(layer),
      m_destinationLayer(layer), m_color{data.m_color[0], data.m_color[1]}, m_lineStyle(data.m_lineStyle)
{
    // Has to precede ComputeTangents, which reads the path through GetPath; until the stroke is in
    // a store that is the empty path. The tangents thus follow the stored path, not the raw one in
    // the data.
    DrawingOf(layer).Insert(this, data);
    ComputeTangents();
}

GR_VectorStroke::GR_VectorStroke(const GR_StrokeData& data, const GR_VectorStroke& shapeOf, GR_Layer* layer,
                                 GR_VectorDrawingObj::PathCopies* copies)
    : m_serial(GR_CreationSerial::Next()), m_flags(NewMark), m_endFlags(EndFlagsOf(data)), m_currentLayer(layer),
      m_destinationLayer(layer), m_color{data.m_color[0], data.m_color[1]}, m_lineStyle(data.m_lineStyle)
{
    DrawingOf(layer).Copy(this, &shapeOf, copies);
    if (SharesStoredPath(*this, shapeOf)) {
        std::copy_n(shapeOf.m_startTangent, 2, m_startTangent);
        std::copy_n(shapeOf.m_endTangent, 2, m_endTangent);
    } else {
        ComputeTangents();
    }
}

GR_VectorStroke::GR_VectorStroke(const GR_StrokeData& data, const GR_VectorStroke& source,
                                 GR_VectorDrawingObj::MovedPaths& moved, GR_Layer* layer)
    : m_serial(GR_CreationSerial::Next()), m_flags(NewMark), m_endFlags(EndFlagsOf(data)), m_currentLayer(layer),
      m_destinationLayer(layer), m_color{data.m_color[0], data.m_color[1]}, m_lineStyle(data.m_lineStyle)
{
    DrawingOf(layer).InsertMoved(this, source, moved);
    // A polyline's tangents are differences of its points, which a move by whole grid steps leaves exactly as they
    // were.
    if (GetPath().GetUniformDegree() == 1 && source.GetPath().GetUniformDegree() == 1) {
        // Pieces without length stay so under the move, so the same piece supplies each tangent:
        // (0,0),(2,0) moved by 3/1024 still gives (2,0).
        std::copy_n(source.m_startTangent, 2, m_startTangent);
        std::copy_n(source.m_endTangent, 2, m_endTangent);
    } else {
        ComputeTangents();
    }
}

GR_VectorStroke::GR_VectorStroke(const GR_VectorStroke& other)
    : UT_List<GR_VectorStroke*>::Node(other), m_serial(GR_CreationSerial::Next()), m_flags(other.m_flags),
      m_endFlags(other.m_endFlags), m_currentLayer(other.m_currentLayer),
      m_destinationLayer(other.m_destinationLayer), m_color{other.m_color[0], other.m_color[1]},
      m_lineStyle(other.m_lineStyle)
{
    // The store is chosen by the destination layer, which may differ from the current layer during
    // an edit. The right turns and the search slot are left at their defaults.
    DrawingOf(m_destinationLayer).Copy(this, &other);
    if (SharesStoredPath(*this, other)) {
        std::copy_n(other.m_startTangent, 2, m_startTangent);
        std::copy_n(other.m_endTangent, 2, m_endTangent);
    } else {
        ComputeTangents();
    }
}

GR_VectorStroke::~GR_VectorStroke()
{
    // Comes before Erase, because a watch may read the path and the geometry group, both reached
    // through the store entry.
    if (GR_StrokeDeletionWatch::AnyWatching())
        GR_StrokeDeletionWatch::Tell(*this);
    if (m_pathOwner)
        m_pathOwner->Erase(this);
}

const GR_BezierPath2d& GR_VectorStroke::EmptyPath()
{
    // For the moment a stroke is not yet in any store.
    static const GR_BezierPath2d s_empty;
    return s_empty;
}

const GR_StrokeSet& GR_VectorStroke::NoGroup()
{
    static const GR_StrokeSet s_none;
    return s_none;
}

void GR_VectorStroke::ComputeTangents()
{
    const GR_BezierPath2d& path = GetPath();
    if (path.GetUniformDegree() == 1) {
        ComputePolylineTangents(path);
        return;
    }
    const GR_Vector2d start = path.GetFromTangent();
    m_startTangent[0] = static_cast<float>(start.x);
    m_startTangent[1] = static_cast<float>(start.y);
    // The end tangent points back along the stroke, away from its last point. Curves whose last piece has no
    // length give way to the curve before them.
    m_endTangent[0] = -0.0f;
    // Negative zero is what negating a zero tangent yields; it compares equal to 0.0f, so
    // IsDegenerate recognises a path on which no piece has length.
    m_endTangent[1] = -0.0f;
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    // Counting down from the number of curves and reading k - 1 keeps the unsigned index from
    // wrapping, and an empty path skips the loop.
    for (unsigned k = path.GetNumBezier(); k > 0; --k) {
        path.GetBezier(k - 1, bezier);
        const GR_Vector2d tangent = bezier.GetToTangent();
        if (tangent != GR_Vector2d()) {
            m_endTangent[0] = static_cast<float>(-tangent.x);
            m_endTangent[1] = static_cast<float>(-tangent.y);
            break;
        }
    }
}

void GR_VectorStroke::ComputePolylineTangents(const GR_BezierPath2d& path)
{
    // A line's tangent is its chord: the same vectors the curves would give, without making them.
    const unsigned count = path.GetNumPoints();
    GR_Vector2d start;
    // Stops at the first chord with length: points (0,0),(0,0),(3,4) give a start of (3,4), and
    // the loop below gives an end of (-3,-4).
    for (unsigned i = 1; i < count && start == GR_Vector2d(); ++i)
        start = path.GetPoint(i) - path.GetPoint(i - 1);
    m_startTangent[0] = static_cast<float>(start.x);
    m_startTangent[1] = static_cast<float>(start.y);
    m_endTangent[0] = -0.0f;
    m_endTangent[1] = -0.0f;
    for (unsigned i = count; i > 1; --i) {
        const GR_Vector2d tangent = path.GetPoint(i - 1) - path.GetPoint(i - 2);
        if (tangent != GR_Vector2d()) {
            m_endTangent[0] = static_cast<float>(-tangent.x);
            m_endTangent[1] = static_cast<float>(-tangent.y);
            break;
        }
    }
}

GR_Vector2d GR_VectorStroke::GetTangent(GR_StrokeAccess::StrokeExtremity extremity) const
{
    return extremity == GR_StrokeAccess::FirstEnd ? GetStartTangent() : GetEndTangent();
}

bool GR_VectorStroke::IsDegenerate() const
{
    if (GetPath().GetNumBoundaries() < 2)
        return true;
    // A tangent that narrowed to zero in single precision counts as zero too.
    const bool zeroStart = m_startTangent[0] == 0.0f && m_startTangent[1] == 0.0f;
    const bool zeroEnd = m_endTangent[0] == 0.0f && m_endTangent[1] == 0.0f;
    // The loops that pick a tangent test it in double precision, so a component of 1e-50 is
    // accepted there and yet stored as 0.0f; such a stroke is degenerate here.
    return zeroStart || zeroEnd;
}

bool GR_VectorStroke::GetClosestPoint(const GR_Point2d& point, double& distanceSq, double& t) const
{
    return GetPath().GetClosestPoint(point, distanceSq, t);
}

bool GR_VectorStroke::GetEndFlag(GR_StrokeAccess::StrokeExtremity extremity) const
{
    return (m_endFlags & EndBit(extremity)) != 0;
}

void GR_VectorStroke::SetEndFlag(GR_StrokeAccess::StrokeExtremity extremity, bool flag)
{
    const uint8_t bit = EndBit(extremity);
    // With both flags set (3), clearing the last end gives 3 & ~2 = 1 and leaves the first end
    // alone.
    m_endFlags = static_cast<uint8_t>(flag ? (m_endFlags | bit) : (m_endFlags & ~bit));
}

bool GR_VectorStroke::VectorStrokeLessXY::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    return GR_BezierPath2d::BezierPath2dLessXY()(a->GetPath(), b->GetPath());
}

// --- Deletion watches --------------------------------------------------------------------------------------------

GR_StrokeDeletionWatch::GR_StrokeDeletionWatch() : m_watchesAll(true)
{
    t_deletionWatches.m_ofAll.push_back(this);
    ++t_deletionWatches.m_count;
}

GR_StrokeDeletionWatch::GR_StrokeDeletionWatch(std::vector<uint64_t> serials)
    : m_serials(std::move(serials)), m_watchesAll(false)
{
    // Sorting brings duplicates together for unique: {7, 3, 7} becomes {3, 7}. Each serial is then
    // registered once, so one deletion is told to this watch once, and the destructor has one
    // entry per serial to remove.
    std::sort(m_serials.begin(), m_serials.end());
    m_serials.erase(std::unique(m_serials.begin(), m_serials.end()), m_serials.end());
    for (const uint64_t serial : m_serials)
        t_deletionWatches.m_bySerial.emplace(serial, this);
    ++t_deletionWatches.m_count;
}

GR_StrokeDeletionWatch::~GR_StrokeDeletionWatch()
{
    --t_deletionWatches.m_count;
    if (m_watchesAll) {
        std::erase(t_deletionWatches.m_ofAll, this);
        return;
    }
    auto& bySerial = t_deletionWatches.m_bySerial;
    for (const uint64_t serial : m_serials) {
        auto [first, last] = bySerial.equal_range(serial);
        for (auto it = first; it != last; ++it) {
            // Several watches may name the same serial, so only this watch's own entry goes. The
            // break is needed as well, since erasing invalidates the iterator.
            if (it->second == this) {
                bySerial.erase(it);
                break;
            }
        }
    }
}

void GR_StrokeDeletionWatch::Tell(const GR_VectorStroke& stroke)
{
    // StrokeDeleting must not make or destroy watches on this thread, as that can invalidate the
    // iterators both loops hold. A watch is registered in just one of the two containers, so no
    // watch is told twice of one stroke.
    for (GR_StrokeDeletionWatch* watch : t_deletionWatches.m_ofAll)
        watch->StrokeDeleting(stroke);
    auto [first, last] = t_deletionWatches.m_bySerial.equal_range(stroke.GetSerial());
    for (auto it = first; it != last; ++it)
        it->second->StrokeDeleting(stroke);
}

bool GR_StrokeDeletionWatch::AnyWatching()
{
    return t_deletionWatches.m_count > 0;
}
