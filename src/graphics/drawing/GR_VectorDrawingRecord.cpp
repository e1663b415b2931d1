#include "graphics/drawing/GR_VectorDrawingRecord.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/tree/UT_Node.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/GR_PaletteListAccess.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_TextLayerFactory.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Versions at which the layout changed. Versions compare unsigned.
constexpr std::uint32_t kFirstGraphVersion = 32;          // graph and shared paths instead of a list of layers
constexpr std::uint32_t kFirstTextTreeVersion = 52;       // the text tree
constexpr std::uint32_t kFirstRecoveryMapVersion = 10003; // colours with the names of their palettes
constexpr std::uint32_t kFirstPivotVersion = 10005;       // the pivot in front

// Node kinds.
constexpr std::uint32_t kGroupNode = 1;
constexpr std::uint32_t kLayerNode = 2;
constexpr std::uint32_t kTextNode = 3;

// The fewest bytes of a node record (kind and child count) and of a stroke record (line style, two null colour
// references, flags, shared-path flag and an empty path). Counts are checked against what the stream holds.
constexpr std::uint64_t kMinNodeBytes = 8;
constexpr std::uint64_t kMinStrokeBytes = 27;
// Colour id, palette name and a type id.
constexpr std::uint64_t kMinRecoveryEntryBytes = 14;

// The largest coordinate a stored path may have. Far beyond any drawing (a picture spans 5000 units), and far below
// the magnitudes at which halving a curve no longer makes it smaller in double precision, where the subdivision of
// the curve algorithms would never end.
constexpr double kMaxCoordinate = 1.0e9;

bool IsWithinModelSpace(const GR_BezierPath2d& path)
{
    for (unsigned i = 0, count = path.GetNumPoints(); i < count; ++i) {
        const GR_BezierPath2d::Point& point = path.GetStoredPoint(i);
        if (!(std::fabs(point.x) <= kMaxCoordinate && std::fabs(point.y) <= kMaxCoordinate))
            return false;
    }
    return true;
}

// A text layer's placement, whose corners every query of the drawing's extent meets: beyond the model space it is
// damage (no edit moves text that far), and the grid of the editing interface could not be laid over it.
bool IsWithinModelSpace(const GR_Matrix2x3& placement)
{
    for (const double entry :
         {placement.m00, placement.m01, placement.m10, placement.m11, placement.m20, placement.m21}) {
        if (!(std::fabs(entry) <= kMaxCoordinate))
            return false;
    }
    return true;
}

// A path read from a record, emptied when a coordinate lies outside the model space: the stroke built from it is
// degenerate and is dropped like any other.
void KeepWithinModelSpace(GR_BezierPath2d& path)
{
    if (!IsWithinModelSpace(path))
        path.Clear();
}

// Links a top-level node of a tree after the previous one (the first one makes the root and goes in at the
// bottom). Appending after the last one keeps each step constant, however many siblings there are. False when the
// drawing refused the first node.
bool AppendTopLevelNode(GR_VectorDrawingObj& drawing, bool text, std::unique_ptr<UT_Node> node, UT_Node*& last)
{
    if (last) {
        last->AddAfter(*node);
    } else {
        UT_NodePosition bottom;
        bottom.Append(0);
        bottom.Append(0);
        if (!(text ? drawing.InsertTextNodeAt(bottom, *node) : drawing.InsertNodeAt(bottom, *node)))
            return false;
    }
    last = node.release();
    return true;
}

std::uint32_t VersionOf(const CPersistentStore& store)
{
    return static_cast<std::uint32_t>(store.GetFileVersion());
}

[[noreturn]] void ThrowDamaged(const CPersistentStore& store)
{
    throw DB_Exception(store.UnexpectedDataMessage());
}

enum class Tree
{
    Layers,
    Text,
};

// One read of a drawing record.
//
// Paths read in full are registered in the store's table so that later strokes can name them by index; the pointer
// registered is the drawing's stored path. Strokes refused by their layers are kept until the end of the read, so
// that their paths stay alive for such references. At the end (after a merge while loading, which replaces paths
// too), the entries of paths that are gone are cleared, so that a later record in the same store cannot reach a
// deleted path.
class Reader
{
public:
    Reader(GR_VectorDrawingObj& drawing, CPersistentStore& store)
        : m_drawing(drawing), m_store(store), m_pathsErasedBefore(drawing.CountPathsErased())
    {
    }

