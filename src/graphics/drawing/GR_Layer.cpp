#include "graphics/drawing/GR_Layer.h"

#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_CreationSerial.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

GR_Layer::GR_Layer(GR_VectorDrawingObj* drawing, LayerType type)
    : m_serial(GR_CreationSerial::Next()), m_drawing(drawing), m_type(type)
{
}

namespace {

// The layer deletion watches of the thread, in the order they were made.
thread_local std::vector<GR_LayerDeletionWatch*> t_layerDeletionWatches;

} // namespace

GR_LayerDeletionWatch::GR_LayerDeletionWatch()
{
    t_layerDeletionWatches.push_back(this);
}

GR_LayerDeletionWatch::~GR_LayerDeletionWatch()
{
    std::erase(t_layerDeletionWatches, this);
}

void GR_LayerDeletionWatch::Tell(const GR_Layer& layer)
{
    for (GR_LayerDeletionWatch* watch : t_layerDeletionWatches)
        watch->LayerDeleting(layer);
}

GR_Layer::~GR_Layer()
{
    GR_LayerDeletionWatch::Tell(*this);
    FreeComponents();
    FreeContours();
    FreeStrokes();
    if (m_canvasObjId != 0)
        VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(m_canvasObjId);
    if (m_layerNode && m_layerNode->GetLayer() == this)
        m_layerNode->ForgetLayer();
    m_layerNode = nullptr;
}

VS_CanvasObjId GR_Layer::GetCanvasObjId() const
{
    if (m_canvasObjId == 0)
        m_canvasObjId = VS_CanvasObjManager::Instance()->GetUniqueId();
    return m_canvasObjId;
}

std::vector<GR_VectorStroke*> GR_Layer::GetStrokeSnapshot() const
{
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(static_cast<std::size_t>(m_strokes.size()));
    // A const list hands out const elements; the strokes are the layer's own and not const themselves.
    for (const GR_VectorStroke* stroke : m_strokes)
        strokes.push_back(const_cast<GR_VectorStroke*>(stroke));
    return strokes;
}

bool GR_Layer::HasSideColor() const
{
    for (const GR_VectorStroke* stroke : m_strokes) {
        if (stroke->GetColor(GR_VectorStroke::Side0) || stroke->GetColor(GR_VectorStroke::Side1))
            return true;
    }
    return false;
}

const GR_Joint* GR_Layer::FindJoint(const GR_Point2d& position) const
{
    return m_joints.Find(position);
}

GR_Joint* GR_Layer::FindJointHolding(const GR_StrokeAccess& end)
{
    if (end.IsNull())
        return nullptr;
    GR_Joint* found = m_joints.Find(end.GetJointPosition());
    return found && found->Holds(end) ? found : nullptr;
}

bool GR_Layer::Insert(GR_VectorStroke* stroke)
{
    if (!stroke || stroke->IsLinked() || stroke->IsDegenerate())
        return false;
    m_strokes.insert(m_strokes.end(), stroke);
    FixJoint(stroke);
    NoteStrokeInserted(stroke);
    return true;
}

bool GR_Layer::InsertBefore(GR_VectorStroke* stroke, const GR_VectorStroke* next)
{
    if (!next)
        return Insert(stroke);
    if (!stroke || stroke->IsLinked() || stroke->IsDegenerate() || next->GetCurrentLayer() != this || !next->IsLinked())
        return false;
    // The list is this layer's own: the stroke named as a place is one of its elements.
    m_strokes.insert(StrokeList::iterator(const_cast<GR_VectorStroke*>(next)), stroke);
    FixJoint(stroke);
    NoteStrokeInserted(stroke);
    return true;
}

bool GR_Layer::Insert(GR_StrokeData& data)
{
    auto stroke = std::make_unique<GR_VectorStroke>(data, this);
    if (!Insert(stroke.get()))
        return false;
    stroke.release();
    return true;
}

bool GR_Layer::Erase(GR_VectorStroke* stroke)
{
    if (!stroke || !stroke->IsLinked())
        return false;
    const GR_StrokeAccess first(stroke, GR_StrokeAccess::FirstEnd);
    const GR_StrokeAccess last(stroke, GR_StrokeAccess::LastEnd);
    // Both ends must be in rings of this layer's joints; a stroke of another layer never is.
    GR_Joint* firstJoint = FindJointHolding(first);
    GR_Joint* lastJoint = firstJoint ? FindJointHolding(last) : nullptr;
    if (!lastJoint)
        return false;
    m_strokes.erase(StrokeList::iterator(stroke));
    firstJoint->RemoveStroke(stroke, first.GetExtremity());
    lastJoint->RemoveStroke(stroke, last.GetExtremity());
    // Both decided before either goes: taking a joint out moves others in the table. A closed stroke has both ends
    // in one joint.
    const bool firstEmptied = firstJoint != lastJoint && firstJoint->IsEmpty();
    const bool lastEmptied = lastJoint->IsEmpty();
    if (firstEmptied)
        m_joints.Erase(first.GetJointPosition());
    if (lastEmptied)
        m_joints.Erase(last.GetJointPosition());
    NoteStrokeErased(stroke);
    return true;
}

