#pragma once

// Helpers of the drawing storage and merge tests: drawings built node by node, stroke data, memory stores, and a
// palette list stand-in reached through the store's palette pointer.

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/tree/UT_Node.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_GradientData.h"
#include "graphics/color/GR_PaletteListAccess.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace drawing_test {

using Bytes = std::vector<std::uint8_t>;

// The position of the node that would come after the last top-level node.
inline UT_NodePosition TopPosition(const UT_Node* root)
{
    UT_NodePosition position;
    position.Append(0);
    position.Append(root ? static_cast<unsigned>(root->CountImmediateChildren()) : 0u);
    return position;
}

// A new layer node on top of the drawing (or as the last child of the parent).
inline GR_Layer* AddLayer(GR_VectorDrawingObj& drawing, GR_Layer::LayerType type = GR_Layer::GeneralLayer,
                          UT_Node* parent = nullptr)
{
    auto* layer = new GR_Layer(&drawing, type);
    auto* node = new GR_LayerNode(layer);
    if (parent)
        parent->AppendChild(*node);
    else
        drawing.InsertNodeAt(TopPosition(drawing.GetRootnode()), *node);
    return layer;
}

inline GR_BezierPath2d Polyline(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& point : points)
        path.Append(point, true);
    return path;
}

// A closed square, counter-clockwise from its lower left corner.
inline GR_BezierPath2d Square(double x, double y, double size)
{
    return Polyline({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
}

inline UT_SharedPtr<GR_Color> ColorRef(int id)
{
    return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t(id)));
}

inline GR_StrokeData Data(const GR_BezierPath2d& path, UT_SharedPtr<GR_Color> side0 = {},
                          UT_SharedPtr<GR_Color> side1 = {},
                          GR_LineStyle style = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f))
{
    GR_StrokeData data;
    data.m_path = path;
    data.m_color[0] = side0;
    data.m_color[1] = side1;
    data.m_lineStyle = style;
    return data;
}

inline GR_LineStyle HairLine(int colorId)
{
    return GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(colorId), 1.0f);
}

inline GR_LineStyle ThickLine(int colorId, float thickness)
{
    return GR_LineStyle(GR_LineStyle::ThickLine, CM_ColorId_t(colorId), thickness);
}

inline const GR_VectorStroke* AddStroke(GR_Layer& layer, GR_StrokeData data)
{
    layer.Insert(data);
    return layer.GetStrokes().empty() ? nullptr : *std::prev(layer.GetStrokes().end());
}

inline std::vector<const GR_VectorStroke*> StrokesOf(const GR_Layer& layer)
{
    std::vector<const GR_VectorStroke*> strokes;
    for (const GR_VectorStroke* stroke : layer.GetStrokes())
        strokes.push_back(stroke);
    return strokes;
}

inline std::vector<GR_Layer*> LayersOf(const GR_VectorDrawingObj& drawing)
{
    std::vector<GR_Layer*> layers;
    for (unsigned i = 0; GR_Layer* layer = drawing.GetLayerAt(i); ++i)
        layers.push_back(layer);
    return layers;
}

// A palette list as the drawing record sees it: colours by id (the built-in colour -1 among them) and the recovery,
// which keeps the last table handed to it. The store carries it as its palette pointer.
class FakePalettes : public GR_PaletteListAccess
{
public:
    FakePalettes() { Add(-1, "NoColor"); }

    CM_Color* Add(int id, const char* name, std::uint8_t alpha = 255)
    {
        auto color = std::make_unique<CM_Color>(UT_String(name), CM_Color::kSolid, id, true);
        color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(10, 20, 30, alpha)));
        CM_Color* raw = color.get();
        m_colors[CM_ColorId_t(id)] = std::move(color);
        return raw;
    }

    const CM_BaseColorObj* FindColor(const CM_ColorId_t& id) const override
    {
        const auto found = m_colors.find(id);
        return found == m_colors.end() ? nullptr : found->second.get();
    }

    void RecoverPalette(RecoveryTable& table) override
    {
        ++m_recoveries;
        m_recovered = std::move(table);
        table.clear();
    }

    // What the store holds as its palette list; only the binder below looks at it.
    CM_PaletteList* Token() { return reinterpret_cast<CM_PaletteList*>(this); }

    std::map<CM_ColorId_t, std::unique_ptr<CM_Color>> m_colors;
    RecoveryTable m_recovered;
    int m_recoveries = 0;
};

// Installs the binder from store palettes to a fake palette list for the life of the object.
class ScopedPalettes
{
public:
    explicit ScopedPalettes(FakePalettes& palettes)
    {
        GR_PaletteListAccess::SetBinder([&palettes](CM_PaletteList* list) -> GR_PaletteListAccess* {
            return list == palettes.Token() ? &palettes : nullptr;
        });
    }
    ~ScopedPalettes() { GR_PaletteListAccess::SetBinder({}); }
    ScopedPalettes(const ScopedPalettes&) = delete;
    ScopedPalettes& operator=(const ScopedPalettes&) = delete;
};

inline Bytes Written(const CPersistentObjBase& object, int version, CM_PaletteList* palettes = nullptr)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    store.SetPalettes(palettes);
    object.Store(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Reads the record; the bytes must be used up exactly.
inline void ReadInto(CPersistentObjBase& object, const Bytes& bytes, int version, CM_PaletteList* palettes = nullptr)
{
    DB_MemFile stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    store.SetPalettes(palettes);
    object.Load(store);
    if (stream.GetBytesLeft() != 0)
        throw std::logic_error("record not read to its end");
}

// Little-endian pieces of hand-made records.
class ByteWriter
{
public:
    ByteWriter& U8(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    ByteWriter& U16(std::uint16_t v) { return Raw(v, 2); }
    ByteWriter& U32(std::uint32_t v) { return Raw(v, 4); }
    ByteWriter& I32(std::int32_t v) { return Raw(static_cast<std::uint32_t>(v), 4); }
    ByteWriter& I64(std::int64_t v) { return Raw(static_cast<std::uint64_t>(v), 8); }
    ByteWriter& I16(std::int16_t v) { return Raw(static_cast<std::uint16_t>(v), 2); }
    // A shared reference to nothing: the flag 0 and the index 0.
    ByteWriter& NullRef() { return I16(0).U32(0); }
    ByteWriter& F32(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return Raw(bits, 4);
    }
    ByteWriter& F64(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        return Raw(bits, 8);
    }
    ByteWriter& Text(const char* text)
    {
        for (; *text; ++text)
            m_bytes.push_back(static_cast<std::uint8_t>(*text));
        m_bytes.push_back(0);
        return *this;
    }
    ByteWriter& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A path record of boundary points only.
    ByteWriter& Path(std::initializer_list<GR_Point2d> points)
    {
        U16(static_cast<std::uint16_t>(points.size()));
        for (std::size_t i = 0; i < (points.size() + 7) / 8; ++i) {
            const std::size_t inByte = std::min<std::size_t>(8, points.size() - 8 * i);
            U8(static_cast<std::uint8_t>((1u << inByte) - 1));
        }
        for (const GR_Point2d& p : points)
            F32(static_cast<float>(p.x)).F32(static_cast<float>(p.y));
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    ByteWriter& Raw(std::uint64_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes m_bytes;
};

} // namespace drawing_test
