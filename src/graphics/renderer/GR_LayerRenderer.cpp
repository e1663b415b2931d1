#include "graphics/renderer/GR_LayerRenderer.h"

#include "graphics/drawing/GR_Prefetch.h"
#include "graphics/renderer/GR_LayerColorTransform.h"
#include "graphics/renderer/GR_LayerColorTransformWithColorId.h"
#include "graphics/renderer/GR_PickingModeScope.h"

#include "foundation/shared/UT_MixBits.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_ColorRef.h"
#include "graphics/canvas/VS_ColorTransform.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace {

constexpr double kNoColor = -1;
constexpr unsigned char kInvisibleContourFlags = 2;
constexpr unsigned char kContourFlags = 7;
constexpr unsigned char kSeenStrokeFlags = 3;
constexpr unsigned char kPickOnlyStrokeFlags = 2;
constexpr unsigned char kDirectStrokeFlags = 1;
constexpr float kPolylineWidthLimit = 1.2f;
constexpr int kCircleCount = 25;
// From this many strokes a layer keeps a copy of its recording for the next one.
constexpr int kKeptLayerStrokes = 1000;
// How many large layers keep their last recording at once.
constexpr std::size_t kKeptLayers = 4;

// Whether a kept recording is the layer's own.
auto IsKeptFor(const GR_Layer* layer)
{
    return [layer](const auto& kept) { return kept->m_layer == layer; };
}

// Makes `kept`, whose first `start` elements equal those of `recorded`, a copy of `recorded`.
template <class T> void LayerRendererKeepFrom(std::vector<T>& kept, const std::vector<T>& recorded, std::size_t start)
{
    kept.resize(start);
    kept.insert(kept.end(), recorded.begin() + static_cast<std::ptrdiff_t>(start), recorded.end());
}

bool IsDrawnLineType(int type)
{
    return type == GR_LineStyle::KeptLine || type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine;
}

VS_RGBA ToCanvas(const CM_Rgba& c)
{
    return VS_RGBA(c.r, c.g, c.b, c.a);
}

VS_Vector At0(const GR_Point2d& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

const std::vector<GR_Vector2d>& CirclePolygon(int index)
{
    static const std::vector<std::vector<GR_Vector2d>> s_circles = [] {
        std::vector<std::vector<GR_Vector2d>> circles(kCircleCount);
        for (int i = 0; i < kCircleCount; ++i) {
            const int corners = i + 3;
            for (int j = 0; j < corners; ++j) {
                const double angle = 2.0 * std::numbers::pi * j / corners;
                circles[i].emplace_back(std::cos(angle), std::sin(angle));
            }
        }
        return circles;
    }();
    return s_circles[static_cast<size_t>(index)];
}

// Whether c lies in the counter-clockwise sweep from `from` (included) to `to` (excluded).
bool InTurn(const GR_Vector2d& from, const GR_Vector2d& to, const GR_Vector2d& c)
{
    auto angle = [&from](const GR_Vector2d& v) {
        double a = std::atan2(Cross(from, v), Dot(from, v));
        return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
    };
    return angle(c) < angle(to);
}

GR_Vector2d Unit(const GR_Vector2d& v)
{
    const double length = std::hypot(v.x, v.y);
    return length > 0.0 ? v * (1.0 / length) : v;
}

GR_Vector2d Rotate(const GR_Vector2d& v, const GR_Vector2d& step)
{
    return GR_Vector2d(v.x * step.x - v.y * step.y, v.x * step.y + v.y * step.x);
}

// The colour a contour is filled with, read in place: a copy of the shared pointer would write its count, one more
// cache line made dirty per contour of a large layer.
const GR_Color* InsideColorOf(const GR_Contour* contour)
{
    const GR_StrokeAccess& start = contour->GetStartAccess();
    return start.IsNull() ? nullptr : start.GetInsideColor().Get();
}

// The colour id a contour is filled with; the no-colour id for a contour without colour.
CM_ColorId_t InsideColorId(const GR_Contour* contour)
{
    const GR_Color* color = InsideColorOf(contour);
    return color ? color->GetColorID() : CM_ColorId_t(static_cast<int>(kNoColor));
}

// How many elements ahead a loop over a large layer asks for an element's memory at each stage of following its
// pointers: an element's own lines one step before the stage that reads them to ask for what they point to.
constexpr std::size_t kPrefetchStep = 4;

// Below this many strokes a layer's data (about a kilobyte a stroke: the stroke, its contours and components, its
// path and points, its colour and table slots) fits a core's own cache, where it mostly stays from one build to the
// next, and asking for it ahead would only add work.
constexpr int kPrefetchFromStrokes = 2000;

bool PrefetchPays(const GR_Layer& layer)
{
    return layer.GetStrokeCount() >= kPrefetchFromStrokes;
}

// The stages of reading a stroke's path, counted down to the last: the path, which lies in the path store's entry
// (its address is known from the stroke alone, so both stages before the last ask for it); its first points.
template <std::size_t Stage> void PrefetchPathStage(const GR_VectorStroke& stroke)
{
    const GR_BezierPath2d& path = stroke.GetPath();
    if constexpr (Stage >= 1)
        GR_PrefetchObject<sizeof path>(&path);
    else if (path.GetNumPoints() > 0)
        GR_PrefetchLine(&path.GetStoredPoint(0));
}

// The stages of reading a contour, counted down to the last: its own lines; its component and first stroke (with
// paths the whole stroke, else the colours it holds); its inside colour; with paths, the stages of the first
// stroke's path from stage 2 on.
template <std::size_t Stage, bool Paths> void PrefetchContourStage(const GR_Contour* contour)
{
    if constexpr (Stage == 4) {
        GR_PrefetchObject<sizeof *contour>(contour);
    } else {
        const GR_VectorStroke* stroke = contour->GetStartAccess().GetStroke();
        if constexpr (Stage == 3) {
            GR_PrefetchObject<sizeof(GR_Component)>(contour->GetComponent());
            if constexpr (Paths)
                GR_PrefetchObject<sizeof(GR_VectorStroke)>(stroke);
            else if (stroke)
                GR_PrefetchObject<2 * sizeof(UT_SharedPtr<GR_Color>)>(&stroke->GetColor(GR_VectorStroke::Side0));
        } else if constexpr (Stage == 2) {
            GR_PrefetchObject<sizeof(GR_Color)>(InsideColorOf(contour));
        }
        if constexpr (Paths && Stage <= 2) {
            if (stroke && stroke->GetPathOwner())
                PrefetchPathStage<Stage>(*stroke);
        }
    }
}

// Called at the turn of element `index` of `count`: runs each stage on the element it concerns, the first stage on
// the farthest element.
template <bool Paths, class ContourAt>
void PrefetchContoursAhead(std::size_t index, std::size_t count, const ContourAt& contourAt)
{
    constexpr std::size_t kLast = Paths ? 0 : 2;
    const auto stage = [&]<std::size_t Stage>(std::integral_constant<std::size_t, Stage>) {
        const std::size_t ahead = index + (Stage - kLast + 1) * kPrefetchStep;
        if (ahead < count)
            PrefetchContourStage<Stage, Paths>(contourAt(ahead));
    };
    [&]<std::size_t... Stage>(std::index_sequence<Stage...>)
    {
        (stage(std::integral_constant<std::size_t, kLast + Stage>()), ...);
    }
    (std::make_index_sequence<5 - kLast>());
}

// The gradient or texture shader that fills with the colour; 0 for a solid colour or none.
VS_CanvasObjId ShaderIdOf(const CM_BaseColorObj* color)
{
    if (const auto* texture = dynamic_cast<const CM_Texture*>(color))
        return texture->GetCanvasObjId();
    if (const auto* solid = dynamic_cast<const CM_Color*>(color))
        return solid->GetColorType() != CM_Color::kSolid ? solid->GetCanvasObjId() : 0;
    return 0;
}

// The recorded colour of a fill: a texture records transparent black, its shader does the drawing.
VS_RGBA FillColorOf(const CM_BaseColorObj* color)
{
    if (const auto* solid = dynamic_cast<const CM_Color*>(color))
        return ToCanvas(solid->GetColor());
    return VS_RGBA(0, 0, 0, 0);
}

unsigned char ContourFlags(const GR_Contour* contour)
{
    return InsideColorId(contour) == CM_ColorId_t(static_cast<int>(kNoColor)) ? kInvisibleContourFlags : kContourFlags;
}

VS_CanvasObj* AsCanvasObj(VS_Shader* shader)
{
    return dynamic_cast<VS_CanvasObj*>(shader);
}

// Groups the drawn strokes of a layer: from a stroke not yet grouped, the strokes reached end to end through joints
// between strokes of its line style (not going on at an end whose end flag is set, as the drawing access's search of
// connected styles does), less those grouped before, in creation order.
//
// A stroke grouped before is not walked on: whatever it reaches was reached from the start of its own group, and is
// grouped already. So every stroke is walked once for the whole layer, where searching every group anew and then
// sifting the strokes still to group grew with the square of the strokes.
class StrokeGrouper
{
public:
    explicit StrokeGrouper(const GR_Layer& layer) : m_prefetch(PrefetchPays(layer))
    {
        const std::vector<GR_VectorStroke*> strokes = layer.GetStrokeSnapshot();
        // Room for every stroke at once: growing the table step by step rehashes it again and again.
        m_listed.reserve(strokes.size());
        m_grouped.Reserve(strokes.size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            if (m_prefetch && i + 2 * kPrefetchStep < strokes.size())
                GR_PrefetchObject<sizeof(GR_LineStyle)>(&strokes[i + 2 * kPrefetchStep]->GetLineStyle());
            if (m_prefetch && i + kPrefetchStep < strokes.size())
                m_grouped.Prefetch(strokes[i + kPrefetchStep]);
            GR_VectorStroke* stroke = strokes[i];
            if (IsDrawnLineType(stroke->GetLineStyle().GetLineType())) {
                m_listed.push_back(stroke);
                m_grouped.TryEmplace(stroke);
            }
        }
    }

    // The drawn strokes in layer order.
    const std::vector<GR_VectorStroke*>& Listed() const { return m_listed; }
    // Asks for what grouping from the listed stroke at index reads first: its mark, and its ends and style.
    void PrefetchListed(std::size_t index) const
    {
        if (!m_prefetch)
            return;
        if (index + 2 * kPrefetchStep < m_listed.size())
            GR_PrefetchObject<sizeof(GR_VectorStroke)>(m_listed[index + 2 * kPrefetchStep]);
        if (index + kPrefetchStep < m_listed.size())
            m_grouped.Prefetch(m_listed[index + kPrefetchStep]);
    }
    bool IsGrouped(const GR_VectorStroke* stroke) const
    {
        const bool* grouped = m_grouped.Find(stroke);
        return grouped && *grouped;
    }

    std::vector<GR_VectorStroke*> GroupFrom(GR_VectorStroke* first)
    {
        std::vector<GR_VectorStroke*> group;
        m_walkedOutside.Clear();
        m_work.clear();
        Reach(first, group);
        while (!m_work.empty()) {
            GR_VectorStroke* current = m_work.back();
            m_work.pop_back();
            for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
                if (current->GetEndFlag(extremity))
                    continue;
                const GR_StrokeAccess start(current, extremity);
                for (GR_StrokeAccess end = start.GetRightTurn(); !end.IsNull() && end != start;
                     end = end.GetRightTurn()) {
                    if (end.GetStroke()->GetLineStyle() == current->GetLineStyle())
                        Reach(end.GetStroke(), group);
                }
            }
        }
        std::sort(group.begin(), group.end(), GR_StrokeSerialLess());
        return group;
    }

private:
    void Reach(GR_VectorStroke* stroke, std::vector<GR_VectorStroke*>& group)
    {
        bool* const grouped = m_grouped.Find(stroke);
        if (!grouped) {
            // Not a drawn stroke of the layer: walked through, never grouped.
            if (m_walkedOutside.TryEmplace(stroke).second)
                m_work.push_back(stroke);
            return;
        }
        if (*grouped)
            return;
        *grouped = true;
        group.push_back(stroke);
        m_work.push_back(stroke);
    }

    bool m_prefetch = false;
    std::vector<GR_VectorStroke*> m_listed;
    // Per drawn stroke, whether a group holds it.
    GR_StrokeTable<bool> m_grouped;
    GR_StrokeTable<bool> m_walkedOutside;
    std::vector<GR_VectorStroke*> m_work;
};

} // namespace