    void Read();
    std::unique_ptr<UT_Node> ReadLayerTreeNode() { return ReadNode(Tree::Layers, 1); }
    std::unique_ptr<UT_Node> ReadTextTreeNode() { return ReadNode(Tree::Text, 1); }
    // Drops the refused strokes and clears the table entries of paths that are gone; everything, when the read
    // failed and the drawing was emptied.
    void Finish(bool failed);

private:
    void ReadGraph();
    void ReadOldLayerList();
    void ReadTree(Tree tree);
    // Links a node read as a top-level node of a tree after the previous one (the first one makes the root).
    void AppendTopLevel(Tree tree, std::unique_ptr<UT_Node> node, UT_Node*& last);
    std::unique_ptr<UT_Node> ReadNode(Tree tree, int depth);
    std::unique_ptr<UT_Node> MakeNode(std::uint32_t kind, Tree tree);
    void ReadChildren(UT_Node& parent, Tree tree, int depth);
    void ReadLayer(GR_Layer& layer);
    std::unique_ptr<GR_VectorStroke> ReadStroke(GR_Layer& layer);
    void ReadColors();

    std::int32_t ReadCount(std::uint64_t minElementBytes);

    GR_VectorDrawingObj& m_drawing;
    CPersistentStore& m_store;
    std::vector<std::unique_ptr<GR_VectorStroke>> m_refused;
    std::vector<std::pair<unsigned, const GR_BezierPath2d*>> m_registeredPaths;
    // Every path registered was in the drawing's store when it was read: while no entry left the store since the
    // read began, all of them are still there.
    std::uint64_t m_pathsErasedBefore;
};

void Reader::Read()
{
    const std::uint32_t version = VersionOf(m_store);
    if (version >= kFirstPivotVersion) {
        bool hasPivot = false;
        double x = 0.0;
        double y = 0.0;
        m_store >> hasPivot >> x >> y;
        if (hasPivot)
            m_drawing.SetPivot(GR_Point2d(x, y));
        else
            m_drawing.ClearPivot();
    } else {
        m_drawing.ClearPivot();
    }
    if (version >= kFirstGraphVersion) {
        unsigned char mark = 0;
        m_store >> mark;
        ReadGraph();
        m_drawing.SetSelfMergeMark(mark);
    } else {
        ReadOldLayerList();
        // The old format was never planar: the drawing asks to be merged with itself.
        m_drawing.SetSelfMergeMark(1);
    }
    ReadColors();
}

void Reader::Finish(bool failed)
{
    m_refused.clear();
    // One layer read back by an undo must not look through every path of a drawing of thousands of layers.
    if (!failed && m_drawing.CountPathsErased() == m_pathsErasedBefore) {
        m_registeredPaths.clear();
        return;
    }
    std::set<const GR_BezierPath2d*> alive;
    if (!failed) {
        for (const auto& entry : m_drawing.GetPathStore())
            alive.insert(&entry.first);
    }
    DB_RegisterObjList& table = m_store.GetRegisterObjList();
    for (const auto& [index, path] : m_registeredPaths) {
        if (!alive.count(path))
            table.ReplaceRegisteredObject(index, static_cast<GR_BezierPath2d*>(nullptr));
    }
    m_registeredPaths.clear();
}

std::int32_t Reader::ReadCount(std::uint64_t minElementBytes)
{
    std::int32_t count = 0;
    m_store >> count;
    if (count < 0)
        ThrowDamaged(m_store);
    m_store.CheckBytesLeft(static_cast<std::uint64_t>(count) * minElementBytes);
    return count;
}

void Reader::ReadGraph()
{
    m_drawing.DeleteGraph();
    bool hasLayerTree = false;
    m_store >> hasLayerTree;
    if (hasLayerTree)
        ReadTree(Tree::Layers);
    if (VersionOf(m_store) >= kFirstTextTreeVersion) {
        bool hasTextTree = false;
        m_store >> hasTextTree;
        if (hasTextTree)
            ReadTree(Tree::Text);
    }
}

void Reader::ReadOldLayerList()
{
    const std::int32_t count = ReadCount(8);
    UT_Node* last = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<GR_Layer>(&m_drawing, GR_Layer::GeneralLayer);
        ReadLayer(*layer);
        AppendTopLevel(Tree::Layers, std::make_unique<GR_LayerNode>(layer.release()), last);
    }
}

