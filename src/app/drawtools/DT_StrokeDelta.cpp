#include "app/drawtools/DT_StrokeDelta.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

namespace DT_StrokeDeltaFile {

// Only the new mark outlives an edit; the other flag bits are work marks of cutting, contour walks and the paint
// fill, which whoever uses them sets afresh. Keeping them would count every stroke a walk passed as changed.
constexpr std::uint16_t kKeptFlags = GR_VectorStroke::NewMark;

// A stroke record of the stored form holds its serial, place and flags besides its data.
constexpr std::uint64_t kStrokeHeaderBytes = 8 + 4 + 2;

DT_StrokeDelta::Stroke DescribeLive(const GR_VectorStroke& stroke, std::int32_t index, bool withPath)
{
    DT_StrokeDelta::Stroke described;
    described.m_serial = stroke.GetSerial();
    described.m_index = index;
    described.m_flags = stroke.GetFlags() & kKeptFlags;
    described.m_data = withPath ? GR_StrokeData(stroke) : GR_StrokeData(stroke, GR_BezierPath2d());
    return described;
}

void SetAttributes(GR_VectorStroke& stroke, const DT_StrokeDelta::Stroke& from)
{
    stroke.SetColor(GR_VectorStroke::Side0, from.m_data.m_color[0]);
    stroke.SetColor(GR_VectorStroke::Side1, from.m_data.m_color[1]);
    stroke.SetLineStyle(from.m_data.m_lineStyle);
    stroke.SetEndFlag(GR_StrokeAccess::FirstEnd, from.m_data.m_startFlag);
    stroke.SetEndFlag(GR_StrokeAccess::LastEnd, from.m_data.m_endFlag);
    stroke.SetFlags(static_cast<std::uint16_t>((stroke.GetFlags() & ~kKeptFlags) | (from.m_flags & kKeptFlags)));
}

void StoreStroke(CPersistentStore& store, const DT_StrokeDelta::Stroke& stroke, bool withPath)
{
    store << static_cast<unsigned long long>(stroke.m_serial) << stroke.m_index << stroke.m_flags;
    GR_VectorDrawingRecord::StoreStrokeData(stroke.m_data, store, withPath);
}

std::vector<DT_StrokeDelta::Stroke> LoadStrokes(CPersistentStore& store, bool withPath)
{
    std::uint32_t count = 0;
    store >> count;
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kStrokeHeaderBytes);
    std::vector<DT_StrokeDelta::Stroke> strokes(count);
    for (DT_StrokeDelta::Stroke& stroke : strokes) {
        unsigned long long serial = 0;
        store >> serial >> stroke.m_index >> stroke.m_flags;
        stroke.m_serial = serial;
        GR_VectorDrawingRecord::LoadStrokeData(stroke.m_data, store, withPath);
    }
    return strokes;
}

} // namespace DT_StrokeDeltaFile

// --- The delta ---------------------------------------------------------------------------------------------------

bool DT_StrokeDelta::IsEmpty() const
{
    return m_removed.empty() && m_added.empty() && m_changed.empty();
}

