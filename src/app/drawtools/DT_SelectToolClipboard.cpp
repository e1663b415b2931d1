/*
 * Turns a selection into clipboard data and builds it up again in a drawing. Writing gathers the
 * colours in use and stores layers, under renumbered positions, and text layers. ReadBody takes a
 * body back part by part in a fixed order, so a change to a writer needs the same change in its
 * reader. PasteOffset then picks how far the paste is shifted, and ReinsertLayers puts the shifted
 * strokes into new layers above the existing ones. Stroke data and the colours that were read
 * travel as raw pointers, and the destructor of Body frees those still in its maps.
 */
#include "app/drawtools/DT_SelectToolClipboard.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/views/CCanvasView.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_StoreOperators.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/platform/PL_Window.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <cstdint>
#include <stdexcept>

namespace {

// Id (8), palette name count (4) and type id (2) of a colour record; position count (4), one index (4), type (2)
// and stroke count (4) of a layer record; the line style alone outweighs a stroke's 16 bytes.
constexpr std::uint64_t kClipboardColorRecordBytes = 14;
constexpr std::uint64_t kClipboardLayerRecordBytes = 14;
// These sizes are lower bounds for one element. Too large a value would refuse good bodies, while
// too small a one only makes the early check weaker.
constexpr std::uint64_t kClipboardStrokeBytes = 16;
constexpr std::uint64_t kClipboardIndexBytes = 4;
constexpr std::uint64_t kClipboardTextLayerBytes = 4;
// A layer's index path: the root index, the top-level index and at most as many deeper levels as a drawing holds.
constexpr std::uint32_t kClipboardMaxPositionLength = 2 + GR_VectorDrawingRecord::s_maxNodeDepth;

std::uint32_t ClipboardReadCount(CPersistentStore& store, std::uint64_t minElementBytes)
{
    std::uint32_t count = 0;
    store >> count;
    // The product is formed in 64 bits so that a huge count cannot wrap. 1073741824 strokes of 16
    // bytes make 17179869184, which 32 bits would turn into 0 and let pass.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * minElementBytes);
    return count;
}

[[noreturn]] void ClipboardThrowDamaged(CPersistentStore& store)
{
    throw DB_Exception(store.UnexpectedDataMessage());
}

// Null entries do no harm here, and the map ends up empty, so a second call finds nothing to free.
void ClipboardFreeStrokes(DT_SelectToolClipboard::StrokeMap& layers)
{
    for (auto& [position, container] : layers) {
        for (GR_StrokeData* data : container.m_strokes)
            delete data;
        container.m_strokes.clear();
    }
    layers.clear();
}

// Only for maps filled by reading, which own their colours. A map filled by BuildSingleColor
// points at colours of the palette list and must not be passed here.
void ClipboardFreeColors(DT_SelectToolClipboard::ColorRecoveryMap& map)
{
    for (auto& [id, record] : map) {
        delete record.m_color;
        record.m_color = nullptr;
    }
    map.clear();
}

bool ClipboardIsVisibleLine(const GR_LineStyle& style)
{
    return style.GetLineType() == GR_LineStyle::HairLine || style.GetLineType() == GR_LineStyle::ThickLine;
}

void ClipboardAddColor(const UT_SharedPtr<GR_Color>& color, const CM_PaletteList& palettes,
                       DT_SelectToolClipboard::ColorRecoveryMap& map)
{
    if (color)
        DT_SelectToolClipboard::BuildSingleColor(color->GetColorID(), palettes, map);
}

UT_NodePosition ClipboardReadPosition(CPersistentStore& store)
{
    // The count check only proves that the indices are present. The test below bounds the depth as
    // well, before any index is read.
    const std::uint32_t length = ClipboardReadCount(store, kClipboardIndexBytes);
    // A layer sits below the root and a top-level node; the paste renumbers the second index.
    if (length < 2 || length > kClipboardMaxPositionLength)
        ClipboardThrowDamaged(store);
    UT_NodePosition position;
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint32_t index = 0;
        store >> index;
        position.Append(index);
    }
    return position;
}

// The position with its last index moved to just after the last child of its parent.
UT_NodePosition ClipboardPositionAfterSiblings(GR_VectorDrawingObj& drawing, const UT_NodePosition& position)
{
    const std::vector<std::uint32_t>& indexes = position.GetIndexes();
    UT_NodePosition parent;
    for (std::size_t i = 0; i + 1 < indexes.size(); ++i)
        parent.Append(indexes[i]);
    // With the position 0, 3, 5 and two children under 0, 3 the result is 0, 3, 2. If the parent
    // does not exist, the count stays 0 and the result is 0, 3, 0.
    std::uint32_t children = 0;
    if (const UT_Node* node = drawing.GetNodeAt(parent)) {
        for (const UT_Node* child = node->GetFirstChild(); child; child = child->GetNext())
            ++children;
    }
    parent.Append(children);
    return parent;
}

} // namespace