void GR_Layer::EraseEach(const std::vector<GR_VectorStroke*>& strokes)
{
    if (strokes.size() != static_cast<std::size_t>(m_strokes.size())) {
        for (GR_VectorStroke* stroke : strokes)
            Erase(stroke);
        return;
    }
    // Every joint loses every end: each end leaves its ring unlinked, as the last end of a ring does.
    for (GR_VectorStroke* stroke : strokes) {
        m_strokes.erase(StrokeList::iterator(stroke));
        for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd})
            GR_StrokeAccess(stroke, extremity).SetRightTurn(GR_StrokeAccess());
        NoteStrokeErased(stroke);
    }
    m_joints.Clear();
}

void GR_Layer::ReserveJoints(std::size_t ends)
{
    m_joints.Reserve(ends);
}

void GR_Layer::FixJoint(GR_VectorStroke* stroke)
{
    for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
        const GR_StrokeAccess end(stroke, extremity);
        // An existing joint at the position is kept as it is; a new one starts empty and takes the end below.
        m_joints.FindOrAdd(end.GetJointPosition()).InsertStroke(stroke, extremity);
    }
}

std::vector<std::unique_ptr<GR_VectorStroke>> GR_Layer::Insert(std::vector<std::unique_ptr<GR_VectorStroke>> strokes)
{
    std::vector<std::unique_ptr<GR_VectorStroke>> refused;
    if (!m_joints.empty()) {
        for (auto& stroke : strokes) {
            if (Insert(stroke.get()))
                stroke.release();
            else
                refused.push_back(std::move(stroke));
        }
        return refused;
    }
    std::vector<GR_VectorStroke*> accepted;
    accepted.reserve(strokes.size());
    for (auto& stroke : strokes) {
        if (!stroke || stroke->IsLinked() || stroke->IsDegenerate()) {
            refused.push_back(std::move(stroke));
            continue;
        }
        m_strokes.insert(m_strokes.end(), stroke.get());
        accepted.push_back(stroke.release());
    }
    LinkEndsInPositionOrder(accepted);
    if (!accepted.empty())
        m_checkedPlanar = false;
    ResetTopology();
    return refused;
}

namespace {

// An end as the linking pass sorts it: its position as one key whose unsigned order is the x-then-y order of
// positions, and its place among the ends as one-by-one inserts would link them (2 × the stroke's place in the list
// + the extremity).
struct JointSortEnd
{
    uint64_t key;
    uint32_t order;
};

// 32 bits whose unsigned order is the order of the coordinate, which must be a float widened: a stored path keeps
// its points in single precision. False for any other value. -0 and +0 are one position, so they take one key.
bool JointOrderBitsOf(double coordinate, uint32_t& bits)
{
    float single = static_cast<float>(coordinate);
    if (static_cast<double>(single) != coordinate)
        return false;
    if (single == 0.0f)
        single = 0.0f;
    const auto raw = std::bit_cast<uint32_t>(single);
    bits = (raw & 0x80000000u) != 0 ? ~raw : raw | 0x80000000u;
    return true;
}

double JointCoordinateOf(uint32_t bits)
{
    const uint32_t raw = (bits & 0x80000000u) != 0 ? bits & 0x7fffffffu : ~bits;
    return static_cast<double>(std::bit_cast<float>(raw));
}

bool JointKeyOf(const GR_Point2d& position, uint64_t& key)
{
    uint32_t x = 0;
    uint32_t y = 0;
    if (!JointOrderBitsOf(position.x, x) || !JointOrderBitsOf(position.y, y))
        return false;
    key = (static_cast<uint64_t>(x) << 32) | y;
    return true;
}

GR_Point2d JointPositionOf(uint64_t key)
{
    return GR_Point2d(JointCoordinateOf(static_cast<uint32_t>(key >> 32)),
                      JointCoordinateOf(static_cast<uint32_t>(key)));
}

// A stable sort by key, a byte at a time from the lowest: no comparisons, so no branches that a large layer's ends
// would mispredict. Bytes that every key shares cost no pass.
void SortJointEnds(std::vector<JointSortEnd>& ends, std::vector<JointSortEnd>& sorted)
{
    constexpr int kDigits = 8;
    std::array<std::array<uint32_t, 256>, kDigits> counts{};
    for (const JointSortEnd& end : ends) {
        for (int digit = 0; digit < kDigits; ++digit)
            ++counts[digit][(end.key >> (8 * digit)) & 0xffu];
    }
    sorted.resize(ends.size());
    for (int digit = 0; digit < kDigits; ++digit) {
        std::array<uint32_t, 256>& count = counts[digit];
        if (std::find(count.begin(), count.end(), static_cast<uint32_t>(ends.size())) != count.end())
            continue;
        uint32_t next = 0;
        for (uint32_t& slot : count)
            next += std::exchange(slot, next);
        for (const JointSortEnd& end : ends)
            sorted[count[(end.key >> (8 * digit)) & 0xffu]++] = end;
        ends.swap(sorted);
    }
}

} // namespace