float GR_ClearMantissa(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= 0xFF800000u;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

VS_RGBA GR_StrokeDisplayColor(CGraphicOps& ops, const CM_ColorId_t& id)
{
    const CM_BaseColorObj* paletteColor = ops.GetColor(id);
    if (paletteColor && paletteColor->GetKindOfColor() != CM_BaseColorObj::kColor) {
        VS_RGBA color = ops.ApplyColor(0u);
        color.a = 255;
        return color;
    }
    if (const auto* gradient = dynamic_cast<const CM_Color*>(paletteColor);
        gradient && gradient->GetColorType() != CM_Color::kSolid) {
        const CM_Rgba c = gradient->GetColor(0.0);
        VS_RGBA color = ops.ApplyColor(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16);
        color.a = c.a;
        return color;
    }
    return ops.ApplyColor(id);
}

GR_Matrix2x3 GR_FillPlacement(const GR_Color& color, const GR_Box2d& box)
{
    if (color.IsMatrixInitialized())
        return *color.GetMatrix();
    GR_Matrix2x3 m;
    m.Scale(GR_Vector2d(5000.0, 3500.0));
    if (!box.IsEmpty())
        m.Translate(GR_Vector2d(box.GetMin().x, box.GetMin().y));
    return m;
}

// A stroke group as it records: its strokes by serial (a stroke's path never changes, and a serial is never given to
// another path) and everything its record takes from the style and the context. Two groups with equal keys, at one
// scale and in the same place of the list, record the same bytes.
struct GR_LayerRenderer::GroupKey
{
    std::size_t m_serialEnd = 0;
    VS_RGBA m_color;
    float m_width = 0.0f;
    bool m_zeroWidth = false;
    bool m_keptLine = false;

    bool operator==(const GroupKey&) const = default;
};

// A filled contour as it records: the contour (its walk and box never change while it lives, and a serial is never
// given to another contour), the outlines of its holes, its place in the numbering and everything its record takes
// from the colour and the context. The context's scale, zoom and size threshold, which decide which holes are fed,
// are keyed for the whole recording.
struct GR_LayerRenderer::FillKey
{
    uint64_t m_contour = 0;
    uint32_t m_number = 0;
    int64_t m_colorId = 0;
    VS_RGBA m_fill;
    VS_CanvasObjId m_shader = 0;
    GR_Matrix2x3 m_placement;
    // Where its holes' outline serials end in the recording's list of them.
    std::size_t m_holeEnd = 0;

    bool operator==(const FillKey&) const = default;
};

struct GR_LayerRenderer::RecordedLayer
{
    const GR_Layer* m_layer = nullptr;
    uint64_t m_layerSerial = 0;
    // The canvas that recorded it, in the colour order it stores.
    const VS_CanvasObjBuilder* m_builder = nullptr;
    bool m_alphaFirst = false;
    float m_scale = 0.0f;
    double m_deviceScale = 0.0;
    double m_threshold = 0.0;
    std::vector<FillKey> m_fills;
    std::vector<uint64_t> m_holes;
    std::vector<GroupKey> m_keys;
    std::vector<uint64_t> m_serials;
    // Per fill, then per group, where its record starts, then where the recording ends.
    std::vector<VS_CanvasObjBuilder::Mark> m_marks;
    std::vector<uint8_t> m_commands;
    std::vector<VS_Vector> m_vertices;
    std::vector<VS_RGBA> m_colors;

    bool IsOfSameRecording(const RecordedLayer& other) const
    {
        return m_layer == other.m_layer && m_layerSerial == other.m_layerSerial && m_builder == other.m_builder &&
               m_alphaFirst == other.m_alphaFirst && m_scale == other.m_scale && m_deviceScale == other.m_deviceScale &&
               m_threshold == other.m_threshold;
    }
    // How many fills and then groups from the first have equal keys in both. Groups are numbered after the fills,
    // so they count only when every fill does.
    std::size_t CommonElements(const RecordedLayer& other) const
    {
        const std::size_t fills = CommonFills(other);
        if (fills < m_fills.size() || fills < other.m_fills.size())
            return fills;
        return fills + CommonGroups(other);
    }
    std::size_t CommonFills(const RecordedLayer& other) const
    {
        return CommonKeys(m_fills, other.m_fills, m_holes, other.m_holes, &FillKey::m_holeEnd);
    }
    std::size_t CommonGroups(const RecordedLayer& other) const
    {
        return CommonKeys(m_keys, other.m_keys, m_serials, other.m_serials, &GroupKey::m_serialEnd);
    }
    // How many keys from the first are equal in both lists, each with the same serials in the range it ends (equal
    // keys before say the range lies in both).
    template <class Key>
    static std::size_t CommonKeys(const std::vector<Key>& keys, const std::vector<Key>& otherKeys,
                                  const std::vector<uint64_t>& serials, const std::vector<uint64_t>& otherSerials,
                                  std::size_t Key::*serialEnd)
    {
        const std::size_t count = std::min(keys.size(), otherKeys.size());
        std::size_t k = 0;
        for (std::size_t begin = 0; k < count; ++k) {
            const std::size_t end = keys[k].*serialEnd;
            if (!(keys[k] == otherKeys[k]) || !std::equal(serials.begin() + static_cast<std::ptrdiff_t>(begin),
                                                          serials.begin() + static_cast<std::ptrdiff_t>(end),
                                                          otherSerials.begin() + static_cast<std::ptrdiff_t>(begin)))
                break;
            begin = end;
        }
        return k;
    }
};

namespace {

// How many frames of a canvas after one in which an outline asked for a kept flattening the layers' flattenings are
// still kept: an outline recorded once is played from its recording in the frames after.
constexpr int64_t kAskedFrames = 16;
// The points kept flattenings hold at most (32 MiB): past that, what is kept is let go before more is kept.
constexpr std::size_t kMaxFlattenedPoints = std::size_t{1} << 21;

} // namespace

void GR_FlattenedPaths::Keep(const GR_BezierPath2d& path, double scale, const GR_Point2d* points, std::size_t count)
{
    if (m_points.size() + count > kMaxFlattenedPoints)
        Clear();
    const unsigned pathPoints = path.GetNumPoints();
    const unsigned boundaries = path.GetNumBoundaries();
    Entry& entry = *m_entries.TryEmplace(&path).first;
    entry = Entry{
        scale, m_coordinates.size(), 2 * std::size_t{pathPoints}, m_boundaries.size(), boundaries, m_points.size(),
        count};
    m_coordinates.resize(m_coordinates.size() + entry.m_coordinateCount);
    float* coordinate = m_coordinates.data() + entry.m_coordinateFirst;
    for (unsigned i = 0; i < pathPoints; ++i, coordinate += 2) {
        coordinate[0] = path.GetStoredPoint(i).x;
        coordinate[1] = path.GetStoredPoint(i).y;
    }
    m_boundaries.resize(m_boundaries.size() + boundaries);
    unsigned* boundary = m_boundaries.data() + entry.m_boundaryFirst;
    for (unsigned k = 0; k < boundaries; ++k)
        boundary[k] = path.GetBoundaryIndex(k);
    m_points.insert(m_points.end(), points, points + count);
}

bool GR_FlattenedPaths::IsKeptPath(const Entry& entry, const GR_BezierPath2d& path) const
{
    if (entry.m_coordinateCount != 2 * std::size_t{path.GetNumPoints()} ||
        entry.m_boundaryCount != path.GetNumBoundaries())
        return false;
    const float* coordinate = m_coordinates.data() + entry.m_coordinateFirst;
    for (unsigned i = 0; i < path.GetNumPoints(); ++i, coordinate += 2) {
        // Bit for bit, as the flattening reads them.
        if (std::bit_cast<uint32_t>(coordinate[0]) != std::bit_cast<uint32_t>(path.GetStoredPoint(i).x) ||
            std::bit_cast<uint32_t>(coordinate[1]) != std::bit_cast<uint32_t>(path.GetStoredPoint(i).y))
            return false;
    }
    const unsigned* boundary = m_boundaries.data() + entry.m_boundaryFirst;
    for (unsigned k = 0; k < path.GetNumBoundaries(); ++k) {
        if (boundary[k] != path.GetBoundaryIndex(k))
            return false;
    }
    return true;
}

bool GR_FlattenedPaths::AppendKept(const GR_BezierPath2d& path, double scale, std::vector<GR_Point2d>& out)
{
    m_asked = true;
    const Entry* entry = m_entries.Find(&path);
    if (!entry || entry->m_scale != scale || !IsKeptPath(*entry, path))
        return false;
    const auto first = m_points.begin() + static_cast<std::ptrdiff_t>(entry->m_pointFirst);
    out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(entry->m_pointCount));
    return true;
}

void GR_FlattenedPaths::Clear()
{
    m_entries.Clear();
    m_coordinates.clear();
    m_boundaries.clear();
    m_points.clear();
}

GR_LayerRenderer::GR_LayerRenderer() = default;

GR_LayerRenderer::~GR_LayerRenderer() = default;

float GR_LayerRenderer::GetDiscretizationScale(CGraphicOps& ops) const
{
    float scale = static_cast<float>(ops.GetDiscretizationScale());
    if (!ops.IsInDrawingMode())
        scale *= 0.8f;
    return GR_ClearMantissa(scale);
}

void GR_LayerRenderer::Init(CGraphicOps& ops)
{
    m_triangulator.PointCollection().Clear();
    m_points.clear();
    m_strokeRuns.Clear();
    m_indexMap.clear();
    m_scale = GetDiscretizationScale(ops);
}

namespace {

// A run ends after a layer whose mark has these bits all set, or at kMaxRunLength layers: a layer put in or taken out
// changes only the run it lies in, and the runs around it stay what the canvas noted. About one layer in eight ends a
// run: an edit of hundreds of layers around a place (a paint fill cuts every stroke bounding it) plays again every
// layer of each run it touches, a few hundred unchanged ones with runs of eight where runs of 32 played thousands.
constexpr uint64_t kRunEndBits = 7;
constexpr std::size_t kMaxRunLength = 128;
// How many drawings' runs a renderer keeps.
constexpr std::size_t kKeptRunDrawings = 4;
constexpr std::size_t kNotFound = SIZE_MAX;

uint64_t LayerMark(const GR_Layer& layer)
{
    return UT_MixInto(reinterpret_cast<std::uintptr_t>(&layer), layer.GetSerial());
}

float LookupTolerance(const CGraphicOps& ops)
{
    return ops.IsInDrawingMode() ? 1.0f : 3.0f;
}

// No two runs of any renderer ever share a version.
uint64_t s_runVersions = 0;

} // namespace

void GR_LayerRenderer::Draw(CGraphicOps& ops, const GR_Layer* layer)
{
    Draw(ops, layer, nullptr);
}