// Also cleans up after a ReadBody that threw halfway, which is why the readers may leave partly
// filled maps behind. Whoever takes over a stroke or colour has to remove it from the map or null
// its pointer first, or it is deleted here.
DT_SelectToolClipboard::Body::~Body()
{
    ClipboardFreeStrokes(layers);
    ClipboardFreeColors(colors);
}

// ReadBody compares the stored header with this text, so changing it makes bodies written before
// the change unreadable.
UT_String DT_SelectToolClipboard::GetToolHeader()
{
    return UT_String("DT_SelectTool");
}

// --- Colours -------------------------------------------------------------------------------------------------------

void DT_SelectToolClipboard::BuildSingleColor(CM_ColorId_t const& colorId, const CM_PaletteList& palettes,
                                              ColorRecoveryMap& map)
{
    // An id is recorded once however many strokes use it, and the id that stands for no colour is
    // left out.
    if (colorId == CM_ColorId_t(CM_kNoColorId) || map.count(colorId))
        return;
    // An id the palettes do not know borrows the colour found under CM_kNoColorId, but is still
    // recorded under its own id. If that is missing too, the id is left out.
    const CM_BaseColorObj* color = palettes.FindColor(colorId);
    if (!color)
        color = palettes.FindColor(CM_ColorId_t(CM_kNoColorId));
    if (!color)
        return;
    // The record only points at the palette list's colour; writing it copies the colour into the body.
    map.emplace(colorId,
                CM_ColorRecoveryInfo(palettes.GetPaletteForColor(colorId), const_cast<CM_BaseColorObj*>(color)));
}

// Takes the inside colours of contours, both side colours of strokes, and the line colour only
// where the line style is a hair or thick line. Null colours are skipped.
void DT_SelectToolClipboard::BuilSelectionColorMap(const DT_DrawingSelection& selection, ColorRecoveryMap& map,
                                                   const CM_PaletteList& palettes)
{
    for (const auto& [layer, entry] : selection.GetLayers()) {
        for (const GR_Contour* contour : entry.first)
            ClipboardAddColor(contour->GetInsideColor(), palettes, map);
        for (const GR_VectorStroke* stroke : entry.second) {
            ClipboardAddColor(stroke->GetColor(GR_VectorStroke::Side0), palettes, map);
            ClipboardAddColor(stroke->GetColor(GR_VectorStroke::Side1), palettes, map);
            if (ClipboardIsVisibleLine(stroke->GetLineStyle()))
                BuildSingleColor(stroke->GetLineStyle().GetColorID(), palettes, map);
        }
    }
}

// Walks the layer nodes from the bottom one up and takes the two side colours of each stroke; a
// node without a layer adds nothing.
void DT_SelectToolClipboard::BuilSelectionColorMap(const GR_VectorDrawingObj& drawing, ColorRecoveryMap& map,
                                                   const CM_PaletteList& palettes)
{
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (!node->GetLayer())
            continue;
        for (const GR_VectorStroke* stroke : node->GetLayer()->GetStrokes()) {
            ClipboardAddColor(stroke->GetColor(GR_VectorStroke::Side0), palettes, map);
            ClipboardAddColor(stroke->GetColor(GR_VectorStroke::Side1), palettes, map);
        }
    }
}

// The count comes first, then each id directly followed by its record, as the reading operator
// expects.
CPersistentStore& operator<<(CPersistentStore& store, const DT_SelectToolClipboard::ColorRecoveryMap& map)
{
    store << static_cast<std::uint32_t>(map.size());
    for (const auto& [id, record] : map)
        store << id << record;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, DT_SelectToolClipboard::ColorRecoveryMap& map)
{
    const std::uint32_t count = ClipboardReadCount(store, kClipboardColorRecordBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        CM_ColorId_t id(CM_kNoColorId);
        CM_ColorRecoveryInfo record;
        store >> id;
        store >> record;
        // Anything but a colour would reach the palettes as one.
        if (!record.m_color)
            ClipboardThrowDamaged(store);
        auto [place, added] = map.emplace(id, record);
        // For an id that occurs twice the later record wins. The colour of the earlier one is
        // deleted first, because the map holds the only pointer to it.
        if (!added) {
            delete place->second.m_color;
            place->second = record;
        }
    }
    return store;
}