DT_StrokeDelta DT_StrokeDelta::Revert(GR_Layer& layer) const
{
    using namespace DT_StrokeDeltaFile;
    DT_StrokeDelta redo;
    redo.m_layerType = layer.GetLayerType();
    redo.m_checkedPlanar = layer.IsCheckedPlanar();
    layer.SetLayerType(m_layerType);
    const std::unordered_set<std::uint64_t> added(m_added.begin(), m_added.end());
    std::unordered_map<std::uint64_t, const Stroke*> changed;
    for (const Stroke& stroke : m_changed)
        changed.emplace(stroke.m_serial, &stroke);

    // One walk takes out what the edit added, remembering it for the redo, and sets back what it changed.
    std::int32_t index = 0;
    for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
        const std::int32_t place = index++;
        if (added.count(stroke->GetSerial()) > 0) {
            redo.m_removed.push_back(DescribeLive(*stroke, place, true));
            if (layer.Erase(stroke))
                delete stroke;
            continue;
        }
        const auto found = changed.find(stroke->GetSerial());
        if (found == changed.end())
            continue;
        redo.m_changed.push_back(DescribeLive(*stroke, place, false));
        SetAttributes(*stroke, *found->second);
    }

    // The removed strokes go back by ascending place: each place counts the strokes already back.
    const GR_Layer::StrokeList& list = layer.GetStrokes();
    auto next = list.begin();
    std::int32_t position = 0;
    for (const Stroke& removed : m_removed) {
        while (next != list.end() && position < removed.m_index) {
            ++next;
            ++position;
        }
        auto stroke = std::make_unique<GR_VectorStroke>(removed.m_data, &layer, removed.m_serial);
        stroke->SetFlags(static_cast<std::uint16_t>(removed.m_flags & DT_StrokeDeltaFile::kKeptFlags));
        const GR_VectorStroke* before = next == list.end() ? nullptr : *next;
        if (!layer.InsertBefore(stroke.get(), before)) {
            qWarning("DT_StrokeDelta: stroke %llu could not be put back",
                     static_cast<unsigned long long>(removed.m_serial));
            continue;
        }
        redo.m_added.push_back(removed.m_serial);
        stroke.release();
        ++position;
    }

    // The strokes put back cleared the mark; they are those of a layer that had it.
    if (m_checkedPlanar)
        layer.MarkCheckedPlanar();
    if (layer.IsTopologyBuilt())
        layer.ResetTopology();
    VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(layer.GetCanvasObjId());
    if (GR_VectorDrawingObj* drawing = layer.GetDrawing())
        drawing->UpdateModificationFlags();
    return redo;
}

std::size_t DT_StrokeDelta::GetSize() const
{
    std::size_t size = sizeof(*this) + m_added.size() * sizeof(std::uint64_t) + m_changed.size() * sizeof(Stroke);
    for (const Stroke& stroke : m_removed)
        size += sizeof(Stroke) + stroke.m_data.m_path.GetNumPoints() * sizeof(GR_Point2d);
    return size;
}

void DT_StrokeDelta::Store(CPersistentStore& store) const
{
    using namespace DT_StrokeDeltaFile;
    store << static_cast<std::int32_t>(m_layerType) << static_cast<std::uint32_t>(m_removed.size());
    for (const Stroke& stroke : m_removed)
        StoreStroke(store, stroke, true);
    store << static_cast<std::uint32_t>(m_added.size());
    for (std::uint64_t serial : m_added)
        store << static_cast<unsigned long long>(serial);
    store << static_cast<std::uint32_t>(m_changed.size());
    for (const Stroke& stroke : m_changed)
        StoreStroke(store, stroke, false);
}

void DT_StrokeDelta::Load(CPersistentStore& store)
{
    using namespace DT_StrokeDeltaFile;
    std::int32_t type = 0;
    store >> type;
    m_layerType = static_cast<GR_LayerType>(type);
    m_checkedPlanar = false;
    m_removed = LoadStrokes(store, true);
    std::int32_t previous = -1;
    for (const Stroke& stroke : m_removed) {
        // Places ascend: anything else was not written by Store.
        if (stroke.m_index <= previous)
            throw DB_Exception(store.UnexpectedDataMessage());
        previous = stroke.m_index;
    }
    std::uint32_t count = 0;
    store >> count;
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * 8);
    m_added.assign(count, 0);
    for (std::uint64_t& serial : m_added) {
        unsigned long long value = 0;
        store >> value;
        serial = value;
    }
    m_changed = LoadStrokes(store, false);
}

// --- The capture -------------------------------------------------------------------------------------------------