void GR_Layer::LinkEndsInPositionOrder(const std::vector<GR_VectorStroke*>& strokes)
{
    // Both taken before any stroke is touched.
    std::vector<JointSortEnd> ends(2 * strokes.size());
    std::vector<JointSortEnd> scratch(ends.size());
    for (std::size_t place = 0; place < strokes.size(); ++place) {
        for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
            const GR_StrokeAccess end(strokes[place], extremity);
            const uint32_t order = static_cast<uint32_t>(2 * place + (extremity == GR_StrokeAccess::FirstEnd ? 0 : 1));
            if (!JointKeyOf(end.GetJointPosition(), ends[order].key)) {
                // A position no key holds: each end searched for instead.
                for (GR_VectorStroke* stroke : strokes)
                    FixJoint(stroke);
                return;
            }
            ends[order].order = order;
            // Alone at its joint, as most ends are, an end is its own right turn; set while the stroke is at hand,
            // so that the pass below touches no stroke for such a joint.
            end.SetRightTurn(end);
        }
    }
    SortJointEnds(ends, scratch);
    const auto accessOf = [&strokes](const JointSortEnd& end) {
        return GR_StrokeAccess(strokes[end.order / 2],
                               end.order % 2 == 0 ? GR_StrokeAccess::FirstEnd : GR_StrokeAccess::LastEnd);
    };
    std::size_t positions = 0;
    for (std::size_t i = 0; i < ends.size(); ++i)
        positions += i == 0 || ends[i].key != ends[i - 1].key ? 1 : 0;
    m_joints.Reserve(positions);
    for (std::size_t first = 0; first < ends.size();) {
        const GR_StrokeAccess representative = accessOf(ends[first]);
        // The joint is keyed by the position of its first end, as with one-by-one inserts: on an axis, the sign of
        // the zero is that end's.
        GR_Point2d position = JointPositionOf(ends[first].key);
        if (position.x == 0.0 || position.y == 0.0)
            position = representative.GetJointPosition();
        GR_Joint& joint = m_joints.FindOrAdd(position);
        joint = GR_Joint(representative);
        std::size_t next = first + 1;
        for (; next < ends.size() && ends[next].key == ends[first].key; ++next) {
            const GR_StrokeAccess end = accessOf(ends[next]);
            joint.InsertStroke(end.GetStroke(), end.GetExtremity());
        }
        first = next;
    }
}

void GR_Layer::FreeStrokes()
{
    while (!m_strokes.empty()) {
        GR_VectorStroke* stroke = *m_strokes.begin();
        m_strokes.erase(m_strokes.begin());
        delete stroke;
    }
    FreeJoints();
    ResetTopology();
}

void GR_Layer::FreeJoints()
{
    m_joints.Clear();
}

GR_VectorStroke* GR_Layer::FindStroke(const GR_VectorStroke* stroke) const
{
    if (!stroke)
        return nullptr;
    const GR_Joint* joint = FindJoint(GR_StrokeAccess(const_cast<GR_VectorStroke*>(stroke), 0).GetJointPosition());
    if (!joint || joint->IsEmpty())
        return nullptr;
    const GR_StrokeAccess start = joint->GetRepresentative();
    GR_StrokeAccess a = start;
    do {
        if (a.GetStroke()->GetPath() == stroke->GetPath())
            return a.GetStroke();
        a = a.GetRightTurn();
    } while (a != start && !a.IsNull());
    return nullptr;
}

GR_Box2d GR_Layer::GetLineStyleBox() const
{
    GR_Box2d box;
    for (const GR_VectorStroke* stroke : m_strokes) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetLineType() == GR_LineStyle::ThickLine) {
            GR_Box2d lineBox = stroke->GetControlBox();
            const double thickness = style.GetThickness();
            if (!lineBox.IsEmpty() && thickness > 0.0)
                lineBox.Inflate(thickness);
            box.Add(lineBox);
        } else if (style.GetLineType() == GR_LineStyle::HairLine) {
            box.Add(stroke->GetControlBox());
        }
    }
    return box;
}

CM_ColorId_t GR_Layer::GetLineStyleColor() const
{
    bool found = false;
    CM_ColorId_t color(-1);
    for (const GR_VectorStroke* stroke : m_strokes) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetLineType() != GR_LineStyle::HairLine && style.GetLineType() != GR_LineStyle::ThickLine)
            continue;
        if (!found) {
            color = style.GetColorID();
            found = true;
        } else if (style.GetColorID() != color) {
            return CM_ColorId_t(-1);
        }
    }
    return color;
}

void GR_Layer::Draw(CGraphicOps& context) const
{
    CGraphicOps::DefaultRenderer()->DrawVector(context, this);
}