// --- Layers and text layers ----------------------------------------------------------------------------------------

void DT_SelectToolClipboard::SerializeDrawingSelectionToStore(StrokeMap& layers, const GR_VectorDrawingObj& drawing,
                                                              CPersistentStore& store)
{
    // Writing uses up the stroke data: each stroke is deleted once stored. The map keeps its
    // positions, but with empty containers.
    store << static_cast<std::uint32_t>(layers.size());
    // The top-level indices are closed up to run from 0: 2, 2, 5, 9 are written as 0, 0, 1, 2.
    // This relies on the order of the map, which keeps the layers of one top-level group next to
    // each other.
    std::uint32_t number = 0;
    bool first = true;
    std::uint32_t previousTopLevel = 0;
    for (auto& [position, container] : layers) {
        std::vector<std::uint32_t> indexes = position.GetIndexes();
        // The second index is about to be rewritten, so a position without one cannot be stored.
        if (indexes.size() < 2)
            throw DB_Exception("A selected layer lies outside the layer tree");
        // Layers of one top-level group keep sharing one number.
        if (!first && indexes[1] != previousTopLevel)
            ++number;
        first = false;
        previousTopLevel = indexes[1];
        indexes[1] = number;
        store << static_cast<std::uint32_t>(indexes.size());
        for (std::uint32_t index : indexes)
            store << index;
        // The lookup needs the position as it is in the drawing; the renumbered indices apply only
        // to the body.
        const GR_Layer* layer = drawing.GetLayerAt(position);
        store << static_cast<std::int16_t>(layer ? layer->GetLayerType() : GR_Layer::GeneralLayer);
        store << static_cast<std::uint32_t>(container.m_strokes.size());
        for (GR_StrokeData*& data : container.m_strokes) {
            GR_VectorDrawingRecord::StoreStrokeData(*data, store, true);
            delete data;
            // If storing a later stroke throws, the pointers already deleted are null, so freeing
            // the map does not delete them twice.
            data = nullptr;
        }
        container.m_strokes.clear();
    }
}

// The pointers are used without a test, so the list must hold no null.
void DT_SelectToolClipboard::SerializeTextSelectionToStore(const std::vector<const GR_TextLayer*>& textLayers,
                                                           const GR_VectorDrawingObj*, CPersistentStore& store)
{
    store << static_cast<std::uint32_t>(textLayers.size());
    for (const GR_TextLayer* textLayer : textLayers)
        textLayer->Store(store);
}

void DT_SelectToolClipboard::ReadDrawingSelectionFromStore(StrokeMap& layers, LayerTypeMap& types,
                                                           CPersistentStore& store)
{
    const std::uint32_t count = ClipboardReadCount(store, kClipboardLayerRecordBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const UT_NodePosition position = ClipboardReadPosition(store);
        std::int16_t type = 0;
        store >> type;
        types[position] = static_cast<GR_Layer::LayerType>(type);
        // A position that occurs twice in the body collects the strokes of both records in one
        // container, with the type read last.
        std::vector<GR_StrokeData*>& strokes = layers[position].m_strokes;
        const std::uint32_t strokeCount = ClipboardReadCount(store, kClipboardStrokeBytes);
        for (std::uint32_t s = 0; s < strokeCount; ++s) {
            // A stroke whose loading throws is freed by its unique_ptr. Those finished earlier
            // already lie in the map, where their owner frees them.
            auto data = std::make_unique<GR_StrokeData>();
            GR_VectorDrawingRecord::LoadStrokeData(*data, store, true);
            strokes.push_back(data.release());
        }
    }
}

void DT_SelectToolClipboard::ReadTextSelectionFromStore(TextLayers& textLayers, CPersistentStore& store)
{
    const std::uint32_t count = ClipboardReadCount(store, kClipboardTextLayerBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto textLayer = std::make_unique<GR_TextLayer>();
        textLayer->Load(store);
        // A text layer joins the list only after its Load has returned, so the list never holds a
        // half-read one.
        textLayers.push_back(std::move(textLayer));
    }
}

// The parts must be read in this order, as nothing in the body marks where one starts. With the
// header of another tool it returns false, having filled only the paste id.
bool DT_SelectToolClipboard::ReadBody(CPersistentStore& store, Body& body)
{
    UT_String header;
    store >> body.pasteId >> header;
    if (header != GetToolHeader())
        return false;
    store >> body.source >> body.colors;
    ReadDrawingSelectionFromStore(body.layers, body.layerTypes, store);
    // Older bodies end after the layers, and reading a text count there would run past their data.
    if (store.GetFileVersion() > s_versionWithoutText)
        ReadTextSelectionFromStore(body.textLayers, store);
    return true;
}