void Reader::AppendTopLevel(Tree tree, std::unique_ptr<UT_Node> node, UT_Node*& last)
{
    if (!AppendTopLevelNode(m_drawing, tree == Tree::Text, std::move(node), last))
        ThrowDamaged(m_store);
}

void Reader::ReadTree(Tree tree)
{
    std::uint32_t kind = 0;
    m_store >> kind;
    UT_Node* last = nullptr;
    if (kind == kGroupNode) {
        // The drawing makes its own plain root; the stored root's children become its children.
        std::uint32_t count = 0;
        m_store >> count;
        m_store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kMinNodeBytes);
        for (std::uint32_t i = 0; i < count; ++i)
            AppendTopLevel(tree, ReadNode(tree, 1), last);
        return;
    }
    std::unique_ptr<UT_Node> node = MakeNode(kind, tree);
    ReadChildren(*node, tree, 0);
    AppendTopLevel(tree, std::move(node), last);
}

std::unique_ptr<UT_Node> Reader::ReadNode(Tree tree, int depth)
{
    if (depth > GR_VectorDrawingRecord::s_maxNodeDepth)
        ThrowDamaged(m_store);
    std::uint32_t kind = 0;
    m_store >> kind;
    std::unique_ptr<UT_Node> node = MakeNode(kind, tree);
    ReadChildren(*node, tree, depth);
    return node;
}

std::unique_ptr<UT_Node> Reader::MakeNode(std::uint32_t kind, Tree tree)
{
    if (kind == kGroupNode)
        return std::make_unique<UT_Node>();
    // Layers belong in the layer tree and text layers in the text tree; anything else is damaged data.
    if (kind == kLayerNode && tree == Tree::Layers) {
        bool present = false;
        m_store >> present;
        if (!present)
            return std::make_unique<GR_LayerNode>(nullptr);
        auto layer = std::make_unique<GR_Layer>(&m_drawing, GR_Layer::GeneralLayer);
        ReadLayer(*layer);
        return std::make_unique<GR_LayerNode>(layer.release());
    }
    if (kind == kTextNode && tree == Tree::Text) {
        bool present = false;
        m_store >> present;
        if (!present)
            return std::make_unique<GR_TextNode>(nullptr);
        std::unique_ptr<GR_TextLayerInterface> textLayer = GR_TextLayerFactory::Create();
        // Without the text model the record's length is unknown: nothing after it could be read.
        if (!textLayer)
            throw DB_Exception(UT_LoadString("IDS_GR_TEXT_NOT_READABLE", "GR_Strings"));
        textLayer->Load(m_store);
        if (!IsWithinModelSpace(textLayer->getTransform()))
            ThrowDamaged(m_store);
        return std::make_unique<GR_TextNode>(textLayer.release());
    }
    ThrowDamaged(m_store);
}

void Reader::ReadChildren(UT_Node& parent, Tree tree, int depth)
{
    std::uint32_t count = 0;
    m_store >> count;
    m_store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kMinNodeBytes);
    UT_Node* last = nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<UT_Node> child = ReadNode(tree, depth + 1);
        if (last)
            last->AddAfter(*child);
        else
            parent.AppendChild(*child);
        last = child.release();
    }
}

void Reader::ReadLayer(GR_Layer& layer)
{
    if (VersionOf(m_store) >= kFirstGraphVersion) {
        std::int16_t type = 0;
        m_store >> type;
        layer.SetLayerType(static_cast<GR_Layer::LayerType>(type));
    } else {
        std::uint32_t unused = 0;
        m_store >> unused;
        layer.SetLayerType(GR_Layer::GeneralLayer);
    }
    const std::int32_t count = ReadCount(kMinStrokeBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<GR_VectorStroke> stroke = ReadStroke(layer);
        if (layer.Insert(stroke.get()))
            stroke.release();
        else
            m_refused.push_back(std::move(stroke));
    }
}

