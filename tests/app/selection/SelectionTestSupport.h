#pragma once

#include "app/selection/DT_SelectionContext.h"
#include "document/scene/AS_DrawingKey.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"

#include "../../graphics/support/DrawingTestSupport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace SelectionTestSupport {

using namespace DrawingTestSupport;

constexpr int64_t kRed = 11;
constexpr int64_t kGreen = 12;
constexpr int64_t kBlue = 13;

// The vector tool context as a selection sees it: a key and an editing interface bound to one drawing.
class FakeSelectionContext : public DT_SelectionContext
{
public:
    FakeSelectionContext(GR_DrawingObj* drawing, const AS_DrawingKey& key) : m_access(nullptr), m_key(key)
    {
        m_access.SetCurrentDrawing(drawing);
    }

    AS_DrawingKey GetCurrentDrawingId() const override { return m_key; }
    GR_DrawingAccess& GetCurrentDrawingAccess() override { return m_access; }
    void SetKey(const AS_DrawingKey& key) { m_key = key; }
    void SetDrawing(GR_DrawingObj* drawing) { m_access.SetCurrentDrawing(drawing); }

private:
    GR_DrawingAccess m_access;
    AS_DrawingKey m_key;
};

inline AS_DrawingKey KeyOf(int32_t drawing)
{
    return AS_DrawingKey(AS_DopeSheetId(1), AS_CommonLevelId(2), DopeSheetDrawingId(drawing));
}

// A text layer with a fixed box.
class BoxTextLayer : public GR_TextLayerInterface
{
public:
    BoxTextLayer(GR_Point2d min, GR_Point2d max) : m_min(min), m_max(max) {}

    std::unique_ptr<GR_TextLayerInterface> Clone() const override
    {
        return std::make_unique<BoxTextLayer>(m_min, m_max);
    }
    void Load(CPersistentStore&) override {}
    void Store(CPersistentStore&) const override {}
    bool cleanUp() override { return false; }
    void SetTextNode(GR_TextNode* node) override { m_node = node; }
    GR_TextNode* GetTextNode() const override { return m_node; }
    void getTransfoBox(GR_Point2d* corners) const override
    {
        corners[0] = m_min;
        corners[1] = GR_Point2d(m_max.x, m_min.y);
        corners[2] = m_max;
        corners[3] = GR_Point2d(m_min.x, m_max.y);
    }
    GR_VectorDrawingObj* getDrawing(CGraphicOps*) override { return nullptr; }
    void Draw(CGraphicOps&) const override {}
    void DrawImage(CGraphicOps&) const override {}
    const GR_Matrix2x3& getTransform() const override { return m_placement; }

private:
    GR_Matrix2x3 m_placement;
    GR_Point2d m_min;
    GR_Point2d m_max;
    GR_TextNode* m_node = nullptr;
};

// A new text node holding a box text layer on top of the text tree, or as the last child of the parent node.
inline GR_TextLayerInterface* AddTextLayerOnTop(GR_VectorDrawingObj& drawing, GR_Point2d min, GR_Point2d max,
                                                UT_Node* parent = nullptr)
{
    auto node = std::make_unique<GR_TextNode>(new BoxTextLayer(min, max));
    if (parent)
        parent->AppendChild(*node);
    else if (!drawing.InsertTextNodeAt(TopPosition(drawing.GetTextRootnode()), *node))
        return nullptr;
    return node.release()->GetTextLayer();
}

// A new group node on top of the layer tree (the text tree when asked).
inline UT_Node* AddGroupOnTop(GR_VectorDrawingObj& drawing, bool textTree = false)
{
    auto group = std::make_unique<UT_Node>();
    const bool inserted = textTree ? drawing.InsertTextNodeAt(TopPosition(drawing.GetTextRootnode()), *group)
                                   : drawing.InsertNodeAt(TopPosition(drawing.GetRootnode()), *group);
    return inserted ? group.release() : nullptr;
}

// A filled square drawn with a hair line: one filled contour and one line-style stroke.
inline GR_VectorStroke* AddFilledSquare(GR_Layer& layer, double x0, double y0, double size, int64_t fill)
{
    return AddStroke(layer, MakeStrokeData(MakeRectanglePath(x0, y0, x0 + size, y0 + size), MakeColor(fill), {},
                                           MakeHairLine(kBlue)));
}

// A box filled red on the left and green on the right of an invisible boundary line up its middle, each half
// bounded by the middle line and one U-shaped hair line. Returns the middle line.
inline GR_VectorStroke* AddSplitBox(GR_Layer& layer)
{
    const UT_SharedPtr<GR_Color> red = MakeColor(kRed);
    const UT_SharedPtr<GR_Color> green = MakeColor(kGreen);
    GR_VectorStroke* middle = AddStroke(layer, MakeStrokeData(MakePolylinePath({{50, 0}, {50, 100}}), red, green));
    AddStroke(layer,
              MakeStrokeData(MakePolylinePath({{50, 0}, {0, 0}, {0, 100}, {50, 100}}), {}, red, MakeHairLine(kBlue)));
    AddStroke(layer, MakeStrokeData(MakePolylinePath({{50, 100}, {100, 100}, {100, 0}, {50, 0}}), {}, green,
                                    MakeHairLine(kBlue)));
    return middle;
}

// The bytes written to a memory stream, and a store reading them back.
inline std::vector<unsigned char> BytesOf(const DB_MemFile& stream)
{
    return std::vector<unsigned char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

inline std::unique_ptr<DB_MemFile> StreamOf(const std::vector<unsigned char>& bytes)
{
    auto stream = std::make_unique<DB_MemFile>();
    if (!bytes.empty())
        stream->Write(bytes.data(), bytes.size());
    return stream;
}

} // namespace SelectionTestSupport