void GR_LayerRenderer::Draw(CGraphicOps& ops, const GR_Layer* layer, FoundRecording* found)
{
    VS_Canvas* canvas = ops.GetVisualBuilder();
    if (!canvas || !layer)
        return;
    const double z = canvas->GetZProjected();
    if (z < -1.0 || z > 1.0)
        return;
    const float scale = GetDiscretizationScale(ops);
    const float tolerance = LookupTolerance(ops);
    GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
    // A drawing of thousands of layers (a brush stroke each) is drawn twice in a kept frame: the second time the
    // canvas takes most layers from what the first drew, before their recordings are even looked up.
    const uint64_t tag =
        ops.GetPickingMode() == CGraphicOps::NoPicking ? RecordingTag(*layer, scale, tolerance, transform) : 0;
    if (canvas->TakesTaggedRecording(tag))
        return;
    const VS_CanvasObjId id = layer->GetCanvasObjId();
    VS_CanvasObjManager* cache = VS_CanvasObjManager::Instance();
    SmPtr<VS_Shader> entry = cache->GetCanvasObj(id, scale, tolerance);
    if (entry.IsValid() && entry->IsDirty()) {
        cache->DestroyAllCanvasObj(id);
        entry = SmPtr<VS_Shader>();
    }
    if (!entry.IsValid()) {
        VS_CanvasObj* built = BuildCanvasObj(ops, layer, true, true, 2.0);
        if (!built)
            return;
        entry = SmPtr<VS_Shader>(built);
        cache->AddCanvasObj(id, entry, scale);
    }
    if (entry->IsColorDirty()) {
        GR_ColorTransformAutoSetter identity(ops, &GR_GraphicNormalColorTransform::GetIdentity());
        const GR_PickingModeScope normal(ops, CGraphicOps::NoPicking);
        UpdateColors(ops, layer, entry.Get());
    }
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    if (ops.GetPickingMode() == CGraphicOps::DrawingPicking || ops.GetPickingMode() == CGraphicOps::ScenePicking) {
        if (ops.GetPickingMode() == CGraphicOps::DrawingPicking)
            ApplyDrawingPicking(ops, layer, entry.Get());
        else
            ApplySPPicking(ops, layer, entry.Get());
        entry->SetColorDirty(true);
        // Its colours are the palette's again at its next drawing, which may not be those it had.
        cache->NoteChanged(id);
        entry->Draw(canvas, nullptr, false, none, none, s_pickingMask);
        return;
    }
    canvas->TagNextRecording(tag);
    if (found)
        *found = FoundRecording{tag, entry.Get()};
    if (!transform || transform->IsIdentityColorTransform()) {
        entry->Draw(canvas, nullptr, false, none, none, s_drawMask);
    } else if (transform->NeedColorId()) {
        GR_LayerRendererColorRefData data;
        InitColorRefDataForLayer(ops, data, layer);
        GR_LayerColorTransformWithColorId adapter(data, transform);
        entry->Draw(canvas, &adapter, false, none, none, s_transformedDrawMask);
    } else {
        GR_LayerColorTransform adapter(transform);
        entry->Draw(canvas, &adapter, false, none, none, s_transformedDrawMask);
    }
    canvas->TagNextRecording(0);
}

// The layers of a run, what marks them, and the key of what the run draws: its layers' marks and a version kept
// while none of its layers changes.
struct GR_LayerRenderer::LayerRun
{
    std::vector<const GR_Layer*> m_layers;
    uint64_t m_members = 0;
    uint64_t m_key = 0;
    // The lowest and highest id of its layers' recordings, held with the run: a run none of whose ids lies between
    // changed ones is passed over without its version being looked up.
    VS_CanvasObjId m_lowestId = 0;
    VS_CanvasObjId m_highestId = 0;

    void NoteIds(const std::vector<VS_CanvasObjId>& ids)
    {
        const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
        m_lowestId = lowest == ids.end() ? 0 : *lowest;
        m_highestId = highest == ids.end() ? 0 : *highest;
    }
    bool MayHoldAny(const std::vector<VS_CanvasObjId>& sorted) const
    {
        const auto found = std::lower_bound(sorted.begin(), sorted.end(), m_lowestId);
        return found != sorted.end() && *found <= m_highestId;
    }
    // Adds the layer; true when the run ends with it, by the layer's mark or by the run's length.
    bool Adds(const GR_Layer* layer)
    {
        const uint64_t mark = LayerMark(*layer);
        m_layers.push_back(layer);
        m_members = UT_MixInto(m_members, mark);
        return (mark & kRunEndBits) == kRunEndBits || m_layers.size() >= kMaxRunLength;
    }
};

// The version of a run, and the ids of its layers' recordings.
struct GR_LayerRenderer::RunVersion
{
    uint64_t m_version = 0;
    std::vector<VS_CanvasObjId> m_ids;
};

struct GR_LayerRenderer::LayerRuns
{
    const GR_VectorDrawingObj* m_drawing = nullptr;
    const VS_Canvas* m_canvas = nullptr;
    // The frame, stamp, scale and tolerance the runs were walked for.
    bool m_walked = false;
    int32_t m_frame = 0;
    uint64_t m_stamp = 0;
    float m_scale = 0.0f;
    float m_tolerance = 0.0f;
    // Where in the cache's change log the last walk read up to.
    uint64_t m_cursor = 0;
    // The drawing's layer order the last walk met (its layer tree's root and the count of layer order changes), and
    // whether walking again the same layers with nothing logged would give its runs and versions again: not when two
    // of its runs had the same marks and shared one version.
    const UT_Node* m_walkedRoot = nullptr;
    uint64_t m_walkedOrder = 0;
    // The tree's link change count at the last walk: the places changed since are where the runs may differ.
    uint64_t m_walkedLinks = 0;
    bool m_walkRepeats = false;
    // What the passes of the frame the runs were walked for found for the layers they drew, and where each run's
    // layers begin among them (kNotFound for a run none drew): a later pass, with nothing logged in the cache since
    // and the same colour transform, plays the same entries without looking them up again. It holds only after a
    // pass that ended.
    std::vector<FoundRecording> m_found;
    std::vector<std::size_t> m_foundFrom;
    bool m_foundHolds = false;
    uint64_t m_foundLogEnd = 0;
    const GR_GraphicOpsColorTransform* m_foundTransform = nullptr;
    // The places in the log, in order, of the changes that drawing a run made to its own layers' recordings (a
    // recording built where the layer had none): the canvas noted the run as drawn with them, so that the next walk
    // need not take them for changes.
    std::vector<uint64_t> m_ownChanges;
    std::vector<VS_CanvasObjId> m_changed;
    uint64_t m_lastUse = 0;
    std::vector<LayerRun> m_runs;
    // The version of each run by its members' marks.
    std::unordered_map<uint64_t, RunVersion> m_versions;
};

bool GR_LayerRenderer::DrawLayers(CGraphicOps& ops, const GR_VectorDrawingObj& drawing)
{
    VS_Canvas* canvas = ops.GetVisualBuilder();
    GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
    if (!canvas || !canvas->NotesRecordings() || ops.GetPickingMode() != CGraphicOps::NoPicking ||
        (transform && !transform->IsIdentityColorTransform()))
        return false;
    LayerRuns& runs = RunsOf(drawing, *canvas, GetDiscretizationScale(ops), LookupTolerance(ops));
    KeepFlatteningsOfFrame(*canvas);
    const VS_CanvasObjManager& cache = *VS_CanvasObjManager::Instance();
    if (!runs.m_foundHolds || runs.m_foundLogEnd != cache.LogEnd() || runs.m_foundTransform != transform) {
        runs.m_found.clear();
        runs.m_foundFrom.assign(runs.m_runs.size(), kNotFound);
    }
    runs.m_foundHolds = false;
    bool holds = true;
    for (std::size_t index = 0; index < runs.m_runs.size(); ++index) {
        const LayerRun& run = runs.m_runs[index];
        if (canvas->BeginRecordingGroup(run.m_key))
            continue;
        std::size_t& from = runs.m_foundFrom[index];
        const bool known = from != kNotFound;
        if (!known)
            from = runs.m_found.size();
        for (std::size_t member = 0; member < run.m_layers.size(); ++member) {
            if (known && holds && PlayFound(ops, runs.m_found[from + member]))
                continue;
            const GR_Layer* layer = run.m_layers[member];
            const uint64_t before = cache.LogEnd();
            FoundRecording found;
            Draw(ops, layer, &found);
            if (known)
                runs.m_found[from + member] = found;
            else
                runs.m_found.push_back(found);
            // An entry of another id changed (evicted for this one's): what was found for it may be gone.
            if (cache.LogEnd() != before && !NoteOwnChanges(runs, before, layer->GetCanvasObjId()))
                holds = false;
        }
        canvas->EndRecordingGroup();
    }
    runs.m_foundHolds = holds;
    runs.m_foundLogEnd = cache.LogEnd();
    runs.m_foundTransform = transform;
    return true;
}

// The flattenings kept are those of the frame the layers are drawn in: an outline drawn after them finds what they
// flattened, and what earlier frames flattened is not kept on. They are kept only while an outline asked for one
// lately on the same canvas (a tool that shows one is in use): a frame drawn without one copies nothing.
void GR_LayerRenderer::KeepFlatteningsOfFrame(const VS_Canvas& canvas)
{
    const int32_t frame = canvas.GetDrawCounter();
    if (!m_flattened || (m_flattenedCanvas == &canvas && m_flattenedFrame == frame))
        return;
    if (m_flattenedCanvas != &canvas)
        m_askedFrame.reset();
    if (m_flattened->TakeAsked() && m_flattenedCanvas == &canvas)
        m_askedFrame = m_flattenedFrame;
    m_keepsFlattenings = m_askedFrame && int64_t{frame} - int64_t{*m_askedFrame} >= 0 &&
                         int64_t{frame} - int64_t{*m_askedFrame} <= kAskedFrames;
    m_flattened->Clear();
    m_flattenedCanvas = &canvas;
    m_flattenedFrame = frame;
}

// As Draw draws the layer, when nothing was logged since the entry was found: false, with nothing drawn, when the
// entry is to be built or recoloured first.
bool GR_LayerRenderer::PlayFound(CGraphicOps& ops, const FoundRecording& found)
{
    if (!found.m_entry || found.m_entry->IsDirty() || found.m_entry->IsColorDirty())
        return false;
    VS_Canvas* canvas = ops.GetVisualBuilder();
    const double z = canvas->GetZProjected();
    if (z < -1.0 || z > 1.0 || canvas->TakesTaggedRecording(found.m_tag))
        return true;
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    canvas->TagNextRecording(found.m_tag);
    found.m_entry->Draw(canvas, nullptr, false, none, none, s_drawMask);
    canvas->TagNextRecording(0);
    return true;
}

// The changes of the layer's own id logged from `from` on, made while the layer was drawn inside its run: the
// recording it was drawn with now is the one the canvas noted. Another id's change (an entry evicted for the new
// one) stays a change for the run of that id.
bool GR_LayerRenderer::NoteOwnChanges(LayerRuns& runs, uint64_t from, VS_CanvasObjId id)
{
    uint64_t cursor = from;
    m_loggedIds.clear();
    if (!VS_CanvasObjManager::Instance()->ChangesSince(cursor, m_loggedIds))
        return false;
    bool own = true;
    for (std::size_t i = 0; i < m_loggedIds.size(); ++i) {
        if (m_loggedIds[i] == id)
            runs.m_ownChanges.push_back(from + i);
        else
            own = false;
    }
    return own;
}