std::unique_ptr<GR_VectorStroke> Reader::ReadStroke(GR_Layer& layer)
{
    GR_StrokeData data;
    GR_VectorDrawingRecord::LoadStrokeData(data, m_store, false);
    DB_RegisterObjList& table = m_store.GetRegisterObjList();
    if (VersionOf(m_store) < kFirstGraphVersion) {
        m_store >> data.m_path;
        KeepWithinModelSpace(data.m_path);
        return std::make_unique<GR_VectorStroke>(data, &layer);
    }
    bool shared = false;
    m_store >> shared;
    if (shared) {
        std::uint32_t index = 0;
        m_store >> index;
        const GR_BezierPath2d* path = table.GetRegisteredObj<GR_BezierPath2d>(index);
        if (!path)
            ThrowDamaged(m_store);
        data.m_path = *path;
        return std::make_unique<GR_VectorStroke>(data, &layer);
    }
    m_store >> data.m_path;
    KeepWithinModelSpace(data.m_path);
    auto stroke = std::make_unique<GR_VectorStroke>(data, &layer);
    const GR_BezierPath2d* stored = &stroke->GetPath();
    m_registeredPaths.emplace_back(table.RegisterLoad(stored), stored);
    return stroke;
}

void Reader::ReadColors()
{
    GR_PaletteListAccess::RecoveryTable table;
    if (VersionOf(m_store) >= kFirstRecoveryMapVersion) {
        const std::int32_t count = ReadCount(kMinRecoveryEntryBytes);
        for (std::int32_t i = 0; i < count; ++i) {
            CM_ColorId_t id(-1);
            UT_String paletteName;
            m_store >> id >> paletteName;
            std::unique_ptr<CPersistentObjBase> object(m_store.LoadDynamic());
            if (auto* color = dynamic_cast<CM_BaseColorObj*>(object.get())) {
                object.release();
                table[id] = GR_PaletteListAccess::RecoveryRecord{paletteName, std::unique_ptr<CM_BaseColorObj>(color)};
            }
        }
    } else {
        std::map<CM_ColorId_t, CM_BaseColorObj*> colors;
        try {
            DB_LoadDynamicMap(m_store, colors);
        } catch (...) {
            for (auto& [id, color] : colors)
                delete color;
            throw;
        }
        for (auto& [id, color] : colors)
            table[id] = GR_PaletteListAccess::RecoveryRecord{UT_String(), std::unique_ptr<CM_BaseColorObj>(color)};
    }
    if (GR_PaletteListAccess* palettes = GR_PaletteListAccess::Of(m_store))
        palettes->RecoverPalette(table);
}

// ---------------------------------------------------------------------------------------------------------------
// Writing

void StoreNode(const UT_Node& node, CPersistentStore& store, int depth);

void StoreLayer(const GR_Layer& layer, CPersistentStore& store)
{
    store << static_cast<std::int16_t>(layer.GetLayerType()) << layer.GetStrokeCount();
    // An empty layer (one an erase snapshots) shares no path: the stream's table is not made for it.
    if (layer.GetStrokeCount() == 0)
        return;
    DB_RegisterObjList& table = store.GetRegisterObjList();
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        // The path follows as a shared path record.
        GR_VectorDrawingRecord::StoreStrokeData(GR_StrokeData(*stroke, GR_BezierPath2d()), store, false);
        const GR_BezierPath2d& path = stroke->GetPath();
        unsigned index = 0;
        if (table.GetRegisteredIdStore(&path, index)) {
            store << true << static_cast<std::uint32_t>(index);
        } else {
            store << false << path;
            table.RegisterStore(&path);
        }
    }
}

void StoreChildren(const UT_Node& node, CPersistentStore& store, int depth)
{
    std::uint32_t count = 0;
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext())
        ++count;
    store << count;
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext())
        StoreNode(*child, store, depth + 1);
}

void StoreNode(const UT_Node& node, CPersistentStore& store, int depth)
{
    // Deeper nesting would write a file that cannot be read back.
    if (depth > GR_VectorDrawingRecord::s_maxNodeDepth) {
        throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_GR_LAYERS_TOO_DEEP", "GR_Strings"),
                                            GR_VectorDrawingRecord::s_maxNodeDepth));
    }
    if (const auto* textNode = dynamic_cast<const GR_TextNode*>(&node)) {
        GR_TextLayerInterface* textLayer = textNode->GetTextLayer();
        store << static_cast<std::int32_t>(kTextNode) << (textLayer != nullptr);
        if (textLayer) {
            textLayer->cleanUp();
            textLayer->Store(store);
        }
    } else if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node)) {
        const GR_Layer* layer = layerNode->GetLayer();
        store << static_cast<std::int32_t>(kLayerNode) << (layer != nullptr);
        if (layer)
            StoreLayer(*layer, store);
    } else {
        store << static_cast<std::int32_t>(kGroupNode);
    }
    StoreChildren(node, store, depth);
}