// --- The paste offset ----------------------------------------------------------------------------------------------

GR_Vector2d DT_SelectToolClipboard::CalculatePasteOffset(const CGraphicOps& ops,
                                                         DT_VectorToolContext::PasteOffsets& offsets)
{
    // The first part of the offsets is a base and the second grows with each call, by 5 device
    // units on both axes converted to model units. At an unchanged zoom and a zero base, repeated
    // calls give 5, 5, then 10, 10, then 15, 15. The caller's offsets are changed, so even a
    // candidate that is thrown away has advanced them.
    GR_Vector2d step;
    ops.DeviceToModel(GR_Vector2d(5, 5), step);
    offsets.second += step;
    return offsets.first + offsets.second;
}

// The first paste of a body, and its first paste into each further drawing, goes in unshifted.
// Repeats in the same drawing step away from there, so that copies do not hide one another, as
// long as the centre of the strokes stays inside the client area.
GR_Vector2d DT_SelectToolClipboard::OffsetForPastedObjects(DT_VectorToolContext& context, const CGraphicOps& ops,
                                                           const UT_Rect& client, const StrokeMap& layers,
                                                           UT_Id pasteId, const AS_DrawingKey&)
{
    const AS_DrawingKey drawing = context.GetCurrentDrawingId();
    const DT_VectorToolContext::PasteOffsets zero;
    // A new paste id means new clipboard contents, so the offsets kept for all drawings are
    // dropped before this drawing starts at zero.
    if (context.GetPasteId() != pasteId) {
        context.ClearPasteOffsetMap();
        context.SetPasteID(pasteId);
        context.SetPasteOffsetMap(drawing, zero);
        return GR_Vector2d();
    }
    DT_VectorToolContext::PasteOffsets offsets;
    if (!context.GetPasteInfo(drawing, offsets)) {
        context.SetPasteOffsetMap(drawing, zero);
        return GR_Vector2d();
    }
    // The box is taken around the stored, unshifted points; each candidate is added to its centre
    // for the test.
    GR_Box2d box;
    for (const auto& [position, container] : layers) {
        for (const GR_StrokeData* data : container.m_strokes) {
            for (unsigned i = 0; i < data->m_path.GetNumPoints(); ++i)
                box.AddClosed(data->m_path.GetPoint(i));
        }
    }
    const GR_Point2d centre = box.GetCenter();
    auto inside = [&](const GR_Vector2d& candidate) {
        UT_Point device;
        ops.ModelToDevice(centre + candidate, device);
        // The edges count as inside. Only the centre is tested, so a large paste may still reach
        // beyond the client area.
        return client.topLeft.x <= device.x && device.x <= client.bottomRight.x && client.topLeft.y <= device.y &&
               device.y <= client.bottomRight.y;
    };
    GR_Vector2d candidate = CalculatePasteOffset(ops, offsets);
    if (!inside(candidate)) {
        // Restart to the right of the last base with a single step, then from zero with a double one.
        offsets.second = GR_Vector2d();
        GR_Vector2d right;
        ops.DeviceToModel(GR_Vector2d(15, 0), right);
        // In device units, and from a zero base, this attempt gives 15, 0 plus 5, 5, which is 20,
        // 5. The next one clears only the base, so the step grows to 10, 10.
        offsets.first += right;
        candidate = CalculatePasteOffset(ops, offsets);
        if (!inside(candidate)) {
            offsets.first = GR_Vector2d();
            candidate = CalculatePasteOffset(ops, offsets);
            if (!inside(candidate)) {
                GR_Point2d middle;
                ops.DeviceToModel(UT_Point((client.topLeft.x + client.bottomRight.x) / 2,
                                           (client.topLeft.y + client.bottomRight.y) / 2),
                                  middle);
                // Places the centre of the strokes in the middle of the client area. The kept
                // offsets are not updated on this path, so the next paste starts from the same
                // ones.
                return middle - centre;
            }
        }
    }
    // Only a candidate that passed the test is kept as the start for the next paste.
    context.SetPasteOffsetMap(drawing, offsets);
    return candidate;
}

GR_Vector2d DT_SelectToolClipboard::PasteOffset(DT_VectorToolContext& context, const CGraphicOps* ops, const Body& body)
{
    // Without graphics ops there is no device scale to step by. The paste goes in unshifted, and
    // the paste id is not noted in the context.
    if (!ops)
        return GR_Vector2d();
    // If no view fills this rectangle, its right edge stays left of its left edge, so no candidate
    // can count as inside.
    UT_Rect client(0, 0, -1, -1);
    if (CCanvasView* view = context.GetToolManager().GetDrawingView())
        view->GetWindow().GetClientRect(client);
    return OffsetForPastedObjects(context, *ops, client, body.layers, body.pasteId, body.source);
}