GR_LayerRenderer::LayerRuns& GR_LayerRenderer::RunsOf(const GR_VectorDrawingObj& drawing, const VS_Canvas& canvas,
                                                      float scale, float tolerance)
{
    const auto same = [&](const std::unique_ptr<LayerRuns>& runs) {
        return runs->m_drawing == &drawing && runs->m_canvas == &canvas;
    };
    auto found = std::find_if(m_layerRuns.begin(), m_layerRuns.end(), same);
    if (found == m_layerRuns.end()) {
        if (m_layerRuns.size() < kKeptRunDrawings)
            found = m_layerRuns.insert(m_layerRuns.end(), std::make_unique<LayerRuns>());
        else
            found = std::min_element(m_layerRuns.begin(), m_layerRuns.end(),
                                     [](const auto& a, const auto& b) { return a->m_lastUse < b->m_lastUse; });
        *found = std::make_unique<LayerRuns>();
        (*found)->m_drawing = &drawing;
        (*found)->m_canvas = &canvas;
    }
    LayerRuns& runs = **found;
    runs.m_lastUse = ++m_runsClock;
    const uint64_t stamp = drawing.GetModificationStamp().GetValue();
    const int32_t frame = canvas.GetDrawCounter();
    if (runs.m_walked && runs.m_frame == frame && runs.m_stamp == stamp && runs.m_scale == scale &&
        runs.m_tolerance == tolerance)
        return runs;
    if (runs.m_scale != scale || runs.m_tolerance != tolerance) {
        runs.m_versions.clear();
        runs.m_walkRepeats = false;
    }
    runs.m_walked = true;
    runs.m_foundHolds = false;
    runs.m_frame = frame;
    runs.m_stamp = stamp;
    runs.m_scale = scale;
    runs.m_tolerance = tolerance;
    WalkRuns(runs, drawing);
    return runs;
}

void GR_LayerRenderer::KeyRuns(LayerRuns& runs, std::size_t from, std::size_t to)
{
    const uint64_t measures =
        std::bit_cast<uint32_t>(runs.m_scale) | uint64_t{std::bit_cast<uint32_t>(runs.m_tolerance)} << 32;
    for (std::size_t index = from; index < to; ++index) {
        LayerRun& run = runs.m_runs[index];
        run.m_key = UT_MixInto(UT_MixInto(run.m_members, runs.m_versions[run.m_members].m_version), measures);
    }
}

// The layers are walked for their marks only when they may stand otherwise than at the last walk: while the same
// layers stand in the same order, a walk would find the same runs, so the runs stay and only those of which the cache
// logged an id since take new versions (none at all in a frame with nothing logged). A run whose layers were a run
// of the last walk keeps its version unless the cache logged one of their ids since; the ids of a run's layers are
// read when it takes a new version, so that a walk reads the layers of runs that stay no further than their marks.
bool GR_LayerRenderer::WalkRuns(LayerRuns& runs, const GR_VectorDrawingObj& drawing)
{
    // Kept from walk to walk: after a nudge of every layer the log holds tens of thousands of changes.
    std::vector<VS_CanvasObjId>& changed = runs.m_changed;
    changed.clear();
    const uint64_t from = runs.m_cursor;
    const bool logged = VS_CanvasObjManager::Instance()->ChangesSince(runs.m_cursor, changed);
    LeaveOutOwnChanges(runs, from, changed);
    std::sort(changed.begin(), changed.end());
    const uint64_t order = GR_LayerNode::GetLayerOrderCount();
    const bool sameLayers = runs.m_walkedRoot == drawing.GetRootnode() && runs.m_walkedOrder == order;
    if (logged && runs.m_walkRepeats && sameLayers) {
        if (changed.empty())
            return false;
        // The same runs again: only those of changed layers take new versions, in walk order as a walk gives them.
        RenewChangedRuns(runs, 0, runs.m_runs.size(), changed);
        return true;
    }
    const uint64_t links = UT_Node::GetLinkChangeCount();
    if (!(logged && runs.m_walkRepeats && runs.m_walkedRoot == drawing.GetRootnode() &&
          RewalkChangedRuns(runs, drawing, changed)))
        WalkAllRuns(runs, drawing, changed, logged);
    runs.m_walkedRoot = drawing.GetRootnode();
    runs.m_walkedOrder = order;
    runs.m_walkedLinks = links;
    return true;
}

void GR_LayerRenderer::RenewChangedRuns(LayerRuns& runs, std::size_t from, std::size_t to,
                                        const std::vector<VS_CanvasObjId>& changed)
{
    const auto isChanged = [&](VS_CanvasObjId id) { return std::binary_search(changed.begin(), changed.end(), id); };
    for (std::size_t index = from; index < to; ++index) {
        const LayerRun& run = runs.m_runs[index];
        if (!run.MayHoldAny(changed))
            continue;
        RunVersion& version = runs.m_versions.find(run.m_members)->second;
        if (std::any_of(version.m_ids.begin(), version.m_ids.end(), isChanged)) {
            version.m_version = ++s_runVersions;
            KeyRuns(runs, index, index + 1);
        }
    }
}

namespace {

const GR_Layer* LayerOfLeaf(const UT_Node* leaf)
{
    const auto* node = dynamic_cast<const GR_LayerNode*>(leaf);
    return node ? node->GetLayer() : nullptr;
}

const UT_Node* FirstLeafUnder(const UT_Node* node)
{
    while (node->GetFirstChild())
        node = node->GetFirstChild();
    return node;
}

const UT_Node* LastLeafUnder(const UT_Node* node)
{
    while (node->GetFirstChild())
        node = node->GetFirstChild()->GetLastNext();
    return node;
}

// The nearest leaf before (after) the leaf that holds a layer; null at the end.
const UT_Node* LayerLeafBefore(const UT_Node* leaf)
{
    for (leaf = leaf->GetPreviousLeaf(); leaf && !LayerOfLeaf(leaf);)
        leaf = leaf->GetPreviousLeaf();
    return leaf;
}

const UT_Node* LayerLeafAfter(const UT_Node* leaf)
{
    for (leaf = leaf->GetNextLeaf(); leaf && !LayerOfLeaf(leaf);)
        leaf = leaf->GetNextLeaf();
    return leaf;
}

} // namespace

// The last walk's layers in walk order, as its runs held them, and where each run began among them.
struct GR_LayerRenderer::LastWalkOrder
{
    const std::vector<LayerRun>& m_runs;
    std::vector<std::size_t> m_starts;

    explicit LastWalkOrder(const LayerRuns& runs) : m_runs(runs.m_runs), m_starts(runs.m_runs.size() + 1, 0)
    {
        for (std::size_t index = 0; index < m_runs.size(); ++index)
            m_starts[index + 1] = m_starts[index] + m_runs[index].m_layers.size();
    }
    std::size_t Total() const { return m_starts.back(); }
    const GR_Layer* LayerAt(std::size_t at) const
    {
        const std::size_t index = std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin() - 1;
        return m_runs[index].m_layers[at - m_starts[index]];
    }
    // Where the layer stood in a run of the last walk: a layer that stayed stood there once.
    std::optional<std::size_t> PlaceIn(std::size_t index, const GR_Layer* layer) const
    {
        const std::vector<const GR_Layer*>& layers = m_runs[index].m_layers;
        const auto found = std::find(layers.begin(), layers.end(), layer);
        if (found == layers.end())
            return std::nullopt;
        return m_starts[index] + static_cast<std::size_t>(found - layers.begin());
    }
    std::size_t RunHolding(std::size_t at) const
    {
        return std::upper_bound(m_starts.begin(), m_starts.end() - 1, at) - m_starts.begin() - 1;
    }
    // The run of the last walk that began at the place; none past the last run's beginning.
    std::optional<std::size_t> RunBeginningAt(std::size_t at) const
    {
        const auto begins = std::lower_bound(m_starts.begin(), m_starts.end() - 1, at);
        if (begins == m_starts.end() - 1 || *begins != at)
            return std::nullopt;
        return static_cast<std::size_t>(begins - m_starts.begin());
    }
};

// What is walked again, in places of the last walk's order: from the beginning of run `m_startRun` the last walk's
// layers up to `m_prefix`, the leaves from `m_fromLeaf` up to `m_suffixStart`, then the last walk's layers from
// `m_suffix` on up to the beginning of run `m_endRun`.
struct GR_LayerRenderer::RewalkSpan
{
    const UT_Node* m_fromLeaf = nullptr;
    const UT_Node* m_suffixStart = nullptr;
    std::size_t m_prefix = 0;
    std::size_t m_startRun = 0;
    std::size_t m_suffix = 0;
    std::size_t m_endRun = 0;
};

// The leaves before the first changed place and after the last stand as the last walk met them, and so do the runs
// that end before the first: a run ends by its own layers' marks and length. From the run the first place lies in, the
// layers are walked again through the last place and on, as the last walk held them, until a run ends where one of
// the last walk ended: from there on every run is the last walk's again.
bool GR_LayerRenderer::RewalkChangedRuns(LayerRuns& runs, const GR_VectorDrawingObj& drawing,
                                         const std::vector<VS_CanvasObjId>& changed)
{
    const UT_Node* root = drawing.GetRootnode();
    if (!root || !root->GetFirstChild() || root->GetPrevious() || root->GetNext() || runs.m_runs.empty())
        return false;
    const UT_Node* first = root->FindFirstChangedSince(runs.m_walkedLinks);
    if (!first) {
        RenewChangedRuns(runs, 0, runs.m_runs.size(), changed);
        return true;
    }
    RewalkSpan span;
    span.m_fromLeaf = FirstLeafUnder(first);
    span.m_suffixStart = LayerLeafAfter(LastLeafUnder(root->FindLastChangedSince(runs.m_walkedLinks)));
    const LastWalkOrder order(runs);
    if (!PlaceUnchangedLayers(order, LayerLeafBefore(span.m_fromLeaf), span))
        return false;
    std::vector<LayerRun> walked = WalkSpanAgain(order, span);
    const std::vector<uint64_t> leaving = SortedMembers(runs, span.m_startRun, span.m_endRun);
    if (!MayTakeVersionsAsFullWalk(runs, leaving, walked))
        return false;
    SpliceWalkedRuns(runs, span, leaving, walked, changed);
    return true;
}

bool GR_LayerRenderer::PlaceUnchangedLayers(const LastWalkOrder& order, const UT_Node* prefixEnd, RewalkSpan& span)
{
    span.m_prefix = 0;
    if (prefixEnd) {
        // Looked for from both ends at once: an edit near either end finds it soon.
        const GR_Layer* layer = LayerOfLeaf(prefixEnd);
        std::optional<std::size_t> place;
        for (std::size_t low = 0, high = order.m_runs.size(); !place && low < high; ++low) {
            place = order.PlaceIn(low, layer);
            if (!place && low < --high)
                place = order.PlaceIn(high, layer);
        }
        if (!place)
            return false;
        span.m_prefix = *place + 1;
    }
    // The runs from the one holding the first changed place: what a walk from its beginning finds.
    span.m_startRun = order.RunHolding(span.m_prefix);
    span.m_suffix = order.Total();
    if (span.m_suffixStart) {
        // Looked for on from the prefix: no further than the changed places reach.
        const GR_Layer* layer = LayerOfLeaf(span.m_suffixStart);
        std::optional<std::size_t> place;
        for (std::size_t index = span.m_startRun; !place && index < order.m_runs.size(); ++index)
            place = order.PlaceIn(index, layer);
        if (!place || *place < span.m_prefix)
            return false;
        span.m_suffix = *place;
    }
    return true;
}