void StoreGraph(const GR_VectorDrawingObj& drawing, CPersistentStore& store)
{
    const UT_Node* layerRoot = drawing.GetRootnode();
    store << (layerRoot != nullptr);
    if (layerRoot)
        StoreNode(*layerRoot, store, 0);
    if (VersionOf(store) < kFirstTextTreeVersion)
        return;
    const UT_Node* textRoot = drawing.GetTextRootnode();
    store << (textRoot != nullptr);
    if (textRoot)
        StoreNode(*textRoot, store, 0);
}

void AddLayerColors(const GR_Layer& layer, const GR_PaletteResolver& palettes,
                    std::map<CM_ColorId_t, const CM_BaseColorObj*>& colors)
{
    const auto add = [&](const CM_ColorId_t& id) {
        if (colors.count(id))
            return;
        const CM_BaseColorObj* color = palettes.FindColor(id);
        if (!color)
            color = palettes.FindColor(CM_ColorId_t(CM_kNoColorId));
        if (color)
            colors.emplace(id, color);
    };
    for (const GR_Contour* contour : layer.GetContours()) {
        const UT_SharedPtr<GR_Color> inside = contour->GetInsideColor();
        if (inside)
            add(inside->GetColorID());
    }
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetLineType() == GR_LineStyle::HairLine || style.GetLineType() == GR_LineStyle::ThickLine)
            add(style.GetColorID());
    }
}

// A drawing that asks to be merged with itself is merged at once when its colours do not agree yet and the palettes
// they need are known; otherwise the mark waits for the first editing interface that takes the drawing.
void MergeIncoherentDrawing(GR_VectorDrawingObj& drawing, const CPersistentStore& store)
{
    if (drawing.GetSelfMergeMark() == 0)
        return;
    GR_PaletteListAccess* palettes = GR_PaletteListAccess::Of(store);
    if (!palettes || drawing.IsColorCoherent())
        return;
    CGraphicOps context(CGraphicOps::DefaultRenderer());
    context.AttachPalettes(palettes);
    GR_DrawingAccess access(&context);
    access.SetCurrentDrawing(&drawing);
}

} // namespace

namespace GR_VectorDrawingRecordCopy {

bool IsPlainGroup(const UT_Node& node)
{
    return !dynamic_cast<const GR_LayerNode*>(&node) && !dynamic_cast<const GR_TextNode*>(&node);
}

// Whether the layer tree holds nothing the record would refuse or the stream copy treat apart: text nodes, nesting
// deeper than a record may hold.
bool HoldsOnlyLayers(const UT_Node& node, int depth)
{
    if (depth > GR_VectorDrawingRecord::s_maxNodeDepth || dynamic_cast<const GR_TextNode*>(&node))
        return false;
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext()) {
        if (!HoldsOnlyLayers(*child, depth + 1))
            return false;
    }
    return true;
}

// One direct copy: nodes and strokes are made in the order the read makes them, so that the strokes' creation
// serials, and every order kept by serial, come out alike.
class Copier
{
public:
    Copier(GR_VectorDrawingObj& copy, const GR_VectorDrawingObj& source) : m_copy(copy), m_paths(source) {}

    void CopyTree(const UT_Node& root)
    {
        CopyNodes(root);
        // The refused strokes kept their copied paths until now: a copy that went could still be handed out.
        m_refused.clear();
    }

private:
    void CopyNodes(const UT_Node& root)
    {
        UT_Node* last = nullptr;
        if (!IsPlainGroup(root)) {
            AppendTopLevelNode(m_copy, false, CopyNode(root), last);
            return;
        }
        // Like the read, the copy makes its own plain root; the source root's children become its children.
        for (const UT_Node* child = root.GetFirstChild(); child; child = child->GetNext())
            AppendTopLevelNode(m_copy, false, CopyNode(*child), last);
    }