DT_StrokeCapture::DT_StrokeCapture(const GR_Layer& layer)
    : GR_StrokeDeletionWatch(SerialsOf(layer)), m_layer(&layer), m_layerType(layer.GetLayerType()),
      m_checkedPlanar(layer.IsCheckedPlanar())
{
    m_states.reserve(static_cast<std::size_t>(layer.GetStrokeCount()));
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        m_states.emplace_back(*stroke);
        m_lowestSerial = std::min(m_lowestSerial, stroke->GetSerial());
        m_highestSerial = std::max(m_highestSerial, stroke->GetSerial());
    }
}

std::vector<std::uint64_t> DT_StrokeCapture::SerialsOf(const GR_Layer& layer)
{
    std::vector<std::uint64_t> serials;
    serials.reserve(static_cast<std::size_t>(layer.GetStrokeCount()));
    for (const GR_VectorStroke* stroke : layer.GetStrokes())
        serials.push_back(stroke->GetSerial());
    return serials;
}

DT_StrokeCapture::State::State(const GR_VectorStroke& stroke)
    : m_stroke(&stroke), m_serial(stroke.GetSerial()), m_color{stroke.GetColor(GR_VectorStroke::Side0),
                                                               stroke.GetColor(GR_VectorStroke::Side1)},
      m_lineStyle(stroke.GetLineStyle()), m_endFlag{stroke.GetEndFlag(GR_StrokeAccess::FirstEnd),
                                                    stroke.GetEndFlag(GR_StrokeAccess::LastEnd)},
      m_flags(stroke.GetFlags() & DT_StrokeDeltaFile::kKeptFlags)
{
}

bool DT_StrokeCapture::SameAttributes(const State& state, const GR_VectorStroke& stroke)
{
    // Colours count as the same only as the same reference: the drawing compares them so where no context decides.
    return state.m_flags == (stroke.GetFlags() & DT_StrokeDeltaFile::kKeptFlags) &&
           state.m_color[0] == stroke.GetColor(GR_VectorStroke::Side0) &&
           state.m_color[1] == stroke.GetColor(GR_VectorStroke::Side1) && state.m_lineStyle == stroke.GetLineStyle() &&
           state.m_endFlag[0] == stroke.GetEndFlag(GR_StrokeAccess::FirstEnd) &&
           state.m_endFlag[1] == stroke.GetEndFlag(GR_StrokeAccess::LastEnd);
}

DT_StrokeDelta::Stroke& DT_StrokeCapture::DescribeInto(std::vector<DT_StrokeDelta::Stroke>& strokes, const State& state,
                                                       std::int32_t index)
{
    DT_StrokeDelta::Stroke& described = strokes.emplace_back();
    described.m_serial = state.m_serial;
    described.m_index = index;
    described.m_flags = state.m_flags;
    described.m_data.m_color[0] = state.m_color[0];
    described.m_data.m_color[1] = state.m_color[1];
    described.m_data.m_lineStyle = state.m_lineStyle;
    described.m_data.m_startFlag = state.m_endFlag[0];
    described.m_data.m_endFlag = state.m_endFlag[1];
    return described;
}

std::uint32_t DT_StrokeCapture::FindCaptured(std::uint64_t serial, std::uint32_t expected)
{
    if (expected < m_states.size() && m_states[expected].m_serial == serial)
        return expected;
    if (serial < m_lowestSerial || serial > m_highestSerial)
        return s_notCaptured;
    if (m_bySerial.empty()) {
        m_bySerial.reserve(m_states.size());
        for (std::uint32_t i = 0; i < m_states.size(); ++i)
            m_bySerial.emplace_back(m_states[i].m_serial, i);
        std::sort(m_bySerial.begin(), m_bySerial.end());
    }
    const auto found = std::lower_bound(m_bySerial.begin(), m_bySerial.end(), std::make_pair(serial, std::uint32_t(0)));
    return found != m_bySerial.end() && found->first == serial ? found->second : s_notCaptured;
}