std::vector<GR_LayerRenderer::LayerRun> GR_LayerRenderer::WalkSpanAgain(const LastWalkOrder& order, RewalkSpan& span)
{
    std::vector<LayerRun> walked;
    LayerRun run;
    const auto feed = [&](const GR_Layer* layer) {
        if (run.Adds(layer)) {
            walked.push_back(std::move(run));
            run = LayerRun();
        }
    };
    for (std::size_t at = order.m_starts[span.m_startRun]; at < span.m_prefix; ++at)
        feed(order.LayerAt(at));
    for (const UT_Node* leaf = span.m_fromLeaf; leaf && leaf != span.m_suffixStart; leaf = leaf->GetNextLeaf()) {
        if (const GR_Layer* layer = LayerOfLeaf(leaf))
            feed(layer);
    }
    span.m_endRun = order.m_runs.size();
    for (std::size_t at = span.m_suffix; at <= order.Total(); ++at) {
        if (const auto begins = order.RunBeginningAt(at); run.m_layers.empty() && begins) {
            span.m_endRun = *begins;
            break;
        }
        if (at == order.Total())
            break;
        feed(order.LayerAt(at));
    }
    if (span.m_endRun == order.m_runs.size() && !run.m_layers.empty())
        walked.push_back(std::move(run));
    return walked;
}

std::vector<uint64_t> GR_LayerRenderer::SortedMembers(const LayerRuns& runs, std::size_t from, std::size_t to)
{
    std::vector<uint64_t> members;
    for (std::size_t index = from; index < to; ++index)
        members.push_back(runs.m_runs[index].m_members);
    std::sort(members.begin(), members.end());
    return members;
}

// A run whose marks another run has too shares its version in a full walk's way alone.
bool GR_LayerRenderer::MayTakeVersionsAsFullWalk(const LayerRuns& runs, const std::vector<uint64_t>& leaving,
                                                 const std::vector<LayerRun>& walked)
{
    std::vector<uint64_t> coming;
    for (const LayerRun& each : walked) {
        if (runs.m_versions.contains(each.m_members) &&
            !std::binary_search(leaving.begin(), leaving.end(), each.m_members))
            return false;
        coming.push_back(each.m_members);
    }
    std::sort(coming.begin(), coming.end());
    return std::adjacent_find(coming.begin(), coming.end()) == coming.end();
}

// New versions are given in walk order, as a full walk gives them: the runs before the span first, then the walked
// runs, then the runs after.
void GR_LayerRenderer::SpliceWalkedRuns(LayerRuns& runs, const RewalkSpan& span, const std::vector<uint64_t>& leaving,
                                        std::vector<LayerRun>& walked, const std::vector<VS_CanvasObjId>& changed)
{
    std::unordered_map<uint64_t, RunVersion> before;
    for (const uint64_t members : leaving)
        before.insert(runs.m_versions.extract(members));
    RenewChangedRuns(runs, 0, span.m_startRun, changed);
    for (LayerRun& each : walked)
        TakeVersion(runs, before, each, changed);
    const std::size_t walkedEnd = span.m_startRun + walked.size();
    runs.m_runs.erase(runs.m_runs.begin() + static_cast<std::ptrdiff_t>(span.m_startRun),
                      runs.m_runs.begin() + static_cast<std::ptrdiff_t>(span.m_endRun));
    runs.m_runs.insert(runs.m_runs.begin() + static_cast<std::ptrdiff_t>(span.m_startRun),
                       std::make_move_iterator(walked.begin()), std::make_move_iterator(walked.end()));
    KeyRuns(runs, span.m_startRun, walkedEnd);
    RenewChangedRuns(runs, walkedEnd, runs.m_runs.size(), changed);
}

// A run whose layers were a run of `before` takes its version over while none of its layers changed: the entry itself
// moves, so that a walk of thousands of runs that stay allocates and frees none. Any other run takes a new version.
bool GR_LayerRenderer::TakeVersion(LayerRuns& runs, std::unordered_map<uint64_t, RunVersion>& before, LayerRun& run,
                                   const std::vector<VS_CanvasObjId>& changed)
{
    const auto isChanged = [&](VS_CanvasObjId id) { return std::binary_search(changed.begin(), changed.end(), id); };
    const auto kept = before.find(run.m_members);
    if (kept != before.end() && std::none_of(kept->second.m_ids.begin(), kept->second.m_ids.end(), isChanged)) {
        const auto moved = runs.m_versions.insert(before.extract(kept));
        run.NoteIds(moved.position->second.m_ids);
        return moved.inserted;
    }
    const bool alone = !runs.m_versions.contains(run.m_members);
    RunVersion& version = runs.m_versions[run.m_members];
    version.m_version = ++s_runVersions;
    version.m_ids.reserve(run.m_layers.size());
    for (const GR_Layer* layer : run.m_layers)
        version.m_ids.push_back(layer->GetCanvasObjId());
    run.NoteIds(version.m_ids);
    return alone;
}

void GR_LayerRenderer::WalkAllRuns(LayerRuns& runs, const GR_VectorDrawingObj& drawing,
                                   const std::vector<VS_CanvasObjId>& changed, bool logged)
{
    runs.m_walkRepeats = true;
    std::unordered_map<uint64_t, RunVersion> before;
    if (logged)
        before.swap(runs.m_versions);
    runs.m_versions.clear();
    runs.m_versions.reserve(before.size());
    // The last walk's lists of layers hold the room this walk's runs take: a frame allocates no list anew.
    std::vector<LayerRun> spare;
    spare.swap(runs.m_runs);
    runs.m_runs.reserve(spare.size());
    std::size_t reused = 0;
    const auto nextRun = [&] {
        LayerRun next;
        if (reused < spare.size()) {
            next.m_layers = std::move(spare[reused++].m_layers);
            next.m_layers.clear();
        } else {
            next.m_layers.reserve(kMaxRunLength);
        }
        return next;
    };
    LayerRun run = nextRun();
    const auto close = [&] {
        if (run.m_layers.empty())
            return;
        if (!TakeVersion(runs, before, run, changed))
            runs.m_walkRepeats = false;
        runs.m_runs.push_back(std::move(run));
        run = nextRun();
    };
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer && run.Adds(layer))
            close();
    }
    close();
    KeyRuns(runs, 0, runs.m_runs.size());
}

void GR_LayerRenderer::LeaveOutOwnChanges(LayerRuns& runs, uint64_t from, std::vector<VS_CanvasObjId>& changed)
{
    std::size_t kept = 0;
    auto own = runs.m_ownChanges.begin();
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const uint64_t position = from + i;
        while (own != runs.m_ownChanges.end() && *own < position)
            ++own;
        if (own == runs.m_ownChanges.end() || *own != position)
            changed[kept++] = changed[i];
    }
    changed.resize(kept);
    runs.m_ownChanges.clear();
}

// The layer as it is now, drawn at that scale through that transform: within one frame, the same tag plays the same
// recording the same way.
uint64_t GR_LayerRenderer::RecordingTag(const GR_Layer& layer, float scale, float tolerance,
                                        const GR_GraphicOpsColorTransform* transform)
{
    uint64_t tag = UT_MixInto(reinterpret_cast<std::uintptr_t>(&layer), layer.GetSerial());
    tag = UT_MixInto(tag, reinterpret_cast<std::uintptr_t>(transform));
    tag = UT_MixInto(tag, std::bit_cast<uint32_t>(scale) | uint64_t{std::bit_cast<uint32_t>(tolerance)} << 32);
    return tag == 0 ? 1 : tag;
}

VS_CanvasObj* GR_LayerRenderer::BuildCanvasObj(CGraphicOps& ops, const GR_Layer* layer, bool fills, bool strokes,
                                               double threshold)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!builder || !layer)
        return nullptr;
    GR_ColorTransformAutoSetter identity(ops, &GR_GraphicNormalColorTransform::GetIdentity());
    const GR_PickingModeScope normal(ops, CGraphicOps::NoPicking);
    if (fills && strokes && builder->SupportHighLevelContour() && layer->GetStrokeCount() >= kKeptLayerStrokes)
        return BuildKeptLayer(ops, layer, threshold);
    ForgetKeptLayer(layer);
    builder->Begin(false);
    const RecordingKey key{layer->GetSerial(), fills, strokes};
    if (m_lastRecording.m_key == key)
        builder->ExpectRecording(m_lastRecording.m_sizes);
    Init(ops);
    m_prefetchAhead = PrefetchPays(*layer);
    m_strokeRuns.Reserve(static_cast<std::size_t>(layer->GetStrokeCount()));
    uint32_t counter = 0;
    ContourCol contours;
    GetSortedDrawableContours(layer, contours, counter);
    if (fills)
        RecordFills(ops, contours, threshold);
    if (strokes) {
        m_strokeBox = GR_Box2d();
        StrokeGroups groups;
        FillAndSortStrokeCol(groups, layer);
        RecordStrokes(ops, groups, counter);
    }
    VS_CanvasObj* object = builder->End();
    if (object)
        m_lastRecording = LastRecording{key, VS_CanvasObjBuilder::SizesOf(*object)};
    return object;
}

void GR_LayerRenderer::KeyFills(CGraphicOps& ops, const ContourCol& contours, RecordedLayer& recorded) const
{
    recorded.m_fills.reserve(contours.size());
    // The contours come sorted by colour: the palette is asked once per run of one colour.
    FillKey key;
    bool asked = false;
    for (const ContourElem& elem : contours) {
        const GR_Contour* contour = elem.m_contour;
        for (const GR_Component* child : contour->GetChildren()) {
            const GR_Contour* outline = child->GetOutlineContour();
            recorded.m_holes.push_back(outline ? outline->GetSerial() : 0);
        }
        const GR_Color* inside = InsideColorOf(contour);
        if (!asked || key.m_colorId != inside->GetColorID().Value()) {
            const CM_BaseColorObj* color = ops.GetColor(inside->GetColorID());
            key.m_colorId = inside->GetColorID().Value();
            key.m_fill = FillColorOf(color);
            key.m_shader = ShaderIdOf(color);
            asked = true;
        }
        key.m_contour = contour->GetSerial();
        key.m_number = elem.m_number;
        key.m_placement = GR_FillPlacement(*inside, contour->GetBox());
        key.m_holeEnd = recorded.m_holes.size();
        recorded.m_fills.push_back(key);
    }
}

void GR_LayerRenderer::KeyGroups(CGraphicOps& ops, const StrokeGroups& groups, RecordedLayer& recorded) const
{
    recorded.m_keys.reserve(groups.size());
    for (const std::vector<GR_VectorStroke*>& group : groups) {
        for (const GR_VectorStroke* stroke : group)
            recorded.m_serials.push_back(stroke->GetSerial());
        GroupKey key;
        key.m_serialEnd = recorded.m_serials.size();
        const GR_LineStyle& style = group.front()->GetLineStyle();
        GetStrokeRenderingParameter(ops, style, key.m_color, key.m_zeroWidth, key.m_width);
        key.m_keptLine = style.GetLineType() == GR_LineStyle::KeptLine;
        recorded.m_keys.push_back(key);
    }
}