    std::unique_ptr<UT_Node> CopyNode(const UT_Node& source)
    {
        std::unique_ptr<UT_Node> node;
        if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&source)) {
            GR_Layer* layer = layerNode->GetLayer() ? CopyLayer(*layerNode->GetLayer()).release() : nullptr;
            node = std::make_unique<GR_LayerNode>(layer);
        } else {
            node = std::make_unique<UT_Node>();
        }
        UT_Node* last = nullptr;
        for (const UT_Node* child = source.GetFirstChild(); child; child = child->GetNext()) {
            std::unique_ptr<UT_Node> copy = CopyNode(*child);
            if (last)
                last->AddAfter(*copy);
            else
                node->AppendChild(*copy);
            last = copy.release();
        }
        return node;
    }

    std::unique_ptr<GR_Layer> CopyLayer(const GR_Layer& source)
    {
        auto layer = std::make_unique<GR_Layer>(&m_copy, GR_Layer::GeneralLayer);
        layer->SetLayerType(source.GetLayerType());
        std::vector<std::unique_ptr<GR_VectorStroke>> copies;
        copies.reserve(static_cast<std::size_t>(source.GetStrokeCount()));
        for (const GR_VectorStroke* stroke : source.GetStrokes()) {
            // A path the read would empty makes a stroke its layer refuses.
            if (!IsWithinModelSpace(stroke->GetPath()))
                continue;
            GR_StrokeData data(*stroke, GR_BezierPath2d());
            for (UT_SharedPtr<GR_Color>& color : data.m_color)
                color = CopyColor(color);
            copies.push_back(std::make_unique<GR_VectorStroke>(data, *stroke, layer.get(), &m_paths));
        }
        // All at once: the new layer links their ends in one pass instead of searching its joints for each.
        for (std::unique_ptr<GR_VectorStroke>& refused : layer->Insert(std::move(copies)))
            m_refused.push_back(std::move(refused));
        return layer;
    }

    UT_SharedPtr<GR_Color> CopyColor(const UT_SharedPtr<GR_Color>& color)
    {
        if (!color)
            return color;
        UT_SharedPtr<GR_Color>& copy = m_colors[color.Get()];
        if (!copy)
            copy = color->Duplicate();
        return copy;
    }

    GR_VectorDrawingObj& m_copy;
    GR_VectorDrawingObj::PathCopies m_paths;
    std::vector<std::unique_ptr<GR_VectorStroke>> m_refused;
    std::unordered_map<const GR_Color*, UT_SharedPtr<GR_Color>> m_colors;
};

std::unique_ptr<GR_VectorDrawingObj> CopyThroughStore(const GR_VectorDrawingObj& source)
{
    GR_VectorDrawingObj* copy = nullptr;
    DB_CopyObject<GR_VectorDrawingObj>(&source, copy, nullptr);
    return std::unique_ptr<GR_VectorDrawingObj>(copy);
}

} // namespace GR_VectorDrawingRecordCopy

std::unique_ptr<GR_VectorDrawingObj> GR_VectorDrawingRecord::CopyWithoutPalettes(const GR_VectorDrawingObj& source)
{
    using namespace GR_VectorDrawingRecordCopy;
    const UT_Node* root = source.GetRootnode();
    if (source.GetTextRootnode() || (root && !HoldsOnlyLayers(*root, 0)))
        return CopyThroughStore(source);
    auto copy = std::make_unique<GR_VectorDrawingObj>();
    copy->ClearContent();
    if (root)
        Copier(*copy, source).CopyTree(*root);
    copy->SetSelfMergeMark(source.GetSelfMergeMark());
    return copy;
}

void GR_VectorDrawingRecord::Load(GR_VectorDrawingObj& drawing, CPersistentStore& store)
{
    drawing.ClearContent();
    Reader reader(drawing, store);
    try {
        reader.Read();
        MergeIncoherentDrawing(drawing, store);
    } catch (...) {
        reader.Finish(true);
        drawing.ClearContent();
        throw;
    }
    reader.Finish(false);
}

void GR_VectorDrawingRecord::Store(const GR_VectorDrawingObj& drawing, CPersistentStore& store)
{
    std::map<CM_ColorId_t, const CM_BaseColorObj*> colors;
    if (const GR_PaletteListAccess* palettes = GR_PaletteListAccess::Of(store))
        BuildColorMap(drawing, *palettes, colors);
    store << static_cast<unsigned char>(drawing.GetSelfMergeMark());
    StoreGraph(drawing, store);
    DB_StoreDynamicMap(store, colors);
}

void GR_VectorDrawingRecord::StoreNode(const UT_Node& node, CPersistentStore& store)
{
    ::StoreNode(node, store, 1);
}