// The map of moved colours has to be shared by all layers of one paste: strokes that shared a
// colour object before the move then share its one moved copy afterwards.
void DT_SelectToolClipboard::ApplyOffsetToObjects(const GR_Vector2d& offset,
                                                  DT_DrawingSelection::StrokeDataContainer& container,
                                                  MovedColorMap& moved)
{
    const GR_Matrix2x3 move = GR_Matrix2x3::CreateTranslate(offset);
    for (GR_StrokeData* data : container.m_strokes) {
        GR_BezierPath2d& path = data->m_path;
        for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
            // Each point gets the same offset and the same narrowing to float, so ends of strokes
            // that coincided before still coincide exactly.
            const GR_Point2d point = path.GetPoint(i) + offset;
            path.SetPoint(i, GR_Point2d(static_cast<float>(point.x), static_cast<float>(point.y)));
        }
        for (UT_SharedPtr<GR_Color>& color : data->m_color) {
            // A colour without a matrix has no placement to shift, so the stroke keeps the object
            // it has.
            if (!color || !color->IsMatrixInitialized())
                continue;
            auto found = moved.find(color);
            if (found == moved.end())
                found = moved.emplace(color, GR_Color::CopyMovedVersion(color.Get(), move)).first;
            color = found->second;
        }
    }
}

// Returns the layers that were created and filled, in the order of the stored positions; the list
// is empty without a drawing or without layers.
std::vector<GR_Layer*> DT_SelectToolClipboard::ReinsertLayers(StrokeMap& layers, const LayerTypeMap& types,
                                                              const GR_Vector2d& offset, GR_DrawingAccess& access)
{
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    std::vector<GR_Layer*> created;
    if (!drawing || layers.empty())
        return created;
    // All nodes and strokes are added between this guard and its Commit. An exception on the way
    // leaves without reaching the Commit.
    GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
    // Counting the present top-level nodes gives the first free index. With three of them, the
    // stored top-level indices 0, 0, 1 become 3, 3, 4, so nothing existing is displaced.
    std::uint32_t base = 0;
    if (const UT_Node* root = drawing->GetRootnode()) {
        for (const UT_Node* child = root->GetFirstChild(); child; child = child->GetNext())
            ++base;
    }
    DT_SelectToolClipboard::MovedColorMap moved;
    std::uint32_t number = base;
    bool first = true;
    std::uint32_t previous = 0;
    for (auto& [stored, container] : layers) {
        std::vector<std::uint32_t> indexes = stored.GetIndexes();
        if (indexes.size() < 2)
            throw std::out_of_range("A pasted layer has no top-level index");
        // Equal neighbours share a number here just as they did when written, so layers copied
        // from one group land in one group again.
        if (!first && indexes[1] != previous)
            ++number;
        first = false;
        previous = indexes[1];
        UT_NodePosition position;
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            // Only the second index is replaced. For 0, 3, 1, 2 the loop makes sure that 0, 3 and
            // 0, 3, 1 exist, and leaves the full position to the layer itself.
            position.Append(i == 1 ? number : indexes[i]);
            // The groups on the way are made where none exists.
            if (i >= 1 && i + 1 < indexes.size() && !drawing->GetNodeAt(position))
                access.CreateGroupNodeAt(position);
        }
        // The strokes are shifted before the insertion, while the container still gives access to
        // them.
        ApplyOffsetToObjects(offset, container, moved);
        // The types are kept under the stored position, not the new one; a layer without an entry
        // becomes a general layer.
        const auto type = types.find(stored);
        const GR_Layer::LayerType layerType = type != types.end() ? type->second : GR_Layer::GeneralLayer;
        GR_LayerNode* node = access.CreateLayerNodeAt(layerType, position);
        if (!node) {
            // A group copied without one of its layers leaves a gap in the stored indices: the layer goes after its
            // siblings rather than being lost.
            position = ClipboardPositionAfterSiblings(*drawing, position);
            node = access.CreateLayerNodeAt(layerType, position);
        }
        // If the second attempt fails as well, the layer is passed over. Its strokes stay in the
        // container, for the owner of the map to free.
        if (!node || !node->GetLayer())
            continue;
        access.Insert(container.m_strokes, node->GetLayer());
        created.push_back(node->GetLayer());
    }
    // Committed once, after the last layer, so the whole paste closes as a single edit.
    guard.Commit(true);
    return created;
}