// A large layer: its record is the filled contours sorted by colour, then the stroke groups, each numbered by its
// place. An edit mostly leaves the fills as they were (a line cut or drawn in the open, a stroke of a region that
// keeps its colour) and replaces groups at the end of the list (a stroke drawn last, cut, or taken away by undo), so
// the fills and groups up to the first that differs from the last recording of the layer are taken from that
// recording as they are, and only the rest is recorded: the same bytes as a whole recording, without walking ten
// thousand contours and strokes again.
VS_CanvasObj* GR_LayerRenderer::BuildKeptLayer(CGraphicOps& ops, const GR_Layer* layer, double threshold)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    Init(ops);
    m_prefetchAhead = PrefetchPays(*layer);
    m_strokeRuns.Reserve(static_cast<std::size_t>(layer->GetStrokeCount()));
    uint32_t counter = 0;
    ContourCol contours;
    GetSortedDrawableContours(layer, contours, counter);
    StrokeGroups groups;
    FillAndSortStrokeCol(groups, layer);
    auto recorded = std::make_unique<RecordedLayer>();
    recorded->m_layer = layer;
    recorded->m_layerSerial = layer->GetSerial();
    recorded->m_builder = builder;
    recorded->m_alphaFirst = builder->IsAlphaFirst();
    recorded->m_scale = m_scale;
    recorded->m_deviceScale = ops.ModelToDevice(1.0);
    recorded->m_threshold = threshold;
    KeyFills(ops, contours, *recorded);
    KeyGroups(ops, groups, *recorded);
    std::size_t first = 0;
    const RecordedLayer* before = FindKeptLayer(layer);
    if (before && before->IsOfSameRecording(*recorded))
        first = recorded->CommonElements(*before);
    if (first > 0 &&
        builder->BeginFrom(false, before->m_commands, before->m_vertices, before->m_colors, before->m_marks[first])) {
        recorded->m_marks.assign(before->m_marks.begin(), before->m_marks.begin() + static_cast<std::ptrdiff_t>(first));
    } else {
        first = 0;
        builder->Begin(false);
        if (before && before->m_layer == layer)
            builder->ExpectRecording(
                {before->m_commands.size(), before->m_vertices.size(), before->m_colors.size(), 0});
        builder->SetBlendMode(VS_CanvasObjBuilder::BlendOver);
    }
    RecordContourPaths(ops, contours, threshold, std::min(first, contours.size()), &recorded->m_marks);
    const std::size_t firstGroup = first - std::min(first, contours.size());
    counter = static_cast<uint32_t>(contours.size() + firstGroup);
    m_strokeBox = GR_Box2d();
    RecordStrokePaths(ops, groups, counter, firstGroup, &recorded->m_marks);
    recorded->m_marks.push_back(builder->GetMark());
    VS_CanvasObj* object = builder->End();
    const std::unique_ptr<RecordedLayer> previous = TakeKeptLayerOrOldest(layer);
    if (object && object->GetIndices().empty()) {
        // What lies before the first element recorded again is in the previous copy already: only the rest is
        // copied, into the room that copy has.
        const VS_CanvasObjBuilder::Mark from = first > 0 ? recorded->m_marks[first] : VS_CanvasObjBuilder::Mark();
        if (previous) {
            recorded->m_commands.swap(previous->m_commands);
            recorded->m_vertices.swap(previous->m_vertices);
            recorded->m_colors.swap(previous->m_colors);
        }
        LayerRendererKeepFrom(recorded->m_commands, object->GetCommands(), from.m_commands);
        LayerRendererKeepFrom(recorded->m_vertices, object->GetVertices(), from.m_vertices);
        LayerRendererKeepFrom(recorded->m_colors, object->GetColors(), from.m_colors);
        m_keptLayers.push_back(std::move(recorded));
    }
    return object;
}

const GR_LayerRenderer::RecordedLayer* GR_LayerRenderer::FindKeptLayer(const GR_Layer* layer) const
{
    const auto place = std::find_if(m_keptLayers.begin(), m_keptLayers.end(), IsKeptFor(layer));
    return place == m_keptLayers.end() ? nullptr : place->get();
}

std::unique_ptr<GR_LayerRenderer::RecordedLayer> GR_LayerRenderer::TakeKeptLayerOrOldest(const GR_Layer* layer)
{
    auto place = std::find_if(m_keptLayers.begin(), m_keptLayers.end(), IsKeptFor(layer));
    if (place == m_keptLayers.end()) {
        if (m_keptLayers.size() < kKeptLayers)
            return nullptr;
        place = m_keptLayers.begin();
    }
    std::unique_ptr<RecordedLayer> taken = std::move(*place);
    m_keptLayers.erase(place);
    return taken;
}

void GR_LayerRenderer::ForgetKeptLayer(const GR_Layer* layer)
{
    std::erase_if(m_keptLayers, IsKeptFor(layer));
}

void GR_LayerRenderer::RecordFills(CGraphicOps& ops, const ContourCol& contours, double threshold)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    builder->SetBlendMode(VS_CanvasObjBuilder::BlendOver);
    if (builder->SupportHighLevelContour()) {
        RecordContourPaths(ops, contours, threshold);
        return;
    }
    builder->BeginGroupOfIndexedPrimitives();
    for (std::size_t i = 0; i < contours.size(); ++i) {
        PrefetchFillsAhead(contours, i);
        DrawContour(ops, contours[i].m_contour, contours[i].m_number, threshold);
    }
    builder->AddVertices(m_points.data(), static_cast<int>(m_points.size()));
    builder->EndGroupOfIndexedPrimitives();
}

void GR_LayerRenderer::RecordContourPaths(CGraphicOps& ops, const ContourCol& contours, double threshold,
                                          std::size_t first, std::vector<VS_CanvasObjBuilder::Mark>* marks)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    for (std::size_t i = first; i < contours.size(); ++i) {
        PrefetchFillsAhead(contours, i);
        if (marks)
            marks->push_back(builder->GetMark());
        DrawHighLevelContour(ops, contours[i].m_contour, contours[i].m_number, threshold);
    }
}

void GR_LayerRenderer::RecordStrokes(CGraphicOps& ops, const StrokeGroups& groups, uint32_t& counter)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (builder->SupportHighLevelContour()) {
        RecordStrokePaths(ops, groups, counter);
        return;
    }
    bool maskOpen = false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        PrefetchGroupsAhead(groups, g);
        const std::vector<GR_VectorStroke*>& group = groups[g];
        ++counter;
        for (std::size_t s = 0; s < group.size(); ++s) {
            PrefetchGroupMember(group, s);
            GR_VectorStroke* stroke = group[s];
            const GR_LineStyle& style = stroke->GetLineStyle();
            VS_RGBA color;
            bool zeroWidth = false;
            float width = 0.0f;
            const bool visible = GetStrokeRenderingParameter(ops, style, color, zeroWidth, width);
            if (visible) {
                if (!maskOpen && style.GetLineType() == GR_LineStyle::ThickLine) {
                    builder->BeginClippingMask(false);
                    maskOpen = true;
                }
                DrawStroke(ops, GetDiscretizedStrokeInfo(stroke), color, zeroWidth, width, counter, kSeenStrokeFlags);
            } else if (style.GetLineType() == GR_LineStyle::KeptLine) {
                DrawStroke(ops, GetDiscretizedStrokeInfo(stroke), color, zeroWidth, width, counter,
                           kPickOnlyStrokeFlags);
            }
        }
    }
    if (maskOpen) {
        builder->EndClippingMask();
        const GR_Box2d& box = m_strokeBox;
        builder->ClearClippingMask(At0(box.GetMin()), At0(box.GetMax()));
    }
}

void GR_LayerRenderer::GetSortedDrawableContours(const GR_Layer* layer, ContourCol& col, uint32_t& counter) const
{
    // A contour is filled with the colour of a side of its first stroke: with none anywhere, the layer has nothing
    // to fill and its topology need not be built for the drawing.
    if (!layer->HasSideColor())
        return;
    layer->UpdateTopology();
    const std::vector<GR_Contour*>& contours = layer->GetContours();
    // Each contour's colour id is looked up once, not at every comparison of the sort: a lookup reaches through the
    // contour's first stroke into its colour, far apart in memory in a large layer.
    std::vector<std::pair<int64_t, ContourElem>> keyed;
    keyed.reserve(contours.size());
    const bool prefetch = PrefetchPays(*layer);
    const auto contourAt = [&contours](std::size_t i) { return contours[i]; };
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (prefetch)
            PrefetchContoursAhead<false>(i, contours.size(), contourAt);
        const GR_Contour* contour = contours[i];
        if (contour->IsOutlineContour())
            continue;
        if (const GR_Color* color = InsideColorOf(contour))
            keyed.emplace_back(color->GetColorID().Value(), ContourElem{contour, ++counter});
    }
    // Stable: contours of one colour keep their layer order, so every build records the same stream.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    col.reserve(col.size() + keyed.size());
    for (const auto& [id, elem] : keyed)
        col.push_back(elem);
}

void GR_LayerRenderer::FillAndSortStrokeCol(StrokeGroups& groups, const GR_Layer* layer)
{
    groups.clear();
    StrokeGrouper grouper(*layer);
    const std::vector<GR_VectorStroke*>& listed = grouper.Listed();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        grouper.PrefetchListed(i);
        if (!grouper.IsGrouped(listed[i]))
            groups.push_back(grouper.GroupFrom(listed[i]));
    }
}

GR_LayerRenderer::DiscretizedVectorStrokeInfo GR_LayerRenderer::GetDiscretizedStrokeInfo(GR_VectorStroke* stroke)
{
    // One lookup whether the stroke was flattened before or not.
    const auto [entry, added] = m_strokeRuns.TryEmplace(stroke);
    if (!added)
        return *entry;
    const auto start = static_cast<int32_t>(m_points.size());
    DiscretizeBezierPath(m_scale, m_points, stroke->GetPath());
    *entry = DiscretizedVectorStrokeInfo{start, static_cast<int32_t>(m_points.size()) - start};
    if (m_flattened && m_keepsFlattenings)
        m_flattened->Keep(stroke->GetPath(), m_scale, m_points.data() + start,
                          static_cast<std::size_t>(entry->m_count));
    return *entry;
}

void GR_LayerRenderer::PrefetchGroupMember(const std::vector<GR_VectorStroke*>& group, std::size_t index) const
{
    if (m_prefetchAhead && index + kPrefetchStep < group.size())
        PrefetchStroke(group[index + kPrefetchStep]);
}

void GR_LayerRenderer::PrefetchStroke(const GR_VectorStroke* stroke) const
{
    GR_PrefetchObject<sizeof *stroke>(stroke);
    m_strokeRuns.Prefetch(stroke);
}

void GR_LayerRenderer::PrefetchGroupsAhead(const StrokeGroups& groups, std::size_t index) const
{
    if (!m_prefetchAhead)
        return;
    if (index + 3 * kPrefetchStep < groups.size())
        GR_PrefetchObject<sizeof(GR_VectorStroke*)>(groups[index + 3 * kPrefetchStep].data());
    if (index + 2 * kPrefetchStep < groups.size() && !groups[index + 2 * kPrefetchStep].empty())
        PrefetchStroke(groups[index + 2 * kPrefetchStep].front());
    if (index + kPrefetchStep < groups.size() && !groups[index + kPrefetchStep].empty()) {
        // A stroke that bounds a fill was flattened with the fills: its box and vertices are read from its run next.
        if (const DiscretizedVectorStrokeInfo* run = m_strokeRuns.Find(groups[index + kPrefetchStep].front()))
            GR_PrefetchLine(m_points.data() + run->m_first);
    }
}

void GR_LayerRenderer::PrefetchFillsAhead(const ContourCol& contours, std::size_t index) const
{
    if (!m_prefetchAhead)
        return;
    PrefetchContoursAhead<true>(index, contours.size(), [&contours](std::size_t i) { return contours[i].m_contour; });
    const std::size_t ahead = index + 2 * kPrefetchStep;
    if (ahead < contours.size())
        m_strokeRuns.Prefetch(contours[ahead].m_contour->GetStartAccess().GetStroke());
}

void GR_LayerRenderer::DiscretizeBezierPath(double scale, std::vector<GR_Point2d>& out, const GR_BezierPath2d& path)
{
    const GR_BezierPathDiscretizer discretizer(scale, nullptr);
    discretizer.Discretize(path, out);
}