namespace GR_VectorDrawingRecordNodes {

// One node record of the layer tree or of the text tree, detached.
std::unique_ptr<UT_Node> ReadDetachedNode(GR_VectorDrawingObj& drawing, CPersistentStore& store, bool text)
{
    Reader reader(drawing, store);
    std::unique_ptr<UT_Node> node;
    try {
        node = text ? reader.ReadTextTreeNode() : reader.ReadLayerTreeNode();
    } catch (...) {
        node.reset();
        reader.Finish(true);
        throw;
    }
    reader.Finish(false);
    return node;
}

} // namespace GR_VectorDrawingRecordNodes

std::unique_ptr<UT_Node> GR_VectorDrawingRecord::LoadNode(GR_VectorDrawingObj& drawing, CPersistentStore& store)
{
    return GR_VectorDrawingRecordNodes::ReadDetachedNode(drawing, store, false);
}

std::unique_ptr<UT_Node> GR_VectorDrawingRecord::LoadTextNode(GR_VectorDrawingObj& drawing, CPersistentStore& store)
{
    return GR_VectorDrawingRecordNodes::ReadDetachedNode(drawing, store, true);
}

void GR_VectorDrawingRecord::LoadStrokeData(GR_StrokeData& data, CPersistentStore& store, bool withPath)
{
    store >> data.m_lineStyle >> data.m_color[0] >> data.m_color[1] >> data.m_startFlag >> data.m_endFlag;
    if (withPath)
        store >> data.m_path;
}

void GR_VectorDrawingRecord::StoreStrokeData(const GR_StrokeData& data, CPersistentStore& store, bool withPath)
{
    store << data.m_lineStyle << data.m_color[0] << data.m_color[1] << data.m_startFlag << data.m_endFlag;
    if (withPath)
        store << data.m_path;
}

void GR_VectorDrawingRecord::BuildColorMap(const GR_VectorDrawingObj& drawing, const GR_PaletteResolver& palettes,
                                           std::map<CM_ColorId_t, const CM_BaseColorObj*>& colors)
{
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (const GR_Layer* layer = node->GetLayer())
            AddLayerColors(*layer, palettes, colors);
    }
    for (const GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        GR_TextLayerInterface* textLayer = node->GetTextLayer();
        const GR_VectorDrawingObj* glyphs = textLayer ? textLayer->getDrawing(nullptr) : nullptr;
        if (!glyphs)
            continue;
        for (const GR_LayerNode* glyphNode = glyphs->GetBottomLayerNode(); glyphNode;
             glyphNode = glyphNode->GetNextLayerNode()) {
            if (const GR_Layer* layer = glyphNode->GetLayer())
                AddLayerColors(*layer, palettes, colors);
        }
    }
}

// --- Stroke serials ----------------------------------------------------------------------------------------------

namespace GR_VectorDrawingRecordSerials {

// The layer's strokes remade with the serials from `next` on, in list order.
bool GiveLayerSerialsBack(GR_Layer& layer, const std::vector<std::uint64_t>& serials, std::size_t& next)
{
    const std::vector<GR_VectorStroke*> read = layer.GetStrokeSnapshot();
    if (next + read.size() > serials.size())
        return false;
    std::vector<std::unique_ptr<GR_VectorStroke>> remade;
    remade.reserve(read.size());
    for (GR_VectorStroke* stroke : read) {
        auto again = std::make_unique<GR_VectorStroke>(GR_StrokeData(*stroke), &layer, serials[next++]);
        again->SetFlags(stroke->GetFlags());
        if (layer.Erase(stroke))
            delete stroke;
        remade.push_back(std::move(again));
    }
    // A stroke the layer took once is taken again; a refusal would only drop it.
    const std::vector<std::unique_ptr<GR_VectorStroke>> refused = layer.Insert(std::move(remade));
    return refused.empty();
}

} // namespace GR_VectorDrawingRecordSerials

std::vector<std::uint64_t> GR_VectorDrawingRecord::StrokeSerials(const UT_Node& node)
{
    std::vector<std::uint64_t> serials;
    GR_ForEachLayer(node, [&serials](const GR_Layer& layer) {
        for (const GR_VectorStroke* stroke : layer.GetStrokes())
            serials.push_back(stroke->GetSerial());
    });
    return serials;
}

bool GR_VectorDrawingRecord::GiveStrokeSerialsBack(UT_Node& node, const std::vector<std::uint64_t>& serials)
{
    std::size_t next = 0;
    bool fits = true;
    GR_ForEachLayer(node, [&](GR_Layer& layer) {
        fits = fits && GR_VectorDrawingRecordSerials::GiveLayerSerialsBack(layer, serials, next);
    });
    return fits;
}