void DT_StrokeCapture::StrokeDeleting(const GR_VectorStroke& stroke)
{
    // Only the strokes the capture began with are made again, wherever they went meanwhile (a stroke that left for
    // another layer earlier in the edit is still this layer's to give back); strokes the edit made are not.
    // The editing interface and the deletion watch both tell of each deletion: the second time it is the last found.
    if (m_nextDeleted > 0 && m_states[m_nextDeleted - 1].m_serial == stroke.GetSerial())
        return;
    const std::uint32_t index = FindCaptured(stroke.GetSerial(), m_nextDeleted);
    if (index == s_notCaptured)
        return;
    m_nextDeleted = index + 1;
    if (m_deleted.empty()) {
        m_deleted.assign(m_states.size(), false);
        m_deletedPaths.resize(m_states.size());
    }
    if (m_deleted[index])
        return;
    m_deleted[index] = true;
    m_deletedPaths[index] = stroke.GetPath();
}

DT_StrokeDelta DT_StrokeCapture::Seal()
{
    DT_StrokeDelta delta;
    delta.m_layerType = m_layerType;
    delta.m_checkedPlanar = m_checkedPlanar;

    // Strokes that kept their order are matched in one walk; one that came back out of order counts as removed at
    // its old place and added at its new one.
    std::vector<bool> kept(m_states.size(), false);
    std::unordered_map<std::uint64_t, const GR_VectorStroke*> elsewhere;
    std::uint32_t cursor = 0;
    for (const GR_VectorStroke* stroke : m_layer->GetStrokes()) {
        const std::uint32_t found = FindCaptured(stroke->GetSerial(), cursor);
        if (found == s_notCaptured || found < cursor || m_states[found].m_stroke != stroke) {
            delta.m_added.push_back(stroke->GetSerial());
            if (found != s_notCaptured)
                elsewhere.emplace(stroke->GetSerial(), stroke);
            continue;
        }
        const State& state = m_states[found];
        kept[found] = true;
        cursor = found + 1;
        if (!SameAttributes(state, *stroke))
            DescribeInto(delta.m_changed, state, static_cast<std::int32_t>(found));
    }

    // A whole layer removed gives a stroke for each captured one: room for them all at once, rather than their paths
    // moved along at every growth.
    delta.m_removed.reserve(static_cast<std::size_t>(std::count(kept.begin(), kept.end(), false)));
    bool lookedElsewhere = false;
    for (std::uint32_t i = 0; i < m_states.size(); ++i) {
        if (kept[i])
            continue;
        const State& state = m_states[i];
        if (IsDeleted(i)) {
            DescribeInto(delta.m_removed, state, static_cast<std::int32_t>(i)).m_data.m_path =
                std::move(m_deletedPaths[i]);
            continue;
        }
        if (!elsewhere.count(state.m_serial) && !lookedElsewhere) {
            // Moved to another layer: the stroke still lives there with its path.
            lookedElsewhere = true;
            if (const GR_VectorDrawingObj* drawing = m_layer->GetDrawing()) {
                for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
                    const GR_Layer* other = node->GetLayer();
                    if (other == m_layer || !other)
                        continue;
                    for (const GR_VectorStroke* stroke : other->GetStrokes())
                        if (FindCaptured(stroke->GetSerial(), s_notCaptured) != s_notCaptured)
                            elsewhere.emplace(stroke->GetSerial(), stroke);
                }
            }
        }
        const GR_BezierPath2d* path = PathOf(i, elsewhere);
        if (!path) {
            // Nothing left to make it again from; what can be restored still is.
            qWarning("DT_StrokeCapture: stroke %llu left its layer untraced",
                     static_cast<unsigned long long>(state.m_serial));
            continue;
        }
        DescribeInto(delta.m_removed, state, static_cast<std::int32_t>(i)).m_data.m_path = *path;
    }
    return delta;
}

const GR_BezierPath2d*
DT_StrokeCapture::PathOf(std::uint32_t index,
                         const std::unordered_map<std::uint64_t, const GR_VectorStroke*>& elsewhere) const
{
    if (IsDeleted(index))
        return &m_deletedPaths[index];
    const auto living = elsewhere.find(m_states[index].m_serial);
    return living == elsewhere.end() ? nullptr : &living->second->GetPath();
}