bool GR_LayerRenderer::ContourIsInteresting(CGraphicOps& ops, const GR_Contour* contour, double threshold) const
{
    if (!contour)
        return false;
    const GR_Component* component = contour->GetComponent();
    if (!contour->IsOutlineContour() && (!component || !component->GetParentContour()))
        return true;
    const GR_Box2d& box = contour->GetBox();
    if (box.IsEmpty())
        return 0.0 > threshold;
    const double k = ops.ModelToDevice(1.0);
    const double area = (box.GetMax().x - box.GetMin().x) * (box.GetMax().y - box.GetMin().y) * k * k;
    return area > threshold;
}

void GR_LayerRenderer::FeedContourPointsToCollection(const GR_Contour* contour)
{
    GR_TriangulationPointCollection& collection = m_triangulator.PointCollection();
    bool open = false;
    auto runOf = [this](GR_VectorStroke* stroke) { return GetDiscretizedStrokeInfo(stroke); };
    const bool fed = GR_ForEachContourPoint(contour, runOf, [&](int index) {
        if (!open) {
            collection.BeginPath();
            open = true;
        }
        const GR_Point2d& p = m_points[static_cast<size_t>(index)];
        GR_TriangulationPoint point(p.x, p.y);
        const int before = collection.Size();
        collection.AddPoint(point);
        if (collection.Size() > before)
            m_indexMap.push_back(index);
    });
    if (fed && open)
        collection.EndPath();
}

bool GR_LayerRenderer::FeedContourAndHoles(CGraphicOps& ops, const GR_Contour* contour, double threshold,
                                           GR_TriangulationPointCollection::Order order)
{
    GR_TriangulationPointCollection& collection = m_triangulator.PointCollection();
    collection.Clear(order);
    FeedContourPointsToCollection(contour);
    if (collection.Size() <= 2)
        return false;
    for (const GR_Component* child : contour->GetChildren()) {
        if (child->GetOutlineContour() && ContourIsInteresting(ops, child->GetOutlineContour(), threshold))
            FeedContourPointsToCollection(child->GetOutlineContour());
    }
    return true;
}

void GR_LayerRenderer::DrawContour(CGraphicOps& ops, const GR_Contour* contour, uint32_t value, double threshold)
{
    if (!ContourIsInteresting(ops, contour, threshold))
        return;
    m_indexMap.clear();
    if (!FeedContourAndHoles(ops, contour, threshold, GR_TriangulationPointCollection::Order::Ascending))
        return;
    GR_TriangulationPointCollection& collection = m_triangulator.PointCollection();
    const int fed = collection.Size();
    m_triangulator.Triangulate();
    for (int i = fed; i < collection.Size(); ++i) {
        m_indexMap.push_back(static_cast<int32_t>(m_points.size()));
        m_points.emplace_back(collection[i].m_x, collection[i].m_y);
    }
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const GR_Box2d& box = contour->GetBox();
    if (!builder->BeginFlatObject(At0(box.GetMin()), At0(box.GetMax()), value, ContourFlags(contour)))
        return;
    const VS_RGBA fill = BeginContourColorRef(ops, contour);
    builder->BeginIndexedTriangleSet();
    builder->ReserveVerticeSpace(collection.Size());
    builder->AddColor(fill);
    for (const GR_QDTriangulation::Triangle& triangle : m_triangulator.Triangles()) {
        for (int index : triangle.m_index)
            builder->AddIndex(m_indexMap[static_cast<size_t>(index)]);
    }
    builder->EndObject();
    builder->EndColorRef();
    builder->EndFlatObject();
}

void GR_LayerRenderer::DrawHighLevelContour(CGraphicOps& ops, const GR_Contour* contour, uint32_t value,
                                            double threshold)
{
    if (!ContourIsInteresting(ops, contour, threshold))
        return;
    m_indexMap.clear();
    // The painter fills the rings as they are: nothing is triangulated.
    if (!FeedContourAndHoles(ops, contour, threshold, GR_TriangulationPointCollection::Order::PathsOnly))
        return;
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const GR_Box2d& box = contour->GetBox();
    if (!builder->BeginFlatObject(At0(box.GetMin()), At0(box.GetMax()), value, ContourFlags(contour)))
        return;
    const VS_RGBA fill = BeginContourColorRef(ops, contour);
    const GR_TriangulationPointCollection& collection = m_triangulator.PointCollection();
    builder->BeginPath();
    // Every closed ring of the collection (the contour, then each hole) is one sub-path.
    for (int i = 0; i < collection.Size(); ++i) {
        builder->AddVertice(VS_Vector(static_cast<float>(collection[i].m_x), static_cast<float>(collection[i].m_y), 0));
        if (collection[i].m_nextOnPath < i && i + 1 < collection.Size()) {
            builder->EndObject();
            builder->BeginSubPath();
        }
    }
    builder->EndObject();
    builder->SetFillColor(fill);
    builder->FillPath();
    builder->EndColorRef();
    builder->EndFlatObject();
}

VS_RGBA GR_LayerRenderer::BeginContourColorRef(CGraphicOps& ops, const GR_Contour* contour)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const GR_Color* insideColor = InsideColorOf(contour);
    const CM_BaseColorObj* color = ops.GetColor(insideColor->GetColorID());
    GR_Box2d box = contour->GetBox();
    const GR_Matrix2x3 m = GR_FillPlacement(*insideColor, box);
    if (!box.IsEmpty())
        box.Inflate(0.1);
    GR_Matrix2x3 inverse;
    GR_Box2d shaderBox;
    if (!box.IsEmpty() && inverse.MatrixInverse(m)) {
        for (const GR_Point2d& corner : {box.GetMin(), box.GetMax(), GR_Point2d(box.GetMin().x, box.GetMax().y),
                                         GR_Point2d(box.GetMax().x, box.GetMin().y)})
            shaderBox.AddClosed(inverse.Transform(corner));
    }
    const VS_RGBA fill = FillColorOf(color);
    builder->AddColor(fill);
    const VS_Vector shaderMin = shaderBox.IsEmpty() ? VS_Vector() : At0(shaderBox.GetMin());
    const VS_Vector shaderMax = shaderBox.IsEmpty() ? VS_Vector() : At0(shaderBox.GetMax());
    builder->BeginColorRef(shaderMin, shaderMax, ShaderIdOf(color), fill, ToCanvasMatrix(m));
    return fill;
}

void GR_LayerRenderer::RecordStrokePaths(CGraphicOps& ops, const StrokeGroups& groups, uint32_t& counter,
                                         std::size_t first, std::vector<VS_CanvasObjBuilder::Mark>* marks)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const float scale = GetDiscretizationScale(ops);
    for (std::size_t g = first; g < groups.size(); ++g) {
        PrefetchGroupsAhead(groups, g);
        const std::vector<GR_VectorStroke*>& group = groups[g];
        if (marks)
            marks->push_back(builder->GetMark());
        VS_RGBA color;
        bool zeroWidth = false;
        float width = 0.0f;
        const GR_LineStyle& style = group.front()->GetLineStyle();
        GetStrokeRenderingParameter(ops, style, color, zeroWidth, width);
        const unsigned char flags =
            style.GetLineType() == GR_LineStyle::KeptLine ? kPickOnlyStrokeFlags : kSeenStrokeFlags;
        float lineWidth = 1.0f;
        if (zeroWidth)
            width = 1.0f;
        else
            lineWidth = std::fabs(2.0f * scale * width);
        GR_Box2d box;
        std::vector<DiscretizedVectorStrokeInfo>& runs = m_groupRuns;
        runs.clear();
        for (std::size_t s = 0; s < group.size(); ++s) {
            PrefetchGroupMember(group, s);
            const DiscretizedVectorStrokeInfo run = GetDiscretizedStrokeInfo(group[s]);
            if (run.m_count <= 0)
                continue;
            for (int i = 0; i < run.m_count; ++i)
                box.AddClosed(m_points[static_cast<size_t>(run.m_first + i)]);
            if (!box.IsEmpty() && 2.0f * width > 0.0f)
                box.Inflate(2.0 * width);
            runs.push_back(run);
        }
        ++counter;
        builder->BeginFlatObject(box.IsEmpty() ? VS_Vector() : At0(box.GetMin()),
                                 box.IsEmpty() ? VS_Vector() : At0(box.GetMax()), counter, flags);
        builder->AddColor(color);
        builder->SetLineWidth(lineWidth);
        for (size_t r = 0; r < runs.size(); ++r) {
            if (r == 0)
                builder->BeginPath();
            else
                builder->BeginSubPath();
            for (int i = 0; i < runs[r].m_count; ++i)
                builder->AddVertice(At0(m_points[static_cast<size_t>(runs[r].m_first + i)]));
            builder->EndObject();
        }
        builder->SetStrokeColor(color);
        builder->StrokePath();
        builder->EndFlatObject();
        builder->SetLineWidth(1.0f);
    }
}

bool GR_LayerRenderer::GetStrokeRenderingParameter(CGraphicOps& ops, const GR_LineStyle& style, VS_RGBA& color,
                                                   bool& zeroWidth, float& width) const
{
    zeroWidth = false;
    width = static_cast<float>(ops.DeviceToModel(1.0));
    bool visible = false;
    if (style.GetLineType() == GR_LineStyle::HairLine) {
        zeroWidth = true;
        visible = true;
    } else if (style.GetLineType() == GR_LineStyle::ThickLine) {
        width = style.GetThickness();
        visible = true;
    }
    color = s_defaultStrokeColor;
    if (ops.GetPickingMode() == CGraphicOps::DrawingPicking) {
        color = ops.ApplyColor(0u);
        return visible;
    }
    if (!visible)
        return false;
    color = GR_StrokeDisplayColor(ops, style.GetColorID());
    return true;
}

void GR_LayerRenderer::DrawStroke(CGraphicOps& ops, const DiscretizedVectorStrokeInfo& run, VS_RGBA color,
                                  bool zeroWidth, float width, uint32_t value, unsigned flags)
{
    if (run.m_count <= 0)
        return;
    float deviceWidth = 1.0f;
    if (zeroWidth)
        width = 1.0f;
    else
        deviceWidth = std::fabs(2.0f * (GetDiscretizationScale(ops) * width));
    const GR_Point2d* points = m_points.data() + run.m_first;
    GR_Box2d box;
    for (int i = 0; i < run.m_count; ++i)
        box.AddClosed(points[i]);
    if (!box.IsEmpty() && 2.0f * width > 0.0f)
        box.Inflate(2.0 * width);
    m_strokeBox.Add(box);
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    builder->BeginFlatObject(At0(box.GetMin()), At0(box.GetMax()), value, static_cast<unsigned char>(flags));
    builder->AddColor(color);
    if (deviceWidth <= kPolylineWidthLimit) {
        builder->BeginPolyline();
        for (int i = 0; i < run.m_count; ++i)
            builder->AddVertice(At0(points[i]));
        builder->EndObject();
    } else {
        const int h = std::clamp(static_cast<int>(deviceWidth * 0.25f), 0, kCircleCount - 1);
        const std::vector<GR_Vector2d>& polygon = CirclePolygon(h);
        const int n = run.m_count;
        if (n >= 2)
            DrawStrokeSegment(builder, polygon, points[0], points[1], width, false);
        for (int k = 2; k <= n - 2; ++k)
            DrawInnerStrokeSegment(builder, polygon, points[k - 1], points[k], points[k + 1], width);
        if (n >= 3)
            DrawStrokeSegment(builder, polygon, points[n - 2], points[n - 1], width, true);
    }
    builder->EndFlatObject();
}

void GR_LayerRenderer::DrawStrokeSegment(VS_CanvasObjBuilder* builder, const std::vector<GR_Vector2d>& polygon,
                                         const GR_Point2d& a, const GR_Point2d& b, float width, bool continues) const
{
    const double w = width;
    builder->BeginTriangleFan();
    const size_t m = polygon.size();
    if (a == b) {
        for (const GR_Vector2d& c : polygon)
            builder->AddVertice(At0(b + c * w));
        builder->EndObject();
        return;
    }
    const GR_Vector2d u = Unit(b - a);
    const GR_Vector2d left(-u.y, u.x);
    const GR_Vector2d right(u.y, -u.x);
    size_t j = 0;
    auto emitWhile = [&](const GR_Point2d& centre, const GR_Vector2d& from, const GR_Vector2d& to, bool skip) {
        for (; j < m && InTurn(from, to, polygon[j]); ++j) {
            if (!skip)
                builder->AddVertice(At0(centre + polygon[j] * w));
        }
    };
    auto emitRest = [&](const GR_Point2d& centre) {
        for (; j < m; ++j)
            builder->AddVertice(At0(centre + polygon[j] * w));
    };
    auto side = [&](const GR_Point2d& from, const GR_Point2d& to, const GR_Vector2d& normal) {
        builder->AddVertice(At0(from + normal * w));
        builder->AddVertice(At0(to + normal * w));
    };
    if (!InTurn(right, left, polygon[0])) {
        emitWhile(a, left, right, false);
        side(a, b, right);
        emitWhile(b, right, left, false);
        side(b, a, left);
        emitRest(a);
    } else {
        emitWhile(b, right, left, false);
        side(b, a, left);
        emitWhile(a, left, right, continues);
        side(a, b, right);
        emitRest(b);
    }
    builder->EndObject();
}

void GR_LayerRenderer::DrawInnerStrokeSegment(VS_CanvasObjBuilder* builder, const std::vector<GR_Vector2d>& polygon,
                                              const GR_Point2d& p, const GR_Point2d& c, const GR_Point2d& n,
                                              float width) const
{
    if (p == c) {
        DrawStrokeSegment(builder, polygon, p, c, width, false);
        return;
    }
    const double w = width;
    const GR_Vector2d v = Unit(p - c);
    const GR_Vector2d normal(-v.y, v.x);
    const double x = Cross(p - c, n - c);
    if (x == 0.0) {
        if (Dot(p - c, n - c) < 0.0) {
            DrawStrokeSegment(builder, polygon, p, c, width, true);
        } else {
            builder->BeginTriangleFan();
            builder->ReserveVerticeSpace(4);
            builder->AddVertice(At0(c + normal * w));
            builder->AddVertice(At0(p + normal * w));
            builder->AddVertice(At0(p - normal * w));
            builder->AddVertice(At0(c - normal * w));
            builder->EndObject();
        }
        return;
    }
    const GR_Vector2d f = Unit(n - c);
    const GR_Vector2d mNormal(-f.y, f.x);
    builder->BeginTriangleFan();
    GR_Vector2d arcStart;
    GR_Vector2d arcEnd;
    if (x > 0.0) {
        for (const GR_Point2d& q : {c - normal * w, p - normal * w, p + normal * w, c + normal * w, c + mNormal * w})
            builder->AddVertice(At0(q));
        arcStart = mNormal;
        arcEnd = -normal;
    } else {
        for (const GR_Point2d& q : {c - mNormal * w, c - normal * w, p - normal * w, p + normal * w, c + normal * w})
            builder->AddVertice(At0(q));
        arcStart = normal;
        arcEnd = -mNormal;
    }
    const GR_Vector2d step = polygon.size() > 1 ? polygon[1] : GR_Vector2d(1.0, 0.0);
    GR_Vector2d t = Rotate(arcStart, step);
    for (size_t emitted = 0; emitted < polygon.size() && InTurn(arcStart, arcEnd, t); ++emitted) {
        builder->AddVertice(At0(c + t * w));
        t = Rotate(t, step);
    }
    builder->EndObject();
}

void GR_LayerRenderer::DrawBezierPath(CGraphicOps& ops, const GR_BezierPath2d& path, const GR_LineStyle& style,
                                      float factor)
{
    VS_RGBA color;
    bool zeroWidth = false;
    float width = 0.0f;
    GetStrokeRenderingParameter(ops, style, color, zeroWidth, width);
    color.a = 255;
    DrawBezierPath(ops, path, color, zeroWidth, width, factor);
}

void GR_LayerRenderer::DrawBezierPath(CGraphicOps& ops, const GR_BezierPath2d& path, VS_RGBA color, bool zeroWidth,
                                      float width, float factor)
{
    if (!ops.GetVisualBuilder())
        return;
    m_points.clear();
    m_strokeRuns.Clear();
    DiscretizeBezierPath(GetDiscretizationScale(ops) * factor, m_points, path);
    DrawStroke(ops, DiscretizedVectorStrokeInfo{0, static_cast<int32_t>(m_points.size())}, color, zeroWidth, width, 0,
               kDirectStrokeFlags);
}

void GR_LayerRenderer::PolylineOfPointArray(VS_CanvasObjBuilder* builder)
{
    builder->BeginPolyline();
    builder->ReserveVerticeSpace(static_cast<int>(m_points.size()));
    for (const GR_Point2d& p : m_points)
        builder->AddVertice(At0(p));
    builder->EndObject();
}

void GR_LayerRenderer::DrawSingleContourOutline(CGraphicOps& ops, const GR_Contour* contour, VS_RGBA color)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder || !contour)
        return;
    builder->SetLineWidth(1.0f);
    builder->AddColor(ops.ApplyColor(uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16));
    const double scale = GetDiscretizationScale(ops);
    contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        m_points.clear();
        DiscretizeBezierPath(scale, m_points, end.GetStroke()->GetPath());
        PolylineOfPointArray(builder);
    });
}

void GR_LayerRenderer::DrawContourOutline(CGraphicOps& ops, const GR_Contour* contour, VS_RGBA color)
{
    if (!contour)
        return;
    DrawSingleContourOutline(ops, contour, color);
    for (const GR_Component* child : contour->GetChildren())
        DrawSingleContourOutline(ops, child->GetOutlineContour(), color);
}

void GR_LayerRenderer::DrawVectorStrokeCenterLine(CGraphicOps& ops, const GR_VectorStroke* stroke, VS_RGBA color)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder || !stroke)
        return;
    builder->SetLineWidth(1.0f);
    builder->AddColor(color);
    m_points.clear();
    const double scale = GetDiscretizationScale(ops);
    if (!m_flattened || !m_flattened->AppendKept(stroke->GetPath(), scale, m_points))
        DiscretizeBezierPath(scale, m_points, stroke->GetPath());
    PolylineOfPointArray(builder);
}

void GR_LayerRenderer::DrawTextLayerOutline(CGraphicOps& ops, GR_TextLayerInterface* textLayer, VS_RGBA color)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder || !textLayer)
        return;
    const VS_Matrix model = ops.GetModelMatrix();
    ops.TransformModel(textLayer->getTransform());
    if (const GR_VectorDrawingObj* glyphs = textLayer->getDrawing(&ops))
        glyphs->DrawOutline(ops, color);
    ops.SetModelMatrix(model);
    GR_Point2d corners[4];
    textLayer->getTransfoBox(corners);
    builder->SetLineWidth(1.0f);
    builder->AddColor(color);
    m_points.assign(corners, corners + 4);
    m_points.push_back(corners[0]);
    PolylineOfPointArray(builder);
}

template <class OnContour, class OnStroke>
void GR_LayerRenderer::WalkNumbered(const GR_Layer* layer, OnContour&& onContour, OnStroke&& onStroke) const
{
    uint32_t counter = 0;
    ContourCol contours;
    GetSortedDrawableContours(layer, contours, counter);
    for (const ContourElem& elem : contours)
        onContour(elem);
    StrokeGroups groups;
    FillAndSortStrokeCol(groups, layer);
    for (const std::vector<GR_VectorStroke*>& group : groups) {
        ++counter;
        for (GR_VectorStroke* stroke : group)
            onStroke(counter, stroke);
    }
}

void GR_LayerRenderer::UpdateColors(CGraphicOps& ops, const GR_Layer* layer, VS_Shader* shader)
{
    VS_CanvasObj* object = AsCanvasObj(shader);
    if (!object || !layer || !ops.GetVisualBuilder())
        return;
    VS_ArrayType<VS_ColorRef> refs;
    WalkNumbered(
        layer,
        [&](const ContourElem& elem) {
            const CM_BaseColorObj* color = ops.GetColor(InsideColorId(elem.m_contour));
            refs.push_back(VS_ColorRef{elem.m_number, FillColorOf(color), ShaderIdOf(color)});
        },
        [&](uint32_t number, GR_VectorStroke* stroke) {
            VS_RGBA color;
            bool zeroWidth = false;
            float width = 0.0f;
            GetStrokeRenderingParameter(ops, stroke->GetLineStyle(), color, zeroWidth, width);
            refs.push_back(VS_ColorRef{number, color, 0});
        });
    ops.GetVisualBuilder()->ChangeColors(object, refs);
    object->SetColorDirty(false);
}

void GR_LayerRenderer::ApplyDrawingPicking(CGraphicOps& ops, const GR_Layer* layer, VS_Shader* shader)
{
    VS_CanvasObj* object = AsCanvasObj(shader);
    GR_PickingColorTransform* picking = ops.GetPickingTransform();
    if (!object || !layer || !picking || !ops.GetVisualBuilder())
        return;
    GR_Layer* pickedLayer = const_cast<GR_Layer*>(layer);
    VS_ArrayType<VS_ColorRef> refs;
    auto pick = [&](uint32_t number, GR_PickableObj* handle) {
        const GR_PickingColorTransform::Context context = picking->BeginPickableObj(handle);
        refs.push_back(VS_ColorRef{number, ops.ApplyColor(0u), 0});
        picking->EndPickableObj(context);
    };
    WalkNumbered(
        layer,
        [&](const ContourElem& elem) {
            pick(elem.m_number, new GR_SolidContourData(const_cast<GR_Contour*>(elem.m_contour), pickedLayer));
        },
        [&](uint32_t number, GR_VectorStroke* stroke) { pick(number, new GR_StyledStrokeData(stroke, pickedLayer)); });
    ops.GetVisualBuilder()->ChangeColors(object, refs);
}

void GR_LayerRenderer::ApplySPPicking(CGraphicOps& ops, const GR_Layer* layer, VS_Shader* shader)
{
    VS_CanvasObj* object = AsCanvasObj(shader);
    if (!object || !layer || !ops.GetVisualBuilder())
        return;
    const VS_RGBA color = ops.ApplyColor(0u);
    VS_ArrayType<VS_ColorRef> refs;
    WalkNumbered(
        layer,
        [&](const ContourElem& elem) {
            refs.push_back(VS_ColorRef{elem.m_number, color, 0});
        },
        [&](uint32_t number, GR_VectorStroke*) {
            refs.push_back(VS_ColorRef{number, color, 0});
        });
    ops.GetVisualBuilder()->ChangeColors(object, refs);
}

void GR_LayerRenderer::InitColorRefDataForLayer(CGraphicOps& ops, GR_LayerRendererColorRefData& data,
                                                const GR_Layer* layer)
{
    if (!layer)
        return;
    auto append = [&data](uint32_t number, const CM_ColorId_t& id, VS_CanvasObjId shaderId) {
        data.m_numbers.push_back(number);
        data.m_colorIds.push_back(id);
        data.m_shaderIds.push_back(shaderId);
    };
    WalkNumbered(
        layer,
        [&](const ContourElem& elem) {
            const CM_ColorId_t id = InsideColorId(elem.m_contour);
            append(elem.m_number, id, ShaderIdOf(ops.GetColor(id)));
        },
        [&](uint32_t number, GR_VectorStroke* stroke) { append(number, stroke->GetLineStyle().GetColorID(), 0); });
}
